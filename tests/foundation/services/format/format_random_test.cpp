/*
 * Runs 400 rounds of random pictures and inputs through the format context and checks return codes
 * and length limits, not texts. Each round draws a picture, writes a number, a date and a date
 * with time through it, reads a random text with it, then saves it, cuts the stream and restores a
 * picture from what is left. A single seeded generator supplies the draws, so adding or moving one
 * changes the cases after it.
 */
#include "tests/foundation/services/format/format_fixture.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/services/time/raw_date.h"
#include "foundation/services/time/raw_date_time.h"
#include "foundation/services/time/raw_time.h"
#include "foundation/services/time/time_zone.h"

#include <cmath>
#include <random>
#include <string>

namespace {

// Picture letters, number words, separators, escapes and a few bytes that are none of them.
constexpr char kPictureAlphabet[] = "dmyhHsMDY#0.,$()-+Ee/:\\ \tapAP/mx7\x01\xE9";
constexpr char kInputAlphabet[] = "0123456789 /:-.,+$()EeAaPpMmNovMarch\tx\xE9";

class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}

    // The limit itself is excluded and must be at least 1, because 0 - 1 wraps to the largest
    // unsigned value. The engine's sequence is fixed by the standard but the distribution's is
    // not, so the same seed can give other cases with another standard library.
    unsigned Below(unsigned limit) { return std::uniform_int_distribution<unsigned>(0, limit - 1)(m_engine); }

    // Mostly short texts, now and then one longer than any buffer behind the conversions.
    KVString Text(const char* alphabet, std::size_t alphabetSize)
    {
        // One text in ten has 250 to 649 characters; the others have 0 to 23, so empty pictures
        // and inputs occur too.
        const unsigned length = Below(10) == 0 ? 250 + Below(400) : Below(24);
        std::string text;
        for (unsigned i = 0; i < length; ++i)
            text += alphabet[Below(unsigned(alphabetSize))];
        return KVString(text.data(), static_cast<unsigned short>(text.size()));
    }

    double Value()
    {
        switch (Below(6)) {
        case 0:
            return HUGE_VAL;
        case 1:
            // Stays finite at the extremes: 499 * 2^999 is below 2^1008.
            return std::ldexp(double(Below(1000)) - 500, int(Below(2000)) - 1000);
        case 2:
            return 0.0;
        default:
            return (double(Below(2000000)) - 1000000) / std::pow(10.0, Below(12));
        }
    }

private:
    std::mt19937 m_engine;
};

} // namespace

TEST_CASE("random pictures and inputs convert without harm")
{
    FormatFixture fixture;
    KVFormatContext& context = fixture.Context();
    KVTimeZoneBase* universal = GetUniversalTimeZone();
    const KVRawDateTime moment(30, 11, 1990, 22, 54, 56, universal);
    Random random(20261229);

    for (int round = 0; round < 400; ++round) {
        KVString text = random.Text(kPictureAlphabet, sizeof kPictureAlphabet - 1);
        CAPTURE(round);
        KVFormat picture;
        context.RecognisePicture(text, picture);
        context.FixHourTokens(picture);

        KVString written;
        CHECK(context.MakePictureText(picture, written) <= 255);
        CHECK(written.GetLength() <= 255);

        KVString out;
        CHECK(context.FormatNumber(random.Value(), out, picture) == 1);
        CHECK(context.DateToString(KVRawDate(moment), out, picture) == 1);
        CHECK(out.GetLength() <= 255);
        CHECK(context.DateTimeToString(moment, out, picture, universal) == 1);
        CHECK(out.GetLength() <= 255);

        const KVString input = random.Text(kInputAlphabet, sizeof kInputAlphabet - 1);
        double number = 0;
        CHECK(context.StringToNumber(input, number, picture) == 1);
        KVRawDate date;
        // The three date and time reads go unchecked, since random text may or may not hold a
        // date.
        context.StringToDate(input, date, picture);
        KVRawTime time;
        context.StringToTime(input, time, picture);
        KVRawDateTime value;
        context.StringToDateTime(input, value, picture, int(random.Below(2)));

        // Whatever a picture is, its stream form reads back whole or in part.
        KVMemory block;
        KVMemoryOutputStream output(&block);
        picture.Save(output);
        // Below excludes its limit, so the + 1 lets the whole stream survive as well as none of
        // it.
        block.SetSize(random.Below(block.GetSize() + 1));
        block.SetCursor(block.GetHead());
        KVMemoryInputStream reading(&block);
        KVFormat restored;
        restored.Restore(reading);
        CHECK(context.FormatNumber(1.5, out, restored) == 1);
    }
}
