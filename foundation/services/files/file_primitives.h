// The file primitives: each wraps one Win32 call, or a few, over an open file record, a descriptor or a path text.
// They show nothing and attach no error: a failure is an answer of 0, false or -1, and the cause stays in the
// system's last error.
#pragma once

#include "foundation/services/files/file_descriptor.h"
#include "platform/win32/win32.h"

#include <cstdint>

class KVListKVString;

// An open file: its descriptor and its handle, INVALID_HANDLE_VALUE when closed. A copy never shares the handle.
class KVFileRecord : public KVFirst {
    KV_DECLARE_CLASS(KVFileRecord)
public:
    KVFileRecord() = default;
    explicit KVFileRecord(const KVFileDescriptor& descriptor) : m_descriptor(descriptor) {}
    KVFileRecord(const KVFileRecord& other) : KVFirst(other), m_descriptor(other.m_descriptor) {}
    KVFileRecord& operator=(const KVFileRecord&) = delete;

    const char* Path() const { return m_descriptor.FullPath(); }

    KVFileDescriptor m_descriptor;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

struct KVFileTimeRecord {
    std::uint16_t m_second = 0;
    std::uint16_t m_minute = 0;
    std::uint16_t m_hour = 0;
    std::uint16_t m_day = 0;
    std::uint16_t m_month = 0; // 1 to 12
    std::uint16_t m_year = 0;  // four digits
};

// On an open file record. The opens store the handle; closing leaves it in the record.
KVSuccess FileOpenRead(KVFileRecord& file);
KVSuccess FileOpenCreate(KVFileRecord& file);
KVSuccess FileOpen(KVFileRecord& file);
// Opens for reading and writing at the end; a file whose end cannot be reached is closed again and refused.
KVSuccess FileOpenAppend(KVFileRecord& file);
KVSuccess FileClose(KVFileRecord& file);
std::uint32_t FileRead(KVFileRecord& file, void* buffer, std::uint32_t count);
std::uint32_t FileWrite(KVFileRecord& file, const void* buffer, std::uint32_t count);
std::int32_t FileSeek(KVFileRecord& file, std::int32_t distance);
std::int32_t FileSeekStart(KVFileRecord& file, std::int32_t distance);
std::int32_t FileSeekEnd(KVFileRecord& file, std::int32_t distance);
std::int32_t FilePosition(KVFileRecord& file);
// Open: the size or -1; closed: the size on disk, 0 when it cannot be read.
std::int32_t FileLength(KVFileRecord& file);
KVSuccess FileChangeSize(KVFileRecord& file, std::int32_t size);
KVSuccess GetHandleWriteTime(HANDLE handle, KVFileTimeRecord& time);

// On a descriptor's full path.
bool FileCanRead(const KVFileDescriptor& file);
bool FileCanWrite(const KVFileDescriptor& file);
bool FileCanReadWrite(const KVFileDescriptor& file);
// Whether the file can be opened for reading: false for a directory or a file locked against readers.
bool FilePresent(const KVFileDescriptor& file);
// Clears a read-only attribute and tries once more when the first attempt is refused.
KVSuccess FileDelete(const KVFileDescriptor& file);
// Copies over an existing target, but not over a read-only one. A source open elsewhere is copied block by block;
// a file is never copied onto itself.
[[nodiscard]] KVSuccess FileCopy(const KVFileDescriptor& target, const KVFileDescriptor& source);
// A system move on one drive (which refuses an existing target), else a copy and a delete of the source.
[[nodiscard]] KVSuccess FileMove(const KVFileDescriptor& target, const KVFileDescriptor& source);
KVSuccess FileRename(const KVFileDescriptor& from, const KVFileDescriptor& to);
// True when b was written before a, or when either time cannot be read.
bool FileIsOlder(const KVFileDescriptor& a, const KVFileDescriptor& b);
KVSuccess FileTime(const KVFileDescriptor& file, KVFileTimeRecord& time);
KVSuccess FileCreationTime(const KVFileDescriptor& file, KVFileTimeRecord& time);
KVSuccess FileLastWriteTime(const KVFileDescriptor& file, KVFileTimeRecord& time);
KVSuccess FileLastAccessTime(const KVFileDescriptor& file, KVFileTimeRecord& time);
KVSuccess IsDirectoryOf(const KVFileDescriptor& file);
bool IsDirectoryOfBool(const KVFileDescriptor& file);

// On path texts.
bool IsDirectory(const char* path);
KVSuccess MakeDirectory(const char* path);
// Splits at the last backslash; without one the directory is ".".
void SplitFilePath(const char* path, KVString& name, KVString& directory);
// Empties the list and fills it with the names of the directory's entries, "." and ".." included, in the system's
// order. With cut set a name ends at its first dot, and names that become empty are left out.
void ListDirectory(const char* directory, const char* pattern, int unused, int cut, KVListKVString& names);
// Deletes the files that match the pattern, then the directory itself; sub-directories are not entered, so a
// directory that holds one stays and the answer is 0.
KVSuccess DeleteDirectoryTree(const char* directory, const char* pattern);
bool IsLineEnd(const char* character);
// The volume that holds the path: its longest name and whether names are compared with case. Presets 12 and 1.
KVSuccess GetVolumeLimits(const char* path, std::uint16_t& maximumLength, std::int32_t& caseSensitive);
