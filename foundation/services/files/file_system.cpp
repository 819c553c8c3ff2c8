#include "foundation/services/files/file_system.h"

#include "foundation/core/per_process.h"
#include "foundation/services/files/path_text.h"

#include <cstdio>
#include <string>

KV_IMPLEMENT_CLASS(KVFileSpec, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVFileSystem, KVFirst, nullptr)

using kvfiles::JoinPath;
using kvfiles::Text;
using kvfiles::View;

namespace {

constinit KVProcessSlot<KVFileSystem> g_fileSystem;
constinit KVProcessSlot<KVDirectory> g_nullDirectory;
constinit KVProcessSlot<KVFileDescriptor> g_nullDescriptor;

KVString ExtensionOf(KVInternalFileType type)
{
    KVString extension;
    if (const KVFileTypeRegistry* registry = Get_FileTypeRegistry())
        static_cast<void>(registry->GetExtension(extension, type));
    return extension;
}

KVInternalDirectoryId DefaultDirectoryOf(KVInternalFileType type)
{
    const KVFileTypeRegistry* registry = Get_FileTypeRegistry();
    return registry ? registry->GetDefaultDirectory(type) : KVInternalDirectoryDefault;
}

bool Acceptable(const KVString& name, KVInternalFileType type)
{
    return type == KVFileTypeNone || IsValidShortName(name);
}

std::string SubPath(const KVDirectory* parent, std::string_view name)
{
    return JoinPath(View(parent->GetKVFileDescriptor().FullPath()), name);
}

KVDirectory* DirectoryOver(const KVFileSpec& spec)
{
    return new KVDirectory(KVFileDescriptor(spec));
}

// The process's counter of temporary names, as the run time keeps it.
unsigned g_tempCounter = 0;

std::string TempDirectory()
{
    char windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
    std::string directory;
    if (length > 0 && length < MAX_PATH) {
        directory = windows;
    } else {
        char temporary[MAX_PATH];
        const DWORD used = GetTempPathA(MAX_PATH, temporary);
        if (used > 0 && used < MAX_PATH)
            directory = temporary;
    }
    char variable[MAX_PATH];
    const DWORD used = GetEnvironmentVariableA("TMP", variable, MAX_PATH);
    if (used > 0 && used < MAX_PATH && IsDirectory(variable))
        return variable;
    if (!directory.empty() && IsDirectory(directory.c_str()))
        return directory;
    return "\\";
}

// A name that no file or directory has yet: the directory, a prefix of four hexadecimal digits and a decimal
// counter, eight characters at most. Empty when every counter is taken.
std::string FreeTempName()
{
    std::string directory = TempDirectory();
    if (directory.back() != '\\' && directory.back() != '/')
        directory += '\\';
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04x", static_cast<unsigned>(GetCurrentProcessId() & 0xFFFF));
    constexpr unsigned kLastCounter = 9999;
    for (unsigned tries = 0; tries < kLastCounter; ++tries) {
        if (++g_tempCounter > kLastCounter)
            g_tempCounter = 1;
        const std::string path = directory + prefix + std::to_string(g_tempCounter);
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
            return path;
    }
    return {};
}

} // namespace

void KVFileSpec::SetDirectoryFrom(const KVDirectory* directory)
{
    std::string_view path = View(directory->GetKVFileDescriptor().FullPath());
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    m_path.m_directoryPath = Text(path);
}

void KVFileSpec::SetDirectoryFromId(KVInternalDirectoryId id)
{
    m_path.m_directoryPath = GetInternalDirectory(id);
}

void KVFileSpec::Join(Dots shortened)
{
    const std::string_view directory = View(m_path.m_directoryPath);
    std::string full(directory);
    if (directory != "\\")
        full += '\\';
    full += View(m_name);
    if (shortened != Dots::Neither && full == ".\\")
        full = ".";
    else if (shortened == Dots::DotAndDotDot && full == "..\\")
        full = "..";
    m_path.m_fullPath = Text(full);
}

void KVFileSpec::BuildFilePath()
{
    // A file's path keeps its separator, so that an unnamed file in "." stays in it.
    Join(Dots::Neither);
    const KVString extension = ExtensionOf(m_type);
    if (!extension.IsEmpty())
        m_path.m_fullPath += "." + extension;
}

void KVFileSpec::BuildDirectoryPath()
{
    Join(Dots::DotAndDotDot);
}

void KVFileSpec::BuildSubPath()
{
    Join(Dots::Dot);
}

void KVFileSpec::UseDirectoryAsPath()
{
    m_path.m_fullPath = m_path.m_directoryPath;
}

