/*
 * Exercises file objects, and the free functions for copying, moving, deleting, timing and
 * listing, on real files in a scratch directory. Each result is checked twice where possible: by
 * the returned status, and by reading the bytes back independently. Hold opens a file the way
 * another program would, and the scope of its handle decides how long the file stays locked. Many
 * checks are about failure, where the files must be left as they were.
 */
#include "foundation/core/containers/list.h"
#include "foundation/services/files/file.h"
#include "platform/win32/handles.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <string>
#include <vector>

using testing::FileAt;
using testing::ReadBytes;
using testing::Text;
using testing::WriteBytes;

namespace {

// Another program's hold on a file: share says what it lets others do meanwhile.
UniqueHandle Hold(const std::string& path, DWORD access, DWORD share)
{
    // The file stays held for as long as the returned handle lives, so callers put it in a block
    // that ends where the lock should. OPEN_EXISTING means that a wrong path fails instead of
    // creating a file.
    UniqueHandle handle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
    REQUIRE_MESSAGE(handle, path);
    return handle;
}

// Fills with letters seven apart: a, h, o, v, c and so on. As 7 and 26 share no factor, the
// letters repeat only after 26 bytes. A block of 2048 is not a multiple of 26, so a lost or
// swapped block would show.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i * 7 % 26);
    return bytes;
}

void SetWriteTime(const std::string& path, WORD year)
{
    // Noon on 15 June of the given year, in universal time. The third value is the day of the
    // week, which SystemTimeToFileTime ignores.
    const SYSTEMTIME system{year, 6, 0, 15, 12, 0, 0, 0};
    FILETIME time;
    REQUIRE(SystemTimeToFileTime(&system, &time));
    const UniqueHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    // The null pointers leave the creation and last access times as they are.
    REQUIRE(SetFileTime(file.Get(), nullptr, nullptr, &time));
}

std::vector<std::string> Listed(const std::string& directory, int cut)
{
    KVListKVString names;
    // An entry left over from earlier use. It must be gone afterwards, also when the listing
    // fails, so an empty result shows that the list was cleared.
    names.AddTail("stale");
    ListDirectory(directory.c_str(), nullptr, 0, cut, names);
    std::vector<std::string> out;
    for (KVPosition position = names.GetHeadPosition(); position;)
        out.push_back(Text(names.GetNext(position)));
    // The system decides the listing order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_CASE("a file opens only from the closed state and must be closed or reset before it opens again")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    KVFile file(*FileAt(scratch / "later.txt"));
    CHECK(file.GetState() == KVFileStateClosed);
    CHECK(file.Size() == 0);
    // Constructing the object does not touch the disk; opening the absent file does, and moves it
    // to the error state. Size tells the two states apart: 0 when closed, -1 after an error.
    CHECK(file.OpenRead() == 0);
    CHECK(file.GetState() == KVFileStateError);
    CHECK(file.Size() == -1);

    WriteBytes(scratch / "later.txt", "now here");
    // The error sticks: the file exists by now, but opening is refused until ResetError. A second
    // reset has nothing to clear and returns 0.
    CHECK(file.OpenRead() == 0);
    CHECK(file.ResetError() == 1);
    CHECK(file.ResetError() == 0);
    CHECK(file.OpenRead() == 1);
    // Refused because the file is open, and without harm: the state stays at reading and the read
    // below works.
    CHECK(file.OpenWriteCreate() == 0);
    CHECK(file.GetState() == KVFileStateRead);
    char bytes[32] = {};
    // Asks for 32 bytes and gets the 8 that exist. The zeroed buffer terminates the text.
    CHECK(file.ReadUpToSize(bytes, sizeof bytes) == 8);
    CHECK(std::string(bytes) == "now here");
    CHECK(file.Close() == 1);
    CHECK(file.GetState() == KVFileStateClosed);
    // Closing a closed file is itself an error and changes the state.
    CHECK(file.Close() == 0);
    CHECK(file.GetState() == KVFileStateError);
    // The two reads report failure differently: Read returns 0, ReadUpToSize returns -1.
    CHECK(file.Read(bytes, 4) == 0);
    CHECK(file.ReadUpToSize(bytes, 4) == -1);
}

