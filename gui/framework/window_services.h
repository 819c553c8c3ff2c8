// The small shared services of the window layer: the nested wait cursor, the platform code, key-code translation,
// system colours, fonts for the platform, resources of the resource module (the message library after start-up),
// image lists from bitmap strips and the 3-D look of dialog children.
#pragma once

#include "gui/framework/color.h"
#include "gui/framework/font.h"
#include "platform/win32/win32.h"

class CImageList;
class CWnd;

enum KVWaitCursorMode : int { kWaitCursorPush = 0, kWaitCursorPop = 1, kWaitCursorReset = 2 };

// Push shows the wait cursor (remembering the cursor in use at depth 0); pop shows the remembered cursor again once
// the depth is back at 0; reset goes to depth 0 at once. Answers the depth; any other mode answers the mode.
int SetWaitCursor(int mode);
// The depth of the process's wait cursor.
int GetWaitCursorDepth();

enum KVPlatformCode : int {
    kPlatformUnknown = 0,
    kPlatformWin32s = 1,
    kPlatformNt3 = 2,
    kPlatformWindows95 = 4,
    kPlatformNt4 = 5,
};

// Asked anew on every call.
int GetPlatformId();
// The code from the platform's version numbers, for the rule alone.
int PlatformCodeOf(DWORD platform, DWORD majorVersion);

// Keys below 0x30 become the key plus 256, with Ctrl plus 512, with Shift plus 1024, with both plus 1536; answers 1.
// Other keys answer 0 and leave the code alone.
int TranslateKeyCode(unsigned virtualKey, int& code);
// The same rule over given modifier states.
int TranslateKeyCode(unsigned virtualKey, bool control, bool shift, int& code);

enum KVSystemColorKind : int {
    kColorButtonFace = 0,
    kColorWindow = 1,
    kColorButtonText = 2,
    kColorHighlight = 3,
    kColorHighlightText = 4,
    kColorScrollBar = 5,
};

int GetSystemColor(int kind, KVColor& colour);
void LogFontFromKVFont(const KVFont& font, LOGFONTA& logFont);

HCURSOR LoadModuleCursor(unsigned short number);
// A copy of a dialog template in fixed global memory, which the caller frees with GlobalFree; null when missing.
void* LoadDialogTemplateCopy(unsigned short number);
// The locked raw-data resource, or null.
const void* LoadRCDataResource(unsigned short number);
// A strip of n images followed by their n masks becomes a masked image list of images imageWidth wide.
int MakeImageListFromBitmap(CImageList& list, unsigned short strip, unsigned short imageWidth);

// Takes the thread's next key-down message off the queue; 1 when it was Escape.
int IsEscapePending();

// The 3-D look for the children of a dialog that are not of the standard classes, and for a dialog's lists, edits,
// combo boxes, static frames and buttons other than radio buttons.
void Subclass3DChildren(CWnd* dialog);
void Subclass3DButtons(CWnd* dialog);
// Whether a child of this class gets the 3-D look from Subclass3DChildren.
bool TakesChildThreeDLook(const char* className);
// Whether a child of this class and style gets it from Subclass3DButtons: lists, edits, combo boxes, static frames
// and buttons other than radio buttons.
bool TakesButtonThreeDLook(const char* className, DWORD style);