bool KVFileSpec::ComputeParent(const KVFileDescriptor& descriptor)
{
    const std::string_view path = View(descriptor.DirectoryPath());
    m_path.m_directoryPath = descriptor.DirectoryPath();
    m_path.m_fullPath = descriptor.DirectoryPath();
    if (const std::size_t slash = path.rfind('\\'); slash != std::string_view::npos) {
        m_name = Text(path.substr(slash + 1));
        m_path.m_directoryPath = Text(path.substr(0, slash));
        return true;
    }
    const bool unnamed = descriptor.m_name.IsEmpty();
    if (path == ".") {
        m_path.m_directoryPath = unnamed ? ".." : ".";
    } else if (path == "..") {
        m_path.m_directoryPath = unnamed ? "..\\.." : "..";
    } else if (path.empty()) {
        m_path.m_fullPath = "\\";
    } else if (path.find(':') != std::string_view::npos) {
        m_path.m_fullPath += "\\";
    } else {
        return false;
    }
    return true;
}

KVFile* KVFileSystem::CreateKVFile(const KVFileDescriptor* descriptor)
{
    if (!descriptor || IsDirectoryOfBool(*descriptor))
        return nullptr;
    if (::FilePresent(*descriptor) && !CheckKVFile(descriptor))
        return nullptr;
    return new KVFile(*descriptor);
}

KVFileRead* KVFileSystem::CreateKVFileRead(const KVFileDescriptor* descriptor)
{
    return descriptor && CheckKVFileRead(descriptor) ? new KVFileRead(*descriptor) : nullptr;
}

KVFileWrite* KVFileSystem::CreateKVFileWrite(const KVFileDescriptor* descriptor)
{
    if (!descriptor || IsDirectoryOfBool(*descriptor))
        return nullptr;
    if (::FilePresent(*descriptor) && !CheckKVFileWrite(descriptor))
        return nullptr;
    return new KVFileWrite(*descriptor);
}

bool KVFileSystem::CheckKVFile(const KVFileDescriptor* descriptor)
{
    return descriptor && !IsDirectoryOfBool(*descriptor) && FileCanReadWrite(*descriptor);
}

bool KVFileSystem::CheckKVFileRead(const KVFileDescriptor* descriptor)
{
    return descriptor && !IsDirectoryOfBool(*descriptor) && FileCanRead(*descriptor);
}

bool KVFileSystem::CheckKVFileWrite(const KVFileDescriptor* descriptor)
{
    return descriptor && !IsDirectoryOfBool(*descriptor) && FileCanWrite(*descriptor);
}

namespace {

// Makes a descriptor, the file over it, and gives the descriptor back.
template <typename File, typename Where, typename Name>
File* FileIn(KVFileSystem& system, File* (KVFileSystem::*create)(const KVFileDescriptor*), Where where,
             const Name& name, KVInternalFileType type)
{
    const KVLent<KVFileDescriptor> descriptor(system.CreateKVFileDescriptor(where, name, type));
    return descriptor ? (system.*create)(descriptor.get()) : nullptr;
}

template <typename File>
File* FileOfId(KVFileSystem& system, File* (KVFileSystem::*create)(const KVFileDescriptor*), KVInternalFileId id)
{
    const KVLent<KVFileDescriptor> descriptor(system.CreateKVFileDescriptorFromId(id));
    return descriptor ? (system.*create)(descriptor.get()) : nullptr;
}

} // namespace

KVFile* KVFileSystem::CreateKVFile(const KVDirectory* directory, const KVString& name, KVInternalFileType type)
{
    return FileIn<KVFile>(*this, &KVFileSystem::CreateKVFile, directory, name, type);
}

KVFile* KVFileSystem::CreateKVFile(const KVDirectory* directory, const char* name, KVInternalFileType type)
{
    return FileIn<KVFile>(*this, &KVFileSystem::CreateKVFile, directory, name, type);
}

KVFile* KVFileSystem::CreateKVFile(KVInternalDirectoryId id, const KVString& name, KVInternalFileType type)
{
    return FileIn<KVFile>(*this, &KVFileSystem::CreateKVFile, id, name, type);
}

KVFile* KVFileSystem::CreateKVFile(KVInternalDirectoryId id, const char* name, KVInternalFileType type)
{
    return FileIn<KVFile>(*this, &KVFileSystem::CreateKVFile, id, name, type);
}

KVFileRead* KVFileSystem::CreateKVFileRead(const KVDirectory* directory, const KVString& name, KVInternalFileType type)
{
    return FileIn<KVFileRead>(*this, &KVFileSystem::CreateKVFileRead, directory, name, type);
}

