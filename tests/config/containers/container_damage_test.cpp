/*
 * Writes sample containers in the compound-file and Bento formats, spoils their bytes or their
 * saving, and checks how opening, reading and saving react. The byte-damage tests share one path:
 * SampleFile makes a good file, altered bytes go to a scratch path, CreateRootContainer refuses
 * them or yields a root for Walk, and the file is then compared with what was written. The
 * remaining tests build a particular fault and expect a particular result. Error codes come
 * through SourceError, which empties the error source as it reads, so a second call cannot see the
 * same code.
 */
#include "tests/config/containers/container_fixture.h"

#include "config/containers/configuration_loader.h"
#include "config/containers/configuration_tree.h"
#include "config/containers/save_faults.h"
#include "foundation/core/error.h"
#include "tests/support/mutator.h"

#include <doctest/doctest.h>

#include <random>
#include <string>
#include <vector>

using namespace testing;

namespace {

// Formats the samples are written in. The damaged copies are opened with KVContainerDetect
// instead, so the format has to be found from the spoiled bytes.
const TypeOfContainer kTypes[] = {KVContainerOLE2, KVContainerBento};

// Reads everything as a loader would, giving up at the first failure; false when something could not be read.
bool Walk(KVContainer* container)
{
    bool whole = true;
    KVListKVString names;
    // Without a name list there is nothing to go through, so this container ends here; an element
    // that fails to open only clears the flag and the next name is tried.
    if (!container->GetItemNames(names))
        return false;
    for (KVPosition at = names.GetHeadPosition(); at;) {
        // GetNext moves the position on before the item is tested, so the continue below cannot
        // repeat a name.
        KVItemOfContainer* item = container->OpenItem(names.GetNext(at));
        if (!item) {
            whole = false;
            continue;
        }
        for (;;) {
            // Whatever the item holds, a string and a block are asked of it, so damaged lengths
            // reach both readers. The values are dropped and the stream's state does not count
            // towards the result.
            if (KVVirtualInputStream* stream = item->OpenInputStream()) {
                KVString text;
                KVMemory block;
                *stream >> text >> block;
                item->CloseInputStream(stream);
            }
            // One handle steps through the items that share a name. With a count of 3 it moves on
            // until its index reaches 3; testing with >= also ends the loop when a damaged count
            // is below the index.
            if (item->GetIndex() >= item->GetCount())
                break;
            if (!item->GetNextItem()) {
                whole = false;
                break;
            }
        }
        container->Release(item);
    }
    // Emptied before its second use, so that no item name can be left for the loop that opens
    // containers.
    names.RemoveAll();
    if (!container->GetContainerNames(names))
        return false;
    for (KVPosition at = names.GetHeadPosition(); at;) {
        KVContainer* child = container->OpenContainer(names.GetNext(at));
        if (!child) {
            whole = false;
            continue;
        }
        for (;;) {
            // Walk stands first because && stops at a false left side: the other way round, one
            // earlier failure would leave the later children unread.
            whole = Walk(child) && whole;
            if (child->GetIndex() >= child->GetCount())
                break;
            if (!child->GetNextContainer()) {
                whole = false;
                break;
            }
        }
        container->Release(child);
    }
    return whole;
}

// Returns 67 copies: 7 cut short, then 60 of full length with altered bytes. The input must be
// longer than 24 bytes, since size() - 24 would otherwise wrap round and substr would hand back
// the whole file as a truncated one.
std::vector<std::string> DamagedCopies(const std::string& bytes)
{
    std::vector<std::string> copies;
    // These seven sizes come first in the result, and the caller tells truncated copies by an
    // index below 7; adding or removing a size means changing that number too.
    for (const std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{23}, bytes.size() / 4, bytes.size() / 2,
                                   bytes.size() - 24, bytes.size() - 1})
        copies.push_back(bytes.substr(0, size));
    // The fixed seed gives the same copies on each run, so a captured index is enough to find a
    // failing one again.
    std::mt19937 random(20240611);
    for (int copy = 0; copy < 60; ++copy) {
        std::string damaged = bytes;
        // Copy 0 gets 1 altered byte, copy 7 gets 8, and copy 8 starts again at 1. Positions may
        // repeat and a byte may be replaced by its own value, so a copy can differ in fewer
        // places.
        const int flips = 1 + copy % 8;
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        copies.push_back(damaged);
    }
    return copies;
}

} // namespace

