// Window instances: the objects through which the engine drives its dialogs, pages and views. Each derives from
// KVFirst with a command target as its second base, drives one platform window, and owns the script-visible controls
// of that window in a map by dialog item id. A process-wide registry leads from a platform window to its instance;
// it exists while at least one window instance does. A KVDialog owns the platform dialog that it made.
#pragma once

#include "config/common/registery_section.h"
#include "foundation/core/containers/map.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "gui/framework/command_target.h"
#include "gui/framework/geometry.h"
#include "gui/framework/key_state.h"

#include <cstdint>

class CGUIDialog;
class CWnd;
class KVCheckBox;
class KVCheckTreeList;
class KVComboBox;
class KVDateTimeCtrl;
class KVControl;
class KVEditComboBox;
class KVEditText;
class KVFontsComboBox;
class KVGroupBox;
class KVImageCtrl;
class KVListBox;
class KVMCListBox;
class KVPassEditText;
class KVPatternComboBox;
class KVProgressBar;
class KVPushButton;
class KVRadioButton;
class KVRichText;
class KVSlider;
class KVSpinner;
class KVStaticText;
class KVToolNail;
class KVTreeList;
class KVZoomComboBox;

// The command that asks for help; it is available wherever a window with a help context is on the chain.
constexpr unsigned short kHelpCommand = 40840;

class KVGUIObject : public KVFirst, public KVCommandTarget {
public:
    explicit KVGUIObject(KVCommandTarget* parent = nullptr, int helpContext = 0);
    ~KVGUIObject() override;

