// KVString's formatter, scanner and number operations.
#include "foundation/core/text/string.h"

#include "foundation/services/number_conversions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kDirectives = "bcdflsux";
// A number's text must fit this buffer, terminator included, or the number inserts nothing.
constexpr unsigned kNumberBuffer = 42;
// At most this many digits and points make a width.
constexpr unsigned kWidthCharacters = 7;

bool IsWidthCharacter(char ch)
{
    return (ch >= '0' && ch <= '9') || ch == '.';
}

// Collects the formatted text: counting only, or also writing into a buffer that holds the counted length.
class Output {
public:
    explicit Output(char* buffer = nullptr) : m_buffer(buffer) {}

    void Put(const char* bytes, std::size_t count)
    {
        count = std::min<std::size_t>(count, KVString::MaxLength - m_length);
        if (m_buffer)
            std::memcpy(m_buffer + m_length, bytes, count);
        m_length += count;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Repeat(char ch, std::size_t count)
    {
        count = std::min<std::size_t>(count, KVString::MaxLength - m_length);
        if (m_buffer)
            std::memset(m_buffer + m_length, ch, count);
        m_length += count;
    }
    unsigned short GetLength() const { return static_cast<unsigned short>(m_length); }

private:
    char* m_buffer;
    std::size_t m_length = 0;
};

// A width such as 5.2: W before the point and P after it, -1 where a part is missing (P is 0 for a bare point).
struct Width {
    long before = -1;
    long after = -1;
};

Width ParseWidth(std::string_view characters)
{
    Width width;
    const auto number = [](std::string_view digits) {
        long value = 0;
        for (const char ch : digits) {
            if (ch < '0' || ch > '9')
                break;
            value = value * 10 + (ch - '0');
        }
        return value;
    };
    const std::size_t point = characters.find('.');
    if (point != 0)
        width.before = number(characters.substr(0, point));
    if (point != std::string_view::npos)
        width.after = number(characters.substr(point + 1));
    return width;
}

// Lays a number's text out to W characters before its point and P decimals: leading characters are dropped or
// blanks put in front, decimals are cut without rounding or filled with zeros.
void LayOut(Output& out, std::string_view number, Width width)
{
    const std::size_t point = number.find('.');
    const std::size_t before = point == std::string_view::npos ? number.size() : point;
    const std::size_t after = point == std::string_view::npos ? 0 : number.size() - point - 1;
    const std::size_t wantedBefore = width.before < 0 ? before : std::size_t(width.before);
    const std::size_t wantedAfter = width.after < 0 ? after : std::size_t(width.after);

    if (before < wantedBefore)
        out.Repeat(' ', wantedBefore - before);
    if (before == 0 && after > 0)
        out.Put("0");
    out.Put(number.substr(before - std::min(before, wantedBefore), std::min(before, wantedBefore)));
    if (wantedAfter == 0)
        return;
    out.Put(".");
    out.Put(number.substr(std::min(number.size(), before + 1), std::min(after, wantedAfter)));
    if (after < wantedAfter)
        out.Repeat('0', wantedAfter - after);
}

// The text of a number directive, or nothing when the argument is of another kind or the text does not fit.
std::string NumberText(char directive, const KVFormatArgument* argument)
{
    char text[kNumberBuffer];
    KVSuccess made = 0;
    if (!argument)
        return {};
    switch (directive) {
    case 'd':
        if (const double* value = argument->GetDouble())
            made = DoubleToString(text, *value, sizeof text);
        break;
    case 'f':
        if (const float* value = argument->GetFloat())
            made = FloatToString(text, *value, sizeof text);
        break;
    case 'l':
        if (argument->IsInteger())
            made = LongToString(text, argument->GetLong(), sizeof text);
        break;
    case 'u':
        if (argument->IsInteger())
            made = ULongToString(text, argument->GetULong(), sizeof text);
        break;
    }
    return made == 1 ? std::string(text) : std::string();
}

// The string's text as it was before the call, for %x and for a %b of the string itself.
struct OldContent {
    const KVString* string;
    const char* text;
    unsigned short length;
};

// One pass over the format, which writes when the output has a buffer. Both passes read the same arguments and
// produce the same length.
void Format(Output& out, const char* format, KVFormatArguments arguments, const OldContent& old)
{
    std::size_t next = 0;
    const auto take = [&]() -> const KVFormatArgument* {
        return next < arguments.size() ? &arguments[next++] : nullptr;
    };
    for (const char* at = format; *at;) {
        if (*at != '%') {
            const char* literal = at;
            while (*at && *at != '%')
                ++at;
            out.Put(literal, std::size_t(at - literal));
            continue;
        }
        const char ch = at[1];
        if (ch == '%') {
            out.Put("%");
            at += 2;
        } else if (ch != 0 && kDirectives.find(ch) != std::string_view::npos) {
            at += 2;
            if (ch == 'x') {
                out.Put(old.text, old.length);
                continue;
            }
            const KVFormatArgument* argument = take();
            if (!argument)
                continue;
            if (ch == 'b') {
                if (const KVString* string = argument->GetString()) {
                    if (string == old.string)
                        out.Put(old.text, old.length);
                    else
                        out.Put(*string, string->GetLength());
                }
            } else if (ch == 'c') {
                if (const char* text = argument->GetText())
                    out.Put(text, 1);
            } else if (ch == 's') {
                if (const char* text = argument->GetText())
                    out.Put(text, std::strlen(text));
            } else {
                out.Put(NumberText(ch, argument));
            }
        } else if (IsWidthCharacter(ch)) {
            const char* start = at + 1;
            const char* end = start;
            while (IsWidthCharacter(*end) && unsigned(end - start) < kWidthCharacters)
                ++end;
            const std::string_view characters(start, std::size_t(end - start));
            const char directive = *end;
            if (directive == 'c' || directive == 'd' || directive == 'f' || directive == 'l' || directive == 'u') {
                const Width width = ParseWidth(characters);
                const KVFormatArgument* argument = take();
                if (directive == 'c') {
                    const char* text = argument ? argument->GetText() : nullptr;
                    if (text && width.before > 0)
                        out.Repeat(*text, std::size_t(width.before));
                } else if (const std::string number = NumberText(directive, argument); !number.empty()) {
                    LayOut(out, number, width);
                }
                at = end + 1;
            } else {
                // Not a width directive: everything is text, and no argument is taken.
                out.Put("%");
                out.Put(characters);
                if (directive)
                    out.Put(end, 1);
                at = directive ? end + 1 : end;
            }
        } else {
            // A lone percent sign; the character after it is ordinary text.
            out.Put("%");
            ++at;
        }
    }
}

} // namespace

