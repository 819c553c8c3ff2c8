#include "engine/wizard/check_report.h"
#include "engine/wizard/dialogs/file_list_dialog.h"
#include "engine/wizard/pages/directory_pages.h"
#include "engine/wizard/pages/intro_pages.h"
#include "engine/wizard/pages/setup_page.h"
#include "engine/wizard/setup_wizards.h"
#include "platform/win32/handles.h"
#include "tests/foundation/core/libraries/started_library.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

} // namespace

TEST_CASE("a step caption numbers only its first %l or %u and leaves every other directive as written")
{
    const testing::StartedLibrary library;
    const struct {
        const char *format, *caption;
    } cases[] = {{"Setup - Step %l", "Setup - Step 3"},
                 {"Step %u of the setup", "Step 3 of the setup"},
                 {"%l and %l", "3 and %l"},
                 {"%s %b %d %f %c: %l", "%s %b %d %f %c: 3"},
                 {"100%% ready, step %u", "100% ready, step 3"},
                 {"No number", "No number"},
                 {"Ends in %", "Ends in %"}};
    for (const auto& [format, caption] : cases) {
        CAPTURE(format);
        CHECK(Text(FormatStepCaption(format, 3)) == caption);
    }
}

TEST_CASE("after the setup type the route passes over the pages that the wizard lacks")
{
    // Stand-ins for pages: only their presence counts.
    KVSetupPages all, setupWizard, masterWizard;
    auto* const page = reinterpret_cast<void*>(1);
    all.securityDomain = static_cast<KVSecurityDomainPage*>(page);
    all.securityFiles = static_cast<KVSecurityFilesPage*>(page);
    all.directory = setupWizard.directory = masterWizard.directory = static_cast<KVDirectoryPage*>(page);
    all.sharedDirectory = setupWizard.sharedDirectory = static_cast<KVSharedDirectoryPage*>(page);
    all.components = setupWizard.components = masterWizard.components = static_cast<KVComponentsPage*>(page);
    masterWizard.securityDomain = all.securityDomain;
    masterWizard.securityFiles = all.securityFiles;

    using R = KVRoutePage;
    const struct {
        const char* name;
        KVRouteChoice choice;
        const KVSetupPages* pages;
        std::vector<R> route;
    } cases[] = {
        {"full", {false, false, false, false}, &all, {R::Directory}},
        {"custom", {false, true, false, false}, &all, {R::Directory, R::Components}},
        {"custom with both security pages",
         {false, true, true, true},
         &all,
         {R::SecurityDomain, R::SecurityFiles, R::Directory, R::Components}},
        {"custom with the files page",
         {false, true, false, true},
         &all,
         {R::SecurityFiles, R::Directory, R::Components}},
        {"master, full", {true, false, true, true}, &all, {R::Directory, R::SharedDirectory}},
        {"master, custom", {true, true, false, false}, &all, {R::Directory, R::SharedDirectory, R::Components}},
        {"security pages wanted where there are none",
         {false, true, true, true},
         &setupWizard,
         {R::Directory, R::Components}},
        {"master flag without a shared-directory page", {true, false, false, false}, &masterWizard, {R::Directory}},
        {"master custom without a shared-directory page",
         {true, true, false, false},
         &masterWizard,
         {R::Directory, R::Components}},
    };
    for (const auto& entry : cases) {
        CAPTURE(entry.name);
        CHECK(RouteAfterSetupType(entry.choice, *entry.pages) == entry.route);
    }
}

TEST_CASE("a directory moves with the destination only when it lies beneath it, letter case included")
{
    const testing::StartedLibrary library;
    const struct {
        const char *text, *before, *after, *moved;
    } cases[] = {{"C:\\Ap\\Help", "C:\\Ap", "C:\\App", "C:\\App\\Help"},
                 {"C:\\Apple", "C:\\Ap", "C:\\App", "C:\\Apple"},
                 {"C:\\Ap", "C:\\Ap", "C:\\App", "C:\\Ap"},
                 {"c:\\ap\\Help", "C:\\Ap", "C:\\App", "c:\\ap\\Help"},
                 {"C:\\Ap\\Help", "C:\\Ap\\", "D:\\New", "D:\\New\\Help"},
                 {"C:\\Ap\\Help", "", "D:\\", "C:\\Ap\\Help"}};
    for (const auto& [text, before, after, moved] : cases) {
        CAPTURE(text);
        CAPTURE(before);
        KVString value = text;
        CHECK(MoveUnder(value, before, after) == (std::string(text) != moved));
        CHECK(Text(value) == moved);
    }
}

TEST_CASE("a check's details are proposed under its name without stars, cut to five letters")
{
    const testing::StartedLibrary library;
    const struct {
        const char *check, *name;
    } cases[] = {{"MEMORY", "MEMORlog"}, {"*DISK*", "DISKlog"}, {"**", "log"}, {"a*b*cdefg", "abcdelog"}};
    for (const auto& [check, name] : cases) {
        CAPTURE(check);
        CHECK(Text(CheckLogName(check)) == name);
    }
}

TEST_CASE("sizes and dates sort by keys that order as their values do")
{
    const testing::StartedLibrary library;
    const std::uint64_t values[] = {0, 9, 10, 4294967296ull, 133000000000000000ull};
    for (std::size_t index = 1; index < std::size(values); ++index) {
        CAPTURE(values[index]);
        CHECK(Text(FileSortKey(values[index - 1])) < Text(FileSortKey(values[index])));
    }
}

TEST_CASE("the registered owner is read only from a string value, also when it lacks its terminator")
{
    const testing::StartedLibrary library;
    constexpr const char* keyName = "Software\\Kelvora Setup Tests\\Owner";
    HKEY opened = nullptr;
    REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) ==
            ERROR_SUCCESS);
    const UniqueKey key(opened);
    RegSetValueExA(key.Get(), "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("Ada Lovelace"), 13);
    RegSetValueExA(key.Get(), "Unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>("Babbage"), 7);
    const DWORD number = 7;
    RegSetValueExA(key.Get(), "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    const std::string binary(70000, 'x');
    RegSetValueExA(key.Get(), "Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(binary.c_str()),
                   static_cast<DWORD>(binary.size() + 1));

    CHECK(Text(ReadRegistryText(key.Get(), "Text")) == "Ada Lovelace");
    CHECK(Text(ReadRegistryText(key.Get(), "Unterminated")) == "Babbage");
    CHECK(Text(ReadRegistryText(key.Get(), "Number")).empty());
    CHECK(Text(ReadRegistryText(key.Get(), "Long")).empty());
    CHECK(Text(ReadRegistryText(key.Get(), "Missing")).empty());
    RegDeleteKeyA(HKEY_CURRENT_USER, keyName);
}