    virtual int Create(int unused) = 0;
    virtual CWnd* MakeWnd() = 0;
    virtual void Destroy() = 0;
    // Asked when the user closes the window from its system menu; 0 keeps it open.
    virtual int CanClose() = 0;
    // Called while the platform window is being destroyed.
    virtual void OnDestroy() = 0;
    // Answers the text's length; 0 for an empty text.
    virtual int GetText(KVString& out) = 0;
    virtual void SetText(const KVString& text) = 0;
    virtual void SetTip(unsigned short item, const KVString& text) = 0;
    virtual void SetCommandTip(unsigned short item, unsigned short command) = 0;
    // 1 shows without activating and repaints at once; anything else hides.
    virtual void Show(int show) = 0;
    virtual int IsVisible() = 0;
    // The typed control getters: the control of an item, bound on first use.
    virtual int GetPatternComboBox(KVPatternComboBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetFontsComboBox(KVFontsComboBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetDateTimeCtrl(KVDateTimeCtrl*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetImageCtrl(KVImageCtrl*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetRichText(KVRichText*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetCheckTreeList(KVCheckTreeList*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetTreeList(KVTreeList*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetProgressBar(KVProgressBar*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetSlider(KVSlider*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetSpinner(KVSpinner*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetToolNail(KVToolNail*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetMCListBox(KVMCListBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetEditComboBox(KVEditComboBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetPassEditText(KVPassEditText*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetGroupBox(KVGroupBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetComboBox(KVComboBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetListBox(KVListBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetCheckBox(KVCheckBox*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetRadioButton(KVRadioButton*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetPushButton(KVPushButton*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetEditText(KVEditText*& out, unsigned short item, unsigned short textId = 0) = 0;
    virtual int GetStaticText(KVStaticText*& out, unsigned short item, unsigned short textId = 0) = 0;

    virtual int SavePlacement(KVRegisterySection& section);
    virtual int RestorePlacement(KVRegisterySection& section);
    virtual void Hook(int, int) {}

    int Execute(KVCommand* command) override;
    // Enables the help command where a help context is set; everything else goes to the parent.
    int GetStatus(KVCommandStatus* status) override;
    int Notify(KVControlNotification* notification) override;

    void SetHelpContext(int context) { m_helpContext = context; }
    int GetHelpContext() const { return m_helpContext; }
    // Binds the section of that name under the user's preferences; placements are kept there from then on.
    void SetPreferenceSection(const KVString& name);
    KVRegisterySection& GetPreferenceSection() { return m_preferences; }
    bool HasPreferenceSection() const { return !m_preferences.IsNull(); }

private:
    std::int32_t m_helpContext;
    KVRegisterySection m_preferences;
};

class KVWindow : public KVGUIObject {
public:
    explicit KVWindow(KVCommandTarget* parent = nullptr);
    // Deletes the controls and leaves the registry.
    ~KVWindow() override;

    int Create(int unused) override;
    CWnd* MakeWnd() override { return nullptr; }
    void Destroy() override;
    int CanClose() override { return 1; }
    void OnDestroy() override {}
    int GetText(KVString& out) override;
    void SetText(const KVString& text) override;
    void SetTip(unsigned short, const KVString&) override {}
    // The tip of the command that the item stands for, after following redirections.
    void SetCommandTip(unsigned short item, unsigned short command) override;
    void Show(int show) override;
    int IsVisible() override;

    // The control of an item, bound on first use: 0 and null when the item is missing, its kind cannot be bound or
    // it already has a control of another kind. A message number other than 0 becomes the control's text.
    int GetPatternComboBox(KVPatternComboBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetFontsComboBox(KVFontsComboBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetDateTimeCtrl(KVDateTimeCtrl*& out, unsigned short item, unsigned short textId = 0) override;
    int GetImageCtrl(KVImageCtrl*& out, unsigned short item, unsigned short textId = 0) override;
    int GetRichText(KVRichText*& out, unsigned short item, unsigned short textId = 0) override;
    int GetCheckTreeList(KVCheckTreeList*& out, unsigned short item, unsigned short textId = 0) override;
    int GetTreeList(KVTreeList*& out, unsigned short item, unsigned short textId = 0) override;
    int GetProgressBar(KVProgressBar*& out, unsigned short item, unsigned short textId = 0) override;
    // A slider is never bound: always 0, and out stays as it was.
    int GetSlider(KVSlider*& out, unsigned short item, unsigned short textId = 0) override;
    int GetSpinner(KVSpinner*& out, unsigned short item, unsigned short textId = 0) override;
    int GetToolNail(KVToolNail*& out, unsigned short item, unsigned short textId = 0) override;
    int GetMCListBox(KVMCListBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetEditComboBox(KVEditComboBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetPassEditText(KVPassEditText*& out, unsigned short item, unsigned short textId = 0) override;
    int GetGroupBox(KVGroupBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetComboBox(KVComboBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetListBox(KVListBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetCheckBox(KVCheckBox*& out, unsigned short item, unsigned short textId = 0) override;
    int GetRadioButton(KVRadioButton*& out, unsigned short item, unsigned short textId = 0) override;
    int GetPushButton(KVPushButton*& out, unsigned short item, unsigned short textId = 0) override;
    int GetEditText(KVEditText*& out, unsigned short item, unsigned short textId = 0) override;
    int GetStaticText(KVStaticText*& out, unsigned short item, unsigned short textId = 0) override;
    int GetZoomComboBox(KVZoomComboBox*& out, unsigned short item, unsigned short textId = 0);
    // The body of every getter.
    int AttachControl(const KVRuntimeClass* kind, KVControl*& out, unsigned short item, unsigned short textId);

    // The instance of a platform window, or null.
    static KVWindow* FromCWnd(const CWnd* window);
    static void RegisterWnd(const CWnd* window, KVWindow* instance);
    // The control of an item; null for item 0 or when none is attached.
    KVFirst* FindControl(unsigned short item) const;
    KVMapUShortLPKVFirst& GetControls() { return m_controls; }
    CWnd* GetWnd() const { return m_wnd; }

protected:
    // Forgets the platform window without destroying it.
    void ForgetWnd();

    CWnd* m_wnd = nullptr;

private:
    KVMapUShortLPKVFirst m_controls;
};

// The stored rectangle of a window: four signed 32-bit little-endian numbers, left, top, right and bottom.
constexpr unsigned long kPlacementSize = 16;
inline constexpr const char* kPlacementField = "Dialog Rect";
// Where a stored rectangle goes on the desktop: off the left or top edge it moves in, past the right or bottom edge
// it moves back; its size stays.
KVRect PlacedRectangle(const KVRect& stored, const KVRect& desktop);

class KVBaseDialog : public KVWindow {
public:
    KVBaseDialog(KVCommandTarget* parent, KVWindow* parentWindow, int modal, int autoDelete);

    // A modal dialog answers nothing, so that no command of the windows behind it runs.
    int Execute(KVCommand* command) override;
    int GetStatus(KVCommandStatus* status) override;
    int Notify(KVControlNotification* notification) override;
    int SavePlacement(KVRegisterySection& section) override;
    int RestorePlacement(KVRegisterySection& section) override;

    virtual void SetTemplate(int) {}
    virtual short Run() = 0;
    virtual void SetDefaultId(unsigned short item) = 0;
    virtual void SetEscapeId(unsigned short item) = 0;
    virtual void BringToTop() = 0;
    // Every concrete dialog binds its controls here and answers 1 to go on.
    virtual int OnInitDialog() = 0;
    // Records the code; Destroy ends the dialog.
    virtual void End(int code);

    KVWindow* GetParentWindow() const { return m_parentWindow; }
    // The window that the dialog's window is made inside or over; the dialog does not own it.
    void SetParentWindow(KVWindow* window) { m_parentWindow = window; }
    int IsModal() const { return m_modal; }
    int IsAutoDelete() const { return m_autoDelete; }
    int IsEnding() const { return m_ended; }
    unsigned short GetEndCode() const { return static_cast<unsigned short>(m_endCode); }

private:
    KVWindow* m_parentWindow;
    std::int32_t m_modal;
    std::int32_t m_autoDelete;
    std::int32_t m_ended = 0;
    std::int32_t m_endCode = 0;
};

class KVDialog : public KVBaseDialog {
public:
    KVDialog(KVCommandTarget* parent, KVWindow* parentWindow, int modal, int autoDelete);
    // Ends the dialog and deletes the platform dialog that it made.
    ~KVDialog() override;

    int Create(int unused) override;
    CWnd* MakeWnd() override;
    void Destroy() override;
    void SetTip(unsigned short item, const KVString& text) override;
    void SetTemplate(int number) override { m_template = number; }
    // Modal: the end code once it ended. Modeless: 0 once it shows. -1 when it cannot be made.
    short Run() override;
    void SetDefaultId(unsigned short item) override;
    void SetEscapeId(unsigned short item) override;
    void BringToTop() override;

    // The window's large icon, from the resource module; kept for the minimised state.
    void SetIcon(unsigned short icon);
    int GetTemplate() const { return m_template; }
    CGUIDialog* GetDialogWnd() const;

private:
    std::int32_t m_template = 0;
    bool m_ownsWnd = false;
};

// A window instance of a form view or of a view inside a dialog item. Its 16-bit option word is the derived kind's
// to read. This system makes no instance of its own.
class KVFormWindow : public KVWindow {
public:
    explicit KVFormWindow(KVCommandTarget* parent = nullptr, std::uint16_t options = 0)
        : KVWindow(parent), m_options(options)
    {
    }

    // A mouse button pressed in the view, at a point of its client area.
    virtual void OnRButtonDown(KVPoint, const KVKeyState&) {}
    virtual void OnLButtonDown(KVPoint, const KVKeyState&) {}
    virtual void OnFormCommand(int) = 0;
    virtual void OnFormNotify(int) = 0;
    virtual void OnInitialUpdate() = 0;

    std::uint16_t GetOptions() const { return m_options; }

private:
    std::uint16_t m_options;
};
