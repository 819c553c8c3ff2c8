// What a silent install does when the file that it would replace cannot or should not be replaced, or its source is
// not on the media: with SKIP the file is left and the install goes on, without it the install fails; an older
// source is always left out. Whatever the outcome, the file that was there stays as it was.
#include "tests/e2e/engine_road.h"
#include "tests/support/disk.h"

#include "platform/win32/handles.h"

#include <doctest/doctest.h>

#include <string>

namespace {

using testing::ReadBytes;

constexpr char kDescription[] = R"(INSTALLER VERSION = 32
PRODUCT = Kelvora Problems
DISK = Problem disk, files, more, .

[Library]
CLASS = LIBRARY
NAME = Library
VERSION = 1.0
ISTOPLEVEL = YES
ACTIONS =
    FILE 90000, Problem disk, source.dll, DEST_DIR, lib.dll
END
)";

std::string Fixture(const char* name)
{
    return ReadBytes(testing::TestsDirectory() + "\\" + name);
}

enum class Problem { None, OlderSource, WriteProtected, Locked, MissingSource };

} // namespace

TEST_CASE("an older source, a write-protected or locked target and a missing source, with and without SKIP")
{
    const struct {
        const char* what;
        Problem problem;
        bool skip;
        const char* status;
    } cases[] = {
        // Without a problem the newer source replaces the file: the media are sound.
        {"no problem", Problem::None, false, "SUCCESS"},
        {"older source", Problem::OlderSource, false, "SUCCESS"},
        {"older source with SKIP", Problem::OlderSource, true, "SUCCESS"},
        {"write-protected", Problem::WriteProtected, false, "FAILED"},
        {"write-protected with SKIP", Problem::WriteProtected, true, "SUCCESS"},
        {"locked", Problem::Locked, false, "FAILED"},
        {"locked with SKIP", Problem::Locked, true, "SUCCESS"},
        {"missing source", Problem::MissingSource, false, "FAILED"},
        {"missing source with SKIP", Problem::MissingSource, true, "SUCCESS"},
    };
    for (const auto& [what, problem, skip, status] : cases) {
        CAPTURE(what);
        const testing::ScratchDirectory scratch;
        const std::string media = scratch / "media";
        const std::string dest = scratch / "Library";
        const std::string target = dest + "\\lib.dll";
        testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
        testing::WriteBytes(media + "\\problems.inb", testing::WithCrLf(kDescription));

        // The file there is the newer one for an older source, else the older one.
        const std::string before = Fixture(problem == Problem::OlderSource ? "kvver2.dll" : "kvver1.dll");
        testing::WriteBytes(target, before);
        if (problem != Problem::MissingSource)
            testing::WriteBytes(media + "\\files\\source.dll",
                                Fixture(problem == Problem::OlderSource ? "kvver1.dll" : "kvver2.dll"));
        if (problem == Problem::WriteProtected)
            REQUIRE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        UniqueHandle lock;
        if (problem == Problem::Locked) {
            lock.Reset(CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            REQUIRE(lock);
        }

        const testing::EngineRun run =
            testing::RunEngine("-apppath \"" + media + "\" -lang en -s -d \"" + dest + "\"" + (skip ? " -skip" : ""));
        lock.Reset();
        REQUIRE(run.exitCode);
        CHECK(*run.exitCode == 0);
        CHECK(testing::JobStatus() == status);
        const std::string source = ReadBytes(media + "\\files\\source.dll");
        CHECK(ReadBytes(target) == (problem == Problem::None ? source : before));
        if (problem == Problem::WriteProtected)
            CHECK((GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
        for (const std::string& entry : testing::ListTree(dest)) {
            CAPTURE(entry);
            CHECK(entry.find(".tmp") == std::string::npos);
        }
        // A file left out is no line of the log.
        CHECK((ReadBytes(dest + "\\SetUp\\Setup.log").find("Copied") != std::string::npos) ==
              (problem == Problem::None));
    }
}
