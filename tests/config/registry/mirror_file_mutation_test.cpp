/*
 * Loads damaged variants of one valid mirror file and checks that LoadMirrorFile comes back each
 * time without leaking. EveryKind writes the valid file with SaveMirrorFile, the Mutator derives a
 * variant from its bytes, and each variant is loaded twice so that the allocation counts after
 * both loads can be compared. Whether a load succeeds does not matter here.
 */
#include "config/common/mirror_entry.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/library_start.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file_system.h"
#include "tests/support/disk.h"
#include "tests/support/mutator.h"

#include <doctest/doctest.h>
#include <string>

namespace {

// Keeps the library started for as long as the object lives. It is declared first in the test case
// so that it is destroyed last, after the objects that need the library. A copy would release the
// library twice, so copying is deleted.
struct Foundation {
    Foundation() { REQUIRE(LibraryInitialisations(0, 0) == 1); }
    Foundation(const Foundation&) = delete;
    ~Foundation() { LibraryRelease(); }
};

// Creates the file object and opens it, ending the test if either step fails. The descriptor is
// given back on return, while the file lives on with the caller.
KVLent<KVFile> OpenedFile(const std::string& path, bool write)
{
    const KVLent<KVFileDescriptor> descriptor(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str())));
    REQUIRE(descriptor);
    // The casts give both branches of the conditional the same pointer type, without which it
    // would not compile.
    KVLent<KVFile> file(write ? static_cast<KVFile*>(Get_FileSystem()->CreateKVFileWrite(descriptor.get()))
                              : static_cast<KVFile*>(Get_FileSystem()->CreateKVFileRead(descriptor.get())));
    REQUIRE(file);
    REQUIRE((write ? file->OpenWriteCreate() : file->OpenRead()) == 1);
    return file;
}

// A mirror file with an entry of every kind, as a master installation saves it.
std::string EveryKind(const testing::ScratchDirectory& scratch)
{
    KVArrayKVString path;
    path.Add(KVString("General"));
    path.Add(KVString("Directories"));
    KVListKVString list;
    for (const char* text : {"b", "", "a"})
        list.AddTail(KVString(text));
    KVMemory memory;
    REQUIRE(memory.CopyIn("\x01\x00\x02", 3) == 1);
    testing::MakeDirectories(scratch / "docs");
    const KVLent<KVFileDescriptor> descriptor(
        Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString((scratch / "readme.txt").c_str())));
    const KVLent<KVDirectory> directory(
        Get_FileSystem()->CreateKVDirectoryFromPath(KVString((scratch / "docs").c_str()), 0));
    // The extra parentheses turn the condition into a single bool, since doctest cannot take apart
    // an expression with && in it.
    REQUIRE((descriptor && directory));

    KVArrayLPKVFirst entries(1);
    const auto add = [&entries] {
        auto* entry = new KVMirrorRegEntry;
        entries.Add(entry);
        return entry;
    };
    // The entry takes over this block and frees it, so it has to come from the library's counted
    // allocator and is not freed here.
    auto* bytes = static_cast<unsigned char*>(KVAllocCounted(2));
    bytes[0] = 0xFF;
    bytes[1] = 0;
    add()->SetUnknowData(KVMirrorRegSet, path, "unknown", 2, bytes);
    add()->SetLongData(KVMirrorRegSet, path, "long", 0xFFFFFFFF);
    add()->SetLongLittleEndianData(KVMirrorRegSet, path, "little", -2);
    add()->SetLongBigEndianData(KVMirrorRegSet, path, "big", 0x01020304);
    add()->SetStringData(KVMirrorRegSet, path, "text", "Kelvora");
    add()->SetListStringData(KVMirrorRegSet, path, "list", list);
    add()->SetInListStringData(KVMirrorRegSet, path, "agent", "agent.dll");
    add()->SetKVMemoryData(KVMirrorRegSet, path, "memory", memory);
    add()->SetFileDescData(KVMirrorRegSet, path, "file", *descriptor);
    add()->SetDirectoryData(KVMirrorRegSet, path, "directory", *directory);
    add()->SetStringData(KVMirrorRegDelete, path, "gone", "not stored");
    {
        // The inner scope gives the file back before its bytes are read from disk below.
        const KVLent<KVFile> file = OpenedFile(scratch / "every.mir", true);
        REQUIRE(SaveMirrorFile(static_cast<KVFileWrite*>(file.get()), entries) == KVTrue);
    }
    return testing::ReadBytes(scratch / "every.mir");
}

} // namespace

TEST_CASE("damaged mirror files load or fail without harm, and leak nothing")
{
    const Foundation foundation;
    const testing::ScratchDirectory scratch;
    testing::Mutator mutator({EveryKind(scratch)}, 20261229);
    const unsigned count = testing::MutationCount(1000);
    const std::string path = scratch / "damaged.mir";
    for (unsigned i = 0; i < count; ++i) {
        CAPTURE(i);
        testing::WriteBytes(path, mutator.Next());
        // The first load may fill the library's caches (file types, volumes); a second must give all back.
        std::uint32_t outstanding[2] = {};
        for (std::uint32_t& after : outstanding) {
            {
                // Entries and file belong to the inner block, so both are gone before the
                // allocations are counted. The result of the load is dropped because damage may
                // also yield a file that still loads.
                KVArrayLPKVFirst entries(1);
                const KVLent<KVFile> file = OpenedFile(path, false);
                (void)LoadMirrorFile(static_cast<KVFileRead*>(file.get()), entries);
            }
            after = GetAllocCount() - GetFreeCount();
        }
        // Comparing the two loads with each other, rather than with a count taken beforehand,
        // keeps filled caches from looking like leaks.
        CHECK(outstanding[1] == outstanding[0]);
    }
    MESSAGE(count << " damaged mirror files loaded");
}
