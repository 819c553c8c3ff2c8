#include "bootstrap/temp_directory.h"

#include "tests/bootstrap/fake_win16_system.h"

#include <doctest/doctest.h>

TEST_CASE("a drive qualifies with more free kilobytes than needed")
{
    testing::FakeWin16System system;
    system.SetFreeKilobytes('C', 2000);
    system.SetFreeKilobytes('D', 2001);
    // 64 GB: counted in 32 bits this would be nothing.
    system.diskFree['E'] = win16::DiskFree{0x200000, 64, 512};
    system.diskFree['F'] = std::nullopt;
    const struct {
        char drive;
        bool valid;
    } cases[] = {{'C', false}, {'D', true}, {'d', true}, {'E', true}, {'F', false}, {'G', false}, {'?', false}};
    for (const auto& [drive, valid] : cases) {
        CAPTURE(drive);
        CHECK(IsValidDrive(nNeedSpace, drive) == valid);
    }
}

TEST_CASE("the temporary directory is TEMP, TMP, the Windows temp or a directory of its own")
{
    using win16::DriveType;
    struct Case {
        const char* name;
        std::map<std::string, std::optional<std::string>> environment;
        std::map<char, std::uint64_t> freeKilobytes;
        std::set<std::string> directories;
        std::map<int, DriveType> driveTypes;
        char tempDrive;
        const char* chosen; // empty for none
        bool madeHere;
    };
    const Case cases[] = {
        {"TEMP", {{"TEMP", "C:\\T"}, {"TMP", "C:\\M"}}, {{'C', 3000}}, {"C:\\T", "C:\\M"}, {}, 'C', "C:\\T", false},
        {"TEMP missing", {{"TEMP", "C:\\T"}, {"TMP", "C:\\M"}}, {{'C', 3000}}, {"C:\\M"}, {}, 'C', "C:\\M", false},
        {"TEMP and TMP full",
         {{"TEMP", "D:\\T"}, {"TMP", "D:\\M"}},
         {{'C', 3000}, {'D', 2000}},
         {"D:\\T", "D:\\M", "C:\\WIN"},
         {},
         'C',
         "C:\\WIN\\temp",
         true},
        {"the Windows temp already there",
         {},
         {{'C', 3000}},
         {"C:\\WIN", "C:\\WIN\\temp"},
         {},
         'C',
         "C:\\WIN\\temp",
         false},
        {"the Windows drive full too", {}, {{'C', 100}, {'D', 3000}}, {"C:\\WIN"}, {}, 'C', "D:\\kv-setup.tmp", true},
        {"the temporary drive first", {}, {{'D', 3000}, {'E', 3000}}, {}, {}, 'E', "E:\\kv-setup.tmp", true},
        {"a CD-ROM and missing drives passed over",
         {},
         {{'D', 3000}, {'E', 3000}, {'F', 3000}},
         {},
         {{3, DriveType::CdRom}, {4, DriveType::Missing}},
         'C',
         "F:\\kv-setup.tmp",
         true},
        {"A and B only as the temporary drive", {}, {{'A', 3000}}, {}, {}, 'C', "", false},
        {"the own directory already there",
         {},
         {{'D', 3000}},
         {"D:\\kv-setup.tmp"},
         {},
         'C',
         "D:\\kv-setup.tmp",
         false},
        {"no room anywhere", {{"TEMP", "C:\\T"}}, {{'C', 10}}, {"C:\\T", "C:\\WIN"}, {}, 'C', "", false},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        testing::FakeWin16System system;
        system.virtualDirectories = true;
        system.windowsDirectory = "C:\\WIN";
        system.environment = c.environment;
        system.directories = c.directories;
        system.driveTypes = c.driveTypes;
        system.tempDrive = c.tempDrive;
        for (const auto& [drive, kilobytes] : c.freeKilobytes)
            system.SetFreeKilobytes(drive, kilobytes);

        const std::optional<TempDirectory> chosen = ChooseTempDirectory(nNeedSpace);
        CHECK(chosen.has_value() == (*c.chosen != '\0'));
        if (chosen) {
            CHECK(chosen->path == c.chosen);
            CHECK(chosen->madeHere == c.madeHere);
            CHECK(system.directories.count(chosen->path));
        }
        // Nothing is made that is not used.
        CHECK(system.madeDirectories.size() == (c.madeHere ? 1 : 0));
    }
}
