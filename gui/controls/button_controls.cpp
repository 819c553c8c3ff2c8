/*
 * Hands the controls' calls on to the Win32 buttons behind them: an image goes through the window
 * object, while check states travel as button messages to the item's handle, so the button itself
 * holds the state and no copy is kept here.
 */
#include "gui/controls/button_controls.h"

#include "gui/controls/control_windows.h"

KV_IMPLEMENT_CLASS(KVPushButton, KVControl, KVCreateObject<KVPushButton>)
KV_IMPLEMENT_CLASS(KVRadioButton, KVControl, KVCreateObject<KVRadioButton>)
KV_IMPLEMENT_CLASS(KVCheckBox, KVControl, KVCreateObject<KVCheckBox>)
KV_IMPLEMENT_CLASS(KVGroupBox, KVControl, KVCreateObject<KVGroupBox>)

void KVPushButton::SetImage(KVImage* image, int focusFrame)
{
    static_cast<CGUIButton*>(GetWindow())->SetImage(image, focusFrame == 1 ? 1 : 0);
}

void KVRadioButton::SetCheck(int checked)
{
    ::SendMessageA(GetItem(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int KVRadioButton::GetCheck()
{
    return ::SendMessageA(GetItem(), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

// Both styles are the automatic ones, so the button changes its own state on a click; the last
// argument makes it redraw at once.
void KVCheckBox::SetThreeState(int threeState)
{
    ::SendMessageA(GetItem(), BM_SETSTYLE, threeState == 1 ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
}

void KVCheckBox::SetCheck(int state)
{
    if (state == kButtonUnchecked || state == kButtonChecked || state == kButtonIndeterminate)
        ::SendMessageA(GetItem(), BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

int KVCheckBox::GetCheck()
{
    const LRESULT state = ::SendMessageA(GetItem(), BM_GETCHECK, 0, 0);
    return state == BST_CHECKED ? kButtonChecked : state == BST_INDETERMINATE ? kButtonIndeterminate : kButtonUnchecked;
}
