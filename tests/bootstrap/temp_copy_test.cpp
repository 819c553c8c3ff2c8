#include "bootstrap/temp_copy.h"

#include "bootstrap/message_file.h"
#include "tests/bootstrap/fake_win16_system.h"
#include "tests/bootstrap/launcher_media.h"
#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>

namespace {

using Tree = std::vector<std::string>;

struct CopyFixture {
    CopyFixture()
    {
        ResetSetupState();
        gMessSection = "EN";
        testing::MakeDirectories(temp);
        testing::MakeDirectories(systemDir);
        system.systemDirectory = systemDir;
        for (const char* name :
             {"kitreg.dll", "kitstore.dll", "kitbase.dll", "kvimsgEN.dll", "kitrun.exe", "setup.exe"})
            testing::WriteBytes(media + name, name);
        testing::WriteMessageFile(scratch / "media", "[EN]\nm0=Title\nm1=1\nm2=2\nm3=3\nm4=4\nm5=5\nm6=%s|%s|%lu\n"
                                                     "m7=Suffix\nm8=8\nm9=9\nm10=10\nm11=11\nm12=12\nm13=13\n");
        REQUIRE(LoadMesFile(media));
    }

    testing::ScratchDirectory scratch;
    const std::string media = scratch / "media\\";
    const std::string temp = scratch / "temp";
    const std::string systemDir = scratch / "system";
    testing::FakeWin16System system;
};

} // namespace

TEST_CASE_FIXTURE(CopyFixture, "each platform copies its table")
{
    testing::WriteBytes(media + "ctl3dnt.dll", "3-D controls");
    const struct {
        Platform platform;
        Tree copies, systemCopies;
    } cases[] = {
        {Platform::Windows95, {"kitbase.dll", "kitreg.dll", "kitrun.exe", "kvimsgEN.dll", "~setup.exe"}, {}},
        {Platform::WindowsNT,
         {"kitbase.dll", "kitreg.dll", "kitrun.exe", "kvimsgEN.dll", "~setup.exe"},
         {"ctl3d32.dll"}},
        // Win32s's 3-D control library is not on these media: its row fails, and that is no error.
        {Platform::Win32s, {"kitbase.dll", "kitreg.dll", "kitrun.exe", "kvimsgEN.dll", "~setup.exe"}, {}},
    };
    for (const auto& [platform, copies, systemCopies] : cases) {
        CAPTURE(static_cast<int>(platform));
        const testing::MessageBoxWatcher watcher;
        CHECK(CopyToTmpDir(nullptr, platform, media, temp) == 1);
        CHECK(testing::ListTree(temp) == copies);
        CHECK(testing::ListTree(systemDir) == systemCopies);
        CHECK(watcher.Boxes().empty());
        testing::RemoveTree(temp);
        testing::RemoveTree(systemDir);
        testing::MakeDirectories(temp);
        testing::MakeDirectories(systemDir);
    }
    // On Windows 3.1 the file-based configuration library takes the registry one's name.
    CopyToTmpDir(nullptr, Platform::Win32s, media, temp);
    CHECK(testing::ReadBytes(temp + "\\kitreg.dll") == "kitstore.dll");
}

TEST_CASE_FIXTURE(CopyFixture, "a file that is not on the media stops the copy with its box")
{
    DeleteFileA((media + "kitbase.dll").c_str());
    const testing::MessageBoxWatcher watcher;
    CHECK(CopyToTmpDir(nullptr, Platform::Windows95, media, temp) == 0);
    // Tried under its own name and then under its compressed one.
    CHECK(system.installed == Tree{"kitreg.dll", "kitbase.dll", "kitbase.dl_"});
    REQUIRE(watcher.Boxes().size() == 1);
    CHECK(watcher.Boxes()[0].title == "Title");
    CHECK(watcher.Boxes()[0].text == "kitbase.dl_|" + temp + "|" + std::to_string(VIF_CANNOTREADSRC) + "\n\nSuffix");
}

TEST_CASE_FIXTURE(CopyFixture, "the launcher's own copy is tried again while an earlier one holds it")
{
    SUBCASE("until it is free")
    {
        system.installFailures["~setup.exe"] = {VIF_SHARINGVIOLATION | VIF_CANNOTDELETE, VIF_FILEINUSE};
        CHECK(CopyToTmpDir(nullptr, Platform::Windows95, media, temp) == 1);
        CHECK(system.pauses == 2);
        CHECK(testing::ReadBytes(temp + "\\~setup.exe") == "setup.exe");
    }
    SUBCASE("and then it fails like any other")
    {
        system.installFailures["~setup.exe"] = std::vector<std::uint32_t>(kTempCopyTries, VIF_SHARINGVIOLATION);
        const testing::MessageBoxWatcher watcher;
        CHECK(CopyToTmpDir(nullptr, Platform::Windows95, media, temp) == 0);
        REQUIRE(watcher.Boxes().size() == 1);
        CHECK(watcher.Boxes()[0].text.starts_with("setup.exe|"));
    }
}

TEST_CASE_FIXTURE(CopyFixture, "the copies are deleted while the engine still holds them, up to the pass limit")
{
    REQUIRE(CopyToTmpDir(nullptr, Platform::WindowsNT, media, temp) == 1);
    testing::WriteBytes(systemDir + "\\ctl3d32.dll", "3-D controls");

    SUBCASE("in use for a few passes")
    {
        system.deleteFailures["kitrun.exe"] = {win16::SharingViolation, win16::AccessDenied, win16::AccessDenied};
        CleanTmpDir(Platform::WindowsNT, temp + '\\', false);
        CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});
        CHECK(system.pauses == 3);
        // The system directory's library stays.
        CHECK(testing::ListTree(systemDir) == Tree{"ctl3d32.dll"});
    }
    SUBCASE("in use for ever")
    {
        system.inUse = {"kitbase.dll"};
        CleanTmpDir(Platform::WindowsNT, temp, true);
        CHECK(std::count(system.deleted.begin(), system.deleted.end(), temp + "\\kitbase.dll") == kDeletionPasses);
        CHECK(system.pauses == kDeletionPasses);
        CHECK(testing::ListTree(temp) == Tree{"kitbase.dll", "~setup.exe"});
    }
    SUBCASE("other errors are not repeated")
    {
        system.deleteFailures["kitrun.exe"] = {win16::FileNotFound};
        CleanTmpDir(Platform::WindowsNT, temp, false);
        CHECK(system.pauses == 0);
        CHECK(testing::ListTree(temp) == Tree{"kitrun.exe", "~setup.exe"});
    }
    SUBCASE("the directory goes once empty")
    {
        DeleteFileA((temp + "\\~setup.exe").c_str());
        CleanTmpDir(Platform::WindowsNT, temp, true);
        CHECK_FALSE(testing::Exists(temp));
    }
}
