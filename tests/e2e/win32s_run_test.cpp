// The engine as it runs on Win32s: Wine reports Win32s to kitrun.exe, and the container build of the configuration
// library lies beside it under the registry build's name. A silent install of the sample product, and a silent
// removal that finds the installation again through kv4.ini alone, and runs whose configuration cannot be saved.
#include "platform/win32/handles.h"
#include "tests/e2e/engine_windows.h"
#include "tests/support/disk.h"
#include "tests/support/processes.h"
#include "tests/support/screenshot.h"

#include "media/messages/resource_ids.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <objbase.h>
#include <optional>
#include <shlobj.h>
#include <string>
#include <vector>

namespace {

constexpr DWORD kEngineTimeLimitMs = 120000;
constexpr char kAppDefaults[] = "Software\\Wine\\AppDefaults\\kitrun.exe";

std::string SourceDirectory()
{
    char source[MAX_PATH] = "";
    GetEnvironmentVariableA("KV_SOURCE_DIR", source, MAX_PATH);
    std::string path = source;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.empty() || path.front() == '\\' ? "Z:" + path : path;
}

std::string WindowsPath(const char* name)
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + '\\' + name;
}

std::string ProfileString(const std::string& file, const char* section, const char* key)
{
    char buffer[MAX_PATH] = "";
    GetPrivateProfileStringA(section, key, "", buffer, MAX_PATH, file.c_str());
    return buffer;
}

bool KeyExists(HKEY root, const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Makes Wine answer Win32s to the engine's version query while it lives.
class Win32sForEngine {
public:
    Win32sForEngine()
    {
        HKEY key = nullptr;
        REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, kAppDefaults, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
                ERROR_SUCCESS);
        const char version[] = "win31";
        const LONG written =
            RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), sizeof version);
        RegCloseKey(key);
        REQUIRE(written == ERROR_SUCCESS);
    }
    Win32sForEngine(const Win32sForEngine&) = delete;
    ~Win32sForEngine() { RegDeleteKeyA(HKEY_CURRENT_USER, kAppDefaults); }
};

// The engine's files with kitstore.dll as kitreg.dll, and the sample product beside them.
void LayOutWin32sMedia(const std::string& media)
{
    const std::string bin = testing::BinDirectory();
    const struct {
        const char *from, *to;
    } files[] = {{"kitrun.exe", "kitrun.exe"},
                 {"kitbase.dll", "kitbase.dll"},
                 {"kitstore.dll", "kitreg.dll"},
                 {"kvimsgen.dll", "kvimsgen.dll"},
                 {"charset.dat", "charset.dat"}};
    for (const auto& [from, to] : files)
        REQUIRE_MESSAGE(CopyFileA((bin + '\\' + from).c_str(), (media + '\\' + to).c_str(), TRUE), from);
    const std::string sample = SourceDirectory() + "\\media\\sample";
    for (const std::string& entry : testing::ListTree(sample)) {
        if (entry.back() == '\\')
            testing::MakeDirectories(media + '\\' + entry.substr(0, entry.size() - 1));
        else
            testing::WriteBytes(media + '\\' + entry, testing::ReadBytes(sample + '\\' + entry));
    }
}

// Runs the engine of the media silently and gives its exit code, or none when it did not end in time.
std::optional<DWORD> RunEngine(const std::string& media, const std::string& options)
{
    const PROCESS_INFORMATION process = testing::StartProgram(
        nullptr, "\"" + media + "\\kitrun.exe\" -apppath \"" + media + "\" -lang en -s" + options, media.c_str());
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kEngineTimeLimitMs) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 200, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (woken == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            return code;
        }
    }
    TerminateProcess(process.hProcess, 1);
    return std::nullopt;
}

// A silent run of the engine, and whether its job status says that it succeeded.
bool SucceedsSilently(const std::string& media, const std::string& options)
{
    const std::string status = WindowsPath("kvsetup.mif");
    DeleteFileA(status.c_str());
    REQUIRE(RunEngine(media, options) == 0u);
    return testing::ReadBytes(status).find("Value=\"SUCCESS\"") != std::string::npos;
}

// Where a save writes the new configuration file before it takes the old one's place.
std::string BesideFolder(const std::string& destination)
{
    return destination + "\\SetUp\\kvconfig.cf~";
}