TEST_CASE("writes go to a new file, or append to an existing one that they never create")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    const std::string path = scratch / "log.txt";
    {
        // For this class Open means append. It fails on an absent file and must not leave an empty
        // one behind.
        KVFileWrite append(*FileAt(path));
        CHECK(append.Open() == 0);
        CHECK(!testing::Exists(path));
    }
    {
        // There is no Close here; the end of the block has to release the file so that the next
        // block can open it and append.
        KVFileWrite create(*FileAt(path));
        CHECK(create.OpenWriteCreate() == 1);
        CHECK(create.Write("first ", 6) == 6);
        char byte;
        CHECK(create.Read(&byte, 1) == 0);
        CHECK(create.OpenRead() == 0);
    }
    {
        KVFileWrite append(*FileAt(path));
        CHECK(append.Open() == 1);
        CHECK(append.GetState() == KVFileStateAppend);
        CHECK(append.Write("second", 6) == 6);
    }
    CHECK(ReadBytes(path) == "first second");

    KVFileRead reader(*FileAt(path));
    // Refusing a mode that writes does not put the reader into the error state, since Open
    // succeeds right after without a reset.
    CHECK(reader.OpenWriteCreate() == 0);
    CHECK(reader.OpenReadWrite() == 0);
    CHECK(reader.Open() == 1);
    CHECK(reader.Write("x", 1) == 0);
    // The file has 12 bytes, so six back from the end is position 6. A seek before the start
    // returns -1.
    CHECK(reader.SeekFromEnd(-6) == 6);
    CHECK(reader.GetPosition() == 6);
    CHECK(reader.SeekToEnd() == 12);
    CHECK(reader.SeekFromStart(-1) == -1);
    CHECK(ReadBytes(path) == "first second");

    // The reader above is still open, so its way of opening the file must let others write. A
    // plain KVFile opens for both reading and writing.
    KVFile both(*FileAt(path));
    CHECK(both.Open() == 1);
    CHECK(both.GetState() == KVFileStateReadWrite);
    // Writing at position 6 replaces the six bytes of second in place and leaves the length at 12.
    CHECK(both.SeekFromStart(6) == 6);
    CHECK(both.Write("SECOND", 6) == 6);
    CHECK(both.Close() == 1);
    CHECK(ReadBytes(path) == "first SECOND");
    KVFileRecord record(both.GetKVFileDescriptor());
    REQUIRE(FileOpen(record) == 1);
    // Changing the size must not move the position: it is 2 before and after, while the length
    // drops from 12 to 5.
    CHECK(FileSeekStart(record, 2) == 2);
    CHECK(FileChangeSize(record, 5) == 1);
    CHECK(FilePosition(record) == 2);
    CHECK(FileLength(record) == 5);
    CHECK(FileClose(record) == 1);
    CHECK(ReadBytes(path) == "first");
}