void KVString::VSPrintf(const char* format, KVFormatArguments arguments)
{
    if (!format)
        format = "";
    const OldContent old{this, m_text, GetLength()};
    Output counter;
    Format(counter, format, arguments, old);
    const unsigned short length = counter.GetLength();

    // The text is written over the block only when nothing that the format reads lies in it; otherwise into a new
    // block, the old one being released when the text is complete.
    bool inPlace =
        GetUseCount() == 1 && GetCapacity() >= length && length > 0 && !Holds(format) && !std::strstr(format, "%x");
    for (const KVFormatArgument& argument : arguments) {
        if (argument.GetString() == this || Holds(argument.GetText()) || Holds(argument.GetDouble()) ||
            Holds(argument.GetFloat()))
            inPlace = false;
    }
    if (inPlace) {
        Output writer(m_text);
        Format(writer, format, arguments, old);
        SetLength(length);
        return;
    }
    KVString result;
    if (length > 0) {
        char* text = result.GetBufferSetLength(length);
        if (!text)
            return;
        Output writer(text);
        Format(writer, format, arguments, old);
    }
    *this = result;
}

namespace {

// The format's literal text up to the next directive, with %% meaning one percent sign.
struct Literal {
    std::string_view raw; // as written in the format
    std::string text;     // as it must stand in the scanned text
};

bool IsScanDirective(const char* at)
{
    return at[0] == '%' && at[1] != 0 && ((at[1] >= '0' && at[1] <= '9') || std::strchr("bcdflsu", at[1]));
}

Literal ReadLiteral(const char*& at)
{
    Literal literal;
    const char* start = at;
    while (*at && !IsScanDirective(at)) {
        if (at[0] == '%' && at[1] == '%') {
            literal.text += '%';
            at += 2;
        } else {
            literal.text += *at++;
        }
    }
    literal.raw = std::string_view(start, std::size_t(at - start));
    return literal;
}

// Stores one field into its target; false ends the scan.
bool Store(char directive, long width, std::string_view field, const KVScanTarget* target)
{
    if (!target)
        return false;
    const std::string text(field);
    switch (directive) {
    case 'b':
        if (KVString* string = target->GetString()) {
            const std::size_t count = width >= 0 ? std::min<std::size_t>(std::size_t(width), text.size()) : text.size();
            *string = KVString(text.data(), static_cast<unsigned short>(std::min<std::size_t>(count, 65535)));
            return true;
        }
        return false;
    case 'c':
        if (char* ch = target->GetChars()) {
            *ch = text.empty() ? 0 : text[0];
            return true;
        }
        return false;
    case 's':
        if (char* chars = target->GetChars()) {
            std::size_t count = width >= 0 ? std::min<std::size_t>(std::size_t(width), text.size()) : text.size();
            if (target->GetSize() != KVScanTarget::Unbounded)
                count = std::min(count, target->GetSize() ? target->GetSize() - 1 : 0);
            if (target->GetSize() == 0)
                return true;
            std::memcpy(chars, text.data(), count);
            chars[count] = 0;
            return true;
        }
        return false;
    case 'd':
        return target->GetDouble() && StringToDouble(*target->GetDouble(), text.c_str()) == 1;
    case 'f':
        return target->GetFloat() && StringToFloat(*target->GetFloat(), text.c_str()) == 1;
    case 'l':
        return target->GetLong() && StringToLong(*target->GetLong(), text.c_str()) == 1;
    case 'u':
        return target->GetULong() && StringToULong(*target->GetULong(), text.c_str()) == 1;
    }
    return false;
}

} // namespace

