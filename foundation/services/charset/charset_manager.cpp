/*
 * Tables are made on demand and shared. A request looks up its pair key in the cache; on a miss
 * ReadCharset fetches both records, loading the whole file into memory first if need be, and the
 * new table is cached with one user. A translater takes one user for each of its two directions,
 * and ReleaseUser gives them back when it is deleted. CharsetInitialisations fills the per-process
 * slots and CharsetRelease empties them, so translaters must be given back before that.
 */
#include "foundation/services/charset/charset_manager.h"

#include "foundation/core/memory.h"
#include "foundation/core/per_process.h"
#include "foundation/core/text/text_functions.h"
#include "foundation/core/trace.h"
#include "foundation/services/files/file.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"

#include <cstring>

namespace {

constexpr std::uint8_t kLastCharsetId = 8;
// An exclusive limit: with records of 514 bytes, 127 of them (65278 bytes) still fit and 128
// (65792 bytes) do not.
constexpr std::uint32_t kLargestFile = 65536;
constexpr std::uint32_t kCharsetFileType = 120;
constexpr const char* kCharsetFileName = "charset";

constinit KVProcessSlot<KVCharsetManager> g_manager;
constinit KVProcessSlot<KVCharsetTable> g_upperCase;
constinit KVProcessSlot<KVCharsetTable> g_lowerCase;

} // namespace

KVMultiUser* KVMultiUser::AddUser()
{
    ++m_users;
    return this;
}

bool KVMultiUser::RemoveUser()
{
    // The old count is tested, so going from 1 to 0 answers true and from 2 to 1 answers false.
    // Call it once for each AddUser: the count is unsigned and would wrap from 0 to 65535.
    return m_users-- == 1;
}

KVCharsetCacheEntry::~KVCharsetCacheEntry()
{
    delete m_table;
}

KVCharsetManager::~KVCharsetManager()
{
    // Every entry goes at the end, also those that a holder forgot to give back.
    for (KVPosition position = m_cache.GetStartPosition(); position;) {
        unsigned long key = 0;
        KVFirst* entry = nullptr;
        m_cache.GetNextAssoc(position, key, entry);
        if (!entry)
            KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                    "Founded a NULL Charset Table in Manager destruction!\n");
        else if (!static_cast<KVCharsetCacheEntry*>(entry)->RemoveUser())
            KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                    "Deleting a Charset Table than someone still use!\n");
        // This deletes the table too, so pointers handed out by CreateCharsetTable end here. The
        // map still holds the old entry pointers until RemoveAll.
        delete entry;
    }
    m_cache.RemoveAll();
    CloseFile();
    KVHeapFree(m_image);
}

std::uint16_t KVCharsetManager::GetUserCount(std::uint32_t pairKey) const
{
    KVFirst* entry = nullptr;
    return m_cache.Lookup(pairKey, entry) && entry ? static_cast<KVCharsetCacheEntry*>(entry)->GetUserCount() : 0;
}

KVCharsetTable* KVCharsetManager::CreateCharsetTable(std::uint8_t from, std::uint8_t to)
{
    // Direction counts: 7 to 0 gives key 1792, while 0 to 7 gives key 7, so the two are cached as
    // separate tables.
    const std::uint32_t key = CharsetPairKey(from, to);
    KVFirst* cached = nullptr;
    if (m_cache.Lookup(key, cached) && cached) {
        auto* entry = static_cast<KVCharsetCacheEntry*>(cached);
        entry->AddUser();
        return entry->GetTable();
    }

    std::uint8_t fromRecord[kCharsetRecordSize], toRecord[kCharsetRecordSize];
    if (!ReadCharset(from, fromRecord) || !ReadCharset(to, toRecord))
        return nullptr;
    auto* table = new KVCharsetTable(fromRecord, toRecord, -1);
    if (!table || !table->IsValid()) {
        delete table;
        return nullptr;
    }
    auto* entry = new KVCharsetCacheEntry(table);
    if (!entry) {
        delete table;
        return nullptr;
    }
    // An entry starts with no users, so this counts the caller, just as the cache hit above does.
    entry->AddUser();
    m_cache.SetAt(key, entry);
    return table;
}

