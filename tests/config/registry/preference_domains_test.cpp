/*
 * Exercises what the library keeps for a user on top of the installed configuration: directories,
 * last opened documents, the print font switch, the current language and the help files. Apart
 * from one case that has no user, each test works on a StartedForUser, which installs a
 * configuration and starts the library for "alice". The tests write through the preference
 * functions and read back through registry sections, or the other way round, so both the stored
 * form and the results are checked.
 */
#include "config/common/preference_domains.h"

#include "config/common/configuration_globals.h"
#include "config/common/configuration_start.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/core/text/string.h"
#include "tests/config/registry/configuration_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;
using testing::ConfigurationFixture;
using testing::StoreDirectory;
using testing::Text;

// A family installed, its library started for the setup engine and for a user.
class StartedForUser : public ConfigurationFixture {
public:
    // The order matters: the start reads the configuration written just before it, and the user
    // start builds on a started library.
    StartedForUser()
    {
        WriteProductConfiguration();
        REQUIRE(ConfigurationInitialisations(0) == 1);
        REQUIRE(ConfigUserInitialisations("alice") == 1);
    }
    // The release runs before the fixture's own destructor, so the library goes down while the
    // fixture is still there.
    ~StartedForUser() { ConfigurationRelease(); }
};

std::string PathOf(KVInternalDirectoryId id)
{
    return Text(GetInternalDirectory(id));
}

// Deletes the descriptors and then empties the list, which holds plain pointers and does not free
// them. GetNext has moved on before the current descriptor is deleted.
void GiveBack(KVListLPKVFirst& descriptors)
{
    for (KVPosition position = descriptors.GetHeadPosition(); position;)
        Get_FileSystem()->DeleteKVFileDescriptor(static_cast<KVFileDescriptor*>(descriptors.GetNext(position)));
    descriptors.RemoveAll();
}

KVMemory Block(std::string_view bytes)
{
    KVMemory block;
    REQUIRE(block.CopyIn(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == 1);
    return block;
}

} // namespace

TEST_CASE("a user's directory comes from the user, else the application, the configuration, the application directory")
{
    const StartedForUser started;
    // Stores a documents directory at the user's level and another at the application's level; the
    // one in the product configuration comes third.
    StoreDirectory(KVPrfUser_GetRootSection().CreateSubSection(lpDirectorySection), lpDocumentDirSection,
                   started / "mine");
    StoreDirectory(KVPrfUsrAppl_GetDirectoriesSection(), lpDocumentDirSection, started / "shared");
    // The steps build on each other. Each removes from disk the directory found in the step
    // before, so the next level has to answer: "mine", then "shared", then "docs", and in the end
    // the application directory.
    const struct {
        const char* removed;
        std::string expected;
    } steps[] = {
        {nullptr, started / "mine"},
        {"mine", started / "shared"},
        {"shared", started / "docs"},
        {"docs", PathOf(KVInternalDirectoryApplication)},
    };
    for (const auto& [removed, expected] : steps) {
        CAPTURE(removed);
        if (removed)
            testing::RemoveTree(started / removed);
        // Looks up the directories again. A stored path whose directory no longer exists is passed
        // over, and the path registered earlier is replaced.
        CHECK(KVPrfUsr_Init() == 1);
        CHECK(PathOf(KVInternalDirectoryDocuments) == expected);
    }
}

TEST_CASE("a user's directory set by a program is stored in the user's Directories and registered")
{
    const StartedForUser started;
    testing::MakeDirectories(started / "templates");
    const auto templates = testing::DirectoryOf(started / "templates");
    CHECK(KVPrfUsrAppl_SetDirectory(*templates, KVInternalDirectoryTemplates, nullptr) == 1);
    CHECK(PathOf(KVInternalDirectoryTemplates) == started / "templates");
    KVString stored;
    CHECK(KVPrfUser_GetRootSection()
              .GetSubSection(lpDirectorySection)
              .GetSubSection(lpTemplateDirSection)
              .GetKVDirectoryValue(lpDirKVDirectoryField, stored) == 1);
    CHECK(Text(stored) == started / "templates");
    // Help is not among the directories a user may set this way, so the call returns 0.
    CHECK(KVPrfUsrAppl_SetDirectory(*templates, KVInternalDirectoryHelp, nullptr) == 0);
}

