// A product read from a product description: a package that owns the others and knows which version of the setup
// program its description was written for.
#pragma once

#include "engine/core/package.h"
#include "engine/core/variables/version_number.h"

class KVProductPackage : public KVPackage {
public:
    KVProductPackage() = default;

    const KVVersionNumber& GetInstallerVersion() const { return m_installerVersion; }
    void SetInstallerVersion(const KVVersionNumber& version) { m_installerVersion = version; }
    // One line of the product's install log, when the log is open.
    void WriteLogLine(const KVString& text);

private:
    KVVersionNumber m_installerVersion;
};
