// The roots over configuration files: what they give without a configuration manager, and the numbers that the
// users' file hands out and keeps.
#include "tests/config/common/section_fixture.h"

#include "config/common/configuration_globals.h"
#include "config/common/configuration_start.h"
#include "config/common/root_accessors.h"
#include "config/common/root_finders.h"
#include "config/containers/configuration_tree.h"
#include "config/containers/save_faults.h"
#include "foundation/core/containers/map.h"

namespace {

std::string& UsersPath()
{
    static std::string path;
    return path;
}

KVFileDescriptor* UsersFile()
{
    return Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(UsersPath().c_str()));
}

// The section of a user, on a finder of its own, and that user's number as the file keeps it.
std::string UserNumber(const char* user)
{
    const KVRegisterySection section = KVPrfUser_GetRootSectionFromName(KVString(user));
    REQUIRE_FALSE(section.IsNull());
    const std::string name = static_cast<const char*>(section.GetName());
    REQUIRE(name.size() > 1);
    return name.substr(1);
}

// What the users' file holds once every finder on it has gone, read through another root over the same file.
unsigned long StoredLastNumber()
{
    Set_GlobalLPFctGetConfigFileDesc(UsersFile);
    const KVRegisterySection top(new KVConfigRootEntryPointFinder);
    unsigned long last = 0;
    REQUIRE(top.GetLongValue(KVString("LastUserIDInDico"), last) == 1);
    return last;
}

// The users' file, read as the product configuration, given a stored dictionary, a last number and a section "1".
void WriteUsersFile(const std::string& dictionary, unsigned long last)
{
    Set_GlobalLPFctGetConfigFileDesc(UsersFile);
    KVRegisterySection top(new KVConfigRootEntryPointFinder);
    KVMemory block;
    REQUIRE(block.CopyIn(dictionary.data(), static_cast<unsigned long>(dictionary.size())) == 1);
    REQUIRE(top.SetKVMemoryValue("UserNameDico", block) == 1);
    REQUIRE(top.SetLongValue("LastUserIDInDico", last) == 1);
    REQUIRE_FALSE(top.CreateSubSection("1").IsNull());
}

} // namespace

TEST_CASE("without a configuration manager every root is null, and nothing is loaded or written")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    REQUIRE_FALSE(Get_GlobalConfigurationManager());
    UsersPath() = scratch / "kvuser.prf";
    Set_GlobalLPFctGetUserFileDesc(UsersFile);
    Set_GlobalLPFctGetConfigFileDesc(UsersFile);
    Set_GlobalLPFctGetGenPrfFileDesc(UsersFile);
    Set_GlobalLPFctGetAppliFileDesc(UsersFile);

    CHECK(KVCfg_GetRootSection().IsNull());
    CHECK(KVPrf_GetRootSection().IsNull());
    CHECK(KVRegisterySection(new KVAppliRootEntryPointFinder).IsNull());
    CHECK(KVAppl_GetRootSectionFromName(KVString("kvdraw.prf")).IsNull());
    CHECK(KVPrfUser_GetRootSectionFromName(KVString("Ann")).IsNull());
    CHECK(KVRegisterySection(new KVUserRootEntryPointFinder).GetTopSection().IsNull());
    CHECK(Get_GblLastUserIDInDico() == -1);
    CHECK_FALSE(testing::Exists(UsersPath()));
}

TEST_CASE("each new user gets the next number, kept in the users' file, and a finder that never read it writes none")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    Set_GlobalConfigurationManager(new KVConfigurationManager);
    UsersPath() = scratch / "kvuser.prf";
    Set_GlobalLPFctGetUserFileDesc(UsersFile);

    // A finder whose top was never asked for has read no number, and must not store one.
    delete new KVUserRootEntryPointFinder;
    CHECK(UserNumber("Ann") == "1");
    CHECK(UserNumber("Bob") == "2");
    CHECK(UserNumber("Ann") == "1");
    // With its last finder gone, the process forgets the dictionary and the number.
    CHECK_FALSE(Get_GblUserDico());
    CHECK(Get_GblLastUserIDInDico() == -1);
    CHECK(StoredLastNumber() == 2u);

    delete new KVUserRootEntryPointFinder;
    CHECK(StoredLastNumber() == 2u);
    CHECK(UserNumber("Cid") == "3");
    CHECK(UserNumber("Bob") == "2");

    delete Get_GlobalConfigurationManager();
    Set_GlobalConfigurationManager(nullptr);
}

