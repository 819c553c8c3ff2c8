// The message library holds every text, dialog and picture that the window layer asks for by number.
#include "media/messages/resource_ids.h"

#include "tests/gui/framework/message_library.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The names and numbers of media/messages/resource_ids.h in the source tree, which the test run names in
// KV_SOURCE_DIR, read as they stand so that a number added there without its resource fails here.
std::vector<std::pair<std::string, unsigned long>> NamedNumbers()
{
    char source[MAX_PATH] = "";
    GetEnvironmentVariableA("KV_SOURCE_DIR", source, MAX_PATH);
    std::string path = source;
    std::replace(path.begin(), path.end(), '/', '\\');
    path = (path.empty() || path.front() == '\\' ? "Z:" + path : path) + "\\media\\messages\\resource_ids.h";
    std::ifstream file(path);
    std::vector<std::pair<std::string, unsigned long>> numbers;
    const std::regex define(R"(^#define\s+([A-Z]+_\w+)\s+(0[xX][0-9A-Fa-f]+|[0-9]+)\b)");
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (std::regex_search(line, match, define))
            numbers.emplace_back(match[1], std::stoul(match[2], nullptr, 0));
    }
    return numbers;
}

} // namespace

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

TEST_CASE("every text, dialog and picture that the code names by number is in the message library")
{
    const testing::MessageLibrary library;
    const HINSTANCE module = GetResourceModule();
    const auto numbers = NamedNumbers();
    REQUIRE(numbers.size() > 100);
    int checked = 0;
    for (const auto& [name, number] : numbers) {
        CAPTURE(name);
        const LPCSTR id = MAKEINTRESOURCEA(number);
        if (name.rfind("MSG_", 0) == 0)
            CHECK_FALSE(LoadResourceString(static_cast<unsigned short>(number)).IsEmpty());
        else if (name.rfind("DLG_", 0) == 0)
            CHECK(FindResourceA(module, id, RT_DIALOG));
        else if (name.rfind("BMP_", 0) == 0)
            CHECK(FindResourceA(module, id, RT_BITMAP));
        else if (name.rfind("ICON_", 0) == 0)
            CHECK(FindResourceA(module, id, RT_GROUP_ICON));
        else if (name.rfind("CURSOR_", 0) == 0)
            CHECK(FindResourceA(module, id, RT_GROUP_CURSOR));
        else
            continue;
        ++checked;
    }
    CHECK(checked > 100);
}
