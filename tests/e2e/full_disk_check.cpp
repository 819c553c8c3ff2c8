// A drive that fills up while the engine installs or updates onto it: nothing of the user's is lost, the installed
// description is the one from before or the one from after, the job status claims success only for a job that is
// whole, and once there is room again one more run finishes the job. It needs a small drive of its own, which
// cmake/under-wine-small-drive mounts as T: and names in KV_SMALL_DRIVE; this file is no CTest entry of its own.
#include "tests/e2e/engine_road.h"
#include "tests/e2e/fault_product.h"
#include "tests/support/disk.h"

#include "platform/win32/handles.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing::FaultProduct;
using testing::FaultState;

// Fills the drive to its last byte with one file, and gives the room back.
class Filler {
public:
    explicit Filler(std::string path) : m_path(std::move(path)) {}
    ~Filler() { Release(); }

    void FillUp() const
    {
        const UniqueHandle file(
            CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        REQUIRE(file);
        const std::string block(64 * 1024, '\0');
        for (std::size_t size = block.size(); size; size /= 16) {
            DWORD written = 0;
            while (WriteFile(file.Get(), block.data(), DWORD(size), &written, nullptr) && written == size) {
            }
        }
    }
    void Release() const { DeleteFileA(m_path.c_str()); }

private:
    std::string m_path;
};

ULONGLONG FreeBytes(const std::string& root)
{
    ULARGE_INTEGER free{}, total{};
    REQUIRE(GetDiskFreeSpaceExA(root.c_str(), &free, &total, nullptr));
    return free.QuadPart;
}

} // namespace

TEST_CASE("a drive that fills up during an install or an update loses nothing, and the next run finishes")
{
    char drive[8] = "";
    REQUIRE_MESSAGE(GetEnvironmentVariableA("KV_SMALL_DRIVE", drive, sizeof drive),
                    "this check runs only on the drive that cmake/under-wine-small-drive mounts");
    const std::string root = std::string(drive) + "\\";
    // Really the small drive, not a big one that happens to have the letter.
    REQUIRE(FreeBytes(root) < 16 * 1024 * 1024);

    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const FaultProduct product(media, root + "Faults");
    const Filler filler(root + "filler.bin");
    const std::vector<int> points = testing::FaultPoints();
    const auto prepare = [&] {
        filler.Release();
        product.Forget();
    };

    for (const testing::FaultStage& stage : testing::FaultStages(product, prepare, false)) {
        const std::string name = stage.name;
        CAPTURE(name);
        stage.setUp();
        const FaultState before = testing::StateOf(product);
        REQUIRE(testing::RunSilently(media, stage.options) == "SUCCESS");
        const FaultState after = testing::StateOf(product);
        REQUIRE(before != after);

        int hit = 0;
        for (const int point : points) {
            CAPTURE(point);
            stage.setUp();
            const auto writtenBefore = testing::DescriptionWrittenAt(product);
            bool filled = false;
            const auto fill = [&] {
                filler.FillUp();
                filled = true;
            };
            if (point < 0)
                fill();
            const testing::EngineRun run =
                testing::RunEngineUntil("-apppath \"" + media + "\" -lang en -s " + stage.options, [&] {
                    if (!filled && testing::FaultPointReached(stage, product, point, writtenBefore))
                        fill();
                    return false;
                });
            REQUIRE(run.exitCode);
            const FaultState left = testing::StateOf(product);
            const std::string status = testing::JobStatus();
            CHECK(product.UserFilesIntact());
            CHECK((left.description == before.description || left.description == after.description));
            // Success only for a whole job: the drive may have filled after the last byte that the run needed.
            if (status == "SUCCESS")
                CHECK(left == after);
            else
                CHECK(status == "FAILED");
            hit += filled && status != "SUCCESS";

            filler.Release();
            CHECK(testing::RunSilently(media, stage.options) == "SUCCESS");
            CHECK(testing::StateOf(product) == after);
            CHECK(product.UserFilesIntact());
        }
        MESSAGE(name << ": the full drive failed the run at " << hit << " of " << points.size() << " points");
        // Filling before the run and before the last file cannot come too late.
        CHECK(hit >= 3);
    }
}
