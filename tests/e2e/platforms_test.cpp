// The sample installed, updated and removed through setup.exe on each Windows that the product runs on: Wine
// reports that Windows to the launcher, its temporary copy and the engine. A snapshot of the files of drive C and
// of the registry, taken before the install and after the removal, shows what the three runs left behind.
#include "tests/e2e/engine_road.h"
#include "tests/e2e/launcher_road.h"

#include <algorithm>
#include <cstring>
#include <doctest/doctest.h>
#include <iterator>
#include <set>
#include <shlobj.h>

namespace {

using Snapshot = std::set<std::string>;

constexpr const char* kReportedPrograms[] = {"setup.exe", "~setup.exe", "kitrun.exe"};
constexpr char kAppDefaults[] = "Software\\Wine\\AppDefaults\\";
constexpr char kSampleKey[] = "Software\\Kelvora\\Sample";

// Each Windows, by the version name that Wine takes, none for Wine's own default, which also names the row.
struct Platform {
    const char* name;
    const char* version;
    const char* destination;   // where the sample goes when no directory is given
    bool programManagerGroups; // program groups are made by Program Manager, not as Start Menu folders
};

constexpr Platform kPlatforms[] = {
    {"Win32s", "win31", "C:\\KELVORA", true},
    {"Windows 95", "win95", "C:\\Program Files\\Kelvora", false},
    {"Windows NT 3.51", "nt351", "C:\\Program Files\\Kelvora", true},
    {"Windows NT 4", "nt40", "C:\\Program Files\\Kelvora", true},
    {"Wine's default", nullptr, "C:\\Program Files\\Kelvora", true},
};

// Makes Wine report the Windows of that version name to the three programs, or its default for none.
void Report(const char* version)
{
    for (const char* program : kReportedPrograms) {
        UniqueKey key;
        REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kAppDefaults) + program).c_str(), 0, nullptr, 0,
                                KEY_SET_VALUE, nullptr, key.Receive(), nullptr) == ERROR_SUCCESS);
        if (!version)
            RegDeleteValueA(key.Get(), "Version");
        else
            REQUIRE(RegSetValueExA(key.Get(), "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                                   static_cast<DWORD>(std::strlen(version) + 1)) == ERROR_SUCCESS);
    }
}

std::string SpecialFolder(int folder)
{
    char path[MAX_PATH] = "";
    REQUIRE(SHGetSpecialFolderPathA(nullptr, path, folder, FALSE));
    return path;
}

std::string Hex(const BYTE* bytes, DWORD size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (DWORD i = 0; i < size; ++i)
        text += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
    return text;
}

// Files with their size and time of last write, and directories with a final backslash; a folder that skip names
// is left out.
void AddFiles(const std::string& directory, Snapshot& snapshot, const std::string& skip = {})
{
    WIN32_FIND_DATAA found;
    const UniqueSearch search(FindFirstFileA((directory + "\\*").c_str(), &found));
    for (bool more = bool(search); more; more = FindNextFileA(search.Get(), &found)) {
        const std::string name = found.cFileName, path = directory + '\\' + name;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            snapshot.insert(path + " " + std::to_string(found.nFileSizeLow) + " " +
                            std::to_string(found.ftLastWriteTime.dwHighDateTime) + ":" +
                            std::to_string(found.ftLastWriteTime.dwLowDateTime));
        } else if (name != "." && name != ".." && lstrcmpiA(path.c_str(), skip.c_str()) != 0) {
            snapshot.insert(path + '\\');
            AddFiles(path, snapshot);
        }
    }
}

