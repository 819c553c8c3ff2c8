// The one way the setup's dialogs and the engine's text writers put bytes into a file that they opened.
#pragma once

#include <cstdint>

class KVFile;

// Writes the bytes to the open file; the number written.
std::uint32_t WriteFileBytes(KVFile& file, const void* bytes, std::uint32_t count);
