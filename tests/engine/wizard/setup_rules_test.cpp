/*
 * Exercises the rules behind the setup wizard without opening a window: caption text, page order,
 * paths, sort keys, registry text, check trees and drive space. Most cases are tables of input and
 * expected result run through one loop, with the input captured so that a failing row names
 * itself. The check-tree rules run against a small in-memory tree that offers the calls they use
 * for walking and setting states. Tests that handle library strings start the library first, and
 * the registry test works on a key of its own under the current user and removes it at the end.
 */
#include "engine/wizard/check_report.h"
#include "engine/wizard/dialogs/file_list_dialog.h"
#include "engine/wizard/pages/components_page.h"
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

// Copies by the stored length rather than up to the first zero byte, so a stray terminator inside
// the text would show up in a comparison.
std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

} // namespace

TEST_CASE("a step caption numbers only its first %l or %u and leaves every other directive as written")
{
    // Declared first and so destroyed last: the library outlives the strings made further down in
    // the test.
    const testing::StartedLibrary library;
    // The step number is 3 throughout. In "%l and %l" the first directive takes it and the second
    // stays as text, while a doubled percent sign before the number comes out as a single one. A
    // lone percent at the very end has no letter after it and must survive.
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
    // Address 1 is not a real object, so these pointers may be compared with null but must not be
    // followed. The members left unassigned count as missing pages, which the later rows depend
    // on.
    auto* const page = reinterpret_cast<void*>(1);
    all.securityDomain = static_cast<KVSecurityDomainPage*>(page);
    all.securityFiles = static_cast<KVSecurityFilesPage*>(page);
    all.directory = setupWizard.directory = masterWizard.directory = static_cast<KVDirectoryPage*>(page);
    all.sharedDirectory = setupWizard.sharedDirectory = static_cast<KVSharedDirectoryPage*>(page);
    all.components = setupWizard.components = masterWizard.components = static_cast<KVComponentsPage*>(page);
    // This set has the security pages but no shared-directory page, and setupWizard is the
    // reverse, so each gap in the route is tried separately.
    masterWizard.securityDomain = all.securityDomain;
    masterWizard.securityFiles = all.securityFiles;

    using R = KVRoutePage;
    const struct {
        const char* name;
        // As the rows show, the flags stand for master, custom, security domain wanted and
        // security files wanted, in that order. The wanted flags count only in a custom setup:
        // "master, full" sets both and still goes straight to the directory.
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
        // Vector equality compares the order of the pages as well as their presence.
        CHECK(RouteAfterSetupType(entry.choice, *entry.pages) == entry.route);
    }
}

TEST_CASE("a directory moves with the destination only when it lies beneath it, letter case included")
{
    const testing::StartedLibrary library;
    // The old destination must be followed by a separator: C:\Apple begins with C:\Ap but is a
    // different directory, and C:\Ap itself does not lie beneath itself. A trailing backslash on
    // the old destination makes no difference, and an empty one moves nothing.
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
        // The path is changed in place, and the result must be true exactly when the text became
        // different.
        CHECK(MoveUnder(value, before, after) == (std::string(text) != moved));
        CHECK(Text(value) == moved);
    }
}

