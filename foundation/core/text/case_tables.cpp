#include "foundation/core/text/text_functions.h"

#include "foundation/services/charset/charset_table.h"

#include <string_view>

namespace {

// The five accented small letters of the ANSI code page (é, ù, à, è, ç) become plain capitals.
constexpr std::string_view kSmall = "abcdefghijklmnopqrstuvwxyz\xe9\xf9\xe0\xe8\xe7";
constexpr std::string_view kCapital = "ABCDEFGHIJKLMNOPQRSTUVWXYZEUAEC";
static_assert(kSmall.size() == kCapital.size());

void Map(KVCharsetTable& table, std::string_view from, std::string_view to)
{
    for (std::size_t i = 0; i < from.size(); ++i)
        table.SetChar(static_cast<unsigned char>(from[i]), static_cast<unsigned char>(to[i]));
}

} // namespace

void InitCaseToUpper(KVCharsetTable& table)
{
    Map(table, kSmall, kCapital);
}

void InitCaseToLower(KVCharsetTable& table)
{
    Map(table, kCapital.substr(0, 26), kSmall.substr(0, 26));
}