int KVString::VSScanf(const char* format, KVScanTargets targets) const
{
    if (!format)
        return 0;
    // The scan reads a shared copy, so a target that is this string itself does not pull the text away.
    const KVString source(*this);
    const std::string_view text(source.m_text, source.GetLength());
    std::size_t position = 0;
    std::size_t next = 0;
    const char* at = format;

    const Literal leading = ReadLiteral(at);
    if (text.substr(0, leading.text.size()) != leading.text)
        return 0;
    position = leading.text.size();

    while (*at) {
        // The directive: a width of digits, then its character.
        ++at;
        long width = -1;
        if (*at >= '0' && *at <= '9') {
            width = 0;
            for (; *at >= '0' && *at <= '9'; ++at)
                width = std::min(width * 10 + (*at - '0'), 100000L);
        }
        const char directive = *at;
        if (directive)
            ++at;
        const bool converts =
            width < 0 ? std::strchr("bcdflsu", directive) && directive : directive == 's' || directive == 'b';

        const Literal literal = ReadLiteral(at);
        std::size_t fieldEnd;
        std::size_t resume;
        if (literal.raw.empty()) {
            if (!*at) {
                fieldEnd = resume = text.size();
            } else if (directive == 'c' && width < 0) {
                fieldEnd = resume = std::min(position + 1, text.size());
            } else {
                return 0;
            }
        } else {
            const std::size_t found = text.find(literal.raw, position);
            const std::size_t twin = literal.raw.find("%%");
            if (found != std::string_view::npos) {
                fieldEnd = found;
                resume = found + literal.raw.size();
            } else if (twin != std::string_view::npos) {
                // Matched around the first percent sign of the rest of the text.
                const std::string_view before = literal.raw.substr(0, twin);
                const std::string_view after = literal.raw.substr(twin + 2);
                const std::size_t percent = text.find('%', position);
                if (percent == std::string_view::npos || percent < position + before.size() ||
                    text.substr(percent - before.size(), before.size()) != before ||
                    text.substr(percent + 1, after.size()) != after)
                    return 0;
                fieldEnd = percent - before.size();
                resume = percent + 1 + after.size();
            } else {
                return 0;
            }
        }
        if (converts) {
            const KVScanTarget* target = next < targets.size() ? &targets[next++] : nullptr;
            if (!Store(directive, width, text.substr(position, fieldEnd - position), target))
                return 0;
        }
        position = resume;
    }
    return 1;
}

