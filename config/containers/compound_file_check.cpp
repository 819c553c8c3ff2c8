#include "config/containers/compound_file_check.h"

#include "platform/win32/handles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kHeaderSize = 512;
constexpr std::uint32_t kHeaderFatEntries = 109;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint32_t kDirectoryEntrySize = 128;

std::uint32_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24);
}

// True when following the table from any entry comes to an end (a marker, or a number past the table) without
// coming back to an entry of the same walk. A walk that meets an earlier walk stops there: that one ended.
bool ChainsEnd(const std::vector<std::uint32_t>& table)
{
    constexpr std::uint32_t kUnseen = 0xFFFFFFFF;
    std::vector<std::uint32_t> walk(table.size(), kUnseen);
    for (std::uint32_t start = 0; start < table.size(); ++start) {
        for (std::uint32_t at = start; at < table.size() && walk[at] == kUnseen; at = table[at]) {
            walk[at] = start;
            const std::uint32_t next = table[at];
            if (next < table.size() && walk[next] == start)
                return false;
        }
    }
    return true;
}

class CompoundFile {
public:
    explicit CompoundFile(HANDLE file) : m_file(file) {}

    bool Sound()
    {
        DWORD high = 0;
        const DWORD size = GetFileSize(m_file, &high);
        if (size == INVALID_FILE_SIZE || high != 0 || !ReadAt(0, m_header, kHeaderSize))
            return false;
        const unsigned shift = m_header[30] | m_header[31] << 8;
        if (shift != 9 && shift != 12)
            return false;
        m_sectorSize = 1u << shift;
        if (size < 2 * m_sectorSize || size % m_sectorSize != 0)
            return false;
        m_sectors = size / m_sectorSize - 1;
        return ReadFat() && ChainsEnd(m_fat) && ReadDirectory() && TreeIsSound() && MiniFatIsSound();
    }

private:
    bool ReadAt(std::uint32_t offset, void* buffer, DWORD count) const
    {
        DWORD read = 0;
        return SetFilePointer(m_file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
               ReadFile(m_file, buffer, count, &read, nullptr) && read == count;
    }

    bool ReadSector(std::uint32_t sector, std::vector<std::uint8_t>& bytes) const
    {
        bytes.resize(m_sectorSize);
        return sector < m_sectors && ReadAt((sector + 1) * m_sectorSize, bytes.data(), m_sectorSize);
    }

    // The sectors of a chain in order; false when it leaves the file. Chains cannot loop once ChainsEnd holds.
    bool Chain(std::uint32_t start, std::vector<std::uint32_t>& sectors) const
    {
        sectors.clear();
        for (std::uint32_t at = start; at < kLastRegularSector; at = m_fat[at]) {
            if (at >= m_fat.size())
                return false;
            sectors.push_back(at);
        }
        return true;
    }

    // Every sector that the allocation table uses must lie inside the file.
    bool ReadFat()
    {
        const std::uint32_t fatSectors = std::min(Word(m_header + 44), kHeaderFatEntries);
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t f = 0; f < fatSectors; ++f) {
            if (!ReadSector(Word(m_header + 76 + 4 * f), bytes))
                return false;
            for (std::uint32_t j = 0; j < m_sectorSize / 4; ++j) {
                const std::uint32_t next = Word(bytes.data() + 4 * j);
                const bool inFile = static_cast<std::uint64_t>(f) * (m_sectorSize / 4) + j < m_sectors;
                if (next != kFreeSector && (!inFile || (next < kLastRegularSector && next >= m_sectors)))
                    return false;
                if (inFile)
                    m_fat.push_back(next);
            }
        }
        m_fat.resize(m_sectors, kFreeSector);
        return true;
    }

    bool ReadDirectory()
    {
        const std::uint32_t start = Word(m_header + 48);
        std::vector<std::uint32_t> sectors;
        if (start >= m_sectors || !Chain(start, sectors))
            return false;
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t sector : sectors) {
            if (!ReadSector(sector, bytes))
                return false;
            for (std::uint32_t at = 0; at + kDirectoryEntrySize <= m_sectorSize; at += kDirectoryEntrySize) {
                const std::uint8_t* entry = bytes.data() + at;
                m_entries.push_back({Word(entry + 68), Word(entry + 72), Word(entry + 76)});
            }
        }
        return !m_entries.empty();
    }

    // From the root, every reference names an entry of the directory and reaches it once only.
    bool TreeIsSound() const
    {
        std::vector<bool> reached(m_entries.size(), false);
        std::vector<std::uint32_t> pending{0};
        reached[0] = true;
        while (!pending.empty()) {
            const Entry& entry = m_entries[pending.back()];
            pending.pop_back();
            for (const std::uint32_t next : {entry.left, entry.right, entry.child}) {
                if (next == kNoEntry)
                    continue;
                if (next >= m_entries.size() || reached[next])
                    return false;
                reached[next] = true;
                pending.push_back(next);
            }
        }
        return true;
    }

    // The small streams' own table, kept in a chain of regular sectors, must not loop either.
    bool MiniFatIsSound() const
    {
        const std::uint32_t start = Word(m_header + 60);
        if (start >= kLastRegularSector)
            return true;
        std::vector<std::uint32_t> sectors;
        if (!Chain(start, sectors))
            return false;
        std::vector<std::uint32_t> table;
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t sector : sectors) {
            if (!ReadSector(sector, bytes))
                return false;
            for (std::uint32_t j = 0; j < m_sectorSize / 4; ++j)
                table.push_back(Word(bytes.data() + 4 * j));
        }
        return ChainsEnd(table);
    }

    struct Entry {
        std::uint32_t left, right, child;
    };

    HANDLE m_file;
    std::uint8_t m_header[kHeaderSize]{};
    std::uint32_t m_sectorSize = 0;
    std::uint32_t m_sectors = 0;
    std::vector<std::uint32_t> m_fat;
    std::vector<Entry> m_entries;
};

} // namespace

bool CompoundFileIsSound(const char* path)
{
    const UniqueHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return true;
    return CompoundFile(file.Get()).Sound();
}
