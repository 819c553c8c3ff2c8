#include "bootstrap/launcher.h"

#include "bootstrap/message_file.h"
#include "bootstrap/resource_ids.h"

#include "bootstrap/temp_copy.h"
#include "bootstrap/temp_directory.h"
#include "tests/bootstrap/box_camera.h"
#include "tests/bootstrap/fake_win16_system.h"
#include "tests/bootstrap/launcher_media.h"

#include <doctest/doctest.h>
#include <functional>

namespace {

using Tree = std::vector<std::string>;

const char* const kMessages = "[EN]\nm0=Title\nm1=old %s\nm2=no Win32s\nm3=not started %s %u\nm4=no room %lu\n"
                              "m5=5\nm6=not copied %s\nm7=Suffix\nm8=Wait\nm9=Go on?\nm10=DOS %d.%d %d.%d\n"
                              "m11=no cache\nm12=resources %d %d\nm13=memory %u %u\n";

struct Started {
    std::string program, commandLine;
    int show;
};

struct LauncherFixture {
    LauncherFixture()
    {
        ResetSetupState();
        testing::MakeDirectories(temp);
        testing::MakeDirectories(windows);
        for (const char* name :
             {"kitreg.dll", "kitstore.dll", "kitbase.dll", "kvimsgEN.dll", "kitrun.exe", "setup.exe"})
            testing::WriteBytes(media + name, name);
        testing::WriteMessageFile(scratch / "Media Dir", std::string("[Setup]\nDefault Language=EN\n") + kMessages);
        system.environment["TEMP"] = temp;
        system.windowsDirectory = windows;
        system.systemDirectory = scratch / "system";
        system.SetFreeKilobytes('C', 1000000);
        system.startProgram = [this](const std::string& program, const std::string& line, int show) {
            started.push_back({program, line, show});
            return win16::StartedProgram{startResult, {}};
        };
    }

    // The boxes that the launcher showed, each on a screenshot of the given name.
    Tree Run(const char* commandLine, int answer = IDOK, const std::string& program = {},
             const std::string& screenshot = "launcher")
    {
        const testing::BoxCamera camera(screenshot, answer);
        exitCode = Launch(GetModuleHandleA(nullptr), program.empty() ? media + "setup.exe" : program, commandLine);
        return camera.Boxes();
    }

    testing::ScratchDirectory scratch;
    const std::string media = scratch / "Media Dir\\";
    const std::string temp = scratch / "Temp Dir";
    const std::string windows = scratch / "win";
    testing::FakeWin16System system;
    unsigned startResult = win16::StartedProgram::FirstSuccess;
    std::vector<Started> started;
    ExitCode exitCode = ExitCode::Success;
};

} // namespace

TEST_CASE_FIXTURE(LauncherFixture, "a first run copies and starts the temporary copy, with the chosen language")
{
    REQUIRE(Run("-lang fr -D \"C:\\My Apps\"").empty());
    CHECK(exitCode == ExitCode::Success);
    CHECK(testing::ListTree(temp) == Tree{"kitbase.dll", "kitreg.dll", "kitrun.exe", "kvimsgEN.dll", "~setup.exe"});
    REQUIRE(started.size() == 1);
    CHECK(started[0].program == temp + "\\~setup.exe");
    // French has no messages here, so English is chosen, and the user's own switch is not passed on.
    CHECK(started[0].commandLine ==
          "\"" + temp + "\\~setup.exe\" -apppath \"" + scratch / "Media Dir" + "\" -lang EN -D \"C:\\My Apps\"");
    CHECK(started[0].show == SW_SHOW);
}

