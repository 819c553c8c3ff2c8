#include "engine/actions/program_actions.h"
#include "engine/core/setup_options.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/support/message_boxes.h"

#include <cstring>
#include <doctest/doctest.h>
#include <string>

namespace {

// A silent run for as long as it lives.
struct SilentRun {
    KVSetupOptions options{""};
    SilentRun()
    {
        options.SetSilent(1);
        Set_SetupOptions(&options);
    }
    ~SilentRun() { Set_SetupOptions(nullptr); }
};

std::string FirstLine(const std::string& path)
{
    const std::string bytes = testing::ReadBytes(path);
    return bytes.substr(0, bytes.find("\r\n"));
}

} // namespace

TEST_CASE("a copied text is cut to its buffer and always ended")
{
    const struct {
        const char* text;
        std::size_t size;
        const char* copied;
    } cases[] = {{"notepad.exe", 32, "notepad.exe"}, {"notepad.exe", 8, "notepad"}, {"", 4, ""}, {"ab", 1, ""}};
    for (const auto& [text, size, copied] : cases) {
        CAPTURE(text);
        CAPTURE(size);
        char buffer[40];
        std::memset(buffer, 'x', sizeof buffer);
        CHECK(CopyText(buffer, size, text) == buffer);
        CHECK(std::string(buffer) == copied);
        CHECK(buffer[size] == 'x');
    }
}

TEST_CASE("a launched program gets the evaluated words, and a waiting launch returns once it has ended")
{
    testing::ActionFixture fixture;
    const std::string record = fixture.Scratch() / "record.txt";
    const std::string program = testing::TestsDirectory() + "\\stand_in_engine.exe";
    SetEnvironmentVariableA("KV_ENGINE_RECORD", record.c_str());
    testing::SetText("APP", program.c_str());
    testing::SetText("X", "value of x");

    SUBCASE("waiting, through the program's broadcast to every window")
    {
        SetEnvironmentVariableA("KV_ENGINE_END", "broadcast");
        testing::ScriptActions actions(fixture, {"LAUNCH $APP$, Y, -a, $X$"});
        CHECK(actions.EachInstall() == "1");
        CHECK(FirstLine(record) == program + " -a value of x");
    }
    SUBCASE("not waiting")
    {
        SetEnvironmentVariableA("KV_ENGINE_END", "quiet");
        testing::ScriptActions actions(fixture, {"LAUNCH $APP$, N, -b"});
        CHECK(actions.EachInstall() == "1");
        for (int pass = 0; pass < 600 && !testing::Exists(record); ++pass)
            Sleep(50);
        CHECK(FirstLine(record) == program + " -b");
    }
    SUBCASE("waiting for a program whose exit code is the one that means still running")
    {
        testing::ScriptActions actions(fixture, {"LAUNCH \"cmd.exe /c exit 259\", Y"});
        CHECK(actions.EachInstall() == "1");
    }
    SetEnvironmentVariableA("KV_ENGINE_RECORD", nullptr);
    SetEnvironmentVariableA("KV_ENGINE_END", nullptr);
}

TEST_CASE("a program that cannot start is reported unless the line or the run asks for silence")
{
    testing::ActionFixture fixture;
    const testing::MessageTexts texts;
    testing::ScriptActions actions(fixture,
                                   {"LAUNCH C:\\\\missing\\\\none.exe, Y", "LAUNCH(Y) C:\\\\missing\\\\none.exe"});
    REQUIRE(actions.Read() == 1);
    {
        const testing::MessageBoxWatcher watcher;
        CHECK(actions.EachInstall() == "01");
        REQUIRE(watcher.Boxes().size() == 1);
        CHECK(watcher.Boxes()[0].text.find("C:\\missing\\none.exe") != std::string::npos);
        CHECK(watcher.Boxes()[0].text.find("could not be started") != std::string::npos);
    }
    const SilentRun silent;
    const testing::MessageBoxWatcher watcher;
    CHECK(actions.EachInstall() == "01");
    CHECK(watcher.Boxes().empty());
}

TEST_CASE("a called function gets the evaluated texts, or null, and its answer is the result")
{
    testing::ActionFixture fixture;
    const std::string record = fixture.Scratch() / "call.txt";
    SetEnvironmentVariableA("KV_CALL_RECORD", record.c_str());
    testing::SetText("X", "x value");
    testing::SetText("LIB", (testing::TestsDirectory() + "\\kvcallfix.dll").c_str());
    const struct {
        const char* line;
        const char* result;
        const char* recorded;
    } cases[] = {
        {"CALL $LIB$, Record", "1", "none\r\n"}, {"CALL $LIB$, Record, one, $X$", "1", "one\r\nx value\r\n"},
        {"CALL $LIB$, Refuse, one", "0", ""},    {"CALL $LIB$, Missing", "0", ""},
        {"CALL nosuch.dll, Record", "0", ""},    {"CALL", "0", ""},
    };
    for (const auto& [line, result, recorded] : cases) {
        CAPTURE(line);
        DeleteFileA(record.c_str());
        testing::ScriptActions actions(fixture, {line});
        CHECK(actions.EachDoInstall() == result);
        CHECK(testing::ReadBytes(record) == recorded);
    }
    SetEnvironmentVariableA("KV_CALL_RECORD", nullptr);
}

TEST_CASE("a library found along the search path becomes a file variable with its whole path")
{
    testing::ActionFixture fixture;
    // Deeper than the first buffer holds.
    const std::string deep = fixture.Scratch() / "a_rather_long_directory_name\\and_another_long_one_below_it";
    testing::WriteBytes(deep + "\\kvfind.dll", "x");
    char previous[4096] = "";
    GetEnvironmentVariableA("PATH", previous, sizeof previous);
    SetEnvironmentVariableA("PATH", (deep + ";" + previous).c_str());
    testing::ScriptActions actions(fixture, {"FINDLIBRARY kvfind.dll, FOUND", "FINDLIBRARY nosuch.dll, FOUND"});
    CHECK(actions.EachDoInstall() == "10");
    CHECK(testing::Variable("FOUND") == deep + "\\kvfind.dll");
    SetEnvironmentVariableA("PATH", previous);
}
