// The launcher's two boxes, titled with its first message: an error and a yes/no question. Neither shows in a
// silent run, where every question is answered yes.
#pragma once

#include "platform/win32/win32.h"

#include <string>

// The error box; bWithMsg adds the second paragraph that tells the user what to do next.
void DoMessageBox(HINSTANCE hInstance, const std::string& lpMsg, bool bWithMsg);
// True when the user answers yes, or at once in a silent run.
bool AskToContinue(HINSTANCE hInstance, const std::string& lpMsg);
// The fixed English box for a message file that cannot be used, since then no other text is at hand.
void ShowMessageFileError();
