// The library's small regular expressions. A pattern text is compiled into a program of 16-bit cells, which the
// matcher runs over a byte range. A cell with the high bit set is an operator; any other cell is a literal byte.
// Repeat operators stand in front of their item, which is one cell, or 17 for a byte class.
//
// The dialect: "." any byte, "[...]" a class ("^" first negates it, "a-z" a range), "*", "+" and "?" after an item,
// "^" first and "$" last as anchors, and "\" escapes. "?" never backtracks, and ".*" or ".+" in front of more items
// takes the shortest match.
#pragma once

#include <cstdint>

class KVString;

class KVRegExp {
public:
    enum Cell : std::uint16_t {
        EndCell = 0x8000,
        EndAnchor = 0x8024,
        ZeroOrMore = 0x802A,
        OneOrMore = 0x802B,
        AnyByte = 0x802E,
        Optional = 0x803F,
        ByteClass = 0x805B,
        StartAnchor = 0x805E,
    };

    // What CompileRegExp answers.
    enum Code : int { Compiled = 0, EmptyOrLeadingRepeat = 1, NoProgram = 2, BadSyntax = 3 };
    // What GetStatus answers, derived from the code.
    enum Status : int { Ready = 0, NoProgramBlock = 1, Malformed = 2, Empty = 3 };

    static constexpr int ProgramCells = 256;
    // A class cell and its 256-bit set.
    static constexpr int ClassCells = 17;

    explicit KVRegExp(const KVString& pattern);
    explicit KVRegExp(const char* pattern);
    KVRegExp(const KVRegExp&) = delete;
    KVRegExp& operator=(const KVRegExp&) = delete;
    ~KVRegExp();

    // Compiles into a new program block, giving the previous one back, and answers the compiler's code.
    int Compile(const char* pattern);
    int GetStatus() const { return m_status; }
    const std::uint16_t* GetProgram() const { return m_program; }

    // The first match in text[from, count): its end, with its start stored, or null. Unlike MatchRegExp, the start
    // anchor matches only at text itself, wherever the search begins. A pattern that did not compile matches nothing.
    const char* Search(const char* text, std::uint32_t count, std::uint32_t from, const char*& start) const;

private:
    std::uint16_t* m_program = nullptr;
    int m_status = NoProgramBlock;
};

// Compiles the pattern into at most cells cells, the end cell included.
int CompileRegExp(const char* pattern, std::uint16_t* program, int cells);
// The first match of the program in count bytes: its end, with its start stored, or null. The start anchor matches
// at bytes.
const char* MatchRegExp(const char* bytes, std::uint32_t count, const std::uint16_t* program, const char*& start);
