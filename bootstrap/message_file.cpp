#include "bootstrap/message_file.h"

#include "bootstrap/message_format.h"
#include "bootstrap/profile.h"
#include "bootstrap/setup_state.h"
#include "platform/win16/win16.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The Windows primary language numbers of the languages that need no "Win Language" key.
struct BuiltInLanguage {
    std::uint16_t langID;
    const char* langExt;
};
constexpr std::array<BuiltInLanguage, 4> kBuiltInLanguages = {{{9, "EN"}, {12, "FR"}, {7, "GE"}, {10, "SP"}}};

constexpr std::size_t kLongestSetupLanguage = 31;
constexpr std::size_t kWinLanguageLength = 2;
constexpr const char* kIgnoredKey = "Name";

bool IsLetters(const std::string& code)
{
    return !code.empty() && std::all_of(code.begin(), code.end(),
                                        [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); });
}

std::optional<std::string> SetupValue(const std::string& file, const std::string& key)
{
    return ReadProfileString(file, kSetupSection, key);
}

std::optional<std::string> BuiltInLanguageFor(std::uint16_t language)
{
    for (const BuiltInLanguage& row : kBuiltInLanguages) {
        if (row.langID == language)
            return row.langExt;
    }
    return std::nullopt;
}

// The candidates in their order; the first usable one wins.
bool ChooseLanguage(const std::string& appliPath)
{
    const std::string file = MessageFilePath(appliPath);
    const auto tryCode = [&](const std::optional<std::string>& code) {
        if (!code || !LanguageIsOK(appliPath, *code))
            return false;
        gMessSection = *code;
        return true;
    };

    if (tryCode(gMessSection))
        return true;
    const std::optional<std::string> language = SetupValue(file, "Language");
    if (tryCode(language ? std::optional(language->substr(0, kLongestSetupLanguage)) : std::nullopt))
        return true;
    const std::uint16_t windowsLanguage = GetWindowsLanguage();
    const std::optional<std::string> winLanguage = SetupValue(file, "Win Language " + std::to_string(windowsLanguage));
    if (tryCode(winLanguage ? std::optional(winLanguage->substr(0, kWinLanguageLength))
                            : BuiltInLanguageFor(windowsLanguage)))
        return true;
    return tryCode(SetupValue(file, "Default Language"));
}

} // namespace

std::string MessageFilePath(const std::string& directory)
{
    return directory + kMessageFileName;
}

std::uint16_t GetWindowsLanguage()
{
    return LOBYTE(win16::Current().ShellLanguage());
}

bool LanguageIsOK(const std::string& lpAppliPath, const std::string& code)
{
    // Only letters, since the code becomes part of file names and of the engine's command line.
    if (!IsLetters(code) || ReadProfileKeys(MessageFilePath(lpAppliPath), code).empty())
        return false;
    win16::System& system = win16::Current();
    return system.FileExists(lpAppliPath + FormatMessageText("kvimsg%s.dl_", {code})) ||
           system.FileExists(lpAppliPath + FormatMessageText("kvimsg%s.dll", {code}));
}

bool LoadMesFile(const std::string& lpAppliPath)
{
    glpMessages.clear();
    if (!ChooseLanguage(lpAppliPath))
        return false;
    const std::string file = MessageFilePath(lpAppliPath);
    std::vector<std::string> messages;
    for (const std::string& key : ReadProfileKeys(file, gMessSection)) {
        if (messages.size() == kMessageCount)
            break;
        if (!SameKeyName(key, kIgnoredKey))
            messages.push_back(ReadProfileString(file, gMessSection, key).value_or(""));
    }
    if (messages.size() < kMessageCount)
        return false;
    glpMessages = std::move(messages);
    return true;
}

std::string GetInstallerMessage(Msg msgId)
{
    const auto index = static_cast<std::size_t>(msgId);
    return index < glpMessages.size() ? glpMessages[index] : std::string();
}