// Installs the sample silently, then puts a folder where the new configuration file is to be written, so that no
// later save of the configuration can be made. Gives the path of the configuration file.
std::string InstallWithSaveBlocked(const std::string& media, const std::string& destination)
{
    REQUIRE(SucceedsSilently(media, " -d " + destination));
    const std::string configuration = destination + "\\SetUp\\kvconfig.cfg";
    REQUIRE_FALSE(testing::ReadBytes(configuration).empty());
    REQUIRE(CreateDirectoryA(BesideFolder(destination).c_str(), nullptr));
    return configuration;
}

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

// The names of the elements at the top of a compound file, or none when it is not one.
std::optional<std::vector<std::string>> CompoundFileNames(const std::string& path)
{
    const std::wstring wide(path.begin(), path.end());
    if (StgIsStorageFile(wide.c_str()) != S_OK)
        return std::nullopt;
    UniqueCom<IStorage> storage;
    if (FAILED(StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_DIRECT, nullptr, 0,
                              storage.Receive())))
        return std::nullopt;
    UniqueCom<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, elements.Receive())))
        return std::nullopt;
    std::vector<std::string> names;
    STATSTG element{};
    while (elements->Next(1, &element, nullptr) == S_OK) {
        names.push_back(Narrow(element.pwcsName));
        CoTaskMemFree(element.pwcsName);
    }
    return names;
}

bool Holds(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What lies in the folder of the sample's program group, or none when there is no such folder.
std::optional<std::vector<std::string>> ProgramGroupEntries()
{
    char programs[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, programs, CSIDL_PROGRAMS, FALSE))
        return std::nullopt;
    const std::string group = std::string(programs) + "\\Kelvora Sample";
    if (!testing::Exists(group))
        return std::nullopt;
    return testing::ListTree(group);
}

} // namespace

TEST_CASE("on Win32s the engine installs over the container files, finds the installation through kv4.ini and "
          "removes all of it")
{
    REQUIRE(SUCCEEDED(CoInitialize(nullptr)));
    testing::ScratchDirectory media;
    LayOutWin32sMedia(media.Path());
    const Win32sForEngine win32s;
    const std::string destination = "C:\\SAMPLE32";
    const std::string previousIni = WindowsPath("kv4.ini");
    REQUIRE_FALSE(testing::Exists(destination));

    CHECK(SucceedsSilently(media.Path(), " -d " + destination));
    for (const char* file : {"readme.txt", "sample.ini", "UserDocs\\guide.txt", "SetUp\\Setup.inb", "SetUp\\Setup.log"})
        CHECK_MESSAGE(testing::Exists(destination + '\\' + file), file);
    CHECK(ProfileString(previousIni, "Kelvora", "Setup") == destination);
    const std::vector<std::string> installed = testing::ListTree(destination);
    // The configuration went into container files of the setup directory, none of it into the registry.
    // A stored name ends in the separator of its kind: '|' for a section, ';' for a value.
    const struct {
        const char* file;
        std::vector<const char*> names;
    } containers[] = {{"kvconfig.cfg", {"Kelvora Reserved", "Setup|", "General|", "TimeStamp;"}},
                      {"kvgenprf.prf", {"Kelvora Reserved"}}};
    for (const auto& [file, expected] : containers) {
        const std::string path = destination + "\\SetUp\\" + file;
        CAPTURE(path);
        const auto names = CompoundFileNames(path);
        REQUIRE(names);
        for (const char* name : expected)
            CHECK_MESSAGE(Holds(*names, name), name);
    }
    CHECK_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Kelvora"));
    CHECK(KeyExists(HKEY_CURRENT_USER, "Software\\Kelvora\\Sample"));
    const auto group = ProgramGroupEntries();
    REQUIRE(group);
    CHECK(group->size() == 1u);

    // From here on nothing on the command line says where the product is: only kv4.ini does. An update goes
    // where the installation is, not to the default directory.
    testing::WriteBytes(destination + "\\sample.ini", "[Sample]\r\nChanged=1\r\n");
    CHECK(SucceedsSilently(media.Path(), ""));
    CHECK(ProfileString(previousIni, "Kelvora", "Setup") == destination);
    CHECK(testing::ReadBytes(destination + "\\sample.ini") == "[Sample]\r\nChanged=1\r\n");
    CHECK(testing::ListTree(destination) == installed);
    CHECK_FALSE(testing::Exists("C:\\KELVORA"));

    CHECK(SucceedsSilently(media.Path(), " -remove"));
    CHECK_FALSE(testing::Exists(destination));
    CHECK_FALSE(testing::Exists(previousIni));
    CHECK_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Kelvora\\Sample"));
    CHECK_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Kelvora"));
    // Wine's Program Manager does not answer what one group holds, so the engine cannot see that the group is
    // empty and rightly keeps it; its item is gone.
    const auto left = ProgramGroupEntries();
    CHECK((!left || left->empty()));
    CoUninitialize();
}

