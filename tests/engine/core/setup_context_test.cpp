#include "engine/core/platform_info.h"
#include "engine/core/setup_context.h"
#include "foundation/services/files/file_system.h"
#include "tests/foundation/core/libraries/started_library.h"

#include <doctest/doctest.h>
#include <string>

namespace {

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

} // namespace

TEST_CASE("a fresh context is a full setup with the log on, no directories and the two built-in languages")
{
    const testing::StartedLibrary library;
    KVSetupContext context;
    CHECK(context.IsFullSetup() == 1);
    CHECK(context.IsMinimalSetup() == 0);
    CHECK(context.IsLogEnabled() == 1);
    CHECK(context.IsNewInstall() == 0);
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        CHECK(context.GetDirectory(index) == nullptr);
        CHECK(context.GetSharedDirectory(index) == nullptr);
    }
    KVString code;
    CHECK(context.GetLanguageCode("English", code));
    CHECK(Text(code) == "EN");
    CHECK(context.GetLanguageCode("Fr", code));
    CHECK(Text(code) == "FR");
    code = "xx";
    CHECK_FALSE(context.GetLanguageCode("Deutsch", code));
    CHECK(Text(code) == "xx");

    // The first entry wins, so a package cannot change a built-in code.
    context.AddOfferedLanguage("English", "GB");
    CHECK(context.GetLanguageCode("English", code));
    CHECK(Text(code) == "EN");
    context.SetLanguageCode("Deutsch", "DE");
    CHECK(context.GetLanguageCode("Deutsch", code));
    CHECK(Text(code) == "DE");
}

TEST_CASE("a directory reference names its index by prefix, and a text too short for its dollar signs names 0")
{
    const struct {
        const char* reference;
        std::int32_t index;
    } cases[] = {
        {"$SETUP_DIR$", 6}, {"$WINDOWS_DIR$", 11}, {"$SYSTEM_DIR$", 11}, {"$DEST_DIR$", 0}, {"$$", 1},
        {"$DOC$", 1},       {"$USERLIB_DIR$", 10}, {"$help_dir$", 0},    {"$", 0},          {"", 0},
        {nullptr, 0},
    };
    for (const auto& [reference, index] : cases) {
        CAPTURE((reference ? reference : "(null)"));
        CHECK(KVSetupContext::DirectoryIndexFromName(reference) == index);
    }
    CHECK(std::string(KVSetupContext::DirectoryNameFromIndex(6)) == "SETUP_DIR");
    CHECK(KVSetupContext::DirectoryNameFromIndex(11) == nullptr);
}

TEST_CASE("the drive table holds each root once and gives every directory and the system directory its index")
{
    const testing::StartedLibrary library;
    KVSetupContext context;
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        context.SetDirectoryText(index, "d:\\apps\\x");
    Set_PlatformInfo(nullptr);
    context.BuildDriveTable();
    // Without platform information the system directory has no root of its own.
    CHECK(context.GetDriveRoots().GetSize() == 2);

    KVPlatformInfo platform;
    REQUIRE(platform.Fill() == 1);
    Set_PlatformInfo(&platform);
    context.SetDirectoryText(KVHelpDir, "\\\\srv\\share\\help");
    context.BuildDriveTable();
    Set_PlatformInfo(nullptr);
    REQUIRE(context.GetDriveRoots().GetSize() == 3);
    CHECK(Text(context.GetDriveRoots().GetAt(0)) == "D:");
    CHECK(Text(context.GetDriveRoots().GetAt(1)) == "\\\\SRV\\SHARE");
    CHECK(Text(context.GetDriveRoots().GetAt(2)) == "C:");
    CHECK(context.GetDirectoryDrive(KVDestDir) == 0);
    CHECK(context.GetDirectoryDrive(KVHelpDir) == 1);
    CHECK(context.GetDirectoryDrive(kSystemDirectoryEntry) == 2);
}

TEST_CASE("the context gives its directories back and deletes its products and mirror entries")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    auto* context = new KVSetupContext;
    KVDirectory* first = Get_FileSystem()->CreateKVDirectoryFromPath(scratch.Path().c_str(), 0);
    REQUIRE(first);
    CHECK(context->SetDirectory(KVHelpDir, first) == first);
    CHECK(context->SetDirectory(KVHelpDir, Get_FileSystem()->CreateKVDirectory(*first)) != nullptr);
    context->SetSharedDirectory(KVDestDir, Get_FileSystem()->CreateKVDirectory(*context->GetDirectory(KVHelpDir)));
    auto* product = new KVFirst;
    context->AddProduct(product);
    context->AddProduct(product);
    CHECK(context->GetProductList().GetCount() == 1);
    context->GetMirrorEntries().Add(new KVFirst);
    context->AddChosenLanguage("English");
    context->AddChosenLanguage("English");
    CHECK(context->GetChosenLanguages().GetSize() == 1);
    CHECK(context->HasLanguage("English"));
    context->RemoveChosenLanguage("English");
    CHECK_FALSE(context->HasLanguage("English"));
    // The heap check of the test program catches what a double give-back or a leak would break.
    delete context;
}
