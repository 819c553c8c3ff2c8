#include "bootstrap/machine_checks.h"

#include "bootstrap/platform_checks.h"
#include "bootstrap/setup_state.h"
#include "tests/bootstrap/fake_win16_system.h"
#include "tests/bootstrap/launcher_media.h"
#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>

TEST_CASE("the thresholds come from section Setup")
{
    const struct {
        const char* setup;
        MachineCheckSettings settings;
    } cases[] = {
        {"", {6, 0, true, 60, 12000}},
        {"Check Dos Version=5\n", {5, 0, true, 60, 12000}},
        {"Check Dos Version=6.22\n", {6, 22, true, 60, 12000}},
        {"Check Dos Version=0\n", {0, 0, true, 60, 12000}},
        {"Check Disk Cache=No\n", {6, 0, false, 60, 12000}},
        {"Check Disk Cache=0\n", {6, 0, false, 60, 12000}},
        // Only an upper-case N switches the cache check off.
        {"Check Disk Cache=no\n", {6, 0, true, 60, 12000}},
        {"Check Disk Cache=Yes\n", {6, 0, true, 60, 12000}},
        {"Check System Resource=0\nCheck Avail Memory=8000\n", {6, 0, true, 0, 8000}},
        {"Check Avail Memory=70000\n", {6, 0, true, 60, 65535}},
    };
    const testing::ScratchDirectory scratch;
    for (const auto& [setup, expected] : cases) {
        INFO(std::string(setup));
        testing::WriteMessageFile(scratch.Path(), std::string("[Setup]\n") + setup);
        const MachineCheckSettings settings = ReadMachineCheckSettings(scratch.Path() + '\\');
        CHECK(settings.dosMajor == expected.dosMajor);
        CHECK(settings.dosMinor == expected.dosMinor);
        CHECK(settings.diskCache == expected.diskCache);
        CHECK(settings.systemResources == expected.systemResources);
        CHECK(settings.availMemory == expected.availMemory);
    }
}

TEST_CASE("each failed check is a question with its numbers")
{
    const MachineFacts good{0x030A, "3.10", 0x0616, true, "", 80, 16000 * 1024};
    const auto with = [&](auto change) {
        MachineFacts facts = good;
        change(facts);
        return facts;
    };
    const MachineCheckSettings defaults;
    const struct {
        const char* name;
        MachineCheckSettings settings;
        MachineFacts facts;
        std::vector<MachineProblem> problems;
    } cases[] = {
        {"a good machine", defaults, good, {}},
        {"DOS 6.22 passes 6.0", defaults, with([](auto& f) { f.dosVersion = 0x0616; }), {}},
        {"DOS 5.0 fails 6.0", defaults, with([](auto& f) { f.dosVersion = 0x0500; }), {{Msg::DosTooOld, {6, 0, 5, 0}}}},
        {"DOS 6.0 fails 6.22",
         {6, 22, true, 60, 12000},
         with([](auto& f) { f.dosVersion = 0x0600; }),
         {{Msg::DosTooOld, {6, 22, 6, 0}}}},
        {"DOS 5.0 passes 5", {5, 0, true, 60, 12000}, with([](auto& f) { f.dosVersion = 0x0500; }), {}},
        {"no cache", defaults, with([](auto& f) { f.diskCacheAnswers = false; }), {{Msg::NoDiskCache, {}}}},
        {"no cache, check off", {6, 0, false, 60, 12000}, with([](auto& f) { f.diskCacheAnswers = false; }), {}},
        {"Windows for Workgroups keeps its 32-bit file cache",
         defaults,
         with([](auto& f) {
             f.diskCacheAnswers = false;
             f.userFileVersion = "3.11";
             f.minFileCache = "512";
         }),
         {}},
        {"Windows 3.10 has no 32-bit file cache",
         defaults,
         with([](auto& f) {
             f.diskCacheAnswers = false;
             f.minFileCache = "512";
         }),
         {{Msg::NoDiskCache, {}}}},
        {"few resources", defaults, with([](auto& f) { f.freeSystemResources = 59; }), {{Msg::FewResources, {60, 59}}}},
        {"little memory",
         defaults,
         with([](auto& f) { f.freeMemory = 11999 * 1024; }),
         {{Msg::LittleMemory, {12000, 11999}}}},
        {"checks off", {0, 0, false, 0, 0}, MachineFacts{}, {}},
        {"all at once, in order",
         defaults,
         MachineFacts{},
         {{Msg::DosTooOld, {6, 0, 0, 0}},
          {Msg::NoDiskCache, {}},
          {Msg::FewResources, {60, 0}},
          {Msg::LittleMemory, {12000, 0}}}},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        const std::vector<MachineProblem> problems = FindMachineProblems(c.settings, c.facts);
        REQUIRE(problems.size() == c.problems.size());
        for (std::size_t i = 0; i < problems.size(); ++i) {
            CHECK(problems[i].question == c.problems[i].question);
            CHECK(problems[i].numbers == c.problems[i].numbers);
        }
    }
}

