#include "bootstrap/profile.h"

#include "platform/win32/win32.h"

#include <algorithm>

namespace {

constexpr DWORD kFirstSize = 256;

// GetPrivateProfileStringA with room that grows until the answer fits; a truncated answer fills the room but for
// one NUL (a value) or two (a list of names).
std::string ReadWhole(const char* file, const char* section, const char* key, const char* fallback, DWORD nulsAtEnd)
{
    std::string text(kFirstSize, '\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(text.size());
        const DWORD length = GetPrivateProfileStringA(section, key, fallback, text.data(), size, file);
        if (length + nulsAtEnd < size) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

} // namespace

std::optional<std::string> ReadProfileString(const std::string& file, const std::string& section,
                                             const std::string& key)
{
    const std::vector<std::string> keys = ReadProfileKeys(file, section);
    if (std::none_of(keys.begin(), keys.end(), [&](const std::string& name) { return SameKeyName(name, key); }))
        return std::nullopt;
    return ReadWhole(file.c_str(), section.c_str(), key.c_str(), "", 1);
}

std::vector<std::string> ReadProfileKeys(const std::string& file, const std::string& section)
{
    const std::string list = ReadWhole(file.c_str(), section.c_str(), nullptr, "", 2);
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        if (end > at)
            keys.emplace_back(list, at, end - at);
        at = end + 1;
    }
    return keys;
}

bool SameKeyName(const std::string& one, const std::string& other)
{
    return lstrcmpiA(one.c_str(), other.c_str()) == 0;
}
