/*
 * Pins down the mirror file format and the behaviour of KVMirrorRegEntry by saving and loading
 * real files in a scratch directory. Literal byte strings fix the layout, so a change that alters
 * saving and loading alike is still noticed. Further cases cut files short, give them impossible
 * counts, refill and assign entries, and look up the stored time stamp in the registry. Entries
 * are held through base pointers in a KVArrayLPKVFirst, and EntryAt turns them back into their
 * real type.
 */
#include "config/common/mirror_entry.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/library_start.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/win32.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Starts the library for one test case and releases it at the end. It has to be the first local,
// so that entries, lists and files declared after it are destroyed while the library is still up.
struct Foundation {
    Foundation() { REQUIRE(LibraryInitialisations(0, 0) == 1); }
    Foundation(const Foundation&) = delete;
    ~Foundation() { LibraryRelease(); }
};

KVLent<KVFileDescriptor> Descriptor(const std::string& path)
{
    KVLent<KVFileDescriptor> descriptor(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str())));
    REQUIRE(descriptor);
    return descriptor;
}

// The file is given back when the function returns, so a caller can read the saved bytes right
// afterwards.
KVBool Save(const std::string& path, KVArrayLPKVFirst& entries)
{
    const auto descriptor = Descriptor(path);
    const KVLent<KVFile> file(Get_FileSystem()->CreateKVFileWrite(descriptor.get()));
    REQUIRE(file);
    REQUIRE(file->OpenWriteCreate() == 1);
    return SaveMirrorFile(static_cast<KVFileWrite*>(file.get()), entries);
}

// Failing to create or open the file ends the test, so a KVFalse from here means that
// LoadMirrorFile refused the content.
KVBool Load(const std::string& path, KVArrayLPKVFirst& entries)
{
    const auto descriptor = Descriptor(path);
    const KVLent<KVFile> file(Get_FileSystem()->CreateKVFileRead(descriptor.get()));
    REQUIRE(file);
    REQUIRE(file->OpenRead() == 1);
    return LoadMirrorFile(static_cast<KVFileRead*>(file.get()), entries);
}

// The cast is unchecked: the array must hold KVMirrorRegEntry objects and index must be below its
// size. The reference stays good no longer than the entry it refers to.
KVMirrorRegEntry& EntryAt(const KVArrayLPKVFirst& entries, int index)
{
    return *static_cast<KVMirrorRegEntry*>(entries.GetAt(index));
}

void Fill(KVArrayKVString& path, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        path.Add(KVString(name));
}

std::vector<std::string> Names(const KVArrayKVString& path)
{
    std::vector<std::string> names;
    for (int index = 0; index < path.GetSize(); ++index)
        names.emplace_back(path.GetAt(index));
    return names;
}

std::vector<std::string> Texts(const KVListKVString& list)
{
    std::vector<std::string> texts;
    // GetNext returns the text at the position and moves the position on, which is why the loop
    // header has no step; after the last text the position is null.
    for (KVPosition position = list.GetHeadPosition(); position;)
        texts.emplace_back(list.GetNext(position));
    return texts;
}