TEST_CASE("a failed check asks, and No stops the checks that follow")
{
    ResetSetupState();
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "kvimsgEN.dll", "library");
    testing::WriteMessageFile(scratch.Path(), "[Setup]\nLanguage=EN\n[EN]\nm0=Title\nm1=1\nm2=2\nm3=3\nm4=4\nm5=5\n"
                                              "m6=6\nm7=7\nm8=8\nm9=Go on?\nm10=DOS %d.%d, not %d.%d\nm11=No cache\n"
                                              "m12=Resources %d%%, not %d%%\nm13=Memory %u, not %u %s\n");
    REQUIRE(LoadMesFile(scratch.Path() + '\\'));
    testing::FakeWin16System system;
    system.windowsVersion = 0x030A;
    system.userFileVersion = "3.10";
    system.dosVersion = 0x0500;
    system.diskCacheAnswers = false;
    system.freeSystemResources = 10;
    system.freeGlobalMemory = 1024 * 1024;

    SUBCASE("Yes to each")
    {
        const testing::MessageBoxWatcher watcher(IDYES);
        CHECK(CheckWin32s(nullptr, scratch.Path() + '\\') == 1);
        REQUIRE(watcher.Boxes().size() == 4);
        CHECK(watcher.Boxes()[0].title == "Title");
        CHECK(watcher.Boxes()[0].text == "DOS 6.0, not 5.0\n\nGo on?");
        CHECK(watcher.Boxes()[1].text == "No cache\n\nGo on?");
        CHECK(watcher.Boxes()[2].text == "Resources 60%, not 10%\n\nGo on?");
        // A stray directive stays as written.
        CHECK(watcher.Boxes()[3].text == "Memory 12000, not 1024 %s\n\nGo on?");
    }
    SUBCASE("No to the first")
    {
        const testing::MessageBoxWatcher watcher(IDNO);
        CHECK(CheckWin32s(nullptr, scratch.Path() + '\\') == 0);
        CHECK(watcher.Boxes().size() == 1);
    }
    SUBCASE("silent runs pass every check without a box")
    {
        gbIsSilent = true;
        const testing::MessageBoxWatcher watcher(IDNO);
        CHECK(CheckWin32s(nullptr, scratch.Path() + '\\') == 1);
        CHECK(watcher.Boxes().empty());
    }
}

TEST_CASE("the platform and the Win32s version")
{
    testing::FakeWin16System system;
    const struct {
        std::uint16_t windowsVersion;
        Platform platform;
    } platforms[] = {{0x030A, Platform::WindowsNT}, {0x035F, Platform::Windows95}, {0x030B, Platform::Windows95}};
    for (const auto& [version, platform] : platforms) {
        system.hasWin32 = true;
        system.windowsVersion = version;
        CHECK(isWin32Loaded());
        CHECK(gplatform == platform);
    }
    system.hasWin32 = false;
    CHECK_FALSE(isWin32Loaded());

    using win16::Win32sState;
    const struct {
        win16::Win32sQuery query;
        int loaded;
        const char* tooOld;
    } versions[] = {
        {{Win32sState::NotLoaded, {}}, 0, ""},
        {{Win32sState::NoInfo, {}}, 1, "1.0.0"},
        {{Win32sState::InfoFailed, {}}, 1, ""},
        {{Win32sState::Info, {1, 30, 166, 0}}, 1, ""},
        {{Win32sState::Info, {1, 30, 165, 0}}, 1, "1.30.165"},
        {{Win32sState::Info, {1, 31, 0, 0}}, 1, ""},
        {{Win32sState::Info, {1, 25, 200, 0}}, 1, "1.25.200"},
        {{Win32sState::Info, {2, 0, 0, 0}}, 1, ""},
    };
    for (const auto& [query, loaded, tooOld] : versions) {
        INFO(std::string(tooOld));
        system.win32s = query;
        std::string version = "left over";
        CHECK(IsWin32sLoaded(version) == loaded);
        CHECK(version == tooOld);
    }
}
