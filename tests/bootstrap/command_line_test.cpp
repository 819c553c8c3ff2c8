#include "bootstrap/command_line.h"

#include <doctest/doctest.h>

TEST_CASE("the silent switch is a word of its own, or SILENT anywhere")
{
    const struct {
        const char* line;
        bool silent;
    } cases[] = {
        {"/S", true},
        {"-s", true},
        {"-S -lang fr", true},
        {"-lang fr /s", true},
        {"-lang fr -S other", true},
        {"-SKIP", false},
        {"-lang fr -SKIP", false},
        {"-lang fr -Sx", false},
        {"x-S", false},
        {"", false},
        {"-silent", true},
        {"x/SILENTy", true},
        {"-lang fr\t/S", true},
    };
    for (const auto& [line, silent] : cases) {
        INFO(std::string(line));
        CHECK(SilentSwitch(line) == silent);
    }
}

TEST_CASE("the silent and language switches are found past the 255th character")
{
    const std::string padding(300, 'x');
    CHECK(SilentSwitch(padding + " /S"));
    CHECK(LanguageSwitch(padding + " -lang fr") == "FR");
}

TEST_CASE("the language switch gives the two characters after it, upper-cased")
{
    const struct {
        const char* line;
        const char* code;
    } cases[] = {
        {"-lang fr", "FR"}, {"/LANG ge /S", "GE"},   {"-lang f", "F"}, {"-language fr", ""}, {"-langfr", ""},
        {"", ""},           {"/S -Lang sp x", "SP"},
    };
    for (const auto& [line, code] : cases) {
        INFO(std::string(line));
        CHECK(LanguageSwitch(line) == code);
    }
}

TEST_CASE("the user's own language switch is left out of the line passed on")
{
    const struct {
        const char* line;
        const char* kept;
    } cases[] = {
        {"-lang fr /S", "/S"},
        {"/S -LANG fr", "/S"},
        {"/S /Language fr -D \"C:\\My Apps\"", "/S -D \"C:\\My Apps\""},
        {"\\lang fr", ""},
        {"-lang", ""},
        {"-D \"C:\\x -lang y\" /S", "-D \"C:\\x -lang y\" /S"},
        {"-langfr /S", "-langfr /S"},
        {"", ""},
    };
    for (const auto& [line, kept] : cases) {
        INFO(std::string(line));
        CHECK(WithoutLanguageSwitch(line) == kept);
    }
}

TEST_CASE("the started programs are quoted and named at the head of their lines")
{
    CHECK(TempCopyCommandLine("C:\\Temp Dir\\~setup.exe", "D:\\Media One\\", "FR", "/S -lang ge") ==
          "\"C:\\Temp Dir\\~setup.exe\" -apppath \"D:\\Media One\" -lang FR /S");
    // A source at the root of a drive goes on as the drive alone.
    CHECK(TempCopyCommandLine("C:\\T\\~setup.exe", "D:\\", "EN", "") ==
          "\"C:\\T\\~setup.exe\" -apppath \"D:\" -lang EN ");
    CHECK(EngineCommandLine("C:\\Temp Dir\\kitrun.exe", "-apppath \"D:\" -lang EN /S") ==
          "\"C:\\Temp Dir\\kitrun.exe\" -apppath \"D:\" -lang EN /S");
}

TEST_CASE("the media path is read back from the temporary copy's line")
{
    CHECK(AppPathSwitch("-apppath \"D:\\Media One\" -lang EN") == "D:\\Media One");
    CHECK(AppPathSwitch("-APPPATH \"D:\"") == "D:");
    CHECK(AppPathSwitch("/S") == "");
}
