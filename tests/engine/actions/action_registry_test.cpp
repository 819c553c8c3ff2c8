#include "engine/actions/action_keywords.h"
#include "engine/actions/file_actions.h"
#include "engine/core/script/script_keywords.h"
#include "tests/engine/actions/action_fixture.h"

#include <doctest/doctest.h>
#include <memory>
#include <set>
#include <string>

namespace {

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
    static_assert(std::size(kKeywords) == 68);
    std::set<std::string> classes;
    for (const char* keyword : kKeywords) {
        CAPTURE(keyword);
        const std::unique_ptr<KVSetupAction> action(registry.CreateAction(keyword, &fixture.Package()));
        REQUIRE(action);
        CHECK(std::string(action->GetKeyword()) == keyword);
        CHECK(action->GetPackage() == &fixture.Package());
        classes.insert(typeid(*action).name());
    }
    CHECK(classes.size() == 68);
    const std::unique_ptr<KVSetupAction> file(registry.CreateAction("FILE", nullptr));
    CHECK(dynamic_cast<KVFileAction*>(file.get()));
}

TEST_CASE("the registry knows only action keywords, exactly as written")
{
    testing::ActionFixture fixture;
    const KVActionRegistry& registry = *Get_ActionRegistry();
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
            KVPackage package;
            CHECK(Get_PackageList()->GetCount() == 1);
        }
        CHECK(Get_PackageList()->GetCount() == 0);
        ReleaseActionRegistry();
        CHECK(Get_ActionRegistry() == nullptr);
        CHECK(Get_PackageList() == nullptr);
        ReleaseActionRegistry();
    }
}
