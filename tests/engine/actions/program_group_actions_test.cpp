#include "engine/actions/program_group_actions.h"
#include "tests/engine/actions/platform_runs.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <shlobj.h>
#include <string>
#include <vector>

namespace {

std::string ProgramsFolder()
{
    char path[MAX_PATH] = "";
    REQUIRE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAMS, TRUE));
    return path;
}

// A Program Manager of the test's own in this process: it records every command it is sent and answers requests
// for a group with the line that the test sets.
class RecordingProgman {
public:
    RecordingProgman()
    {
        s_current = this;
        REQUIRE(DdeInitializeA(&m_instance, Callback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS, 0) ==
                DMLERR_NO_ERROR);
        m_service = DdeCreateStringHandleA(m_instance, "PROGMAN", CP_WINANSI);
        REQUIRE(DdeNameService(m_instance, m_service, nullptr, DNS_REGISTER));
    }
    RecordingProgman(const RecordingProgman&) = delete;
    ~RecordingProgman()
    {
        DdeNameService(m_instance, m_service, nullptr, DNS_UNREGISTER);
        DdeFreeStringHandle(m_instance, m_service);
        DdeUninitialize(m_instance);
        s_current = nullptr;
    }

    std::vector<std::string> commands;
    std::vector<std::string> requests;
    std::string groupAnswer;

private:
    static HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ, HSZ item, HDDEDATA data, ULONG_PTR, ULONG_PTR)
    {
        RecordingProgman& self = *s_current;
        switch (type) {
        case XTYP_CONNECT:
            return reinterpret_cast<HDDEDATA>(TRUE);
        case XTYP_EXECUTE: {
            const DWORD size = DdeGetData(data, nullptr, 0, 0);
            std::string text(size, '\0');
            DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), size, 0);
            self.commands.push_back(text.c_str());
            return reinterpret_cast<HDDEDATA>(DDE_FACK);
        }
        case XTYP_REQUEST: {
            char name[256] = "";
            DdeQueryStringA(self.m_instance, item, name, sizeof name, CP_WINANSI);
            self.requests.push_back(name);
            const std::string answer = std::string(name) == "Groups" ? "Tools\r\nGames\r\n" : self.groupAnswer;
            return DdeCreateDataHandle(self.m_instance, reinterpret_cast<BYTE*>(const_cast<char*>(answer.c_str())),
                                       static_cast<DWORD>(answer.size() + 1), 0, item, CF_TEXT, 0);
        }
        default:
            return nullptr;
        }
    }

    static inline RecordingProgman* s_current = nullptr;
    DWORD m_instance = 0;
    HSZ m_service = nullptr;
};

} // namespace

TEST_CASE("names go into Program Manager commands quoted where they would change the command")
{
    const struct {
        const char *name, *quoted;
    } names[] = {
        {"Tools", "Tools"}, {"Tools, Games", "\"Tools, Games\""}, {"A (B)", "\"A (B)\""}, {"A]B", "\"A]B\""}, {"", ""}};
    for (const auto& [name, quoted] : names) {
        CAPTURE(name);
        CHECK(ProgmanName(name) == std::optional<std::string>(quoted));
    }
    CHECK_FALSE(ProgmanName("say \"hi\""));

    const struct {
        const char* answer;
        bool empty;
    } answers[] = {
        {"\"Tools\",C:\\G\\T.GRP,0,1\r\n", true}, {"Tools,C:\\G\\T.GRP,2,1", false}, {"Tools,C:\\G\\T.GRP", false},
        {"Tools, with comma,C:\\G,0", false},     {"Tools,C:\\G,x0", false},         {"", false}};
    for (const auto& [answer, empty] : answers) {
        CAPTURE(answer);
        CHECK(IsEmptyGroupAnswer(answer) == empty);
    }
    CHECK(GroupListHolds("Games\r\nTools\r\n", "Tools"));
    CHECK_FALSE(GroupListHolds("Games\r\ntools\r\n", "Tools"));
}

TEST_CASE("Program Manager gets the group and item commands of a script, names quoted")
{
    testing::ActionFixture fixture;
    const RecordingProgman progman;
    testing::SetText("APP", "C:\\Apps\\tool.exe");
    testing::SetText("GROUP", "Tools, Games");
    testing::ScriptActions actions(fixture,
                                   {"PROGRAMGROUP Tools", "PROGRAMGROUP Other",
                                    "PROGRAMGROUP $GROUP$, Run (it), C:\\\\Apps\\\\tool.exe, \"\", \"\", 2, -x",
                                    "PROGRAMGROUP Bad\"Name, Item, C:\\\\tool.exe"});
    REQUIRE(actions.Read() == 1);
    CHECK(actions.EachInstall() == "1111");
    std::string all;
    for (const std::string& command : progman.commands)
        all += command + "\n";
    CAPTURE(all);
    CHECK(progman.commands == std::vector<std::string>{
                                  "[ShowGroup(Tools,1)]",
                                  "[CreateGroup(Other)]",
                                  "[CreateGroup(\"Tools, Games\")]",
                                  "[DeleteItem(\"Run (it)\")]",
                                  "[AddItem(\"C:\\Apps\\tool.exe\" -x,\"Run (it)\",\"C:\\Apps\\tool.exe\",1)]",
                              });
    CHECK(testing::Text(actions.At(0).GetArguments().GetAt(3)) == "Tools");
    CHECK(testing::Text(actions.At(2).GetArguments().GetAt(3)) == "Tools, Games");
    CHECK(testing::Text(actions.At(2).GetArguments().GetAt(4)) == "Run (it)");
    CHECK(fixture.Context().HasFileWarning() == 1);
}

