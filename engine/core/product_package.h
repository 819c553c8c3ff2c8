// A product: what one product description describes. Its header gives the installer version, the product's name,
// the master flag, disks and free variables; its sections, and those of its list files, give its packages. The
// product owns its description descriptor, its setup directory and every package whose owner it is; the top-level
// list holds the packages that nothing else requires, the language list those that name a language parent.
#pragma once

#include "engine/core/package.h"
#include "engine/core/variables/variable_set.h"

class KVProductPackage : public KVSetupItem {
public:
    KVProductPackage();
    // Takes the descriptor.
    explicit KVProductPackage(KVFileDescriptor* description);
    ~KVProductPackage() override;

    // First set, second set, then the run's variables; a language-specific text is the variable named by the
    // language postfix, a blank and the name.
    KVBool GetText(const KVString& name, KVString& text) override;
    const KVString* FindText(const KVString& name) override;
    KVBool LookupVariable(const KVString& name, KVVariable*& value) override;

    // The reader positioned on the first section line, or null; the caller deletes it after Load.
    virtual KVScriptFile* OpenDescription();
    virtual KVSuccess Load(KVScriptFile& reader);
    virtual KVListLPKVFirst& GetPackages() { return m_topLevel; }
    virtual KVListLPKVFirst& GetLanguagePackages() { return m_languagePackages; }
    virtual void SetVariable(const KVString& name, KVVariable* value);
    virtual void SetHeaderVariable(const KVString& name, KVVariable* value);
    virtual void GetHeaderVariableNames(KVArrayKVString& names) const;
    virtual KVPackage* MergePackage(KVPackage& package, KVPackage* parent);
    virtual KVPackage* MergePackageUnder(KVPackage& package, const KVString& parentClass);
    virtual KVBool LookupVariableOfKind(const KVString& name, KVVariable*& value);
    virtual KVBool LookupDirectoryVariable(const KVString& name, KVVariable*& value);
    virtual KVBool LookupFileVariable(const KVString& name, KVVariable*& value);
    // The first package of this product with exactly that class.
    virtual KVPackage* FindPackage(const KVString& packageClass) const;
    virtual KVServerLocation& GetServerLocation() { return m_server; }
    virtual void SetServerLocation(const KVServerLocation& location) { m_server.Assign(location); }
    virtual KVDirectory* GetSetupDirectory() const { return m_setupDirectory; }
    virtual void LinkPackages(KVSuccess& result);
    virtual void ComputeStates();
    virtual KVBool IsMaster() const { return m_master != 0 ? KVTrue : KVFalse; }
    virtual void ReadHeader(KVSuccess& result, KVScriptFile& reader);
    virtual void ReadPackages(KVSuccess& result, KVScriptFile& reader);
    virtual void HandleHeaderKeyword(KVSuccess& result, KVScriptFile& reader, std::int32_t code, const KVString& key,
                                     const KVString& value);
    virtual KVBool FindDescriptionFile();
    virtual void ReadListFiles(KVScriptFile& reader);

    // Replaces the descriptor, the base name and the setup directory; the old descriptor is given back.
    void SetDescriptionFile(KVFileDescriptor* description);
    KVFileDescriptor* GetDescriptionFile() const { return m_description; }
    const KVString& GetBaseName() const { return m_baseName; }
    void SetBaseName(const KVString& name) { m_baseName = name; }
    const KVVersionNumber& GetInstallerVersion() const { return m_installerVersion; }
    void SetInstallerVersion(const KVVersionNumber& version) { m_installerVersion = version; }
    const KVString& GetProductName() const { return m_productName; }
    const KVString& GetPackageFunction() const { return m_packageFunction; }
    KVVariableSet& GetVariables() { return m_variables; }
    KVVariableSet& GetHeaderVariables() { return m_headerVariables; }
    // One line of the product's install log, when the log is open.
    virtual void WriteLogLine(const KVString& text);

protected:
    // The setup directory of a description, or of the application directory for a name without one.
    void FindSetupDirectory();

private:
    KVVariableSet m_variables;
    KVVariableSet m_headerVariables;
    KVFileDescriptor* m_description = nullptr;
    KVString m_baseName;
    KVDirectory* m_setupDirectory = nullptr;
    KVVersionNumber m_installerVersion;
    KVString m_productName;
    std::int32_t m_master = 0;
    KVString m_packageFunction;
    KVListLPKVFirst m_topLevel;
    KVListLPKVFirst m_languagePackages;
    KVServerLocation m_server;
    // What FindText last answered.
    KVString m_foundText;
};
