#include "config/containers/beside_file.h"

#include "config/containers/save_faults.h"
#include "foundation/services/files/file_system.h"

#include <string>

namespace {

KVFileDescriptor* DescriptorFor(const std::string& path)
{
    KVFileSystem* fileSystem = Get_FileSystem();
    return fileSystem ? fileSystem->CreateKVFileDescriptorFromPath(KVString(path.c_str())) : nullptr;
}

} // namespace

bool PathExists(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

KVSuccess ReplaceThroughBeside(const KVFileDescriptor& target,
                               const std::function<bool(const KVFileDescriptor&)>& write)
{
    const std::string beside = std::string(target.FullPath()) + ".~kv";
    const KVLent<KVFileDescriptor> besideFile(DescriptorFor(beside));
    if (!besideFile)
        return 0;
    DeleteFileA(beside.c_str());
    if (!write(*besideFile) || ContainerWriteFails()) {
        DeleteFileA(beside.c_str());
        return 0;
    }
    SetFileAttributesA(target.FullPath(), FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExA(beside.c_str(), target.FullPath(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    // Windows 95 has no replacing move: set the old file aside, move the new one in, and put it back on failure.
    const std::string aside = std::string(target.FullPath()) + ".~ko";
    DeleteFileA(aside.c_str());
    const bool hadTarget = PathExists(target.FullPath());
    if (hadTarget && !MoveFileA(target.FullPath(), aside.c_str())) {
        DeleteFileA(beside.c_str());
        return 0;
    }
    if (!MoveFileA(beside.c_str(), target.FullPath())) {
        if (hadTarget)
            MoveFileA(aside.c_str(), target.FullPath());
        DeleteFileA(beside.c_str());
        return 0;
    }
    DeleteFileA(aside.c_str());
    return 1;
}
