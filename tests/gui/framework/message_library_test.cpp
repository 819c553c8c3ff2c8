// The message library holds every text, dialog and picture that the window layer asks for by number.
#include "media/messages/resource_ids.h"

#include "tests/gui/framework/message_library.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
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

// The directives of a formatted text in their order, one letter each: b a text, l a long, u an unsigned long.
std::string Directives(const std::string& text)
{
    std::string letters;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        std::size_t letter = at + 1;
        while (letter < text.size() && (std::isdigit(static_cast<unsigned char>(text[letter])) || text[letter] == '.'))
            ++letter;
        if (letter == text.size())
            break;
        if (text[letter] != '%')
            letters += text[letter];
        at = letter;
    }
    return letters;
}

std::string TextOf(int message)
{
    const KVString text = LoadResourceString(static_cast<unsigned short>(message));
    return static_cast<const char*>(text);
}

} // namespace

TEST_CASE("a formatted text's directives are read in their order, widths and percent signs aside")
{
    const struct {
        const char *text, *directives;
    } cases[] = {{"plain", ""}, {"%b to %b", "bb"}, {"error %l on line %5.2l", "ll"}, {"100%% of %u", "u"}};
    for (const auto& [text, directives] : cases) {
        CAPTURE(text);
        CHECK(Directives(text) == directives);
    }
}

TEST_CASE("every formatted text takes exactly the arguments that its callers pass")
{
    // What the code passes to each text that it formats, in order: a path or name is a text, a code a number.
    const struct {
        int message;
        const char* arguments;
    } formatted[] = {
        {MSG_DISK_INSERT, "b"},              // the disk's label
        {MSG_CHOOSE_FOLDER_FOR, "b"},        // the directory asked for
        {MSG_ASK_DIRECTORY, "b"},            // the default path
        {MSG_DIRECTORY_CREATED, "b"},        // the directory
        {MSG_DIRECTORY_REMOVED, "b"},        // the directory
        {MSG_DIRECTORY_NOT_CREATED, "b"},    // the directory
        {MSG_DIRECTORY_NOT_REMOVED, "b"},    // the directory
        {MSG_DIRECTORY_NOT_FOUND, "b"},      // the directory
        {MSG_DIRECTORY_NOT_WRITABLE, "b"},   // the directory tested
        {MSG_DIRECTORY_NOT_USABLE, "b"},     // the path tested
        {MSG_SCRIPT_ERROR_AT_LINE, "bll"},   // the script, the error code, the line
        {MSG_SCRIPT_ERROR, "bl"},            // the script, the error code
        {MSG_SCRIPT_INSTALLER_TOO_NEW, "b"}, // the script
        {MSG_OPTION_NO_PACKAGE, "b"},        // the option
        {MSG_OPTION_NO_PATH, "b"},           // the option
        {MSG_OPTION_UNKNOWN, "b"},           // the option
        {MSG_DISK_SPACE_SHORT, "bbb"},       // the drive, the free and the needed size as texts
        {MSG_SHARED_WORKSTATION, "b"},       // the shared installation's directory
        {MSG_STORAGE_FAILED, "u"},           // the platform's error code
        {MSG_LANGUAGE_NOT_OFFERED, "bb"},    // the component, the chosen languages
        {MSG_SIZE_KB, "b"},                  // the size, laid out
        {MSG_NEWER_VERSION_INSTALLED, "bb"}, // the product's class, twice
        {MSG_LAUNCH_FAILED, "bb"},           // the command, the error code as a text
        {MSG_PATH_ADDED, "b"},               // the directory
        {MSG_PATH_NOT_ADDED, "b"},           // the directory
        {MSG_COPYING_FILE, "bb"},            // the source, the destination
        {MSG_DELETING_FILE, "b"},            // the file
        {MSG_FILE_COPIED, "bb"},             // the source, the destination
        {MSG_FILE_DELETED, "b"},             // the file
        {MSG_FILE_IN_USE, "b"},              // the file
        {MSG_FILE_NOT_DELETED, "b"},         // the file
        {MSG_TARGET_READ_ONLY, "bb"},        // the file, its directory
        {MSG_SOURCE_OLDER, "b"},             // the file
        {MSG_ASK_READ_ONLY, "b"},            // the file
        {MSG_OTHER_LANGUAGE, "bbb"},         // the file, the installed and the offered languages
        {MSG_OTHER_CODE_PAGE, "bbb"},        // the file, the installed and the offered character sets
        {MSG_DISK_FULL, "b"},                // the file
        {MSG_FILE_NOT_COPIED, "b"},          // the file
        {MSG_COPY_ERROR_OTHER, "l"},         // the platform's result
    };
    const testing::MessageLibrary library;
    for (const auto& [message, arguments] : formatted) {
        CAPTURE(message);
        CHECK(Directives(TextOf(message)) == std::string(arguments));
    }
    // Every other text is shown as it stands, so a directive in it would read an argument that nobody passes.
    for (const auto& [name, number] : NamedNumbers()) {
        if (name.rfind("MSG_", 0) != 0 || std::any_of(std::begin(formatted), std::end(formatted), [&](const auto& row) {
                return row.message == static_cast<int>(number);
            }))
            continue;
        CAPTURE(name);
        CHECK(Directives(TextOf(static_cast<int>(number))).empty());
    }
}

TEST_CASE("every text of the window layer is in the message library")
{
    const testing::MessageLibrary library;
    const int texts[] = {MSG_BUTTON_OK,     MSG_BUTTON_CANCEL,   MSG_BUTTON_YES,    MSG_BUTTON_TRY_AGAIN,
                         MSG_BUTTON_NO,     MSG_BUTTON_CONTINUE, MSG_BUTTON_SKIP,   MSG_BUTTON_SKIP_ALL,
                         MSG_BUTTON_STOP,   MSG_BUTTON_IGNORE,   MSG_BUTTON_HELP,   MSG_BUTTON_DETAILS,
                         MSG_PICTURE_AM_PM, MSG_PICTURE_DAY,     MSG_PICTURE_MONTH, MSG_PICTURE_YEAR,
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
