// Names and paths of the files that the actions install: base names, extensions and the compressed names under
// which media store files, the 8.3 forms of long names, characters that a name may not hold, and the files and
// directories that a name stands for on disk. Every instance handed out comes from the process's file-system
// manager, and the caller gives it back.
#pragma once

#include "foundation/core/text/string.h"

#include <cstdint>

class KVDirectory;
class KVFileDescriptor;

int IsUncPath(const KVString& path);
int IsNotEmpty(const KVString& text);
// The text before the last '.', or the whole name when there is none or it comes first.
KVString GetBaseName(const KVString& name);
// The text after the last '.'; empty when there is none or it comes first.
KVString GetExtension(const KVString& name);
// In place: "setup.exe" becomes "setup.ex_", "readme" "readme._", "page.html" "page.html_".
void GetCompressedName(KVString& name);
// In place: characters that may not stand in a name become '-'; 1 when any was replaced.
int SanitizeFileName(KVString& path);
// Whether the system itself says it is Win32s: a Windows 3.1 version with the high bit of the version set.
bool SystemIsWin32s();
// In place, on Win32s only: the system's short form of the path, or the path itself when it has none.
void ToShortPathOnWin32s(KVString& path);

// 1 when the name holds a blank or its part before the first '.' is longer than 8 characters.
int IsLongFileName(const KVString& name);
// In place: blanks become '_' and the part before the first '.' is cut to 8 characters; 1 when the name changed.
int ShortenFileName(KVString& name);
// The 8.3 name of the existing file directory\name; 0 when the file does not exist.
int GetShortNameInDirectory(KVString& longPath, const KVString& directory, const KVString& name, KVString& shortName);

// A new descriptor for the name inside the directory; null when none can be made.
KVFileDescriptor* GetFileInDirectory(const KVDirectory* directory, const KVString& name);
// Whether the file can be read there, or, with tryCompressed 1, its compressed form.
int FileExistsIn(const KVDirectory* directory, const KVString& name, int tryCompressed);
// The descriptor of the file found (the name, else its compressed form); null when neither is there.
KVFileDescriptor* FindFileIn(const KVDirectory* directory, const KVString& name, int tryCompressed);
// Makes every missing level of the path, parents first; null for a root or when a level cannot be made.
KVDirectory* CreateDirectoryPath(const KVString& path);
// The directory that holds the file a path names; null when the path cannot be parsed.
KVDirectory* GetParentDirectory(const KVString& path);
// Whether two instances name the same directory, or the same file, compared by their short paths.
int IsSameDirectory(const KVDirectory* a, const KVDirectory* b);
int IsSameFile(const KVFileDescriptor* a, const KVFileDescriptor* b);
// The free space of a drive root in KB, clamped to 32 bits; 0 with out 0 when the root cannot be read.
int GetDiskFreeKB(const KVString& rootPath, std::uint32_t& freeKB);