// Keys with a final backslash, and values with their type and data.
void AddKeys(HKEY root, const std::string& path, Snapshot& snapshot)
{
    UniqueKey key;
    if (RegOpenKeyExA(root, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return;
    snapshot.insert(path + '\\');
    // A link to another key is taken as it stands: the key that it names has a place of its own, and a link may
    // lead back to where it is.
    DWORD linkType = 0;
    if (RegQueryValueExA(key.Get(), "SymbolicLinkValue", nullptr, &linkType, nullptr, nullptr) == ERROR_SUCCESS &&
        linkType == REG_LINK)
        return;
    std::vector<BYTE> data(1 << 16);
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name, type = 0, size = static_cast<DWORD>(data.size());
        const LONG read = RegEnumValueA(key.Get(), index, name, &nameLength, nullptr, &type, data.data(), &size);
        if (read != ERROR_SUCCESS && read != ERROR_MORE_DATA)
            break;
        if (read == ERROR_SUCCESS)
            snapshot.insert(path + '\\' + name + " = " + std::to_string(type) + ":" + Hex(data.data(), size));
    }
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key.Get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // The 32-bit view of a 64-bit Wine links back into the 64-bit one, which is walked in its own place.
        const std::string below = path + '\\' + name;
        if (lstrcmpiA(name, "Wow6432Node") != 0 && lstrcmpiA(below.c_str(), "Software\\Classes") != 0)
            AddKeys(root, below, snapshot);
    }
}

struct PlatformFixture {
    PlatformFixture()
    {
        testing::MakeDirectories(temp);
        SetEnvironmentVariableA("TEMP", temp.c_str());
        media.UseRealEngineAndSample();
    }
    // A run that failed may leave its engine waiting behind a box; it is ended with its temporary copy.
    ~PlatformFixture()
    {
        for (const char* program : {"kitrun.exe", "~setup.exe"}) {
            for (const DWORD process : testing::ProcessesNamed(program)) {
                const UniqueHandle running(OpenProcess(PROCESS_TERMINATE, FALSE, process));
                TerminateProcess(running.Get(), 1);
            }
        }
    }

    // A silent run of setup.exe, to its end and the end of the temporary copy.
    void RunSilently(const std::string& options) const
    {
        DeleteFileA(testing::StatusFilePath().c_str());
        testing::LauncherRun run(media / "setup.exe", "/S" + options, scratch.Path());
        CHECK(run.Wait() == 0u);
        REQUIRE(testing::WaitUntil(testing::NoLauncherLeft));
        // A missing file means that no engine got as far as its start, which writes FAILED first.
        const std::string file = testing::StatusFilePath();
        const std::string written =
            testing::Exists(file) ? std::to_string(testing::ReadBytes(file).size()) + " bytes" : std::string("no file");
        INFO("job status file: " << written);
        REQUIRE(testing::JobStatus() == "SUCCESS");
    }

    testing::ScratchDirectory scratch;
    const std::string temp = scratch / "Temp Dir";
    testing::LauncherMedia media{scratch};
};

// Drive C, and the registry where programs keep what they install. Of the users' folders only the Start Menu and
// the temporary files are taken: Wine links others to folders outside the prefix, which may hold anything and lead
// back to drive C. Of the registry: the software keys of the machine and
// the user but for their classes, which the sample registers none of and which make up most of the registry, and
// the machine's environment and the user's. Wine's record of the devices it found and of its
// own session changes from one start to the next, and nothing of ours lies there.
Snapshot TakeSnapshot()
{
    Snapshot snapshot;
    AddFiles("C:", snapshot, "C:\\users");
    char temporary[MAX_PATH] = "";
    GetEnvironmentVariableA("TMP", temporary, MAX_PATH);
    for (const std::string& folder : {SpecialFolder(CSIDL_STARTMENU), std::string(temporary)}) {
        if (!folder.empty())
            AddFiles(folder, snapshot);
    }
    const struct {
        HKEY root;
        const char *name, *path;
    } trees[] = {{HKEY_LOCAL_MACHINE, "HKLM", "Software"},
                 {HKEY_LOCAL_MACHINE, "HKLM", "System\\CurrentControlSet\\Control\\Session Manager\\Environment"},
                 {HKEY_CURRENT_USER, "HKCU", "Software"},
                 {HKEY_CURRENT_USER, "HKCU", "Environment"}};
    for (const auto& [root, name, path] : trees) {
        Snapshot keys;
        AddKeys(root, path, keys);
        for (const std::string& key : keys) {
            if (!key.starts_with("Software\\Wine\\Temporary System Parameters\\"))
                snapshot.insert(std::string(name) + '\\' + key);
        }
    }
    return snapshot;
}

