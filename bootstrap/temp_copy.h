// Copying the engine's files into the temporary directory, and deleting them again once the engine is done.
#pragma once

#include "bootstrap/setup_state.h"

#include <string>

// The passes that CleanTmpDir makes at most while the engine still holds its files.
inline constexpr int kDeletionPasses = 6001;
// The tries of the launcher's own copy, which an earlier temporary copy may still hold as it ends.
inline constexpr int kTempCopyTries = 100;

// Copies the rows of the platform's table from lpSourceDir (with its final backslash); 1 when every row that counts
// was copied, else 0 after an error box.
int CopyToTmpDir(HINSTANCE hInstance, Platform platform, const std::string& lpSourceDir, const std::string& lpDestDir);
// Deletes the copies in the temporary directory, but not the running temporary copy itself, and the directory too
// when bDeleteDir is set and it is then empty.
void CleanTmpDir(Platform platform, const std::string& lpTmpDir, bool bDeleteDir);
