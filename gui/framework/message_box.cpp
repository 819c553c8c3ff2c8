/*
 * Sets up and shows message boxes whose buttons sit in numbered slots of a dialog. The setters
 * write kind, label, style bits and command into the slots, and so belong before Run or Show; an
 * index that is no slot is ignored. The derived boxes and AskYesNoCancel are ready-made
 * arrangements of slots 0 to 3.
 */
#include "gui/framework/message_box.h"

KVMessageBox::KVMessageBox()
{
    SetDefaultButton(kMessageButtonCount - 1);
}

int KVMessageBox::Run(const KVString& message, const KVString& title, int moveForDetails, const char* details)
{
    return m_dialog.Run(message, title, moveForDetails, details);
}

int KVMessageBox::Show(const KVString& message, const KVString& title, int moveForDetails)
{
    return Run(message, title, moveForDetails, "");
}

void KVMessageBox::SetButton(int index, int kind)
{
    if (IsSlot(index))
        m_dialog.Slot(index).SetKind(kind);
}

void KVMessageBox::SetButtonText(int index, const KVString& label)
{
    if (IsSlot(index))
        m_dialog.Slot(index).m_label = label;
}

void KVMessageBox::ShowButton(int index, int show)
{
    if (!IsSlot(index))
        return;
    // Only the visibility bit changes, so default and disabled states survive hiding and showing.
    DWORD& style = m_dialog.Slot(index).m_style;
    style = show ? style | WS_VISIBLE : style & ~DWORD(WS_VISIBLE);
}

void KVMessageBox::EnableButton(int index, int enable)
{
    if (!IsSlot(index))
        return;
    DWORD& style = m_dialog.Slot(index).m_style;
    // The bit has the opposite sense: enabling clears WS_DISABLED.
    style = enable ? style & ~DWORD(WS_DISABLED) : style | WS_DISABLED;
}

void KVMessageBox::SetDefaultButton(int index)
{
    if (!IsSlot(index))
        return;
    // Clearing the bit in every other slot keeps a single default button. A bad index has already
    // returned, leaving the earlier default in place.
    for (int i = 0; i < kMessageButtonCount; ++i) {
        DWORD& style = m_dialog.Slot(i).m_style;
        style = i == index ? style | BS_DEFPUSHBUTTON : style & ~DWORD(BS_DEFPUSHBUTTON);
    }
}

void KVMessageBox::SetCancelButton(int index)
{
    // IDCANCEL is the command Windows dialogs also send for the Escape key.
    if (IsSlot(index))
        m_dialog.Slot(index).m_command = IDCANCEL;
}

void KVMessageBox::SetIcon(int kind)
{
    m_dialog.SetIconKind(kind);
}

int KVMessageBox::ShowInfo(const KVString& message, const KVString& title, int moveForDetails, const KVString& details)
{
    SetButton(3, kButtonOk);
    if (!details.IsEmpty()) {
        SetButton(0, kButtonDetails);
        // Shown explicitly, because an earlier call without details on the same box will have
        // hidden this slot.
        ShowButton(0, 1);
    } else {
        ShowButton(0, 0);
    }
    ShowButton(1, 0);
    ShowButton(2, 0);
    SetIcon(kIconInformation);
    return Run(message, title, moveForDetails, details);
}

KVYesNoBox::KVYesNoBox()
{
    SetButton(3, kButtonNo);
    SetButton(2, kButtonYes);
    // Moves the default from the last slot, where the base constructor put it, to Yes.
    SetDefaultButton(2);
    ShowButton(0, 0);
    ShowButton(1, 0);
    SetIcon(kIconWarning);
}

int KVYesNoBox::Ask(const KVString& message, const KVString& yesLabel, const KVString& title, int moveForDetails)
{
    // An empty label keeps the button's present text; a given one stays for later calls on the
    // same box.
    if (!yesLabel.IsEmpty())
        SetButtonText(2, yesLabel);
    return Show(message, title, moveForDetails);
}

KVOkCancelBox::KVOkCancelBox()
{
    SetButton(3, kButtonCancel);
    SetButton(2, kButtonOk);
    SetDefaultButton(2);
    ShowButton(0, 0);
    ShowButton(1, 0);
    SetIcon(kIconWarning);
}

KVYesNoCancelBox::KVYesNoCancelBox()
{
    SetButton(3, kButtonCancel);
    SetButton(2, kButtonNo);
    SetButton(1, kButtonYes);
    SetDefaultButton(1);
    ShowButton(0, 0);
    SetIcon(kIconWarning);
}

int AskYesNoCancel(const KVString& message, const KVString& title, int moveForDetails)
{
    KVMessageBox box;
    box.SetButton(1, kButtonYes);
    box.SetButton(2, kButtonNo);
    box.SetButton(3, kButtonCancel);
    box.SetDefaultButton(1);
    box.ShowButton(0, 0);
    box.SetIcon(kIconInformation);
    switch (box.Show(message, title, moveForDetails)) {
    case kButtonYes:
        return kAnsweredYes;
    case kButtonNo:
        return kAnsweredNo;
    // Cancel and any other result count as the same answer.
    default:
        return kAnsweredOther;
    }
}