std::vector<std::string> Difference(const Snapshot& a, const Snapshot& b)
{
    std::vector<std::string> only;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    return only;
}

// What a removal leaves on purpose: the launcher's temporary copy of itself and the job status of the last silent
// run. Where Program Manager makes the groups, the sample's group stays too, since Wine's Program Manager does not
// say what a group holds and so the engine cannot see that it is empty; making the group adds Wine's key of
// Explorer settings.
bool StaysByDesign(const std::string& entry, const PlatformFixture& fixture, const Platform& platform)
{
    const auto named = [&](const std::string& path) { return entry == path || entry.starts_with(path + ' '); };
    return named(fixture.temp + "\\~setup.exe") || named(testing::StatusFilePath()) ||
           (platform.programManagerGroups &&
            (entry == SpecialFolder(CSIDL_PROGRAMS) + "\\Kelvora Sample\\" ||
             entry == "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced\\"));
}

void InstallUpdateAndRemove(const PlatformFixture& fixture, const Platform& platform)
{
    Report(platform.version);
    // An earlier run's job status would be replaced by this one's.
    DeleteFileA(testing::StatusFilePath().c_str());
    const Snapshot before = TakeSnapshot();
    const std::string destination = platform.destination;
    const std::string sample = fixture.media.Directory() + "\\files\\";

    fixture.RunSilently("");
    for (const char* file : {"readme.txt", "sample.ini", "UserDocs\\guide.txt"}) {
        const std::string name = std::string(file).substr(std::string(file).rfind('\\') + 1);
        CHECK_MESSAGE(testing::ReadBytes(destination + '\\' + file) == testing::ReadBytes(sample + name), file);
    }
    CHECK(testing::ReadString(HKEY_CURRENT_USER, kSampleKey, "InstallDir") == destination);
    // Win32s keeps the configuration in container files of the setup directory, the others in the registry: this
    // shows that the launcher and the engine both took the road of the Windows reported.
    const bool win32s = platform.version && std::string(platform.version) == "win31";
    CHECK(testing::Exists(destination + "\\SetUp\\kvconfig.cfg") == win32s);
    CHECK(testing::KeyExists(HKEY_LOCAL_MACHINE, testing::kFamilyKey) == !win32s);

    // The update finds the installation on its own and keeps the settings that the user changed.
    testing::WriteBytes(destination + "\\sample.ini", "[Sample]\r\nChanged=1\r\n");
    fixture.RunSilently("");
    CHECK(testing::ReadBytes(destination + "\\sample.ini") == "[Sample]\r\nChanged=1\r\n");
    CHECK(testing::ReadBytes(destination + "\\readme.txt") == testing::ReadBytes(sample + "readme.txt"));

    fixture.RunSilently(" -remove");
    const Snapshot after = TakeSnapshot();
    for (const std::string& gone : Difference(before, after))
        FAIL_CHECK("gone: " << gone);
    for (const std::string& added : Difference(after, before)) {
        if (!StaysByDesign(added, fixture, platform))
            FAIL_CHECK("added: " << added);
    }
}

} // namespace

TEST_CASE("on every Windows the sample is installed, updated and removed through setup.exe, and only what stays by "
          "design is left")
{
    // Each run of the tests gets a prefix of its own; KV_ROW names the one Windows to try in it.
    char wanted[16] = "";
    GetEnvironmentVariableA("KV_ROW", wanted, sizeof wanted);
    int tried = 0;
    for (const Platform& platform : kPlatforms) {
        if (*wanted && std::string(wanted) != (platform.version ? platform.version : "default"))
            continue;
        INFO(std::string(platform.name));
        const PlatformFixture fixture;
        InstallUpdateAndRemove(fixture, platform);
        ++tried;
    }
    CHECK_MESSAGE(tried > 0, wanted);
}
