/*
 * Checks the action registry on its own, then feeds it hostile input. The first cases ask the
 * registry for an action by keyword and look at its class, its package and the registry's lifetime
 * together with the list of packages. The last case runs each keyword in the table with seven
 * argument lists through every step an action has, accepting only 0 or 1 as a result. After each
 * line that was run, Keepsakes compares a file, some registry keys and the machine's search path
 * with what it saw at the start.
 */
#include "engine/actions/action_keywords.h"
#include "engine/actions/file_actions.h"
#include "engine/core/script/script_keywords.h"
#include "platform/win32/handles.h"
#include "tests/engine/actions/platform_runs.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <memory>
#include <set>
#include <string>

namespace {

// Both the class test and the argument test walk this table, so a keyword added here is covered by
// both. The count asserted below has to change with it.
constexpr const char* kKeywords[] = {
    "PACKAGE",
    "FILE",
    "DELETEFILE",
    "SET",
    "SETNUM",
    "SETG",
    "SETP",
    "UNSET",
    "ABORT",
    "MW_SET",
    "MW_INIT",
    "MW_FAILED",
    "PACK_SETPARAM",
    "PACK_GETVERSION",
    "SUBSTRING",
    "DIRECTORY",
    "DIREXIST",
    "SHAREDIR",
    "MESSAGEBOX",
    "CONFIRM",
    "GETTEXT",
    "PACK_ISINSTALLED",
    "PACK_ISREMOVED",
    "PACK_ISPRESENT",
    "PACK_ISHEREAFTER",
    "PACK_ADDACTION",
    "PACK_SETPARENT",
    "FILEEXIST",
    "FILEISWRITABLE",
    "FILEISREADABLE",
    "FILEDELETE",
    "FILEGETDATE",
    "FILESETDATE",
    "FILEGETSIZE",
    "SPLIT",
    "ASKPATH",
    "ASKDISK",
    "CONFIG",
    "DELETECONFIG",
    "PREF",
    "DELETEPREF",
    "GETCONFIG",
    "GETPREF",
    "AGENT",
    "FAMILY",
    "CALL",
    "LAUNCH",
    "FINDLIBRARY",
    "IF",
    "WHILE",
    "SETPROGRESS",
    "SHOWPROGRESS",
    "LOG",
    "BITMAP",
    "CREATEODBC",
    "APPENDPATH",
    "PROGRAMGROUP",
    "SHORTCUT",
    "GETPROFILESTRING",
    "WRITEPROFILESTRING",
    "GETSECTION",
    "GETDLLVERSION",
    "SETFILE",
    "SETDIRECTORY",
    "REGISTER",
    "DELETEREGISTER",
    "GETREGISTER",
    "GETENV",
};

} // namespace

TEST_CASE("every action keyword makes an action of its own class that reports it")
{
    testing::ActionFixture fixture;
    const KVActionRegistry& registry = *Get_ActionRegistry();
    // A changed table stops the build here, which reminds the maintainer that the class count
    // further down is a literal too.
    static_assert(std::size(kKeywords) == 68);
    std::set<std::string> classes;
    for (const char* keyword : kKeywords) {
        CAPTURE(keyword);
        // CreateAction hands back a raw pointer that the caller owns, hence the unique_ptr.
        const std::unique_ptr<KVSetupAction> action(registry.CreateAction(keyword, &fixture.Package()));
        REQUIRE(action);
        CHECK(std::string(action->GetKeyword()) == keyword);
        CHECK(action->GetPackage() == &fixture.Package());
        // typeid on the dereferenced pointer gives the dynamic class. Two keywords sharing one
        // class would collapse into one set entry and leave the count below 68.
        classes.insert(typeid(*action).name());
    }
    CHECK(classes.size() == 68);
    // The package may be null when an action is only created.
    const std::unique_ptr<KVSetupAction> file(registry.CreateAction("FILE", nullptr));
    CHECK(dynamic_cast<KVFileAction*>(file.get()));
}

TEST_CASE("the registry knows only action keywords, exactly as written")
{
    testing::ActionFixture fixture;
    const KVActionRegistry& registry = *Get_ActionRegistry();
    // Lookup is exact: other casing, a trailing space, the empty string and script words that are
    // not actions all give null.
    for (const char* keyword : {"file", "File", "INSTALLER VERSION", "ACTIONS", "END", "", "FILE "}) {
        CAPTURE(keyword);
        CHECK(registry.CreateAction(keyword, nullptr) == nullptr);
    }
}

