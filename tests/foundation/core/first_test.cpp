/*
 * Checks the status type KVSuccess, whose comparison with integers is not plain equality, then its
 * bit layout and the runtime class records. The two classes defined here enter their records
 * through macros, one with a creation function and one without, so that lookup by name, IsKindOf
 * and CreateObject can be tried outside the library's own root class.
 */
#include "foundation/core/first.h"

#include "foundation/core/text/string.h"

#include <doctest/doctest.h>

// A class of another module, whose record names the library's root record as its base.
class FirstTestProbe : public KVFirst {
    KV_DECLARE_CLASS(FirstTestProbe)
};
KV_IMPLEMENT_CLASS(FirstTestProbe, KVFirst, KVCreateObject<FirstTestProbe>)

class FirstTestUnrelated : public KVFirst {
    KV_DECLARE_CLASS(FirstTestUnrelated)
};
KV_IMPLEMENT_CLASS(FirstTestUnrelated, KVFirst, nullptr)

TEST_CASE("a success compares with 0 as a question of failure")
{
    const struct {
        int status, value;
        // Against 0 the question is whether the status failed, and only 1 counts as success: 5 and
        // -1 both equal 0. A status of 5 therefore equals 0 and 5 alike, while 2 does not equal 1.
        bool equal;
    } cases[] = {{0, 0, true}, {5, 0, true}, {1, 0, false}, {5, 5, true}, {1, 1, true}, {2, 1, false}, {-1, 0, true}};
    for (const auto& [status, value, equal] : cases) {
        CAPTURE(status);
        CAPTURE(value);
        CHECK((KVSuccess(status) == value) == equal);
        CHECK((value == KVSuccess(status)) == equal);
        CHECK((KVSuccess(status) != value) == !equal);
    }
    CHECK(KVBool(KVSuccess(5)) == KVFalse);
    CHECK(KVBool(KVSuccess(1)) == KVTrue);
    CHECK(KVSuccess(0) == KVSuccess(5));
    CHECK(KVSuccess(1) != KVSuccess(0));
    CHECK(!KVSuccess(2));
    // The logical operators take any non-zero status as true.
    CHECK((KVSuccess(5) && 1));
    CHECK_FALSE((KVSuccess(0) || 0));
}

TEST_CASE("the spare status operations work on the bit layout")
{
    KVSuccess status(1);
    status.SetSecondFlag(KVTrue);
    status.SetSecondByte(0x1AB);
    status.SetHighWord(0x12345);
    // Bit 0 is success and bit 1 the second flag, giving 03. The second byte takes bits 8 to 15
    // and the high word bits 16 to 31; 0x1AB and 0x12345 lose their upper digits to fit.
    CHECK(status.GetStatus() == 0x2345AB03);
    CHECK(status.GetSecondByte() == 0xAB);
    CHECK(status.GetHighWord() == 0x2345);
    // Setting failure clears the whole status, not only bit 0.
    status.SetSuccess(KVFalse);
    CHECK(status.GetStatus() == 0);
    CHECK(KVSuccess(2).IsStatusTwo());
    const struct {
        int value, normal;
    } cases[] = {{0, 0}, {2, 2}, {1, 1}, {7, 1}, {-3, 1}};
    for (const auto& [value, normal] : cases)
        CHECK(NormaliseTriState(value) == normal);
}

TEST_CASE("class records are found by name and follow their base")
{
    CHECK(KVRuntimeClass::FromText("KVFirst") == &KVFirst::classKVFirst);
    CHECK(KVRuntimeClass::FromText("kvfirst") == nullptr);
    CHECK(KVRuntimeClass::FromName(KVString("KVFirst")) == &KVFirst::classKVFirst);
    CHECK(KVRuntimeClass::FromName(KVString("kvfirst")) == nullptr);
    CHECK(KVRuntimeClass::FromName(KVString()) == nullptr);
    CHECK(KVRuntimeClass::FromText("FirstTestProbe") == &FirstTestProbe::classFirstTestProbe);
    CHECK(FirstTestProbe::classFirstTestProbe.m_baseClass == &KVFirst::classKVFirst);

    // The caller owns the object that CreateObject makes, so it is deleted below.
    KVFirst* made = FirstTestProbe::classFirstTestProbe.CreateObject();
    REQUIRE(made);
    CHECK(made->GetRuntimeClass() == &FirstTestProbe::classFirstTestProbe);
    CHECK(made->IsKindOf(&FirstTestProbe::classFirstTestProbe) == 1);
    CHECK(made->IsKindOf(&KVFirst::classKVFirst) == 1);
    // The unrelated class shares the base KVFirst, but having a common base does not make one a
    // kind of the other.
    CHECK(made->IsKindOf(&FirstTestUnrelated::classFirstTestUnrelated) == 0);
    delete made;
    CHECK(FirstTestUnrelated::classFirstTestUnrelated.CreateObject() == nullptr);
}