TEST_CASE("a user given the number of a section already in the file is still kept in the users' file")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    Set_GlobalConfigurationManager(new KVConfigurationManager);
    UsersPath() = scratch / "kvuser.prf";
    Set_GlobalLPFctGetUserFileDesc(UsersFile);
    // A file whose section "1" outlived its entry in the dictionary, which is empty, and its number, which is 0.
    WriteUsersFile(std::string(4, '\0'), 0);

    // Taking the section over changes nothing in the tree but the dictionary and the number, which must reach the file.
    CHECK(UserNumber("Ann") == "1");
    CHECK(StoredLastNumber() == 1u);
    CHECK(UserNumber("Bob") == "2");
    CHECK(UserNumber("Ann") == "1");

    delete Get_GlobalConfigurationManager();
    Set_GlobalConfigurationManager(nullptr);
}

TEST_CASE("an application's preferences are found by a file name, without its extension, in the preferences directory")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    Set_GlobalConfigurationManager(new KVConfigurationManager);
    Set_GlobalPrefDirectory(Get_FileSystem()->CreateKVDirectoryFromPath(KVString(scratch.Path().c_str()), 0));
    REQUIRE(Get_GlobalPrefDirectory());

    CHECK(KVAppl_GetRootSectionFromName(KVString("rastow")).IsNull());
    {
        KVRegisterySection rastow = KVAppl_GetRootSectionFromName(KVString("rastow.prf"));
        REQUIRE_FALSE(rastow.IsNull());
        CHECK(rastow.SetLongValue("Width", 640) == 1);
    }
    CHECK(testing::Exists(scratch / "rastow.prf"));
    unsigned long width = 0;
    CHECK(KVAppl_GetRootSectionFromName(KVString("rastow.old.prf")).GetLongValue("Width", width) == 0);
    CHECK(KVAppl_GetRootSectionFromName(KVString("RASTOW.cfg")).GetLongValue("Width", width) == 1);
    CHECK(width == 640u);

    Get_FileSystem()->DeleteKVDirectory(Get_GlobalPrefDirectory());
    Set_GlobalPrefDirectory(nullptr);
    delete Get_GlobalConfigurationManager();
    Set_GlobalConfigurationManager(nullptr);
}

TEST_CASE("the release answers whether every change was saved, and a failure is told once")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    // Where a save fails, if anywhere: at the release, as a finder that shares the tree goes before it (the tree
    // stays, and the release saves it), or as the only finder of another file goes before it (its changes are lost).
    enum class Fault { None, AtRelease, OnSharedTree, OnOwnTree };
    const struct {
        Fault fault;
        KVSuccess released;
    } cases[] = {
        {Fault::AtRelease, 0}, {Fault::None, 1}, {Fault::OnSharedTree, 1}, {Fault::OnOwnTree, 0}, {Fault::None, 1}};
    unsigned long run = 0;
    for (const auto& [fault, released] : cases) {
        ++run;
        CAPTURE(run);
        const auto withFault = [&, fault = fault](Fault where, const std::function<void()>& step) {
            SetContainerWriteFault(fault == where ? 1 : 0);
            step();
            SetContainerWriteFault(0);
        };
        Set_GlobalConfigurationManager(new KVConfigurationManager);
        UsersPath() = scratch / "other.cfg";
        Set_GlobalLPFctGetConfigFileDesc(UsersFile);
        withFault(Fault::OnOwnTree, [&] {
            REQUIRE(KVRegisterySection(new KVConfigRootEntryPointFinder).SetLongValue(KVString("Run"), run) == 1);
        });
        UsersPath() = scratch / "kvconfig.cfg";
        auto* current = new KVConfigRootEntryPointFinder;
        current->AddUser();
        KVConfigRootEntryPointFinder::Set_m_lpConfigRootEPF(current);
        withFault(Fault::OnSharedTree, [&] {
            REQUIRE(KVRegisterySection(new KVConfigRootEntryPointFinder).SetLongValue(KVString("Shared"), run) == 1);
        });
        REQUIRE(current->GetTopSection().SetLongValue(KVString("Run"), run) == 1);
        withFault(Fault::AtRelease, [&] { CHECK(ConfigurationRelease() == released); });

        Set_GlobalConfigurationManager(new KVConfigurationManager);
        {
            const KVRegisterySection top(new KVConfigRootEntryPointFinder);
            unsigned long shared = 0, stored = 0;
            CHECK(top.GetLongValue(KVString("Shared"), shared) == 1);
            CHECK(shared == run);
            CHECK(top.GetLongValue(KVString("Run"), stored) == (run == 1 ? 0 : 1));
            CHECK((stored == run) == (fault != Fault::AtRelease));
        }
        CHECK(ConfigurationRelease() == 1);
    }
}