TEST_CASE("an item whose command has no full path is not made, rather than started by a relative text")
{
    testing::ActionFixture fixture;
    const RecordingProgman progman;
    // The full path of this name is longer than the system makes one.
    const std::string name(300, 'n');
    const std::string line = "PROGRAMGROUP Tools, Item, " + name;
    testing::ScriptActions actions(fixture, {line.c_str()});
    CHECK(actions.EachInstall() == "1");
    CHECK(progman.commands.empty());
    CHECK(fixture.Context().HasFileWarning() == 1);
}

TEST_CASE("a group that cannot be made does not stop the run but sets its file warning")
{
    const char* const lines[] = {"PROGRAMGROUP Bad\"Name", "PROGRAMGROUP \"\"",
                                 "PROGRAMGROUP \"\", Item, C:\\\\tool.exe"};
    for (const char* line : lines) {
        CAPTURE(line);
        testing::ActionFixture fixture;
        const RecordingProgman progman;
        testing::ScriptActions actions(fixture, {line});
        REQUIRE(actions.Read() == 1);
        CHECK(actions.EachInstall() == "1");
        CHECK(progman.commands.empty());
        CHECK(fixture.Context().HasFileWarning() == 1);
    }
}

TEST_CASE("removing an item deletes it, then the group only when Program Manager counts no item in it")
{
    testing::ActionFixture fixture;
    RecordingProgman progman;
    testing::ScriptActions actions(fixture, {"PROGRAMGROUP Tools, Run, C:\\\\tool.exe, \"Tools, Old\", Run",
                                             "PROGRAMGROUP \"\"", "PROGRAMGROUP Lone"});
    REQUIRE(actions.Read() == 1);
    const struct {
        const char* answer;
        bool deleted;
    } answers[] = {{"\"Tools, Old\",C:\\G\\T.GRP,0,1\r\n", true}, {"\"Tools, Old\",C:\\G\\T.GRP,1,1\r\n", false}};
    for (const auto& [answer, deleted] : answers) {
        CAPTURE(answer);
        progman.commands.clear();
        progman.requests.clear();
        progman.groupAnswer = answer;
        CHECK(actions.At(0).DoRemove() == 1);
        std::vector<std::string> expected{"[ShowGroup(\"Tools, Old\", 1)]", "[DeleteItem(Run)]"};
        if (deleted)
            expected.push_back("[DeleteGroup(\"Tools, Old\")]");
        CHECK(progman.commands == expected);
        CHECK(progman.requests == std::vector<std::string>{"Tools, Old"});
    }
    // A group whose name the install never stored is no group at all.
    progman.commands.clear();
    progman.requests.clear();
    CHECK(actions.At(1).DoRemove() == 1);
    CHECK(progman.requests.empty());
    CHECK(actions.At(2).DoRemove() == 1);
    CHECK(progman.requests == std::vector<std::string>{"Lone"});
    CHECK(progman.commands.empty());
}

TEST_CASE("Wine's Program Manager makes the group and the item as folder and link")
{
    testing::ActionFixture fixture;
    const std::string program = testing::TestsDirectory() + "\\stand_in_engine.exe";
    testing::SetText("APP", program.c_str());
    testing::ScriptActions actions(fixture, {"SETFILE TOOL, $APP$", "PROGRAMGROUP Kelvora Tools, Stand In, TOOL"});
    CHECK(actions.EachInstall() == "11");
    const std::string group = ProgramsFolder() + "\\Kelvora Tools";
    CHECK(testing::Exists(group));
    CHECK(testing::Exists(group + "\\Stand In.lnk"));
    CHECK(fixture.Context().HasFileWarning() == 0);
    CHECK(actions.At(1).DoRemove() == 1);
    CHECK_FALSE(testing::Exists(group + "\\Stand In.lnk"));
}

