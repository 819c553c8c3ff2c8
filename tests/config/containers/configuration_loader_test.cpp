// Configuration files as the loaders of both formats write and read them: sections as sub-containers, fields as
// items holding their kind and value, and files that are left as they were when a load or a save fails.
#include "tests/config/containers/container_fixture.h"

#include "config/containers/configuration_loader.h"
#include "config/containers/configuration_tree.h"
#include "config/containers/save_faults.h"
#include "platform/win32/handles.h"

#include <memory>

using namespace testing;

namespace {

const TypeOfContainer kTypes[] = {KVContainerOLE2, KVContainerBento};

// Needs the library started, since the descriptor comes from its file system. Any type other than
// KVContainerBento gets the OLE2 loader.
std::unique_ptr<KVCfgCmpdFileLoader> NewLoader(TypeOfContainer type, const std::string& path)
{
    KVFileDescriptor* file = Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str()));
    REQUIRE(file);
    if (type == KVContainerBento)
        return std::make_unique<KVCfgBentoFileLoader>(file);
    return std::make_unique<KVCfgOLE2FileLoader>(file);
}

// A loaded tree; the tree owns its loader, which is handed over with it.
struct LoadedTree {
    std::unique_ptr<KVCfgRootDataSection> root;
};

LoadedTree Load(TypeOfContainer type, const std::string& path)
{
    std::unique_ptr<KVCfgCmpdFileLoader> loader = NewLoader(type, path);
    LoadedTree tree{std::unique_ptr<KVCfgRootDataSection>(loader->LoadConfiguration())};
    // A loaded root deletes its loader itself, so the unique_ptr must let go of it or it would be
    // deleted twice. After a failed load there is no root, and the unique_ptr deletes the loader.
    if (tree.root)
        static_cast<void>(loader.release());
    return tree;
}

// Ends the test on a missing section or field instead of following a null pointer, so callers may
// pass the result of a lookup directly.
unsigned long Number(const KVCfgDataSection* section, const char* name)
{
    REQUIRE(section);
    const KVCfgDataField* field = section->FindField(KVString(name));
    REQUIRE(field);
    return field->GetValue()->GetULong();
}

// Opens the file with a share mode of 0, which Windows refuses while another handle to the file is
// open. A missing file answers false as well, because of OPEN_EXISTING.
bool HeldByNobody(const std::string& path)
{
    const UniqueHandle file(
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(file);
}

// A file whose top holds a good item and one item of the given bytes.
void WriteFileWithItem(TypeOfContainer type, const std::string& path, const std::string& bytes)
{
    DeleteFileA(path.c_str());
    const auto file = Descriptor(path);
    KVContainer* root = CreateRootContainer(*file, type, KVModeInPlace, KVFalse);
    REQUIRE(root);
    // Good has kind 7 and value 1, the same layout as a saved number, so a load that fails does so
    // because of Bad.
    REQUIRE(WriteItem(root, "Good", [](KVVirtualOutputStream& s) { s << 7UL << 1UL; }));
    REQUIRE(WriteItem(root, "Bad", [&](KVVirtualOutputStream& s) {
        static_cast<void>(s.WriteNBytes(bytes.data(), static_cast<unsigned long>(bytes.size())));
    }));
    REQUIRE(ReleaseRootContainer(root) == 1);
}

} // namespace