KVFileRead* KVFileSystem::CreateKVFileRead(const KVDirectory* directory, const char* name, KVInternalFileType type)
{
    return FileIn<KVFileRead>(*this, &KVFileSystem::CreateKVFileRead, directory, name, type);
}

KVFileRead* KVFileSystem::CreateKVFileRead(KVInternalDirectoryId id, const KVString& name, KVInternalFileType type)
{
    return FileIn<KVFileRead>(*this, &KVFileSystem::CreateKVFileRead, id, name, type);
}

KVFileRead* KVFileSystem::CreateKVFileRead(KVInternalDirectoryId id, const char* name, KVInternalFileType type)
{
    return FileIn<KVFileRead>(*this, &KVFileSystem::CreateKVFileRead, id, name, type);
}

KVFileWrite* KVFileSystem::CreateKVFileWrite(const KVDirectory* directory, const KVString& name,
                                             KVInternalFileType type)
{
    return FileIn<KVFileWrite>(*this, &KVFileSystem::CreateKVFileWrite, directory, name, type);
}

KVFileWrite* KVFileSystem::CreateKVFileWrite(const KVDirectory* directory, const char* name, KVInternalFileType type)
{
    return FileIn<KVFileWrite>(*this, &KVFileSystem::CreateKVFileWrite, directory, name, type);
}

KVFileWrite* KVFileSystem::CreateKVFileWrite(KVInternalDirectoryId id, const KVString& name, KVInternalFileType type)
{
    return FileIn<KVFileWrite>(*this, &KVFileSystem::CreateKVFileWrite, id, name, type);
}

KVFileWrite* KVFileSystem::CreateKVFileWrite(KVInternalDirectoryId id, const char* name, KVInternalFileType type)
{
    return FileIn<KVFileWrite>(*this, &KVFileSystem::CreateKVFileWrite, id, name, type);
}

KVFile* KVFileSystem::CreateKVFileFromId(KVInternalFileId id)
{
    return FileOfId<KVFile>(*this, &KVFileSystem::CreateKVFile, id);
}

KVFileRead* KVFileSystem::CreateKVFileReadFromId(KVInternalFileId id)
{
    return FileOfId<KVFileRead>(*this, &KVFileSystem::CreateKVFileRead, id);
}

KVFileWrite* KVFileSystem::CreateKVFileWriteFromId(KVInternalFileId id)
{
    return FileOfId<KVFileWrite>(*this, &KVFileSystem::CreateKVFileWrite, id);
}

KVSuccess KVFileSystem::DeleteKVFile(KVFile* file)
{
    delete file;
    return 1;
}

KVSuccess KVFileSystem::RemoveFile(const KVFileDescriptor* descriptor)
{
    return descriptor ? FileDelete(*descriptor) : KVSuccess(0);
}

bool KVFileSystem::FilePresent(const KVFileDescriptor* descriptor)
{
    return descriptor && ::FilePresent(*descriptor);
}

KVSuccess KVFileSystem::Copy(const KVFileDescriptor* target, const KVFileDescriptor* source)
{
    return target && source ? FileCopy(*target, *source) : KVSuccess(0);
}

KVSuccess KVFileSystem::Move(const KVFileDescriptor* target, const KVFileDescriptor* source)
{
    return target && source ? FileMove(*target, *source) : KVSuccess(0);
}

bool KVFileSystem::IsOlder(const KVFileDescriptor* a, const KVFileDescriptor* b)
{
    return !a || !b || FileIsOlder(*b, *a);
}

KVSuccess KVFileSystem::IsDirectory(const KVFileDescriptor* descriptor)
{
    return descriptor ? IsDirectoryOf(*descriptor) : KVSuccess(0);
}

KVSuccess KVFileSystem::RenameFile(const KVFileDescriptor* descriptor, const KVString& name)
{
    if (!descriptor)
        return 0;
    const KVLent<KVDirectory> parent(CreateParentKVDirectory(descriptor));
    if (!parent)
        return 0;
    const KVLent<KVFileDescriptor> renamed(CreateKVFileDescriptor(parent.get(), name, descriptor->GetType()));
    return renamed ? FileRename(*descriptor, *renamed) : KVSuccess(0);
}