TEST_CASE("on Win32s a removal that was ended after its description went is finished by the next one")
{
    testing::ScratchDirectory media;
    LayOutWin32sMedia(media.Path());
    const Win32sForEngine win32s;
    const std::string destination = "C:\\ENDED32";
    REQUIRE_FALSE(testing::Exists(destination));
    REQUIRE(SucceedsSilently(media.Path(), " -d " + destination));

    // What the ended removal left: the empty directories, the configuration's container files in the setup
    // directory and kv4.ini, which name the installation.
    for (const std::string& entry : testing::ListTree(destination)) {
        const bool container = entry.starts_with("SetUp\\kv") && !entry.ends_with(".log");
        if (entry.back() != '\\' && !container)
            REQUIRE_MESSAGE(DeleteFileA((destination + '\\' + entry).c_str()), entry);
    }
    REQUIRE(testing::Exists(destination + "\\SetUp\\kvconfig.cfg"));
    REQUIRE(testing::Exists(WindowsPath("kv4.ini")));

    // The job that was asked for is done once the folders, the container files and kv4.ini have gone.
    CHECK(SucceedsSilently(media.Path(), " -remove"));
    CHECK_FALSE(testing::Exists(destination));
    CHECK_FALSE(testing::Exists(WindowsPath("kv4.ini")));
    CHECK_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Kelvora"));
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Kelvora\\Sample");
}

TEST_CASE("on Win32s a run whose configuration cannot be saved reports FAILED and leaves the file as it was")
{
    REQUIRE(SUCCEEDED(CoInitialize(nullptr)));
    testing::ScratchDirectory media;
    LayOutWin32sMedia(media.Path());
    const Win32sForEngine win32s;
    const std::string destination = "C:\\SAMPLE33";
    const std::string configuration = InstallWithSaveBlocked(media.Path(), destination);
    const std::string saved = testing::ReadBytes(configuration);
    CHECK_FALSE(SucceedsSilently(media.Path(), ""));
    CHECK(testing::ReadBytes(WindowsPath("kvsetup.mif")).find("Value=\"FAILED\"") != std::string::npos);
    CHECK(testing::ReadBytes(configuration) == saved);
    REQUIRE(RemoveDirectoryA(BesideFolder(destination).c_str()));

    CHECK(SucceedsSilently(media.Path(), ""));
    CHECK(SucceedsSilently(media.Path(), " -remove"));
    CHECK_FALSE(testing::Exists(destination));
    CoUninitialize();
}

TEST_CASE("on Win32s a run with the wizard whose configuration cannot be saved ends with the failure message")
{
    REQUIRE(SUCCEEDED(CoInitialize(nullptr)));
    testing::ScratchDirectory media;
    LayOutWin32sMedia(media.Path());
    const Win32sForEngine win32s;
    const std::string destination = "C:\\SAMPLE34";
    const std::string configuration = InstallWithSaveBlocked(media.Path(), destination);
    const std::string saved = testing::ReadBytes(configuration);
    {
        // The update wizard adds the tips, which the first run left out; the files go in, the configuration not.
        testing::EngineWindows engine("-apppath \"" + media.Path() + "\" -lang en", media.Path());
        REQUIRE_MESSAGE(engine.WaitForItem(IDC_SUMMARY_INSTALL), engine.Describe());
        engine.ToggleTreeRow(IDC_COMPONENTS_TREE, 2);
        testing::Screenshot("win32s-tips-ticked");
        REQUIRE(engine.Click(IDC_SUMMARY_INSTALL));
        const std::string told = engine.AnswerBox("OK", "win32s-configuration-not-saved");
        CHECK(told.rfind("Setup could not complete the installation.", 0) == 0);
        CHECK(testing::Exists(destination + "\\tips.txt"));
        REQUIRE(engine.WaitForPageBack());
        engine.Next();
        CHECK_MESSAGE(engine.Wait() == 0u, engine.Describe());
    }
    CHECK(testing::ReadBytes(configuration) == saved);
    REQUIRE(RemoveDirectoryA(BesideFolder(destination).c_str()));

    CHECK(SucceedsSilently(media.Path(), " -remove"));
    CHECK_FALSE(testing::Exists(destination));
    CoUninitialize();
}
