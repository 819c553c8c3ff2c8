#include "gui/controls/entry_controls.h"

#include "gui/controls/date_time_window.h"
#include "gui/controls/spinner_window.h"

KV_IMPLEMENT_CLASS(KVDateTimeCtrl, KVControl, KVCreateObject<KVDateTimeCtrl>)
KV_IMPLEMENT_CLASS(KVSpinner, KVEditText, KVCreateObject<KVSpinner>)

namespace {

// The id of the arrows beside a spinner.
constexpr unsigned kArrowsId = 100;

} // namespace

CGUIDateTimeCtrl* KVDateTimeCtrl::Window() const
{
    CWnd* const window = GetWindow();
    return window && window->m_hWnd && window->IsKindOf(&CGUIDateTimeCtrl::classCGUIDateTimeCtrl)
               ? static_cast<CGUIDateTimeCtrl*>(window)
               : nullptr;
}

int KVDateTimeCtrl::SetStyle(unsigned short options)
{
    CGUIDateTimeCtrl* const window = Window();
    if (!window)
        return 0;
    window->SetOptions(options);
    return 1;
}

int KVDateTimeCtrl::SetDate(const KVDate& date)
{
    CGUIDateTimeCtrl* const window = Window();
    return window ? window->SetDate(date) : 0;
}

int KVDateTimeCtrl::GetDate(KVDate& out)
{
    const CGUIDateTimeCtrl* const window = Window();
    return window ? window->GetDate(out) : 0;
}

int KVDateTimeCtrl::SetTime(const KVTime& time, KVTimeZoneBase* zone)
{
    CGUIDateTimeCtrl* const window = Window();
    return window ? window->SetTime(time, zone) : 0;
}

int KVDateTimeCtrl::GetTime(const KVDate& datePart, KVTime& out, KVTimeZoneBase* zone)
{
    const CGUIDateTimeCtrl* const window = Window();
    return window ? window->GetTime(datePart, out, zone) : 0;
}

CGUISpinner* KVSpinner::Spinner() const
{
    CWnd* const window = GetWindow();
    return window && window->m_hWnd && window->IsKindOf(&CGUISpinner::classCGUISpinner)
               ? static_cast<CGUISpinner*>(window)
               : nullptr;
}

void KVSpinner::OnAttach()
{
    CGUISpinner* const spinner = Spinner();
    // A spinner bound again keeps the arrows that it has.
    m_hasArrows = spinner && spinner->GetBuddy() ? 1 : 0;
    if (!spinner || m_hasArrows)
        return;
    auto* arrows = new CSpinButtonCtrl;
    spinner->SetBuddy(arrows);
    const HWND parent = ::GetParent(spinner->m_hWnd);
    RECT place = spinner->GetWindowRect();
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    const int width = ::GetSystemMetrics(SM_CXHSCROLL);
    const int oldRight = place.right;
    place.right -= width;
    spinner->MoveWindow(place, true);
    const RECT strip{place.right, place.top, oldRight, place.bottom};
    // The buddy writes plain numbers, which the spinner can read back.
    const DWORD style = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    if (!arrows->Create(style, strip, CWnd::FromHandle(parent), kArrowsId)) {
        spinner->SetBuddy(nullptr);
        delete arrows;
        return;
    }
    arrows->SetBuddy(spinner);
    spinner->SyncBuddy(kSyncStep | kSyncRange | kSyncPosition);
    m_hasArrows = 1;
}

short KVSpinner::GetLimit()
{
    const CGUISpinner* const spinner = Spinner();
    return spinner ? spinner->m_limit : -1;
}

void KVSpinner::SetLimit(short limit)
{
    CGUISpinner* const spinner = Spinner();
    if (!spinner)
        return;
    spinner->m_limit = limit;
    spinner->LimitText(limit == -1 ? 0 : static_cast<unsigned short>(limit));
}

void KVSpinner::SetAllowedChars(const KVString& characters)
{
    if (CGUISpinner* const spinner = Spinner())
        spinner->m_allowed = characters;
}

void KVSpinner::SetForbiddenChars(const KVString& characters)
{
    if (CGUISpinner* const spinner = Spinner())
        spinner->m_forbidden = characters;
}

void KVSpinner::SetStep(double step)
{
    if (CGUISpinner* const spinner = Spinner())
        spinner->SetStep(step);
}

double KVSpinner::GetStep()
{
    const CGUISpinner* const spinner = Spinner();
    return spinner ? spinner->GetStep() : 0.0;
}

void KVSpinner::SetRange(double minimum, double maximum)
{
    if (CGUISpinner* const spinner = Spinner())
        spinner->SetRange(minimum, maximum);
}

void KVSpinner::GetIntRange(int& minimum, int& maximum)
{
    double low = 0, high = 0;
    GetRange(low, high);
    minimum = static_cast<int>(low);
    maximum = static_cast<int>(high);
}

void KVSpinner::GetRange(double& minimum, double& maximum)
{
    if (const CGUISpinner* const spinner = Spinner())
        spinner->GetRange(minimum, maximum);
}

void KVSpinner::SetValue(double value)
{
    if (CGUISpinner* const spinner = Spinner())
        spinner->SetValue(value);
}

void KVSpinner::GetIntValue(int& out)
{
    if (const CGUISpinner* const spinner = Spinner())
        out = spinner->GetIntValue();
}

void KVSpinner::GetValue(double& out)
{
    if (const CGUISpinner* const spinner = Spinner())
        out = spinner->GetValue();
}
