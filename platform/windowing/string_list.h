// A list of strings in the order they were added, as callers outside the window layer hand one in to be filled.
#pragma once

#include <string>
#include <vector>

class CStringList {
public:
    void AddTail(const char* text) { m_strings.emplace_back(text ? text : ""); }
    int GetCount() const { return static_cast<int>(m_strings.size()); }
    bool IsEmpty() const { return m_strings.empty(); }
    // The string at a position from the head; empty past the end.
    const std::string& GetAt(int index) const
    {
        static const std::string none;
        return index >= 0 && index < GetCount() ? m_strings[static_cast<std::size_t>(index)] : none;
    }
    void RemoveAll() { m_strings.clear(); }

private:
    std::vector<std::string> m_strings;
};
