// Container files: one file holds a tree of named sub-containers and named items, each item a byte stream written
// and read through the typed streams of container_streams.h. Two file formats stand behind this one interface,
// compound files (ole2_container.h) and Bento containers (bento_container.h).
//
// Ownership: a root comes from CreateRootContainer and goes back through ReleaseRootContainer; a sub-container or an
// item comes from its parent's open or create call and goes back through the parent's Release, children before their
// parents. Containers and items keep lists of their open children but never own them. A root keeps its own copies of
// the caller's file descriptor and of its working copy, and gives both back to the file-system manager.
#pragma once

#include "foundation/core/containers/list.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "platform/win32/win32.h"

#include <cstdint>

class KVFile;
class KVFileDescriptor;
class KVItemOfContainer;
class KVKelClient;
class KVListKVString;
class KVVirtualInputStream;
class KVVirtualOutputStream;

enum TypeOfContainer : std::int32_t {
    // Only as an argument: open an existing file of either format.
    KVContainerDetect = 0,
    KVContainerBento = 1,
    KVContainerOLE2 = 2,
};

enum OpenModeForContainer : std::int32_t {
    // Work on a temporary copy, hold the file itself open, and write the copy back after a change.
    KVModeWorkingCopy = 0,
    // Work on the file itself; a missing file is created.
    KVModeInPlace = 1,
    // Work on a temporary copy of an existing file and never write it back.
    KVModeReadOnlyCopy = 2,
    // Read the existing file itself; nothing can be created or changed.
    KVModeReadOnlyInPlace = 3,
};

// The codes of the errors attached to a container, an item or the per-process container error source.
enum KVContainerErrorCode : std::int32_t {
    KVContainerErrorGeneral = 1,
    KVContainerErrorCreate = 2,
    KVContainerErrorOpen = 3,
    KVContainerErrorNotCompoundFile = 4,
    KVContainerErrorForeignItem = 5,
    // Also: a name table or charset header that cannot be read.
    KVContainerErrorForeignContainer = 6,
    KVContainerErrorNotWritable = 7,
    KVContainerErrorAccessDenied = 8,
    KVContainerErrorCopy = 9,
    KVContainerErrorBadName = 10,
    KVContainerErrorNameExists = 11,
    KVContainerErrorStreamOpen = 12,
};

// Entries of a charset table as a container stores it: the character code of each byte value, then the replacement.
inline constexpr int kContainerCharsetEntries = 257;

class KVContainer : public KVFirst {
public:
    ~KVContainer() override;

    // Moves this instance to the next sub-container of the same name in its parent.
    virtual KVSuccess GetNextContainer();
    virtual KVContainer* CreateContainer(const KVString& name) = 0;
    virtual KVItemOfContainer* CreateItem(const KVString& name) = 0;
    // The first of that name, or null.
    virtual KVContainer* OpenContainer(const KVString& name) = 0;
    virtual KVItemOfContainer* OpenItem(const KVString& name) = 0;
    // Removes the child's element from the file and deletes the child instance.
    virtual KVSuccess Delete(KVItemOfContainer* item);
    virtual KVSuccess Delete(KVContainer* container);
    // Each distinct name once.
    virtual KVSuccess GetContainerNames(KVListKVString& names) = 0;
    virtual KVSuccess GetItemNames(KVListKVString& names) = 0;
    virtual std::uint16_t GetNbContainerNames() = 0;
    virtual std::uint16_t GetNbItemNames() = 0;
    // Opens this container's own storage again after a flush let go of it.
    virtual KVSuccess Reopen() = 0;
    virtual IStorage* WINONLY_GetIStorage();
    virtual KVSuccess WINONLY_SetDestIStorage(IStorage* storage);
    virtual IStorage* WINONLY_GetDestIStorage();
    // Writes the open tree; a changed root saves itself to its file.
    virtual KVSuccess Flush();
    // Gives a root with a working copy a new file to save to, of the given type (0 keeps the type).
    virtual KVSuccess SetFile(const KVFileDescriptor* file, TypeOfContainer type);
    virtual void FlushSubTree();

    // The first sub-container or item of that name, else a new one.
    KVContainer* UseContainer(const KVString& name);
    KVItemOfContainer* UseItem(const KVString& name);
    // Copies this container's whole tree into the target.
    [[nodiscard]] KVSuccess Duplicate(KVContainer* target);
    // Only for children of this container: a changed child marks this container changed; the child is deleted.
    KVSuccess Release(KVContainer* child);
    KVSuccess Release(KVItemOfContainer* child);
    // Null without the charset flag; else this container's conversion table, or the root's charset table.
    const std::uint16_t* GetCharsetTable() const;
    KVContainer* GetParent() const { return m_parent; }
    // How many containers lie above this one: 0 for a root.
    int GetNesting() const;
    const KVString& GetName() const { return m_name; }
    KVBool IsWritable() const { return m_writable; }
    KVBool IsModified() const { return m_modified; }
    KVBool IsDuplicateAllowed() const { return KVTrue; }
    const KVFileDescriptor* GetFile() const;
    // The type the file is saved as.
    TypeOfContainer GetType() const;
    OpenModeForContainer GetMode() const;

