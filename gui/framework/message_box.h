// The engine's message boxes: a dialog of the window layer, not the system's box, with up to four buttons in slots
// 0 to 3 from left to right. Show answers the kind of the button pressed (OK 0, Cancel 1, Yes 2, No 4); Escape
// answers 1 like Cancel. Whether a box is shown at all is the caller's decision. A box can be set up and shown more
// than once; its dialog lives as long as it does.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "gui/framework/message_dialog.h"

enum KVIconKind : int { kIconInformation = 0, kIconWarning = 1, kIconError = 2 };

class KVAbstractMessageBox : public KVFirst {
public:
    KVAbstractMessageBox() : KVFirst(KVTrue) {}

    virtual int Show(const KVString& message, const KVString& title, int moveForDetails) = 0;
    virtual void SetButton(int index, int kind) = 0;
    virtual void SetButtonText(int index, const KVString& label) = 0;
    virtual void ShowButton(int index, int show) = 0;
    virtual void EnableButton(int index, int enable) = 0;
    virtual void SetDefaultButton(int index) = 0;
    // Pressing that button answers 1, as Escape does.
    virtual void SetCancelButton(int index) = 0;
    virtual void SetIcon(int kind) = 0;
};

class KVMessageBox : public KVAbstractMessageBox {
public:
    // The right-most slot is the default button.
    KVMessageBox();

    int Show(const KVString& message, const KVString& title, int moveForDetails) override;
    void SetButton(int index, int kind) override;
    void SetButtonText(int index, const KVString& label) override;
    void ShowButton(int index, int show) override;
    void EnableButton(int index, int enable) override;
    void SetDefaultButton(int index) override;
    void SetCancelButton(int index) override;
    void SetIcon(int kind) override;

    // An information box with OK at the right and, when there are details, a Details button at the left.
    int ShowInfo(const KVString& message, const KVString& title, int moveForDetails, const KVString& details);

    CGUIMessageDialog& GetDialog() { return m_dialog; }

protected:
    int Run(const KVString& message, const KVString& title, int moveForDetails, const char* details);

private:
    static bool IsSlot(int index) { return index >= 0 && index < kMessageButtonCount; }

    CGUIMessageDialog m_dialog;
};

// No at the right, Yes beside it and the default, with the warning icon.
class KVYesNoBox : public KVMessageBox {
public:
    KVYesNoBox();

    // A non-empty label replaces Yes.
    int Ask(const KVString& message, const KVString& yesLabel, const KVString& title, int moveForDetails);
};

// Cancel at the right, OK beside it and the default, with the warning icon.
class KVOkCancelBox : public KVMessageBox {
public:
    KVOkCancelBox();
};

// Yes, No and Cancel from the left, Yes the default, with the warning icon.
class KVYesNoCancelBox : public KVMessageBox {
public:
    KVYesNoCancelBox();
};

enum KVYesNoCancelAnswer : int { kAnsweredYes = 5, kAnsweredNo = 6, kAnsweredOther = 1 };

// Yes, No and Cancel with the information icon; answers 5 for Yes, 6 for No and 1 for anything else.
int AskYesNoCancel(const KVString& message, const KVString& title, int moveForDetails);
