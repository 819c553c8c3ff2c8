#include "engine/core/product_package.h"

#include "foundation/services/files/file_system.h"

KVProductPackage::~KVProductPackage()
{
    // Packages that nothing links are still this product's: none may outlive it with a dangling owner.
    if (KVListLPKVFirst* all = Get_PackageList()) {
        KVListLPKVFirst owned;
        for (KVPosition position = all->GetHeadPosition(); position;) {
            auto* package = static_cast<KVPackage*>(all->GetNext(position));
            if (package->GetOwner() == this)
                owned.AddTail(package);
        }
        for (KVPosition position = owned.GetHeadPosition(); position;)
            delete static_cast<KVPackage*>(owned.GetNext(position));
    } else {
        for (KVPosition position = m_packages.GetHeadPosition(); position;)
            delete static_cast<KVPackage*>(m_packages.GetNext(position));
    }
    if (m_description && Get_FileSystem())
        Get_FileSystem()->DeleteKVFileDescriptor(m_description);
}

void KVProductPackage::WriteLogLine(const KVString&)
{
    // No install log is opened yet, so there is nowhere to write.
}

KVPackage* KVProductPackage::FindPackage(const KVString& name)
{
    KVListLPKVFirst* all = Get_PackageList();
    if (!all)
        return nullptr;
    for (KVPosition position = all->GetHeadPosition(); position;) {
        auto* package = static_cast<KVPackage*>(all->GetNext(position));
        if (package->GetOwner() == this && package->GetClass() == name)
            return package;
    }
    return nullptr;
}

// Until packages can be read with their lists, the product records each package it installed by class and order.
void KVProductPackage::MergePackageUnder(KVPackage* package, const KVString&)
{
    if (!package || FindPackage(package->GetClass()))
        return;
    auto* merged = new KVPackage(this);
    merged->SetClass(package->GetClass());
    merged->SetInstallOrder(package->GetInstallOrder());
    merged->SetInstalledState(package->GetInstalledState());
    m_packages.AddTail(merged);
}
