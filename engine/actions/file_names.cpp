#include "engine/actions/file_names.h"

#include "foundation/services/files/file_system.h"
#include "platform/win32/win32.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The system's short form of a path; the path itself when the system has none (a missing path among them).
std::string ShortPathOf(const std::string& path)
{
    std::vector<char> buffer(path.size() + MAX_PATH);
    const DWORD length = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size())
        return path;
    return std::string(buffer.data(), length);
}

bool SameShortPath(std::string a, std::string b)
{
    a = ShortPathOf(a);
    b = ShortPathOf(b);
    return a.size() == b.size() &&
           CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

std::string WithFinalBackslash(std::string path)
{
    if (path.size() > 3 && path.back() != '\\')
        path += '\\';
    return path;
}

} // namespace

bool SystemIsWin32s()
{
    const DWORD version = GetVersion();
    return (version & 0x80000000u) != 0 && LOBYTE(LOWORD(version)) < 4;
}

int IsUncPath(const KVString& path)
{
    return path.GetLength() >= 2 && path[0] == '\\' && path[1] == '\\' ? 1 : 0;
}

int IsNotEmpty(const KVString& text)
{
    return text.IsEmpty() ? 0 : 1;
}

KVString GetBaseName(const KVString& name)
{
    const std::string text(name);
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : KVString(text.substr(0, dot).c_str());
}

KVString GetExtension(const KVString& name)
{
    const std::string text(name);
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos || dot == 0 ? KVString() : KVString(text.substr(dot + 1).c_str());
}

void GetCompressedName(KVString& name)
{
    std::string text(name);
    // The extension is what follows the last dot; a dot in front only begins the name.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0)
        text += '.';
    else if (text.size() - dot - 1 == 3)
        text.pop_back();
    text += '_';
    name = text.c_str();
}

int SanitizeFileName(KVString& path)
{
    std::string text(path);
    std::size_t start = 0;
    const bool unc = IsUncPath(path) != 0;
    if (unc) {
        // Past "\\server\share"; a share with nothing after it has no name to check.
        const std::size_t server = text.find('\\', 2);
        const std::size_t share = server == std::string::npos ? server : text.find('\\', server + 1);
        if (share == std::string::npos)
            return 0;
        start = share;
    }
    const bool win32s = SystemIsWin32s();
    bool colonAllowed = !unc;
    int replaced = 0;
    for (std::size_t index = start; index < text.size(); ++index) {
        const unsigned char ch = static_cast<unsigned char>(text[index]);
        if (win32s && IsDBCSLeadByte(ch) && index + 1 < text.size()) {
            ++index;
            continue;
        }
        bool bad = std::strchr("?*|\"<>/:", ch) != nullptr;
        if (ch == ':' && colonAllowed) {
            colonAllowed = false;
            bad = false;
        }
        if (!bad && win32s && ch != ':')
            bad = !std::isalnum(ch) && std::strchr("$%'`-@{}~!#()&_^\\", ch) == nullptr;
        if (bad) {
            text[index] = '-';
            replaced = 1;
        }
    }
    if (replaced)
        path = text.c_str();
    return replaced;
}

void ToShortPathOnWin32s(KVString& path)
{
    if (SystemIsWin32s())
        path = ShortPathOf(std::string(path)).c_str();
}

int IsLongFileName(const KVString& name)
{
    const std::string text(name);
    if (text.find(' ') != std::string::npos)
        return 1;
    return std::min(text.find('.'), text.size()) > 8 ? 1 : 0;
}

int ShortenFileName(KVString& name)
{
    std::string text(name);
    std::replace(text.begin(), text.end(), ' ', '_');
    const std::size_t dot = std::min(text.find('.'), text.size());
    if (dot > 8)
        text.erase(8, dot - 8);
    if (text == std::string(name))
        return 0;
    name = text.c_str();
    return 1;
}

