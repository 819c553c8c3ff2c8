#include "foundation/core/library_start.h"
#include "foundation/core/text/string.h"

#include <doctest/doctest.h>
#include <string_view>

TEST_CASE("segments between a pattern's matches are joined by blanks and capitalised")
{
    REQUIRE(LibraryInitialisations(0, 0) == 1);
    const struct {
        const char *pattern, *text, *result;
    } cases[] = {
        {"_+", "program_files__common", "Program Files Common"},
        {"_", "_lead", " Lead"},
        {"_", "tail_", "Tail "},
        {"-", "\xe9t\xe9-\xe0-b", "Et\xe9 A B"}, // through the upper-case table
        {"x", "no match here", "no match here"},
        {"x*", "banana", "banana"}, // only empty matches
        {"[", "bad[pattern", "bad[pattern"},
    };
    for (const auto& [pattern, text, result] : cases) {
        CAPTURE(pattern);
        CAPTURE(text);
        KVString string(text);
        KVString::CapitalizeSegments(KVString(pattern), string);
        CHECK(std::string_view(string, string.GetLength()) == result);
    }
    LibraryRelease();
}