    // What the format classes and the item streams ask of a container.
    KVBool IsFailed() const { return m_failed; }
    KVBool ConvertsCharsets() const { return m_charsets; }
    std::uint16_t GetIndex() const { return m_index; }
    std::uint16_t GetCount() const { return m_count; }
    KVContainer* GetRoot();
    const KVContainer* GetRoot() const;
    std::int32_t GetCharsetHeaderKind() const { return m_charsetHeaderKind; }
    std::uint16_t GetCharsetId() const { return m_charsetId; }
    std::uint16_t GetStoredCharsetId() const { return m_storedCharsetId; }
    // The root's charset table of the file, or null.
    const std::uint16_t* GetFileCharsetTable() const;
    // True when an item anywhere in the open tree has a stream open.
    bool HasOpenStream() const;
    void SetModified() { m_modified = KVTrue; }
    void ClearModified() { m_modified = KVFalse; }
    // After an element before this one of the same name was removed.
    void Renumber(std::uint16_t index, std::uint16_t count)
    {
        m_index = index;
        m_count = count;
    }
    // Attaches an error with the code to this instance, and answers 0.
    KVSuccess Fail(KVContainerErrorCode code) const;
    // Makes a root on a converted working copy save nowhere: the file is only its target's name.
    void SetReadOnlyTarget(const KVFileDescriptor& file);
    // After a save failed at the release, the destructor must not try it again.
    void DropChangesAfterFailedSave(bool failed);
    // Set by a format when writing its own storage failed during FlushSubTree; Flush reports it.
    void SetWriteFailed() { GetRoot()->m_writeFailed = KVTrue; }
    bool HasWriteFailed() const { return GetRoot()->m_writeFailed == KVTrue; }

protected:
    // A root over a file; the caller's descriptor stays the caller's.
    KVContainer(const KVFileDescriptor* file, OpenModeForContainer mode, KVBool charsets);
    // A root on a new temporary file only.
    explicit KVContainer(OpenModeForContainer mode);
    // A sub-container: takes the parent's charset flag and joins the parent's open sub-containers.
    KVContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index, KVContainer* parent);

    // The checks that every format makes before it moves to the next element or deletes a child.
    [[nodiscard]] KVSuccess CanMoveToNext();
    [[nodiscard]] KVSuccess CanDelete(const KVItemOfContainer* item);
    [[nodiscard]] KVSuccess CanDelete(const KVContainer* container);
    // The flushes of the open items and sub-containers; each sub-container's own storage is written by its format.
    void FlushChildren();
    // The last step of a root's Flush, once its tree is written and found changed: saves it as its mode asks.
    [[nodiscard]] virtual KVSuccess SaveChanges();
    // Replaces the file itself by the working copy, in the target type, keeping the old file until the new one is
    // complete.
    [[nodiscard]] KVSuccess SaveWorkingCopy();
    // Reads or writes the charset header at the stream's position.
    [[nodiscard]] KVSuccess ReadCharsetHeader(KVVirtualInputStream& stream);
    [[nodiscard]] KVSuccess WriteCharsetHeader(KVVirtualOutputStream& stream) const;
    // The path that the format opens: the working copy's, else the file's; empty without either.
    KVString StoragePath() const;
    bool StorageExists() const;

    void ForgetChild(KVContainer* child);
    void ForgetChild(KVItemOfContainer* child);
    friend class KVItemOfContainer;

    KVBool m_failed = KVFalse;
    KVBool m_charsets = KVFalse;
    KVBool m_writable = KVTrue;
    std::uint16_t m_index = 0;
    std::uint16_t m_count = 0;
    KVBool m_modified = KVFalse;
    KVString m_name;
    KVContainer* m_parent = nullptr;
    KVListLPKVFirst m_containers;
    KVListLPKVFirst m_items;
    KVFileDescriptor* m_workingFile = nullptr;
    KVFileDescriptor* m_file = nullptr;
    TypeOfContainer m_currentType = KVContainerDetect;
    TypeOfContainer m_targetType = KVContainerDetect;
    KVFile* m_lock = nullptr;
    std::uint16_t* m_conversionTable = nullptr;
    std::uint16_t* m_fileCharsetTable = nullptr;
    std::uint16_t m_charsetId = 0;
    std::uint16_t m_storedCharsetId = 0;
    std::int32_t m_charsetHeaderKind = 0;
    KVBool m_writeFailed = KVFalse;

