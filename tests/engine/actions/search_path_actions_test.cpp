#include "engine/actions/search_path_actions.h"
#include "tests/engine/actions/platform_runs.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>
#include <string>

namespace {

constexpr char kEnvironment[] = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";

} // namespace

namespace testing {

// Makes Wine load a library of that name from beside the program, where a test's stand-in lies, rather than its own,
// in the processes of this program that start while it lives.
class NativeLibrary {
public:
    explicit NativeLibrary(const char* name) : m_name(name)
    {
        char program[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        const std::string exe = std::string(program).substr(std::string(program).rfind('\\') + 1);
        const std::string path = "Software\\Wine\\AppDefaults\\" + exe + "\\DllOverrides";
        REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, m_key.Receive(),
                                nullptr) == ERROR_SUCCESS);
        RegSetValueExA(m_key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>("native"), 7);
    }
    NativeLibrary(const NativeLibrary&) = delete;
    ~NativeLibrary() { RegDeleteValueA(m_key.Get(), m_name); }

private:
    const char* m_name;
    UniqueKey m_key;
};

} // namespace testing

namespace {

struct RegistryText {
    std::string text = "<none>";
    DWORD type = REG_NONE;
};

RegistryText EnvironmentValue(const char* name)
{
    RegistryText value;
    UniqueKey key;
    char text[4096] = "";
    DWORD size = sizeof text;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS &&
        RegQueryValueExA(key.Get(), name, nullptr, &value.type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS)
        value.text = text;
    return value;
}

// Removes every start-up batch file and backup that a test leaves.
struct CleanAutoexec {
    CleanAutoexec() { Clean(); }
    ~CleanAutoexec() { Clean(); }
    static void Clean()
    {
        DeleteFileA("c:\\autoexec.bat");
        char name[32];
        for (int number = 0; number < 5; ++number) {
            std::snprintf(name, sizeof name, "c:\\autoexec.%03d", number);
            DeleteFileA(name);
        }
    }
};

} // namespace

TEST_CASE("the driver comes from the data file's extension, and empty attributes are left out")
{
    const struct {
        const char *driver, *name;
    } drivers[] = {{".MDB", "Microsoft Access Driver (*.mdb)"},
                   {".csv", "Microsoft Text Driver (*.txt; *.csv)"},
                   {".db", "Microsoft Paradox Driver (*.db )"},
                   {"SQL Server", "SQL Server"},
                   {"mdb", "mdb"}};
    for (const auto& [driver, name] : drivers) {
        CAPTURE(driver);
        CHECK(std::string(OdbcDriverName(driver)) == name);
    }
    KVArrayKVString attributes;
    for (const char* text : {"DSN=x", "", "DBQ=c:\\a.mdb"})
        attributes.Add(text);
    CHECK(OdbcAttributeList(attributes) == std::string("DSN=x\0DBQ=c:\\a.mdb\0\0", 20));
}

TEST_CASE("CREATEODBC hands a data source to the installer library" * doctest::skip())
{
    testing::ActionFixture fixture;
    const testing::MessageTexts texts;
    const std::string record = fixture.Scratch() / "odbc.txt";
    SetEnvironmentVariableA("KV_ODBC_RECORD", record.c_str());
    testing::SetText("NAME", "Sales");
    testing::ScriptActions actions(
        fixture, {"CREATEODBC \"\", .mdb, DSN=$NAME$, $EMPTY$, DBQ=c:\\\\s.mdb", "CREATEODBC Nothing was made, .mdb",
                  "CREATEODBC Setup could not make it, refuse, DSN=x", "CREATEODBC(N) \"\", refuse, DSN=y"});
    testing::SetText("EMPTY", "");
    REQUIRE(actions.Read() == 1);
    const testing::MessageBoxWatcher watcher;
    CHECK(actions.EachInstall() == "1110");
    CHECK(testing::ReadBytes(record) == "1\r\nMicrosoft Access Driver (*.mdb)\r\nDSN=Sales\r\nDBQ=c:\\s.mdb\r\n--\r\n"
                                        "1\r\nrefuse\r\nDSN=x\r\n--\r\n1\r\nrefuse\r\nDSN=y\r\n--\r\n");
    REQUIRE(watcher.Boxes().size() == 1);
    CHECK(watcher.Boxes()[0].text == "Setup could not make it");
    CHECK(actions.EachRemove() == "1111");
    SetEnvironmentVariableA("KV_ODBC_RECORD", nullptr);
}

TEST_CASE("a data source goes to the installer library, and a refusal shows the line's message only")
{
    const testing::NativeLibrary standIn("odbccp32");
    CHECK(testing::RunOnWindows(nullptr, "CREATEODBC hands a data source to the installer library") == 0);
}

TEST_CASE("a directory is in a search path only as a whole entry")
{
    const struct {
        const char *path, *directory;
        bool holds;
    } cases[] = {{"C:\\WIN;C:\\X\\;D:\\", "c:\\x", true}, {"C:\\X", "C:\\X", true}, {"C:\\WIN;C:\\XY", "C:\\X", false},
                 {"D:\\C:\\X;E:\\", "C:\\X", false},      {"", "C:\\X", false},     {"C:\\X\\\\", "C:\\X", false}};
    for (const auto& [path, directory, holds] : cases) {
        CAPTURE(path);
        CHECK(SearchPathHolds(path, directory) == holds);
    }
    CHECK(IsPathEntry("C:\\Program Files\\X"));
    CHECK_FALSE(IsPathEntry(""));
    CHECK_FALSE(IsPathEntry("C:\\X\r\ndel c:\\*.*"));
}