namespace {

struct LinkRead {
    std::string path, arguments, description, icon;
    int iconIndex = -1;
};

LinkRead ReadLink(const std::string& file)
{
    LinkRead read;
    UniqueCom<IShellLinkA> link;
    REQUIRE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                       reinterpret_cast<void**>(link.Receive()))));
    UniqueCom<IPersistFile> persist;
    REQUIRE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(persist.Receive()))));
    const std::wstring wide(file.begin(), file.end());
    REQUIRE(SUCCEEDED(persist->Load(wide.c_str(), STGM_READ)));
    char text[MAX_PATH] = "";
    link->GetPath(text, MAX_PATH, nullptr, 0);
    read.path = text;
    link->GetArguments(text, MAX_PATH);
    read.arguments = text;
    link->GetDescription(text, MAX_PATH);
    read.description = text;
    link->GetIconLocation(text, MAX_PATH, &read.iconIndex);
    read.icon = text;
    return read;
}

struct ComStarted {
    ComStarted() { REQUIRE(SUCCEEDED(CoInitialize(nullptr))); }
    ~ComStarted() { CoUninitialize(); }
};

} // namespace

TEST_CASE("PROGRAMGROUP and SHORTCUT on Windows 95" * doctest::skip())
{
    testing::ActionFixture fixture;
    const testing::ReportedPlatform platform;
    REQUIRE(platform.Kind() == KVPlatformKindWindows95);
    const ComStarted com;
    const std::string program = testing::TestsDirectory() + "\\stand_in_engine.exe";
    testing::SetText("APP", program.c_str());
    testing::SetText("HERE", fixture.Scratch().Path().c_str());
    testing::ScriptActions actions(fixture, {"SETFILE TOOL, $APP$", "SETDIRECTORY D, $HERE$",
                                             "PROGRAMGROUP Kelvora Apps, Stand In, TOOL, \"\", \"\", 1, -a",
                                             "PROGRAMGROUP Kelvora Apps, Plain, TOOL",
                                             "SHORTCUT D, Here, $APP$, 2, C:\\\\icons.dll, -b"});
    REQUIRE(actions.Read() == 1);
    CHECK(actions.At(4).CanInstall() == 0);
    fixture.Context().SetShared(1);
    CHECK(actions.At(4).CanInstall() == 1);
    CHECK(actions.EachDoInstall() == "11111");
    const std::string group = ProgramsFolder() + "\\Kelvora Apps";
    const LinkRead item = ReadLink(group + "\\Stand In.LNK");
    CHECK(item.path == program);
    CHECK(item.arguments == "-a");
    CHECK(item.description == "Stand In");
    CHECK(item.icon == program);
    CHECK(item.iconIndex == 0);
    CHECK(ReadLink(group + "\\Plain.LNK").icon == "");
    const LinkRead shortcut = ReadLink(fixture.Scratch() / "Here.LNK");
    CHECK(shortcut.arguments == "-b");
    CHECK(shortcut.icon == "C:\\icons.dll");
    CHECK(shortcut.iconIndex == 1);

    CHECK(actions.At(2).DoRemove() == 1);
    CHECK_FALSE(testing::Exists(group + "\\Stand In.LNK"));
    CHECK(testing::Exists(group));
    CHECK(actions.At(3).DoRemove() == 1);
    CHECK_FALSE(testing::Exists(group));
    // A link made read-only goes all the same.
    REQUIRE(SetFileAttributesA((fixture.Scratch() / "Here.LNK").c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK(actions.At(4).DoRemove() == 1);
    CHECK_FALSE(testing::Exists(fixture.Scratch() / "Here.LNK"));
}

TEST_CASE("PROGRAMGROUP on Win32s" * doctest::skip())
{
    testing::ActionFixture fixture;
    const testing::ReportedPlatform platform;
    REQUIRE(platform.Kind() == KVPlatformKindWin32s);
    const RecordingProgman progman;
    testing::ScriptActions actions(fixture,
                                   {"PROGRAMGROUP Tools, Run, C:\\\\tool.exe, \"\", \"\", 3, -x, C:\\\\i.dll"});
    CHECK(actions.EachInstall() == "1");
    REQUIRE(progman.commands.size() == 3);
    CHECK(progman.commands[2] == "[AddItem(C:\\tool.exe -x,Run,C:\\i.dll,2)]");
}

TEST_CASE("groups and links follow the Windows they are made on")
{
    CHECK(testing::RunOnWindows("win95", "PROGRAMGROUP and SHORTCUT on Windows 95") == 0);
    CHECK(testing::RunOnWindows("win31", "PROGRAMGROUP on Win32s") == 0);
    // Elsewhere a shortcut is nothing to make.
    testing::ActionFixture fixture;
    testing::SetText("HERE", fixture.Scratch().Path().c_str());
    testing::ScriptActions actions(
        fixture, {"SETDIRECTORY D, $HERE$", "SHORTCUT D, Here, C:\\\\x.exe", "SHORTCUT NONE, Here, C:\\\\x.exe"});
    CHECK(actions.EachDoInstall() == "110");
    CHECK_FALSE(testing::Exists(fixture.Scratch() / "Here.LNK"));
}