TEST_CASE("the last opened documents go into the user's section of the application and come back in order")
{
    const StartedForUser started;
    KVListLPKVFirst none;
    CHECK(KVPrfUser_SetLastOpenDocFileDescList(none) == 1);
    KVMemory stored;
    REQUIRE(KVPrfUser_GetApplicationSection().GetKVMemoryValue(KVString("Last Open Docs"), stored) == 1);
    // An empty list is stored as well, as a 32-bit count of 0 with nothing after it.
    CHECK(stored.GetSize() == 4);
    CHECK(stored.Compare("\0\0\0\0", 4) == 0);
    CHECK(KVPrfUser_GetLastOpenDocFileDescList(none) == 1);
    CHECK(none.GetCount() == 0);

    KVListLPKVFirst documents;
    for (const char* name : {"report.txt", "plan.txt"})
        documents.AddTail(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString((started / name).c_str())));
    CHECK(KVPrfUser_SetLastOpenDocFileDescList(documents) == 1);
    KVListLPKVFirst read;
    CHECK(KVPrfUser_GetLastOpenDocFileDescList(read) == 1);
    REQUIRE(read.GetCount() == 2);
    // Walks the written list in step with the one read back. The count of 2 required above keeps
    // this position from running past the end.
    KVPosition written = documents.GetHeadPosition();
    for (KVPosition position = read.GetHeadPosition(); position;) {
        CHECK(*static_cast<KVFileDescriptor*>(read.GetNext(position)) ==
              *static_cast<KVFileDescriptor*>(documents.GetNext(written)));
    }
    // Reading creates new descriptors, so the two lists hold separate objects and each is given
    // back.
    GiveBack(read);
    GiveBack(documents);
}

TEST_CASE("a damaged list of last opened documents fails and leaves the caller's list as it was")
{
    const StartedForUser started;
    KVLent<KVFileDescriptor> one(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString("C:\\a.txt")));
    KVMemory single;
    KVMemoryOutputStream out(&single);
    // Builds a valid block by hand: a 4-byte count of 1 and then the descriptor. In the cases
    // below, valid.substr(4) is therefore the descriptor without its count.
    out << 1L << *one;
    const std::string valid(reinterpret_cast<const char*>(single.GetHead()), single.GetSize());

    // In the first row the count says 5 while one descriptor follows, so one is read before the
    // failure and has to be freed again. The short block has 2 of the 4 bytes a count needs.
    const struct {
        const char* what;
        std::string block;
    } cases[] = {
        {"more descriptors counted than stored", std::string("\x05\0\0\0"sv) + valid.substr(4)},
        {"a count of 2^31 - 1", std::string("\xFF\xFF\xFF\x7F"sv) + valid.substr(4)},
        {"a negative count", std::string("\xFF\xFF\xFF\xFF"sv)},
        {"a block too short for its count", std::string("\x01\0"sv)},
        {"a descriptor cut short", valid.substr(0, valid.size() - 1)},
    };
    KVListLPKVFirst list;
    // The descriptor still belongs to one, so the list is not passed to GiveBack, which would
    // delete it a second time.
    list.AddTail(one.get());
    const std::uint32_t before = testing::Outstanding();
    for (const auto& [what, block] : cases) {
        CAPTURE(what);
        REQUIRE(KVPrfUser_GetApplicationSection().SetKVMemoryValue(KVString("Last Open Docs"), Block(block)) == 1);
        CHECK(KVPrfUser_GetLastOpenDocFileDescList(list) == 0);
        CHECK(list.GetCount() == 1);
        // The same pointer must still be there. A failed reading neither empties the list nor
        // leaves behind descriptors it had already read.
        CHECK(list.GetHead() == one.get());
    }
    CHECK(testing::Outstanding() == before);
}

TEST_CASE("without a user the last opened documents are neither read nor written")
{
    const ConfigurationFixture fixture;
    KVListLPKVFirst list;
    // The null element serves as a marker: a call that touched the list would change its count,
    // and one that stored it would have to write a descriptor that does not exist.
    list.AddTail(static_cast<KVFirst*>(nullptr));
    CHECK(KVPrfUser_GetLastOpenDocFileDescList(list) == 1);
    CHECK(list.GetCount() == 1);
    // Having no user counts as success, so callers get 1 although nothing was stored. The missing
    // registry key below confirms that.
    CHECK(KVPrfUser_SetLastOpenDocFileDescList(list) == 1);
    CHECK_FALSE(testing::KeyExists("Software\\Kelvora\\Kelvo Configuration"));
}