// Copies by length, so zero bytes inside the data survive. The block is meant to be handed to an
// entry, which frees it later, and so it is taken from KVAllocCounted.
unsigned char* CountedBytes(std::string_view bytes)
{
    auto* block = static_cast<unsigned char*>(KVAllocCounted(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// Blocks allocated and not yet freed. Tests compare two such counts, since the absolute number
// also includes what the library itself holds.
std::uint32_t Outstanding()
{
    return GetAllocCount() - GetFreeCount();
}

// The header: tag, label, the double 4.0.
constexpr std::string_view kHeader = "\x03\x00"
                                     "4.0"
                                     "\x03\x00"
                                     "4.0"
                                     "\x00\x00\x00\x00\x00\x00\x10\x40"sv;
// One entry setting the number 42 as "Value" under General#Key, stamped with day 0x12345678, second 3600.
constexpr std::string_view kNumberEntry = "\xD6\xFF\xFF\xFF"
                                          "\x78\x56\x34\x12"
                                          "\x10\x0E\x00\x00"
                                          "\x02\x00\x00\x00"
                                          "\x07\x00"
                                          "General"
                                          "\x03\x00"
                                          "Key"
                                          "\x05\x00"
                                          "Value"
                                          "\x00\x00\x00\x00"
                                          "\x02\x00\x00\x00"
                                          "\x2A\x00\x00\x00"sv;

std::string OneEntryFile()
{
    // The sv suffix keeps the zero bytes, where a plain literal would end at the first one. The
    // file comes to 18 bytes of header, 4 of entry count and 49 for the entry, 71 in all. Numbers
    // are stored low byte first, so 10 0E 00 00 reads as 0x0E10 = 3600, and strings carry a 16-bit
    // length and no closing zero.
    return std::string(kHeader) + std::string("\x01\x00\x00\x00"sv) + std::string(kNumberEntry);
}

} // namespace

TEST_CASE("a mirror file reads from its literal bytes and is written back byte for byte")
{
    const Foundation foundation;
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "in.mir", OneEntryFile());

    KVArrayLPKVFirst entries(1);
    REQUIRE(Load(scratch / "in.mir", entries) == KVTrue);
    REQUIRE(entries.GetSize() == 1);
    const KVMirrorRegEntry& entry = EntryAt(entries, 0);
    CHECK(entry.GetTimeStamp().GetDayNumber() == 0x12345678);
    CHECK(entry.GetTimeStamp().GetSeconds() == 3600);
    CHECK(Names(entry.GetPath()) == std::vector<std::string>{"General", "Key"});
    CHECK(entry.GetName() == "Value");
    CHECK(entry.GetOperation() == KVMirrorRegSet);
    CHECK(entry.GetKind() == KVMirrorLong);
    CHECK(entry.GetNumber() == 42);

    REQUIRE(Save(scratch / "out.mir", entries) == KVTrue);
    // Equal bytes also show that saving writes the entry's own time stamp and does not put in the
    // current time.
    CHECK(testing::ReadBytes(scratch / "out.mir") == OneEntryFile());
}

TEST_CASE("every kind of entry survives a save and a load, and the file a second save")
{
    const Foundation foundation;
    const testing::ScratchDirectory scratch;
    testing::MakeDirectories(scratch / "docs");
    KVArrayKVString path;
    Fill(path, {"General", "Directories"});
    KVListKVString list;
    // The order is deliberately not sorted and one text is empty, so that sorting the list or
    // dropping empty texts would be noticed.
    for (const char* text : {"b", "", "a"})
        list.AddTail(KVString(text));
    KVMemory memory;
    REQUIRE(memory.CopyIn("\x01\x00\x02", 3) == 1);
    const auto descriptor = Descriptor(scratch / "readme.txt");
    const KVLent<KVDirectory> directory(
        Get_FileSystem()->CreateKVDirectoryFromPath(KVString((scratch / "docs").c_str()), 0));
    REQUIRE(directory);

    KVArrayLPKVFirst entries(1);
    const auto add = [&entries] {
        auto* entry = new KVMirrorRegEntry;
        entries.Add(entry);
        return entry;
    };
    // The order of these calls fixes the indices 0 to 11 used in the checks below; a new kind
    // belongs at the end, or the indices must be moved along.
    add()->SetUnknowData(KVMirrorRegSet, path, "unknown", 2, CountedBytes("\xFF\x00"sv));
    // A value of no bytes is passed as size 0 with a null pointer, and must come back the same
    // way.
    add()->SetBinaryData(KVMirrorRegSet, path, "empty", 0, nullptr);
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

    REQUIRE(Save(scratch / "first.mir", entries) == KVTrue);
    KVArrayLPKVFirst loaded(1);
    REQUIRE(Load(scratch / "first.mir", loaded) == KVTrue);
    REQUIRE(loaded.GetSize() == entries.GetSize());
    for (int index = 0; index < loaded.GetSize(); ++index) {
        const KVMirrorRegEntry &written = EntryAt(entries, index), &read = EntryAt(loaded, index);
        CAPTURE(static_cast<const char*>(written.GetName()));
        CHECK(read.GetName() == written.GetName());
        CHECK(Names(read.GetPath()) == Names(written.GetPath()));
        CHECK(read.GetOperation() == written.GetOperation());
        // A result of 0 means that the two stamps are equal.
        CHECK(read.GetTimeStamp().CompareTo(written.GetTimeStamp()) == 0);
    }
    // The length 2 is given explicitly because the second byte is zero, and a view made from the
    // pointer alone would end before it.
    CHECK(std::string_view(reinterpret_cast<const char*>(EntryAt(loaded, 0).GetBytes()), 2) == "\xFF\x00"sv);
    CHECK(EntryAt(loaded, 1).GetNumber() == 0);
    CHECK(EntryAt(loaded, 1).GetBytes() == nullptr);
    CHECK(EntryAt(loaded, 2).GetNumber() == 0xFFFFFFFF);
    // The -2 given above reads back as an unsigned 32-bit number: 2^32 - 2 = 0xFFFFFFFE.
    CHECK(EntryAt(loaded, 3).GetNumber() == 0xFFFFFFFE);
    // The number is the same as the one set; that it was marked big-endian does not turn its bytes
    // round for the caller.
    CHECK(EntryAt(loaded, 4).GetNumber() == 0x01020304);
    CHECK(*EntryAt(loaded, 5).GetText() == "Kelvora");
    CHECK(Texts(*EntryAt(loaded, 6).GetList()) == std::vector<std::string>{"b", "", "a"});
    CHECK(EntryAt(loaded, 7).GetKind() == KVMirrorInListString);
    CHECK(EntryAt(loaded, 8).GetMemory()->Compare("\x01\x00\x02", 3) == 0);
    CHECK(*EntryAt(loaded, 9).GetFileDescriptor() == *descriptor);
    KVString directoryPath;
    REQUIRE(EntryAt(loaded, 10).GetDirectory()->GetFullPath(directoryPath) == 1);
    CHECK(std::string(directoryPath) == scratch / "docs");
    // A removal keeps its path and name but carries neither kind nor value.
    CHECK(EntryAt(loaded, 11).GetOperation() == KVMirrorRegDelete);
    CHECK(EntryAt(loaded, 11).GetKind() == KVMirrorUnknown);
    CHECK(EntryAt(loaded, 11).GetText() == nullptr);

    REQUIRE(Save(scratch / "second.mir", loaded) == KVTrue);
    // Saving what was loaded must give the same file, which also covers fields that have no check
    // of their own above.
    CHECK(testing::ReadBytes(scratch / "second.mir") == testing::ReadBytes(scratch / "first.mir"));
}

TEST_CASE("an empty mirror file is the header and a count of 0")
{
    const Foundation foundation;
    const testing::ScratchDirectory scratch;
    KVArrayLPKVFirst none(1);
    REQUIRE(Save(scratch / "empty.mir", none) == KVTrue);
    // That makes 22 bytes: the 18 of the header and a 32-bit zero.
    CHECK(testing::ReadBytes(scratch / "empty.mir") == std::string(kHeader) + std::string("\0\0\0\0"sv));
    KVArrayLPKVFirst loaded(1);
    CHECK(Load(scratch / "empty.mir", loaded) == KVTrue);
    CHECK(loaded.GetSize() == 0);
}

TEST_CASE("a truncated mirror file fails and keeps only the entries read whole")
{
    const Foundation foundation;
    const testing::ScratchDirectory scratch;
    const std::string twoEntries = std::string(kHeader) + std::string("\x02\x00\x00\x00"sv) +
                                   std::string(kNumberEntry) + std::string(kNumberEntry);
    // 18 + 4 + 49 = 71, the length at which the first entry is complete. The whole file has 120
    // bytes.
    const std::size_t firstEnd = kHeader.size() + 4 + kNumberEntry.size();
    // Tries each length from 0 to 119. The full 120 is left out because that file would load.
    for (std::size_t length = 0; length < twoEntries.size(); ++length) {
        CAPTURE(length);
        testing::WriteBytes(scratch / "cut.mir", std::string_view(twoEntries).substr(0, length));
        KVArrayLPKVFirst entries(1);
        CHECK(Load(scratch / "cut.mir", entries) == KVFalse);
        // With 70 bytes the first entry lacks its last byte and the array stays empty; with 71 it
        // is kept, although the load as a whole still returns KVFalse because the second entry is
        // missing.
        CHECK(entries.GetSize() == (length >= firstEnd ? 1 : 0));
    }
}

TEST_CASE("counts that the rest of a mirror file cannot hold are refused")
{
    const Foundation foundation;
    const testing::ScratchDirectory scratch;
    // The last 8 bytes of the entry are its kind and its number. Cutting them off leaves 41 bytes
    // that end with the operation, to which the cases add another kind and a byte count of their
    // own.
    const std::string entryStart(kNumberEntry.substr(0, kNumberEntry.size() - 8));
    // The counts are 0x7FFFFFFF entries, 0x7FFFFFFF bytes, -2 bytes and 0x0FFFFFFF path names. The
    // path count sits at offset 12 of the entry, after three 4-byte numbers, so the last case
    // replaces bytes 12 to 15 and keeps what follows.
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"an entry count far beyond the file", std::string("\xFF\xFF\xFF\x7F"sv) + std::string(kNumberEntry)},
        {"a byte count beyond the file",
         std::string("\x01\x00\x00\x00"sv) + entryStart + std::string("\x01\x00\x00\x00\xFF\xFF\xFF\x7F"sv)},
        {"a negative byte count",
         std::string("\x01\x00\x00\x00"sv) + entryStart + std::string("\x01\x00\x00\x00\xFE\xFF\xFF\xFF"sv) + "xx"},
        {"a path count beyond the file", std::string("\x01\x00\x00\x00"sv) + std::string(kNumberEntry.substr(0, 12)) +
                                             std::string("\xFF\xFF\xFF\x0F"sv) + std::string(kNumberEntry.substr(16))},
    };
    // Taken outside the loop and compared after it, when the arrays are gone, so a block left
    // behind by any of the refused loads shows up.
    const std::uint32_t before = Outstanding();
    for (const auto& [what, body] : cases) {
        CAPTURE(what);
        testing::WriteBytes(scratch / "bad.mir", std::string(kHeader) + body);
        KVArrayLPKVFirst entries(1);
        CHECK(Load(scratch / "bad.mir", entries) == KVFalse);
        // The first case does contain one whole entry, yet the array must stay empty: the entry
        // count is refused before an entry is read. A truncated file with a believable count, by
        // contrast, keeps its complete entries.
        CHECK(entries.GetSize() == 0);
    }
    CHECK(Outstanding() == before);
}

