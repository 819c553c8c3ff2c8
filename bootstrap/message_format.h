// Fills the arguments of a launcher message into its text. The texts come from the message file on the media, so
// a directive takes only the arguments that the launcher lists for that message: one without an argument left is
// shown as it is written, and a text or a number is shown as itself whatever the directive asks for.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class MessageArgument {
public:
    MessageArgument(std::string_view text) : m_text(text), m_isText(true) {}
    MessageArgument(const char* text) : MessageArgument(std::string_view(text)) {}
    MessageArgument(const std::string& text) : MessageArgument(std::string_view(text)) {}
    MessageArgument(std::int64_t number) : m_number(number) {}
    MessageArgument(int number) : m_number(number) {}
    MessageArgument(unsigned number) : m_number(number) {}
    MessageArgument(unsigned long number) : m_number(static_cast<std::int64_t>(number)) {}

    bool IsText() const { return m_isText; }
    std::string_view Text() const { return m_text; }
    std::int64_t Number() const { return m_number; }

private:
    std::string_view m_text;
    std::int64_t m_number = 0;
    bool m_isText = false;
};

// Understands the directives of printf and wsprintf: "%%", and flags, width, precision and size before one of
// d i u x X o c s.
std::string FormatMessageText(std::string_view format, std::span<const MessageArgument> arguments);
std::string FormatMessageText(std::string_view format, std::initializer_list<MessageArgument> arguments);