TEST_CASE("truncated and damaged files are refused or read without harm, and are never overwritten")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        const std::string sample = scratch / ("sample" + std::to_string(type) + ".kvc");
        (void)SampleFile(sample, type);
        const std::vector<std::string> copies = DamagedCopies(ReadBytes(sample));
        const std::string path = scratch / "damaged.kvc";
        const auto file = Descriptor(path);
        int truncatedOpened = 0;
        // Both formats go through 67 copies in 4 modes, which makes 268 openings for a format.
        for (std::size_t i = 0; i < copies.size(); ++i) {
            CAPTURE(i);
            for (const OpenModeForContainer mode :
                 {KVModeWorkingCopy, KVModeInPlace, KVModeReadOnlyCopy, KVModeReadOnlyInPlace}) {
                CAPTURE(mode);
                // Written afresh for each mode, so that no mode starts from what an earlier one
                // left behind.
                WriteBytes(path, copies[i]);
                KVContainer* root = CreateRootContainer(*file, KVContainerDetect, mode, KVFalse);
                if (root) {
                    (void)Walk(root);
                    ReleaseRootContainer(root);
                    // Copies 0 to 6 are the truncated ones, the empty file included: it must be
                    // refused as well, not taken for a new container.
                    truncatedOpened += i < 7 ? 1 : 0;
                } else {
                    CHECK(SourceError() != KVError::kNoError);
                }
                // Compared after the release, because a writable root could still save at that
                // point; opening and reading alone must not change a byte, even in the writable
                // modes.
                CHECK(ReadBytes(path) == copies[i]);
            }
        }
        CHECK(truncatedOpened == 0);
    }
}

TEST_CASE("mutated files of both formats are refused or read without harm")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    std::vector<std::string> seeds;
    for (const TypeOfContainer type : kTypes) {
        const std::string sample = scratch / ("sample" + std::to_string(type) + ".kvc");
        (void)SampleFile(sample, type);
        // Both formats seed the same mutator, so one run covers the two of them.
        seeds.push_back(ReadBytes(sample));
    }
    Mutator mutator(seeds, 20261229);
    const unsigned count = MutationCount(150);
    const std::string path = scratch / "damaged.kvc";
    const auto file = Descriptor(path);
    for (unsigned i = 0; i < count; ++i) {
        CAPTURE(i);
        const std::string damaged = mutator.Next();
        WriteBytes(path, damaged);
        // Even rounds read the file in place and odd rounds go through a working copy. Here either
        // outcome of the opening is accepted; what is checked is that the file keeps its bytes.
        const OpenModeForContainer mode = i % 2 == 0 ? KVModeReadOnlyInPlace : KVModeWorkingCopy;
        if (KVContainer* root = CreateRootContainer(*file, KVContainerDetect, mode, KVFalse)) {
            (void)Walk(root);
            ReleaseRootContainer(root);
        }
        CHECK(ReadBytes(path) == damaged);
    }
    MESSAGE(count << " mutated container files opened");
}

TEST_CASE("a Bento file shorter than its label is refused with the label's own message")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string path = scratch / "short.kvc";
    // Eight bytes in all. The format is named in the call below instead of detected, so the
    // refusal has to come from opening the file as Bento.
    WriteBytes(path, "\x8BKVBENT\x1A");
    const auto file = Descriptor(path);
    CHECK(CreateRootContainer(*file, KVContainerBento, KVModeInPlace, KVFalse) == nullptr);
    CHECK(SourceError() == KVContainerErrorOpen);
    CHECK(ReadBytes(path) == "\x8BKVBENT\x1A");
}

