// The wizard: one modal frame dialog with Cancel, Next, Back, a fourth button and a check box along its bottom, and
// a sequence of pages, each a modeless child dialog of its own template shown one at a time beside an optional side
// image. Each page keeps its own state and label for each button; the frame applies them whenever a page is shown.
// The wizard does not own its pages: their owner deletes them, after the wizard's run.
#pragma once

#include "foundation/core/text/string.h"
#include "gui/framework/window.h"

#include <cstdint>

class KVCheckBox;
class KVControl;
class KVPushButton;
class KVWizardDialog;

// The four wizard buttons, by the index that pages use.
enum KVWizardButton : int { kWizardMore = 0, kWizardBack = 1, kWizardNext = 2, kWizardCancel = 3 };
enum KVWizardButtonState : int { kButtonEnabled = 0, kButtonDisabled = 1, kButtonHidden = 2 };
// How a page was entered or left.
enum KVWizardMove : int { kEnteredFirst = 0, kEnteredBack = 1, kEnteredNext = 2, kLeftNext = 1, kLeftBack = 2 };
// The end codes of a wizard.
enum KVWizardEnd : int { kWizardFinished = 1, kWizardCancelled = 2 };

constexpr int kWizardPageCount = 40;
// The size of a page window when it is made, before the wizard lays its pages out.
constexpr int kWizardPageStartWidth = 325, kWizardPageStartHeight = 295;

class KVWizardPage : public KVDialog {
public:
    explicit KVWizardPage(unsigned short pageTemplate);

    virtual void OnEnter(int) {}
    virtual void OnLeave(int) {}
    virtual int CanGoNext() { return 1; }
    virtual int CanGoBack() { return 1; }
    virtual int CanFinish() { return m_lastPage; }
    virtual int CanCancel() { return 1; }
    virtual void SetNextPage(KVWizardPage* page);
    virtual void SetLastPage(int last);
    virtual void KeepOffset(KVControl* reference, KVControl* control);
    virtual void StackBelow(KVControl* control);
    virtual void Align(short edge, KVControl* reference, KVControl* control);
    virtual void SetButton(int index, int state, KVString label);
    virtual void SetButtonState(int index, int state);
    virtual int GoNext();
    virtual int GoBack();
    virtual int Cancel();
    virtual void EnableButtons(int busy);
    virtual void SetSideImage(unsigned short image);
    virtual KVWizardPage* GetNextPage();
    virtual void SetCheckBox(int show, int checked, KVString label);
    virtual int IsCheckBoxChecked();
    virtual void UpdateButton(int index);

    CWnd* MakeWnd() override;
    void SetText(const KVString& text) override;
    void Show(int show) override;
    // Makes the page's window inside the frame: 0, or -1 when the template or the window cannot be made.
    short Run() override;
    int OnInitDialog() override { return 1; }

    KVWizardDialog* GetWizard() const { return m_wizard; }
    unsigned short GetIndex() const { return m_index; }
    unsigned short GetSideImage() const { return m_sideImage; }
    int IsLastPage() const { return m_lastPage; }
    int GetButtonState(int index) const { return m_buttons[index].state; }
    const KVString& GetButtonLabel(int index) const { return m_buttons[index].label; }
    const KVString& GetTitle() const { return m_title; }
    ~KVWizardPage() override;

private:
    friend class KVWizardDialog;

    struct ButtonState {
        std::int16_t state = kButtonEnabled;
        KVString label;
    };

    // Places a control that a page moved at run time and grows the wizard to fit it.
    void Fit(KVControl* control);

    std::uint16_t m_template;
    std::uint16_t m_sideImage = 0;
    std::uint16_t m_index = 0;
    std::uint16_t m_enteredFrom = 0;
    std::uint16_t m_next = 0;
    std::int32_t m_lastPage = 0;
    KVString m_title;
    KVWizardDialog* m_wizard = nullptr;
    ButtonState m_buttons[4];
    std::int16_t m_stackLeft = 0;
    std::int16_t m_stackBottom = 0;
    KVControl* m_lastStacked = nullptr;
};

class KVWizardDialog : public KVDialog {
public:
    explicit KVWizardDialog(const KVString& title);
    ~KVWizardDialog() override;

    // 1 when the page was taken; a wizard holds at most 40.
    virtual int AddPage(KVWizardPage* page, unsigned short sideImage);
    // A page added while the wizard runs, after another; 0 when its window cannot be made or the wizard is full.
    virtual int AppendPage(KVWizardPage* after, KVWizardPage* page, unsigned short sideImage);
    virtual int GoNext();
    virtual int GoBack();
    virtual int Cancel();
    virtual void SetTitle(const KVString& title) { m_title = title; }

    CWnd* MakeWnd() override;
    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

    int GetPageCount() const { return m_count; }
    KVWizardPage* GetPage(int index) const { return index >= 0 && index < m_count ? m_pages[index] : nullptr; }
    KVWizardPage* GetCurrentPage() const { return GetPage(m_current); }
    int GetCurrentIndex() const { return m_current; }
    // The frame's control for a page's button index, or null.
    KVPushButton* GetButton(int index) const;
    KVCheckBox* GetFrameCheckBox() const { return m_checkBox; }
    short GetFrameWidth() const { return m_frameWidth; }
    short GetFrameHeight() const { return m_frameHeight; }
    short GetPageWidth() const { return m_pageWidth; }
    short GetPageHeight() const { return m_pageHeight; }
    const KVString& GetTitle() const { return m_title; }

    // Grows the page and the frame so that the window fits.
    void GrowToFit(CWnd* control, int withSideImage);
    void Layout(bool repaint);
    // The side image shown now, shared by every wizard.
    static unsigned short CurrentSideImage();
    static void SetCurrentSideImage(unsigned short image);
    static HBRUSH BackgroundBrush();

private:
    void SetUpPage(KVWizardPage* page, int index, unsigned short sideImage);
    void PlacePage(KVWizardPage* page, bool repaint);
    // Leaves the focus where the page put it, or gives it to the page's first control, or to Next when the page
    // has none: never to a page that is hidden, nor to Back, where Return would undo the step.
    void FocusCurrentPage();

    std::int16_t m_frameHeight = 349;
    std::int16_t m_frameWidth = 520;
    std::int16_t m_pageHeight = kWizardPageStartHeight;
    std::int16_t m_pageWidth = kWizardPageStartWidth;
    KVWizardPage* m_pages[kWizardPageCount] = {};
    std::int16_t m_count = 0;
    std::int16_t m_current = 0;
    KVString m_title;
    KVPushButton* m_cancel = nullptr;
    KVPushButton* m_more = nullptr;
    KVPushButton* m_back = nullptr;
    KVPushButton* m_next = nullptr;
    KVCheckBox* m_checkBox = nullptr;
};
