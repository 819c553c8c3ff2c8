#include "config/containers/beside_file.h"

#include "config/containers/save_faults.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/win32.h"

namespace {

KVFileDescriptor* DescriptorFor(const std::string& path)
{
    KVFileSystem* fileSystem = Get_FileSystem();
    return fileSystem ? fileSystem->CreateKVFileDescriptorFromPath(KVString(path.c_str())) : nullptr;
}

// The last character of the extension becomes the first mark, or the second where the extension ends in the
// first; a name without an extension gets the mark as one.
std::string MarkedName(const std::string& path, const char (&marks)[3])
{
    const std::size_t separator = path.find_last_of("\\/:");
    const std::size_t dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (separator == std::string::npos || dot > separator) && dot + 1 < path.size();
    if (!hasExtension)
        return path + '.' + marks[0];
    std::string name = path;
    name.back() = name.back() == marks[0] ? marks[1] : marks[0];
    return name;
}

bool ReadOnly(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Replaces in one step where the system can; Windows 95 and Win32s answer that they cannot.
bool MoveReplacing(const char* source, const char* target)
{
    if (ReplacingMoveRefused())
        return false;
    using MoveFileEx = BOOL(WINAPI*)(const char*, const char*, DWORD);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto move =
        kernel ? reinterpret_cast<MoveFileEx>(reinterpret_cast<void*>(GetProcAddress(kernel, "MoveFileExA"))) : nullptr;
    return move && move(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// On the way without a replacing move, each move counts as one of the save's writes.
bool Move(const char* source, const char* target)
{
    return !ContainerWriteFails() && MoveFileA(source, target) != FALSE;
}

} // namespace

std::string BesideName(const std::string& path)
{
    return MarkedName(path, "~$");
}

std::string AsideName(const std::string& path)
{
    return MarkedName(path, "!#");
}

bool PathExists(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

KVSuccess ReplaceThroughBeside(const KVFileDescriptor& target,
                               const std::function<bool(const KVFileDescriptor&)>& write)
{
    // A write-protected file is not the writer's to replace.
    if (ReadOnly(target.FullPath()))
        return 0;
    const std::string beside = BesideName(static_cast<const char*>(target.FullPath()));
    const KVLent<KVFileDescriptor> besideFile(DescriptorFor(beside));
    if (!besideFile)
        return 0;
    DeleteFileA(beside.c_str());
    if (!write(*besideFile) || ContainerWriteFails()) {
        DeleteFileA(beside.c_str());
        return 0;
    }
    if (MoveReplacing(beside.c_str(), target.FullPath()))
        return 1;
    // Without a replacing move the old file is set aside, the new one moved in, and the old one put back on failure.
    const std::string aside = AsideName(static_cast<const char*>(target.FullPath()));
    DeleteFileA(aside.c_str());
    const bool hadTarget = PathExists(target.FullPath());
    if (hadTarget && !Move(target.FullPath(), aside.c_str())) {
        DeleteFileA(beside.c_str());
        return 0;
    }
    if (!Move(beside.c_str(), target.FullPath())) {
        if (hadTarget)
            MoveFileA(aside.c_str(), target.FullPath());
        DeleteFileA(beside.c_str());
        return 0;
    }
    DeleteFileA(aside.c_str());
    return 1;
}