TEST_CASE("filling an entry again or assigning one replaces its values and frees the old ones")
{
    const Foundation foundation;
    KVArrayKVString first, second;
    Fill(first, {"General"});
    Fill(second, {"Setup", "Shared"});
    KVListKVString list;
    list.AddTail(KVString("one"));
    KVMirrorRegEntry entry, copy;
    entry.SetListStringData(KVMirrorRegSet, first, "list", list);
    copy.SetListStringData(KVMirrorRegSet, first, "list", list);
    // The baseline is two entries that each hold the same list. The case brings both back to that
    // state at the end, so an equal count means that the values held in between were freed.
    const std::uint32_t twoLists = Outstanding();

    entry.SetBinaryData(KVMirrorRegDelete, second, "flag", 1, CountedBytes("\x01"sv));
    CHECK(Names(entry.GetPath()) == std::vector<std::string>{"Setup", "Shared"});
    CHECK(entry.GetName() == "flag");
    CHECK(entry.GetOperation() == KVMirrorRegDelete);
    // In memory a delete entry keeps the kind and bytes it was given; it is saving that drops
    // them.
    CHECK(entry.GetKind() == KVMirrorBinary);
    CHECK(entry.GetList() == nullptr);
    // For binary data the number is the count of bytes, here 1.
    CHECK(entry.GetNumber() == 1);

    copy = entry;
    CHECK(Names(copy.GetPath()) == Names(entry.GetPath()));
    CHECK(copy.GetName() == "flag");
    CHECK(copy.GetKind() == KVMirrorBinary);
    CHECK(copy.GetList() == nullptr);
    REQUIRE(copy.GetBytes() != nullptr);
    // The assignment has to copy the bytes. If both entries shared one block, each would free it.
    CHECK(copy.GetBytes() != entry.GetBytes());
    CHECK(copy.GetBytes()[0] == 1);
    KVMirrorRegEntry& same = copy;
    // Self-assignment must leave the value in place. Freeing the old bytes before copying would
    // lose them, since source and target are the same object.
    copy = same;
    REQUIRE(copy.GetBytes() != nullptr);
    CHECK(copy.GetBytes()[0] == 1);
    CHECK(Names(copy.GetPath()) == std::vector<std::string>{"Setup", "Shared"});

    // Passes through one more kind, so that replacing bytes by a text and a text by a list is
    // counted as well.
    copy.SetStringData(KVMirrorRegSet, first, "text", "replaced");
    entry.SetListStringData(KVMirrorRegSet, first, "list", list);
    copy.SetListStringData(KVMirrorRegSet, first, "list", list);
    CHECK(Outstanding() == twoLists);
}

