#include "engine/actions/file_paths.h"

#include "engine/actions/file_names.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/services/files/file.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"

#include <string>
#include <vector>

namespace {

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

// The system's full form of a path; empty when it cannot be had or does not fit.
std::string FullPathName(const std::string& path)
{
    std::string full = FullSystemPath(path);
    if (full.size() >= MAX_PATH)
        full.clear();
    return full;
}

int StoreFullPath(const KVString& stored, KVString& path)
{
    const std::string full = FullPathName(Text(stored));
    if (full.empty())
        return 0;
    path = full.c_str();
    return 1;
}

// The length of the part of a path that stays as it is: "C:\" or "\\server\share\".
std::size_t RootLength(const std::string& path)
{
    if (path.starts_with("\\\\")) {
        const std::size_t server = path.find('\\', 2);
        if (server == std::string::npos)
            return path.size();
        const std::size_t share = path.find('\\', server + 1);
        return share == std::string::npos ? path.size() : share + 1;
    }
    const std::size_t backslash = path.find('\\');
    return backslash != std::string::npos && backslash < 3 ? backslash + 1 : 0;
}

std::vector<std::string> Components(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

void DropFinalBackslash(std::string& path)
{
    if (path.size() > 3 && path.back() == '\\')
        path.pop_back();
}

} // namespace

std::string FullSystemPath(const std::string& path)
{
    if (path.empty())
        return {};
    std::vector<char> full(MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return {};
        if (length < full.size())
            return std::string(full.data(), length);
        full.resize(length + 1);
    }
}

int GetDirectoryPath(const KVDirectory* directory, KVString& path)
{
    return directory ? StoreFullPath(directory->GetKVFileDescriptor().FullPath(), path) : 0;
}

int GetFileDescriptorPath(const KVFileDescriptor* descriptor, KVString& path)
{
    return descriptor ? StoreFullPath(descriptor->FullPath(), path) : 0;
}

int NormalizeToRoot(KVString& path)
{
    std::string text = Text(path);
    const std::size_t backslash = text.find('\\');
    if (text.starts_with("\\\\")) {
        const std::size_t server = text.find('\\', 2);
        const std::size_t share = server == std::string::npos ? server : text.find('\\', server + 1);
        if (share != std::string::npos)
            text.resize(share);
    } else if (backslash == 0) {
        char current[MAX_PATH] = "";
        const DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
        text = length >= 2 && length < MAX_PATH ? std::string(current, 2) : std::string("C:");
    } else if (backslash != std::string::npos) {
        text.resize(backslash);
    }
    path = text.c_str();
    path.MakeUpper();
    return 1;
}

int StripLastPathPart(KVString& path)
{
    std::string text = Text(path);
    if (text.empty())
        return 0;
    text.pop_back();
    const std::size_t backslash = text.rfind('\\');
    const bool uncStart = backslash == 1 && text.starts_with("\\");
    if (backslash == std::string::npos || backslash == 0 || uncStart) {
        path = text.c_str();
        return 0;
    }
    text.resize(backslash + 1);
    path = text.c_str();
    return 1;
}

void ExpandToLongPath(KVString& path)
{
    const std::string text = Text(path);
    const std::size_t backslash = text.find('\\');
    const std::size_t keep = backslash != std::string::npos && backslash < 3 ? backslash + 1 : 0;
    std::string result = text.substr(0, keep);
    for (const std::string& component : Components(text.substr(keep))) {
        std::string name = component;
        WIN32_FIND_DATAA found{};
        const HANDLE search =
            component.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((result + component).c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            if (lstrcmpiA(component.c_str(), found.cFileName) == 0 ||
                lstrcmpiA(component.c_str(), found.cAlternateFileName) == 0)
                name = found.cFileName;
        }
        result += name + '\\';
    }
    DropFinalBackslash(result);
    path = result.c_str();
}

void MakeShortPath(KVString& path)
{
    const std::string text = Text(path);
    const std::size_t keep = RootLength(text);
    std::string result = text.substr(0, keep);
    bool first = true;
    for (std::string component : Components(text.substr(keep))) {
        const std::size_t dot = component.find('.');
        std::string name = component.substr(0, dot);
        std::string extension = dot == std::string::npos ? std::string() : component.substr(dot);
        std::erase(name, ' ');
        std::erase(extension, ' ');
        if (!first)
            result += '\\';
        first = false;
        result += name.substr(0, 8) + extension.substr(0, 4);
    }
    DropFinalBackslash(result);
    path = result.c_str();
}

KVDirectory* GetDirectory(const KVString& path, int create)
{
    if (path.IsEmpty())
        return nullptr;
    if (create == 1) {
        const KVLent<KVDirectory> made(CreateDirectoryPath(path));
    }
    return Get_FileSystem()->CreateKVDirectoryFromPath(path, 0);
}

int IsDirectoryEmpty(const KVDirectory* directory)
{
    if (!directory)
        return 0;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((Text(directory->GetKVFileDescriptor().FullPath()) + "\\*.*").c_str(), &found);
    // A drive's root lists no "." or "..": an empty one answers that there are no files.
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0;
    int empty = 1;
    do {
        if (lstrcmpA(found.cFileName, ".") != 0 && lstrcmpA(found.cFileName, "..") != 0)
            empty = 0;
    } while (empty && FindNextFileA(search, &found));
    FindClose(search);
    return empty;
}

int CanWriteToDirectory(const KVString& path, KVString& tested, KVString& message)
{
    tested = path;
    KVFileSystem* files = Get_FileSystem();
    for (;;) {
        if (const KVLent<KVDirectory> directory(files->CreateKVDirectoryFromPath(tested, 0));
            directory && files->DirectoryExist(directory.get())) {
            const KVLent<KVFileDescriptor> probe(
                files->CreateKVFileDescriptor(directory.get(), "kvsetup", KVFileTypeTemporary));
            KVLent<KVFile> file(probe ? files->CreateKVFileWrite(probe.get()) : nullptr);
            const bool written = file && file->OpenWriteCreate() == 1;
            if (written) {
                file->Close();
                file.reset();
                files->RemoveFile(probe.get());
                return 1;
            }
            message.SPrintf(LoadResourceString(MSG_DIRECTORY_NOT_WRITABLE), tested);
            return 0;
        }
        if (!StripLastPathPart(tested)) {
            message.SPrintf(LoadResourceString(MSG_DIRECTORY_MISSING), tested);
            return 0;
        }
    }
}

KVDirectory* EnsureDirectory(const KVString& path, KVString& report)
{
    if (KVDirectory* existing = GetDirectory(path, 0))
        return existing;
    KVDirectory* made = GetDirectory(path, 1);
    if (made) {
        KVString full;
        if (!GetDirectoryPath(made, full))
            full = path;
        report.SPrintf(LoadResourceString(MSG_DIRECTORY_CREATED), full);
    } else {
        report.SPrintf(LoadResourceString(MSG_DIRECTORY_NOT_CREATED), path);
        ShowErrorMessage(report, KVMessageIconError, 0);
    }
    report += "\r\n";
    return made;
}

void RemoveEmptyDirectory(KVDirectory* directory, KVString& report)
{
    if (!directory)
        return;
    if (!IsDirectoryEmpty(directory)) {
        Get_FileSystem()->DeleteKVDirectory(directory);
        return;
    }
    KVString full;
    if (!GetDirectoryPath(directory, full))
        full = directory->GetKVFileDescriptor().FullPath();
    const bool removed = RemoveDirectoryA(full) != 0;
    Get_FileSystem()->DeleteKVDirectory(directory);
    report.SPrintf(LoadResourceString(removed ? MSG_DIRECTORY_REMOVED : MSG_DIRECTORY_NOT_REMOVED), full);
}

int IsSubDirectoryName(const KVString& name)
{
    return !name.IsEmpty() && name != "." && name != ".." ? 1 : 0;
}

namespace {

KVString FullPathOf(const KVDirectory& directory)
{
    KVString path;
    static_cast<void>(directory.GetFullPath(path));
    return path;
}

} // namespace

KVDirectory* EnsureSubDirectory(const KVDirectory* parent, const KVString& name, KVString& report)
{
    KVFileSystem* files = Get_FileSystem();
    if (!parent || !files || !IsSubDirectoryName(name))
        return nullptr;
    if (files->DirectoryExist(parent, name))
        return files->CreateKVDirectory(parent, name);
    const KVLent<KVFileDescriptor> file(files->CreateKVFileDescriptor(parent, name, KVFileTypeNone));
    if (file && files->FilePresent(file.get())) {
        report.SPrintf(LoadResourceString(MSG_DIRECTORY_NOT_CREATED), file->FullPath());
        ShowErrorMessage(report + "\n\n" + LoadResourceString(MSG_FILE_IN_THE_WAY), KVMessageIconError, 0);
        report += " ";
        report += LoadResourceString(MSG_FILE_IN_THE_WAY);
        report += "\r\n";
        return nullptr;
    }
    KVDirectory* made = files->MakeKVDirectory(parent, name);
    if (made) {
        report.SPrintf(LoadResourceString(MSG_DIRECTORY_CREATED), FullPathOf(*made));
    } else {
        KVString path = FullPathOf(*parent);
        path += "\\";
        path += name;
        report.SPrintf(LoadResourceString(MSG_DIRECTORY_NOT_CREATED), path);
        ShowErrorMessage(report, KVMessageIconError, 0);
    }
    report += "\r\n";
    return made;
}

void RemoveSubDirectoryIfEmpty(const KVDirectory* parent, const KVString& name, KVString& report)
{
    KVFileSystem* files = Get_FileSystem();
    if (!parent || !files || !IsSubDirectoryName(name) || !files->DirectoryExist(parent, name))
        return;
    RemoveEmptyDirectory(files->CreateKVDirectory(parent, name), report);
}