TEST_CASE("a copy never truncates: not onto itself, not from a failed read, not into a missing directory")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    // 2348 bytes, not a multiple of 2048, so the copy has to deal with a short last part.
    const std::string source = scratch / "source.dat", contents = Pattern(2048 + 300);
    WriteBytes(source, contents);

    // The target comes first, then the source, as in FileCopy.
    const auto copy = [](const std::string& target, const std::string& from) {
        return FileCopy(*FileAt(target), *FileAt(from)).GetStatus();
    };
    CHECK(copy(scratch / "copy.dat", source) == 1);
    CHECK(ReadBytes(scratch / "copy.dat") == contents);

    // The same file under other names.
    for (const std::string& self : {source, scratch / "SOURCE.DAT", scratch / ".\\source.dat"}) {
        CAPTURE(self);
        // Opening the target for a fresh write would empty the source before it was read, so each
        // spelling has to be recognised as the same file.
        CHECK(copy(self, source) == 0);
        CHECK(ReadBytes(source) == contents);
    }

    // Held open by a writer that lets others read: copied whole, block by block if need be.
    {
        const UniqueHandle writer = Hold(source, GENERIC_WRITE, FILE_SHARE_READ);
        CHECK(copy(scratch / "locked.dat", source) == 1);
        CHECK(ReadBytes(scratch / "locked.dat") == contents);
    }
    // Held with no sharing at all: nothing to copy, and the old target stays as it was.
    WriteBytes(scratch / "old.dat", "old");
    {
        const UniqueHandle owner = Hold(source, GENERIC_READ, 0);
        CHECK(copy(scratch / "old.dat", source) == 0);
    }
    CHECK(ReadBytes(scratch / "old.dat") == "old");

    CHECK(copy(scratch / "missing\\copy.dat", source) == 0);
    CHECK(copy(scratch / "new.dat", scratch / "absent.dat") == 0);
    // A failed copy must not leave an empty target behind.
    CHECK(!testing::Exists(scratch / "new.dat"));

    WriteBytes(scratch / "readonly.dat", "keep");
    REQUIRE(SetFileAttributesA((scratch / "readonly.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    // The read-only target is not overwritten, and the copy does not clear the attribute to get
    // its way as a delete does.
    CHECK(copy(scratch / "readonly.dat", source) == 0);
    CHECK(ReadBytes(scratch / "readonly.dat") == "keep");
}

TEST_CASE("a move renames on one drive and otherwise copies and deletes, never losing the file")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    testing::MakeDirectories(scratch / "a");
    testing::MakeDirectories(scratch / "b");
    const std::string contents = Pattern(5000);
    const auto move = [](const std::string& target, const std::string& from) {
        return FileMove(*FileAt(target), *FileAt(from)).GetStatus();
    };

    WriteBytes(scratch / "a\\x", contents);
    // Both paths begin with the same drive letter, so this one is a rename.
    CHECK(move(scratch / "b\\x", scratch / "a\\x") == 1);
    CHECK(ReadBytes(scratch / "b\\x") == contents);
    CHECK(!testing::Exists(scratch / "a\\x"));

    // A lower-case drive letter takes the copy and the delete.
    std::string lower = scratch / "a\\y";
    // Takes for granted that the scratch directory is on drive C. The drive letters are compared
    // with their case, so c and C count as two drives although the file system sees one.
    lower[0] = 'c';
    CHECK(move(lower, scratch / "b\\x") == 1);
    CHECK(ReadBytes(scratch / "a\\y") == contents);
    CHECK(!testing::Exists(scratch / "b\\x"));

    // The same file by another spelling is left alone, on either path.
    CHECK(move(lower, scratch / "a\\y") == 0);
    // The line before took the copy, this one the rename. If copying a file onto itself counted as
    // success, the delete that follows would lose it.
    CHECK(move(scratch / "A\\Y", scratch / "a\\y") == 0);
    CHECK(ReadBytes(scratch / "a\\y") == contents);

    // On one drive an existing target is refused; both stay.
    WriteBytes(scratch / "b\\z", "other");
    CHECK(move(scratch / "b\\z", scratch / "a\\y") == 0);
    CHECK(ReadBytes(scratch / "b\\z") == "other");
    CHECK(ReadBytes(scratch / "a\\y") == contents);

    // A source that cannot be read whole is not deleted.
    {
        const UniqueHandle owner = Hold(scratch / "a\\y", GENERIC_READ, 0);
        // The lower-case letter selects the copy. That fails on the locked source, so the delete
        // must not follow.
        CHECK(move(lower + "2", scratch / "a\\y") == 0);
    }
    CHECK(ReadBytes(scratch / "a\\y") == contents);

    // The arguments run the other way from FileMove: the old name first, then the new one.
    CHECK(FileRename(*FileAt(scratch / "a\\y"), *FileAt(scratch / "a\\renamed")) == 1);
    CHECK(ReadBytes(scratch / "a\\renamed") == contents);
}

TEST_CASE("deleting clears a read-only attribute, but a file in use stays")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    const std::string path = scratch / "ro.txt";
    WriteBytes(path, "read only");
    REQUIRE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK(FileCanRead(*FileAt(path)));
    // The read-only attribute decides this answer, yet the delete below succeeds.
    CHECK(!FileCanWrite(*FileAt(path)));
    CHECK(FileDelete(*FileAt(path)) == 1);
    CHECK(!testing::Exists(path));
    CHECK(FileDelete(*FileAt(path)) == 0);
    // The error code of the failed delete must still be readable by the caller.
    CHECK(GetLastError() == ERROR_FILE_NOT_FOUND);

    WriteBytes(path, "in use");
    {
        const UniqueHandle owner = Hold(path, GENERIC_READ, 0);
        CHECK(FileDelete(*FileAt(path)) == 0);
        // While another handle denies sharing, the file counts as not present although it is on
        // the disk. Once the block ends it is present again.
        CHECK(!FilePresent(*FileAt(path)));
    }
    CHECK(ReadBytes(path) == "in use");
    CHECK(FilePresent(*FileAt(path)));
    CHECK(!FilePresent(*FileAt(scratch / "absent")));
    // A directory is not a present file; IsDirectoryOf is the call that recognises it.
    CHECK(!FilePresent(*FileAt(scratch.Path())));
    CHECK(IsDirectoryOf(*FileAt(scratch.Path())) == 1);
    CHECK(IsDirectoryOf(*FileAt(path)) == 0);
    CHECK(!FileCanRead(*FileAt(scratch / "absent")));
}

