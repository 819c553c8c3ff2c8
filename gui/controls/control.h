// The script-visible controls of dialogs and pages. A control is bound to one dialog item by its id and drives the
// item through a window class of the system's own; what the item reports comes back as a KVControlNotification that
// climbs the command-target chain to the dialog. The window layer owns the controls of a dialog; a control owns the
// window instance that it made for its item, never the item itself.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "gui/framework/color.h"
#include "gui/framework/command_target.h"
#include "platform/win32/win32.h"

#include <cstdint>

class CWnd;
class KVControl;

// The system's own notification codes, each from one event of one class of item.
enum KVNotificationCode : std::int32_t {
    kEditChanged = 200,
    kEditFocusGained = 201,
    kEditFocusLost = 202,
    kEditDoubleClicked = 203,
    kEditKeyDown = 204,
    kEditKeyReported = 205,
    kButtonClicked = 300,
    kRadioClicked = 400,
    kCheckBoxClicked = 500,
    kListFocusGained = 600,
    kListFocusLost = 601,
    kListSelectionChanged = 602,
    kListDoubleClicked = 603,
    kListKeyReported = 604,
    kComboSelectionChanged = 700,
    kComboDroppedDown = 701,
    kComboClosedUp = 702,
    kComboFocusGained = 703,
    kComboFocusLost = 704,
    kComboEditChanged = 725,
    kComboChoiceChanged = 735,
    kColumnsFocusGained = 1000,
    kColumnsFocusLost = 1001,
    kColumnsRowSelected = 1002,
    kColumnsDoubleClicked = 1003,
    kColumnsHeaderClicked = 1004,
    kColumnsRightClicked = 1005,
    kColumnsKeyReported = 1006,
    kColumnsTextNeeded = 1007,
    kNailChanged = 1100,
    kNailDoubleClicked = 1101,
    kNailRightClicked = 1102,
    kNailDragStarting = 1103,
    kNailsMoved = 1104,
    kNailChanging = 1105,
    kSliderMoved = 1200,
    kTreeFocusGained = 1300,
    kTreeFocusLost = 1301,
    kTreeSelectionChanged = 1302,
    kTreeButtonDown = 1303,
    kTreeDoubleClicked = 1304,
    kTreeItemOpened = 1305,
    kTreeItemClosed = 1306,
    kTreeDragStarted = 1307,
    kTreeTextChanged = 1308,
    kTreeRightButtonDown = 1309,
    kTreeKeyReported = 1310,
    kTreeKeyReportedOther = 1311,
    kTreeCheckChanged = 1500,
    kImageClicked = 1700,
    kImageCheckChanged = 1701,
    kImageDoubleClicked = 1702,
    kDateTimeChanged = 1800,
};

// The own notification codes that the system's window classes send their parents.
enum KVOwnNotify : int {
    kNotifyEditDoubleClick = 203,
    kNotifyEditKeyDown = 204,
    kNotifyComboChoice = -74,
    kNotifySpinnerValue = -79,
    kNotifyDateTime = -84,
    kNotifyImageCheck = -89,
    kNotifyNailChanging = -92,
    kNotifyNailsMoved = -93,
    kNotifyNailDrag = -94,
    kNotifyKeyOther = -97,
    kNotifyKey = -98,
};

// A -98 notification: the header and the translated key code behind it.
struct KVKeyNotify {
    NMHDR header;
    std::int32_t keyCode;
};

// Sends the parent a -98 notification for a key below 0x30; nothing for other keys.
void ReportKeyToParent(CWnd* control, unsigned virtualKey);

class KVControlNotification : public KVFirst {
    KV_DECLARE_CLASS(KVControlNotification)
public:
    KVControlNotification(unsigned short controlId = 0, KVControl* source = nullptr, std::int32_t code = 0,
                          std::int32_t value = 0);

    unsigned short GetControlId() const { return m_controlId; }
    KVControl* GetSource() const { return m_source; }
    std::int32_t GetCode() const { return m_code; }
    std::int32_t GetValue() const { return m_value; }

private:
    std::uint16_t m_controlId;
    KVControl* m_source;
    std::int32_t m_code;
    std::int32_t m_value;
};

// A multi-column list asks for the text of one cell; the receiver answers by setting the text.
class KVMCListBoxNeedTextNotification : public KVControlNotification {
    KV_DECLARE_CLASS(KVMCListBoxNeedTextNotification)
public:
    KVMCListBoxNeedTextNotification(unsigned short controlId = 0, std::int32_t column = 0, std::int32_t row = 0);

    std::int32_t GetRow() const { return m_row; }
    std::int32_t GetColumn() const { return m_column; }
    const KVString& GetText() const { return m_text; }
    void SetText(const KVString& text) { m_text = text; }

private:
    std::int32_t m_row;
    std::int32_t m_column;
    KVString m_text;
};

// What a tree list hands its owner's callback during drag and drop.
using KVControlEventCallback = int (*)(KVControl* control, int event, void* data, void* item, int* result,
                                       std::int32_t userValue);

class KVRootControl : public KVFirst, public KVCommandTarget {
    KV_DECLARE_CLASS(KVRootControl)
public:
    KVRootControl();

    virtual void OnAttach() {}
    virtual void SetText(const KVString&) {}
    virtual void SetTextId(int messageNumber);
    virtual void Show(int) {}
    virtual void Enable(int) {}
    virtual KVBool GetText(KVString&) { return KVFalse; }
    virtual void SetFocus() {}
    virtual void SetDefaultColor() {}
    virtual void SetColor(KVColor) {}

    void SetEventCallback(KVControlEventCallback callback, std::int32_t userValue)
    {
        m_callback = callback;
        m_userValue = userValue;
    }
    KVControlEventCallback GetEventCallback() const { return m_callback; }
    std::int32_t GetUserValue() const { return m_userValue; }

private:
    KVControlEventCallback m_callback = nullptr;
    std::int32_t m_userValue = 0;
};

class KVControl : public KVRootControl {
    KV_DECLARE_CLASS(KVControl)
public:
    KVControl();
    ~KVControl() override;

    // Binds the control to the dialog item; 1 when it now drives it.
    static int Attach(KVControl* control, HWND item);

    void SetText(const KVString& text) override;
    void Show(int show) override;
    void Enable(int enable) override;
    KVBool GetText(KVString& text) override;
    void SetFocus() override;
    void SetDefaultColor() override;
    void SetColor(KVColor colour) override;

    // 1 and the colour when the control has one of its own.
    int GetColor(COLORREF& colour) const;
    CWnd* GetWindow() const { return m_window; }
    HWND GetItem() const;
    unsigned short GetItemId() const;
    // Gives this control's notification to its own target, as if the item had sent it.
    int NotifySelf(std::int32_t code, std::int32_t value = 0);

protected:
    // Drives another window instance from now on; an owned one is deleted with the control. The instance driven so
    // far must have been let go already.
    void BindWindow(CWnd* window, int owns);
    // Lets go of the window instance, deleting it when it is the control's own; the item stays.
    void ReleaseWindow();
    // Whether the binding made the window instance, rather than finding one that already drove the item.
    bool OwnsWindow() const { return m_ownsWindow != 0; }

private:
    void Repaint();

    CWnd* m_window = nullptr;
    std::int32_t m_ownsWindow = 0;
    std::int32_t m_colour = -1;
};

// The colour of the control that its dialog has bound to the item, when that control has one of its own.
bool GetItemControlColor(HWND item, COLORREF& colour);

// The number of live controls, and whether the kind to window class map exists now.
int GetLiveControlCount();
bool HasControlKindMap();
