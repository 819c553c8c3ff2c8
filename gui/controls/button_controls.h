// The button kinds: push buttons (which may carry an image), radio buttons, check boxes and group boxes.
#pragma once

#include "gui/controls/control.h"

class KVImage;

enum KVButtonCheck : int { kButtonUnchecked = 0, kButtonChecked = 1, kButtonIndeterminate = 2 };

class KVPushButton : public KVControl {
    KV_DECLARE_CLASS(KVPushButton)
public:
    // The image stays the caller's and must outlive its use on the button; null goes back to a plain button.
    virtual void SetImage(KVImage* image, int focusFrame);
};

class KVRadioButton : public KVControl {
    KV_DECLARE_CLASS(KVRadioButton)
public:
    virtual void SetCheck(int checked);
    virtual int GetCheck();
};

class KVCheckBox : public KVControl {
    KV_DECLARE_CLASS(KVCheckBox)
public:
    virtual void SetThreeState(int threeState);
    // 0, 1 or 2; other states are ignored.
    virtual void SetCheck(int state);
    virtual int GetCheck();
};

class KVGroupBox : public KVControl {
    KV_DECLARE_CLASS(KVGroupBox)
};