TEST_CASE("a damaged users' file gives out no number beyond the highest, and keeps a dictionary it cannot read whole")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    Set_GlobalConfigurationManager(new KVConfigurationManager);
    UsersPath() = scratch / "kvuser.prf";
    Set_GlobalLPFctGetUserFileDesc(UsersFile);
    Set_GlobalLPFctGetConfigFileDesc(UsersFile);
    const auto storedDictionary = [] {
        const KVRegisterySection top(new KVConfigRootEntryPointFinder);
        KVMemory block;
        REQUIRE(top.GetKVMemoryValue("UserNameDico", block) == 1);
        return std::string(reinterpret_cast<const char*>(block.GetHead()), block.GetSize());
    };
    // Three entries said, one there: "Ann" as number 1.
    const std::string damaged("\x03\x00\x00\x00\x03\x00"
                              "Ann\x01\x00\x00\x00\x03\x00Bo",
                              17);
    const struct {
        unsigned long last;
        const char* next;
    } cases[] = {
        {0x7FFFFFFEUL, "2147483647"}, {0x7FFFFFFFUL, nullptr}, {0x80000000UL, nullptr}, {0xFFFFFFFFUL, nullptr}};
    for (const auto& [last, next] : cases) {
        CAPTURE(last);
        DeleteFileA(UsersPath().c_str());
        WriteUsersFile(damaged, last);
        {
            // One finder holds the file throughout, so that the process keeps its number between the users.
            const KVRegisterySection held(new KVUserRootEntryPointFinder);
            CHECK(UserNumber("Ann") == "1");
            const KVRegisterySection cid = KVPrfUser_GetRootSectionFromName(KVString("Cid"));
            if (next)
                CHECK(std::string(static_cast<const char*>(cid.GetName())).substr(1) == next);
            else
                CHECK(cid.IsNull());
            CHECK(KVPrfUser_GetRootSectionFromName(KVString("Dan")).IsNull());
        }
        CHECK(storedDictionary() == damaged);
    }

    delete Get_GlobalConfigurationManager();
    Set_GlobalConfigurationManager(nullptr);
}

TEST_CASE("a save before the release writes the loaded trees and keeps them, and answers a change that was not kept")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    Set_GlobalConfigurationManager(new KVConfigurationManager);
    Set_GlobalLPFctGetConfigFileDesc(UsersFile);
    UsersPath() = scratch / "kvconfig.cfg";
    auto* current = new KVConfigRootEntryPointFinder;
    current->AddUser();
    KVConfigRootEntryPointFinder::Set_m_lpConfigRootEPF(current);
    REQUIRE(current->GetTopSection().SetLongValue(KVString("Run"), 1) == 1);
    const std::string before = testing::ReadBytes(UsersPath());

    // A save that fails leaves the file and keeps the change for the next save.
    SetContainerWriteFault(1);
    CHECK(ConfigurationSave() == 0);
    SetContainerWriteFault(0);
    CHECK(testing::ReadBytes(UsersPath()) == before);
    CHECK(ConfigurationSave() == 1);
    const std::string saved = testing::ReadBytes(UsersPath());
    CHECK(saved != before);

    // The changes of a file whose last finder went with a failed save are lost: every later save answers it.
    UsersPath() = scratch / "other.cfg";
    SetContainerWriteFault(1);
    REQUIRE(KVRegisterySection(new KVConfigRootEntryPointFinder).SetLongValue(KVString("Run"), 2) == 1);
    SetContainerWriteFault(0);
    CHECK(ConfigurationSave() == 0);
    CHECK(ConfigurationRelease() == 0);

    UsersPath() = scratch / "kvconfig.cfg";
    CHECK(testing::ReadBytes(UsersPath()) == saved);
    Set_GlobalConfigurationManager(new KVConfigurationManager);
    {
        const KVRegisterySection top(new KVConfigRootEntryPointFinder);
        unsigned long stored = 0;
        CHECK(top.GetLongValue(KVString("Run"), stored) == 1);
        CHECK(stored == 1);
    }
    CHECK(ConfigurationSave() == 1);
    CHECK(ConfigurationRelease() == 1);
}
