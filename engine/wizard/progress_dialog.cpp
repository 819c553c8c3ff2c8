/*
 * Text and position set during a run are held as waiting values, and Repaint passes them to the
 * controls. SetText and SetPosition first go through CancelledBeforeChange, which may let messages
 * through, so a click on Cancel can reach Notify in the middle of a run and is then seen as a
 * flag. The free functions find the dialog through one per-process slot. Whether it may be shown
 * again is kept in the setup context, which RestoreProgressWindow asks. SetPosition also passes
 * queued billboards on to the background window.
 */
#include "engine/wizard/progress_dialog.h"

#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/splash_window.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/progress_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/framework/gui_dialog.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"
#include "platform/windowing/image_list.h"

#include <algorithm>
#include <new>

namespace {

constinit KVProcessSlot<KVProgressDialog> g_progressWindow;

// Runs from 0 to 86399 and starts again at midnight. SetPosition subtracts unsigned, so 5 after
// 86395 gives a huge difference and counts as enough time passed.
std::uint32_t SecondsSinceMidnight()
{
    SYSTEMTIME now;
    ::GetSystemTime(&now);
    return (now.wHour * 60u + now.wMinute) * 60u + now.wSecond;
}

KVProgressDialog::Clock g_clock = SecondsSinceMidnight;

void SetProgressShown(int shown)
{
    if (KVSetupContext* context = Get_SetupContext())
        context->SetProgressShown(shown);
}

HWND WindowOf(const KVProgressDialog& dialog)
{
    return dialog.GetWnd() ? dialog.GetWnd()->m_hWnd : nullptr;
}

constexpr UINT_PTR kRepaintTimer = 1;

// The callback gets a window but no dialog, so the window is compared with the registered dialog's
// before Repaint. The timer is killed first because a Windows timer otherwise keeps firing.
void CALLBACK RepaintNow(HWND window, UINT, UINT_PTR, DWORD)
{
    ::KillTimer(window, kRepaintTimer);
    if (KVProgressDialog* const progress = Get_ProgressWindow(); progress && WindowOf(*progress) == window)
        progress->Repaint();
}

} // namespace

KVProgressDialog* Get_ProgressWindow()
{
    return g_progressWindow.Get();
}

void Set_ProgressWindow(KVProgressDialog* window)
{
    g_progressWindow.Set(window);
}

int PumpPendingMessages()
{
    MSG message;
    // The message is only peeked at, so that WM_QUIT stays in the queue for the outer message loop
    // to end on.
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (message.message == WM_QUIT)
            return 0;
        if (!PumpMessage())
            return 0;
    }
    return 1;
}

void RepaintProgressWindow()
{
    if (KVProgressDialog* const progress = Get_ProgressWindow())
        progress->Repaint();
}

bool HideProgressWindow()
{
    KVProgressDialog* const progress = Get_ProgressWindow();
    if (!progress)
        return false;
    progress->Repaint();
    if (const HWND window = WindowOf(*progress))
        ::ShowWindow(window, SW_HIDE);
    return true;
}

void RestoreProgressWindow()
{
    KVProgressDialog* const progress = Get_ProgressWindow();
    const KVSetupContext* const context = Get_SetupContext();
    if (!progress || !context || !context->IsProgressShown())
        return;
    if (const HWND window = WindowOf(*progress)) {
        ::ShowWindow(window, SW_SHOW);
        ::SetActiveWindow(window);
    }
}

KVBillboard::~KVBillboard()
{
    delete m_image;
}

CImageList* KVBillboard::TakeImage()
{
    return std::exchange(m_image, nullptr);
}

KVProgressDialog::KVProgressDialog(unsigned range) : KVDialog(nullptr, nullptr, 0, 0), m_range(range)
{
    SetTemplate(DLG_PROGRESS);
    SetProgressShown(1);
}

KVProgressDialog::~KVProgressDialog()
{
    if (CSplashWnd* const splash = GetSplashWindow())
        splash->ClearBillboard();
    for (std::int32_t index = 0; index < m_billboards.GetSize(); ++index)
        delete m_billboards.GetAt(index);
    m_billboards.RemoveAll();
}