TEST_CASE("a save that fails at any write reports it and leaves the previous file readable")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const struct {
        TypeOfContainer type;
        OpenModeForContainer mode;
    } cases[] = {
        {KVContainerOLE2, KVModeWorkingCopy}, {KVContainerBento, KVModeWorkingCopy}, {KVContainerBento, KVModeInPlace}};
    for (const auto& [type, mode] : cases) {
        CAPTURE(TypeName(type));
        CAPTURE(mode);
        const std::string path = scratch / ("save" + std::to_string(type) + std::to_string(mode) + ".kvc");
        // SampleFile returns the snapshot taken before its release; it has the same form as
        // FileSnapshot's answer, so the two can be compared directly.
        const std::string previous = SampleFile(path, type);
        const std::string bytes = ReadBytes(path);
        const auto file = Descriptor(path);
        bool saved = false;
        std::uint32_t failedSaves = 0;
        // Each round makes the same change with the fault one write later, until a save gets
        // through. If a save took 5 writes, rounds 1 to 5 would fail and round 6 would succeed.
        // The limit of 2000 ends the loop if no save ever succeeds, and the check on saved then
        // reports it.
        for (std::uint32_t write = 1; !saved && write < 2000; ++write) {
            CAPTURE(write);
            KVContainer* root = CreateRootContainer(*file, type, mode, KVFalse);
            REQUIRE(root);
            KVContainer* child = root->UseContainer("General");
            REQUIRE(child);
            REQUIRE(WriteItem(child, "Added", [](KVVirtualOutputStream& s) { s << KVString("new value"); }));
            root->Release(child);
            // Armed only after the new item is written and its container released, so the failure
            // falls in the save made by the root's release.
            SetContainerWriteFault(write);
            saved = ReleaseRootContainer(root) == 1;
            // Disarmed before anything else opens the file, so that the checks and the next round
            // run without it.
            SetContainerWriteFault(0);
            if (!saved) {
                ++failedSaves;
                // Read before FileSnapshot opens the file again, so the code is the one the failed
                // save left.
                CHECK(SourceError() == KVContainerErrorGeneral);
                CHECK(FileSnapshot(path) == previous);
                CHECK(ReadBytes(path) == bytes);
            }
        }
        CHECK(saved);
        // At least two failures show that the fault really took effect and that more than one
        // point of the save was tried.
        CHECK(failedSaves >= 2);
        const std::string after = FileSnapshot(path);
        CHECK(after != previous);
        // The string is stored as a two-byte length, low byte first, and its 9 letters, 11 bytes
        // together. The explicit 11 is needed because the length holds a zero byte, and Hex
        // because snapshots show item bytes that way.
        CHECK(after.find(Hex(std::string("\x09\x00new value", 11))) != std::string::npos);
    }
}

