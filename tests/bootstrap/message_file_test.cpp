#include "bootstrap/message_file.h"

#include "bootstrap/setup_state.h"
#include "tests/bootstrap/fake_win16_system.h"
#include "tests/bootstrap/launcher_media.h"

#include <doctest/doctest.h>

namespace {

struct MessageFileFixture {
    MessageFileFixture() { ResetSetupState(); }

    std::string Directory() const { return scratch.Path() + '\\'; }

    testing::ScratchDirectory scratch;
    testing::FakeWin16System system;
};

} // namespace

TEST_CASE_FIXTURE(MessageFileFixture, "the language is the first usable choice, in its order")
{
    const struct {
        const char* name;
        const char* fromCommandLine;
        const char* setup;     // lines of section [Setup]
        const char* libraries; // codes whose message library lies beside the launcher
        std::uint16_t shellLanguage;
        const char* chosen; // empty when none is usable
    } cases[] = {
        {"the command line first", "FR", "Language=GE\nDefault Language=EN\n", "FR GE EN", 9, "FR"},
        {"a language without its library is passed over", "FR", "Language=GE\n", "GE", 9, "GE"},
        {"a language without its section is passed over", "SP", "Language=GE\n", "SP GE", 9, "GE"},
        {"the Windows language by its key", "", "Win Language 12=FR\nDefault Language=EN\n", "FR EN", 12, "FR"},
        {"an unusable Windows language key skips the built-in table", "", "Win Language 12=SP\nDefault Language=EN\n",
         "FR EN", 12, "EN"},
        {"the built-in table without a key", "", "Default Language=EN\n", "FR GE EN", 12, "FR"},
        {"the built-in table calls German GE", "", "Default Language=EN\n", "FR GE EN", 7, "GE"},
        {"a Windows language of no row", "", "Default Language=EN\n", "FR GE EN", 16, "EN"},
        {"nothing usable", "XX", "Language=SP\n", "FR", 9, ""},
        {"a code that is not letters", "", "Language=..\nDefault Language=EN\n", ".. EN", 9, "EN"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        testing::RemoveTree(scratch.Path());
        testing::MakeDirectories(scratch.Path());
        std::string file = std::string("[Setup]\n") + c.setup;
        for (const char* code : {"EN", "FR", "GE", ".."})
            file += testing::MessageSection(code, code);
        testing::WriteMessageFile(scratch.Path(), file);
        std::string libraries = c.libraries;
        for (std::size_t at = 0; at < libraries.size(); at += 3) {
            // Compressed and plain libraries both count.
            const std::string code = libraries.substr(at, 2);
            testing::WriteBytes(scratch / ("kvimsg" + code + (at == 0 ? ".dl_" : ".dll")), "library");
        }
        system.shellLanguage = c.shellLanguage;
        gMessSection = c.fromCommandLine;

        const bool loaded = LoadMesFile(Directory());
        CHECK(loaded == (*c.chosen != '\0'));
        if (loaded) {
            CHECK(gMessSection == c.chosen);
            CHECK(GetInstallerMessage(Msg::Title) == std::string(c.chosen) + "0");
        }
    }
}

TEST_CASE_FIXTURE(MessageFileFixture, "a message library is looked for only beside the launcher")
{
    testing::WriteMessageFile(scratch.Path(), "[Setup]\nLanguage=FR\n" + testing::MessageSection("FR", "fr"));
    const testing::ScratchDirectory elsewhere;
    testing::WriteBytes(elsewhere / "kvimsgFR.dll", "library");
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    SetCurrentDirectoryA(elsewhere.Path().c_str());

    CHECK_FALSE(LanguageIsOK(Directory(), "FR"));
    CHECK_FALSE(LoadMesFile(Directory()));
    SetCurrentDirectoryA(current);
}

TEST_CASE_FIXTURE(MessageFileFixture, "the messages are the first fourteen keys, less one named Name")
{
    testing::WriteBytes(scratch / "kvimsgEN.dll", "library");
    const std::string longText(5000, 'x');
    const std::string longKey(300, 'k');

    SUBCASE("in file order, whatever their key names")
    {
        testing::WriteMessageFile(scratch.Path(), "[Setup]\nLanguage=EN\n[EN]\nz=first\nNAME=English\n" + longKey +
                                                      "=" + longText + "\n" +
                                                      testing::MessageSection("", "m").substr(3) + "extra=15\n");
        REQUIRE(LoadMesFile(Directory()));
        REQUIRE(glpMessages.size() == kMessageCount);
        CHECK(glpMessages[0] == "first");
        CHECK(glpMessages[1] == longText);
        CHECK(glpMessages[2] == "m0");
        CHECK(GetInstallerMessage(Msg::LittleMemory) == "m11");
    }
    SUBCASE("thirteen are too few")
    {
        testing::WriteMessageFile(scratch.Path(),
                                  "[Setup]\nLanguage=EN\n" + testing::MessageSection("EN", "m", 13) + "Name=English\n");
        CHECK_FALSE(LoadMesFile(Directory()));
        CHECK(GetInstallerMessage(Msg::Title).empty());
    }
    SUBCASE("a missing file has none")
    {
        CHECK_FALSE(LoadMesFile(Directory()));
    }
}
