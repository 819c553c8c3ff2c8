/*
 * Tests the date, time, date-and-time and picture token objects: the exact bytes they archive,
 * their reading back, their creation by class name, and their arithmetic and ordering. Most
 * archive tests store an object in a memory block, compare the block with bytes built by hand, and
 * load it again as a new object. The local time zone is state of the whole process, so the test
 * that replaces it also releases it.
 */
#include "foundation/core/memory.h"
#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/services/time/date_object.h"
#include "foundation/services/time/date_time_object.h"
#include "foundation/services/time/time_object.h"
#include "foundation/services/time/time_token.h"
#include "foundation/services/time/time_zone.h"

#include <doctest/doctest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<unsigned char> BytesOf(const KVMemory& block)
{
    return {block.GetHead(), block.GetTail()};
}

// Writes one object to a fresh block through a header-less archive.
void Store(KVMemory& block, const KVFirst* object)
{
    // The archive works on the stream and the stream on the block, so they are declared in that
    // order and end in the reverse one.
    KVMemoryOutputStream stream(&block);
    KVArchiveOut archive(&stream, 0);
    archive.WriteObject(object);
}

// Reads the first object of a block as the given class. The cursor is set back each time, so one
// block can be loaded repeatedly. The result is null when the block holds an object of another
// class.
template <typename Class>
std::unique_ptr<Class> Load(KVMemory& block)
{
    block.SetCursor(block.GetHead());
    KVMemoryInputStream stream(&block);
    KVArchiveIn archive(&stream, 0);
    Class* object = nullptr;
    archive >> object;
    return std::unique_ptr<Class>(object);
}

// The bytes that announce a new instance of a class, before its own data.
std::vector<unsigned char> NewInstanceOf(const char* name)
{
    // After four 0xFF bytes comes the length of the name in two bytes, low byte first, and then
    // the name without a terminator. For "KVDate" the length bytes are 6 and 0. The high byte is
    // fixed at 0, so the name must be shorter than 256 characters.
    std::vector<unsigned char> bytes = {0xFF, 0xFF, 0xFF, 0xFF, static_cast<unsigned char>(std::strlen(name)), 0};
    bytes.insert(bytes.end(), name, name + std::strlen(name));
    return bytes;
}

// Adds the low 32 bits, lowest byte first: 7 becomes 07 00 00 00.
void Append(std::vector<unsigned char>& bytes, unsigned long value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// Every comparison of two objects that hold an earlier and a later value, and of an object with itself.
template <typename Object>
void CheckOrder(const Object& earlier, const Object& later)
{
    CHECK(earlier < later);
    CHECK(earlier <= later);
    CHECK_FALSE(earlier > later);
    CHECK_FALSE(earlier >= later);
    CHECK_FALSE(earlier == later);
    CHECK(earlier != later);
    CHECK(later > earlier);
    CHECK(later >= earlier);
    CHECK_FALSE(later < earlier);
    // A separate copy makes sure that equality compares the values and not the addresses.
    const Object same(later);
    CHECK(same == later);
    CHECK_FALSE(same != later);
    CHECK(same <= later);
    CHECK(same >= later);
    CHECK_FALSE(same < later);
    CHECK_FALSE(same > later);
}

} // namespace

TEST_CASE("a date and time keeps both numbers through an archive, after its marker")
{
    const KVDateTime value(11, 9, 1996, 15, 12, 7, GetUniversalTimeZone());
    KVMemory block;
    Store(block, &value);

    std::vector<unsigned char> expected = NewInstanceOf("KVDateTime");
    // These four bytes stand before the day number and mark the current layout. Data without them
    // is read as the older layout, whose seconds are shifted, as the next test shows.
    expected.insert(expected.end(), {0xD6, 0xFF, 0xFF, 0xFF});
    Append(expected, value.GetDayNumber());
    Append(expected, value.GetSeconds());
    CHECK(BytesOf(block) == expected);

    const auto back = Load<KVDateTime>(block);
    REQUIRE(back);
    CHECK(back->GetDayNumber() == value.GetDayNumber());
    CHECK(back->GetSeconds() == value.GetSeconds());
    CHECK(*back == value);
}