void KVProgressDialog::SetClock(Clock clock)
{
    g_clock = clock ? clock : SecondsSinceMidnight;
}

CWnd* KVProgressDialog::MakeWnd()
{
    return new (std::nothrow) CGUIDialog(DLG_PROGRESS, MainWindow(), false);
}

int KVProgressDialog::OnInitDialog()
{
    KVWindow::SetText(GetMessageText(MSG_SETUP_TITLE));
    // All three controls or none: if one is missing, the pointers are cleared, and the null tests
    // in the other methods then skip the controls.
    if (!GetStaticText(m_text, IDC_PROGRESS_TEXT) || !GetPushButton(m_cancel, IDC_PROGRESS_CANCEL, MSG_CANCEL_RUN) ||
        !GetProgressBar(m_bar, IDC_PROGRESS_BAR)) {
        m_text = nullptr;
        m_cancel = nullptr;
        m_bar = nullptr;
        return 0;
    }
    SetRange(m_range);
    Place();
    return 1;
}

bool KVProgressDialog::IsCancelled()
{
    // Pumping comes before the flags are read, because a waiting click on Cancel runs Notify, and
    // so perhaps Cancel, inside this call.
    PumpPendingMessages();
    m_pumped = true;
    m_lastPump = ::GetTickCount();
    if ((m_textWaits && MayPaint(m_textPainted, m_lastTextPaint)) ||
        (m_positionWaits && MayPaint(m_positionPainted, m_lastPositionPaint)))
        Repaint();
    return m_cancelled || (IsEnding() && GetEndCode() == kCancelledCode);
}

bool KVProgressDialog::CancelledBeforeChange()
{
    // A change 4 ms after the last pump reads only the flags; one after 10 ms pumps again. The
    // unsigned difference stays right when GetTickCount wraps.
    if (!m_pumped || ::GetTickCount() - m_lastPump >= kPumpMilliseconds)
        return IsCancelled();
    return m_cancelled || (IsEnding() && GetEndCode() == kCancelledCode);
}

bool KVProgressDialog::MayPaint(bool painted, std::uint32_t lastPaint)
{
    return !painted || ::GetTickCount() - lastPaint >= kRepaintMilliseconds;
}

void KVProgressDialog::Repaint()
{
    if (m_textWaits && m_text) {
        m_text->SetText(m_waitingText);
        m_textPainted = true;
        m_lastTextPaint = ::GetTickCount();
    }
    if (m_positionWaits && m_bar) {
        m_bar->SetPos(static_cast<std::int32_t>(m_position));
        m_positionPainted = true;
        m_lastPositionPaint = ::GetTickCount();
    }
    m_textWaits = m_positionWaits = false;
    m_waitingText.Empty();
    if (m_timerSet) {
        if (const HWND window = WindowOf(*this))
            ::KillTimer(window, kRepaintTimer);
        m_timerSet = false;
    }
}

void KVProgressDialog::RepaintLater()
{
    if (m_timerSet)
        return;
    // If SetTimer fails, the flag stays false and the next early change tries again.
    if (const HWND window = WindowOf(*this))
        m_timerSet = ::SetTimer(window, kRepaintTimer, kRepaintMilliseconds, RepaintNow) != 0;
}

void KVProgressDialog::SetPosition(unsigned position)
{
    if (CancelledBeforeChange())
        return;
    m_position = std::min(position, m_range);
    if (m_bar) {
        m_positionWaits = true;
        if (MayPaint(m_positionPainted, m_lastPositionPaint))
            Repaint();
        else
            RepaintLater();
    }
    // The first billboard needs no distance, since no switch time is set yet. Later ones must meet
    // both limits: with a step of 250 and the last switch at 100, the bar must reach 350 and ten
    // seconds must have passed.
    if (m_position - m_lastSwitchPosition < m_switchStep && m_lastSwitchTime != 0)
        return;
    const std::uint32_t now = g_clock();
    if (now - m_lastSwitchTime < kBillboardSeconds)
        return;
    if (m_billboards.GetSize() == 0)
        return;
    // Tested before the queue is touched: ShowNextBillboard uses the background window without a
    // test, and when there is none the billboard stays queued.
    CSplashWnd* const splash = GetSplashWindow();
    if (!splash)
        return;
    ShowNextBillboard();
    m_lastSwitchTime = now;
    m_lastSwitchPosition = m_position;
}

