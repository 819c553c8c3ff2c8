// The engine's message functions. Each asks the command-line options first and shows nothing in a silent run.
#pragma once

#include "foundation/core/text/string.h"

class KVDirectory;

enum KVMessageIcon : int {
    KVMessageIconInformation = 0,
    KVMessageIconWarning = 1,
    KVMessageIconError = 2,
};

// A title of 0 is the setup's own.
void ShowErrorMessage(const char* text, KVMessageIcon icon, int title);
// The directory the user gives for the message formatted with the default path, or null; null at once in a silent
// run. The caller gives the directory back to the file-system manager.
KVDirectory* AskForDirectory(const char* defaultPath, int message);
// The yes/no question of the setup: true when the user answered yes; false at once in a silent run.
bool AskQuestion(const char* text, unsigned short yesLabel, unsigned short otherLabel);
bool AskYesNoByNumber(unsigned short question, unsigned short yesLabel, unsigned short otherLabel);
