// The window classes that drive the items of the text, button and progress kinds once a control is bound. They
// subclass the item; the edit filters typed characters and reports double clicks and keys to its parent, and the
// button can carry an image, which makes it owner-drawn.
#pragma once

#include "foundation/core/text/string.h"
#include "platform/windowing/controls.h"

class KVImage;

class CGUIStatic : public CStatic {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIStatic;
};

class CGUIEdit : public CEdit {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIEdit;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Whether a typed character reaches the edit: control characters with Ctrl always do; others must be allowed
    // (or backspace) and not forbidden. Empty sets allow everything and forbid nothing.
    static bool Admits(const KVString& allowed, const KVString& forbidden, unsigned character, bool control);

    short m_limit = -1;
    KVString m_allowed;
    KVString m_forbidden;
};

class CGUIButton : public CButton {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIButton;

    // Push buttons only, and those that an image already made owner-drawn; the image stays the caller's.
    void SetImage(KVImage* image, int focusFrame);
    KVImage* GetImage() const { return m_image; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int m_focusFrame = 0;

private:
    void DrawItem(const DRAWITEMSTRUCT& item);
    bool PaintSeparator();

    KVImage* m_image = nullptr;
    bool m_madeOwnerDrawn = false;
};

class CGUIProgressBar : public CProgressCtrl {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIProgressBar;
};

// Set while a program writes an edit's text, so that the change is not reported as the user's.
bool IsEditChangeSuppressed();
void SetEditChangeSuppressed(bool suppressed);
