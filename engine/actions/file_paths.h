// Path and directory routines that the actions, the stored settings and the wizard pages share. Every directory
// instance they hand out comes from the process's file-system manager, and the caller gives it back.
#pragma once

#include "foundation/core/text/string.h"

#include <string>

class KVDirectory;
class KVFileDescriptor;

// The system's full form of a path, however long; empty when the system cannot make one.
std::string FullSystemPath(const std::string& path);
// The full path of a directory's or a descriptor's own path, as the system resolves it; 0 when it cannot.
int GetDirectoryPath(const KVDirectory* directory, KVString& path);
int GetFileDescriptorPath(const KVFileDescriptor* descriptor, KVString& path);

// In place: the drive ("C:") or "\\server\share" that the path lies on, upper-cased; a path that begins with one
// backslash gets the current drive.
int NormalizeToRoot(KVString& path);
// In place: drops the last character and cuts after the last backslash, which stays. 0 when no backslash is left
// beyond the root; the text has then only lost its last character.
int StripLastPathPart(KVString& path);
// In place: every component after the root as the disk spells its long name; components not found stay as given.
void ExpandToLongPath(KVString& path);
// In place: every component after the root in 8.3 shape, without blanks. Nothing is looked up on disk.
void MakeShortPath(KVString& path);

// The existing directory of the path, or null; with create 1 the missing levels are made first.
KVDirectory* GetDirectory(const KVString& path, int create);
// 1 only when a listing of the directory shows nothing but "." and "..", or nothing at all.
int IsDirectoryEmpty(const KVDirectory* directory);
// Whether a file can be made in the directory of the path, or, while it does not exist, in its nearest existing
// parent, which goes into tested. 0 with the message to show when it cannot, or when no parent is left.
int CanWriteToDirectory(const KVString& path, KVString& tested, KVString& message);
// The directory of the path, made with its missing parents when needed; the report gets a line saying that it was
// made, or, after an error box, that it could not be. Null when it cannot be had.
KVDirectory* EnsureDirectory(const KVString& path, KVString& report);
// The name of a sub-directory: not empty, and no path of its own that would leave the parent behind.
int IsSubDirectoryName(const KVString& name);
// The existing or new directory parent\name; the report gets a line saying that it was made, or, after an error
// box, that it could not be (a file of that name in the way among the reasons). Null when it cannot be had, and for
// a name that would leave the parent ("", "." or "..").
KVDirectory* EnsureSubDirectory(const KVDirectory* parent, const KVString& name, KVString& report);
// Removes the directory from disk when it is empty, with a report line; in every case the instance is given back.
void RemoveEmptyDirectory(KVDirectory* directory, KVString& report);
// RemoveEmptyDirectory on the existing sub-directory parent\name; nothing when there is none.
void RemoveSubDirectoryIfEmpty(const KVDirectory* parent, const KVString& name, KVString& report);
