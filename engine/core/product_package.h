// A product read from a product description: a package that owns the others and knows which version of the setup
// program its description was written for.
#pragma once

#include "engine/core/package.h"
#include "engine/core/variables/variable_set.h"
#include "engine/core/variables/version_number.h"

class KVProductPackage : public KVPackage {
public:
    KVProductPackage() = default;

    // First set, second set, then the run's variables.
    KVBool LookupVariable(const KVString& name, KVVariable*& value) override;
    virtual void SetVariable(const KVString& name, KVVariable* value);
    // The second set, which the installed description records for later runs.
    virtual void SetHeaderVariable(const KVString& name, KVVariable* value);
    // The first package of this product with exactly that class.
    virtual KVPackage* FindPackage(const KVString& packageClass) const;
    virtual KVDirectory* GetSetupDirectory() const { return nullptr; }
    KVVariableSet& GetVariables() { return m_variables; }
    KVVariableSet& GetHeaderVariables() { return m_headerVariables; }

    const KVVersionNumber& GetInstallerVersion() const { return m_installerVersion; }
    void SetInstallerVersion(const KVVersionNumber& version) { m_installerVersion = version; }
    // One line of the product's install log, when the log is open.
    void WriteLogLine(const KVString& text);

private:
    KVVariableSet m_variables;
    KVVariableSet m_headerVariables;
    KVVersionNumber m_installerVersion;
};
