// The files that the launcher copies for each platform, in copy order. The last row of every table is the
// launcher itself, copied as the temporary copy that starts the engine.
#pragma once

#include "bootstrap/setup_state.h"

#include <cstdint>
#include <span>

// Where a row's file goes.
enum class DestDir : std::uint16_t {
    Temporary = 0,
    System = 1,
    // The 32-bit system directory of Windows NT. A 32-bit launcher is told that directory itself.
    System32 = 2,
};

// One file. The names are formats in which %s stands for the language code.
struct sInstalledList {
    const char* lpsDir;
    const char* lpsFile;
    const char* lpdFile;
    DestDir destDir;
    std::int16_t ignoreError;
};

inline constexpr const char* kTempCopyName = "~setup.exe";
inline constexpr const char* kEngineName = "kitrun.exe";

std::span<const sInstalledList> CopyTable(Platform platform);