TEST_CASE("the new line of the start-up batch file goes after the commands that set the path")
{
    const struct {
        const char* text;
        std::size_t point;
    } cases[] = {
        {"@echo off", 9},
        {"@echo off\r\nPATH C:\\DOS\r\nrem x\r\n", 24},
        {"path\tC:\\DOS\r\nPATH C:\\W\r\nSET TEMP=C:\\T\r\n", 24},
        {"PATH C:\\DOS\r\n  set  Path = %PATH%;C:\\Y\r\nrem\r\n", 40},
        {"SET PATHX=1\r\nPATHS\r\n", 20},
    };
    for (const auto& [text, point] : cases) {
        CAPTURE(text);
        CHECK(AutoexecInsertionPoint(text) == point);
    }
}

TEST_CASE("the start-up batch file is backed up before the line is added, or left alone")
{
    const CleanAutoexec clean;
    CHECK(AddToAutoexec("C:\\X") == 1);
    CHECK(testing::ReadBytes("c:\\autoexec.bat") == "@echo off\r\nset PATH=%PATH%;C:\\X");
    CHECK_FALSE(testing::Exists("c:\\autoexec.000"));

    testing::WriteBytes("c:\\autoexec.bat", "PATH C:\\DOS\r\nrem end\r\n");
    testing::WriteBytes("c:\\autoexec.000", "older");
    CHECK(AddToAutoexec("C:\\Y") == 1);
    CHECK(testing::ReadBytes("c:\\autoexec.bat") == "PATH C:\\DOS\r\nset PATH=%PATH%;C:\\Y\r\nrem end\r\n");
    CHECK(testing::ReadBytes("c:\\autoexec.001") == "PATH C:\\DOS\r\nrem end\r\n");
    CHECK(testing::ReadBytes("c:\\autoexec.000") == "older");

    // Held open by another program: no backup can be made, so nothing is written.
    const UniqueHandle held(
        CreateFileA("c:\\autoexec.bat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    REQUIRE(held);
    CHECK(AddToAutoexec("C:\\Z") == 0);
    CHECK_FALSE(testing::Exists("c:\\autoexec.002"));
}

TEST_CASE("the system environment gets the directory once, and never in place of the search path")
{
    const RegistryText before = EnvironmentValue("Path");
    REQUIRE(before.text != "<none>");
    CHECK(AddToNtPath("C:\\X", "XDIR") == 1);
    CHECK(AddToNtPath("C:\\X", "XDIR") == 1);
    CHECK(EnvironmentValue("XDIR").text == "C:\\X");
    const RegistryText after = EnvironmentValue("Path");
    CHECK(after.text == before.text + ";%XDIR%");
    CHECK(after.type == REG_EXPAND_SZ);
    for (const char* name : {"Path", "PATH", ""}) {
        CAPTURE(name);
        CHECK(AddToNtPath("C:\\X", name) == 0);
    }
    CHECK(EnvironmentValue("Path").text == after.text);
}

TEST_CASE("APPENDPATH on Windows NT" * doctest::skip())
{
    testing::ActionFixture fixture;
    const testing::ReportedPlatform platform;
    REQUIRE(platform.Kind() == KVPlatformKindNT4);
    const CleanAutoexec clean;
    const std::string before = EnvironmentValue("Path").text;
    testing::ScriptActions actions(
        fixture, {"APPENDPATH C:\\\\KV, KVDIR, N", "APPENDPATH(N) \"\", EMPTY, N", "APPENDPATH(N) C:\\\\KV, Path, N"});
    CHECK(actions.EachInstall() == "100");
    CHECK(EnvironmentValue("KVDIR").text == "C:\\KV");
    CHECK(EnvironmentValue("Path").text == before + ";%KVDIR%");
    CHECK(fixture.Context().IsRebootRequired() == 1);
    CHECK_FALSE(testing::Exists("c:\\autoexec.bat"));
}

TEST_CASE("APPENDPATH on Windows 95" * doctest::skip())
{
    testing::ActionFixture fixture;
    const testing::MessageTexts texts;
    const testing::ReportedPlatform platform;
    REQUIRE(platform.Kind() == KVPlatformKindWindows95);
    const CleanAutoexec clean;
    char path[4096] = "";
    GetEnvironmentVariableA("PATH", path, sizeof path);
    SetEnvironmentVariableA("PATH", (std::string(path) + ";C:\\THERE\\").c_str());
    testing::ScriptActions actions(fixture, {"APPENDPATH C:\\\\THERE, X, Y", "APPENDPATH C:\\\\KV, X, Y"});
    const testing::MessageBoxWatcher watcher;
    CHECK(actions.EachInstall() == "11");
    CHECK(testing::ReadBytes("c:\\autoexec.bat") == "@echo off\r\nset PATH=%PATH%;C:\\KV");
    REQUIRE(watcher.Boxes().size() == 1);
    CHECK(watcher.Boxes()[0].text.find("C:\\KV was added") != std::string::npos);
    CHECK(fixture.Context().IsRebootRequired() == 1);
}

TEST_CASE("APPENDPATH takes the branch of the Windows it runs on")
{
    CHECK(testing::RunOnWindows("nt40", "APPENDPATH on Windows NT") == 0);
    CHECK(testing::RunOnWindows("win95", "APPENDPATH on Windows 95") == 0);
}
