#include "engine/core/script/script_tokens.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, KVSuccess& success)
{
    KVArrayKVString tokens;
    success = SplitText(tokens, KVString(text.c_str()), ',');
    std::vector<std::string> result;
    for (std::int32_t index = 0; index < tokens.GetSize(); ++index)
        result.emplace_back(tokens.GetAt(index));
    return result;
}

} // namespace

TEST_CASE("lists split into plain and quoted tokens")
{
    const struct {
        const char* text;
        std::vector<std::string> tokens;
        int success;
    } cases[] = {
        {"", {}, 1},
        {"a", {"a"}, 1},
        {" a , \tb ,c", {"a", "b", "c"}, 1},
        {"plain, \"quoted, with comma\" , other", {"plain", "quoted, with comma", "other"}, 1},
        {"a,", {"a"}, 1},
        {"a,,b", {"a", "", "b"}, 1},
        {"\"x\\\"y\" ignored, z", {"x\\\"y", "z"}, 1},
        {"\"C:\\dir\\\\\",next", {"C:\\dir\\\\", "next"}, 1},
        {"a, \"open", {"a"}, 0},
    };
    for (const auto& [text, tokens, success] : cases) {
        CAPTURE(std::string(text));
        KVSuccess result;
        CHECK(Split(text, result) == tokens);
        CHECK(result.GetStatus() == success);
    }
}

TEST_CASE("a position outside the text, or past what 16 bits hold, reads as the end")
{
    KVString token("stale");
    KVSuccess success;
    short position = 9;
    NextArgument(success, "#include", token, position);
    CHECK(success == 1);
    CHECK(token.IsEmpty());
    CHECK(position == -1);

    position = -1;
    CHECK(NextToken("a,b", token, position, ',') == 1);
    CHECK(token.IsEmpty());

    const KVString longLine = KVString('x', 40000) + ",after";
    position = 0;
    CHECK(NextToken(longLine, token, position, ',') == 1);
    CHECK(token.GetLength() == 40000);
    CHECK(position == -1);
}