TEST_CASE("each failure shows its box, or none when silent, and leaves no copies")
{
    const struct {
        const char* name;
        std::function<void(LauncherFixture&)> arrange;
        const char* box;
        Tree left;
    } cases[] = {
        {"the message file is missing",
         [](auto& f) { DeleteFileA((f.media + "setup.mes").c_str()); },
         "Error: The file \"setup.mes\" cannot be loaded",
         {}},
        {"the message file is short",
         [](auto& f) { testing::WriteMessageFile(f.scratch / "Media Dir", "[Setup]\nLanguage=EN\n[EN]\nm0=Title\n"); },
         "Error: The file \"setup.mes\" cannot be loaded",
         {}},
        {"Win32s is missing",
         [](auto& f) {
             f.system.hasWin32 = false;
             f.system.win32s = win16::Win32sQuery{win16::Win32sState::NotLoaded, {}};
         },
         "Title: no Win32s",
         {}},
        {"Win32s is too old",
         [](auto& f) {
             f.system.hasWin32 = false;
             f.system.win32s = win16::Win32sQuery{win16::Win32sState::Info, {1, 30, 100, 0}};
         },
         "Title: old 1.30.100",
         {}},
        {"a machine check is answered No",
         [](auto& f) {
             f.system.hasWin32 = false;
             f.system.win32s = win16::Win32sQuery{win16::Win32sState::Info, {1, 30, 172, 0}};
             f.system.dosVersion = 0x0500;
         },
         "Title: DOS 6.0 5.0\n\nGo on?",
         {}},
        {"no drive has room",
         [](auto& f) {
             f.system.environment.clear();
             f.system.SetFreeKilobytes('C', nNeedSpace);
         },
         "Title: no room 2000\n\nSuffix",
         {}},
        {"a file is not copied",
         [](auto& f) { DeleteFileA((f.media + "kitrun.exe").c_str()); },
         "Title: not copied kitrun.ex_\n\nSuffix",
         {}},
        {"the temporary copy does not start",
         [](auto& f) { f.startResult = win16::FileNotFound; },
         "Title: not started ~setup.exe 2\n\nSuffix",
         {"~setup.exe"}},
    };
    for (const char* line : {"", "/S"}) {
        for (const auto& c : cases) {
            // A silent run answers the machine checks with yes.
            if (*line && std::string(c.box).starts_with("Title: DOS"))
                continue;
            const std::string name = std::string(c.name) + " with \"" + line + "\"";
            INFO(name);
            LauncherFixture f;
            c.arrange(f);
            const Tree boxes = f.Run(line, IDNO, {}, c.name);
            CHECK(f.exitCode == ExitCode::Failure);
            CHECK(boxes == (*line ? Tree{} : Tree{c.box}));
            CHECK(testing::ListTree(f.temp) == c.left);
        }
    }
}

TEST_CASE_FIXTURE(LauncherFixture, "a failed run removes a temporary directory only when it made it")
{
    system.environment.clear();
    DeleteFileA((media + "kitrun.exe").c_str());

    Run("/S");
    CHECK_FALSE(testing::Exists(windows + "\\temp"));

    testing::MakeDirectories(windows + "\\temp");
    Run("/S");
    CHECK(testing::Exists(windows + "\\temp"));
}

TEST_CASE_FIXTURE(LauncherFixture, "Windows 3.1 is checked, and copies its own table")
{
    system.hasWin32 = false;
    system.win32s = win16::Win32sQuery{win16::Win32sState::Info, {1, 30, 172, 0}};
    system.dosVersion = 0x0500;
    REQUIRE(Run("", IDYES) == Tree{"Title: DOS 6.0 5.0\n\nGo on?"});
    CHECK(exitCode == ExitCode::Success);
    CHECK(testing::ReadBytes(temp + "\\kitreg.dll") == "kitstore.dll");
}

TEST_CASE_FIXTURE(LauncherFixture, "the temporary copy cleans up when the engine cannot start")
{
    const std::string copy = temp + "\\~setup.exe";
    gMessSection = "EN";
    REQUIRE(CopyToTmpDir(nullptr, Platform::Windows95, media, temp) == 1);
    startResult = win16::FileNotFound;
    const std::string line = "-apppath \"" + scratch / "Media Dir" + "\" -lang EN";

    SUBCASE("with the media's message")
    {
        CHECK(Run(line.c_str(), IDOK, copy) == Tree{"Title: not started kitrun.exe 2\n\nSuffix"});
    }
    SUBCASE("with its own words when the media are gone")
    {
        testing::RemoveTree(scratch / "Media Dir");
        CHECK(Run(line.c_str(), IDOK, copy) == Tree{"Error: Kelvora Setup could not start kitrun.exe (error 2)."});
    }
    SUBCASE("silently")
    {
        CHECK(Run((line + " /S").c_str(), IDOK, copy).empty());
    }
    REQUIRE(started.size() == 1);
    CHECK(started[0].program == temp + "\\kitrun.exe");
    CHECK(started[0].commandLine.starts_with("\"" + temp + "\\kitrun.exe\" " + line));
    CHECK(started[0].show == SW_HIDE);
    CHECK(exitCode == ExitCode::Failure);
    CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});
}

TEST_CASE_FIXTURE(LauncherFixture, "the wait window shows the message file's texts")
{
    REQUIRE(LoadMesFile(media));
    const HWND window = CreateWaitWindow(GetModuleHandleA(nullptr));
    REQUIRE(window);
    char text[64] = "";
    GetWindowTextA(window, text, sizeof text);
    CHECK(std::string(text) == "Title");
    GetDlgItemTextA(window, IDC_WAIT_TEXT, text, sizeof text);
    CHECK(std::string(text) == "Wait");
    testing::Screenshot("launcher wait window");
    DestroyWindow(window);
}
