// An engine ended from outside at many points of an install, an update and a removal: the points are taken from
// the progress that the destination shows, so that they spread over the whole run whatever the machine's speed.
// After each, nothing of the user's is lost, the installed description is the one from before or the one from
// after (never a torn one), the job status does not claim success, and running setup once more finishes the job.
#include "tests/e2e/engine_road.h"
#include "tests/e2e/fault_product.h"
#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing::FaultProduct;
using testing::FaultState;

// A kill inside the version library's copy leaves the temporary file that the library had named for itself and not
// yet handed back. No later run can tell it from a file of the user's, so it stays; it is counted, not judged.
int TakePlatformTemporaries(FaultState& state)
{
    const auto isTemporary = [](const std::string& entry) {
        const std::string name = entry.substr(entry.rfind('\\') + 1);
        // "ver", a number of one to four hexadecimal digits, ".tmp".
        if (name.size() < 8 || name.size() > 11 || name.rfind("ver", 0) != 0 || name.substr(name.size() - 4) != ".tmp")
            return false;
        const std::string number = name.substr(3, name.size() - 7);
        return number.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    };
    const auto kept = std::remove_if(state.tree.begin(), state.tree.end(), isTemporary);
    const int count = static_cast<int>(state.tree.end() - kept);
    state.tree.erase(kept, state.tree.end());
    return count;
}

// Whether the configuration still names the installation's directory, which is what the start-up goes by.
bool RecordNamesInstallation()
{
    const std::string path =
        std::string(testing::kFamilyKey) + "\\Kelvo Configuration\\General\\Directories\\Local Kelvo";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool named = RegQueryValueExA(key, "Directory", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return named;
}

} // namespace

TEST_CASE("an engine killed during an install, an update or a removal loses nothing, and the next run finishes")
{
    const testing::ScratchDirectory scratch;
    // Media that the launcher can run from too, for the run after each kill.
    const testing::LauncherMedia launcherMedia(scratch);
    launcherMedia.UseRealEngine();
    const std::string media = launcherMedia.Directory();
    const FaultProduct product(media, scratch / "Faults");
    const std::vector<int> points = testing::FaultPoints();
    for (const testing::FaultStage& stage : testing::FaultStages(
             product, [&] { product.Forget(); }, true)) {
        const std::string name = stage.name;
        CAPTURE(name);
        stage.setUp();
        const FaultState before = testing::StateOf(product);
        REQUIRE(testing::RunSilently(media, stage.options) == "SUCCESS");
        const std::string success = testing::ReadBytes(testing::StatusFilePath());
        const FaultState after = testing::StateOf(product);
        REQUIRE(before != after);

        int killed = 0, temporariesLeft = 0, countedUnmarked = 0;
        for (const int point : points) {
            CAPTURE(point);
            stage.setUp();
            // An earlier run's success, which this run must not leave standing.
            testing::WriteBytes(testing::StatusFilePath(), success);
            const auto writtenBefore = testing::DescriptionWrittenAt(product);
            // -1 kills in the engine's start-up, as soon as it has taken the job over from the earlier run's status:
            // before that it has run none of its own code, so there is nothing it could do.
            const testing::EngineRun run =
                testing::RunEngineUntil("-apppath \"" + media + "\" -lang en -s " + stage.options, [&] {
                    if (point < 0)
                        return testing::SizeWithoutOpening(testing::StatusFilePath()) != success.size();
                    return testing::FaultPointReached(stage, product, point, writtenBefore);
                });
            const FaultState left = testing::StateOf(product);
            const bool recorded = RecordNamesInstallation();
            if (!run.killed) {
                // The run ended before it got this far: then it must have done the whole job.
                CHECK(testing::JobStatus() == "SUCCESS");
                CHECK(left == after);
                continue;
            }
            ++killed;
            CHECK(product.UserFilesIntact());
            CHECK((left.description == before.description || left.description == after.description));
            // A kill that lands only once the engine has done the whole job meets its true success.
            if (testing::JobStatus() == "SUCCESS")
                CHECK(left == after);

            const std::string status = testing::RunSetupSilently(media, stage.options);
            // A removal killed after its description went is finished by the next one while the record still
            // names the installation; once the record has gone too, there is nothing left for it to do.
            const bool alreadyDone = left.description == after.description && after.description.empty() && !recorded;
            // The run's own log says where it stopped, when it did.
            CHECK_MESSAGE(status == (alreadyDone ? "FAILED" : "SUCCESS"),
                          testing::ReadBytes(product.Destination() + "\\SetUp\\Setup.log"));
            FaultState finished = testing::StateOf(product);
            temporariesLeft += TakePlatformTemporaries(finished);
            // A run ended between counting the shared file and marking the count as the product's leaves a count
            // that no later run can tell from another product's: it stays, on the side that keeps the file.
            FaultState expected = after;
            if (left.sharedCount > before.sharedCount && !left.sharedMarked) {
                ++expected.sharedCount;
                ++countedUnmarked;
            }
            CHECK(finished == expected);
            CHECK(product.UserFilesIntact());
        }
        MESSAGE(name << ": killed at " << killed << " of " << points.size() << " points; " << temporariesLeft
                     << " temporary files of the version library left; " << countedUnmarked
                     << " shared counts left unmarked");
        // The kill in the start-up and those within the files cannot be missed by a run of a dozen files.
        CHECK(killed >= 3);
    }
}

