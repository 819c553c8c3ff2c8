// How a window's controls are bound to its dialog items on demand, and how what a child window reports becomes one of
// the system's own notification codes, chosen by the child's window class and the platform's code.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>

class CWnd;
class KVControl;
class KVWindow;
struct KVRuntimeClass;

// Where the value of a translated notification comes from.
enum class KVNotifyValue : int {
    None,
    AfterHeader,   // the first 32-bit field behind the notification header
    SpinnerValue,  // the spinner's current value
    RowUnderMouse, // the list view's row under the mouse, -1 for none
    CellUnderMouse,
    ClickedColumn,
    DataAddress, // the address of the data behind the header
    CurrentItem, // the tree list's current item
    TextRequest, // a list view's request for a cell's text
};

struct KVTranslatedCode {
    std::int32_t code = 0; // 0: not translated
    KVNotifyValue value = KVNotifyValue::None;
};

// The rule of the translation: the child's class name (any case), its window style and the platform's code.
KVTranslatedCode TranslateCode(const char* className, DWORD style, int platformCode);
// The control kind that the translation binds to a child of that class and style; null for none.
const KVRuntimeClass* ControlKindOfClass(const char* className, DWORD style);
const KVRuntimeClass* ControlClassOfWindow(CWnd* child);

// What a WM_NOTIFY brings besides the code: where its result goes and its header.
struct NotifyExtra {
    LRESULT* result;
    NMHDR* header;
};

// Builds the notification and gives it to the item's control; 1 when the chain handled it. A control bound only for
// this delivery is removed afterwards unless a getter handed it out meanwhile.
int TranslateControlNotification(KVWindow* window, unsigned short item, int code, NotifyExtra* extra);
