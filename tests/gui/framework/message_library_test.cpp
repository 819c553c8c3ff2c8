// The message library holds every text, dialog and picture that the window layer asks for by number.
#include "media/messages/resource_ids.h"

#include "tests/gui/framework/message_library.h"

#include <doctest/doctest.h>

TEST_CASE("every text of the window layer is in the message library")
{
    const testing::MessageLibrary library;
    const int texts[] = {MSG_BUTTON_OK,     MSG_BUTTON_CANCEL,   MSG_BUTTON_YES,          MSG_BUTTON_TRY_AGAIN,
                         MSG_BUTTON_NO,     MSG_BUTTON_CONTINUE, MSG_BUTTON_SKIP,         MSG_BUTTON_SKIP_ALL,
                         MSG_BUTTON_STOP,   MSG_BUTTON_IGNORE,   MSG_BUTTON_DETAILS_MORE, MSG_BUTTON_DETAILS,
                         MSG_PICTURE_AM_PM, MSG_PICTURE_DAY,     MSG_PICTURE_MONTH,       MSG_PICTURE_YEAR,
                         MSG_PICTURE_HOUR,  MSG_PICTURE_MINUTE,  MSG_PICTURE_SECOND};
    for (const int text : texts) {
        CAPTURE(text);
        CHECK_FALSE(LoadResourceString(text).IsEmpty());
    }
    for (int pattern = MSG_PATTERN_FIRST; pattern <= MSG_PATTERN_LAST; ++pattern) {
        CAPTURE(pattern);
        CHECK_FALSE(LoadResourceString(pattern).IsEmpty());
    }
    // The picture letters are single letters that the locale takes as they stand.
    for (const int letter : {MSG_PICTURE_DAY, MSG_PICTURE_MONTH, MSG_PICTURE_YEAR, MSG_PICTURE_HOUR, MSG_PICTURE_MINUTE,
                             MSG_PICTURE_SECOND})
        CHECK(LoadResourceString(letter).GetLength() == 1);
}

TEST_CASE("every dialog and picture of the window layer is in the message library")
{
    const testing::MessageLibrary library;
    const HINSTANCE module = GetResourceModule();
    CHECK(FindResourceA(module, MAKEINTRESOURCEA(DLG_MESSAGE_BOX), RT_DIALOG));
    for (const int bitmap : {BMP_PAGE_PATTERN, BMP_PATTERN_STRIP}) {
        CAPTURE(bitmap);
        const HBITMAP loaded = LoadBitmapA(module, MAKEINTRESOURCEA(bitmap));
        REQUIRE(loaded);
        BITMAP info{};
        GetObjectA(loaded, sizeof info, &info);
        // Brushes are made from bands of 8 × 8 one-bit pixels.
        CHECK(info.bmWidth == 8);
        CHECK(info.bmHeight % 8 == 0);
        CHECK(info.bmBitsPixel == 1);
        DeleteObject(loaded);
    }
}