TEST_CASE("an older date and time is moved by the local zone's standard offset")
{
    // SetLocalTimeZone returns the zone it replaces, and the caller has to delete it.
    delete SetLocalTimeZone(new KVTimeZone(short{8}, KV_RULES_US));
    // No marker follows the class name; the day number comes at once, which makes this an older
    // value.
    std::vector<unsigned char> bytes = NewInstanceOf("KVDateTime");
    Append(bytes, 2450338);
    Append(bytes, 1000000);
    KVMemory block;
    REQUIRE(block.CopyIn(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == 1);

    const auto older = Load<KVDateTime>(block);
    REQUIRE(older);
    CHECK(older->GetDayNumber() == 2450338);
    // Eight hours are 28800 seconds, so 1000000 becomes 971200. The day number is not adjusted.
    CHECK(older->GetSeconds() == 1000000 - 28800);

    // The offset was taken once; a later change of zone does not move later values.
    delete SetLocalTimeZone(new KVTimeZone(short{0}, KV_RULES_NONE));
    const auto again = Load<KVDateTime>(block);
    REQUIRE(again);
    CHECK(again->GetSeconds() == 1000000 - 28800);
    // Takes the zone set by this test away again, so that it does not stay behind for later tests.
    ReleaseTimeZones();
}

TEST_CASE("a cut date and time keeps what it had")
{
    std::vector<unsigned char> bytes = NewInstanceOf("KVDateTime");
    bytes.insert(bytes.end(), {0xD6, 0xFF, 0xFF, 0xFF});
    Append(bytes, 2450338);
    bytes.insert(bytes.end(), {0x01, 0x02});
    KVMemory block;
    REQUIRE(block.CopyIn(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == 1);
    const auto cut = Load<KVDateTime>(block);
    REQUIRE(cut);
    // The day number was complete in the data and only the seconds were cut, to two of their four
    // bytes. Neither is taken over, so the object never holds a new day with old seconds.
    CHECK(cut->GetDayNumber() == 0);
    CHECK(cut->GetSeconds() == 0);
}

TEST_CASE("dates and time stamps store their one number")
{
    const KVDate date(5, 3, 1996);
    KVMemory dateBlock;
    Store(dateBlock, &date);
    std::vector<unsigned char> expected = NewInstanceOf("KVDate");
    Append(expected, date.GetDayNumber());
    CHECK(BytesOf(dateBlock) == expected);
    const auto dateBack = Load<KVDate>(dateBlock);
    REQUIRE(dateBack);
    CHECK(*dateBack == date);

    const KVTime time(123456789UL);
    KVMemory timeBlock;
    Store(timeBlock, &time);
    expected = NewInstanceOf("KVTime");
    Append(expected, 123456789UL);
    CHECK(BytesOf(timeBlock) == expected);
    const auto timeBack = Load<KVTime>(timeBlock);
    REQUIRE(timeBack);
    CHECK(*timeBack == time);

    // The plain stream operators write the numbers alone.
    KVMemory plain;
    {
        KVMemoryOutputStream stream(&plain);
        // Neither class names nor the marker are written here: the date and the time take four
        // bytes each, the date and time eight, with the day number first.
        stream << date << time << KVDateTime(KVRawDateTime(7UL, 8UL));
    }
    expected.clear();
    Append(expected, date.GetDayNumber());
    Append(expected, 123456789UL);
    Append(expected, 7);
    Append(expected, 8);
    CHECK(BytesOf(plain) == expected);

    plain.SetCursor(plain.GetHead());
    KVMemoryInputStream in(&plain);
    KVDate readDate;
    KVTime readTime;
    KVDateTime readValue;
    in >> readDate;
    in >> readTime;
    in >> readValue;
    CHECK(readDate == date);
    CHECK(readTime == time);
    CHECK(readValue.GetDayNumber() == 7);
    CHECK(readValue.GetSeconds() == 8);
}

TEST_CASE("the four classes are made by name")
{
    for (const char* name : {"KVDate", "KVTime", "KVDateTime", "KVTimeFmt"}) {
        CAPTURE(name);
        const KVRuntimeClass* record = KVRuntimeClass::FromText(name);
        REQUIRE(record != nullptr);
        CHECK(record->m_baseClass == &KVFirst::classKVFirst);
        // The object is held and deleted through its base class, and the check below asks it for
        // its real class.
        const std::unique_ptr<KVFirst> object(record->CreateObject());
        REQUIRE(object);
        CHECK(object->GetRuntimeClass() == record);
    }
    // A time stamp is not read where a date is expected.
    const KVTime time(5UL);
    KVMemory block;
    Store(block, &time);
    CHECK_FALSE(Load<KVDate>(block));
}

// The constructor adjusts the mode for certain kinds: kind 28 turns 0 into 3, and kind 7 turns 2
// into 1. Other kinds, such as 15 and 6, keep the 2 they are given.
TEST_CASE("a picture token fixes the case mode of words without names")
{
    const struct {
        std::uint32_t kind;
        std::int32_t given, kept;
    } cases[] = {
        {28, 0, 3}, {15, 2, 2}, {16, 0, 0}, {7, 2, 1}, {35, 3, 1}, {40, 2, 2}, {6, 2, 2}, {0, 3, 3},
    };
    for (const auto& [kind, given, kept] : cases) {
        CAPTURE(kind);
        const KVTimeFmt token(kind, 5, given);
        CHECK(token.GetKind() == kind);
        CHECK(token.GetPosition() == 5);
        CHECK(token.GetCaseMode() == kept);
    }
    const KVTimeFmt unset;
    CHECK(unset.GetKind() == 0);
    CHECK(unset.GetPosition() == -1);
    CHECK(unset.GetCaseMode() == 0);

    KVTimeFmt copy(unset);
    copy = KVTimeFmt(15, 2, 1);
    CHECK(copy.GetCaseMode() == 1);
}

TEST_CASE("a picture token stores three shorts and reads them back with sign")
{
    KVTimeFmt token(70000, -1, 2);
    KVMemory block;
    Store(block, &token);
    std::vector<unsigned char> expected = NewInstanceOf("KVTimeFmt");
    // Only the low 16 bits of each value are stored. 70000 is 65536 + 4464, and 4464 is 0x1170,
    // hence 70 11; -1 becomes FF FF.
    expected.insert(expected.end(), {0x70, 0x11, 0xFF, 0xFF, 0x02, 0x00});
    CHECK(BytesOf(block) == expected);

    const auto back = Load<KVTimeFmt>(block);
    REQUIRE(back);
    CHECK(back->GetKind() == 4464);
    CHECK(back->GetPosition() == -1);
    CHECK(back->GetCaseMode() == 2);

    // The case rule is not applied to what is read.
    token.SetKind(40000);
    token.SetCaseMode(2);
    KVMemory other;
    Store(other, &token);
    const auto negative = Load<KVTimeFmt>(other);
    REQUIRE(negative);
    // 40000 has the top bit of a short set, so it reads back as -25536, and as an unsigned kind
    // that is 4294941760.
    CHECK(negative->GetKind() == static_cast<std::uint32_t>(40000 - 65536));
    CHECK(negative->GetCaseMode() == 2);
}

TEST_CASE("the wrappers answer as the values they hold")
{
    KVTimeZone pacific(short{8}, KV_RULES_US);
    KVDate date(31, 1, 1996);
    CHECK(date.Year() == 1996);
    CHECK((date + 1).Month() == 2);
    CHECK((date + 1) - date == 1);
    // 31 January 1996 is a Wednesday and weekday 1 is Monday, so the Monday before it is the 29th.
    CHECK(date.Previous(1) == KVDate(29, 1, 1996));
    KVDate end;
    KVDate(10, 2, 1996).EndOfMonth(end);
    CHECK(end == KVDate(29, 2, 1996));
    // Only whole months count: 29 February has not yet reached day 31.
    CHECK(KVDate::MonthsBetween(date, end) == 0);
    CHECK(KVDate("19960131") == date);

    const KVTime early(100UL), late(350UL);
    CHECK((late - early).GetSeconds() == 250);
    CHECK(late.Max(early) == late);
    KVTime assigned;
    assigned = 42UL;
    CHECK(assigned.GetSeconds() == 42);
    CHECK(KVTime::BeginDaylight(1996, &pacific).GetSeconds() == KVRawTime::BeginDaylight(1996, &pacific).GetSeconds());

    // A date alone is its midnight in universal time.
    const KVDateTime midnight(KVDate(11, 9, 1996));
    CHECK(midnight.HourUTC() == 0);
    CHECK(midnight.GetDayNumber() == KVDate(11, 9, 1996).GetDayNumber());
    CHECK(KVDateTime("19960911") == midnight);
    CHECK(KVDateTime(KVDate(11, 9, 1996).GetDayNumber()) == midnight);

    KVDate lastDay, sunday;
    midnight.EndOfMonth(lastDay);
    midnight.EndOfWeek(sunday);
    CHECK(lastDay == KVDate(30, 9, 1996));
    // 11 September 1996 is a Wednesday, and the week ends on the Sunday after it, the 15th.
    CHECK(sunday == KVDate(15, 9, 1996));

    KVDateTime value(11, 9, 1996, 23, 30, 0, GetUniversalTimeZone());
    value.AddSeconds(3600);
    // 23:30 plus 3600 seconds is 00:30, so the day has to move on with the hour.
    CHECK(value.DayOfMonth() == 12);
    CHECK(value.Hour(GetUniversalTimeZone()) == 0);

    // Now() counts the local wall clock as universal time; Now(kind) takes the kind's clock.
    const KVDateTime wallClock = KVDateTime::Now();
    // The two numbers must agree: the whole days in the seconds, counted from the first day of
    // 1901, give the day number.
    CHECK(wallClock.GetDayNumber() == wallClock.GetSeconds() / 86400 + KVRawDate::kFirstOf1901);
    // The clock is read twice, so the second reading may be one second later.
    CHECK(KVDateTime::Now(KV_CLOCK_LOCAL).GetSeconds() - wallClock.GetSeconds() <= 1);
    // The two calls may run in either order, so the unsigned difference can be -1, 0 or 1. Adding
    // 1 moves that to 0 to 2 and avoids the wrap to a huge number.
    CHECK(KVTime::Now().GetSeconds() - KVRawTime::Now().GetSeconds() + 1 <= 2);
}

TEST_CASE("date and time objects order as the values they hold")
{
    // Neighbouring values are used throughout. Here the earlier date has the larger day and month,
    // so an order taken from those before the year would fail.
    CheckOrder(KVDate(31, 12, 1995), KVDate(1, 1, 1996));
    CheckOrder(KVTime(1000000UL), KVTime(1000001UL));
    CheckOrder(KVDateTime(11, 9, 1996, 15, 12, 7, GetUniversalTimeZone()),
               KVDateTime(11, 9, 1996, 15, 12, 8, GetUniversalTimeZone()));
}