int GetShortNameInDirectory(KVString& longPath, const KVString& directory, const KVString& name, KVString& shortName)
{
    std::string folder(directory);
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    const std::string full = folder + "\\" + std::string(name);
    longPath = full.c_str();
    if (GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    const std::string shortFull = ShortPathOf(full);
    const std::string shortFolder = ShortPathOf(folder + "\\");
    std::string result = shortFull;
    if (shortFull.size() > shortFolder.size() &&
        CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, shortFull.c_str(), static_cast<int>(shortFolder.size()),
                       shortFolder.c_str(), -1) == CSTR_EQUAL)
        result = shortFull.substr(shortFolder.size());
    else if (const std::size_t slash = shortFull.rfind('\\'); slash != std::string::npos)
        result = shortFull.substr(slash + 1);
    shortName = result.c_str();
    return 1;
}

KVFileDescriptor* GetFileInDirectory(const KVDirectory* directory, const KVString& name)
{
    KVString path;
    if (!directory || directory->GetFullPath(path) != 1 || name.IsEmpty())
        return nullptr;
    return Get_FileSystem()->CreateKVFileDescriptorFromPath(path, GetBaseName(name), GetExtension(name));
}

KVFileDescriptor* FindFileIn(const KVDirectory* directory, const KVString& name, int tryCompressed)
{
    KVFileSystem* files = Get_FileSystem();
    KVLent<KVFileDescriptor> plain(GetFileInDirectory(directory, name));
    if (plain && files->FilePresent(plain.get()))
        return plain.release();
    if (tryCompressed != 1)
        return nullptr;
    KVString compressed = name;
    GetCompressedName(compressed);
    KVLent<KVFileDescriptor> packed(GetFileInDirectory(directory, compressed));
    if (packed && files->FilePresent(packed.get()))
        return packed.release();
    return nullptr;
}

int FileExistsIn(const KVDirectory* directory, const KVString& name, int tryCompressed)
{
    const KVLent<KVFileDescriptor> found(FindFileIn(directory, name, tryCompressed));
    return found ? 1 : 0;
}

KVDirectory* CreateDirectoryPath(const KVString& path)
{
    std::string text(path);
    while (text.size() > 3 && text.back() == '\\')
        text.pop_back();
    const std::size_t last = text.rfind('\\');
    // A root ("c:\", "\\server\share") has no parent to make it in.
    if (last == std::string::npos || text.size() <= 3 ||
        (IsUncPath(path) && text.find('\\', text.find('\\', 2) + 1) == std::string::npos))
        return nullptr;
    if (GetFileAttributesA(text.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::string parent = text.substr(0, last);
        if (parent.size() == 2 && parent[1] == ':')
            parent += '\\';
        if (GetFileAttributesA(parent.c_str()) == INVALID_FILE_ATTRIBUTES) {
            KVLent<KVDirectory> made(CreateDirectoryPath(parent.c_str()));
            if (!made)
                return nullptr;
        }
        if (!CreateDirectoryA(text.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return nullptr;
    }
    return Get_FileSystem()->CreateKVDirectoryFromPath(KVString(text.c_str()), 0);
}

KVDirectory* GetParentDirectory(const KVString& path)
{
    KVLent<KVFileDescriptor> descriptor(Get_FileSystem()->CreateKVFileDescriptorFromPath(path));
    return descriptor ? Get_FileSystem()->CreateParentKVDirectory(descriptor.get()) : nullptr;
}

int IsSameDirectory(const KVDirectory* a, const KVDirectory* b)
{
    KVString pathA;
    KVString pathB;
    if (!a || !b || a->GetFullPath(pathA) != 1 || b->GetFullPath(pathB) != 1)
        return 0;
    return SameShortPath(WithFinalBackslash(std::string(pathA)), WithFinalBackslash(std::string(pathB))) ? 1 : 0;
}

int IsSameFile(const KVFileDescriptor* a, const KVFileDescriptor* b)
{
    if (!a || !b)
        return 0;
    return SameShortPath(std::string(a->FullPath()), std::string(b->FullPath())) ? 1 : 0;
}

int GetDiskFreeKB(const KVString& rootPath, std::uint32_t& freeKB)
{
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    freeKB = 0;
    if (!GetDiskFreeSpaceA(rootPath, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return 0;
    // Today's drives overflow 32 bits here.
    const std::uint64_t kilobytes = std::uint64_t{sectorsPerCluster} * bytesPerSector * freeClusters / 1024;
    freeKB = static_cast<std::uint32_t>(std::min<std::uint64_t>(kilobytes, UINT32_MAX));
    return 1;
}
