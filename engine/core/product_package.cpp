#include "engine/core/product_package.h"

#include "engine/core/setup_context.h"

void KVProductPackage::WriteLogLine(const KVString&)
{
    // No install log is opened yet, so there is nowhere to write.
}

KVBool KVProductPackage::LookupVariable(const KVString& name, KVVariable*& value)
{
    if (name.IsEmpty())
        return KVFalse;
    if (m_variables.Lookup(name, value) || m_headerVariables.Lookup(name, value))
        return KVTrue;
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetVariableValue(name, &value) : KVFalse;
}

void KVProductPackage::SetVariable(const KVString& name, KVVariable* value)
{
    m_variables.Set(name, value);
}

void KVProductPackage::SetHeaderVariable(const KVString& name, KVVariable* value)
{
    m_headerVariables.Set(name, value);
}

KVPackage* KVProductPackage::FindPackage(const KVString& packageClass) const
{
    KVListLPKVFirst* packages = Get_PackageList();
    for (KVPosition position = packages ? packages->GetHeadPosition() : nullptr; position;) {
        auto* package = static_cast<KVPackage*>(packages->GetNext(position));
        if (package->GetOwner() == this && package->GetClass() == packageClass)
            return package;
    }
    return nullptr;
}