void KVProgressDialog::ShowNextBillboard()
{
    KVBillboard* const next = static_cast<KVBillboard*>(m_billboards.GetAt(0));
    m_billboards.RemoveAt(0);
    const std::int32_t mode = next->GetMode();
    // The image is taken before the entry is deleted, or the entry's destructor would free it.
    CImageList* const image = next->TakeImage();
    delete next;
    GetSplashWindow()->ShowBillboard(image, mode);
}

void KVProgressDialog::SetRange(unsigned range)
{
    m_range = range;
    if (m_bar) {
        m_bar->SetRange(0, static_cast<std::int32_t>(std::min<unsigned>(range, 0x7FFFFFFF)));
        // The new range may place the bar's own position elsewhere.
        if (m_positionWaits)
            Repaint();
    }
}

void KVProgressDialog::SetText(const KVString& text)
{
    if (CancelledBeforeChange() || !m_text)
        return;
    m_waitingText = text;
    m_textWaits = true;
    if (MayPaint(m_textPainted, m_lastTextPaint))
        Repaint();
    else
        RepaintLater();
}

void KVProgressDialog::EnableCancel(bool enable)
{
    if (m_cancel)
        m_cancel->Enable(enable ? 1 : 0);
}

void KVProgressDialog::AddBillboard(CImageList* image, std::int32_t mode)
{
    m_billboards.Add(new KVBillboard(image, mode));
    // Spreads the rest of the range over the queue, with one more share once a switch has happened
    // past position 0. With range 1000 and position 0, the fourth billboard queued makes the step
    // 250.
    const auto queued = static_cast<std::uint32_t>(m_billboards.GetSize()) + (m_lastSwitchPosition != 0 ? 1 : 0);
    m_switchStep = (m_range - m_position) / queued;
}

void KVProgressDialog::Place()
{
    const HWND window = WindowOf(*this);
    if (!window)
        return;
    if (CWnd* const main = MainWindow(); main && main->m_hWnd) {
        RECT own, frame;
        ::GetWindowRect(window, &own);
        ::GetWindowRect(main->m_hWnd, &frame);
        // Moves the window by the distance between the two centres: own 100 to 500 and frame 0 to
        // 1000 give 100 + (1000 - 600) / 2 = 300, so it spans 300 to 700. Its lower edge ends 5
        // pixels above the frame's.
        const int left = own.left + ((frame.left + frame.right) - (own.left + own.right)) / 2;
        const int top = frame.bottom - 5 - (own.bottom - own.top);
        ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    }
    ::ShowWindow(window, SW_SHOW);
}

void KVProgressDialog::Cancel()
{
    m_cancelled = true;
    End(kCancelledCode);
    if (const HWND window = WindowOf(*this))
        ::ShowWindow(window, SW_HIDE);
}

int KVProgressDialog::Notify(KVControlNotification* notification)
{
    if (!notification || notification->GetCode() != kButtonClicked ||
        notification->GetControlId() != IDC_PROGRESS_CANCEL)
        return 1;
    // While the question is open the flag is 0, so RestoreProgressWindow leaves the window alone.
    // It must be 1 again before the call below, which would otherwise return at once; after a
    // cancel it stays 0.
    SetProgressShown(0);
    if (AskQuestion(GetMessageText(MSG_CANCEL_QUESTION), MSG_GO_ON, MSG_STOP_SETUP)) {
        SetProgressShown(1);
        RestoreProgressWindow();
    } else {
        Cancel();
    }
    return 1;
}
