#include "gui/framework/wizard/wizard_windows.h"

#include "gui/framework/window_services.h"
#include "gui/framework/wizard/wizard.h"
#include "media/messages/resource_ids.h"

#include <algorithm>

const CRuntimeClass CGUIWizardDialog::classCGUIWizardDialog =
    windowing::CreatableClass<CGUIWizardDialog>("CGUIWizardDialog", &CGUIDialog::classCGUIDialog);
const CRuntimeClass CGUIWizardPageDialog::classCGUIWizardPageDialog =
    windowing::CreatableClass<CGUIWizardPageDialog>("CGUIWizardPageDialog", &CGUIDialog::classCGUIDialog);

const CRuntimeClass* CGUIWizardDialog::GetRuntimeClass() const
{
    return &classCGUIWizardDialog;
}

const CRuntimeClass* CGUIWizardPageDialog::GetRuntimeClass() const
{
    return &classCGUIWizardPageDialog;
}

namespace {

constexpr int kSideLeft = 6, kSideTop = 8, kSideRight = 181;
constexpr int kSideImageWidth = 175, kSideImageHeight = 295;

// Selects the yellow brush with its origin where the pattern must start.
HBRUSH YellowAt(HDC dc, int x, int y)
{
    const HBRUSH brush = KVWizardDialog::BackgroundBrush();
    ::UnrealizeObject(brush);
    if (GetPlatformId() == kPlatformWin32s)
        x = 0, y = 1;
    ::SetBrushOrgEx(dc, x, y, nullptr);
    return brush;
}

LRESULT AnswerThreeDQuestion(LPARAM lParam)
{
    if (auto* answer = reinterpret_cast<int*>(lParam))
        *answer = 0;
    return 0;
}

// Both wizard windows answer the 3-D library's question themselves, so once initialised their lists, edits, combo
// boxes, frames and buttons other than radio buttons get the 3-D look one by one.
LRESULT InitialiseWithButtonLook(CGUIDialog& dialog, WPARAM wParam, LPARAM lParam)
{
    const LRESULT answer = dialog.CGUIDialog::WindowProc(WM_INITDIALOG, wParam, lParam);
    if (::IsWindow(dialog.m_hWnd))
        Subclass3DButtons(&dialog);
    return answer;
}

} // namespace

LRESULT CGUIWizardDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kThreeDQuestion)
        return AnswerThreeDQuestion(lParam);
    if (message == WM_INITDIALOG)
        return InitialiseWithButtonLook(*this, wParam, lParam);
    return CGUIDialog::WindowProc(message, wParam, lParam);
}

bool CGUIWizardDialog::OnEraseBkgnd(CDC* dc)
{
    if (IsIconic())
        return CGUIDialog::OnEraseBkgnd(dc);
    CRect client = GetClientRect();
    // The button band, and whatever lies between it and the yellow bands when the frame is taller than they are.
    const int top = m_wizard ? std::min<int>(client.bottom - 32, m_wizard->GetPageHeight() + 16) : client.bottom - 32;
    RECT band{0, top, client.right, client.bottom};
    ::FillRect(*dc, &band, ::GetSysColorBrush(COLOR_BTNFACE));
    return true;
}

void CGUIWizardDialog::OnPaint()
{
    if (IsIconic() || !m_wizard) {
        CGUIDialog::OnPaint();
        return;
    }
    CPaintDC dc(m_hWnd);
    const int frameWidth = m_wizard->GetFrameWidth(), pageWidth = m_wizard->GetPageWidth();
    const int pageHeight = m_wizard->GetPageHeight();
    const HBRUSH yellow = YellowAt(dc, 1, 0);
    const RECT bands[] = {
        {0, 0, frameWidth, 9},
        {0, pageHeight + 8, frameWidth, pageHeight + 16},
        {0, 8, 7, pageHeight + 8},
        {kSideRight, 8, kSideRight + 7, pageHeight + 8},
        {pageWidth + 187, 8, frameWidth, pageHeight + 8},
    };
    for (const RECT& band : bands)
        ::FillRect(dc, &band, yellow);
    if (const unsigned short image = KVWizardDialog::CurrentSideImage())
        PaintSideImage(dc, image);
}

