#include "bootstrap/message_format.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// Widths and precisions are the message file's to choose, so they are kept within reason.
constexpr std::size_t kLargestWidth = 64;

struct Directive {
    bool leftAlign = false, zeroPad = false, plusSign = false, blankSign = false;
    std::size_t width = 0;
    std::optional<std::size_t> precision;
    char conversion = 0;
};

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

std::size_t ReadNumber(std::string_view text, std::size_t& at)
{
    std::size_t number = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        number = std::min(number * 10 + static_cast<std::size_t>(text[at] - '0'), kLargestWidth);
    return number;
}

// Reads a directive that starts after its '%'; none when the text there is no directive.
std::optional<Directive> ReadDirective(std::string_view format, std::size_t& at)
{
    Directive directive;
    for (; at < format.size(); ++at) {
        const char flag = format[at];
        if (flag == '-')
            directive.leftAlign = true;
        else if (flag == '0')
            directive.zeroPad = true;
        else if (flag == '+')
            directive.plusSign = true;
        else if (flag == ' ')
            directive.blankSign = true;
        else if (flag != '#')
            break;
    }
    directive.width = ReadNumber(format, at);
    if (at < format.size() && format[at] == '.') {
        ++at;
        directive.precision = ReadNumber(format, at);
    }
    while (at < format.size() && std::string_view("hlLqjzt").find(format[at]) != std::string_view::npos)
        ++at;
    if (at >= format.size() || std::string_view("diuxXocs").find(format[at]) == std::string_view::npos)
        return std::nullopt;
    directive.conversion = format[at++];
    return directive;
}

std::string Digits(std::uint64_t value, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value);
    return text;
}

std::string Formatted(const Directive& directive, const MessageArgument& argument)
{
    std::string body, sign;
    bool isNumber = false;
    if (argument.IsText()) {
        body = argument.Text();
        if (directive.conversion == 's' && directive.precision)
            body.resize(std::min(body.size(), *directive.precision));
    } else if (directive.conversion == 'c') {
        body.assign(1, static_cast<char>(argument.Number()));
    } else {
        isNumber = true;
        const std::int64_t number = argument.Number();
        const char conversion = directive.conversion;
        if (conversion == 'x' || conversion == 'X' || conversion == 'o') {
            body = Digits(static_cast<std::uint64_t>(number), conversion == 'o' ? 8 : 16, conversion == 'X');
        } else {
            // A negative number under %u would become a huge one: it is shown with its sign instead.
            body = Digits(number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number), 10,
                          false);
            sign = number < 0 ? "-" : directive.plusSign ? "+" : directive.blankSign ? " " : "";
        }
        if (directive.precision && body.size() < *directive.precision)
            body.insert(0, *directive.precision - body.size(), '0');
    }
    const std::size_t length = sign.size() + body.size();
    if (length >= directive.width)
        return sign + body;
    const std::size_t fill = directive.width - length;
    if (directive.leftAlign)
        return sign + body + std::string(fill, ' ');
    if (directive.zeroPad && isNumber && !directive.precision)
        return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

} // namespace

std::string FormatMessageText(std::string_view format, std::initializer_list<MessageArgument> arguments)
{
    return FormatMessageText(format, std::span(arguments.begin(), arguments.size()));
}

std::string FormatMessageText(std::string_view format, std::span<const MessageArgument> arguments)
{
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size();) {
        const std::size_t percent = format.find('%', at);
        text.append(format.substr(at, percent - at));
        if (percent == std::string_view::npos)
            break;
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            text += '%';
            at = percent + 2;
            continue;
        }
        at = percent + 1;
        const std::optional<Directive> directive = ReadDirective(format, at);
        if (!directive || next == arguments.size())
            text.append(format.substr(percent, at - percent));
        else
            text += Formatted(*directive, arguments[next++]);
    }
    return text;
}