TEST_CASE("a tree is written as sections and fields and read back the same, and a new file starts empty")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        const std::string path = scratch / ("kvconfig" + std::to_string(type) + ".cfg");
        // The path does not exist yet: loading creates the file and answers an empty tree that
        // does not count as modified.
        LoadedTree tree = Load(type, path);
        REQUIRE(tree.root);
        CHECK(Exists(path));
        CHECK(tree.root->GetNbSubSection() == 0u);
        CHECK(tree.root->GetNbField() == 0u);
        CHECK_FALSE(tree.root->IsModified());

        KVCfgDataSection* general = tree.root->AddSubSection("General");
        REQUIRE(general->PutField(KVString("RMV ON"), new KVULongDataCtr(1)));
        REQUIRE(
            general->AddSubSection("Language Settings")->PutField(KVString("ShortName"), new KVStringDataCtr("EN")));
        REQUIRE(tree.root->AddSubSection("Old")->PutField(KVString("Gone"), new KVULongDataCtr(5)));
        REQUIRE(tree.root->PutField(KVString("TimeStamp"), new KVULongDataCtr(9)));
        REQUIRE(tree.root->GetLoader()->SaveConfiguration(tree.root.get()) == 1);
        const std::string written = FileSnapshot(path, type);
        // An item is its kind in four bytes, low byte first, followed by the value. RMV ON is kind
        // 7 and the number 1, hence 07000000 01000000. ShortName below is kind 0x0b, a two-byte
        // length of 2, then 45 4e for EN.
        CHECK(written.find("container General#1 {\nitem RMV ON#1=0700000001000000\n") != std::string::npos);
        CHECK(written.find("item ShortName#1=0b0000000200454e\n") != std::string::npos);

        // The file is written whole each time, so a removed section leaves nothing behind.
        REQUIRE(tree.root->RemoveSubSection(KVString("Old")) == 1);
        REQUIRE(tree.root->GetLoader()->SaveConfiguration(tree.root.get()) == 1);
        CHECK(FileSnapshot(path, type).find("Old") == std::string::npos);

        const LoadedTree again = Load(type, path);
        REQUIRE(again.root);
        CHECK(Number(again.root->FindSubSection("general"), "RMV ON") == 1u);
        CHECK(Number(again.root.get(), "TimeStamp") == 9u);
        CHECK(again.root->FindSubSection("Old") == nullptr);
        const KVCfgDataSection* language = again.root->FindSubSection("General")->FindSubSection("Language Settings");
        REQUIRE(language);
        CHECK(std::string(language->FindField(KVString("ShortName"))->GetValue()->GetString()) == "EN");
        CHECK_FALSE(again.root->IsModified());
    }
}

TEST_CASE("one unreadable value fails the whole load, and the file is neither changed nor held")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    // The lengths are passed because the bytes contain zeros. The short number has two of its four
    // bytes, the text claims 0x32, or 50, characters and brings three, and the list claims
    // 0xffffffff texts and brings one. The literal of the block is split before abc, since these
    // letters are hexadecimal digits and would be read as part of the escape.
    const struct {
        const char* fault;
        std::string bytes;
    } cases[] = {
        {"kind 0", std::string("\0\0\0\0\1\0\0\0", 8)},
        {"kind 19", std::string("\x13\0\0\0\1\0\0\0", 8)},
        {"a number cut short", std::string("\x07\0\0\0\1\0", 6)},
        {"a text longer than the item", std::string("\x0b\0\0\0\x32\0abc", 9)},
        {"a block longer than the item", std::string("\x0c\0\0\0\xff\xff\xff\x7f"
                                                     "abc",
                                                     11)},
        {"a list count far beyond its texts", std::string("\x12\0\0\0\xff\xff\xff\xff\x01\0a", 11)},
    };
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        const std::string path = scratch / "damaged.cfg";
        for (const auto& [fault, bytes] : cases) {
            CAPTURE(fault);
            WriteFileWithItem(type, path, bytes);
            const std::string before = ReadBytes(path);
            std::unique_ptr<KVCfgCmpdFileLoader> loader = NewLoader(type, path);
            // Good is readable, yet no partial tree is answered. The loader lives until the end of
            // the round, so HeldByNobody shows that the failed load itself closed the file, and
            // not the loader's destructor.
            CHECK(loader->LoadConfiguration() == nullptr);
            CHECK(ReadBytes(path) == before);
            CHECK(HeldByNobody(path));
        }
    }
}

