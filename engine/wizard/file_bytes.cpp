#include "engine/wizard/file_bytes.h"

#include "foundation/services/files/file.h"

std::uint32_t WriteFileBytes(KVFile& file, const void* bytes, std::uint32_t count)
{
    return file.Write(bytes, count);
}
