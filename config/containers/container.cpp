/*
 * Holds the format-independent half of a tree of named containers and data items kept in one
 * storage file, and the functions that open, convert, save and release the root of such a tree.
 * The root keeps the target file, the temporary working copy and the lock, and nested objects
 * reach them through their parent chain. Changes are marked where they happen, climb to the root
 * during a flush, and are then carried from the working copy into the target. A root comes from a
 * CreateRootContainer function, must have no open item streams when flushed, and should end in
 * ReleaseRootContainer, which can still answer whether the save worked.
 */
#include "config/containers/container.h"

#include "config/containers/bento_container.h"
#include "config/containers/beside_file.h"
#include "config/containers/container_streams.h"
#include "config/containers/ole2_container.h"
#include "config/containers/save_faults.h"
#include "foundation/core/error.h"
#include "foundation/core/memory.h"
#include "foundation/core/per_process.h"
#include "foundation/services/charset/charset_input_stream.h"
#include "foundation/services/charset/charset_manager.h"
#include "foundation/services/files/file_primitives.h"
#include "foundation/services/files/file_system.h"

#include <cstring>
#include <string>

namespace {

constinit KVProcessSlot<KVFirst> g_containerError;
constinit KVProcessSlot<KVFirst> g_bentoError;

// The numbers are stored in the stream as the first field of the character-set header, so they
// must not be renumbered. WriteCharsetHeader produces only None and Full; the other kinds are only
// read.
enum class CharsetHeaderKind : std::int32_t { None = 0, Skipped1 = 1, Skipped2 = 2, Skipped3 = 3, Table = 4, Full = 5 };

// A null descriptor counts as a file that does not exist, so callers may ask before they have
// tested the pointer.
bool DescriptorExists(const KVFileDescriptor* file)
{
    return file && PathExists(file->FullPath());
}

// The entries start at zero. The result can be null and callers test it; a table from here must go
// back through FreeTable, because it comes from the KVHeap functions and not from new.
std::uint16_t* NewTable()
{
    return static_cast<std::uint16_t*>(KVHeapCalloc(kContainerCharsetEntries, sizeof(std::uint16_t)));
}

void FreeTable(std::uint16_t*& table)
{
    KVHeapFree(table);
    table = nullptr;
}

// The record of a set, or the identity when the character-set file cannot give it.
void ReadCharsetRecord(std::uint16_t id, std::uint16_t* table)
{
    KVCharsetManager* manager = Get_CharsetManager();
    if (manager && manager->ReadCharset(id, table))
        return;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint16_t>(i);
    // Index 256 lies past the 256 character codes, so a table passed in needs room for at least
    // 257 entries.
    table[256] = 0;
}

// The stream state is tested once, after the loop, so a failed read can leave the table partly
// filled. ReadCharsetHeader therefore reads into a scratch array before it touches a member.
KVSuccess ReadTable(KVVirtualInputStream& stream, std::uint16_t* table)
{
    for (int i = 0; i < kContainerCharsetEntries; ++i)
        stream >> reinterpret_cast<unsigned short&>(table[i]);
    return stream.GetState() == KVVirtualStream::Good ? 1 : 0;
}

void WriteTable(KVVirtualOutputStream& stream, const std::uint16_t* table)
{
    for (int i = 0; i < kContainerCharsetEntries; ++i)
        stream << static_cast<unsigned short>(table[i]);
}

} // namespace

// ---- Error sources ----

KVFirst* Get_KVContainerError()
{
    // Created on first use, so that errors can be attached without any start-up call. After
    // ContainerErrorRelease the slot is null again and the next call makes a new source.
    if (!g_containerError.Get())
        g_containerError.Set(new KVFirst);
    return g_containerError.Get();
}

// The slot takes over the source: ContainerErrorRelease deletes whatever is set at that time, so
// it must have been made with new. The source that was set before is not deleted here.
void Set_KVContainerError(KVFirst* source)
{
    g_containerError.Set(source);
}

KVFirst* Get_KVBentoError()
{
    if (!g_bentoError.Get())
        g_bentoError.Set(new KVFirst);
    return g_bentoError.Get();
}

void Set_KVBentoError(KVFirst* source)
{
    g_bentoError.Set(source);
}

void ContainerErrorRelease()
{
    delete g_containerError.Get();
    g_containerError.Set(nullptr);
    delete g_bentoError.Get();
    g_bentoError.Set(nullptr);
}

namespace {

// Reports on the process-wide source, for failures where no container survives to carry the error.
void AttachToSource(std::int32_t code)
{
    if (KVFirst* source = Get_KVContainerError())
        new KVError(source, code, 0);
}

} // namespace

// ---- KVContainer ----