void KVCharsetManager::ReleaseUser(std::uint32_t pairKey)
{
    KVFirst* cached = nullptr;
    if (!m_cache.Lookup(pairKey, cached) || !cached)
        return;
    auto* entry = static_cast<KVCharsetCacheEntry*>(cached);
    if (entry->RemoveUser()) {
        // The key goes first, so that the map does not keep a pointer to a deleted entry.
        m_cache.RemoveKey(pairKey);
        delete entry;
    }
}

KVCharsetInterfaceTranslater* KVCharsetManager::CreateCharsetInterfaceTranslater(std::uint8_t id)
{
    if (id > kLastCharsetId) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "Invalid Charset id in CreateCharsetInterfaceTranslater!\n");
        return nullptr;
    }
    const std::uint8_t system = GetDefaultCharsetId();
    KVCharsetTable* toInterface = CreateCharsetTable(id, system);
    if (!toInterface)
        return nullptr;
    KVCharsetTable* fromInterface = CreateCharsetTable(system, id);
    if (!fromInterface) {
        // The first table already counts a user for this call, and without a translater nobody
        // else would give it back.
        ReleaseUser(CharsetPairKey(id, system));
        return nullptr;
    }
    // The keys travel with the tables because DeleteCharsetTranslater releases by key. If id is
    // the system set, say 0, both keys are 0 and one cached table carries two users.
    auto* translater = new KVCharsetInterfaceTranslater(CharsetPairKey(id, system), toInterface,
                                                        CharsetPairKey(system, id), fromInterface);
    if (!translater) {
        ReleaseUser(CharsetPairKey(id, system));
        ReleaseUser(CharsetPairKey(system, id));
    }
    return translater;
}

void KVCharsetManager::DeleteCharsetTranslater(KVCharsetInterfaceTranslater* translater)
{
    if (!translater)
        return;
    // Each direction took one user, also when both are the same pair (a set that is the interface set itself).
    if (translater->GetTable(translater->GetKeyToInterface())) {
        ReleaseUser(translater->GetKeyToInterface());
        ReleaseUser(translater->GetKeyFromInterface());
    }
    delete translater;
}

KVSuccess KVCharsetManager::OpenFile()
{
    if (m_file) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "Already opened CharsetFile!\n");
        return 0;
    }
    KVFileSystem* files = Get_FileSystem();
    m_file = files ? files->CreateKVFileRead(KVInternalDirectoryId(6), kCharsetFileName,
                                             KVInternalFileType(kCharsetFileType))
                   : nullptr;
    if (!m_file) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "Cannot Create KVFile for DATA CHARSET!\n");
        return 0;
    }
    if (!m_file->Open()) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "Cannot Open KVFile for DATA CHARSET!\n");
        // Without this m_file would stay set, and the check at the top would refuse the next
        // attempt.
        CloseFile();
        return 0;
    }
    const long size = m_file->Size();
    // Nine records make 4626 bytes and pass, 4627 bytes fail. An empty file passes this test too
    // and is turned down by ReadCharset.
    if (size < 0 || size % kCharsetRecordSize != 0) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error, "Bad DATA CHARSET file!\n");
        CloseFile();
        return 0;
    }
    return 1;
}

void KVCharsetManager::CloseFile()
{
    if (!m_file)
        return;
    // The file system made the object, so it takes it back; the plain delete is for when the file
    // system is already gone.
    if (KVFileSystem* files = Get_FileSystem())
        files->DeleteKVFile(m_file);
    else
        delete m_file;
    m_file = nullptr;
}

