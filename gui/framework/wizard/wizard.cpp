#include "gui/framework/wizard/wizard.h"

#include "foundation/core/libraries/resource_module.h"
#include "gui/controls/button_controls.h"
#include "gui/framework/rich_text.h"
#include "gui/framework/window_services.h"
#include "gui/framework/wizard/wizard_windows.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"

#include <algorithm>
#include <new>

namespace {

constexpr COLORREF kPageYellow = RGB(255, 255, 194);
constexpr int kHelpContextWizard = 773;
constexpr int kSideWidth = 181;
constexpr int kPageLeftWithSide = 187, kPageLeft = 6, kPageTop = 8;

struct SharedLooks {
    HBRUSH yellow = nullptr;
    int wizards = 0;
    unsigned short sideImage = 0;
};

SharedLooks g_looks;

// The frame item of each button index.
constexpr unsigned short kButtonItems[] = {IDC_WIZARD_MORE, IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_CANCEL};

int NextLabel(const KVWizardPage& page)
{
    return page.GetIndex() == 0 ? MSG_WIZARD_START : MSG_WIZARD_NEXT;
}

// A control's rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND window)
{
    RECT rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

struct WaitCursor {
    WaitCursor() { SetWaitCursor(kWaitCursorPush); }
    ~WaitCursor() { SetWaitCursor(kWaitCursorPop); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// What KeepOffset remembers, shared by every page.
struct KeptReference {
    KVControl* control = nullptr;
    RECT rect{};
};

KeptReference g_kept;

} // namespace

unsigned short KVWizardDialog::CurrentSideImage()
{
    return g_looks.sideImage;
}

void KVWizardDialog::SetCurrentSideImage(unsigned short image)
{
    g_looks.sideImage = image;
}

HBRUSH KVWizardDialog::BackgroundBrush()
{
    return g_looks.yellow;
}

KVWizardPage::KVWizardPage(unsigned short pageTemplate) : KVDialog(nullptr, nullptr, 0, 0), m_template(pageTemplate)
{
    SetTemplate(pageTemplate);
}

KVWizardPage::~KVWizardPage() = default;

CWnd* KVWizardPage::MakeWnd()
{
    return new (std::nothrow) CGUIWizardPageDialog;
}

short KVWizardPage::Run()
{
    if (!m_wizard || !GetParentWindow() || !Create(0))
        return -1;
    void* copy = LoadDialogTemplateCopy(m_template);
    if (!copy)
        return -1;
    const DWORD style = DialogTemplateStyle(copy);
    SetDialogTemplateStyle(copy, (style & ~(WS_POPUP | WS_VISIBLE | WS_CAPTION)) | WS_CHILD | WS_CLIPSIBLINGS |
                                     DS_CONTROL | DS_3DLOOK);
    auto* dialog = static_cast<CGUIDialog*>(GetWnd());
    dialog->SetFlag(kDialogEndRequested, false);
    dialog->SetFlag(kDialogModeless, true);
    const bool made = dialog->CreateIndirect(copy, GetParentWindow()->GetWnd());
    ::GlobalFree(copy);
    if (!made || !dialog->m_hWnd)
        return -1;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        m_wizard->GrowToFit(CWnd::FromHandle(child), m_sideImage != 0);
    return 0;
}

void KVWizardPage::SetText(const KVString& text)
{
    m_title = text;
    if (m_wizard && m_wizard->GetWnd())
        m_wizard->GetWnd()->SetWindowText(text);
}

void KVWizardPage::Show(int show)
{
    if (show && m_wizard) {
        if (m_wizard->GetWnd())
            m_wizard->GetWnd()->SetWindowText(m_title);
        for (int index : {kWizardCancel, kWizardNext, kWizardBack, kWizardMore})
            UpdateButton(index);
        SetSideImage(m_sideImage);
    }
    if (GetWnd() && GetWnd()->m_hWnd)
        GetWnd()->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void KVWizardPage::SetNextPage(KVWizardPage* page)
{
    if (!page)
        return;
    m_next = page->m_index;
    if (page == this) {
        SetButtonState(kWizardNext, kButtonDisabled);
        return;
    }
    m_lastPage = 0;
    SetButton(kWizardNext, kButtonEnabled, LoadResourceString(NextLabel(*this)));
}

void KVWizardPage::SetLastPage(int last)
{
    m_lastPage = last;
    SetButton(kWizardNext, kButtonEnabled, LoadResourceString(last ? MSG_WIZARD_FINISH : NextLabel(*this)));
}

void KVWizardPage::SetButton(int index, int state, KVString label)
{
    if (index < 0 || index > 3)
        return;
    m_buttons[index].state = static_cast<std::int16_t>(state);
    if (label.GetLength() != 0)
        m_buttons[index].label = label;
    UpdateButton(index);
}

void KVWizardPage::SetButtonState(int index, int state)
{
    SetButton(index, state, KVString());
}

void KVWizardPage::UpdateButton(int index)
{
    if (!m_wizard || index < 0 || index > 3)
        return;
    KVPushButton* const button = m_wizard->GetButton(index);
    if (!button)
        return;
    button->SetText(m_buttons[index].label);
    switch (m_buttons[index].state) {
    case kButtonEnabled:
        button->Show(1);
        button->Enable(1);
        break;
    case kButtonDisabled:
        button->Show(1);
        button->Enable(0);
        break;
    case kButtonHidden:
        button->Show(0);
        button->Enable(0);
        break;
    default:
        break;
    }
}

int KVWizardPage::GoNext()
{
    return m_wizard ? m_wizard->GoNext() : 0;
}

int KVWizardPage::GoBack()
{
    return m_wizard ? m_wizard->GoBack() : 0;
}

int KVWizardPage::Cancel()
{
    return m_wizard ? m_wizard->Cancel() : 0;
}

void KVWizardPage::EnableButtons(int busy)
{
    if (!m_wizard)
        return;
    if (busy) {
        SetWaitCursor(kWaitCursorPush);
        for (int index = 0; index < 4; ++index)
            if (KVPushButton* const button = m_wizard->GetButton(index))
                button->Enable(0);
        return;
    }
    for (int index : {kWizardBack, kWizardNext, kWizardCancel, kWizardMore})
        UpdateButton(index);
    SetWaitCursor(kWaitCursorPop);
}

void KVWizardPage::SetSideImage(unsigned short image)
{
    m_sideImage = image;
    if (image == KVWizardDialog::CurrentSideImage())
        return;
    KVWizardDialog::SetCurrentSideImage(image);
    if (m_wizard && m_wizard->GetWnd() && m_wizard->GetWnd()->m_hWnd) {
        const RECT panel{6, 8, kSideWidth, m_wizard->GetPageHeight() + 8};
        m_wizard->GetWnd()->InvalidateRect(&panel, false);
    }
}

KVWizardPage* KVWizardPage::GetNextPage()
{
    return m_wizard ? m_wizard->GetPage(m_next) : nullptr;
}

void KVWizardPage::SetCheckBox(int show, int checked, KVString label)
{
    KVCheckBox* const box = m_wizard ? m_wizard->GetFrameCheckBox() : nullptr;
    if (!box)
        return;
    if (label.GetLength() != 0)
        box->SetText(label);
    box->SetCheck(checked ? kButtonChecked : kButtonUnchecked);
    box->Show(show);
}

int KVWizardPage::IsCheckBoxChecked()
{
    KVCheckBox* const box = m_wizard ? m_wizard->GetFrameCheckBox() : nullptr;
    return box && box->GetCheck() == kButtonChecked ? 1 : 0;
}

void KVWizardPage::Fit(KVControl* control)
{
    if (m_wizard && control && control->GetWindow())
        m_wizard->GrowToFit(control->GetWindow(), m_sideImage != 0);
}

void KVWizardPage::StackBelow(KVControl* control)
{
    if (!control) {
        m_stackLeft = m_stackBottom = 0;
        m_lastStacked = nullptr;
        return;
    }
    const HWND window = control->GetItem();
    RECT place = PlaceInParent(window);
    if (!m_lastStacked) {
        m_stackLeft = static_cast<std::int16_t>(place.left);
    } else {
        int gap = 3, indent = 31;
        // Formatted texts sit closer to the left edge than the controls between them.
        if (CWnd* const window = control->GetWindow(); window && window->IsKindOf(&CGUIRichText::classCGUIRichText)) {
            const unsigned short kind = static_cast<CGUIRichText*>(window)->GetKind();
            gap = kind == kRichTitle ? 0 : kind == kRichPlain ? 5 : 12;
            indent = kind == kRichTitle ? 0 : 14;
        }
        const int width = place.right - place.left, height = place.bottom - place.top;
        place.left = m_stackLeft + indent;
        place.top = m_stackBottom + gap;
        place.right = place.left + width;
        place.bottom = place.top + height;
        ::MoveWindow(window, place.left, place.top, width, height, true);
    }
    m_stackBottom = static_cast<std::int16_t>(place.bottom);
    m_lastStacked = control;
    Fit(control);
}

void KVWizardPage::KeepOffset(KVControl* reference, KVControl* control)
{
    if (!control) {
        g_kept = {};
        return;
    }
    if (!reference)
        return;
    if (reference != g_kept.control) {
        g_kept.control = reference;
        ::GetWindowRect(reference->GetItem(), &g_kept.rect);
        StackBelow(reference);
    }
    RECT now, was;
    ::GetWindowRect(reference->GetItem(), &now);
    const HWND window = control->GetItem();
    ::GetWindowRect(window, &was);
    // The control's own border: how far its client area starts inside its window.
    POINT inside{0, 0};
    ::ClientToScreen(window, &inside);
    const int border = static_cast<int>(inside.x - was.left);
    POINT at{now.left + (was.left - g_kept.rect.left) - border, now.top + (was.top - g_kept.rect.top) - border};
    ::ScreenToClient(::GetParent(window), &at);
    ::SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT place = PlaceInParent(window);
    m_stackBottom = static_cast<std::int16_t>(std::max<long>(m_stackBottom, place.bottom));
    Fit(control);
}

void KVWizardPage::Align(short edge, KVControl* reference, KVControl* control)
{
    if (!reference || !control)
        return;
    const RECT target = PlaceInParent(reference->GetItem());
    const HWND window = control->GetItem();
    RECT place = PlaceInParent(window);
    const int width = place.right - place.left, height = place.bottom - place.top;
    switch (edge) {
    case 0:
        place.left = target.left;
        break;
    case 1:
        place.top = target.top;
        break;
    case 2:
        place.left = target.right - width;
        break;
    case 3:
        place.top = target.bottom - height;
        break;
    default:
        break;
    }
    ::MoveWindow(window, place.left, place.top, width, height, true);
    Fit(control);
}

KVWizardDialog::KVWizardDialog(const KVString& title) : KVDialog(nullptr, nullptr, 1, 0), m_title(title)
{
    SetTemplate(DLG_WIZARD);
    if (g_looks.wizards++ == 0)
        g_looks.yellow = ::CreateSolidBrush(kPageYellow);
}

KVWizardDialog::~KVWizardDialog()
{
    if (--g_looks.wizards == 0) {
        ::DeleteObject(g_looks.yellow);
        g_looks.yellow = nullptr;
    }
}

CWnd* KVWizardDialog::MakeWnd()
{
    return new (std::nothrow) CGUIWizardDialog(this);
}

KVPushButton* KVWizardDialog::GetButton(int index) const
{
    switch (index) {
    case kWizardMore:
        return m_more;
    case kWizardBack:
        return m_back;
    case kWizardNext:
        return m_next;
    case kWizardCancel:
        return m_cancel;
    default:
        return nullptr;
    }
}

void KVWizardDialog::SetUpPage(KVWizardPage* page, int index, unsigned short sideImage)
{
    m_pages[index] = page;
    page->SetParentWindow(this);
    page->m_wizard = this;
    page->m_index = static_cast<std::uint16_t>(index);
    page->m_title = m_title;
    page->m_sideImage = sideImage;
    const int labels[] = {MSG_WIZARD_MORE, MSG_WIZARD_BACK, MSG_WIZARD_NEXT, MSG_BUTTON_CANCEL};
    for (int button = 0; button < 4; ++button) {
        page->m_buttons[button].state = button == kWizardMore ? kButtonHidden : kButtonEnabled;
        page->m_buttons[button].label = LoadResourceString(labels[button]);
    }
}

int KVWizardDialog::AddPage(KVWizardPage* page, unsigned short sideImage)
{
    if (!page || m_current >= kWizardPageCount)
        return 0;
    const int index = m_current;
    SetUpPage(page, index, sideImage);
    if (index > 0)
        m_pages[index - 1]->m_next = static_cast<std::uint16_t>(index);
    page->m_next = static_cast<std::uint16_t>(index);
    ++m_current;
    ++m_count;
    return 1;
}

int KVWizardDialog::AppendPage(KVWizardPage* after, KVWizardPage* page, unsigned short sideImage)
{
    if (!after || !page || m_count >= kWizardPageCount)
        return 0;
    const WaitCursor wait;
    const int index = m_count;
    SetUpPage(page, index, sideImage);
    page->StackBelow(nullptr);
    page->KeepOffset(nullptr, nullptr);
    // A page without a window would leave its place empty and its controls unbound.
    if (page->Run() != 0) {
        page->Destroy();
        m_pages[index] = nullptr;
        page->m_wizard = nullptr;
        page->SetParentWindow(nullptr);
        return 0;
    }
    page->SetLastPage(1);
    after->SetNextPage(page);
    after->m_buttons[kWizardNext].label = LoadResourceString(MSG_WIZARD_NEXT);
    page->GetWnd()->ShowWindow(SW_HIDE);
    PlacePage(page, false);
    ++m_count;
    return 1;
}

void KVWizardDialog::GrowToFit(CWnd* control, int withSideImage)
{
    if (!control || !control->m_hWnd)
        return;
    const RECT place = PlaceInParent(control->m_hWnd);
    if (place.right > m_pageWidth) {
        m_pageWidth = static_cast<std::int16_t>(place.right);
        const long wanted = place.right + (withSideImage ? 201 : 26);
        if (wanted > m_frameWidth)
            m_frameWidth = static_cast<std::int16_t>(wanted);
    }
    if (place.bottom > m_pageHeight) {
        m_pageHeight = static_cast<std::int16_t>(place.bottom);
        m_frameHeight = static_cast<std::int16_t>(place.bottom + 54);
    }
}

void KVWizardDialog::PlacePage(KVWizardPage* page, bool repaint)
{
    CWnd* const window = page->GetWnd();
    if (!window || !window->m_hWnd)
        return;
    const bool side = page->m_sideImage != 0;
    window->MoveWindow(side ? kPageLeftWithSide : kPageLeft, kPageTop, m_pageWidth + (side ? 0 : kSideWidth),
                       m_pageHeight, repaint);
}

void KVWizardDialog::Layout(bool repaint)
{
    CWnd* const frame = GetWnd();
    if (!frame || !frame->m_hWnd)
        return;
    for (int index = 0; index < m_count; ++index)
        PlacePage(m_pages[index], repaint);
    RECT outer{0, 0, m_frameWidth, m_frameHeight};
    ::AdjustWindowRectEx(&outer, frame->GetStyle(), false, frame->GetExStyle());
    frame->SetWindowPos(nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->CenterWindow();
    const CRect client = frame->GetClientRect();
    const int top = client.bottom - 27, height = 23;
    const auto place = [&](unsigned short item, int left) {
        const HWND control = ::GetDlgItem(frame->m_hWnd, item);
        const RECT now = PlaceInParent(control);
        ::MoveWindow(control, left, top, now.right - now.left, height, repaint);
        return now.right - now.left;
    };
    const auto widthOf = [&](unsigned short item) {
        const RECT now = PlaceInParent(::GetDlgItem(frame->m_hWnd, item));
        return static_cast<int>(now.right - now.left);
    };
    place(IDC_WIZARD_MORE, 4);
    const int cancelLeft = client.right - 4 - widthOf(IDC_WIZARD_CANCEL);
    place(IDC_WIZARD_CANCEL, cancelLeft);
    const int nextLeft = cancelLeft - 15 - widthOf(IDC_WIZARD_NEXT);
    place(IDC_WIZARD_NEXT, nextLeft);
    place(IDC_WIZARD_BACK, nextLeft - 3 - widthOf(IDC_WIZARD_BACK));
    place(IDC_WIZARD_CHECK, 4);
}

int KVWizardDialog::OnInitDialog()
{
    const WaitCursor wait;
    if (!GetPushButton(m_cancel, IDC_WIZARD_CANCEL) || !GetPushButton(m_more, IDC_WIZARD_MORE) ||
        !GetPushButton(m_back, IDC_WIZARD_BACK) || !GetPushButton(m_next, IDC_WIZARD_NEXT) ||
        !GetCheckBox(m_checkBox, IDC_WIZARD_CHECK))
        return 0;
    if (m_count == 0)
        return 0;
    SetHelpContext(kHelpContextWizard);
    m_cancel->SetTextId(MSG_BUTTON_CANCEL);
    m_more->SetTextId(MSG_WIZARD_MORE);
    m_back->SetTextId(MSG_WIZARD_BACK);
    m_next->SetTextId(MSG_WIZARD_NEXT);
    SetDefaultId(IDC_WIZARD_NEXT);
    SetEscapeId(IDC_WIZARD_CANCEL);
    GetWnd()->SetWindowText(m_title);
    KVWizardPage* const first = m_pages[0];
    first->m_buttons[kWizardBack].state = kButtonHidden;
    first->m_buttons[kWizardNext].label = LoadResourceString(MSG_WIZARD_START);
    m_pages[m_count - 1]->SetLastPage(1);
    for (int index = 0; index < m_count; ++index) {
        KVWizardPage* const page = m_pages[index];
        page->StackBelow(nullptr);
        page->KeepOffset(nullptr, nullptr);
        // Entering a page without a window would drive controls that were never bound.
        if (page->Run() != 0 || !page->GetWnd() || !page->GetWnd()->m_hWnd)
            return 0;
        page->GetWnd()->ShowWindow(SW_HIDE);
    }
    Layout(false);
    m_current = 0;
    first->OnEnter(kEnteredFirst);
    first->Show(1);
    GetWnd()->SetFocus();
    FocusCurrentPage();
    return 1;
}

void KVWizardDialog::FocusCurrentPage()
{
    KVWizardPage* const page = GetCurrentPage();
    CWnd* const frame = GetWnd();
    if (!page || !frame || !page->GetWnd() || !page->GetWnd()->m_hWnd)
        return;
    const HWND inside = page->GetWnd()->m_hWnd;
    if (::IsChild(inside, ::GetFocus()))
        return;
    HWND target = ::GetNextDlgTabItem(inside, nullptr, false);
    if (!target || !::IsChild(inside, target)) {
        const HWND next = m_next ? m_next->GetItem() : nullptr;
        target = next && ::IsWindowVisible(next) && ::IsWindowEnabled(next) ? next : nullptr;
    }
    if (target)
        frame->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), 1);
}

int KVWizardDialog::GoNext()
{
    KVWizardPage* const page = GetCurrentPage();
    CWnd* const frame = GetWnd();
    if (!page || !frame)
        return 0;
    if (page->m_lastPage) {
        const CRect was = frame->GetWindowRect();
        const int cx = (was.left + was.right) / 2, cy = (was.top + was.bottom) / 2;
        // While the work of the last page runs the frame takes no input.
        frame->EnableWindow(false);
        frame->SetWindowPos(nullptr, cx, cy, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        if (CWnd* const main = MainWindow())
            main->UpdateWindow();
        if (page->CanFinish()) {
            End(kWizardFinished);
            frame->SendMessage(WM_COMMAND, 0, 0);
        } else if (::IsWindow(frame->m_hWnd)) {
            // A page that refused may have put the focus where the user has to correct something.
            const HWND wanted = ::GetFocus();
            frame->EnableWindow(true);
            frame->SetWindowPos(nullptr, was.left, was.top, was.Width(), was.Height(), SWP_NOZORDER);
            if (wanted && ::IsChild(frame->m_hWnd, wanted))
                ::SetFocus(wanted);
            else
                frame->SetFocus();
        }
        return 0;
    }
    if (page->m_next == m_current || !page->CanGoNext())
        return 0;
    if (m_next)
        m_next->SetFocus();
    frame->SetFocus();
    KVWizardPage* const next = m_pages[page->m_next];
    next->m_enteredFrom = static_cast<std::uint16_t>(m_current);
    page->OnLeave(kLeftNext);
    page->Show(0);
    m_current = static_cast<std::int16_t>(page->m_next);
    next->OnEnter(kEnteredNext);
    next->Show(1);
    FocusCurrentPage();
    return 1;
}

int KVWizardDialog::GoBack()
{
    KVWizardPage* const page = GetCurrentPage();
    if (!page || !page->CanGoBack() || page->m_enteredFrom == m_current)
        return 0;
    GetWnd()->SetFocus();
    page->OnLeave(kLeftBack);
    page->Show(0);
    m_current = static_cast<std::int16_t>(page->m_enteredFrom);
    KVWizardPage* const previous = m_pages[m_current];
    previous->OnEnter(kEnteredBack);
    previous->Show(1);
    FocusCurrentPage();
    return 1;
}

int KVWizardDialog::Cancel()
{
    KVWizardPage* const page = GetCurrentPage();
    const int allowed = page ? page->CanCancel() : 1;
    if (allowed)
        End(kWizardCancelled);
    return allowed;
}

int KVWizardDialog::Notify(KVControlNotification* notification)
{
    switch (notification->GetControlId()) {
    case IDC_WIZARD_CANCEL:
        if (notification->GetCode() == kButtonClicked)
            Cancel();
        break;
    case IDC_WIZARD_MORE:
        break;
    case IDC_WIZARD_NEXT:
        GoNext();
        break;
    case IDC_WIZARD_BACK:
        GoBack();
        break;
    default:
        if (KVWizardPage* const page = GetCurrentPage())
            page->Notify(notification);
        break;
    }
    return 1;
}
