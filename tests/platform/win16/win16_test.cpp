/*
 * Runs win16::System against the real system and compares its answers with Win32 calls and with
 * files in a scratch directory. Nothing is simulated, so the cases need a fixed drive C with the
 * temporary directory on it, and stand_in_engine.exe in the tests directory. Environment variables
 * set here belong to the whole process and are inherited by started programs, so each case removes
 * its own at the end.
 */
#include "platform/win16/win16.h"

#include "tests/support/disk.h"

#include <doctest/doctest.h>

TEST_CASE("Win32 answers for the platform, the drives and the directories")
{
    win16::System& system = win16::Current();
    // Wine passes for Windows NT unless told otherwise, and NT tells 16-bit programs it is 3.10.
    CHECK(system.HasWin32());
    // The major version is in the high byte and the minor in the low one: 0x03 and 0x0A give 3.10.
    CHECK(system.WindowsVersion() == 0x030A);
    CHECK(system.DosVersion() == 0x0500);
    CHECK(system.QueryWin32s().state == win16::Win32sState::NotLoaded);

    CHECK(system.DriveTypeOf(2) == win16::DriveType::Fixed);
    // This call counts drives from one, so 3 is C, the drive measured below, and 0 is refused.
    // DriveTypeOf above counts from zero, where C is 2.
    const auto free = system.DiskFreeOf(3);
    REQUIRE(free);
    ULARGE_INTEGER available{}, total{}, totalFree{};
    REQUIRE(GetDiskFreeSpaceExA("C:\\", &available, &total, &totalFree));
    // Widening the first factor makes the whole product 64 bits wide: 2,000,000 clusters of 8
    // sectors of 512 bytes are 8,192,000,000 bytes, too many for 32 bits.
    const std::uint64_t bytes = std::uint64_t{free->availableClusters} * free->sectorsPerCluster * free->bytesPerSector;
    // Other programs write as we measure; a cluster's worth of rounding is all that may differ beyond that.
    CHECK(bytes / (1024 * 1024) == doctest::Approx(double(totalFree.QuadPart / (1024 * 1024))).epsilon(0.01));
    CHECK_FALSE(system.DiskFreeOf(0));

    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "file", "x");
    CHECK(system.FileMode(scratch.Path()) == win16::FileModeDirectory);
    CHECK(system.FileMode(scratch / "file") == win16::FileModeRegular);
    CHECK_FALSE(system.FileMode(scratch / "missing"));
    CHECK(system.FileExists(scratch / "file"));
    // A directory has a file mode but does not count as an existing file.
    CHECK_FALSE(system.FileExists(scratch.Path()));

    SetEnvironmentVariableA("KV_WIN16_TEST", "value");
    CHECK(system.Environment("KV_WIN16_TEST") == "value");
    // A null value removes the variable, so the next query must come back empty.
    SetEnvironmentVariableA("KV_WIN16_TEST", nullptr);
    CHECK_FALSE(system.Environment("KV_WIN16_TEST"));
    CHECK(system.TempDrive() == 'C');
}

TEST_CASE("a file in use is told apart from a missing one")
{
    const testing::ScratchDirectory scratch;
    const std::string path = scratch / "held";
    testing::WriteBytes(path, "x");
    win16::System& system = win16::Current();
    {
        // Share mode 0 refuses other opens, deletion included, for as long as the handle lives.
        // The inner block closes it before the next attempt.
        const UniqueHandle held(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        REQUIRE(bool(held));
        const unsigned error = system.DeleteFile(path);
        CHECK((error == win16::SharingViolation || error == win16::AccessDenied));
    }
    CHECK(system.DeleteFile(path) == win16::NoError);
    CHECK(system.DeleteFile(path) == win16::FileNotFound);
}

TEST_CASE("a program in a directory with a blank starts, and no other one in its place")
{
    const testing::ScratchDirectory scratch;
    const std::string engine = testing::TestsDirectory() + "\\stand_in_engine.exe";
    const std::string program = scratch / "Temp Dir\\kitrun.exe";
    testing::MakeDirectories(scratch / "Temp Dir");
    // Both copies are the same program, so the recorded command line and file list have to tell
    // which one ran.
    REQUIRE(CopyFileA(engine.c_str(), program.c_str(), FALSE));
    // What an unquoted line would start instead.
    REQUIRE(CopyFileA(engine.c_str(), (scratch / "Temp.exe").c_str(), FALSE));
    // Set before the start, because a child process receives its environment when it is created.
    SetEnvironmentVariableA("KV_ENGINE_RECORD", (scratch / "record").c_str());
    SetEnvironmentVariableA("KV_ENGINE_END", "quiet");

    // For an unquoted line CreateProcess tries the text up to a blank as a program first, which
    // here would find Temp.exe.
    win16::StartedProgram started = win16::Current().StartProgram(program, "\"" + program + "\" -lang EN", SW_HIDE);
    REQUIRE(started.Started());
    // The record is complete only once the program has ended; the limit of 60 seconds turns a hang
    // into a failure.
    REQUIRE(WaitForSingleObject(started.process.Get(), 60000) == WAIT_OBJECT_0);
    const std::string record = testing::ReadBytes(scratch / "record");
    CHECK(record.starts_with("\"" + program + "\" -lang EN\r\n"));
    // The engine lists the files beside it.
    CHECK(record.find("\r\nkitrun.exe ") != std::string::npos);

    const win16::StartedProgram missing = win16::Current().StartProgram(scratch / "none.exe", "none", SW_HIDE);
    CHECK_FALSE(missing.Started());
    CHECK(missing.result == win16::FileNotFound);
    SetEnvironmentVariableA("KV_ENGINE_RECORD", nullptr);
    SetEnvironmentVariableA("KV_ENGINE_END", nullptr);
}