KVContainer::KVContainer(const KVFileDescriptor* file, OpenModeForContainer mode, KVBool charsets)
    : m_charsets(charsets), m_writable(mode == KVModeReadOnlyInPlace ? KVFalse : KVTrue), m_name("root")
{
    if (m_charsets)
        ReadSystemCharset();
    KVFileSystem* fileSystem = Get_FileSystem();
    if (!fileSystem) {
        // A constructor cannot return a result, so each failure sets m_failed and also reports a
        // code. Answer looks at both, moves the code to the shared source and deletes the object.
        m_failed = KVTrue;
        Fail(KVContainerErrorGeneral);
        return;
    }
    if (file && !(m_file = fileSystem->CreateKVFileDescriptor(*file))) {
        m_failed = KVTrue;
        Fail(KVContainerErrorGeneral);
        return;
    }
    const bool exists = DescriptorExists(m_file);
    // A read-only copy makes no sense without a source. A working copy may name a file that does
    // not exist yet, which is then first written at the save.
    if (mode == KVModeReadOnlyCopy && !exists) {
        m_failed = KVTrue;
        Fail(KVContainerErrorOpen);
        return;
    }
    if (mode == KVModeWorkingCopy || mode == KVModeReadOnlyCopy) {
        if (!(m_workingFile = fileSystem->CreateTempFileDescriptor())) {
            m_failed = KVTrue;
            Fail(KVContainerErrorGeneral);
            return;
        }
        if (exists) {
            if (!FileCopy(*m_workingFile, *m_file)) {
                m_failed = KVTrue;
                Fail(KVContainerErrorCopy);
                return;
            }
            // The copy may have taken over a read-only attribute from its source, which would
            // block writing to the working file and deleting it in the destructor.
            SetFileAttributesA(m_workingFile->FullPath(), FILE_ATTRIBUTE_NORMAL);
        }
    } else if (!m_file) {
        // Without a working file the target is the only storage there is, so the in-place modes
        // cannot do without a descriptor.
        m_failed = KVTrue;
        Fail(KVContainerErrorOpen);
        return;
    }
    // The lock comes after the copy, so the file is not yet held open for writing while it is
    // being read. A target that does not exist gets no lock, and GetMode still answers working
    // copy for it.
    if (mode == KVModeWorkingCopy && exists && !TakeLock()) {
        m_failed = KVTrue;
        Fail(KVContainerErrorAccessDenied);
    }
}

// A root with a working file but no target. GetMode answers working copy for it, since there is
// neither a lock nor an existing target, and SetFile can name the target later.
KVContainer::KVContainer(OpenModeForContainer) : m_charsets(KVTrue), m_name("root")
{
    ReadSystemCharset();
    KVFileSystem* fileSystem = Get_FileSystem();
    if (!fileSystem || !(m_workingFile = fileSystem->CreateTempFileDescriptor())) {
        m_failed = KVTrue;
        Fail(KVContainerErrorGeneral);
        return;
    }
    m_index = 1;
}

// A nested container has no files, lock or file table of its own and takes the character-set
// switch from its parent. It enters itself in the parent's list as a plain pointer, which the
// destructor takes out again.
KVContainer::KVContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                         KVContainer* parent)
    : m_charsets(parent ? parent->m_charsets : KVFalse), m_writable(writable), m_index(index), m_count(count),
      m_name(name), m_parent(parent)
{
    if (m_parent)
        m_parent->m_containers.AddTail(this);
}

// Children must be released before their parent, because their own destructors call ForgetChild on
// it. A root tries a last save here, but its result is lost; ReleaseRootContainer saves earlier
// for that reason.
KVContainer::~KVContainer()
{
    if (m_parent) {
        m_parent->ForgetChild(this);
    } else {
        // The mode must be asked before the lock goes. With the lock released and the target on
        // disk, GetMode would answer read-only copy and the changes would be dropped. The lock
        // itself has to go before the save, which writes to the locked file.
        const bool save = m_modified && m_workingFile && m_file && GetMode() == KVModeWorkingCopy;
        ReleaseLock();
        if (save)
            (void)SaveWorkingCopy();
        if (m_workingFile)
            DeleteFileA(m_workingFile->FullPath());
    }
    ReleaseLock();
    if (KVFileSystem* fileSystem = Get_FileSystem()) {
        fileSystem->DeleteKVFileDescriptor(m_workingFile);
        fileSystem->DeleteKVFileDescriptor(m_file);
    }
    FreeTable(m_conversionTable);
    FreeTable(m_fileCharsetTable);
}

// The stored id starts as the system default and is replaced when a header names another one. If
// no table can be allocated the pointer stays null, and GetCharsetTable then has nothing to offer
// unless a header supplied a conversion table.
void KVContainer::ReadSystemCharset()
{
    m_charsetId = GetDefaultCharsetId();
    m_storedCharsetId = m_charsetId;
    if ((m_fileCharsetTable = NewTable()))
        ReadCharsetRecord(m_charsetId, m_fileCharsetTable);
}

// Answers 0 so that a caller can report and leave in one statement.
KVSuccess KVContainer::Fail(KVContainerErrorCode code) const
{
    new KVError(this, code, 0);
    return 0;
}

