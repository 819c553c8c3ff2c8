// The file primitives. Every system call goes through KVCheckResult with this file's source name, which only
// watches: the answer is the system's own.
#include "foundation/services/files/file_primitives.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/trace.h"
#include "foundation/services/files/path_text.h"
#include "platform/win32/handles.h"

#include <cstdint>
#include <ctime>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <type_traits>

KV_IMPLEMENT_CLASS(KVFileRecord, KVFirst, nullptr)

namespace {

constexpr const char* kSource = "fileprim";
constexpr std::uint32_t kCopyBlock = 1024;

template <typename Result, typename Failure>
Result Checked(Result result, Failure failure, int line)
{
    // Taken before anything else here can change it; the system call has already run, as the
    // argument.
    const DWORD error = GetLastError();
    // A DWORD such as a file size stays unsigned, a BOOL signed and a HANDLE a pointer, each with
    // its failure value in the same type.
    if constexpr (std::is_integral_v<Result> && std::is_unsigned_v<Result>)
        KVCheckResult(static_cast<unsigned>(result), static_cast<unsigned>(failure), error, kSource, line);
    else if constexpr (std::is_integral_v<Result>)
        KVCheckResult(static_cast<int>(result), static_cast<int>(failure), error, kSource, line);
    else
        KVCheckResult(result, static_cast<Result>(failure), error, kSource, line);
    // The check must not disturb what the caller reads next.
    SetLastError(error);
    return result;
}

// A macro, so that __LINE__ is the line of the system call and not one inside Checked.
#define KV_CHECKED(call, failure) Checked(call, failure, __LINE__)

HANDLE OpenPath(const char* path, DWORD access, DWORD share, DWORD disposition)
{
    return KV_CHECKED(CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr),
                      INVALID_HANDLE_VALUE);
}

KVSuccess Store(KVFileRecord& file, HANDLE handle)
{
    // Stored even on failure, so a failed open leaves INVALID_HANDLE_VALUE in the record. A record
    // that still holds an open handle must not come here, as that handle would be lost.
    file.m_handle = handle;
    return handle != INVALID_HANDLE_VALUE ? 1 : 0;
}

// One read that tells a failure from the end of the file.
bool ReadBlock(KVFileRecord& file, void* buffer, std::uint32_t count, std::uint32_t& read)
{
    // At the end of the file ReadFile succeeds with 0 bytes. FileRead answers 0 for that and for a
    // failure alike, but CopyByBlocks needs the difference.
    DWORD done = 0;
    const BOOL ok = KV_CHECKED(ReadFile(file.m_handle, buffer, count, &done, nullptr), FALSE);
    read = done;
    return ok != FALSE;
}

