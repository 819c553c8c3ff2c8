/*
 * Keeps a stored number in step with the digits that an edit shows. Messages that change the text
 * pass through WindowProc, which filters typed and set text, lets CEdit apply the change and then
 * has CheckValue read the text back, store a number in range and notify the parent. Calls from the
 * program go the other way: they store the step, range or value first and then pass it to the
 * up-down through SyncBuddy. SetValue leaves the text alone, so the two can differ until the focus
 * leaves.
 */
#include "gui/controls/spinner_window.h"

#include "gui/controls/control.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const CRuntimeClass CGUISpinner::classCGUISpinner =
    windowing::CreatableClass<CGUISpinner>("CGUISpinner", &CEdit::classCEdit);

const CRuntimeClass* CGUISpinner::GetRuntimeClass() const
{
    return &classCGUISpinner;
}

int IntegerTextLength(long long number)
{
    // The loop divides an unsigned magnitude, because the smallest long long has no positive
    // counterpart. -100 starts at 2, for the sign and one digit, and two divisions bring it to 4.
    int length = number < 0 ? 2 : 1;
    for (unsigned long long rest = number < 0 ? 0ULL - static_cast<unsigned long long>(number) : number; rest >= 10;
         rest /= 10)
        ++length;
    return length;
}

std::string SpinnerText(const char* text)
{
    std::string kept;
    if (!text)
        return kept;
    // The bound counts characters looked at, not characters kept: "a1-2" gives "1-2", and a digit
    // in the 32nd place is dropped even if all before it were letters.
    for (std::size_t i = 0; i < 31 && text[i]; ++i)
        if ((text[i] >= '0' && text[i] <= '9') || text[i] == '-')
            kept += text[i];
    return kept;
}

namespace {

std::string IntegerText(double value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
    return text;
}

} // namespace

CGUISpinner::~CGUISpinner()
{
    delete m_buddy;
}

void CGUISpinner::SetStep(double step)
{
    m_step = step;
    SyncBuddy(kSyncStep);
}

void CGUISpinner::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    SyncBuddy(kSyncRange);
    // The lower bound can be the longer one: -1000 to 50 needs 5 characters, 0 to 100 needs 3.
    const int longer = std::max(IntegerTextLength(static_cast<long long>(minimum)),
                                IntegerTextLength(static_cast<long long>(maximum)));
    if (m_hWnd)
        LimitText(longer);
}

void CGUISpinner::GetRange(double& minimum, double& maximum) const
{
    minimum = m_minimum;
    maximum = m_maximum;
}

void CGUISpinner::SetValue(double value)
{
    m_value = value;
    SyncBuddy(kSyncPosition);
}

void CGUISpinner::SyncBuddy(unsigned what)
{
    if (!m_buddy || !m_buddy->m_hWnd)
        return;
    if (what & kSyncStep) {
        UDACCEL accel{0, static_cast<UINT>(static_cast<int>(m_step))};
        m_buddy->SendMessage(UDM_SETACCEL, 1, LPARAM(&accel));
    }
    // The 32-bit forms: the 16-bit ones would cut larger numbers, and the buddy writes back what it holds.
    if (what & kSyncRange)
        m_buddy->SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(static_cast<int>(m_minimum)),
                             static_cast<LPARAM>(static_cast<int>(m_maximum)));
    if (what & kSyncPosition)
        m_buddy->SendMessage(UDM_SETPOS32, 0, static_cast<LPARAM>(static_cast<int>(m_value)));
}

void CGUISpinner::Report()
{
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = static_cast<UINT>(kNotifySpinnerValue);
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, LPARAM(&header));
}

void CGUISpinner::CheckValue(bool restore)
{
    char text[31] = "";
    ::GetWindowTextA(m_hWnd, text, sizeof text);
    // strtol stops at the first character that cannot belong to the number, so an empty text or a
    // lone minus sign reads as 0, and 0 is stored if the range holds it.
    const long number = std::strtol(text, nullptr, 10);
    const bool inRange = number >= static_cast<long>(m_minimum) && number <= static_cast<long>(m_maximum);
    if (inRange) {
        if (number != m_value) {
            m_value = number;
            Report();
        }
    } else if (restore) {
        SetWindowText(IntegerText(m_value).c_str());
    }
}

LRESULT CGUISpinner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = m_hWnd;
    switch (message) {
    case WM_CHAR: {
        const auto character = static_cast<unsigned>(wParam);
        const bool accepted =
            (character == '-' && m_minimum < 0) || character == '\b' || (character >= '0' && character <= '9');
        if (!accepted)
            return 0;
        // The edit tells its parent of the change from inside this call, and the parent may
        // destroy the spinner there. The handle copied into self lets the code test for that
        // before it uses a member.
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(self))
            CheckValue(false);
        return result;
    }
    case WM_SETTEXT: {
        const std::string kept = SpinnerText(reinterpret_cast<const char*>(lParam));
        const LRESULT result = CEdit::WindowProc(message, wParam, LPARAM(kept.c_str()));
        CheckValue(false);
        return result;
    }
    case WM_PASTE: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        CheckValue(true);
        return result;
    }
    // Every other way the text changes is checked too, so that the value always follows the text.
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        CheckValue(false);
        return result;
    }
    case WM_KEYDOWN: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (wParam == VK_DELETE && ::IsWindow(self))
            CheckValue(false);
        return result;
    }
    case WM_KILLFOCUS:
        // Typing may leave a number out of range in the text. With a range of 0 to 100, typing 500
        // stores 5, then 50, and refuses 500; here the text goes back to 50.
        if (GetWindowText() != IntegerText(m_value))
            SetWindowText(IntegerText(m_value).c_str());
        break;
    case WM_ENABLE:
        if (m_buddy && m_buddy->m_hWnd)
            m_buddy->EnableWindow(wParam != 0);
        break;
    case WM_SHOWWINDOW:
        if (m_buddy && m_buddy->m_hWnd)
            m_buddy->ShowWindow(wParam ? SW_SHOW : SW_HIDE);
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