KVSuccess KVFileSystem::RenameFile(const KVFileDescriptor* descriptor, const char* name)
{
    return RenameFile(descriptor, KVString(name));
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptor(const KVString& name, KVInternalFileType type)
{
    if (!Acceptable(name, type))
        return nullptr;
    KVFileSpec spec(name, type);
    spec.SetDirectoryFromId(DefaultDirectoryOf(type));
    spec.BuildFilePath();
    return new KVFileDescriptor(spec);
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptor(const char* name, KVInternalFileType type)
{
    return CreateKVFileDescriptor(KVString(name), type);
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptor(const KVDirectory* directory, const KVString& name,
                                                       KVInternalFileType type)
{
    if (!directory || !Acceptable(name, type))
        return nullptr;
    KVFileSpec spec(name, type);
    spec.SetDirectoryFrom(directory);
    spec.BuildFilePath();
    return new KVFileDescriptor(spec);
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptor(const KVDirectory* directory, const char* name,
                                                       KVInternalFileType type)
{
    return CreateKVFileDescriptor(directory, KVString(name), type);
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptor(KVInternalDirectoryId id, const KVString& name,
                                                       KVInternalFileType type)
{
    const KVLent<KVDirectory> directory(CreateKVDirectory(id));
    return directory ? CreateKVFileDescriptor(directory.get(), name, type) : nullptr;
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptor(KVInternalDirectoryId id, const char* name,
                                                       KVInternalFileType type)
{
    return CreateKVFileDescriptor(id, KVString(name), type);
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptor(const KVFileDescriptor& descriptor)
{
    return new KVFileDescriptor(descriptor);
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptorFromId(KVInternalFileId id)
{
    const KVFileTypeRegistry* registry = Get_FileTypeRegistry();
    KVString name;
    if (!registry || !registry->GetInternalFileName(name, id))
        return nullptr;
    const KVLent<KVDirectory> directory(CreateKVDirectory(registry->GetInternalFileDirectory(id)));
    return directory ? CreateKVFileDescriptor(directory.get(), name, registry->GetInternalFileType(id)) : nullptr;
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptorFromPath(const KVString& path)
{
    return ParseFilePath(path);
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptorFromPath(const KVString& base, const KVString& extension)
{
    std::string path(View(base));
    if (!extension.IsEmpty())
        (path += '.') += View(extension);
    return ParseFilePath(Text(path));
}

KVFileDescriptor* KVFileSystem::CreateKVFileDescriptorFromPath(const KVString& directory, const KVString& name,
                                                               const KVString& extension)
{
    std::string path(View(directory));
    if (!name.IsEmpty())
        path = JoinPath(path, View(name));
    if (!extension.IsEmpty())
        (path += '.') += View(extension);
    return ParseFilePath(Text(path));
}

KVFileDescriptor* KVFileSystem::CreateTempFileDescriptor()
{
    const std::string path = FreeTempName();
    return path.empty() ? nullptr : ParseFilePath(Text(path));
}

KVSuccess KVFileSystem::DeleteKVFileDescriptor(KVFileDescriptor* descriptor)
{
    delete descriptor;
    return 1;
}

KVDirectory* KVFileSystem::CreateKVDirectory(KVInternalDirectoryId id)
{
    KVFileSpec spec;
    spec.SetDirectoryFromId(id);
    spec.UseDirectoryAsPath();
    return ::IsDirectory(spec.m_path.m_fullPath) ? DirectoryOver(spec) : nullptr;
}

KVDirectory* KVFileSystem::CreateKVDirectory(const KVDirectory* parent, const KVString& name)
{
    if (!parent || !IsValidShortName(name) || !DirectoryExist(parent, name))
        return nullptr;
    KVFileSpec spec(name, KVFileTypeDirectory);
    spec.SetDirectoryFrom(parent);
    spec.BuildDirectoryPath();
    return ::IsDirectory(spec.m_path.m_fullPath) ? DirectoryOver(spec) : nullptr;
}

KVDirectory* KVFileSystem::CreateKVDirectory(const KVDirectory* parent, const char* name)
{
    return CreateKVDirectory(parent, KVString(name));
}

KVDirectory* KVFileSystem::CreateKVDirectory(const KVDirectory& directory)
{
    return new KVDirectory(directory);
}

KVDirectory* KVFileSystem::CreateParentKVDirectory(const KVFileDescriptor* descriptor)
{
    KVFileSpec spec;
    spec.m_type = KVFileTypeDirectory;
    if (!descriptor || !spec.ComputeParent(*descriptor) || !::IsDirectory(spec.m_path.m_fullPath))
        return nullptr;
    return DirectoryOver(spec);
}

KVDirectory* KVFileSystem::CreateKVDirectoryFromPath(const KVString& path, int create)
{
    const KVLent<KVFileDescriptor> parsed(ParseDirectoryPath(path));
    if (!parsed)
        return nullptr;
    KVLent<KVDirectory> directory(new KVDirectory(*parsed));
    if (!directory)
        return nullptr;
    if (!DirectoryExist(directory.get()) && (create != 1 || !::MakeDirectory(parsed->FullPath())))
        return nullptr;
    return directory.release();
}

KVDirectory* KVFileSystem::CreateKVDirectoryFromPath(const KVString& base, const KVString& sub, int create)
{
    if (sub.IsEmpty())
        return CreateKVDirectoryFromPath(base, create);
    return CreateKVDirectoryFromPath(Text(JoinPath(View(base), View(sub))), create);
}

KVDirectory* KVFileSystem::MakeKVDirectory(const KVDirectory* parent, const KVString& name)
{
    if (!parent || !IsValidShortName(name))
        return nullptr;
    KVFileSpec spec(name, KVFileTypeDirectory);
    spec.SetDirectoryFrom(parent);
    spec.BuildSubPath();
    if (!::MakeDirectory(spec.m_path.m_fullPath) && !::IsDirectory(spec.m_path.m_fullPath))
        return nullptr;
    return DirectoryOver(spec);
}

KVDirectory* KVFileSystem::MakeKVDirectory(const KVDirectory* parent, const char* name)
{
    return MakeKVDirectory(parent, KVString(name));
}

KVSuccess KVFileSystem::DeleteKVDirectory(KVDirectory* directory)
{
    delete directory;
    return 1;
}

KVSuccess KVFileSystem::RemoveKVDirectory(KVDirectory* directory)
{
    if (!directory)
        return 0;
    std::string path(View(directory->GetKVFileDescriptor().FullPath()));
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    if (!DeleteDirectoryTree(path.c_str(), nullptr))
        return 0;
    delete directory;
    return 1;
}

KVSuccess KVFileSystem::RemoveSubDirectory(const KVDirectory* parent, const KVString& name)
{
    return parent ? DeleteDirectoryTree(SubPath(parent, View(name)).c_str(), nullptr) : KVSuccess(0);
}

KVSuccess KVFileSystem::RemoveSubDirectory(const KVDirectory* parent, const char* name)
{
    return RemoveSubDirectory(parent, KVString(name));
}

KVSuccess KVFileSystem::MakeDirectory(const KVDirectory* parent, const KVString& name)
{
    return parent ? ::MakeDirectory(SubPath(parent, View(name)).c_str()) : KVSuccess(0);
}

KVSuccess KVFileSystem::MakeDirectory(const KVDirectory* parent, const char* name)
{
    return MakeDirectory(parent, KVString(name));
}

bool KVFileSystem::DirectoryExist(const KVDirectory* directory)
{
    return directory && ::IsDirectory(directory->GetKVFileDescriptor().FullPath());
}

bool KVFileSystem::DirectoryExist(const KVDirectory* parent, const KVString& name)
{
    return parent && ::IsDirectory(SubPath(parent, View(name)).c_str());
}

bool KVFileSystem::DirectoryExist(const KVDirectory* parent, const char* name)
{
    return DirectoryExist(parent, KVString(name));
}

KVFileSystem* Get_FileSystem()
{
    return g_fileSystem.Get();
}

void Set_FileSystem(KVFileSystem* fileSystem)
{
    g_fileSystem.Set(fileSystem);
}

KVDirectory* Get_NullDirectory()
{
    return g_nullDirectory.Get();
}

void Set_NullDirectory(KVDirectory* directory)
{
    g_nullDirectory.Set(directory);
}

KVFileDescriptor* Get_NullFileDescriptor()
{
    return g_nullDescriptor.Get();
}

void Set_NullFileDescriptor(KVFileDescriptor* descriptor)
{
    g_nullDescriptor.Set(descriptor);
}

KVSuccess FileInitialisations(int applicationId)
{
    auto* fileSystem = new KVFileSystem;
    Set_FileSystem(fileSystem);
    return fileSystem ? DirectoryTableInitialisations(applicationId) : KVSuccess(0);
}

void FileRelease()
{
    delete Get_FileSystem();
    Set_FileSystem(nullptr);
    DirectoryTableRelease();
}

void KVGiveBack::operator()(KVFile* file) const
{
    if (KVFileSystem* system = Get_FileSystem())
        system->DeleteKVFile(file);
    else
        delete file;
}

void KVGiveBack::operator()(KVDirectory* directory) const
{
    if (KVFileSystem* system = Get_FileSystem())
        system->DeleteKVDirectory(directory);
    else
        delete directory;
}

void KVGiveBack::operator()(KVFileDescriptor* descriptor) const
{
    if (KVFileSystem* system = Get_FileSystem())
        system->DeleteKVFileDescriptor(descriptor);
    else
        delete descriptor;
}
