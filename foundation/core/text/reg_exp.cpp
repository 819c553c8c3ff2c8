/*
 * Compiles a pattern into a program of 16-bit cells and runs it over counted bytes, so a NUL in
 * the text is an ordinary byte. A repeat operator stands in front of the item it governs, and a
 * class is a marker cell followed by 16 cells with one bit for each byte value. Matcher tries the
 * program at one position after another and calls itself for whatever follows a repeat. KVRegExp
 * owns its program block and searches only while its status is Ready; the free functions work on a
 * program that the caller holds.
 */
#include "foundation/core/text/reg_exp.h"

#include "foundation/core/memory.h"
#include "foundation/core/text/string.h"

#include <algorithm>

namespace {

using Cell = std::uint16_t;
using Byte = unsigned char;

constexpr bool IsRepeat(Byte ch)
{
    return ch == '*' || ch == '+' || ch == '?';
}

constexpr bool IsOctal(Byte ch)
{
    return ch >= '0' && ch <= '7';
}

constexpr int HexValue(Byte ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

constexpr bool IsLetter(Byte ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

constexpr Byte Capital(Byte ch)
{
    return ch >= 'a' && ch <= 'z' ? Byte(ch - 'a' + 'A') : ch;
}

// The escapes of one letter, in either case, and the bytes they stand for.
constexpr struct {
    Byte letter, byte;
} kLetterEscapes[] = {{'B', 8}, {'E', 27}, {'F', 12}, {'N', 10}, {'R', 13}, {'S', 32}, {'T', 9}};

// The byte an escape stands for; p is just behind the backslash and moves past the escape.
Byte ReadEscape(const Byte*& p)
{
    const Byte ch = *p;
    if (ch == 0)
        return '\\'; // a backslash at the very end stands for itself
    // These letters are tried first, so \b is a backspace rather than a word edge, and \s and \S
    // both mean the blank alone.
    for (const auto& [letter, byte] : kLetterEscapes)
        if (Capital(ch) == letter) {
            ++p;
            return byte;
        }
    switch (Capital(ch)) {
    case 'X':
        // One or two hexadecimal digits are taken, so \x41 is A. Without any, the x stands for
        // itself.
        if (HexValue(p[1]) >= 0) {
            int value = HexValue(p[1]);
            p += 2;
            if (HexValue(*p) >= 0)
                value = value * 16 + HexValue(*p++);
            return Byte(value);
        }
        break;
    case '^':
        // \^A gives 1, as A is 65. Small letters give the same codes.
        if (IsLetter(p[1])) {
            const Byte control = Byte(Capital(p[1]) - 64);
            p += 2;
            return control;
        }
        break;
    default:
        // At most three octal digits are taken: \101 is 65. The value is cut to 8 bits, so \400
        // gives 0.
        if (IsOctal(ch)) {
            int value = 0;
            for (int digits = 0; digits < 3 && IsOctal(*p); ++digits)
                value = value * 8 + (*p++ - '0');
            return Byte(value);
        }
        break;
    }
    // A character with no special meaning here stands for itself, which is how \. and \* become
    // literals.
    ++p;
    return ch;
}

void AddToClass(Cell* set, Byte from, Byte to)
{
    // The counter is an int because a Byte would wrap from 255 to 0 and the loop would not end.
    // Byte 65 sets bit 1 of cell 4, the place where MatchesByte looks for it.
    for (int b = from; b <= to; ++b)
        set[b / 16] |= Cell(1u << (b % 16));
}

// Compiles the class behind "[" into the 16 cells of set; p moves past the closing "]".
bool ReadClass(const Byte*& p, Cell* set)
{
    std::fill(set, set + 16, Cell(0));
    const bool negated = *p == '^';
    if (negated)
        ++p;
    for (;;) {
        if (*p == 0)
            return false;
        // A ] closes the class even in first place, so [] matches no byte and [^] every byte. \]
        // puts the bracket into the class.
        if (*p == ']') {
            ++p;
            break;
        }
        const Byte first = *p == '\\' ? ReadEscape(++p) : *p++;
        // A - right before the closing ] is an ordinary member, not a range.
        if (*p == '-' && p[1] != 0 && p[1] != ']') {
            ++p;
            const Byte second = *p == '\\' ? ReadEscape(++p) : *p++;
            // The smaller end counts only when it was written first.
            if (first <= second)
                AddToClass(set, first, second);
            else
                AddToClass(set, Byte(second + 1), first);
        } else {
            AddToClass(set, first, first);
        }
    }
    if (negated)
        for (int i = 0; i < 16; ++i)
            set[i] = Cell(~set[i]);
    return true;
}

constexpr int ItemLength(const Cell* item)
{
    return *item == KVRegExp::ByteClass ? KVRegExp::ClassCells : 1;
}

// Runs a program over text[.., end); the start anchor matches at origin.
class Matcher {
public:
    Matcher(const Byte* origin, const Byte* end) : m_origin(origin), m_end(end) {}

    // The first position from from on where the program matches: the match's end, with start set, or null.
    const Byte* Search(const Byte* from, const Cell* program, const Byte*& start) const
    {
        // The leftmost start wins, even if a later one would give a longer match.
        for (const Byte* p = from; p < m_end; ++p)
            if (const Byte* end = MatchAt(p, program)) {
                start = p;
                return end;
            }
        // The end position itself, where only a few programs match: one that begins with the end anchor, the start
        // anchor alone or before the end anchor, and a repeated class before the end anchor when there were bytes.
        const bool matchesAtEnd =
            program[0] == KVRegExp::EndAnchor ||
            (program[0] == KVRegExp::StartAnchor && m_end == m_origin &&
             (program[1] == KVRegExp::EndCell || program[1] == KVRegExp::EndAnchor)) ||
            (from < m_end && program[0] == KVRegExp::ZeroOrMore && program[1] == KVRegExp::ByteClass &&
             program[1 + KVRegExp::ClassCells] == KVRegExp::EndAnchor);
        if (!matchesAtEnd)
            return nullptr;
        // The match is empty here: start and end are both the end of the text.
        start = m_end;
        return m_end;
    }

private:
    bool MatchesByte(const Cell* item, const Byte* p) const
    {
        // p may stand at m_end, which must not be read, so this test comes before any look at *p.
        if (p >= m_end)
            return false;
        if (*item < 0x8000)
            return *item == *p;
        if (*item == KVRegExp::AnyByte)
            return true;
        if (*item == KVRegExp::ByteClass)
            return (item[1 + *p / 16] >> (*p % 16)) & 1;
        return false;
    }

    const Byte* MatchAt(const Byte* p, const Cell* program) const
    {
        for (;;) {
            switch (const Cell cell = *program) {
            case KVRegExp::EndCell:
                return p;
            case KVRegExp::EndAnchor:
                if (p != m_end)
                    return nullptr;
                ++program;
                break;
            case KVRegExp::StartAnchor:
                if (p != m_origin)
                    return nullptr;
                ++program;
                break;
            case KVRegExp::Optional: {
                const Cell* item = program + 1;
                // An optional item takes its byte whenever it can, with no second try without it:
                // a?b matches both ab and b, but a?a needs two a's.
                if (MatchesByte(item, p))
                    ++p;
                program = item + ItemLength(item);
                break;
            }
            case KVRegExp::ZeroOrMore:
            case KVRegExp::OneOrMore: {
                const Cell* item = program + 1;
                const Cell* rest = item + ItemLength(item);
                if (cell == KVRegExp::OneOrMore) {
                    // The one required byte is taken before the part shared with ZeroOrMore.
                    // Backing off below stops at p, so that byte is never given up.
                    if (!MatchesByte(item, p))
                        return nullptr;
                    ++p;
                }
                if (*item == KVRegExp::AnyByte) {
                    // With nothing behind it, a repeated . takes all the remaining text.
                    if (*rest == KVRegExp::EndCell)
                        return m_end;
                    const Byte* ignored = nullptr;
                    // With more behind it, a repeated . stops at the first place where the rest
                    // fits: a.*b on aXbYb ends behind the first b. The start found here is
                    // dropped, since the whole match began earlier.
                    return Search(p, rest, ignored);
                }
                const Byte* reached = p;
                // Other items are taken as often as possible and then given back one at a time
                // until the rest fits. For [0-9]*5 on 1255 the run reaches the end, the 5 fails
                // there, and one step back it matches.
                while (MatchesByte(item, reached))
                    ++reached;
                for (;; --reached) {
                    if (const Byte* end = MatchAt(reached, rest))
                        return end;
                    if (reached == p)
                        return nullptr;
                }
            }
            default:
                if (!MatchesByte(program, p))
                    return nullptr;
                ++p;
                program += ItemLength(program);
                break;
            }
        }
    }

    const Byte* m_origin;
    const Byte* m_end;
};

} // namespace

int CompileRegExp(const char* pattern, std::uint16_t* program, int cells)
{
    const Byte* p = reinterpret_cast<const Byte*>(pattern);
    // A leading repeat has no item to govern. Refusing it here also means that program[last] has
    // been written before the repeat branch below reads it.
    if (!p || *p == 0 || IsRepeat(*p))
        return KVRegExp::EmptyOrLeadingRepeat;
    if (!program || cells < 1)
        return KVRegExp::NoProgram;

    int used = 0;
    int last = 0; // where the item emitted last begins
    // Room for n more cells, keeping one for the end cell.
    const auto hasRoom = [&](int n) { return used + n < cells; };
    while (*p) {
        if (!hasRoom(1))
            return KVRegExp::BadSyntax;
        const Byte ch = *p++;
        if (IsRepeat(ch)) {
            // a** and ^* are refused here, because last then points at an operator or an anchor
            // and not at a plain item.
            if (program[last] == KVRegExp::StartAnchor || program[last] == KVRegExp::EndAnchor ||
                program[last] == KVRegExp::ZeroOrMore || program[last] == KVRegExp::OneOrMore ||
                program[last] == KVRegExp::Optional)
                return KVRegExp::BadSyntax;
            // The last item, one cell or a whole class, moves up by one to let the operator in
            // front: for ab* the cells a, b become a, ZeroOrMore, b. last now marks the operator.
            std::copy_backward(program + last, program + used, program + used + 1);
            program[last] = ch == '*' ? KVRegExp::ZeroOrMore : ch == '+' ? KVRegExp::OneOrMore : KVRegExp::Optional;
            ++used;
            continue;
        }
        last = used;
        // $ is an anchor only as the last character and ^ only as the first; elsewhere both are
        // literal bytes.
        if (ch == '$' && *p == 0) {
            program[used++] = KVRegExp::EndAnchor;
        } else if (ch == '^' && p == reinterpret_cast<const Byte*>(pattern) + 1) {
            program[used++] = KVRegExp::StartAnchor;
        } else if (ch == '.') {
            program[used++] = KVRegExp::AnyByte;
        } else if (ch == '[') {
            // The class needs its marker and all 16 set cells at once, as ReadClass clears the
            // whole set before reading.
            if (!hasRoom(KVRegExp::ClassCells))
                return KVRegExp::BadSyntax;
            program[used] = KVRegExp::ByteClass;
            if (!ReadClass(p, program + used + 1))
                return KVRegExp::BadSyntax;
            used += KVRegExp::ClassCells;
        } else if (ch == '\\') {
            program[used++] = ReadEscape(p);
        } else {
            program[used++] = ch;
        }
    }
    // hasRoom has kept this cell free. The error returns leave the program without an end cell, so
    // it may be run only after Compiled.
    program[used] = KVRegExp::EndCell;
    return KVRegExp::Compiled;
}

// The program must come from a successful CompileRegExp. The result and start point into bytes;
// without a match start is left untouched.
const char* MatchRegExp(const char* bytes, std::uint32_t count, const std::uint16_t* program, const char*& start)
{
    if (!bytes || !program)
        return nullptr;
    const Byte* origin = reinterpret_cast<const Byte*>(bytes);
    const Byte* found = nullptr;
    const Byte* end = Matcher(origin, origin + count).Search(origin, program, found);
    if (!end)
        return nullptr;
    start = reinterpret_cast<const char*>(found);
    return reinterpret_cast<const char*>(end);
}

KVRegExp::KVRegExp(const KVString& pattern) : KVRegExp(static_cast<const char*>(pattern)) {}

KVRegExp::KVRegExp(const char* pattern)
{
    Compile(pattern);
}

KVRegExp::~KVRegExp()
{
    KVFreeCounted(m_program);
}

int KVRegExp::Compile(const char* pattern)
{
    // The old program goes before the new pattern is checked, so a failed call leaves the object
    // unable to search until a later Compile succeeds.
    KVFreeCounted(m_program);
    m_program = static_cast<std::uint16_t*>(KVAllocCounted(ProgramCells * sizeof(std::uint16_t)));
    const int code = CompileRegExp(pattern, m_program, ProgramCells);
    switch (code) {
    case Compiled:
        m_status = Ready;
        break;
    case EmptyOrLeadingRepeat:
        m_status = Empty;
        break;
    case NoProgram:
        m_status = NoProgramBlock;
        break;
    default:
        m_status = Malformed;
        break;
    }
    return code;
}

const char* KVRegExp::Search(const char* text, std::uint32_t count, std::uint32_t from, const char*& start) const
{
    // from may equal count, as an end anchor can still match there.
    if (m_status != Ready || !text || from > count)
        return nullptr;
    const Byte* origin = reinterpret_cast<const Byte*>(text);
    const Byte* found = nullptr;
    // The origin stays at the start of the text, not at from, so a pattern with ^ does not match
    // again when a caller resumes behind an earlier match.
    const Byte* end = Matcher(origin, origin + count).Search(origin + from, m_program, found);
    if (!end)
        return nullptr;
    start = reinterpret_cast<const char*>(found);
    return reinterpret_cast<const char*>(end);
}