void CGUIWizardDialog::PaintSideImage(CDC& dc, unsigned short image)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(image))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    const HGDIOBJ previous = memory.SelectObject(bitmap);
    const int pageHeight = m_wizard->GetPageHeight();
    if (pageHeight < 296) {
        dc.BitBlt(kSideLeft, kSideTop, kSideImageWidth, kSideImageHeight, memory, 0, 0, SRCCOPY);
    } else {
        RECT panel{kSideLeft, kSideTop, kSideRight, pageHeight + 8};
        const int top = (pageHeight - kSideImageHeight) / 2 + 8;
        const HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        RECT above{panel.left, panel.top, panel.right, top};
        RECT below{panel.left, top + kSideImageHeight, panel.right, panel.bottom};
        ::FillRect(dc, &above, white);
        ::FillRect(dc, &below, white);
        dc.BitBlt(kSideLeft, top, kSideImageWidth, kSideImageHeight, memory, 0, 0, SRCCOPY);
        if (pageHeight > 311)
            dc.DrawEdge(panel, BDR_SUNKENINNER, BF_RECT);
    }
    memory.SelectObject(previous);
}

HBRUSH CGUIWizardDialog::OnCtlColor(CDC* dc, CWnd* control, unsigned ctlType)
{
    const HBRUSH brush = CGUIDialog::OnCtlColor(dc, control, ctlType);
    if (ctlType == CTLCOLOR_BTN)
        return ::GetSysColorBrush(COLOR_BTNFACE);
    return brush;
}

LRESULT CGUIWizardPageDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kThreeDQuestion)
        return AnswerThreeDQuestion(lParam);
    if (message == WM_INITDIALOG) {
        // Every page starts at the same size, whatever its template says, so that what the page places against
        // its edges while it initialises lands alike on every page.
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, kWizardPageStartWidth, kWizardPageStartHeight,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        return InitialiseWithButtonLook(*this, wParam, lParam);
    }
    return CGUIDialog::WindowProc(message, wParam, lParam);
}

bool CGUIWizardPageDialog::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE)) {
        const HWND frame = ::GetParent(m_hWnd);
        unsigned item = IDC_WIZARD_CANCEL;
        if (message->wParam == VK_RETURN) {
            const LRESULT answer = ::SendMessageA(frame, DM_GETDEFID, 0, 0);
            item = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
        }
        const HWND button = item ? ::GetDlgItem(frame, static_cast<int>(item)) : nullptr;
        if (button && ::IsWindowEnabled(button) && ::IsWindowVisible(button)) {
            ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(button));
            return true;
        }
    }
    return CGUIDialog::PreTranslateMessage(message);
}

bool CGUIWizardPageDialog::OnEraseBkgnd(CDC* dc)
{
    CRect client = GetClientRect();
    ::FillRect(*dc, &client, YellowAt(*dc, 0, 0));
    return true;
}

HBRUSH CGUIWizardPageDialog::OnCtlColor(CDC* dc, CWnd* control, unsigned ctlType)
{
    const HBRUSH brush = CGUIDialog::OnCtlColor(dc, control, ctlType);
    switch (ctlType) {
    case CTLCOLOR_BTN: {
        // The pattern continues under each button from where the button stands in the page.
        RECT place = control->GetWindowRect();
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
        dc->SetBkMode(TRANSPARENT);
        return YellowAt(*dc, place.left % 8, place.top % 8);
    }
    case CTLCOLOR_DLG:
    case CTLCOLOR_STATIC:
        dc->SetBkMode(TRANSPARENT);
        return YellowAt(*dc, 0, 1);
    default:
        return brush;
    }
}