KVContainer* KVContainer::GetRoot()
{
    KVContainer* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

const KVContainer* KVContainer::GetRoot() const
{
    const KVContainer* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

const std::uint16_t* KVContainer::GetFileCharsetTable() const
{
    return GetRoot()->m_fileCharsetTable;
}

// A table read from this container's own header goes before the one of the root. Null means that
// no conversion takes place, as WrapForCharsets then hands back the plain stream.
const std::uint16_t* KVContainer::GetCharsetTable() const
{
    if (!m_charsets)
        return nullptr;
    return m_conversionTable ? m_conversionTable : GetFileCharsetTable();
}

const KVFileDescriptor* KVContainer::GetFile() const
{
    return GetRoot()->m_file;
}

TypeOfContainer KVContainer::GetType() const
{
    return GetRoot()->m_targetType;
}

// The mode is not stored but worked out from the root's state, so it changes with the lock and
// with the target on disk. No working file means in place; a held lock means working copy; no lock
// beside an existing target means read-only copy; no lock and no existing target means a working
// copy whose file is still to be written. Code that drops the lock must ask for the mode first.
OpenModeForContainer KVContainer::GetMode() const
{
    const KVContainer* root = GetRoot();
    if (!root->m_workingFile)
        return root->m_writable ? KVModeInPlace : KVModeReadOnlyInPlace;
    if (root->m_lock)
        return KVModeWorkingCopy;
    return DescriptorExists(root->m_file) ? KVModeReadOnlyCopy : KVModeWorkingCopy;
}

// Searches the whole subtree, so one open stream deep down is enough to make the root's Flush
// refuse.
bool KVContainer::HasOpenStream() const
{
    for (KVPosition at = m_items.GetHeadPosition(); at;) {
        if (static_cast<const KVItemOfContainer*>(m_items.GetNext(at))->m_openStreams > 0)
            return true;
    }
    for (KVPosition at = m_containers.GetHeadPosition(); at;) {
        if (static_cast<const KVContainer*>(m_containers.GetNext(at))->HasOpenStream())
            return true;
    }
    return false;
}

// The working copy goes before the target, because edits are made there and reach the target only
// at a save. The string is empty when there is neither.
KVString KVContainer::StoragePath() const
{
    if (m_workingFile)
        return m_workingFile->FullPath();
    return m_file ? m_file->FullPath() : KVString();
}

bool KVContainer::StorageExists() const
{
    const KVString path = StoragePath();
    return path.GetLength() != 0 && PathExists(path);
}

// The lock is the target file itself, held open for reading and writing. An older lock is given up
// first, and a failed open leaves m_lock null, which GetMode relies on.
KVSuccess KVContainer::TakeLock()
{
    ReleaseLock();
    KVFileSystem* fileSystem = Get_FileSystem();
    if (!fileSystem || !m_file)
        return 0;
    m_lock = fileSystem->CreateKVFile(m_file);
    if (m_lock && m_lock->OpenReadWrite())
        return 1;
    fileSystem->DeleteKVFile(m_lock);
    m_lock = nullptr;
    return 0;
}

// Does nothing without a lock, so it may be called repeatedly, as the destructor of a root does.
void KVContainer::ReleaseLock()
{
    if (!m_lock)
        return;
    if (KVFileSystem* fileSystem = Get_FileSystem())
        fileSystem->DeleteKVFile(m_lock);
    m_lock = nullptr;
}

// Only unlinks the child and does not delete it; the call comes from the child's own destructor.
void KVContainer::ForgetChild(KVContainer* child)
{
    if (const KVPosition at = m_containers.Find(child))
        m_containers.RemoveAt(at);
}

void KVContainer::ForgetChild(KVItemOfContainer* child)
{
    if (const KVPosition at = m_items.Find(child))
        m_items.RemoveAt(at);
}

// m_index counts from 1 among entries of the same name: 2 of 3 may move on, 3 of 3 may not. Open
// children forbid the move, since they belong to the entry this object stands for now. A refusal
// reports no error, because reaching the last entry is a normal end.
KVSuccess KVContainer::CanMoveToNext()
{
    if (!m_parent || m_index >= m_count || m_name.GetLength() == 0 || !m_containers.IsEmpty() || !m_items.IsEmpty())
        return 0;
    return 1;
}

KVSuccess KVContainer::GetNextContainer()
{
    return 0;
}

// Each refusal reports its own code. Reopen stands last in the condition, so it is called only
// when the item belongs here, the container is writable and no stream is open.
KVSuccess KVContainer::CanDelete(const KVItemOfContainer* item)
{
    if (!item || item->m_parent != this)
        return Fail(KVContainerErrorForeignItem);
    if (!m_writable)
        return Fail(KVContainerErrorNotWritable);
    if (item->m_openStreams > 0 || !Reopen())
        return Fail(KVContainerErrorGeneral);
    return 1;
}

KVSuccess KVContainer::CanDelete(const KVContainer* container)
{
    if (!container || container->m_parent != this)
        return Fail(KVContainerErrorForeignContainer);
    if (!m_writable)
        return Fail(KVContainerErrorNotWritable);
    if (!container->m_containers.IsEmpty() || !container->m_items.IsEmpty() || !Reopen())
        return Fail(KVContainerErrorGeneral);
    return 1;
}

// Deletes nothing at this level and answers 0 in both cases. When the check passes, the general
// error is reported; when it fails, CanDelete has reported already and no second error is added.
KVSuccess KVContainer::Delete(KVItemOfContainer* item)
{
    return CanDelete(item) ? Fail(KVContainerErrorGeneral) : KVSuccess(0);
}

KVSuccess KVContainer::Delete(KVContainer* container)
{
    return CanDelete(container) ? Fail(KVContainerErrorGeneral) : KVSuccess(0);
}

IStorage* KVContainer::WINONLY_GetIStorage()
{
    return nullptr;
}

KVSuccess KVContainer::WINONLY_SetDestIStorage(IStorage*)
{
    return 0;
}

IStorage* KVContainer::WINONLY_GetDestIStorage()
{
    return nullptr;
}

// Works from the bottom up: each child container flushes its own subtree before its mark is read,
// so a change three levels down reaches this container in one call. A mark is cleared once it has
// been passed up, so the next flush does not count the same change again.
void KVContainer::FlushChildren()
{
    for (KVPosition at = m_items.GetHeadPosition(); at;)
        static_cast<KVItemOfContainer*>(m_items.GetNext(at))->Flush();
    for (KVPosition at = m_containers.GetHeadPosition(); at;) {
        auto* child = static_cast<KVContainer*>(m_containers.GetNext(at));
        child->FlushSubTree();
        if (child->m_modified) {
            m_modified = KVTrue;
            child->m_modified = KVFalse;
        }
    }
}

void KVContainer::FlushSubTree()
{
    FlushChildren();
}

// Only the root saves; a nested container answers 1 and leaves its marks for the root to collect.
// An open stream anywhere in the tree makes the call answer 0 without an error.
KVSuccess KVContainer::Flush()
{
    if (m_parent)
        return 1;
    if (HasOpenStream())
        return 0;
    // Must come before m_modified is tested, because this step brings the marks of the children up
    // to the root.
    FlushSubTree();
    // A failure may also come from a child released since the last flush.
    if (m_writeFailed) {
        // Cleared once it is reported, so that a later flush can succeed. m_modified keeps its
        // value, so the changes still count as unsaved.
        m_writeFailed = KVFalse;
        return Fail(KVContainerErrorGeneral);
    }
    if (!m_modified)
        return 1;
    return SaveChanges();
}

// Writes the changes to the target according to the mode. In place they are already in the target,
// so only the mark is cleared; the read-only modes answer 0 without an error.
KVSuccess KVContainer::SaveChanges()
{
    switch (GetMode()) {
    case KVModeInPlace:
        m_modified = KVFalse;
        return 1;
    case KVModeWorkingCopy:
        if (!m_workingFile || !m_file)
            return 0;
        // The lock holds the target open, so it must go before the file can be written or
        // replaced.
        ReleaseLock();
        if (!SaveWorkingCopy()) {
            (void)TakeLock();
            // The lock was taken again first, so that the root remains a working copy and the
            // caller can try the save once more. m_modified is still set.
            return Fail(KVContainerErrorGeneral);
        }
        // Without the lock GetMode would answer read-only copy for the file that now exists, and
        // later changes could not be saved. Failing to get it back is therefore an error even
        // though the data has been written.
        if (!TakeLock())
            return Fail(KVContainerErrorAccessDenied);
        m_modified = KVFalse;
        return 1;
    default:
        return 0;
    }
}

// Chooses the way by the two types. If the working copy already has the target's format, its bytes
// are copied; otherwise the content is rebuilt. A Bento file edited through an OLE2 working copy
// has m_currentType OLE2 and m_targetType Bento, so it goes through FileConvert.
KVSuccess KVContainer::SaveWorkingCopy()
{
    if (!m_workingFile || !m_file)
        return 0;
    if (m_currentType == m_targetType) {
        if (m_currentType == KVContainerOLE2)
            return FileCopyTo(*m_file, *m_workingFile);
        const KVFileDescriptor& source = *m_workingFile;
        // The callback fills the file it is handed and answers whether that worked; it does not
        // write to the target itself.
        return ReplaceThroughBeside(*m_file,
                                    [&](const KVFileDescriptor& beside) { return FileCopy(beside, source) == 1; });
    }
    return FileConvert(*m_file, *m_workingFile, m_targetType);
}

// Points a root with a working copy at another target, which is written at the next save. A null
// file leaves the root without a target and changes only the type. In-place roots are refused,
// since they have no content apart from their target.
KVSuccess KVContainer::SetFile(const KVFileDescriptor* file, TypeOfContainer type)
{
    if (m_parent || !m_workingFile)
        return 0;
    ReleaseLock();
    KVFileSystem* fileSystem = Get_FileSystem();
    if (fileSystem) {
        fileSystem->DeleteKVFileDescriptor(m_file);
        m_file = nullptr;
    }
    if (file) {
        if (!fileSystem || !(m_file = fileSystem->CreateKVFileDescriptor(*file)))
            return Fail(KVContainerErrorGeneral);
        // The new target does not hold the content yet, so it counts as a change even if nothing
        // was edited.
        m_modified = KVTrue;
    }
    // A named type always wins. Detect keeps a target type set earlier and falls back to the type
    // of the working copy only if there is none.
    if (type != KVContainerDetect)
        m_targetType = type;
    else if (m_targetType == KVContainerDetect)
        m_targetType = m_currentType;
    // Changes must reach the new file: without its lock they would be dropped at the release.
    if (m_file && DescriptorExists(m_file) && !TakeLock())
        return Fail(KVContainerErrorAccessDenied);
    return 1;
}

KVContainer* KVContainer::UseContainer(const KVString& name)
{
    if (KVContainer* found = OpenContainer(name))
        return found;
    return CreateContainer(name);
}

KVItemOfContainer* KVContainer::UseItem(const KVString& name)
{
    if (KVItemOfContainer* found = OpenItem(name))
        return found;
    return CreateItem(name);
}

// Refuses a child of another container. The child's mark must be taken over before the delete, or
// the root would never learn of the change.
KVSuccess KVContainer::Release(KVContainer* child)
{
    if (!child || child->m_parent != this)
        return 0;
    if (child->m_modified)
        m_modified = KVTrue;
    delete child;
    return 1;
}

KVSuccess KVContainer::Release(KVItemOfContainer* child)
{
    if (!child || child->m_parent != this)
        return 0;
    // The item is flushed while it still has its parent, since Flush passes the mark to that
    // parent.
    child->Flush();
    if (child->m_modified)
        m_modified = KVTrue;
    delete child;
    return 1;
}

int KVContainer::GetNesting() const
{
    int nesting = 0;
    for (const KVContainer* parent = m_parent; parent; parent = parent->m_parent)
        ++nesting;
    return nesting;
}

// Copies all items and then, by recursion, all nested containers into the target. It stops at the
// first failure and answers 0, leaving in the target what was copied so far. The nesting limit
// bounds the recursion for very deep files.
KVSuccess KVContainer::Duplicate(KVContainer* target)
{
    if (!target || GetNesting() >= kDeepestContainerNesting)
        return 0;
    KVListKVString names;
    if (!GetItemNames(names))
        return 0;
    for (KVPosition at = names.GetHeadPosition(); at;) {
        const KVString name = names.GetNext(at);
        KVItemOfContainer* item = OpenItem(name);
        if (!item)
            return 0;
        // One name can stand for several entries. An item opened at index 1 of 3 is copied three
        // times, with GetNextItem called twice in between, and each copy is created under the same
        // name in the target.
        for (;;) {
            KVItemOfContainer* copy = target->CreateItem(name);
            const bool copied = copy && item->Duplicate(copy);
            // Released before the result is looked at, so the copy is let go on success and on
            // failure alike.
            if (copy)
                target->Release(copy);
            if (!copied) {
                Release(item);
                return 0;
            }
            if (item->m_index >= item->m_count)
                break;
            // Short of the count, a failure to move on is a failure of the copy, not its end.
            if (!item->GetNextItem()) {
                Release(item);
                return 0;
            }
        }
        Release(item);
    }
    // The list is used again for the container names, and the item names must not remain in it.
    names.RemoveAll();
    if (!GetContainerNames(names))
        return 0;
    for (KVPosition at = names.GetHeadPosition(); at;) {
        const KVString name = names.GetNext(at);
        KVContainer* child = OpenContainer(name);
        if (!child)
            return 0;
        for (;;) {
            KVContainer* copy = target->CreateContainer(name);
            // The recursive step: everything below the child is copied before the copy is
            // released.
            const bool copied = copy && child->Duplicate(copy);
            if (copy)
                target->Release(copy);
            if (!copied) {
                Release(child);
                return 0;
            }
            if (child->m_index >= child->m_count)
                break;
            if (!child->GetNextContainer()) {
                Release(child);
                return 0;
            }
        }
        Release(child);
    }
    return 1;
}

// Reads the header that WriteCharsetHeader writes, as well as the simpler kinds. A kind outside 0
// to 5 is refused. Tables that are not used are still read, because the stream must stand behind
// the header afterwards.
KVSuccess KVContainer::ReadCharsetHeader(KVVirtualInputStream& stream)
{
    long kind = 0;
    stream >> kind;
    if (stream.GetState() != KVVirtualStream::Good || kind < 0 || kind > 5)
        return 0;
    m_charsetHeaderKind = kind;
    // Tables are read here first, so that a broken stream does not leave a half-filled table in a
    // member.
    std::uint16_t scratch[kContainerCharsetEntries];
    switch (static_cast<CharsetHeaderKind>(kind)) {
    case CharsetHeaderKind::None:
        return 1;
    case CharsetHeaderKind::Skipped1:
    case CharsetHeaderKind::Skipped2:
    case CharsetHeaderKind::Skipped3:
        return ReadTable(stream, scratch);
    case CharsetHeaderKind::Table:
        if (!ReadTable(stream, scratch))
            return 0;
        break;
    case CharsetHeaderKind::Full: {
        unsigned long hasTable = 0;
        stream >> hasTable;
        if (hasTable) {
            unsigned short id = 0;
            stream >> id;
            if (!ReadTable(stream, scratch))
                return 0;
            m_storedCharsetId = id;
            // Only the root keeps the file table. For a nested container the table is read past,
            // although the id before it is still stored.
            if (!m_parent) {
                if (!m_fileCharsetTable && !(m_fileCharsetTable = NewTable()))
                    return 0;
                std::memcpy(m_fileCharsetTable, scratch, sizeof scratch);
            }
        }
        unsigned long differ = 0;
        unsigned short writer = 0;
        // The writer's id is read only to move the stream forward; the flag alone decides whether
        // another table follows.
        stream >> differ >> writer;
        if (stream.GetState() != KVVirtualStream::Good)
            return 0;
        // The writer used the stored set, so there is no further table and no conversion table is
        // needed.
        if (!differ)
            return 1;
        if (!ReadTable(stream, scratch))
            return 0;
        break;
    }
    }
    // Reached by kind Table, and by kind Full when the sets differ. A table from an earlier read
    // is reused and overwritten.
    if (!m_conversionTable && !(m_conversionTable = NewTable()))
        return 0;
    std::memcpy(m_conversionTable, scratch, sizeof scratch);
    return 1;
}

// Writes the fields in the order and widths that the Full branch of ReadCharsetHeader expects, so
// the two must be changed together. Without character sets the header is the kind None alone.
KVSuccess KVContainer::WriteCharsetHeader(KVVirtualOutputStream& stream) const
{
    if (!m_charsets) {
        stream << static_cast<long>(CharsetHeaderKind::None);
        return stream.GetState() == KVVirtualStream::Good ? 1 : 0;
    }
    const KVContainer* root = GetRoot();
    stream << static_cast<long>(CharsetHeaderKind::Full);
    const std::uint16_t rootId = root->m_storedCharsetId;
    // Only the root's header carries the file table; nested containers write a 0 in its place.
    if (!m_parent && root->m_fileCharsetTable) {
        stream << static_cast<unsigned long>(1) << static_cast<unsigned short>(rootId);
        WriteTable(stream, root->m_fileCharsetTable);
    } else {
        stream << static_cast<unsigned long>(0);
    }
    const std::uint16_t writer = GetDefaultCharsetId();
    // Compares the current system set with the one recorded at the root. With stored id 3 and
    // system id 4 the stream gets 1, 4 and the table of set 4; with 3 on both sides it gets 0 and
    // 3, and no table.
    const bool differ = writer != rootId;
    stream << static_cast<unsigned long>(differ ? 1 : 0) << static_cast<unsigned short>(writer);
    if (differ) {
        std::uint16_t table[kContainerCharsetEntries];
        ReadCharsetRecord(writer, table);
        WriteTable(stream, table);
    }
    return stream.GetState() == KVVirtualStream::Good ? 1 : 0;
}

// ---- KVItemOfContainer ----

KVItemOfContainer::KVItemOfContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                                     KVContainer* parent)
    : m_name(name), m_parent(parent), m_writable(writable), m_index(index), m_count(count)
{
    // The parent keeps a plain pointer to the item and must outlive it, because the item's
    // destructor takes itself out of this list.
    if (m_parent)
        m_parent->m_items.AddTail(this);
}

// Only unlinks the item. A pending change mark is not passed on here; KVContainer::Release flushes
// the item before it deletes it.
KVItemOfContainer::~KVItemOfContainer()
{
    if (m_parent)
        m_parent->ForgetChild(this);
}

KVSuccess KVItemOfContainer::Fail(KVContainerErrorCode code) const
{
    new KVError(this, code, 0);
    return 0;
}

const std::uint16_t* KVItemOfContainer::GetCharsetTable() const
{
    return m_parent ? m_parent->GetCharsetTable() : nullptr;
}

// An open stream is reported as an error, as it belongs to the entry the item would leave. Being
// at the last entry answers 0 silently, since it is how a walk ends.
KVSuccess KVItemOfContainer::CanMoveToNext()
{
    if (m_openStreams > 0)
        return Fail(KVContainerErrorStreamOpen);
    if (!m_parent || m_index >= m_count || m_name.GetLength() == 0)
        return 0;
    return 1;
}

KVSuccess KVItemOfContainer::GetNextItem()
{
    (void)CanMoveToNext();
    // There is no next entry at this level. The check before is made only for the error it reports
    // when a stream is open.
    return 0;
}

// Holds the whole content in memory between the two streams. The input stream is closed before the
// output stream is opened, and each stream is closed before its result is acted on.
KVSuccess KVItemOfContainer::Duplicate(KVItemOfContainer* target)
{
    if (!target)
        return 0;
    KVMemory bytes;
    KVVirtualInputStream* input = OpenInputStream();
    if (!input)
        return 0;
    const KVSuccess read = input->Get(bytes);
    CloseInputStream(input);
    if (!read)
        return 0;
    KVVirtualOutputStream* output = target->OpenOutputStream();
    if (!output)
        return 0;
    const KVSuccess written = output->Put(bytes);
    target->CloseOutputStream(output);
    return written;
}

void KVItemOfContainer::KVDump(KVVirtualOutputStream*) {}

IStream* KVItemOfContainer::WINONLY_GetIStream()
{
    return nullptr;
}

// Hands the mark up one level and clears it here; FlushChildren carries it on to the root.
void KVItemOfContainer::Flush()
{
    if (m_modified && m_parent) {
        m_parent->SetModified();
        m_modified = KVFalse;
    }
}

// Returns either the given stream or a converting stream around it. Whenever conversion is not
// needed or cannot be set up, the plain stream comes back, so a stream passed in is never answered
// with null.
KVVirtualInputStream* KVItemOfContainer::WrapForCharsets(KVVirtualInputStream* plain) const
{
    if (!plain || !m_parent)
        return plain;
    const std::uint16_t* from = GetCharsetTable();
    if (!from)
        return plain;
    // Works on a copy, because the record of the stored set may be read over it and the
    // container's own table must stay as it is.
    std::uint16_t fromRecord[kContainerCharsetEntries];
    std::memcpy(fromRecord, from, sizeof fromRecord);
    if (m_parent->GetCharsetHeaderKind() == static_cast<std::int32_t>(CharsetHeaderKind::Full)) {
        const std::uint16_t stored = m_parent->GetRoot()->GetStoredCharsetId();
        // A Full header names the stored set by id, so equal ids settle the matter without
        // comparing tables.
        if (stored == GetDefaultCharsetId())
            return plain;
        KVCharsetManager* manager = Get_CharsetManager();
        if (manager)
            (void)manager->ReadCharset(stored, fromRecord);
    }
    std::uint16_t systemRecord[kContainerCharsetEntries];
    ReadCharsetRecord(GetDefaultCharsetId(), systemRecord);
    // Different ids can still have the same records, and then a conversion would change nothing.
    if (std::memcmp(fromRecord, systemRecord, sizeof fromRecord) == 0)
        return plain;
    // The converting stream deletes its table, so it gets one of its own.
    auto* table = new KVCharsetTable(fromRecord, systemRecord, 0);
    if (!table || !table->IsValid()) {
        delete table;
        return plain;
    }
    auto* converting = new KVCharsetInputStream(table, plain, 0);
    if (!converting) {
        delete table;
        return plain;
    }
    return converting;
}

// ---- Roots ----

namespace {

// Every new root passes through here. The caller gets either a usable container or null, with the
// reason attached to the shared error source; a failed container is deleted.
KVContainer* Answer(KVContainer* container)
{
    if (!container) {
        AttachToSource(KVContainerErrorGeneral);
        return nullptr;
    }
    // Read before the delete below, since the error code is asked from the container.
    const std::int32_t code = container->GetErrorCode();
    if (container->IsFailed() || code != KVError::kNoError) {
        AttachToSource(code != KVError::kNoError ? code : KVContainerErrorGeneral);
        delete container;
        return nullptr;
    }
    return container;
}

// A Bento file opened through a compound-file working copy, saved back as Bento.
KVContainer* OpenBentoThroughCopy(const KVFileDescriptor& file, OpenModeForContainer mode, KVBool charsets)
{
    KVFileSystem* fileSystem = Get_FileSystem();
    if (!fileSystem)
        return Answer(nullptr);
    const bool exists = DescriptorExists(&file);
    if (mode == KVModeReadOnlyCopy && !exists) {
        AttachToSource(KVContainerErrorOpen);
        return nullptr;
    }
    KVContainer* container = nullptr;
    if (exists) {
        const KVLent<KVFileDescriptor> converted(fileSystem->CreateTempFileDescriptor());
        if (!converted)
            return Answer(nullptr);
        // A file that cannot be read must not open as an empty container that would overwrite it.
        if (!FileConvert(*converted, file, KVContainerOLE2)) {
            DeleteFileA(converted->FullPath());
            AttachToSource(KVContainerErrorOpen);
            return nullptr;
        }
        // The container is opened on the converted file first and only then pointed at the real
        // one, so its content comes from the conversion while saves go to the Bento file.
        container = new KVOLE2Container(converted.get(), KVModeWorkingCopy, charsets);
        const bool opened = container && !container->IsFailed() && container->GetErrorCode() == KVError::kNoError;
        if (opened && mode == KVModeReadOnlyCopy) {
            // Only the target changes: a read-only copy keeps no lock and is never written back.
            container->SetReadOnlyTarget(file);
        } else if (opened && !container->SetFile(&file, KVContainerBento)) {
            // The code must be fetched before the container is deleted.
            const std::int32_t code = container->GetErrorCode();
            delete container;
            DeleteFileA(converted->FullPath());
            AttachToSource(code != KVError::kNoError ? code : KVContainerErrorAccessDenied);
            return nullptr;
        }
        // The converted file was only a step on the way. SetFile and SetReadOnlyTarget have
        // released any lock on it by now, so it can be removed.
        DeleteFileA(converted->FullPath());
        // Opening is no change: an untouched file is not written back.
        if (container && !container->IsFailed())
            container->ClearModified();
        return Answer(container);
    }
    // The target does not exist yet, so an empty working copy is opened for it. Here the mark set
    // by SetFile stays, so the file is created at the release even if nothing is added.
    container = new KVOLE2Container(KVModeWorkingCopy, charsets);
    if (container && !container->IsFailed() && !container->SetFile(&file, KVContainerBento)) {
        delete container;
        return Answer(nullptr);
    }
    return Answer(container);
}

// Picks the container class by type and mode. Bento is opened directly only in place; its copy
// modes work on a compound file. Detect needs an existing file, because there is nothing else to
// tell the format from.
KVContainer* OpenRoot(const KVFileDescriptor* file, TypeOfContainer type, OpenModeForContainer mode, KVBool charsets)
{
    Get_KVContainerError();
    switch (type) {
    case KVContainerOLE2:
        return Answer(new KVOLE2Container(file, mode, charsets));
    case KVContainerBento:
        if (mode == KVModeInPlace || mode == KVModeReadOnlyInPlace)
            return Answer(new KVBentoContainer(file, mode, charsets));
        return file ? OpenBentoThroughCopy(*file, mode, charsets) : Answer(nullptr);
    case KVContainerDetect: {
        if (!file) {
            AttachToSource(KVContainerErrorCreate);
            return nullptr;
        }
        if (!DescriptorExists(file)) {
            AttachToSource(KVContainerErrorOpen);
            return nullptr;
        }
        auto* container = new KVOLE2Container(file, mode, charsets);
        // Only this code leads to a second try as Bento; other errors are final. It is tested
        // before Answer, so the failed first try leaves no error on the shared source. The
        // recursion goes one level deep, as the type is now named.
        if (container && container->GetErrorCode() == KVContainerErrorNotCompoundFile) {
            delete container;
            return OpenRoot(file, KVContainerBento, mode, charsets);
        }
        return Answer(container);
    }
    }
    return Answer(nullptr);
}

} // namespace

// With the lock gone, a working file present and the target on disk, GetMode answers read-only
// copy. m_modified is not touched, unlike in SetFile.
void KVContainer::SetReadOnlyTarget(const KVFileDescriptor& file)
{
    ReleaseLock();
    KVFileSystem* fileSystem = Get_FileSystem();
    if (!fileSystem)
        return;
    fileSystem->DeleteKVFileDescriptor(m_file);
    m_file = fileSystem->CreateKVFileDescriptor(file);
    m_targetType = KVContainerBento;
}

KVContainer* CreateRootContainer(const KVFileDescriptor& file, TypeOfContainer type, OpenModeForContainer mode,
                                 KVBool charsets)
{
    return OpenRoot(&file, type, mode, charsets);
}

// The flag chooses between the two copy modes; the in-place modes need the overload that takes a
// mode.
KVContainer* CreateRootContainer(const KVFileDescriptor& file, TypeOfContainer type, KVBool writable, KVBool charsets)
{
    return OpenRoot(&file, type, writable ? KVModeWorkingCopy : KVModeReadOnlyCopy, charsets);
}

KVContainer* CreateRootContainer(TypeOfContainer type, KVBool charsets)
{
    Get_KVContainerError();
    KVContainer* container = Answer(new KVOLE2Container(KVModeWorkingCopy, charsets));
    // The null file sets no target and no change mark. The storage stays a compound file, and
    // Bento is only the format of a later save.
    if (container && type == KVContainerBento)
        (void)container->SetFile(nullptr, KVContainerBento);
    return container;
}

KVContainer* CreateRootContainerForResource(const KVKelClient* client, const KVFileDescriptor& file,
                                            TypeOfContainer type, OpenModeForContainer mode, KVBool charsets)
{
    // In-place modes are refused here with null and without an error on the shared source.
    if (!client || mode == KVModeInPlace || mode == KVModeReadOnlyInPlace)
        return nullptr;
    return CreateRootContainer(file, type, mode, charsets);
}

KVContainer* CreateRootContainerForResource(const KVKelClient* client, const KVFileDescriptor& file,
                                            TypeOfContainer type, KVBool writable, KVBool charsets)
{
    return client ? CreateRootContainer(file, type, writable, charsets) : nullptr;
}

KVContainer* CreateRootContainerForResource(const KVKelClient* client, TypeOfContainer type, KVBool charsets)
{
    return client ? CreateRootContainer(type, charsets) : nullptr;
}

KVContainer* CreateRootContainerForResource(const KVKelClient* client, IStorage* storage, KVBool charsets)
{
    if (!client)
        return nullptr;
    // Without a storage the root gets a temporary working file of its own.
    if (!storage)
        return CreateRootContainer(KVContainerOLE2, charsets);
    Get_KVContainerError();
    return Answer(new KVOLE2Container(storage, charsets));
}

// Ends a root and answers whether its changes were saved; null counts as success. The container is
// deleted in either case, so the pointer must not be used after a 0.
KVSuccess ReleaseRootContainer(KVContainer* container)
{
    if (!container)
        return 1;
    KVSuccess saved = 1;
    // A root that has to save does it here, where the result can still be answered.
    if (container->IsModified() && container->GetMode() == KVModeWorkingCopy && container->GetFile())
        saved = container->Flush();
    else if (container->IsModified() && container->GetMode() == KVModeInPlace)
        saved = container->Flush();
    else
        container->FlushSubTree();
    // Catches a write failure on the path that only flushed the subtree, where no result was
    // answered.
    if (container->HasWriteFailed())
        saved = 0;
    if (!saved)
        AttachToSource(KVContainerErrorGeneral);
    container->DropChangesAfterFailedSave(!saved);
    delete container;
    return saved;
}

void KVContainer::DropChangesAfterFailedSave(bool failed)
{
    // The destructor must not try the same save once more after it failed.
    if (failed)
        m_modified = KVFalse;
}

// Rebuilds the source in another format by copying its tree of containers and items. The source is
// opened read-only in place and its own type is detected.
KVSuccess FileConvert(const KVFileDescriptor& target, const KVFileDescriptor& source, TypeOfContainer type)
{
    KVContainer* from = CreateRootContainer(source, KVContainerDetect, KVModeReadOnlyInPlace, KVTrue);
    if (!from)
        return 0;
    const TypeOfContainer sourceType = from->GetType();
    // Asked for no type, the file is rebuilt in its own: only a named type that it already has makes a plain copy.
    if (sourceType == type) {
        // The source container is released first, so that it no longer holds the file while its
        // bytes are copied.
        ReleaseRootContainer(from);
        return ReplaceThroughBeside(target,
                                    [&](const KVFileDescriptor& beside) { return FileCopy(beside, source) == 1; });
    }
    if (type == KVContainerDetect)
        type = sourceType;
    const KVSuccess converted = ReplaceThroughBeside(target, [&](const KVFileDescriptor& beside) {
        // Opened in place, because the callback's file already stands in for the target and a
        // further working copy would gain nothing.
        KVContainer* to = CreateRootContainer(beside, type, KVModeInPlace, KVTrue);
        if (!to)
            return false;
        const bool copied = from->Duplicate(to) == 1;
        // Flushed on its own so that the result is known, and even if the copy failed. The release
        // follows inside the callback, so the new file is no longer held open when the callback
        // returns.
        const bool written = to->Flush() == 1;
        ReleaseRootContainer(to);
        return copied && written;
    });
    // The source must stay open until here, because the callback reads from it.
    ReleaseRootContainer(from);
    return converted;
}