KVSuccess KVCharsetManager::LoadImage()
{
    if (m_image)
        return 1;
    if (!OpenFile())
        return 0;
    const auto size = static_cast<std::uint32_t>(m_file->Size());
    if (size >= kLargestFile) {
        CloseFile();
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error, "Invalid charset file!\n");
        return 0;
    }
    // A block that cannot be had or a short read leaves nothing loaded, so that a later call tries again.
    m_image = static_cast<std::uint8_t*>(KVHeapAlloc(size ? size : 1));
    // An empty file still asks for a block of one byte, so a null m_image means not loaded rather
    // than empty.
    const bool complete = m_image && static_cast<std::uint32_t>(m_file->Read(m_image, size)) == size;
    CloseFile();
    if (!complete) {
        KVHeapFree(m_image);
        m_image = nullptr;
        return 0;
    }
    m_imageSize = size;
    return 1;
}

KVSuccess KVCharsetManager::ReadCharset(std::uint16_t id, void* buffer)
{
    if (!LoadImage() || m_imageSize == 0)
        return 0;
    if (m_imageSize >= kLargestFile) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error, "Invalid charset file!\n");
        return 0;
    }
    const std::uint32_t count = m_imageSize / kCharsetRecordSize;
    // With nine records, ids 0 to 8 are good and 9 is refused; record 7 then starts at byte 7 *
    // 514 = 3598.
    if (count == 0 || id >= count) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "Charset not in File DATA CHARSET!\n");
        return 0;
    }
    std::memcpy(buffer, m_image + std::uint32_t{id} * kCharsetRecordSize, kCharsetRecordSize);
    return 1;
}

KVCharsetTable* KVCharsetManager::CreateSpecificToInterfactCharsetTable(const char* record)
{
    std::uint8_t interfaceRecord[kCharsetRecordSize];
    // A record equal to the interface set's own also ends here, so the trace and the null do not
    // always mean that something failed. The null test comes first, as memcmp needs a real record.
    if (!record || !ReadCharset(GetDefaultCharsetId(), interfaceRecord) ||
        std::memcmp(record, interfaceRecord, kCharsetRecordSize) == 0) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "CreateSpecificToInterfactCharsetTable failed!\n");
        return nullptr;
    }
    auto* table = new KVCharsetTable(record, interfaceRecord, -1);
    if (table && !table->IsValid()) {
        delete table;
        return nullptr;
    }
    return table;
}

std::uint8_t GetDefaultCharsetId()
{
    // The number is also a record index, so under code page 1250 the file needs at least eight
    // records.
    return GetACP() == 1250 ? 7 : 0;
}

KVCharsetManager* Get_CharsetManager()
{
    return g_manager.Get();
}

void Set_CharsetManager(KVCharsetManager* manager)
{
    g_manager.Set(manager);
}

KVCharsetTable* GetUpperCaseTable()
{
    return g_upperCase.Get();
}

void SetUpperCaseTable(KVCharsetTable* table)
{
    g_upperCase.Set(table);
}

KVCharsetTable* GetLowerCaseTable()
{
    return g_lowerCase.Get();
}

void SetLowerCaseTable(KVCharsetTable* table)
{
    g_lowerCase.Set(table);
}

KVSuccess CharsetInitialisations()
{
    Set_CharsetManager(new KVCharsetManager);
    if (!Get_CharsetManager())
        return 0;
    SetUpperCaseTable(new KVCharsetTable);
    // An early return leaves what was made so far in the slots, where CharsetRelease finds it.
    if (!GetUpperCaseTable() || !GetUpperCaseTable()->IsValid())
        return 0;
    InitCaseToUpper(*GetUpperCaseTable());
    SetLowerCaseTable(new KVCharsetTable);
    if (!GetLowerCaseTable() || !GetLowerCaseTable()->IsValid())
        return 0;
    InitCaseToLower(*GetLowerCaseTable());
    return 1;
}

void CharsetRelease()
{
    // The objects are deleted before the slots are cleared, as the pointers are fetched from the
    // slots. A null slot does no harm, since delete ignores null.
    delete GetLowerCaseTable();
    delete GetUpperCaseTable();
    delete Get_CharsetManager();
    SetLowerCaseTable(nullptr);
    SetUpperCaseTable(nullptr);
    Set_CharsetManager(nullptr);
}
