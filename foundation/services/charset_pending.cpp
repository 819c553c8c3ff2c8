// Stands in for the character-set manager until it lands: only the upper-case table is made and deleted.
#include "foundation/services/charset_pending.h"

#include "foundation/core/per_process.h"
#include "foundation/services/charset_table.h"

namespace {

constinit KVProcessSlot<KVCharsetTable> g_upperCaseTable;

} // namespace

KVSuccess CharsetInitialisations()
{
    auto* upper = new KVCharsetTable;
    if (!upper)
        return 0;
    // Byte 0x63 'c' becomes 0x43 'C'; bytes not set here or below keep the identity from the
    // constructor.
    for (int letter = 'a'; letter <= 'z'; ++letter)
        upper->SetChar(std::uint16_t(letter), static_cast<unsigned char>(letter - 'a' + 'A'));
    // These letters lose their accent as well: 0xE9 becomes a plain 'E', the same result as for
    // 'e'.
    const struct {
        unsigned char from, to;
    } accented[] = {{0xE9, 'E'}, {0xF9, 'U'}, {0xE0, 'A'}, {0xE8, 'E'}, {0xE7, 'C'}};
    for (const auto& [from, to] : accented)
        upper->SetChar(from, to);
    // Stored once it is filled, so GetUpperCaseTable does not hand out a half-made table.
    SetUpperCaseTable(upper);
    return 1;
}

void CharsetRelease()
{
    delete GetUpperCaseTable();
    SetUpperCaseTable(nullptr);
}

KVCharsetTable* GetUpperCaseTable()
{
    return g_upperCaseTable.Get();
}

void SetUpperCaseTable(KVCharsetTable* table)
{
    g_upperCaseTable.Set(table);
}
