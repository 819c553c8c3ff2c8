/*
 * Lays out, draws and operates a row of nails that scrolls by whole nails. Changes to texts,
 * images or the list of nails mark the layout as stale, and the next method that needs positions
 * measures them again; drawing and hit testing both go through NailRect, which combines these
 * positions with the first visible nail and the arrows. WindowProc turns mouse input into
 * scrolling, a new current nail or a drag that ends in MoveSelected. The parent is told through
 * synchronous messages, during which it may refuse, change the strip or destroy it, so state has
 * to be tested again afterwards.
 */
#include "gui/controls/tool_nails.h"

#include "gui/controls/control.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"

#include <algorithm>

const CRuntimeClass CToolNails::classCToolNails = windowing::CreatableClass<CToolNails>("CToolNails", &CWnd::classCWnd);

const CRuntimeClass* CToolNails::GetRuntimeClass() const
{
    return &classCToolNails;
}

namespace {

// Separate ids let a timer message be matched with the kind of tracking in progress: 1 for a held
// arrow, 2 for a drag.
constexpr UINT_PTR kArrowTimer = 1;
constexpr UINT_PTR kDragTimer = 2;
// In milliseconds, so a held arrow scrolls four nails a second.
constexpr unsigned kTrackingPeriod = 250;
// The band lies outside the client area. WM_NCCALCSIZE reserves it, PaintBand draws lines in its
// rows 0 to 3, and the parent's layout adds it to the strip's height, so these places depend on
// one another.
constexpr int kBandHeight = 4;

// The system's scroll-arrow bitmaps: inactive, pressed and normal, left and right.
enum : unsigned short {
    kLeftArrowInactive = 32734,
    kRightArrowInactive = 32735,
    kLeftArrowPressed = 32740,
    kRightArrowPressed = 32741,
    kLeftArrow = 32750,
    kRightArrow = 32751,
};

void Fill(CDC& dc, int x, int y, int width, int height, COLORREF colour)
{
    // Very narrow nails make the callers' widths negative: DrawOutline asks for w - 4, which is -1
    // for a nail 3 pixels wide.
    if (width > 0 && height > 0)
        dc.FillSolidRect(RECT{x, y, x + width, y + height}, colour);
}

COLORREF DarkColour()
{
    return ::GetSysColor(GetPlatformId() >= kPlatformWindows95 ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
}

void DrawOutline(CDC& dc, const RECT& r, bool top)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    const COLORREF white = RGB(255, 255, 255), light = ::GetSysColor(COLOR_BTNHIGHLIGHT),
                   shadow = ::GetSysColor(COLOR_BTNSHADOW), dark = DarkColour();
    // Docked at the top, the lower side stays open towards the band and the upper corners are cut.
    // For a nail of 40 by 20 pixels the top line starts 2 pixels in and is 36 long, and the side
    // lines start 2 pixels down and are 18 long.
    if (top) {
        Fill(dc, r.left, r.top + 2, 1, h - 2, white);
        Fill(dc, r.left + 1, r.top + 1, 1, 1, white);
        Fill(dc, r.left + 2, r.top, w - 4, 1, white);
        Fill(dc, r.left + 1, r.top + 2, 1, h - 2, light);
        Fill(dc, r.left + 2, r.top + 1, w - 4, 1, light);
        Fill(dc, r.right - 2, r.top + 1, 1, 1, dark);
        Fill(dc, r.right - 1, r.top + 2, 1, h - 2, dark);
        Fill(dc, r.right - 2, r.top + 2, 1, h - 2, shadow);
        return;
    }
    // Docked at the bottom, the band is above, so the upper side stays open and the lower corners
    // are cut.
    Fill(dc, r.left, r.top, 1, h - 2, light);
    Fill(dc, r.left + 1, r.bottom - 3, 1, 2, shadow);
    Fill(dc, r.left + 1, r.bottom - 2, w - 3, 1, shadow);
    Fill(dc, r.right - 3, r.bottom - 3, 2, 1, shadow);
    Fill(dc, r.right - 2, r.top, 1, h - 2, shadow);
    Fill(dc, r.left + 2, r.bottom - 1, w - 4, 1, dark);
    Fill(dc, r.right - 2, r.bottom - 2, 1, 1, dark);
    Fill(dc, r.right - 1, r.top, 1, h - 2, dark);
}

HFONT NormalFont()
{
    // A stock font belongs to the system, so it is never deleted here.
    return static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
}

} // namespace