// The volume and index of an existing file, so that two paths of one file can be told apart from two files.
bool SameFile(const char* a, const char* b)
{
    const auto identify = [](const char* path, BY_HANDLE_FILE_INFORMATION& info) {
        // Access 0 asks only for information about the file, so no right to read its contents is
        // needed. FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened as well.
        const UniqueHandle file(CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return file && GetFileInformationByHandle(file.Get(), &info);
    };
    char fullA[MAX_PATH], fullB[MAX_PATH];
    const DWORD lengthA = GetFullPathNameA(a, MAX_PATH, fullA, nullptr);
    const DWORD lengthB = GetFullPathNameA(b, MAX_PATH, fullB, nullptr);
    // The texts come first because they also settle the case of a file that does not exist or
    // cannot be opened. A length of MAX_PATH or more means that the buffer was too small and holds
    // no usable path.
    if (lengthA && lengthA < MAX_PATH && lengthB && lengthB < MAX_PATH && lstrcmpiA(fullA, fullB) == 0)
        return true;
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    // Two hard links to one file match here too. When either file cannot be opened the answer is
    // false.
    return identify(a, infoA) && identify(b, infoB) && infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

// The copy by hand of a source that another program holds open: whole blocks until a short one. A failed read or a
// short write fails the copy.
KVSuccess CopyByBlocks(const KVFileDescriptor& target, const KVFileDescriptor& source)
{
    KVFileRecord in(source), out(target);
    // The source is opened first, so one that cannot be read leaves the target untouched;
    // FileOpenCreate empties a target that exists.
    if (!FileOpenRead(in))
        return 0;
    if (!FileOpenCreate(out)) {
        FileClose(in);
        return 0;
    }
    char block[kCopyBlock];
    bool whole = true;
    // The starting value only lets the loop begin. A source of 2500 bytes goes over as 1024, 1024
    // and 452; one of 2048 needs a third read, which gets 0 bytes and ends the loop.
    for (std::uint32_t read = kCopyBlock; whole && read == kCopyBlock;) {
        whole = ReadBlock(in, block, kCopyBlock, read) && FileWrite(out, block, read) == read;
    }
    // Closing the target counts towards the result, closing the source does not. A failed copy
    // leaves the target as far as it was written.
    const bool closed = FileClose(out) == 1;
    FileClose(in);
    return whole && closed ? 1 : 0;
}

bool StartsWithDrive(std::string_view path)
{
    return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

bool StartsWithSingleBackslash(std::string_view path)
{
    // "\DATA" lies on the current drive and passes; "\\server\share" names a network share and
    // does not.
    return !path.empty() && path[0] == '\\' && (path.size() < 2 || path[1] != '\\');
}

bool Status(const KVFileDescriptor& file, struct _stat64& status)
{
    return _stat64(file.FullPath(), &status) == 0;
}

KVSuccess LocalTime(std::int64_t seconds, KVFileTimeRecord& time)
{
    const __time64_t when = seconds;
    // The result is null for a time that cannot be converted, such as one before 1970. Otherwise
    // it points to a buffer that the next conversion on this thread overwrites, so the fields are
    // copied at once.
    const std::tm* local = _localtime64(&when);
    if (!local)
        return 0;
    time.m_second = static_cast<std::uint16_t>(local->tm_sec);
    time.m_minute = static_cast<std::uint16_t>(local->tm_min);
    time.m_hour = static_cast<std::uint16_t>(local->tm_hour);
    time.m_day = static_cast<std::uint16_t>(local->tm_mday);
    // Months count from 0 and years from 1900: 2 and 97 become 3 and 1997.
    time.m_month = static_cast<std::uint16_t>(local->tm_mon + 1);
    time.m_year = static_cast<std::uint16_t>(local->tm_year + 1900);
    return 1;
}

enum class StatusTime { Creation, Modification, Access };

KVSuccess StatusTimeOf(const KVFileDescriptor& file, StatusTime which, KVFileTimeRecord& time)
{
    struct _stat64 status;
    if (!Status(file, status))
        return 0;
    switch (which) {
    case StatusTime::Creation:
        // In the Windows run-time library st_ctime is the creation time, not the last status
        // change as on Unix.
        return LocalTime(status.st_ctime, time);
    case StatusTime::Modification:
        return LocalTime(status.st_mtime, time);
    default:
        return LocalTime(status.st_atime, time);
    }
}

bool WriteTimeOf(const KVFileDescriptor& file, std::int64_t& stamp)
{
    KVFileRecord record(file);
    if (!FileOpenRead(record))
        return false;
    KVFileTimeRecord time;
    const bool read = GetHandleWriteTime(record.m_handle, time) == 1;
    FileClose(record);
    // The fields become one decimal number that sorts by time: 5 March 1997, 14:07:09 gives
    // 19970305140709. The LL constants keep the sum in 64 bits. The stamp counts only when the
    // result is true.
    stamp = time.m_year * 10'000'000'000LL + time.m_month * 100'000'000LL + time.m_day * 1'000'000LL +
            time.m_hour * 10'000LL + time.m_minute * 100LL + time.m_second;
    return read;
}

} // namespace

KVSuccess FileOpenRead(KVFileRecord& file)
{
    // Sharing with writers lets a file be read while another program writes to it; the opens for
    // writing below share with readers only.
    return Store(file, OpenPath(file.Path(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
}

KVSuccess FileOpenCreate(KVFileRecord& file)
{
    return Store(file, OpenPath(file.Path(), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
}

KVSuccess FileOpen(KVFileRecord& file)
{
    return Store(file, OpenPath(file.Path(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
}

KVSuccess FileOpenAppend(KVFileRecord& file)
{
    if (!FileOpen(file))
        return 0;
    if (FileSeekEnd(file, 0) == -1) {
        // Closing the handle may change the last error, so the seek's error is kept and put back
        // for the caller.
        const DWORD error = GetLastError();
        FileClose(file);
        file.m_handle = INVALID_HANDLE_VALUE;
        SetLastError(error);
        return 0;
    }
    return 1;
}

KVSuccess FileClose(KVFileRecord& file)
{
    // The record keeps the closed handle's value. A caller that goes on using the record must set
    // INVALID_HANDLE_VALUE itself, as FileOpenAppend and KVFile::Close do.
    return KV_CHECKED(CloseHandle(file.m_handle), FALSE) ? 1 : 0;
}

std::uint32_t FileRead(KVFileRecord& file, void* buffer, std::uint32_t count)
{
    std::uint32_t read = 0;
    return ReadBlock(file, buffer, count, read) ? read : 0;
}

std::uint32_t FileWrite(KVFileRecord& file, const void* buffer, std::uint32_t count)
{
    DWORD written = 0;
    return KV_CHECKED(WriteFile(file.m_handle, buffer, count, &written, nullptr), FALSE) ? written : 0;
}

namespace {

std::int32_t SeekFrom(KVFileRecord& file, std::int32_t distance, DWORD origin)
{
    // Without a high part the distance is a signed 32-bit value, and the answer can show positions
    // up to 2147483647; -1 stands for failure. A seek past the end succeeds and does not lengthen
    // the file by itself.
    const DWORD position =
        KV_CHECKED(SetFilePointer(file.m_handle, distance, nullptr, origin), INVALID_SET_FILE_POINTER);
    return position == INVALID_SET_FILE_POINTER ? -1 : static_cast<std::int32_t>(position);
}

} // namespace

std::int32_t FileSeek(KVFileRecord& file, std::int32_t distance)
{
    return SeekFrom(file, distance, FILE_CURRENT);
}

std::int32_t FileSeekStart(KVFileRecord& file, std::int32_t distance)
{
    return SeekFrom(file, distance, FILE_BEGIN);
}

std::int32_t FileSeekEnd(KVFileRecord& file, std::int32_t distance)
{
    return SeekFrom(file, distance, FILE_END);
}

std::int32_t FilePosition(KVFileRecord& file)
{
    return FileSeek(file, 0);
}

std::int32_t FileLength(KVFileRecord& file)
{
    // Without an open handle the size comes from the path, and a file that cannot be found counts
    // as 0, not -1.
    if (file.m_handle == INVALID_HANDLE_VALUE) {
        struct _stat64 status;
        return Status(file.m_descriptor, status) ? static_cast<std::int32_t>(status.st_size) : 0;
    }
    const DWORD size = KV_CHECKED(GetFileSize(file.m_handle, nullptr), INVALID_FILE_SIZE);
    return size == INVALID_FILE_SIZE ? -1 : static_cast<std::int32_t>(size);
}

KVSuccess FileChangeSize(KVFileRecord& file, std::int32_t size)
{
    // The length is set at the file pointer, which then goes back to where it was, or to the new end.
    const std::int32_t position = FilePosition(file);
    if (position == -1 || SeekFrom(file, size, FILE_BEGIN) == -1)
        return 0;
    const KVSuccess changed = KV_CHECKED(SetEndOfFile(file.m_handle), FALSE) ? 1 : 0;
    // With the pointer at 500, a cut to 200 leaves it at 200, while growth to 800 puts it back at
    // 500. The result of this seek is dropped; the answer is that of SetEndOfFile.
    SeekFrom(file, position < size ? position : size, FILE_BEGIN);
    return changed;
}

KVSuccess GetHandleWriteTime(HANDLE handle, KVFileTimeRecord& time)
{
    FILETIME written;
    SYSTEMTIME system;
    if (!KV_CHECKED(::GetFileTime(handle, nullptr, nullptr, &written), FALSE) ||
        !KV_CHECKED(FileTimeToSystemTime(&written, &system), FALSE))
        return 0;
    // The time record is written only after both calls succeed. Parts of a second are dropped, so
    // two writes within the same second look alike to FileIsOlder.
    time.m_second = system.wSecond;
    time.m_minute = system.wMinute;
    time.m_hour = system.wHour;
    time.m_day = system.wDay;
    time.m_month = system.wMonth;
    time.m_year = system.wYear;
    return 1;
}

bool FileCanRead(const KVFileDescriptor& file)
{
    // On Windows _access looks only at whether the file exists and at its read-only attribute, not
    // at access rights or at other programs' locks.
    return _access(file.FullPath(), 4) == 0;
}

bool FileCanWrite(const KVFileDescriptor& file)
{
    return _access(file.FullPath(), 2) == 0;
}

bool FileCanReadWrite(const KVFileDescriptor& file)
{
    // For _access a file that exists can be read, so the write test covers both.
    return FileCanWrite(file);
}

bool FilePresent(const KVFileDescriptor& file)
{
    // A missing file is told without a handle, which costs far less than an open that fails.
    if (KV_CHECKED(GetFileAttributesA(file.FullPath()), INVALID_FILE_ATTRIBUTES) == INVALID_FILE_ATTRIBUTES)
        return false;
    // The file must also open for reading: one that is held without sharing, or a directory,
    // counts as not present.
    const UniqueHandle handle(
        OpenPath(file.FullPath(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    return bool(handle);
}

KVSuccess FileDelete(const KVFileDescriptor& file)
{
    const char* path = file.FullPath();
    if (KV_CHECKED(DeleteFileA(path), FALSE))
        return 1;
    // A read-only file is refused with ERROR_ACCESS_DENIED, so its attributes are reset and the
    // delete tried once more. If that fails too, the attributes stay reset. GetLastError still has
    // the delete's error because Checked puts it back.
    if (GetLastError() != ERROR_ACCESS_DENIED || !KV_CHECKED(SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL), FALSE))
        return 0;
    return KV_CHECKED(DeleteFileA(path), FALSE) ? 1 : 0;
}

KVSuccess FileCopy(const KVFileDescriptor& target, const KVFileDescriptor& source)
{
    // CopyFileA reports a sharing violation for a file copied onto itself, which would lead on to
    // CopyByBlocks, where creating the target would empty the source.
    if (SameFile(source.FullPath(), target.FullPath())) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return 0;
    }
    // A read-only target is refused, as Windows itself does; not every system behind these calls does.
    const DWORD attributes = GetFileAttributesA(target.FullPath());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    if (KV_CHECKED(CopyFileA(source.FullPath(), target.FullPath(), FALSE), FALSE))
        return 1;
    // The violation may concern either file, so the copy by hand starts only when the source can
    // be opened for shared reading.
    if (GetLastError() != ERROR_SHARING_VIOLATION || !FilePresent(source))
        return 0;
    return CopyByBlocks(target, source);
}

KVSuccess FileMove(const KVFileDescriptor& target, const KVFileDescriptor& source)
{
    if (SameFile(source.FullPath(), target.FullPath())) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return 0;
    }
    const std::string_view from = kvfiles::View(source.FullPath()), to = kvfiles::View(target.FullPath());
    // The drive letters are compared exactly, so "c:\" and "C:\" take the copying route, as do
    // relative paths such as ".\A.TXT". The routes treat an existing target differently: MoveFileA
    // refuses it, while FileCopy replaces it unless it is read-only.
    const bool oneDrive = (StartsWithDrive(from) && StartsWithDrive(to) && from[0] == to[0]) ||
                          (StartsWithSingleBackslash(from) && StartsWithSingleBackslash(to));
    if (oneDrive)
        return KV_CHECKED(MoveFileA(source.FullPath(), target.FullPath()), FALSE) ? 1 : 0;
    // The source is deleted only after a complete copy. If the delete fails, both files remain and
    // the answer is 0.
    return FileCopy(target, source) == 1 && FileDelete(source) == 1 ? 1 : 0;
}

KVSuccess FileRename(const KVFileDescriptor& from, const KVFileDescriptor& to)
{
    // The source comes first here, unlike in FileCopy and FileMove. An existing file under the new
    // name makes the call fail.
    return KV_CHECKED(MoveFileA(from.FullPath(), to.FullPath()), FALSE) ? 1 : 0;
}

bool FileIsOlder(const KVFileDescriptor& a, const KVFileDescriptor& b)
{
    std::int64_t stampA = 0, stampB = 0;
    // The answer is true when b was written before a, and also when either time cannot be read;
    // equal stamps give false.
    if (!WriteTimeOf(a, stampA) || !WriteTimeOf(b, stampB))
        return true;
    return stampB < stampA;
}

KVSuccess FileTime(const KVFileDescriptor& file, KVFileTimeRecord& time)
{
    KVFileRecord record(file);
    if (!FileOpenRead(record))
        return 0;
    // The file is closed whether or not the time could be read.
    const KVSuccess read = GetHandleWriteTime(record.m_handle, time);
    FileClose(record);
    return read;
}

KVSuccess FileCreationTime(const KVFileDescriptor& file, KVFileTimeRecord& time)
{
    return StatusTimeOf(file, StatusTime::Creation, time);
}

KVSuccess FileLastWriteTime(const KVFileDescriptor& file, KVFileTimeRecord& time)
{
    return StatusTimeOf(file, StatusTime::Modification, time);
}

KVSuccess FileLastAccessTime(const KVFileDescriptor& file, KVFileTimeRecord& time)
{
    return StatusTimeOf(file, StatusTime::Access, time);
}

KVSuccess IsDirectoryOf(const KVFileDescriptor& file)
{
    return IsDirectory(file.FullPath()) ? 1 : 0;
}

bool IsDirectoryOfBool(const KVFileDescriptor& file)
{
    return IsDirectory(file.FullPath());
}

bool IsDirectory(const char* path)
{
    const DWORD attributes = KV_CHECKED(GetFileAttributesA(path ? path : ""), INVALID_FILE_ATTRIBUTES);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
    // first. A null path is asked as "" and gives false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

KVSuccess MakeDirectory(const char* path)
{
    // Makes one level only: the parent must exist, and a directory that is already there gives 0.
    return KV_CHECKED(CreateDirectoryA(path ? path : "", nullptr), FALSE) ? 1 : 0;
}

void SplitFilePath(const char* path, KVString& name, KVString& directory)
{
    const std::string_view text = path ? path : "";
    const std::size_t slash = text.rfind('\\');
    if (slash == std::string_view::npos) {
        name = kvfiles::Text(text);
        directory = ".";
        return;
    }
    // The directory loses its closing backslash: "C:\A.TXT" gives "C:" and "A.TXT". It is written
    // before the name is cut, so path must not point into the text of directory.
    directory = kvfiles::Text(text.substr(0, slash));
    name = kvfiles::Text(text.substr(slash + 1));
}

void ListDirectory(const char* directory, const char* pattern, int, int cut, KVListKVString& names)
{
    if (!directory || !*directory)
        return;
    // Built before the list is emptied, so directory and pattern may be texts held in that list. A
    // null or empty directory has already returned and leaves the list as it was.
    const std::string search = kvfiles::JoinPath(directory, pattern && *pattern ? pattern : "*.*");
    names.RemoveAll();
    WIN32_FIND_DATAA found;
    const UniqueSearch entries(KV_CHECKED(FindFirstFileA(search.c_str(), &found), INVALID_HANDLE_VALUE));
    for (bool more = bool(entries); more; more = FindNextFileA(entries.Get(), &found)) {
        std::string_view name = found.cFileName;
        // The cut is at the first dot: "A.B.TXT" becomes "A", while ".", ".." and other names that
        // start with a dot become empty and are left out. Without the cut, "." and ".." are
        // listed.
        if (cut)
            name = name.substr(0, name.find('.'));
        if (!name.empty())
            names.AddTail(kvfiles::Text(name));
    }
}

// Deletes the files that match the pattern and then the directory itself, without entering
// sub-directories. A sub-directory, or a file that the pattern passes over, keeps the directory
// from being removed: the answer is 0, but the matching files are gone.
KVSuccess DeleteDirectoryTree(const char* directory, const char* pattern)
{
    KVListKVString names;
    // The names are gathered first, so that nothing is deleted while the search is still running
    // over the directory.
    ListDirectory(directory, pattern, 0, 0, names);
    for (KVPosition position = names.GetHeadPosition(); position;) {
        const KVString& name = names.GetNext(position);
        if (name != "." && name != "..")
            KV_CHECKED(DeleteFileA(kvfiles::JoinPath(directory, kvfiles::View(name)).c_str()), FALSE);
    }
    return KV_CHECKED(RemoveDirectoryA(directory ? directory : ""), FALSE) ? 1 : 0;
}

bool IsLineEnd(const char* character)
{
    return character && (*character == '\r' || *character == '\n');
}

KVSuccess GetVolumeLimits(const char* path, std::uint16_t& maximumLength, std::int32_t& caseSensitive)
{
    // These values stand whenever the answer is 0.
    maximumLength = 12;
    caseSensitive = 1;
    const std::string_view text = path ? path : "";
    std::string_view part;
    bool noRoot = false;
    if (text.size() > 2) {
        if (text.starts_with("\\\\")) {
            if (text.size() == 3)
                return 0;
            const std::size_t share = text.find('\\', 2);
            // The root of a network path runs through the share: "\\server\share\DATA" gives
            // "\\server\share". Without a second name the whole text is taken.
            part = text.substr(0, share == std::string_view::npos ? share : text.find('\\', share + 1));
        } else if (text[1] == ':') {
            part = text.substr(0, 2);
        }
    } else if (text.size() == 2 && text[1] == ':') {
        part = text;
    } else {
        // A text of at most 2 characters that is not a drive passes null below, which asks about
        // the volume of the current directory.
        noRoot = true;
    }
    // GetVolumeInformationA wants a root with its closing backslash, so "C:\DATA" is asked as
    // "C:\". A longer path with neither a drive nor a share leaves part empty and gives "\", the
    // root of the current drive.
    const std::string root = std::string(part) + '\\';
    char fileSystem[256];
    DWORD longest = 0, flags = 0;
    if (!KV_CHECKED(GetVolumeInformationA(noRoot ? nullptr : root.c_str(), nullptr, 0, nullptr, &longest, &flags,
                                          fileSystem, sizeof fileSystem),
                    FALSE))
        return 0;
    caseSensitive = (flags & FILE_CASE_SENSITIVE_SEARCH) ? 1 : 0;
    maximumLength = static_cast<std::uint16_t>(longest);
    return 1;
}