TEST_CASE("a compound file whose directory or sector chain loops back is refused")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string path = scratch / "looped.kvc";
    (void)SampleFile(path, KVContainerOLE2);
    const std::string sound = ReadBytes(path);
    // Reads four bytes, lowest first. Going through unsigned char keeps bytes from 0x80 up from
    // spreading their sign, and the top byte is widened before its shift so that it cannot run
    // into an int's sign bit.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(sound[at]) |
                                          static_cast<unsigned char>(sound[at + 1]) << 8 |
                                          static_cast<unsigned char>(sound[at + 2]) << 16 |
                                          static_cast<std::uint32_t>(static_cast<unsigned char>(sound[at + 3])) << 24);
    };
    const auto setWord = [](std::string& bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    // Sectors of 512 bytes follow the header; the root is the directory's first entry, its child 76 bytes into it.
    const std::uint32_t directory = word(48), fat = word(76);
    // Sector n starts at (n + 1) * 512: with the directory in sector 1, the root entry is at 1024
    // and its child field at 1100.
    const std::size_t root = (directory + 1) * 512;
    const auto file = Descriptor(path);
    // In the first case 0 is the root's own entry number. In the second, the allocation table
    // keeps a four-byte successor for each sector: with the table in sector 0 and the directory in
    // sector 1, the word at 516 becomes 1. This needs a directory sector below 128, the number of
    // entries in one table sector.
    const struct {
        const char* damage;
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {"the root is its own child", root + 76, 0},
        {"the directory's sector is its own successor", (fat + 1) * 512 + 4 * directory, directory},
    };
    for (const auto& [damage, at, value] : cases) {
        CAPTURE(damage);
        std::string looped = sound;
        setWord(looped, at, value);
        for (const OpenModeForContainer mode : {KVModeWorkingCopy, KVModeReadOnlyInPlace}) {
            WriteBytes(path, looped);
            CHECK(CreateRootContainer(*file, KVContainerDetect, mode, KVFalse) == nullptr);
            CHECK(SourceError() == KVContainerErrorOpen);
            CHECK(ReadBytes(path) == looped);
        }
    }
    // The unaltered bytes must still open through the same path and descriptor, which ties the
    // refusals above to the altered word.
    WriteBytes(path, sound);
    KVContainer* opened = CreateRootContainer(*file, KVContainerDetect, KVModeReadOnlyInPlace, KVFalse);
    CHECK(opened != nullptr);
    if (opened)
        ReleaseRootContainer(opened);
}

TEST_CASE("a tree nested deeper than any configuration is refused by a load and by a copy, not walked to its end")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    // One depth just under the limit and one well past it, so that both the accepted and the
    // refused outcome are seen.
    for (const int levels : {kDeepestContainerNesting - 1, kDeepestContainerNesting + 20}) {
        CAPTURE(levels);
        const std::string path = scratch / ("deep" + std::to_string(levels) + ".kvc");
        {
            KVContainer* root = CreateRootContainer(*Descriptor(path), KVContainerOLE2, KVModeInPlace, KVFalse);
            REQUIRE(root);
            std::vector<KVContainer*> chain{root};
            for (int level = 0; level < levels; ++level) {
                chain.push_back(chain.back()->CreateContainer("Level"));
                REQUIRE(chain.back());
            }
            REQUIRE(WriteItem(chain.back(), "Leaf", [](KVVirtualOutputStream& s) { s << 7UL << 1UL; }));
            // Released from the deepest level upwards, each by its own parent; the root at index 0
            // is left to ReleaseRootContainer.
            for (std::size_t at = chain.size() - 1; at > 0; --at)
                REQUIRE(chain[at - 1]->Release(chain[at]) == 1);
            REQUIRE(ReleaseRootContainer(root) == 1);
        }
        const bool kept = levels < kDeepestContainerNesting;

        auto* loader =
            new KVCfgOLE2FileLoader(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str())));
        KVCfgRootDataSection* tree = loader->LoadConfiguration();
        CHECK((tree != nullptr) == kept);
        // After a successful load only the tree is deleted and the loader is left to it; after a
        // refused one there is no tree, so the loader is deleted directly.
        if (tree)
            delete tree;
        else
            delete loader;

        KVContainer* from = CreateRootContainer(*Descriptor(path), KVContainerOLE2, KVModeReadOnlyInPlace, KVFalse);
        KVContainer* to =
            CreateRootContainer(*Descriptor(scratch / "copy.kvc"), KVContainerOLE2, KVModeInPlace, KVFalse);
        REQUIRE(from);
        REQUIRE(to);
        CHECK(from->Duplicate(to) == (kept ? 1 : 0));
        ReleaseRootContainer(to);
        ReleaseRootContainer(from);
        // Removed once both roots are released, so the second depth also copies into a new file.
        DeleteFileA((scratch / "copy.kvc").c_str());
    }
}
