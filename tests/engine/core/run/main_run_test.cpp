/*
 * Drives a silent run through a RunFixture and looks at what it leaves behind: directories in the
 * setup context, check items, variables and the status file. Two cases call MainRun for its result
 * or its choice of destination, and one for the directories of a shared installation. The others
 * call a single step, SetDefaultDirectories or CollectCheckItems. Context values have to be set
 * before the call, since the code under test reads its state from there.
 */
#include "engine/core/run/main_run.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/check_report.h"
#include "tests/engine/core/run/run_fixture.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <string>

namespace {

std::string StatusFile()
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return testing::ReadBytes(std::string(windows) + "\\kvsetup.mif");
}

void SetText(KVSetupContext& context, const char* name, const char* text)
{
    context.SetVariable(name, new KVStringVariable(text));
}

} // namespace

TEST_CASE("a silent destination that ends in a backslash is taken as it is, with one backslash before each name")
{
    testing::RunFixture fixture("-s -d C:\\Dest\\");
    KVSetupContext& context = fixture.Context();
    SetDefaultDirectories();
    CHECK(testing::Text(context.GetDirectoryText(KVDestDir)) == "C:\\Dest\\");
    CHECK(testing::Text(context.GetDirectoryText(KVHelpDir)) == "C:\\Dest\\Help");
    CHECK(testing::Text(context.GetDirectoryText(KVSetupDir)) == "C:\\Dest\\SetUp");
    // The defaults are set as texts; no directory object comes into being for any of the standard
    // indexes.
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        CHECK(context.GetDirectory(index) == nullptr);
}

TEST_CASE("the check report lists every named check and takes their variables away")
{
    testing::RunFixture fixture;
    KVSetupContext& context = fixture.Context();
    // The trailing comma adds no third item, and the quotes keep the blank inside the name without
    // becoming part of it: the second check looks for "MW_CHECK_disk space".
    SetText(context, "MW_CHECKS", "memory, \"disk space\",");
    SetText(context, "MW_CHECK_memory", "64 MB found");
    SetText(context, "MW_RESULT_memory", "yes");
    SetText(context, "MW_CHECK_disk space", "C: is full");

    KVCheckItemList items;
    REQUIRE(CollectCheckItems(items) == 1);
    REQUIRE(items.GetCount() == 2);
    const auto* memory = static_cast<KVMwCheckItem*>(items.GetHead());
    const auto* disk = static_cast<KVMwCheckItem*>(items.GetTail());
    CHECK(testing::Text(memory->GetText()) == "64 MB found");
    CHECK(memory->HasPassed() == 1);
    CHECK(testing::Text(disk->GetName()) == "disk space");
    // No MW_RESULT_ variable was set for this check, and a missing result counts as not passed.
    CHECK(disk->HasPassed() == 0);
    for (const char* name : {"MW_CHECKS", "MW_CHECK_memory", "MW_RESULT_memory", "MW_CHECK_disk space"})
        CHECK(fixture.Variable(name) == "(none)");
    // The test deletes the items itself, after their last use; the list still holds the pointers
    // but is not read again.
    delete memory;
    delete disk;
}

TEST_CASE("a check list with a quote left open shows nothing and stays")
{
    testing::RunFixture fixture;
    SetText(fixture.Context(), "MW_CHECKS", "memory, \"disk");
    KVCheckItemList items;
    // The open quote spoils the whole list: even "memory", which is complete, gives no item, and
    // the variable is not consumed.
    CHECK(CollectCheckItems(items) == 0);
    CHECK(items.IsEmpty());
    CHECK(fixture.Variable("MW_CHECKS") == "memory, \"disk");
}

TEST_CASE("a silent run whose selection is empty or that removes nothing installed says FAILED")
{
    // The first line installs with no package to select; the second removes a product record that
    // has no packages. Both runs need their own fixture, because the options are scanned when it
    // is built.
    const char* lines[] = {"-s", "-s -remove"};
    for (const char* line : lines) {
        CAPTURE(line);
        testing::RunFixture fixture(line);
        KVSetupContext& context = fixture.Context();
        context.SetNewInstall(1);
        context.SetProduct(new KVInstalledProduct(nullptr));
        MainRun();
        const std::string status = StatusFile();
        CHECK(status.find("Value=\"FAILED\"") != std::string::npos);
        CHECK(status.find("Description") == std::string::npos);
    }
}

TEST_CASE("a silent update keeps its stored directories; only a new install takes the given destination")
{
    const struct {
        int newInstall;
        const char* destination;
    } cases[] = {{0, "C:\\Old"}, {1, "C:\\New"}};
    for (const auto& [newInstall, destination] : cases) {
        CAPTURE(newInstall);
        testing::RunFixture fixture("-s -d C:\\New");
        KVSetupContext& context = fixture.Context();
        context.SetNewInstall(newInstall);
        context.SetProduct(new KVInstalledProduct(nullptr));
        // Stored before the run, so that the outcome shows which side wins: C:\Old stays for an
        // update, while -d replaces it for a new install.
        context.SetDirectoryText(KVDestDir, "C:\\Old");
        MainRun();
        CHECK(testing::Text(context.GetDirectoryText(KVDestDir)) == destination);
    }
}

TEST_CASE("a silent removal of a shared installation takes the settings from the server it was started from")
{
    const testing::ScratchDirectory scratch;
    testing::MakeDirectories(scratch / "Server\\Help");
    testing::MakeDirectories(scratch / "Local");
    // The recorded paths lie below D:\Old, but the help directory is expected below the -apppath
    // directory: D:\Old\Help has to end up as Server\Help.
    testing::WriteBytes(scratch / "Server\\SetUp\\security.key", "Local Kelvo = D:\\Old\r\nHelp = D:\\Old\\Help\r\n");
    testing::RunFixture fixture(("-s -remove -apppath \"" + scratch / "Server" + "\"").c_str());
    KVSetupContext& context = fixture.Context();
    context.SetNewInstall(0);
    context.SetShared(1);
    context.SetProduct(new KVInstalledProduct(nullptr));
    context.SetDirectory(KVDestDir, testing::DirectoryAt(scratch / "Local").release());
    MainRun();
    KVString help;
    REQUIRE(context.GetSharedDirectory(KVHelpDir));
    REQUIRE(context.GetSharedDirectory(KVHelpDir)->GetFullPath(help));
    CHECK(testing::Text(help) == scratch / "Server\\Help");
}
