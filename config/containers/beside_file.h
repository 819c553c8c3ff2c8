// How a container file is replaced without ever being lost: the new file is written beside it in the same
// directory and moved into its place only once it is complete.
#pragma once

#include "foundation/core/success.h"

#include <functional>
#include <string>

class KVFileDescriptor;

// The writer fills the file it is given; false, a write-protected target, or a failed move leaves the target as it
// was.
[[nodiscard]] KVSuccess ReplaceThroughBeside(const KVFileDescriptor& target,
                                             const std::function<bool(const KVFileDescriptor&)>& write);
// The names that a replacement of the file at the path uses: the new file is written under the first, and where
// the system cannot replace a file in one move, the old one is set aside under the second. Both keep the file's
// own name and change only the last character of its extension, so that they are 8.3 names wherever it is one.
std::string BesideName(const std::string& path);
std::string AsideName(const std::string& path);
// A file, not a directory, at the path.
bool PathExists(const char* path);
