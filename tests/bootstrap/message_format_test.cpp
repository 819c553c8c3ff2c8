#include "bootstrap/message_format.h"

#include <doctest/doctest.h>

TEST_CASE("a message takes only the arguments listed for it")
{
    const struct {
        const char* format;
        std::string text;
    } cases[] = {
        {"copy %s to %s (%lu)", "copy a.dll to C:\\T (7)"},
        {"100%% done", "100% done"},
        // Directives past the arguments stay as written.
        {"%s %s %s %s %d %n %p", "a.dll C:\\T 7 %s %d %n %p"},
        // A text under a number directive and a number under a text one show as themselves.
        {"%d|%s|%x", "a.dll|C:\\T|7"},
        {"[%8s][%-6s][%05lu]", "[   a.dll][C:\\T  ][00007]"},
        {"%.2s", "a."},
        {"trailing %", "trailing %"},
        {"%l", "%l"},
    };
    for (const auto& [format, text] : cases) {
        INFO(std::string(format));
        CHECK(FormatMessageText(format, {"a.dll", "C:\\T", 7}) == text);
    }
    // The file chooses the width, but not one that fills the memory.
    CHECK(FormatMessageText("%999999999999s", {"a"}).size() <= 64);
}

TEST_CASE("numbers are formatted as printf would")
{
    const struct {
        const char* format;
        std::int64_t number;
        std::string text;
    } cases[] = {
        {"%d", -12, "-12"},    {"%u", 4000000000, "4000000000"},
        {"%04x", 255, "00ff"}, {"%X", 255, "FF"},
        {"%+d", 5, "+5"},      {"%5d", -3, "   -3"},
        {"%c", 'A', "A"},      {"%.3d", 7, "007"},
    };
    for (const auto& [format, number, text] : cases) {
        INFO(std::string(format));
        CHECK(FormatMessageText(format, {number}) == text);
    }
}
