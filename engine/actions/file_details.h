// What the file-problem dialogs and the version-aware copy show and compare of a file on disk: its size, the
// version, languages and character sets of its version resource, its last write, and the texts of the copy errors
// that the system's version-aware install reports.
#pragma once

#include "foundation/core/text/string.h"

#include <cstdint>

class KVFileDescriptor;

// 0 when the file cannot be opened.
std::uint32_t GetFileSizeByName(const KVString& path);
// The FileVersion of the first translation; 0 with the text untouched when there is none.
int GetFileVersionText(const KVString& path, KVString& version);
// The names of the languages, or of the character sets, of every translation, joined by " - ".
void GetFileLanguageNames(const KVString& path, KVString& names);
void GetFileCharsetNames(const KVString& path, KVString& names);
// The file's name after its directory, and, when it opens, its size in bytes, its last write (short date, three
// blanks, time) and its FileVersion; what cannot be had stays empty.
void GetFileDetails(const KVFileDescriptor* descriptor, KVString& name, KVString& size, KVString& date,
                    KVString& version);
// The version, languages and last write of a file, as the file-problem dialog shows them.
void FormatFileVersionInfo(const KVString& path, KVString& text);
// Both open, with the same size (0: the first file's), last write and FileVersion.
int IsSameInstalledFile(const KVString& pathA, const KVString& pathB, std::uint32_t size);
// The text of one result bit of the version-aware install, with the code in brackets.
void FormatCopyError(std::uint32_t code, KVString& text);
