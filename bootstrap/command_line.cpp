#include "bootstrap/command_line.h"

#include "bootstrap/setup_state.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::size_t kLanguageCodeLength = 2;

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
    return upper;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

struct Word {
    std::size_t begin, end;
};

// The words of a line; a double-quoted part belongs to the word around it.
std::vector<Word> Words(std::string_view line)
{
    std::vector<Word> words;
    for (std::size_t at = 0; at < line.size();) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        for (bool quoted = false; at < line.size() && (quoted || !IsBlank(line[at])); ++at)
            quoted ^= line[at] == '"';
        words.push_back({begin, at});
    }
    return words;
}

bool IsLanguageSwitch(std::string_view word)
{
    static constexpr std::array<std::string_view, 2> kNames = {"LANG", "LANGUAGE"};
    if (word.size() < 2 || std::string_view("-/\\").find(word[0]) == std::string_view::npos)
        return false;
    const std::string name = UpperCase(word.substr(1));
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::string Quoted(const std::string& path)
{
    return '"' + path + '"';
}

} // namespace

std::string LanguageSwitch(std::string_view commandLine)
{
    const std::string upper = UpperCase(commandLine);
    std::size_t found = upper.find("-LANG ");
    if (found == std::string::npos)
        found = upper.find("/LANG ");
    if (found == std::string::npos)
        return {};
    return upper.substr(found + 6, kLanguageCodeLength);
}

bool SilentSwitch(std::string_view commandLine)
{
    const std::string upper = UpperCase(commandLine);
    if (upper.find("-SILENT") != std::string::npos || upper.find("/SILENT") != std::string::npos)
        return true;
    for (const char* word : {"-S", "/S"}) {
        for (std::size_t found = upper.find(word); found != std::string::npos; found = upper.find(word, found + 1)) {
            const bool startsWord = found == 0 || IsBlank(upper[found - 1]);
            const bool endsWord = found + 2 == upper.size() || IsBlank(upper[found + 2]);
            if (startsWord && endsWord)
                return true;
        }
    }
    return false;
}

std::string AppPathSwitch(std::string_view commandLine)
{
    const std::string upper = UpperCase(commandLine);
    const std::size_t found = upper.find("-APPPATH \"");
    if (found == std::string::npos)
        return {};
    const std::size_t begin = found + 10, end = upper.find('"', begin);
    return std::string(commandLine.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
}

std::string WithoutLanguageSwitch(std::string_view commandLine)
{
    std::string kept;
    const std::vector<Word> words = Words(commandLine);
    std::size_t keptUpTo = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!IsLanguageSwitch(commandLine.substr(words[i].begin, words[i].end - words[i].begin)))
            continue;
        kept.append(commandLine.substr(keptUpTo, words[i].begin - keptUpTo));
        // The switch, its value and the blanks after them go.
        const std::size_t last = std::min(i + 1, words.size() - 1);
        keptUpTo = last + 1 < words.size() ? words[last + 1].begin : commandLine.size();
        i = last;
    }
    if (keptUpTo < commandLine.size())
        kept.append(commandLine.substr(keptUpTo));
    else
        kept.erase(std::find_if(kept.rbegin(), kept.rend(), [](char ch) { return !IsBlank(ch); }).base(), kept.end());
    return kept;
}

std::string TempCopyCommandLine(const std::string& program, const std::string& sourceDir, const std::string& language,
                                std::string_view commandLine)
{
    // A source at a drive's root is handed on as the drive alone ("D:"), which the engine expects.
    std::string source = sourceDir;
    if (!source.empty() && source.back() == '\\')
        source.pop_back();
    return Quoted(program) + " -apppath " + Quoted(source) + " -lang " + language + ' ' +
           WithoutLanguageSwitch(commandLine);
}

std::string EngineCommandLine(const std::string& program, std::string_view commandLine)
{
    return Quoted(program) + ' ' + std::string(commandLine);
}

void GetLanguageFromCommandLine(const char* lpCmdLine)
{
    gMessSection = LanguageSwitch(lpCmdLine ? lpCmdLine : "");
}

void GetSilentModeFromCommandLine(const char* lpCmdLine)
{
    gbIsSilent = SilentSwitch(lpCmdLine ? lpCmdLine : "");
}