TEST_CASE("a save that fails at any write leaves the previous file whole, and nothing beside it")
{
    const StartedLibrary library;
    // Without a replacing move, as on Windows 95 and Win32s, the old file is set aside while the new one moves in.
    for (const bool replacingMove : {true, false})
        for (const TypeOfContainer type : kTypes) {
            CAPTURE(replacingMove);
            CAPTURE(TypeName(type));
            SetReplacingMoveRefused(!replacingMove);
            const ScratchDirectory scratch;
            const std::string path = scratch / "kvconfig.cfg";
            {
                LoadedTree first = Load(type, path);
                REQUIRE(first.root);
                REQUIRE(first.root->AddSubSection("General")->PutField(KVString("RMV ON"), new KVULongDataCtr(1)));
                REQUIRE(first.root->GetLoader()->SaveConfiguration(first.root.get()) == 1);
            }
            const std::string previous = ReadBytes(path);
            LoadedTree tree = Load(type, path);
            REQUIRE(tree.root);
            KVCfgDataSection* general = tree.root->FindSubSection("General");
            // The tree now differs from the file in a value and in a whole section, so a failed
            // save that left some of it behind would change the bytes compared below.
            REQUIRE(general->PutField(KVString("RMV ON"), new KVULongDataCtr(2)));
            REQUIRE(general->AddSubSection("Directories")->PutField(KVString("Setup"), new KVStringDataCtr("C:\\KV")));

            bool saved = false;
            std::uint32_t failedSaves = 0;
            // Round n makes the nth write of the save fail. Once n exceeds the number of writes
            // that a save makes, the fault is not reached, the save succeeds and the loop ends.
            // The limit of 500 stops the loop if no save ever succeeds, which the check on saved
            // then reports. The same tree is saved in each round, so a failure must leave it fit
            // to be saved again.
            for (std::uint32_t write = 1; !saved && write < 500; ++write) {
                CAPTURE(write);
                SetContainerWriteFault(write);
                saved = tree.root->GetLoader()->SaveConfiguration(tree.root.get()) == 1;
                SetContainerWriteFault(0);
                if (!saved) {
                    ++failedSaves;
                    CHECK(ReadBytes(path) == previous);
                    CHECK(ListTree(scratch.Path()) == std::vector<std::string>{"kvconfig.cfg"});
                }
            }
            // The setting outlives the round, so it is put back before the next test can meet it.
            SetReplacingMoveRefused(false);
            CHECK(saved);
            // If the fault were never hit, the first save would pass and the loop would prove
            // nothing. More than two failures means that the save first got through in round four
            // or later.
            CHECK(failedSaves > 2u);
            CHECK(ListTree(scratch.Path()) == std::vector<std::string>{"kvconfig.cfg"});
            const LoadedTree after = Load(type, path);
            REQUIRE(after.root);
            CHECK(Number(after.root->FindSubSection("General"), "RMV ON") == 2u);
        }
}

TEST_CASE("loaders are equal when they stand for the same file, so that the manager loads a file once")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string path = scratch / "kvconfig.cfg";
    const auto first = NewLoader(KVContainerOLE2, path);
    CHECK(*first == *NewLoader(KVContainerOLE2, path));
    CHECK_FALSE(*first == *NewLoader(KVContainerOLE2, scratch / "kvgenprf.prf"));

    KVConfigurationManager manager;
    // LoadTree is handed the loader itself, hence the release. The second call brings a different
    // loader for the same path and gets the first root back, with one more user.
    KVCfgRootDataSection* root = manager.LoadTree(NewLoader(KVContainerOLE2, path).release());
    REQUIRE(root);
    CHECK(manager.LoadTree(NewLoader(KVContainerOLE2, path).release()) == root);
    CHECK(root->GetUserCount() == 2u);
    KVCfgRootDataSection* other = manager.LoadTree(NewLoader(KVContainerOLE2, scratch / "kvgenprf.prf").release());
    CHECK(other != root);
    // One release answers each LoadTree: one for other and two for root, whose second release
    // takes away its last user.
    CHECK(manager.ReleaseTree(other, 1) == 1);
    CHECK(manager.ReleaseTree(root, 1) == 1);
    CHECK(manager.ReleaseTree(root, 1) == 1);
}
