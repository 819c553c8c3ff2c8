// The names of the picture words and of the picture categories that format pictures are written in.
// The numbers are fixed: they index the locale's vocabulary and its per-category pictures, and token kinds are
// stored in archives and streams.
#pragma once

// One entry of the locale's vocabulary per word; a token's kind is the index of the word it was recognised from.
namespace KVWord {
enum : unsigned {
    AmPm = 0,
    MonthName = 1,
    MonthAbbrev = 2,
    Hour24Two = 3,
    Hour24 = 4,
    Hour12Two = 5,
    Hour12 = 6,
    MonthTwo = 7,
    Month = 8,
    MinuteTwo = 9,
    Minute = 10,
    SecondTwo = 11,
    Second = 12,
    YearFour = 13,
    YearTwo = 14,
    DayName = 15,
    DayAbbrev = 16,
    DayTwo = 17,
    Day = 18,
    DateSeparator = 19,
    TimeSeparator = 20,
    Sign = 21,
    Digit = 22,
    Zero = 23,
    DecimalPoint = 24,
    Thousands = 25,
    OpenParen = 26,
    CloseParen = 27,
    Currency = 28,
    ExpUpperPlus = 29,
    ExpUpperMinus = 30,
    ExpLowerPlus = 31,
    ExpLowerMinus = 32,
    Blank = 33,
    Tab = 34,
    Reserved = 35,
    Count = 36,
};
} // namespace KVWord

// The index into the locale's three per-category arrays. The conversions use the first of each group.
namespace KVPictureCategory {
enum : unsigned short {
    Date = 0,
    Time = 4,
    DateTime = 8,
    LongDateTime = 11,
    Number = 12,
    Currency = 15,
    Count = 18,
};
} // namespace KVPictureCategory