TEST_CASE("the time stamp is stored in the configuration's top as its day number and second, eight bytes")
{
    const Foundation foundation;
    // Clears the whole Software\Kelvora branch of the machine's registry, so the value found below
    // can only come from SetTimeStamp. The same call at the end removes it again, and nothing
    // stored there survives a run.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
    KVDateTime time;
    time.SetDayNumber(0x12345678);
    time.SetSeconds(3600);
    REQUIRE(SetTimeStamp(time) == KVTrue);

    HKEY key = nullptr;
    REQUIRE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kelvora\\Kelvo Configuration", 0, KEY_READ, &key) ==
            ERROR_SUCCESS);
    // The buffer is larger than the 8 bytes expected, so a value a little too long is read as well
    // and fails on its size.
    char bytes[16] = {};
    DWORD type = 0, size = sizeof bytes;
    const LONG read = RegQueryValueExA(key, "TimeStamp", nullptr, &type, reinterpret_cast<BYTE*>(bytes), &size);
    // The key is closed before the result is tested, because a failing REQUIRE would leave the
    // case with the key still open.
    RegCloseKey(key);
    REQUIRE(read == ERROR_SUCCESS);
    CHECK(type == REG_BINARY);
    // Day number first, then the second, both low byte first: 0x12345678 becomes 78 56 34 12 and
    // 3600 becomes 10 0E 00 00, as in an entry of a mirror file.
    CHECK(std::string_view(bytes, size) == "\x78\x56\x34\x12\x10\x0E\x00\x00"sv);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
}