private:
    [[nodiscard]] KVSuccess TakeLock();
    void ReleaseLock();
    void ReadSystemCharset();
};

class KVItemOfContainer : public KVFirst {
public:
    ~KVItemOfContainer() override;

    // Copies this item's bytes into the target item.
    virtual KVSuccess Duplicate(KVItemOfContainer* target);
    // Moves this instance to the next item of the same name.
    virtual KVSuccess GetNextItem();
    // Null when the item cannot be read or written; each stream goes back through the matching close.
    virtual KVVirtualInputStream* OpenInputStream() = 0;
    // The output stream empties the item first.
    virtual KVVirtualOutputStream* OpenOutputStream() = 0;
    virtual void CloseOutputStream(KVVirtualOutputStream* stream) = 0;
    virtual void CloseInputStream(KVVirtualInputStream* stream) = 0;
    using KVFirst::KVDump;
    virtual void KVDump(KVVirtualOutputStream* stream);
    virtual IStream* WINONLY_GetIStream();
    virtual KVSuccess Reopen() = 0;
    // Lets go of the format's stream; a changed item marks its container changed.
    virtual void Flush();

    const KVString& GetName() const { return m_name; }
    const std::uint16_t* GetCharsetTable() const;
    KVContainer* GetParent() const { return m_parent; }
    KVBool IsWritable() const { return m_writable; }
    KVBool IsModified() const { return m_modified; }
    std::uint16_t GetIndex() const { return m_index; }
    std::uint16_t GetCount() const { return m_count; }
    std::int32_t GetOpenStreams() const { return m_openStreams; }
    void Renumber(std::uint16_t index, std::uint16_t count)
    {
        m_index = index;
        m_count = count;
    }
    KVSuccess Fail(KVContainerErrorCode code) const;

protected:
    // Joins the parent's open items.
    KVItemOfContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                      KVContainer* parent);

    [[nodiscard]] KVSuccess CanMoveToNext();
    // A converting stream over the plain one when the container translates characters, else the plain one.
    KVVirtualInputStream* WrapForCharsets(KVVirtualInputStream* plain) const;

    friend class KVContainer;

    KVString m_name;
    KVContainer* m_parent = nullptr;
    KVBool m_writable = KVTrue;
    std::uint16_t m_index = 0;
    std::uint16_t m_count = 0;
    KVBool m_modified = KVFalse;
    std::int32_t m_openStreams = 0;
};

KVContainer* CreateRootContainer(const KVFileDescriptor& file, TypeOfContainer type, OpenModeForContainer mode,
                                 KVBool charsets);
// Mode 0 when writable, else mode 2.
KVContainer* CreateRootContainer(const KVFileDescriptor& file, TypeOfContainer type, KVBool writable, KVBool charsets);
// A container without a file, on a temporary file only; SetFile gives it one later.
KVContainer* CreateRootContainer(TypeOfContainer type, KVBool charsets);
// The same for a caller that names itself; null without a client. Modes 1 and 3 are refused.
KVContainer* CreateRootContainerForResource(const KVKelClient* client, const KVFileDescriptor& file,
                                            TypeOfContainer type, OpenModeForContainer mode, KVBool charsets);
KVContainer* CreateRootContainerForResource(const KVKelClient* client, const KVFileDescriptor& file,
                                            TypeOfContainer type, KVBool writable, KVBool charsets);
KVContainer* CreateRootContainerForResource(const KVKelClient* client, TypeOfContainer type, KVBool charsets);
// A container on a temporary copy of the caller's storage, copied back on Flush and at release.
KVContainer* CreateRootContainerForResource(const KVKelClient* client, IStorage* storage, KVBool charsets);
// A tree nested deeper than this is taken for a damaged file: walking it whole would run out of stack first.
inline constexpr int kDeepestContainerNesting = 200;

// Deletes the root, which saves a changed working copy; 0 when that save failed.
KVSuccess ReleaseRootContainer(KVContainer* container);

// Copies a compound file storage by storage; the target is replaced only when the copy is complete.
[[nodiscard]] KVSuccess FileCopyTo(const KVFileDescriptor& target, const KVFileDescriptor& source);
// Writes the target as a container file of the type (0: the source's) with the same tree as the source.
[[nodiscard]] KVSuccess FileConvert(const KVFileDescriptor& target, const KVFileDescriptor& source,
                                    TypeOfContainer type);

// The per-process holders of errors that have no container to carry them; each getter makes its holder on first
// need, so it answers null only when no memory is left.
KVFirst* Get_KVContainerError();
void Set_KVContainerError(KVFirst* source);
KVFirst* Get_KVBentoError();
void Set_KVBentoError(KVFirst* source);
// Deletes both sources of the process.
void ContainerErrorRelease();
