/*
 * Drives a system edit by sending messages to the control's item, while the limit and the allowed
 * and forbidden characters are kept in the CGUIEdit bound to it. Positions travel as shorts, and
 * the caret methods are built on GetSel and SetSel.
 */
#include "gui/controls/text_controls.h"

#include "gui/controls/control_windows.h"

KV_IMPLEMENT_CLASS(KVStaticText, KVControl, KVCreateObject<KVStaticText>)
KV_IMPLEMENT_CLASS(KVEditText, KVControl, KVCreateObject<KVEditText>)
KV_IMPLEMENT_CLASS(KVPassEditText, KVEditText, KVCreateObject<KVPassEditText>)

CGUIEdit* KVEditText::Edit() const
{
    // The cast is unchecked, so the bound window has to be a CGUIEdit. The limit and character
    // methods use the result at once and need a bound window.
    return static_cast<CGUIEdit*>(GetWindow());
}

void KVEditText::SetValue(const KVString& text, int notify)
{
    // The former state is put back rather than cleared, so that a caller who has already
    // suppressed the reports keeps them suppressed.
    const bool before = IsEditChangeSuppressed();
    SetEditChangeSuppressed(true);
    ::SetWindowTextA(GetItem(), static_cast<const char*>(text));
    SetEditChangeSuppressed(before);
    if (notify == 1)
        NotifySelf(kEditChanged, 0);
}

void KVEditText::AppendLine(const KVString& text)
{
    const HWND item = GetItem();
    ::SendMessageA(item, WM_SETREDRAW, FALSE, 0);
    WPARAM end = static_cast<WPARAM>(::GetWindowTextLengthA(item));
    ::SendMessageA(item, EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SendMessageA(item, EM_REPLACESEL, FALSE, LPARAM(static_cast<const char*>(text)));
    // The length is read again because the text has just grown. With 10 characters and "abc"
    // added, the line break goes in at 13. Drawing is on again by then, so that last insertion
    // shows the result.
    end = static_cast<WPARAM>(::GetWindowTextLengthA(item));
    ::SendMessageA(item, EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SendMessageA(item, WM_SETREDRAW, TRUE, 0);
    ::SendMessageA(item, EM_REPLACESEL, FALSE, LPARAM("\r\n"));
}

void KVEditText::SetEditable(int editable)
{
    const bool readOnly = (::GetWindowLongPtrA(GetItem(), GWL_STYLE) & ES_READONLY) != 0;
    if (editable == 1 && readOnly)
        ::SendMessageA(GetItem(), EM_SETREADONLY, FALSE, 0);
    else if (editable == 0 && !readOnly)
        ::SendMessageA(GetItem(), EM_SETREADONLY, TRUE, 0);
}

short KVEditText::GetLimit()
{
    return Edit()->m_limit;
}

void KVEditText::SetLimit(short limit)
{
    // The edit takes 0 as its largest limit. Other values are sent as unsigned 16-bit numbers: a
    // limit of 40000 is stored as -25536 but reaches the edit as 40000.
    Edit()->m_limit = limit;
    ::SendMessageA(GetItem(), EM_LIMITTEXT, limit == -1 ? 0 : static_cast<WPARAM>(static_cast<unsigned short>(limit)),
                   0);
}

int KVEditText::GetTextLength()
{
    return ::GetWindowTextLengthA(GetItem());
}

int KVEditText::IsMultiLine()
{
    return (::GetWindowLongPtrA(GetItem(), GWL_STYLE) & ES_MULTILINE) ? 1 : 0;
}

void KVEditText::Freeze(int frozen)
{
    // Only 1 and 0 act, and calls do not nest: one 0 ends any number of 1s. Turning drawing on
    // paints nothing by itself, hence the explicit redraw.
    const HWND item = GetItem();
    if (frozen == 1) {
        ::SendMessageA(item, WM_SETREDRAW, FALSE, 0);
    } else if (frozen == 0) {
        ::SendMessageA(item, WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(item, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void KVEditText::SetAllowedChars(const KVString& characters)
{
    Edit()->m_allowed = characters;
}

void KVEditText::SetForbiddenChars(const KVString& characters)
{
    Edit()->m_forbidden = characters;
}

void KVEditText::SetEditOption(int) {}

void KVEditText::GetSel(short& start, short& end)
{
    DWORD first = 0, last = 0;
    ::SendMessageA(GetItem(), EM_GETSEL, WPARAM(&first), LPARAM(&last));
    start = static_cast<short>(first);
    end = static_cast<short>(last);
}

void KVEditText::SetSel(short start, short end, int scroll)
{
    WPARAM from = static_cast<WPARAM>(start);
    LPARAM to = end;
    if (start == -1 && end == -1) {
        from = 0;
        to = -1;
    }
    ::SendMessageA(GetItem(), EM_SETSEL, from, to);
    if (scroll == 1)
        ::SendMessageA(GetItem(), EM_SCROLLCARET, 0, 0);
}

void KVEditText::ReplaceSel(const KVString& text)
{
    ::SendMessageA(GetItem(), EM_REPLACESEL, FALSE, LPARAM(static_cast<const char*>(text)));
}

void KVEditText::ScrollToCaret()
{
    short start = 0, end = 0;
    GetSel(start, end);
    SetSel(start, end, 1);
}

void KVEditText::ClearSelection()
{
    // A start of -1 takes the selection away; 0xFFFF would select everything.
    ::SendMessageA(GetItem(), EM_SETSEL, static_cast<WPARAM>(-1), 0);
}

void KVEditText::SetCaret(short position)
{
    // A position of -1 becomes the pair (-1, -1), which SetSel takes as a request to select
    // everything.
    SetSel(position, position, 1);
}

std::uint32_t KVEditText::GetCaret()
{
    short start = 0, end = 0;
    GetSel(start, end);
    // The cast to 16 unsigned bits keeps a negative short from spreading its sign into the upper
    // half. An end of 5 gives 0x00050005.
    const auto half = static_cast<std::uint16_t>(end);
    return (std::uint32_t(half) << 16) | half;
}