TEST_CASE("a check's details are proposed under its name without stars, cut to five letters")
{
    const testing::StartedLibrary library;
    // Stars go before the cut: a*b*cdefg becomes abcdefg, then abcde, then abcdelog. Cutting first
    // would leave only abc. A name made of stars alone still yields "log".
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
    // Plain decimal text would put 10 before 9, so that pair shows that the keys allow for the
    // number of digits. The last two values no longer fit in 32 bits.
    const std::uint64_t values[] = {0, 9, 10, 4294967296ull, 133000000000000000ull};
    // Comparing neighbours is enough, since text order carries over from one pair to the next.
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
    // Opens the key if an earlier run left it behind. Without a handle nothing below can work, so
    // a failure ends the test here.
    REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) ==
            ERROR_SUCCESS);
    const UniqueKey key(opened);
    // The size of 13 counts twelve characters and the terminator.
    RegSetValueExA(key.Get(), "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("Ada Lovelace"), 13);
    // Seven bytes are just the letters, so the value is stored without a terminator and the reader
    // has to supply the end itself.
    RegSetValueExA(key.Get(), "Unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>("Babbage"), 7);
    const DWORD number = 7;
    RegSetValueExA(key.Get(), "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    // With its terminator this is 70001 bytes. The reader is expected to give empty text for it,
    // not a shortened piece.
    const std::string binary(70000, 'x');
    RegSetValueExA(key.Get(), "Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(binary.c_str()),
                   static_cast<DWORD>(binary.size() + 1));

    CHECK(Text(ReadRegistryText(key.Get(), "Text")) == "Ada Lovelace");
    CHECK(Text(ReadRegistryText(key.Get(), "Unterminated")) == "Babbage");
    CHECK(Text(ReadRegistryText(key.Get(), "Number")).empty());
    CHECK(Text(ReadRegistryText(key.Get(), "Long")).empty());
    CHECK(Text(ReadRegistryText(key.Get(), "Missing")).empty());
    // The key is still open here. Windows marks it as deleted and removes it when its last handle
    // closes. The checks above do not stop the test when they fail, so this line is still reached.
    RegDeleteKeyA(HKEY_CURRENT_USER, keyName);
}

namespace {

// A tree of check states for the rules: parents by index, children in index order.
struct PlainTree {
    // Holds -1 for a top-level item. Both vectors are indexed by item and must have the same
    // length.
    std::vector<std::int32_t> parents;
    // 0 is unchecked, 1 checked and 2 partly checked.
    std::vector<int> states;

    // Gives the lowest index with this parent, or -1 for a leaf. Passing -1 finds the first
    // top-level item.
    std::int32_t FirstChild(std::int32_t item)
    {
        for (std::size_t index = 0; index < parents.size(); ++index)
            if (parents[index] == item)
                return static_cast<std::int32_t>(index);
        return -1;
    }
    // Searches only after the item, so a walk along siblings ends. Top-level items share the
    // parent -1 and are siblings too: in the trees below, 0 leads to 5.
    std::int32_t NextSibling(std::int32_t item)
    {
        for (std::size_t index = static_cast<std::size_t>(item) + 1; index < parents.size(); ++index)
            if (parents[index] == parents[static_cast<std::size_t>(item)])
                return static_cast<std::int32_t>(index);
        return -1;
    }
    // The item must be a real index. A -1 from the searches above would turn into a huge
    // subscript, so callers have to test for it first.
    std::int32_t Parent(std::int32_t item) { return parents[static_cast<std::size_t>(item)]; }
    int State(std::int32_t item) { return states[static_cast<std::size_t>(item)]; }
    void SetState(std::int32_t item, int state) { states[static_cast<std::size_t>(item)] = state; }
};

} // namespace

TEST_CASE("a parent's check follows its children all the way up, and a check goes down to every descendant")
{
    // 0 product, 1 tools (under 0), 2 and 3 under 1, 4 under 0; 5 a second top-level item.
    const std::vector<std::int32_t> parents{-1, 0, 1, 1, 0, -1};
    // The item in "from" is worked out from its children first, then each ancestor in turn. In
    // "one child differs", items 2 and 3 hold 1 and 0, so item 1 becomes 2, and item 0, above a 2
    // and a 1, becomes 2 as well.
    const struct {
        const char* name;
        std::vector<int> states;
        std::int32_t from;
        std::vector<int> after;
    } cases[] = {
        {"all children checked", {0, 0, 1, 1, 1, 0}, 1, {1, 1, 1, 1, 1, 0}},
        {"one child differs", {1, 1, 1, 0, 1, 0}, 1, {2, 2, 1, 0, 1, 0}},
        {"all children unchecked", {2, 2, 0, 0, 0, 1}, 1, {0, 0, 0, 0, 0, 1}},
        {"a partly checked child", {0, 2, 1, 0, 1, 0}, 0, {2, 2, 1, 0, 1, 0}},
        {"a leaf changes nothing", {0, 0, 1, 1, 1, 0}, 5, {0, 0, 1, 1, 1, 0}},
    };
    for (const auto& entry : cases) {
        CAPTURE(entry.name);
        PlainTree tree{parents, entry.states};
        ApplyUpwardRule(tree, entry.from);
        CHECK(tree.states == entry.after);
    }

    PlainTree tree{parents, {0, 0, 0, 0, 0, 0}};
    ApplyDownwardRule(tree, 0, 1);
    // Item 0 keeps its 0: the rule sets the descendants and leaves the starting item to the
    // caller. Item 5 lies outside the subtree.
    CHECK(tree.states == std::vector<int>{0, 1, 1, 1, 1, 0});
}

TEST_CASE("the selection takes a ticked leaf with what it requires and a ticked or partly ticked parent alone")
{
    const std::vector<std::int32_t> parents{-1, 0, 1, 1, 0, -1, -1};
    // The second number of a pair is 1 for a leaf, taken with what it requires, and 0 for a
    // parent, taken alone. Parents come before their children.
    const struct {
        const char* name;
        std::vector<int> states;
        std::vector<std::pair<std::int32_t, int>> taken;
    } cases[] = {
        {"a ticked parent and its subtree", {1, 1, 1, 1, 1, 0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {"a partly ticked branch", {2, 2, 1, 0, 0, 1, 0}, {{0, 0}, {1, 0}, {2, 1}, {5, 1}}},
        {"an unticked parent hides its ticked children", {0, 1, 1, 1, 1, 0, 1}, {{6, 1}}},
        {"nothing ticked", {0, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const auto& entry : cases) {
        CAPTURE(entry.name);
        PlainTree tree{parents, entry.states};
        std::vector<std::pair<std::int32_t, int>> taken;
        // The walk begins at item 0 and goes on to its siblings, which is how 5 and 6 can be taken
        // although neither lies under 0.
        WalkSelection(tree, 0, [&](std::int32_t item, int withRequired) { taken.emplace_back(item, withRequired); });
        CHECK(taken == entry.taken);
    }
}

TEST_CASE("the drive list shows a row for each drive that needs more than it gets back, counted in 64 bits")
{
    // Entries 0 to 11: the standard directories and the system directory.
    const std::int32_t drives[kByteCounterCount] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2};
    KVDriveSpace needed{}, replaced{};
    needed.fill(0);
    replaced.fill(0);
    // Three entries of 1.5 GB on the first drive: more than 32 bits hold.
    needed[0] = needed[1] = needed[2] = 1610612736u;
    // Drive 1 gets back exactly what it needs, so it must have no row.
    needed[7] = 100;
    replaced[7] = 100;
    needed[11] = 1;
    // The first argument is the number of drives, and the drive numbers in the table run from 0 to
    // 2.
    const std::vector<KVDriveNeed> rows = DriveNeeds(3, drives, needed, replaced);
    REQUIRE(rows.size() == 2);
    CHECK(rows[0].drive == 0);
    // Three times 1610612736. A 32-bit sum would wrap to 536870912.
    CHECK(rows[0].bytes == 4831838208ll);
    CHECK(rows[1].drive == 2);
    CHECK(rows[1].bytes == 1);
    CHECK(KilobytesNeeded(rows[1].bytes) == 1);
    // The bytes divide evenly into 4718592 kilobytes, yet one more is expected, just as a single
    // byte gives 1: the results fit a division by 1024 plus one, not a rounding up.
    CHECK(KilobytesNeeded(rows[0].bytes) == 4718593);
}