TEST_CASE("a description set aside by a run that was ended while it replaced it is taken up again")
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const FaultProduct product(media, scratch / "Faults");
    const auto update = [&] {
        product.Forget();
        product.AddUserFiles();
        product.LayOutMedia(1);
        REQUIRE(testing::RunSilently(media, product.InstallOptions()) == "SUCCESS");
        product.LayOutMedia(2);
    };
    update();
    REQUIRE(testing::RunSilently(media, product.InstallOptions()) == "SUCCESS");
    const FaultState updated = testing::StateOf(product);

    // Where the platform cannot replace a file in one step, the old description is moved aside first; a run ended
    // right then leaves it so.
    update();
    const std::string setAside = product.Destination() + "\\SetUp\\Setup.old";
    REQUIRE(MoveFileA(product.DescriptionPath().c_str(), setAside.c_str()));
    // An update stays where the installation is, whatever the command line names: so this run must find it.
    const std::string elsewhere = scratch / "Elsewhere";
    CHECK(testing::RunSilently(media, "-d \"" + elsewhere + "\"") == "SUCCESS");
    CHECK_FALSE(testing::Exists(elsewhere));
    CHECK(testing::StateOf(product) == updated);
    CHECK(product.UserFilesIntact());
}

TEST_CASE("a removal ended after its description went is finished by the next run")
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const FaultProduct product(media, scratch / "Faults");
    const auto install = [&] {
        product.Forget();
        product.AddUserFiles();
        product.LayOutMedia(1);
        REQUIRE(testing::RunSilently(media, product.InstallOptions()) == "SUCCESS");
    };
    install();
    REQUIRE(testing::RunSilently(media, product.RemoveOptions()) == "SUCCESS");
    const FaultState removed = testing::StateOf(product);
    CHECK_FALSE(removed.configured);

    // The files, the registry value (which this test leaves) and the description have gone; the empty directories
    // and the record that names them are left.
    install();
    for (const std::string& file : FaultProduct::Files())
        REQUIRE(DeleteFileA((product.Destination() + '\\' + file).c_str()));
    REQUIRE(DeleteFileA(product.DescriptionPath().c_str()));
    REQUIRE(DeleteFileA((product.Destination() + "\\SetUp\\Setup.log").c_str()));
    REQUIRE(RecordNamesInstallation());
    // The run takes away what the ended one left, and so the removal that was asked for is done.
    CHECK(testing::RunSilently(media, product.RemoveOptions()) == "SUCCESS");
    const FaultState finished = testing::StateOf(product);
    CHECK(finished.tree == removed.tree);
    CHECK(finished.description.empty());
    CHECK_FALSE(finished.configured);
    CHECK(product.UserFilesIntact());
}
