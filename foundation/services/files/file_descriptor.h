// The names of files and directories. A descriptor is a base name, a file type (which gives the extension) and a
// path: the directory that holds the item and the full path handed to the system. Descriptors and directories are
// values; the ones the file-system manager hands out are given back to it by the caller.
#pragma once

#include "foundation/core/text/string.h"
#include "foundation/services/files/file_types.h"

#include <cstdint>

class KVFileSpec;
class KVVirtualInputStream;
class KVVirtualOutputStream;
struct KVFileTimeRecord;

class KVPathName : public KVFirst {
    KV_DECLARE_CLASS(KVPathName)
public:
    KVPathName() = default;
    KVPathName(const KVString& directoryPath, const KVString& fullPath);
    explicit KVPathName(const class KVFileDescriptor& descriptor);
    KVPathName(const KVPathName& other) = default;
    KVPathName& operator=(const KVPathName& other);

    // Both texts, ignoring case.
    bool operator==(const KVPathName& other) const;
    bool operator!=(const KVPathName& other) const { return !(*this == other); }

    KVSuccess WriteTo(KVVirtualOutputStream& stream) const;
    KVSuccess ReadFrom(KVVirtualInputStream& stream);

    KVString m_directoryPath;
    KVString m_fullPath;
};

class KVFileDescriptor : public KVFirst {
    KV_DECLARE_CLASS(KVFileDescriptor)
public:
    KVFileDescriptor() = default;
    KVFileDescriptor(const KVFileDescriptor& other) = default;
    explicit KVFileDescriptor(const KVFileSpec& spec);
    KVFileDescriptor(const KVString& name, KVInternalFileType type, const KVPathName& path);
    KVFileDescriptor& operator=(const KVFileDescriptor& other);

    // Names exactly, types, and both path texts ignoring case.
    bool operator==(const KVFileDescriptor& other) const;
    bool operator!=(const KVFileDescriptor& other) const { return !(*this == other); }

    const char* GetName() const { return m_name; }
    KVSuccess GetName(KVString& name) const;
    KVInternalFileType GetType() const { return m_type; }
    const KVString& FullPath() const { return m_path.m_fullPath; }
    const KVString& DirectoryPath() const { return m_path.m_directoryPath; }
    KVSuccess GetFullPath(KVString& path) const;
    KVSuccess GetDirectoryPath(KVString& path) const;
    // The name and, for a typed file, "." and the type's extension.
    KVSuccess GetFileName(KVString& fileName) const;

    // The last write in universal time; the other three are local times.
    KVSuccess GetFileTime(KVFileTimeRecord& time) const;
    KVSuccess GetCreationTime(KVFileTimeRecord& time) const;
    KVSuccess GetLastWriteTime(KVFileTimeRecord& time) const;
    KVSuccess GetLastAccessTime(KVFileTimeRecord& time) const;

    KVString m_name;
    KVInternalFileType m_type = KVFileTypeNone;
    KVPathName m_path;
};

// A directory: its descriptor and a listing state that nothing fills but that its stream form carries.
class KVDirectory : public KVFirst {
    KV_DECLARE_CLASS(KVDirectory)
public:
    KVDirectory() = default;
    KVDirectory(const KVDirectory& other) = default;
    explicit KVDirectory(const KVFileDescriptor& descriptor);
    KVDirectory& operator=(const KVDirectory& other);

    KVFileDescriptor& GetKVFileDescriptor() { return m_descriptor; }
    const KVFileDescriptor& GetKVFileDescriptor() const { return m_descriptor; }
    KVSuccess GetFullPath(KVString& path) const;
    // The full path, "\" and the descriptor's name.
    KVSuccess GetPathWithName(KVString& path) const;

    KVFileDescriptor m_descriptor;
    std::int32_t m_entryCount = 0;
    void* m_entries = nullptr;
    std::int32_t m_growBy = 50;
    KVString m_pattern{"*.*"};
};

// The platforms as this library tells them apart, from GetVersion.
enum KVPlatform : std::int32_t {
    KVPlatformWin32s = 1,
    KVPlatformWin32s51 = 2,
    KVPlatformNT3 = 3,
    KVPlatformWindows95 = 4,
    KVPlatformNT4 = 5,
};

KVPlatform GetPlatform();
// 8 where names are short (Win32s and early NT), else 256.
int GetMaxNameLength();
// Only Win32s limits names: at most 8 characters and none of "#{([|])}$*%!:;? ".
bool IsValidShortName(const KVString& name);
bool IsValidShortName(const KVString& name, KVPlatform platform);
// The same test on every platform, with the dot among the refused characters.
bool IsShortName(const KVString& name);
// Rewrites the NUL-terminated name in place as a short name without blanks; 0 when it cannot be one.
int NormaliseShortName(char* name, int allowExtension);

// The parsers behind the manager's path forms; each answers a new descriptor or null. Only "\" separates.
KVFileDescriptor* ParseFilePath(const KVString& text);
KVFileDescriptor* ParseDirectoryPath(const KVString& text);
