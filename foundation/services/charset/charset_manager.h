// The per-process charset manager: it loads the character-set file once, builds translation tables between pairs of
// sets, caches them with a count of their users, and makes the translaters between a set and the set of the running
// system. The per-process upper-case and lower-case tables are started and stopped with it.
#pragma once

#include "foundation/core/containers/map.h"
#include "foundation/services/charset/charset_table.h"
#include "foundation/services/charset/charset_translater.h"

class KVFileRead;

// Counts the holders of a shared instance.
class KVMultiUser : public KVFirst {
public:
    KVMultiUser* AddUser();
    // True when the last user has left.
    bool RemoveUser();
    std::uint16_t GetUserCount() const { return m_users; }

private:
    std::uint16_t m_users = 0;
};

// A cached table and its users; the table goes with the entry.
class KVCharsetCacheEntry : public KVMultiUser {
public:
    explicit KVCharsetCacheEntry(KVCharsetTable* table) : m_table(table) {}
    ~KVCharsetCacheEntry() override;
    KVCharsetTable* GetTable() const { return m_table; }

private:
    KVCharsetTable* m_table;
};

class KVCharsetManager : public KVFirst {
public:
    KVCharsetManager() = default;
    KVCharsetManager(const KVCharsetManager&) = delete;
    KVCharsetManager& operator=(const KVCharsetManager&) = delete;
    ~KVCharsetManager() override;

    // The cached table from one set to another, with one more user; null when a record cannot be read.
    KVCharsetTable* CreateCharsetTable(std::uint8_t from, std::uint8_t to);
    KVCharsetInterfaceTranslater* CreateCharsetInterfaceTranslater(std::uint8_t id);
    void DeleteCharsetTranslater(KVCharsetInterfaceTranslater* translater);
    // Copies the record of a set into the buffer of kCharsetRecordSize bytes.
    [[nodiscard]] KVSuccess ReadCharset(std::uint16_t id, void* buffer);
    // A table from the given record to the interface set, owned by the caller; null when none is needed.
    KVCharsetTable* CreateSpecificToInterfactCharsetTable(const char* record);

    // The users of a cached pair, 0 when it is not cached.
    std::uint16_t GetUserCount(std::uint32_t pairKey) const;

private:
    [[nodiscard]] KVSuccess LoadImage();
    [[nodiscard]] KVSuccess OpenFile();
    void CloseFile();
    // Releases one user of a cached pair, deleting the entry with its table after the last.
    void ReleaseUser(std::uint32_t pairKey);

    KVMapULongLPKVFirst m_cache;
    KVFileRead* m_file = nullptr;
    std::uint8_t* m_image = nullptr;
    std::uint32_t m_imageSize = 0;
};

// The set of the running system: 7 under the ANSI code page 1250, else 0.
std::uint8_t GetDefaultCharsetId();
// The key of a translation from one set to another.
constexpr std::uint32_t CharsetPairKey(std::uint8_t from, std::uint8_t to)
{
    return std::uint32_t{from} * 256 + to;
}

KVCharsetManager* Get_CharsetManager();
void Set_CharsetManager(KVCharsetManager* manager);
KVCharsetTable* GetUpperCaseTable();
void SetUpperCaseTable(KVCharsetTable* table);
KVCharsetTable* GetLowerCaseTable();
void SetLowerCaseTable(KVCharsetTable* table);

[[nodiscard]] KVSuccess CharsetInitialisations();
void CharsetRelease();
