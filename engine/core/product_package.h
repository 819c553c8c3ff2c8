// A product read from a product description: a package that owns the others and knows which version of the setup
// program its description was written for.
#pragma once

#include "engine/core/package.h"
#include "engine/core/variables/version_number.h"

class KVFileDescriptor;

class KVProductPackage : public KVPackage {
public:
    KVProductPackage() = default;
    // Takes the description over.
    explicit KVProductPackage(KVFileDescriptor* description) : m_description(description) {}
    // Deletes every package the product owns, and gives its description back.
    ~KVProductPackage() override;

    const KVVersionNumber& GetInstallerVersion() const { return m_installerVersion; }
    void SetInstallerVersion(const KVVersionNumber& version) { m_installerVersion = version; }
    // One line of the product's install log, when the log is open.
    void WriteLogLine(const KVString& text);

    // The top-level packages.
    KVListLPKVFirst& GetPackages() { return m_packages; }
    // The first package of the product of exactly that class; null when none.
    KVPackage* FindPackage(const KVString& name);
    void MergePackageUnder(KVPackage* package, const KVString& parentClass);
    void LinkPackages() {}
    void ComputeStates() {}
    int IsMaster() const { return m_master; }
    void SetMaster(int on) { m_master = on; }
    // The installation server that the product names.
    int IsServerSet() const { return !m_serverPath.IsEmpty(); }
    const KVString& GetServerPath() const { return m_serverPath; }
    // The description the product was read from; null without one. The product owns it.
    KVFileDescriptor* GetDescriptionFile() const { return m_description; }
    void SetDescriptionFile(KVFileDescriptor* description) { m_description = description; }
    KVSuccess OpenDescription() { return 0; }
    KVSuccess Load() { return 0; }
    void CloseDescription() {}

private:
    KVVersionNumber m_installerVersion;
    KVListLPKVFirst m_packages;
    int m_master = 0;
    KVFileDescriptor* m_description = nullptr;
    KVString m_serverPath;
};
