// The well-known directories of the foundation library that this library registers. An id that already has a path
// is refused, unless the path is the one this library registered for it last: a second start of the library takes
// its own registrations over again, while a directory that anyone else registered still stops it.
#pragma once

#include "foundation/core/success.h"
#include "foundation/services/files/file_types.h"

class KVDirectory;
class KVString;

[[nodiscard]] KVSuccess ClaimInternalDirectory(KVDirectory* directory, KVInternalDirectoryId id);
[[nodiscard]] KVSuccess ClaimInternalSubDirectory(const KVString& name, KVInternalDirectoryId id);
// Registers the directory whatever the id held, and remembers it as this library's.
KVSuccess ReplaceClaimedDirectory(KVDirectory* directory, KVInternalDirectoryId id);