TEST_CASE("the old-print-font switch is made off for a new user and then follows the setter")
{
    const StartedForUser started;
    // This first call does not switch anything on: the user has no stored switch yet, and it is
    // made with 0. Once the value exists, the same call further down takes effect.
    KVPrfUsr_SetOldPrintFontSection(KVTrue);
    CHECK(KVPrfUsr_GetOldPrintFontSection() == KVFalse);
    // Starts at 9 so that the 0 checked below must have come from the registry.
    unsigned long stored = 9;
    CHECK(KVPrfUser_GetRootSection()
              .GetSubSection(KVString("Old Print Font"))
              .GetLongValue(KVString("Old Print Font"), stored) == 1);
    CHECK(stored == 0);
    KVPrfUsr_SetOldPrintFontSection(KVTrue);
    CHECK(KVPrfUsr_GetOldPrintFontSection() == KVTrue);
    KVPrfUsr_SetOldPrintFontSection(KVFalse);
    CHECK(KVPrfUsr_GetOldPrintFontSection() == KVFalse);
}

TEST_CASE("the installed languages are listed and one of them becomes the current one of the preferences")
{
    const StartedForUser started;
    KVListKVString languages;
    // An element put in beforehand shows that the function appends to the list and does not clear
    // it.
    languages.AddTail(KVString("kept"));
    GetPresentLanguageList(languages);
    std::vector<std::string> names;
    for (KVPosition position = languages.GetHeadPosition(); position;)
        names.emplace_back(languages.GetNext(position));
    REQUIRE(names.size() == 3);
    CHECK(names[0] == "kept");
    // The two added names are sorted because their order is not part of what is tested; "kept"
    // stays in front.
    std::sort(names.begin() + 1, names.end());
    CHECK(names[1] == "English");
    CHECK(names[2] == "French");

    SetLanguageAs("French");
    const KVRegisterySection current = KVPrfGen_GetLanguageSection();
    unsigned long id = 0;
    KVString shortName, longName;
    CHECK(current.GetLongValue(lpLangIDField, id) == 1);
    CHECK(current.GetStringValue(lpShortNameField, shortName) == 1);
    CHECK(current.GetStringValue(lpLongNameField, longName) == 1);
    CHECK(id == 18002);
    CHECK(shortName == "FR");
    CHECK(longName == "French");

    // No such language is installed, so the call changes nothing and the id of French remains.
    SetLanguageAs("German");
    CHECK(current.GetLongValue(lpLangIDField, id) == 1);
    CHECK(id == 18002);
}

TEST_CASE("a help number names the application's help or an entry of Help Files, in the current language")
{
    const StartedForUser started;
    REQUIRE(
        KVCfg_GetGeneralSection().CreateSubSection(lpHelpFileNameSection).SetStringValue(KVString("4097"), "kvguide") ==
        1);
    // The upper 16 bits choose the file. 0x10010005 gives 0x1001 = 4097, the entry stored above,
    // and so "kvguide" + "EN" + ".hlp". 0x10000000 and 0x10020000 give 4096 and 4098, which have
    // no entry, and the result is null.
    const struct {
        unsigned long number;
        const char* file; // none expected when null
    } cases[] = {{0x00030002, "wexleyEN.hlp"}, {0x00000000, "wexleyEN.hlp"}, {0x10010005, "kvguideEN.hlp"},
                 {0x00060000, nullptr},        {0x10000000, nullptr},        {0x10020000, nullptr}};
    for (const auto& [number, file] : cases) {
        CAPTURE(number);
        const KVLent<KVFileDescriptor> help(KV_GetHelpFileDescFromID(number));
        if (!file) {
            CHECK_FALSE(help);
            // The checks below go through the pointer, so a row that expects no file ends here.
            continue;
        }
        REQUIRE(help);
        CHECK(Text(help->FullPath()) == started / "help" + "\\" + file);
    }

    const KVLent<KVDirectory> language(KV_GetCurrLangDir());
    KVString path;
    REQUIRE(language);
    REQUIRE(language->GetFullPath(path) == 1);
    CHECK(Text(path) == started / "lang");
    // With the directory gone from disk, the help directory is null and so is the file for
    // 0x00030002, a number that gave wexleyEN.hlp above.
    testing::RemoveTree(started / "help");
    CHECK_FALSE(KVLent<KVDirectory>(KV_GetCurrHelpDir()));
    CHECK_FALSE(KVLent<KVFileDescriptor>(KV_GetHelpFileDescFromID(0x00030002)));
}
