// How a platform dialog or form view hands the commands and notifications of its children to the window layer: a
// control's command or WM_NOTIFY becomes a control notification for the window instance's chain of targets, and a
// menu or toolbar command becomes a command execution. Each answers 1 when it was handled.
#pragma once

#include "platform/win32/win32.h"

class CDC;
class CWnd;

int RouteDialogCommand(CWnd* dialog, WPARAM wParam, HWND control);
int RouteDialogNotify(CWnd* dialog, NMHDR* header, LRESULT* result);
// The control-colour step after the platform's own colours.
void ApplyControlColor(CWnd* dialog, CDC* dc, CWnd* control, int ctlType);
