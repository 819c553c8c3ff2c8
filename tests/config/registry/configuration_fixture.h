// The configuration library over a registry of its own: each fixture starts the foundation library, removes the
// family's keys before and after, and writes the product configuration that an installed family leaves behind.
#pragma once

#include "config/common/configuration_names.h"
#include "config/common/registery_section.h"
#include "config/common/root_accessors.h"
#include "foundation/core/library_start.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/win32.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <string>

namespace testing {

// Puts the registry and a scratch directory into a known state around each test, with the
// foundation library running from the fixture's constructor to its destructor. The family's keys
// are machine-wide and deleted with all they hold, so tests that use them must not run at the same
// time, and a product's real settings under that key would be lost. The product configuration is
// not written by the constructor; a test that needs it asks for it once the fixture stands.
inline void RemoveFamilyKeys()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
}

// The path is relative to HKEY_LOCAL_MACHINE. Any failure to open the key counts as absence, a
// refused access included.
inline bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Blocks allocated and not yet freed: 10 allocated and 7 freed give 3. The library may hold blocks
// of its own, so compare two readings rather than expect 0.
inline std::uint32_t Outstanding()
{
    return GetAllocCount() - GetFreeCount();
}

// A null directory stops the test here with its path in the message, so callers can dereference
// the result unchecked.
inline KVLent<KVDirectory> DirectoryOf(const std::string& path)
{
    KVLent<KVDirectory> directory(Get_FileSystem()->CreateKVDirectoryFromPath(KVString(path.c_str()), 0));
    REQUIRE_MESSAGE(directory, path);
    return directory;
}

// Stores an existing directory as the "Directory" value of a sub-section.
inline void StoreDirectory(KVRegisterySection parent, const unsigned char* section, const std::string& path)
{
    MakeDirectories(path);
    KVRegisterySection entry = parent.CreateSubSection(section);
    // The temporary directory lives until the end of this whole expression, so the reference stays
    // good during the call.
    REQUIRE(entry.SetKVDirectoryValue(lpDirKVDirectoryField, *DirectoryOf(path)) == 1);
}

class ConfigurationFixture {
public:
    ConfigurationFixture()
    {
        // A run that broke off before its destructor may have left keys behind, and the library
        // must not start on them.
        RemoveFamilyKeys();
        REQUIRE(LibraryInitialisations(0, 0) == 1);
    }
    // A copy would release the library and delete the keys a second time, while the first fixture
    // might still need them.
    ConfigurationFixture(const ConfigurationFixture&) = delete;
    ~ConfigurationFixture()
    {
        // The library goes first, so that anything it might still store on its way out is removed
        // with the keys.
        LibraryRelease();
        RemoveFamilyKeys();
    }

    const std::string& Scratch() const { return m_scratch.Path(); }
    std::string operator/(const std::string& name) const { return m_scratch / name; }

    // What the setup engine writes: the directories and the languages of "General", and the application's name.
    void WriteProductConfiguration() const
    {
        KVRegisterySection general = KVCfg_GetRootSection().CreateSubSection(lpGeneralSection);
        KVRegisterySection directories = general.CreateSubSection(lpDirectorySection);
        // These three get a name alone; the four after them are real directories, made under the
        // scratch directory.
        REQUIRE(directories.CreateSubSection(lpLocalKelvoDirSection).SetStringValue(lpDirNameField, "Alias") == 1);
        REQUIRE(directories.CreateSubSection(lpSetUpDirSection).SetStringValue(lpDirNameField, "SetUp") == 1);
        REQUIRE(directories.CreateSubSection(lpLocalDataDirSection).SetStringValue(lpDirNameField, "LocData") == 1);
        StoreDirectory(directories, lpScriptsDirSection, *this / "scripts");
        StoreDirectory(directories, lpLanguageDirSection, *this / "lang");
        StoreDirectory(directories, lpHelpDirSection, *this / "help");
        StoreDirectory(directories, lpDocumentDirSection, *this / "docs");

        KVRegisterySection languages = general.CreateSubSection(lpLangSetSection);
        // Values on the section itself stand beside sub-sections for single languages: 17742 with
        // "EN" here, 18002 with "FR" in the French one.
        REQUIRE(languages.SetLongValue(lpLangIDField, 17742) == 1);
        REQUIRE(languages.SetStringValue(lpShortNameField, "EN") == 1);
        REQUIRE(languages.SetStringValue(lpLongNameField, "English") == 1);
        KVRegisterySection french = languages.CreateSubSection(lpFrenchLangSection);
        REQUIRE(french.SetLongValue(lpLangIDField, 18002) == 1);
        REQUIRE(french.SetStringValue(lpShortNameField, "FR") == 1);
        REQUIRE(languages.CreateSubSection(lpEnglishLangSection).SetStringValue(lpShortNameField, "EN") == 1);

        // The application's section sits at the root next to the general one, not inside it.
        KVRegisterySection application = KVCfg_GetRootSection().CreateSubSection(KVString("Wexley"));
        REQUIRE(application.SetStringValue(lpShortNameField, "wexley") == 1);
    }

private:
    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so the stored directories outlast the library.
    ScratchDirectory m_scratch;
};

} // namespace testing