TEST_CASE("file times: universal last write, comparisons that fail towards older")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    const std::string a = scratch / "a.txt", b = scratch / "b.txt";
    WriteBytes(a, "a");
    WriteBytes(b, "b");
    SetWriteTime(a, 1999);
    SetWriteTime(b, 1999);
    // Equal times do not count as older.
    CHECK(!FileIsOlder(*FileAt(a), *FileAt(b)));
    SetWriteTime(b, 1998);
    // Asks whether the second file is older than the first: b is from 1998 and a from 1999.
    // IsOlder below takes its arguments in the opposite order.
    CHECK(FileIsOlder(*FileAt(a), *FileAt(b)));
    CHECK(!FileIsOlder(*FileAt(b), *FileAt(a)));
    CHECK(Get_FileSystem()->IsOlder(FileAt(b).get(), FileAt(a).get()));
    // When a time cannot be read, both functions answer yes, whichever way round they compare.
    CHECK(FileIsOlder(*FileAt(a), *FileAt(scratch / "absent")));
    CHECK(Get_FileSystem()->IsOlder(FileAt(a).get(), FileAt(scratch / "absent").get()));

    KVFileTimeRecord time;
    // Universal time, so the hour can be checked exactly.
    CHECK(FileAt(b)->GetFileTime(time) == 1);
    CHECK(time.m_year == 1998);
    CHECK(time.m_month == 6);
    CHECK(time.m_day == 15);
    CHECK(time.m_hour == 12);
    KVFileTimeRecord local;
    CHECK(FileAt(b)->GetLastWriteTime(local) == 1);
    // Just the year is checked, because no time zone can move the middle of June into another
    // year.
    CHECK(local.m_year == 1998);
    CHECK(FileAt(b)->GetCreationTime(local) == 1);
    CHECK(FileAt(scratch / "absent")->GetLastAccessTime(local) == 0);
    CHECK(FileAt(scratch / "absent")->GetFileTime(local) == 0);
}

TEST_CASE("listing, cutting names at their dot, and removing a flat directory")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    WriteBytes(scratch / "readme.txt", "r");
    WriteBytes(scratch / "setup.inb", "s");
    testing::MakeDirectories(scratch / "sub");
    // With a cut of 0 the names come whole, with . and .. among them. With 1 each name ends at its
    // first dot, as readme.txt becomes readme, and those two entries are left out.
    CHECK(Listed(scratch.Path(), 0) == std::vector<std::string>{".", "..", "readme.txt", "setup.inb", "sub"});
    CHECK(Listed(scratch.Path(), 1) == std::vector<std::string>{"readme", "setup", "sub"});
    CHECK(Listed(scratch / "absent", 0).empty());
    // Over 300 characters is more than the classic Windows path limit of 260. The result must be
    // empty rather than a listing of a shortened path.
    CHECK(Listed(scratch.Path() + std::string(300, 'x'), 0).empty());

    // Flat only: the plain files go, the directory that holds a sub-directory stays.
    CHECK(DeleteDirectoryTree(scratch.Path().c_str(), nullptr) == 0);
    CHECK(testing::ListTree(scratch.Path()) == std::vector<std::string>{"sub\\"});
    // The directory sub is empty, so it can be removed itself.
    CHECK(DeleteDirectoryTree((scratch / "sub").c_str(), "*.*") == 1);
    CHECK(!testing::Exists(scratch / "sub"));

    KVString name, directory;
    // Unlike ParseFilePath, this keeps the extension in the name. A bare name also gets . as its
    // directory.
    SplitFilePath("C:\\data\\report.rep", name, directory);
    CHECK(Text(name) == "report.rep");
    CHECK(Text(directory) == "C:\\data");
    SplitFilePath("report.rep", name, directory);
    CHECK(Text(name) == "report.rep");
    CHECK(Text(directory) == ".");
    CHECK(IsLineEnd("\r"));
    CHECK(IsLineEnd("\n"));
    CHECK(!IsLineEnd(" "));
}

TEST_CASE("volume limits come from the root of the path, and keep their presets when it cannot be read")
{
    // A path with no usable drive, such as c or the empty text, still gets an answer. A server
    // without a share, an unknown server and drive Q, which is taken to be absent, do not.
    const struct {
        const char* path;
        int answer;
    } cases[] = {
        {"C:\\dir\\file", 1}, {"C:", 1}, {"c", 1}, {"", 1}, {"\\\\x", 0}, {"\\\\nosuch\\share\\dir\\f", 0},
        {"Q:\\none", 0},
    };
    for (const auto& [path, answer] : cases) {
        CAPTURE(path);
        // Both start at values that neither branch below accepts, so the checks prove that the
        // call writes them even when it fails.
        std::uint16_t longest = 0;
        std::int32_t caseSensitive = -1;
        CHECK(GetVolumeLimits(path, longest, caseSensitive).GetStatus() == answer);
        if (answer == 1) {
            // On success the volume's own limit must have replaced the preset of 12.
            CHECK(longest > 12);
            CHECK((caseSensitive == 0 || caseSensitive == 1));
        } else {
            CHECK(longest == 12);
            CHECK(caseSensitive == 1);
        }
    }
}