TEST_CASE("the registry and the list of all packages come and go together")
{
    {
        testing::ScriptFixture fixture;
        CreateActionRegistry();
        REQUIRE(Get_ActionRegistry());
        REQUIRE(Get_PackageList());
        {
            // A package enters the global list when constructed and leaves it when destroyed, so
            // the count goes from 1 back to 0. The inner scope ends it while the list still
            // exists.
            KVPackage package;
            CHECK(Get_PackageList()->GetCount() == 1);
        }
        CHECK(Get_PackageList()->GetCount() == 0);
        ReleaseActionRegistry();
        CHECK(Get_ActionRegistry() == nullptr);
        CHECK(Get_PackageList() == nullptr);
        // Releasing twice in a row must be tolerated, with both globals already null.
        ReleaseActionRegistry();
    }
}

namespace {

// A key and a file that no action line of the table below may take away.
struct Keepsakes {
    explicit Keepsakes(const testing::ActionFixture& fixture) : destination(fixture.Scratch() / "dest")
    {
        testing::MakeDirectories(destination);
        testing::WriteBytes(destination + "\\keep.txt", "kept");
        UniqueKey key;
        REQUIRE(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Kelvora Keep", key.Receive()) == ERROR_SUCCESS);
        UniqueKey environment;
        REQUIRE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_READ, environment.Receive()) == ERROR_SUCCESS);
        // Taken before any line runs, as the baseline for the prefix comparison in Check.
        searchPath = Value(environment.Get(), "Path");
    }

    static std::string Value(HKEY key, const char* name)
    {
        char text[4096] = "";
        DWORD size = sizeof text - 1;
        return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS
                   ? text
                   : std::string("<none>");
    }

    // rfind with position 0 is a prefix test: "C:\a" still matches after an entry makes it
    // "C:\a;C:\b", but not once its start has changed.
    void Check() const
    {
        CHECK(testing::ReadBytes(destination + "\\keep.txt") == "kept");
        UniqueKey key;
        CHECK(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kelvora Keep", 0, KEY_READ, key.Receive()) == ERROR_SUCCESS);
        // An empty key name can stand for the root itself, so an unguarded delete could empty the
        // whole classes root. CLSID still opening shows that it did not.
        UniqueKey classes;
        CHECK(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, classes.Receive()) == ERROR_SUCCESS);
        UniqueKey environment;
        REQUIRE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_READ, environment.Receive()) == ERROR_SUCCESS);
        // The search path may gain an entry, but it never loses what it held.
        CHECK(Value(environment.Get(), "Path").rfind(searchPath, 0) == 0);
    }

    static constexpr char kEnvironment[] = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
    std::string destination;
    std::string searchPath;
};

} // namespace

TEST_CASE("every keyword with too few arguments, empty ones or a variable of the wrong kind gives a clean result")
{
    testing::ActionFixture fixture;
    const testing::MessageRun silent(1);
    const testing::ReportedPlatform platform;
    const Keepsakes keepsakes(fixture);
    KVPackage& package = fixture.Package();
    // Lines that name variables get a text where a file or directory belongs, or a directory where a file does.
    const char* const argumentLists[] = {"",
                                         " \"\"",
                                         " \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"",
                                         " T, T, T, T, T, T, T, T",
                                         " DEST_DIR, DEST_DIR, DEST_DIR, DEST_DIR, \"\"",
                                         " HKEY_CURRENT_USER, \"\", \"\", HKEY_CURRENT_USER, \"\"",
                                         " T, Path, T, T"};
    for (const char* keyword : kKeywords) {
        // Both variables are set afresh for every line because a line can overwrite them: SET with
        // the T list assigns to T itself.
        for (const char* arguments : argumentLists) {
            const std::string line = std::string(keyword) + arguments;
            CAPTURE(line);
            package.SetVariable("T", new KVStringVariable(KVString("text")));
            package.SetVariable("DEST_DIR",
                                new KVDirectoryVariable(testing::DirectoryAt(keepsakes.destination).release()));
            testing::ScriptActions actions(fixture);
            // A line refused when the script is read (syntax error 130) has nothing to run.
            if (actions.Read({line.c_str()}) != 1)
                continue;
            for (int index = 0; index < actions.Count(); ++index) {
                // A braced list evaluates from left to right, so the steps run in the order
                // written. The int casts give the elements one type, which the deduced list needs.
                KVSetupAction& action = actions.At(index);
                // Every step, also those that the run's options would leave out here.
                for (const int result : {action.Install(), action.Prepare(), action.Remove(), int(action.DoInstall()),
                                         action.Prepare(), int(action.DoRemove())})
                    CHECK((result == 0 || result == 1));
            }
            // A line such as ABORT may leave the run marked as aborted, which would colour the
            // results of the lines after it.
            SetRunAborted(false);
            // Checked after each line, so that the captured text names the line that did the
            // damage.
            keepsakes.Check();
        }
    }
}
