// The behaviour that both builds share, run against configuration files, and what the files keep for another process.
#include "tests/config/common/section_behaviour.h"

#include "config/common/configuration_globals.h"
#include "config/common/root_finders.h"
#include "config/containers/configuration_tree.h"
#include "platform/win32/win32.h"

#include <cstdlib>

namespace {

// Runs the shared section checks against a configuration file on disk, then checks that values set
// through one root can be read by a separate process. A single static path is turned into a new
// file descriptor whenever the library asks the registered callback for one, so the path must be
// set before a root finder is made. For the second check the program starts itself again with one
// test selected and passes the file's path in an environment variable.
std::string& ConfigurationPath()
{
    static std::string path;
    return path;
}

KVFileDescriptor* ConfigurationFile()
{
    return Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(ConfigurationPath().c_str()));
}

// The product configuration in a file of its own; the manager stays for the whole test program.
void UseFile(const std::string& path)
{
    if (!Get_GlobalConfigurationManager())
        Set_GlobalConfigurationManager(new KVConfigurationManager);
    ConfigurationPath() = path;
    Set_GlobalLPFctGetConfigFileDesc(ConfigurationFile);
}

std::string ThisProgram()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

KVRegisterySection testing::FreshTopSection()
{
    // Static, because the section returned here goes on using the file after the function has
    // ended.
    static const testing::ScratchDirectory scratch;
    UseFile(scratch / "kvconfig.cfg");
    // Whatever an earlier caller stored is removed, so that the new root starts empty; on the
    // first call there is nothing to delete, which does no harm.
    DeleteFileA(ConfigurationPath().c_str());
    return KVRegisterySection(new KVConfigRootEntryPointFinder);
}

TEST_CASE("sections kept in configuration files behave as in every build")
{
    testing::SectionBehaviour();
}

// Run by the next test in a process of its own.
TEST_CASE("values written by another process are there" * doctest::skip(std::getenv("KV_READ_BACK") == nullptr))
{
    const testing::StartedFoundation foundation;
    UseFile(std::getenv("KV_READ_BACK"));
    const KVRegisterySection top(new KVConfigRootEntryPointFinder);
    unsigned long number = 0;
    KVString text;
    CHECK(top.GetSubSection("General").GetLongValue("RMV ON", number) == 1);
    CHECK(number == 1);
    // The section was created as "General"; asking for "general" checks that names are found
    // whatever their case.
    CHECK(top.GetSubSection("general").GetSubSection("Language Settings").GetStringValue("ShortName", text) == 1);
    CHECK(std::string(text) == "EN");
}

TEST_CASE("what a released root wrote is read by a new process")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    UseFile(scratch / "written.cfg");
    {
        // These sections live in a block of their own because the file must be written by the time
        // they are gone: the attribute check and the other process both look for it on disk.
        KVRegisterySection top(new KVConfigRootEntryPointFinder);
        REQUIRE_FALSE(top.IsNull());
        KVRegisterySection general = top.CreateSubSection("General");
        REQUIRE(general.SetLongValue("RMV ON", 1) == 1);
        REQUIRE(general.CreateSubSection("Language Settings").SetStringValue("ShortName", "EN") == 1);
    }
    REQUIRE(GetFileAttributesA((scratch / "written.cfg").c_str()) != INVALID_FILE_ATTRIBUTES);

    // The child inherits this variable, which both names the file and keeps its test from being
    // skipped.
    SetEnvironmentVariableA("KV_READ_BACK", (scratch / "written.cfg").c_str());
    std::string command = "\"" + ThisProgram() + "\" --test-case=\"values written by another process are there\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    SetEnvironmentVariableA("KV_READ_BACK", nullptr);
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starting at 1 makes a failed query of the exit code count as a failed run.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CHECK(code == 0);
}
