// The per-process file-system manager. Every file, directory and descriptor instance comes from it as a new
// instance that the caller gives back to it (DeleteKVFile, DeleteKVDirectory, DeleteKVFileDescriptor); the
// KVLent owners below do that at the end of a scope. A factory answers null, and an operation 0 or false, when the
// disk or the name does not allow what is asked; the cause stays in the system's last error.
#pragma once

#include "foundation/services/files/file.h"

#include <memory>

// Builds the paths of new descriptors inside the manager.
class KVFileSpec : public KVFirst {
    KV_DECLARE_CLASS(KVFileSpec)
public:
    KVFileSpec() = default;
    KVFileSpec(const KVString& name, KVInternalFileType type) : m_name(name), m_type(type) {}

    // The directory's full path, without one final backslash.
    void SetDirectoryFrom(const KVDirectory* directory);
    void SetDirectoryFromId(KVInternalDirectoryId id);
    // Directory, "\" (left out after a directory path of exactly "\"), name and the type's extension.
    void BuildFilePath();
    // Directory, "\" and name; ".\" becomes "." and "..\" becomes "..".
    void BuildDirectoryPath();
    // As above, but only ".\" becomes ".".
    void BuildSubPath();
    void UseDirectoryAsPath();
    // The directory that holds the descriptor's item, as a spec of a directory; false when there is none.
    bool ComputeParent(const KVFileDescriptor& descriptor);

    KVString m_name;
    KVInternalFileType m_type = KVFileTypeNone;
    KVPathName m_path;

private:
    // Which bare directory names lose the separator that the join puts behind them.
    enum class Dots { Neither, Dot, DotAndDotDot };
    void Join(Dots shortened);
};

class KVFileSystem : public KVFirst {
    KV_DECLARE_CLASS(KVFileSystem)
public:
    // Files. The descriptor arguments stay the caller's.
    KVFile* CreateKVFile(const KVFileDescriptor* descriptor);
    KVFileRead* CreateKVFileRead(const KVFileDescriptor* descriptor);
    KVFileWrite* CreateKVFileWrite(const KVFileDescriptor* descriptor);
    bool CheckKVFile(const KVFileDescriptor* descriptor);
    bool CheckKVFileRead(const KVFileDescriptor* descriptor);
    bool CheckKVFileWrite(const KVFileDescriptor* descriptor);

    KVFile* CreateKVFile(const KVDirectory* directory, const KVString& name, KVInternalFileType type);
    KVFile* CreateKVFile(const KVDirectory* directory, const char* name, KVInternalFileType type);
    KVFile* CreateKVFile(KVInternalDirectoryId id, const KVString& name, KVInternalFileType type);
    KVFile* CreateKVFile(KVInternalDirectoryId id, const char* name, KVInternalFileType type);
    KVFileRead* CreateKVFileRead(const KVDirectory* directory, const KVString& name, KVInternalFileType type);
    KVFileRead* CreateKVFileRead(const KVDirectory* directory, const char* name, KVInternalFileType type);
    KVFileRead* CreateKVFileRead(KVInternalDirectoryId id, const KVString& name, KVInternalFileType type);
    KVFileRead* CreateKVFileRead(KVInternalDirectoryId id, const char* name, KVInternalFileType type);
    KVFileWrite* CreateKVFileWrite(const KVDirectory* directory, const KVString& name, KVInternalFileType type);
    KVFileWrite* CreateKVFileWrite(const KVDirectory* directory, const char* name, KVInternalFileType type);
    KVFileWrite* CreateKVFileWrite(KVInternalDirectoryId id, const KVString& name, KVInternalFileType type);
    KVFileWrite* CreateKVFileWrite(KVInternalDirectoryId id, const char* name, KVInternalFileType type);
    KVFile* CreateKVFileFromId(KVInternalFileId id);
    KVFileRead* CreateKVFileReadFromId(KVInternalFileId id);
    KVFileWrite* CreateKVFileWriteFromId(KVInternalFileId id);
    // Closes an open file. Null is accepted.
    KVSuccess DeleteKVFile(KVFile* file);

    KVSuccess RemoveFile(const KVFileDescriptor* descriptor);
    bool FilePresent(const KVFileDescriptor* descriptor);
    [[nodiscard]] KVSuccess Copy(const KVFileDescriptor* target, const KVFileDescriptor* source);
    [[nodiscard]] KVSuccess Move(const KVFileDescriptor* target, const KVFileDescriptor* source);
    // True when a was written before b, or when either time cannot be read.
    bool IsOlder(const KVFileDescriptor* a, const KVFileDescriptor* b);
    KVSuccess IsDirectory(const KVFileDescriptor* descriptor);
    // Renames within the file's directory; the type's extension is added to the new name.
    KVSuccess RenameFile(const KVFileDescriptor* descriptor, const KVString& name);
    KVSuccess RenameFile(const KVFileDescriptor* descriptor, const char* name);