namespace {

template <class Value>
KVSuccess ReadNumber(const KVString& string, Value& value)
{
    if constexpr (std::is_same_v<Value, double>)
        return StringToDouble(value, string);
    else if constexpr (std::is_same_v<Value, long>)
        return StringToLong(value, string);
    else if constexpr (std::is_same_v<Value, unsigned long>)
        return StringToULong(value, string);
    else if constexpr (std::is_same_v<Value, short>)
        return StringToShort(value, string);
    else if constexpr (std::is_same_v<Value, unsigned short>)
        return StringToUShort(value, string);
    else if constexpr (std::is_same_v<Value, unsigned char>)
        return StringToUChar(value, string);
    else
        return StringToSChar(value, string);
}

template <class Value>
KVSuccess WriteNumber(char* buffer, unsigned size, Value value)
{
    if constexpr (std::is_same_v<Value, double>)
        return DoubleToString(buffer, value, size);
    else if constexpr (std::is_same_v<Value, long>)
        return LongToString(buffer, value, size);
    else if constexpr (std::is_same_v<Value, unsigned long>)
        return ULongToString(buffer, value, size);
    else if constexpr (std::is_same_v<Value, short>)
        return ShortToString(buffer, value, size);
    else if constexpr (std::is_same_v<Value, unsigned short>)
        return UShortToString(buffer, value, size);
    else if constexpr (std::is_same_v<Value, unsigned char>)
        return UCharToString(buffer, value, size);
    else
        return SCharToString(buffer, value, size);
}

// The converters' target for SetNumber and AppendNumber.
constexpr unsigned kNumberTextSize = 50;

} // namespace

KVSuccess KVString::GetNumber(double& value) const
{
    return ReadNumber(*this, value);
}

KVSuccess KVString::GetNumber(long& value) const
{
    return ReadNumber(*this, value);
}

KVSuccess KVString::GetNumber(unsigned long& value) const
{
    return ReadNumber(*this, value);
}

KVSuccess KVString::GetNumber(short& value) const
{
    return ReadNumber(*this, value);
}

KVSuccess KVString::GetNumber(unsigned short& value) const
{
    return ReadNumber(*this, value);
}

KVSuccess KVString::GetNumber(unsigned char& value) const
{
    return ReadNumber(*this, value);
}

KVSuccess KVString::GetNumber(char& value) const
{
    signed char read = 0;
    const KVSuccess success = ReadNumber(*this, read);
    if (success == 1)
        value = static_cast<char>(read);
    return success;
}

KVSuccess KVString::GetNumber(int& value) const
{
    long read = 0;
    const KVSuccess success = ReadNumber(*this, read);
    if (success == 1)
        value = static_cast<int>(read);
    return success;
}

KVSuccess KVString::GetNumber(unsigned& value) const
{
    unsigned long read = 0;
    const KVSuccess success = ReadNumber(*this, read);
    if (success == 1)
        value = static_cast<unsigned>(read);
    return success;
}

namespace {

template <class Value>
void SetNumberText(KVString& string, Value value)
{
    char text[kNumberTextSize];
    if (WriteNumber(text, sizeof text, value) == 1)
        string = text;
    else
        string.ReduceLength(0);
}

template <class Value>
void AppendNumberText(KVString& string, Value value)
{
    char text[kNumberTextSize];
    if (WriteNumber(text, sizeof text, value) == 1)
        string += text;
}

} // namespace

void KVString::SetNumber(double value)
{
    SetNumberText(*this, value);
}

void KVString::SetNumber(long value)
{
    SetNumberText(*this, value);
}

void KVString::SetNumber(unsigned long value)
{
    SetNumberText(*this, value);
}

void KVString::SetNumber(short value)
{
    SetNumberText(*this, value);
}

void KVString::SetNumber(unsigned short value)
{
    SetNumberText(*this, value);
}

void KVString::SetNumber(unsigned char value)
{
    SetNumberText(*this, value);
}

void KVString::SetNumber(char value)
{
    SetNumberText(*this, static_cast<signed char>(value));
}

void KVString::AppendNumber(double value)
{
    AppendNumberText(*this, value);
}

void KVString::AppendNumber(long value)
{
    AppendNumberText(*this, value);
}

void KVString::AppendNumber(unsigned long value)
{
    AppendNumberText(*this, value);
}

void KVString::AppendNumber(short value)
{
    AppendNumberText(*this, value);
}

void KVString::AppendNumber(unsigned short value)
{
    AppendNumberText(*this, value);
}
