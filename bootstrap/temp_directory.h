// The choice of the temporary directory that the engine's files are copied into: TEMP, TMP, the Windows
// directory's "temp", or a directory of the launcher's own at the root of a drive with room.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The kilobytes that the copies need.
inline constexpr std::uint32_t nNeedSpace = 2000;

// True when the drive of the letter (either case) has more than nNeedSize kilobytes free.
bool IsValidDrive(std::uint32_t nNeedSize, char szDrive);
// The root ("X:\") of the temporary drive, or else of the first of C to Z, that has more than nNeedSize kilobytes
// free; CD-ROMs and drives that are missing or unknown are passed over.
bool SearchValidDrive(std::uint32_t nNeedSize, std::string& lpResult);
// True when the path exists and is a directory.
bool IsDir(const std::string& lpPathName);

struct TempDirectory {
    std::string path;
    // Made by this run, so that a failed run removes it again.
    bool madeHere = false;
};

// None when no drive has room.
std::optional<TempDirectory> ChooseTempDirectory(std::uint32_t nNeedSize);