    // Descriptors. None of these touches the disk, except through the directory a well-known id names.
    KVFileDescriptor* CreateKVFileDescriptor(const KVString& name, KVInternalFileType type);
    KVFileDescriptor* CreateKVFileDescriptor(const char* name, KVInternalFileType type);
    KVFileDescriptor* CreateKVFileDescriptor(const KVDirectory* directory, const KVString& name,
                                             KVInternalFileType type);
    KVFileDescriptor* CreateKVFileDescriptor(const KVDirectory* directory, const char* name, KVInternalFileType type);
    KVFileDescriptor* CreateKVFileDescriptor(KVInternalDirectoryId id, const KVString& name, KVInternalFileType type);
    KVFileDescriptor* CreateKVFileDescriptor(KVInternalDirectoryId id, const char* name, KVInternalFileType type);
    KVFileDescriptor* CreateKVFileDescriptor(const KVFileDescriptor& descriptor);
    KVFileDescriptor* CreateKVFileDescriptorFromId(KVInternalFileId id);
    KVFileDescriptor* CreateKVFileDescriptorFromPath(const KVString& path);
    KVFileDescriptor* CreateKVFileDescriptorFromPath(const KVString& base, const KVString& extension);
    KVFileDescriptor* CreateKVFileDescriptorFromPath(const KVString& directory, const KVString& name,
                                                     const KVString& extension);
    // A free name for a temporary file; null when none can be formed.
    KVFileDescriptor* CreateTempFileDescriptor();
    KVSuccess DeleteKVFileDescriptor(KVFileDescriptor* descriptor);

    // Directories. Each factory answers an existing directory only.
    KVDirectory* CreateKVDirectory(KVInternalDirectoryId id);
    KVDirectory* CreateKVDirectory(const KVDirectory* parent, const KVString& name);
    KVDirectory* CreateKVDirectory(const KVDirectory* parent, const char* name);
    KVDirectory* CreateKVDirectory(const KVDirectory& directory);
    KVDirectory* CreateParentKVDirectory(const KVFileDescriptor* descriptor);
    // With create exactly 1 a missing last level is made.
    KVDirectory* CreateKVDirectoryFromPath(const KVString& path, int create);
    KVDirectory* CreateKVDirectoryFromPath(const KVString& base, const KVString& sub, int create);
    // Makes parent\name when it is missing.
    KVDirectory* MakeKVDirectory(const KVDirectory* parent, const KVString& name);
    KVDirectory* MakeKVDirectory(const KVDirectory* parent, const char* name);
    // Gives the instance back; the disk is not touched.
    KVSuccess DeleteKVDirectory(KVDirectory* directory);
    // Deletes the directory's files and the directory; only then is the instance deleted as well.
    KVSuccess RemoveKVDirectory(KVDirectory* directory);
    KVSuccess RemoveSubDirectory(const KVDirectory* parent, const KVString& name);
    KVSuccess RemoveSubDirectory(const KVDirectory* parent, const char* name);
    KVSuccess MakeDirectory(const KVDirectory* parent, const KVString& name);
    KVSuccess MakeDirectory(const KVDirectory* parent, const char* name);
    bool DirectoryExist(const KVDirectory* directory);
    bool DirectoryExist(const KVDirectory* parent, const KVString& name);
    bool DirectoryExist(const KVDirectory* parent, const char* name);
};

KVFileSystem* Get_FileSystem();
void Set_FileSystem(KVFileSystem* fileSystem);
// The configuration's default values; nothing sets them, so they answer null.
KVDirectory* Get_NullDirectory();
void Set_NullDirectory(KVDirectory* directory);
KVFileDescriptor* Get_NullFileDescriptor();
void Set_NullFileDescriptor(KVFileDescriptor* descriptor);

// The manager and the directory table of the process.
KVSuccess FileInitialisations(int applicationId);
void FileRelease();

// Gives a lent instance back to the manager of the process.
struct KVGiveBack {
    void operator()(KVFile* file) const;
    void operator()(KVDirectory* directory) const;
    void operator()(KVFileDescriptor* descriptor) const;
};

template <typename Instance>
using KVLent = std::unique_ptr<Instance, KVGiveBack>;
