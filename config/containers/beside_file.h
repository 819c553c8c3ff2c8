// How a container file is replaced without ever being lost: the new file is written beside it in the same
// directory and moved into its place only once it is complete.
#pragma once

#include "foundation/core/success.h"

#include <functional>

class KVFileDescriptor;

// The writer fills the file it is given; false, or a failed move, leaves the target as it was.
[[nodiscard]] KVSuccess ReplaceThroughBeside(const KVFileDescriptor& target,
                                             const std::function<bool(const KVFileDescriptor&)>& write);
// A file, not a directory, at the path.
bool PathExists(const char* path);
