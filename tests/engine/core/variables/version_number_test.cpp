#include "engine/core/variables/version_number.h"

#include <doctest/doctest.h>

TEST_CASE("version parts fill the two words a byte each, most significant first")
{
    const struct {
        const char* text;
        std::uint32_t high, low;
    } cases[] = {
        {"", 0, 0},
        {"32", 0x20000000, 0},
        {"4.0.2.121", 0x04000279, 0},
        {"1.2.3.4.5.6.7.8", 0x01020304, 0x05060708},
        {"1.2.3.4.5.6.7.8.9", 0x01020304, 0x05060708},
        {" 7.x.3", 0x07000300, 0},
        {"2.9beta", 0x02090000, 0},
        {"1.5e1", 0x01320000, 0},
        {"1.300.2", 0x01FF0200, 0},
        {"-3.1", 0x00010000, 0},
        {"1..2", 0x01000200, 0},
    };
    for (const auto& [text, high, low] : cases) {
        CAPTURE(text);
        const KVVersionNumber version{KVString(text)};
        CHECK(version.GetHighWord() == high);
        CHECK(version.GetLowWord() == low);
        CHECK(version.HasText(text) == KVTrue);
    }
}

TEST_CASE("versions compare by their words, unsigned, not by their texts")
{
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {
        {"4.0.2.121", "4.1", -1},
        {"1.2.3.4.5.6.7.8.9", "1.2.3.4.5.6.7.8", 0},
        {"2.10", "2.9", 1},
        {"4.0", "4.0.0", 0},
        {"200", "100", 1},
        {"1.0.0.0.1", "1", 1},
        {"", "0", 0},
    };
    for (const auto& [a, b, order] : cases) {
        CAPTURE(a);
        CAPTURE(b);
        const KVVersionNumber left{KVString(a)};
        const KVVersionNumber right{KVString(b)};
        CHECK((left == right) == (order == 0));
        CHECK((left != right) == (order != 0));
        CHECK(KVVersionNumber::IsGreaterOrEqual(left, right) == (order >= 0 ? KVTrue : KVFalse));
        CHECK(KVVersionNumber::IsLessOrEqual(left, right) == (order <= 0 ? KVTrue : KVFalse));
        CHECK(left.IsAtMost(b) == (order <= 0 ? KVTrue : KVFalse));
    }
}

TEST_CASE("a version keeps its text as set, and a new text parses again")
{
    KVVersionNumber version;
    CHECK(version.IsSet() == KVFalse);
    CHECK(version.GetHighWord() == 0);
    version.SetText("4.00");
    CHECK(version.IsSet() == KVTrue);
    CHECK(version.HasText("4.0") == KVFalse);
    CHECK(version == KVVersionNumber(KVString("4.0")));
    KVVersionNumber copy;
    copy = version;
    CHECK(copy.GetText() == "4.00");
    CHECK(copy == version);
    version.SetText("5");
    CHECK(version.GetHighWord() == 0x05000000);
    CHECK(copy != version);
}