bool RegisterToolNailsClass()
{
    WNDCLASSA windowClass{};
    // CS_DBLCLKS is what makes the system send the double clicks that WindowProc reports. The
    // redraw styles repaint the whole client area when its size changes.
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    // The class itself has only default behaviour; a window of it acts as a strip once a
    // CToolNails is attached to it.
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kToolNailsClass;
    // Create registers on each call, so a class that exists already counts as success.
    return ::RegisterClassA(&windowClass) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

CToolNails::CToolNails() = default;

CToolNails::~CToolNails()
{
    // The list is the strip's to delete only if neither the flag given to SetImageList nor the
    // style bit calls it shared.
    if (!m_sharedImageList && !(m_style & kNailsSharedImages))
        delete m_imageList;
}

bool CToolNails::Create(CWnd* parent, DWORD style, unsigned id)
{
    if (!RegisterToolNailsClass())
        return false;
    if (!CWnd::Create(kToolNailsClass, "", style | WS_CHILD, RECT{}, parent, id))
        return false;
    // Messages sent during creation still saw the former style. SetDocking therefore follows, to
    // have the frame computed again with the band on the requested side.
    m_style = style;
    SetDocking(style & kNailsDockMask);
    return true;
}

void CToolNails::PreSubclassWindow()
{
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

CNail* CToolNails::GetNail(int index) const
{
    // Null for an index outside the list, -1 included, so a result of NailAt can be passed in
    // untested.
    return Valid(index) ? m_nails[static_cast<std::size_t>(index)].get() : nullptr;
}

int CToolNails::AddNail(const char* text, std::uint32_t data, int image, std::uint32_t helpId)
{
    return InsertNail(text, -1, data, image, helpId);
}

int CToolNails::InsertNail(const char* text, int index, std::uint32_t data, int image, std::uint32_t helpId)
{
    auto nail = std::make_unique<CNail>();
    nail->m_text = text ? text : "";
    nail->m_data = data;
    nail->m_image = image;
    nail->m_helpId = helpId;
    // Past the end is the end: no empty entries in between.
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_nails.insert(m_nails.begin() + index, std::move(nail));
    // The current nail keeps its status when it is pushed to the right. With nail 2 current,
    // inserting at 1 or at 2 makes it 3; inserting at 3 leaves it. A current of -1 is never
    // raised.
    if (m_current >= index)
        ++m_current;
    m_layoutNeeded = true;
    if (m_hWnd)
        Invalidate();
    return index;
}

void CToolNails::SetNailText(int index, const char* text)
{
    CNail* const nail = GetNail(index);
    if (!nail)
        return;
    nail->m_text = text ? text : "";
    // A new text changes the width of its nail and so the position of those after it. The frame is
    // redrawn too, because the gap in the band follows the current nail.
    m_layoutNeeded = true;
    if (m_hWnd) {
        Invalidate();
        RedrawFrame();
    }
}

void CToolNails::SetNailImage(int index, int image)
{
    if (CNail* const nail = GetNail(index)) {
        nail->m_image = image;
        // One nail is enough here: widths depend on the icon size of the list, not on which image
        // a nail shows.
        RepaintNail(index);
    }
}

void CToolNails::Select(int index, bool selected)
{
    CNail* const nail = GetNail(index);
    // Leaving early when nothing changes keeps m_selCount equal to the number of selected nails.
    // Nothing is repainted here; that is up to the caller.
    if (!nail || (nail->m_selected != 0) == selected)
        return;
    nail->m_selected = selected ? 1 : 0;
    m_selCount += selected ? 1 : -1;
}

void CToolNails::DeselectAll()
{
    for (auto& nail : m_nails)
        nail->m_selected = 0;
    m_selCount = 0;
}

void CToolNails::SetImageList(CImageList* list, bool shared)
{
    // Comparing the pointers first keeps a list that is set a second time from being deleted while
    // it goes on being used.
    if (m_imageList != list && !m_sharedImageList && !(m_style & kNailsSharedImages))
        delete m_imageList;
    m_imageList = list;
    m_sharedImageList = shared;
    m_layoutNeeded = true;
    if (m_hWnd)
        Invalidate();
}

void CToolNails::SetDocking(std::uint32_t docking)
{
    // Only the dock bits are replaced; the other style bits, such as the one for shared images,
    // stay.
    m_style = (m_style & ~kNailsDockMask) | (docking & kNailsDockMask);
    if (m_hWnd) {
        // The band moves to the other side.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        Invalidate();
    }
}

HFONT CToolNails::BoldFont()
{
    // Made on first use and then kept. FontFor is const and cannot make it, so it falls back to
    // the normal font until Layout or StripHeight has run.
    if (!m_bold.GetSafeHandle()) {
        LOGFONTA font{};
        ::GetObjectA(NormalFont(), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        m_bold.CreateFontIndirect(font);
    }
    return m_bold;
}

HFONT CToolNails::FontFor(int index) const
{
    const CNail* const nail = GetNail(index);
    const bool bold = index == m_current || (m_multiSelect && nail && nail->m_selected);
    return bold && m_bold.GetSafeHandle() ? static_cast<HFONT>(m_bold) : NormalFont();
}

void CToolNails::Layout(CDC& dc)
{
    // Every nail is measured in bold, even if it is drawn in the normal font, so that widths stay
    // the same when another nail becomes current or selected.
    const HGDIOBJ old = dc.SelectObject(BoldFont());
    int imageWidth = 0, imageHeight = 0;
    if (m_imageList && m_imageList->GetSafeHandle())
        m_imageList->GetIconSize(imageWidth, imageHeight);
    // The 6 pixels are the 3 on either side of the image in PaintNail. A text 40 wide, an icon 16
    // wide and blanks 8 wide make a nail of 40 + 22 + 8 = 70.
    if (imageWidth != 0)
        imageWidth += 6;
    const int blanks = dc.GetTextExtent("  ", 2).cx;
    int total = 0;
    for (auto& nail : m_nails) {
        // Positions count from the start of the first nail, not from the window's edge; NailRect
        // adds scrolling and arrows.
        nail->m_position = total;
        nail->m_width =
            dc.GetTextExtent(nail->m_text.c_str(), static_cast<int>(nail->m_text.size())).cx + imageWidth + blanks;
        total += nail->m_width;
    }
    m_totalWidth = total;
    m_layoutNeeded = false;
    dc.SelectObject(old);
}

void CToolNails::LayoutNow()
{
    if (!m_layoutNeeded)
        return;
    if (m_hWnd) {
        CClientDC dc(m_hWnd);
        Layout(dc);
    } else {
        // Without a window the screen serves for measuring. Its context is detached before the
        // release, so that the CDC object does not dispose of it as well.
        CDC dc(::GetDC(nullptr));
        Layout(dc);
        ::ReleaseDC(nullptr, dc.Detach());
    }
}

int CToolNails::StripHeight()
{
    CDC dc(::GetDC(nullptr));
    const HGDIOBJ old = dc.SelectObject(BoldFont());
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(metrics);
    dc.SelectObject(old);
    ::ReleaseDC(nullptr, dc.Detach());
    int imageWidth = 0, imageHeight = 0;
    if (m_imageList && m_imageList->GetSafeHandle())
        m_imageList->GetIconSize(imageWidth, imageHeight);
    // The tallest of text, image and arrow decides. Text 16 high, an icon of 16 and arrows of 17
    // give 20, and 25 with the 5 added below. The band is not part of this height.
    const int height =
        std::max({static_cast<int>(metrics.tmHeight) + 4, imageHeight, ::GetSystemMetrics(SM_CYHSCROLL)});
    return height + 5;
}

bool CToolNails::CanScrollLeft()
{
    return m_firstVisible > 0;
}

bool CToolNails::CanScrollRight()
{
    LayoutNow();
    // Scrolling ends when the last nail is the first one shown, even if that nail is wider than
    // the window.
    if (!Valid(m_firstVisible) || m_firstVisible == GetCount() - 1)
        return false;
    const int client = m_hWnd ? GetClientRect().Width() : 0;
    // With 500 pixels of nails, the first visible one at 100 and a client width of 300, 400 pixels
    // remain and scrolling is possible. The arrows' width cannot be taken off here, because
    // ArrowsWidth itself calls this method.
    return client < m_totalWidth - m_nails[static_cast<std::size_t>(m_firstVisible)]->m_position;
}

int CToolNails::ArrowsWidth()
{
    // The two arrows come and go together, and they take their room at the left end of the strip.
    return CanScrollLeft() || CanScrollRight() ? 2 * ::GetSystemMetrics(SM_CXHSCROLL) : 0;
}

RECT CToolNails::NailRect(int index)
{
    LayoutNow();
    const CNail* const nail = GetNail(index);
    if (!nail)
        return {};
    // Moves the first visible nail to just behind the arrows. With arrows 34 wide and that nail at
    // 70, the shift is -36, so a nail at 70 that is 50 wide covers 34 to 84.
    const int shift = ArrowsWidth() - (Valid(m_firstVisible) ? GetNail(m_firstVisible)->m_position : 0);
    const int height = m_hWnd ? GetClientRect().Height() : 0;
    const bool top = (m_style & kNailsDockMask) != kNailsAtBottom;
    RECT rect{nail->m_position + shift, top ? 2 : 0, nail->m_position + nail->m_width + shift,
              top ? height : height - 2};
    // The current nail stands out by 2 pixels on its closed side and covers 1 pixel of its left
    // neighbour. The first visible nail has no such neighbour on show, so it keeps its left edge.
    if (index == m_current) {
        if (top)
            rect.top = 0;
        else
            rect.bottom += 2;
        if (index != m_firstVisible)
            rect.left -= 1;
    }
    return rect;
}

int CToolNails::NailAt(POINT point)
{
    if (point.x < ArrowsWidth())
        return -1;
    // Where the current nail overlaps its left neighbour by a pixel, the search from the left
    // finds the neighbour. A point below the strip still finds a nail; one above it does not.
    for (int index = m_firstVisible; index < GetCount(); ++index) {
        const RECT rect = NailRect(index);
        if (point.x >= rect.left && point.x < rect.right && point.y >= 0)
            return index;
    }
    return -1;
}

int CToolNails::ArrowAt(POINT point)
{
    if (ArrowsWidth() == 0)
        return -1;
    const int width = ::GetSystemMetrics(SM_CXHSCROLL);
    if (point.x < 0 || point.x >= 2 * width)
        return -1;
    // With arrows 17 wide, x from 0 to 16 is the left one and 17 to 33 the right one. The height
    // of the point is not looked at.
    return point.x < width ? kScrollNailsLeft : kScrollNailsRight;
}

void CToolNails::RepaintNail(int index)
{
    if (!m_hWnd || !Valid(index))
        return;
    RECT rect = NailRect(index);
    // One more pixel on the left and the full height cover the larger outline of a current nail,
    // so its remains go when it stops being current.
    rect.left -= 1;
    rect.top = 0;
    rect.bottom = GetClientRect().bottom;
    InvalidateRect(&rect, true);
}

void CToolNails::RedrawFrame()
{
    // The band lies outside the client area and is not reached by Invalidate; RDW_FRAME makes the
    // system send WM_NCPAINT for it.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

LRESULT CToolNails::Notify(int code, NMHDR* header)
{
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header->code = static_cast<UINT>(code);
    // The call returns only after the parent has handled the message, so a caller that passes the
    // header of a larger record can then read what the handler wrote into it, such as allow.
    return ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header->idFrom, LPARAM(header));
}

void CToolNails::NotifyPlain(int code)
{
    NMHDR header{};
    Notify(code, &header);
}

int CToolNails::EnsureVisible(int index)
{
    if (!Valid(index))
        return 0;
    LayoutNow();
    const int before = m_firstVisible;
    if (index < m_firstVisible) {
        // A nail on the left becomes the first one shown.
        m_firstVisible = index;
    } else {
        const int client = m_hWnd ? GetClientRect().Width() : 0;
        const CNail* const nail = GetNail(index);
        // Scrolls right by one nail at a time until the nail's right end fits, at most until the
        // nail is the first one shown. With 266 pixels left beside the arrows, positions 0, 70 and
        // 140 and a nail ending at 380, the widths are 380, 310 and 240, so the third nail becomes
        // the first visible.
        while (m_firstVisible < index &&
               nail->m_position + nail->m_width - GetNail(m_firstVisible)->m_position > client - ArrowsWidth())
            ++m_firstVisible;
    }
    // An answer of 1 means that the whole strip has moved and has to be repainted by the caller.
    return m_firstVisible != before;
}

int CToolNails::SetCurrent(int index, int notify)
{
    if (index != -1 && !Valid(index))
        return 0;
    // Choosing the current nail again answers 0 and sends nothing, just like a refusal.
    if (index == m_current)
        return 0;
    if (notify) {
        KVNailChange change{};
        change.oldCurrent = static_cast<std::int16_t>(m_current);
        change.newCurrent = static_cast<std::int16_t>(index);
        // Allowed in advance, so a parent that ignores the message permits the change. With notify
        // set, a strip without a window gets 0, because the window test below fails.
        change.allow = 1;
        Notify(kNotifyNailChanging, &change.header);
        // The handler may have refused, or changed the strip under the change.
        if (!change.allow || !::IsWindow(m_hWnd) || (index != -1 && !Valid(index)))
            return 0;
    }
    // The old nail is repainted while it is still current, since NailRect gives the larger outline
    // only for the current one.
    RepaintNail(m_current);
    if (index == -1) {
        DeselectAll();
        m_current = -1;
        if (m_hWnd)
            Invalidate();
    } else {
        CNail* const nail = GetNail(index);
        // A nail that is part of a selection keeps the others selected, so that a group can be
        // dragged by any of its members. If it was not selected, or if all nails were, only this
        // one remains.
        if (!nail->m_selected || m_selCount == GetCount()) {
            DeselectAll();
            if (m_hWnd)
                Invalidate();
        }
        Select(index, true);
        m_current = index;
        if (EnsureVisible(index)) {
            if (m_hWnd)
                Invalidate();
        } else {
            RepaintNail(index);
        }
    }
    RedrawFrame();
    if (notify)
        NotifyPlain(NM_CLICK);
    return 1;
}

int CToolNails::RemoveNails(int count, const int* indexes)
{
    std::vector<int> doomed;
    for (int i = 0; i < count && indexes; ++i)
        if (Valid(indexes[i]))
            doomed.push_back(indexes[i]);
    std::sort(doomed.begin(), doomed.end());
    // Sorted and without duplicates: indexes 3, 9, 1, 3 on a strip of 5 nails become 1 and 3. A
    // duplicate would otherwise remove a neighbour as well.
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    if (doomed.empty())
        return 0;
    if (std::binary_search(doomed.begin(), doomed.end(), m_current)) {
        SetCurrent(-1, 1);
        // A removed nail cannot stay current, whatever the parent answered.
        m_current = -1;
    }
    const int before = m_current;
    int current = m_current;
    // Going from the highest index down keeps the lower ones valid. If nail 4 is current and 1 and
    // 3 go, it ends up as 2. Each nail is deselected first so that the count stays right.
    for (auto at = doomed.rbegin(); at != doomed.rend(); ++at) {
        Select(*at, false);
        m_nails.erase(m_nails.begin() + *at);
        if (current > *at)
            --current;
    }
    m_firstVisible = std::clamp(m_firstVisible, 0, std::max(GetCount() - 1, 0));
    m_layoutNeeded = true;
    LayoutNow();
    if (current != before) {
        // The same nail under its new index, told as a new current nail.
        m_current = -1;
        // SetCurrent does nothing for an index that is current already, hence the -1 before it. If
        // the parent refuses, or there is no window to ask through, the index is set directly,
        // since the nail has moved in any case.
        if (!SetCurrent(current, 1))
            m_current = current;
    }
    if (m_hWnd) {
        Invalidate();
        RedrawFrame();
    }
    return 1;
}

int CToolNails::MoveSelected(int origin, int drop, int after)
{
    if (drop < 0 || drop == origin || !Valid(drop))
        return 0;
    // The selected indexes, and the place of the current nail among them, are recorded first,
    // because SetCurrent(-1, 0) below clears the whole selection.
    std::vector<int> chosen;
    int currentAt = -1;
    for (int index = 0; index < GetCount(); ++index)
        if (m_nails[static_cast<std::size_t>(index)]->m_selected) {
            if (index == m_current)
                currentAt = static_cast<int>(chosen.size());
            chosen.push_back(index);
        }
    SetCurrent(-1, 0);
    int insertAt = drop + (after ? 1 : 0);
    std::vector<std::unique_ptr<CNail>> moving;
    // Takes the nails out from the right, putting each in front of those already taken, which
    // keeps their order. For A B C D E with B and D selected, dropped after E, the insertion point
    // falls from 5 to 3 and the result is A C E B D.
    for (auto at = chosen.rbegin(); at != chosen.rend(); ++at) {
        moving.insert(moving.begin(), std::move(m_nails[static_cast<std::size_t>(*at)]));
        m_nails.erase(m_nails.begin() + *at);
        if (*at < insertAt)
            --insertAt;
    }
    for (std::size_t i = 0; i < moving.size(); ++i) {
        m_nails.insert(m_nails.begin() + insertAt + static_cast<int>(i), std::move(moving[i]));
        Select(insertAt + static_cast<int>(i), true);
    }
    // The current nail keeps its place within the moved block. The parent is not asked; the mouse
    // handler reports the move as a whole.
    if (currentAt >= 0)
        SetCurrent(insertAt + currentAt, 0);
    m_layoutNeeded = true;
    if (m_hWnd) {
        Invalidate();
        RedrawFrame();
    }
    return 1;
}

void CToolNails::Scroll(int code)
{
    LayoutNow();
    if (code == kScrollNailsRight && CanScrollRight())
        ++m_firstVisible;
    else if (code == kScrollNailsLeft && CanScrollLeft())
        --m_firstVisible;
    else
        return;
    if (m_hWnd) {
        // The arrows may come or go with the step, so the whole strip is drawn again.
        Invalidate();
        RedrawFrame();
        // Paints at once, so that each step of a held arrow is seen before the next timer message.
        UpdateWindow();
    }
}

void CToolNails::PaintArrows(CDC& dc)
{
    const int width = ::GetSystemMetrics(SM_CXHSCROLL), height = ::GetSystemMetrics(SM_CYHSCROLL);
    const int bottom = GetClientRect().bottom;
    const bool left = CanScrollLeft(), right = CanScrollRight();
    const bool heldLeft = m_tracking == 1 && m_arrowPressed && m_trackOrigin == kScrollNailsLeft;
    const bool heldRight = m_tracking == 1 && m_arrowPressed && m_trackOrigin == kScrollNailsRight;
    const unsigned short bitmaps[2] = {!left      ? kLeftArrowInactive
                                       : heldLeft ? kLeftArrowPressed
                                                  : kLeftArrow,
                                       !right      ? kRightArrowInactive
                                       : heldRight ? kRightArrowPressed
                                                   : kRightArrow};
    for (int arrow = 0; arrow < 2; ++arrow) {
        CBitmap bitmap;
        const RECT place{arrow * width, bottom - height, (arrow + 1) * width, bottom};
        // If the system bitmap cannot be loaded, the arrow is drawn by the system instead, without
        // a pressed look.
        if (!bitmap.LoadOEMBitmap(bitmaps[arrow])) {
            ::DrawFrameControl(dc, const_cast<RECT*>(&place), DFC_SCROLL,
                               (arrow ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT) |
                                   ((arrow ? !right : !left) ? DFCS_INACTIVE : 0));
            continue;
        }
        CDC memory;
        memory.CreateCompatibleDC(dc);
        const HGDIOBJ old = memory.SelectObject(bitmap);
        const CSize size = bitmap.GetSize();
        dc.StretchBlt(place.left, place.top, width, height, memory, 0, 0, size.cx, size.cy, SRCCOPY);
        // A bitmap cannot be deleted while a context holds it, so it is taken out before both
        // objects end.
        memory.SelectObject(old);
    }
}

void CToolNails::PaintNail(CDC& dc, int index)
{
    const CNail* const nail = GetNail(index);
    const RECT rect = NailRect(index);
    DrawOutline(dc, rect, (m_style & kNailsDockMask) != kNailsAtBottom);
    int textLeft = rect.left + 6;
    if (m_imageList && m_imageList->GetSafeHandle() && nail->m_image >= 0) {
        int width = 0, height = 0;
        m_imageList->GetIconSize(width, height);
        const POINT at{rect.left + 3, rect.top + (rect.bottom - rect.top - height) / 2};
        m_imageList->Draw(dc, nail->m_image, at, ILD_TRANSPARENT);
        // An icon 16 wide puts the text 22 pixels in, which matches what Layout adds for the
        // image. A nail without an image starts its text at 6 but is just as much wider when a
        // list is set.
        textLeft = at.x + width + 3;
    }
    const HGDIOBJ old = dc.SelectObject(FontFor(index));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    RECT text{textLeft, rect.top, rect.right, rect.bottom};
    dc.DrawText(nail->m_text.c_str(), static_cast<int>(nail->m_text.size()), text, DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(old);
}

void CToolNails::OnPaint()
{
    CPaintDC dc(m_hWnd);
    if (m_layoutNeeded)
        Layout(dc);
    const RECT area = dc.m_ps.rcPaint;
    const int arrows = ArrowsWidth();
    if (arrows) {
        const RECT place{0, 0, arrows, GetClientRect().bottom};
        RECT common{};
        // The arrows are drawn first and then cut out of the clipping area, so that no nail can
        // paint over them.
        if (::IntersectRect(&common, &place, &area))
            PaintArrows(dc);
        ::ExcludeClipRect(dc, 0, 0, arrows, place.bottom);
    }
    for (int index = m_firstVisible; index < GetCount(); ++index) {
        const RECT rect = NailRect(index);
        RECT common{};
        if (::IntersectRect(&common, &rect, &area))
            PaintNail(dc, index);
    }
    if (m_tracking == 2) {
        // The marker sits above the nails.
        const RECT marker = DropMarkerRect();
        const int edge = marker.left + 6;
        // The edge is the border between two nails. All three points lie inside DropMarkerRect,
        // which has to enclose them because only that rectangle is invalidated when the marker
        // moves.
        const POINT points[3] = {{edge - 6, marker.top}, {edge + 4, marker.top}, {edge - 1, marker.top + 5}};
        const HBRUSH brush = ::GetSysColorBrush(COLOR_HIGHLIGHT);
        const HGDIOBJ oldBrush = dc.SelectObject(brush);
        const HGDIOBJ oldPen = dc.SelectStockObject(NULL_PEN);
        ::Polygon(dc, points, 3);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
}

RECT CToolNails::DropMarkerRect() const
{
    // NailRect may have to renew the layout and so is not const.
    auto* self = const_cast<CToolNails*>(this);
    if (!Valid(m_dropIndex))
        return {};
    const RECT nail = self->NailRect(m_dropIndex);
    const int edge = m_dropAfter ? nail.right : nail.left;
    const int top = nail.top + 2;
    return RECT{edge - 6, top, edge + 5, top + 6};
}

void CToolNails::DrawDropMarker(bool draw)
{
    if (!m_hWnd || !Valid(m_dropIndex))
        return;
    // Works from the present m_dropIndex and m_dropAfter, so a move of the marker takes a call
    // with false before they change and one with true after.
    const RECT box = DropMarkerRect();
    // Both drawing and erasing go through the next paint.
    InvalidateRect(&box, !draw);
}

void CToolNails::PaintBand()
{
    CWindowDC dc(m_hWnd);
    RECT window = GetWindowRect();
    ::OffsetRect(&window, -window.left, -window.top);
    const bool top = (m_style & kNailsDockMask) != kNailsAtBottom;
    const RECT band =
        top ? RECT{0, window.bottom - kBandHeight, window.right, window.bottom} : RECT{0, 0, window.right, kBandHeight};
    dc.FillRect(band, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT under{};
    if (Valid(m_current)) {
        under = NailRect(m_current);
        // Client and window coordinates differ by the band above the client area at bottom docking.
        ::OffsetRect(&under, 0, top ? 0 : kBandHeight);
    }
    const auto line = [&](int row, COLORREF colour) {
        Fill(dc, 0, band.top + row, window.right, 1, colour);
        // The gap starts where the nail comes out from behind the arrows.
        const int left = std::max<int>(under.left, ArrowsWidth());
        if (Valid(m_current) && under.right > left)
            Fill(dc, left, band.top + row, under.right - left, 1, ::GetSysColor(COLOR_BTNFACE));
    };
    if (top) {
        line(0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
        line(2, ::GetSysColor(COLOR_BTNSHADOW));
        line(3, ::GetSysColor(COLOR_WINDOWFRAME));
        if (GetPlatformId() == kPlatformWin32s)
            line(0, ::GetSysColor(COLOR_WINDOWFRAME));
    }
    if (Valid(m_current) && m_current == m_firstVisible)
        Fill(dc, under.left, band.top, 1, kBandHeight, ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

void CToolNails::StopTracking()
{
    const int was = m_tracking;
    KillTimer(was == 1 ? kArrowTimer : kDragTimer);
    // The marker is erased before m_dropIndex is reset, since its place is worked out from that
    // index.
    if (was == 2)
        DrawDropMarker(false);
    m_tracking = 0;
    m_trackingActive = false;
    m_arrowPressed = false;
    m_dropIndex = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (was == 1)
        Invalidate();
}

void CToolNails::OnLeftDown(POINT point)
{
    if (const int arrow = ArrowAt(point); arrow != -1) {
        if ((arrow == kScrollNailsLeft && !CanScrollLeft()) || (arrow == kScrollNailsRight && !CanScrollRight()))
            return;
        m_tracking = 1;
        m_trackingActive = true;
        m_trackOrigin = arrow;
        m_arrowPressed = true;
        SetTimer(kArrowTimer, kTrackingPeriod);
        SetCapture();
        // The first step comes with the press itself; the timer adds the later ones.
        Scroll(arrow);
        return;
    }
    const int index = NailAt(point);
    if (index < 0)
        return;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0, control = ::GetKeyState(VK_CONTROL) < 0;
    // Without multiple selection a click with Shift or Control is ignored altogether.
    if (!m_multiSelect && (shift || control))
        return;
    if (shift && Valid(m_current)) {
        const int low = std::min(m_current, index), high = std::max(m_current, index);
        // With nail 2 current, a Shift click on 5 selects 2 to 5 and deselects the rest. The
        // current nail stays as it is and remains the anchor for the next Shift click.
        for (int at = 0; at < GetCount(); ++at)
            if (at != m_current)
                Select(at, at >= low && at <= high);
        Invalidate();
        return;
    }
    if (control && Valid(m_current)) {
        // The current nail cannot be toggled off this way.
        if (index != m_current) {
            Select(index, !GetNail(index)->m_selected);
            RepaintNail(index);
        }
        return;
    }
    const bool wasCurrent = index == m_current;
    SetCurrent(index, 1);
    // A drag starts only from a press on the nail that was current before, so the first press
    // makes a nail current and a second one can drag it.
    if (!wasCurrent || !Valid(index) || !GetNail(index)->m_selected || !m_dragEnabled)
        return;
    KVNailDrag drag{};
    drag.nail = index;
    // The drag needs an answer other than zero from the parent. The handler may have destroyed the
    // window or removed nails, so both are tested before tracking starts.
    if (!Notify(kNotifyNailDrag, &drag.header) || !::IsWindow(m_hWnd) || !Valid(index))
        return;
    m_tracking = 2;
    m_trackingActive = true;
    m_trackOrigin = index;
    m_dropIndex = index;
    m_dropAfter = 0;
    SetTimer(kDragTimer, kTrackingPeriod);
    SetCapture();
    DrawDropMarker(true);
    const HCURSOR cursor = LoadModuleCursor(m_selCount > 1 ? CURSOR_DRAG_NAILS : CURSOR_DRAG_NAIL);
    m_oldCursor = ::SetCursor(cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW));
}

void CToolNails::OnDragMove(POINT point)
{
    const CRect client = GetClientRect();
    // Beyond an end that can still scroll, the timer moves the marker together with the strip.
    if ((point.x < ArrowsWidth() && CanScrollLeft()) || (point.x >= client.right && CanScrollRight()))
        return;
    int target = NailAt(point);
    int after = 0;
    // The free space right of the last nail means behind it. If that nail ends at 200 in a client
    // area of 300, a point at 250 gives the last index with after set to 1.
    if (target < 0 && GetCount() > 0 && point.x < client.right && point.x >= NailRect(GetCount() - 1).right) {
        target = GetCount() - 1;
        after = 1;
    }
    if (target < 0 || (target == m_dropIndex && after == m_dropAfter))
        return;
    DrawDropMarker(false);
    m_dropIndex = target;
    m_dropAfter = after;
    DrawDropMarker(true);
}

void CToolNails::OnTrackingTimer(UINT_PTR id)
{
    // The pointer's place is asked for, because a mouse held still sends no move messages.
    POINT point{};
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (id == kArrowTimer && m_tracking == 1) {
        const bool on = ArrowAt(point) == m_trackOrigin;
        if (on) {
            m_arrowPressed = true;
            Scroll(m_trackOrigin);
            if ((m_trackOrigin == kScrollNailsLeft && !CanScrollLeft()) ||
                (m_trackOrigin == kScrollNailsRight && !CanScrollRight()))
                StopTracking();
        } else if (m_arrowPressed) {
            // Off the arrow, only its pressed look ends. Tracking goes on, so moving back resumes
            // the scrolling.
            m_arrowPressed = false;
            Invalidate();
        }
        return;
    }
    if (id == kDragTimer && m_tracking == 2) {
        const CRect client = GetClientRect();
        if (point.x < ArrowsWidth() && CanScrollLeft()) {
            Scroll(kScrollNailsLeft);
            DrawDropMarker(false);
            m_dropIndex = std::max(m_dropIndex - 1, 0);
            DrawDropMarker(true);
        } else if (point.x >= client.right && CanScrollRight()) {
            Scroll(kScrollNailsRight);
            DrawDropMarker(false);
            m_dropIndex = std::min(m_dropIndex + 1, GetCount() - 1);
            DrawDropMarker(true);
        }
    }
}

void CToolNails::OnResized(int width)
{
    if (ArrowsWidth() == 0) {
        m_firstVisible = 0;
        return;
    }
    Invalidate();
    while (m_firstVisible > 0) {
        int used = 0;
        for (int index = m_firstVisible; index < GetCount(); ++index)
            used += GetNail(index)->m_width;
        // Scrolls back while the previous nail takes less than the free room. At a width of 300
        // with 200 used, a previous nail of 70 comes back; 270 are then used, and one of 80 stays
        // out.
        if (width - used <= GetNail(m_firstVisible - 1)->m_width)
            break;
        --m_firstVisible;
    }
}

LRESULT CToolNails::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken as signed values: while the mouse is captured, a pointer left of the strip gives a
    // negative x.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_ERASEBKGND: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        dc.FillRect(GetClientRect(), ::GetSysColorBrush(COLOR_BTNFACE));
        // The context belongs to the system, so it is detached before the CDC object ends.
        dc.Detach();
        return 1;
    }
    // Takes the band off the client area, so a strip 29 pixels high keeps 25 for its nails.
    case WM_NCCALCSIZE: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if ((m_style & kNailsDockMask) == kNailsAtBottom)
            rect->top += kBandHeight;
        else
            rect->bottom -= kBandHeight;
        return 0;
    }
    case WM_NCPAINT:
        PaintBand();
        return 0;
    case WM_SETREDRAW:
        // The strip keeps drawing; the value is only recorded.
        m_redraw = static_cast<int>(wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftDown(point);
        return 0;
    case WM_LBUTTONUP:
        if (::GetCapture() == m_hWnd) {
            if (m_tracking == 2 && Valid(m_dropIndex) && m_dropIndex != m_trackOrigin) {
                // The record is filled before StopTracking, which sets m_dropIndex to -1. The
                // parent is told last, when the strip is done with its own state.
                KVNailsMoved moved{};
                moved.origin = m_trackOrigin;
                moved.drop = m_dropIndex;
                moved.after = m_dropAfter;
                MoveSelected(m_trackOrigin, m_dropIndex, m_dropAfter);
                ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
                StopTracking();
                Notify(kNotifyNailsMoved, &moved.header);
                return 0;
            }
            StopTracking();
        }
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking == 2)
            OnDragMove(point);
        return 0;
    case WM_TIMER:
        OnTrackingTimer(wParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (NailAt(point) >= 0) {
            NotifyPlain(NM_DBLCLK);
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        if (m_tracking == 0) {
            if (const int index = NailAt(point); index >= 0) {
                SetCurrent(index, 1);
                // The click is reported even if the nail was current already or the parent refused
                // the change; only a destroyed window prevents it.
                if (::IsWindow(m_hWnd))
                    NotifyPlain(NM_RCLICK);
                return 0;
            }
        }
        break;
    case WM_HSCROLL:
        if (LOWORD(wParam) == kScrollNailsRight || LOWORD(wParam) == kScrollNailsLeft) {
            Scroll(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_SIZE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        OnResized(static_cast<short>(LOWORD(lParam)));
        return result;
    }
    case kSizeParentMessage: {
        auto* params = reinterpret_cast<KVSizeParentParams*>(lParam);
        if (!params || !m_visible)
            return 0;
        // The strip takes its slice of the parent's rectangle and leaves the rest for others. With
        // a height of 29 and a rectangle from 0 to 400, top docking takes 0 to 29 and bottom
        // docking 371 to 400. A hidden strip takes nothing.
        const int height = StripHeight() + kBandHeight;
        RECT place = params->rect;
        if ((m_style & kNailsDockMask) == kNailsAtBottom) {
            place.top = place.bottom - height;
            params->rect.bottom -= height;
        } else {
            place.bottom = place.top + height;
            params->rect.top += height;
        }
        // Each DeferWindowPos call can return a new handle, which has to replace the old one in
        // the shared record.
        if (params->deferred)
            params->deferred = ::DeferWindowPos(params->deferred, m_hWnd, nullptr, place.left, place.top,
                                                place.right - place.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
        else
            MoveWindow(place, true);
        return 0;
    }
    case kHelpHitTestMessage: {
        const CNail* const nail = GetNail(NailAt(point));
        return nail ? static_cast<LRESULT>(nail->m_helpId) : 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

extern "C" int DumpNails(HWND window, int kind, std::uint32_t& value, CStringList& texts)
{
    // Finds only windows that have a permanent object in this process; other handles answer like a
    // window that is no strip.
    CWnd* const found = CWnd::FromHandlePermanent(window);
    if (!found || !found->IsKindOf(&CToolNails::classCToolNails))
        return kDumpNoStrip;
    auto* const strip = static_cast<CToolNails*>(found);
    // Tested before the kind, so a request for the count answers kDumpEmpty on an empty strip and
    // leaves value untouched.
    if (strip->GetCount() == 0)
        return kDumpEmpty;
    switch (kind) {
    case kDumpTexts:
        for (int index = 0; index < strip->GetCount(); ++index)
            texts.AddTail(strip->GetNail(index)->m_text.c_str());
        return kDumpDone;
    case kDumpSelect: {
        // Here value is an input; the current and count requests use it as output. 0xFFFFFFFF
        // becomes -1 and leaves no nail current. The answer is kDumpDone even if the parent
        // refuses the change.
        const int index = static_cast<int>(value);
        if (index != -1 && !strip->GetNail(index))
            return kDumpNoNail;
        strip->SetCurrent(index, 1);
        return kDumpDone;
    }
    case kDumpCurrent:
        value = static_cast<std::uint32_t>(strip->GetCurrent());
        return kDumpDone;
    case kDumpCount:
        value = static_cast<std::uint32_t>(strip->GetCount());
        return kDumpDone;
    default:
        return kDumpNoStrip;
    }
}
