// Media for the launcher's tests, laid out in a scratch directory.
#pragma once

#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

// Lists of names and boxes show their items when a check fails.
template <>
struct doctest::StringMaker<std::vector<std::string>> {
    static doctest::String convert(const std::vector<std::string>& items)
    {
        std::string text = "{";
        for (const std::string& item : items)
            text += (text.size() > 1 ? ", \"" : "\"") + item + '"';
        return (text + "}").c_str();
    }
};

namespace testing {

// A message file in the files' own form, CR LF, from lines given with '\n'.
inline void WriteMessageFile(const std::string& directory, const std::string& lines)
{
    std::string text;
    for (const char ch : lines) {
        if (ch == '\n')
            text += '\r';
        text += ch;
    }
    WriteBytes(directory + "\\setup.mes", text);
}

// A language section with fourteen messages "<prefix>0" to "<prefix>13", or as many as asked.
inline std::string MessageSection(const std::string& code, const std::string& prefix, int count = 14)
{
    std::string section = "[" + code + "]\n";
    for (int i = 0; i < count; ++i)
        section += "m" + std::to_string(i) + "=" + prefix + std::to_string(i) + "\n";
    return section;
}

} // namespace testing
