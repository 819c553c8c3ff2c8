#include "gui/controls/tree/tree_list_window.h"

#include "gui/controls/tree/tree_label_editor.h"
#include "gui/controls/tree/tree_tooltip.h"
#include "gui/framework/gui_start.h"
#include "gui/framework/images/image.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"

#include <algorithm>
#include <cstdio>

const CRuntimeClass CGUITreeList::classCGUITreeList =
    windowing::CreatableClass<CGUITreeList>("CGUITreeList", &CWnd::classCWnd);

const CRuntimeClass* CGUITreeList::GetRuntimeClass() const
{
    return &classCGUITreeList;
}

CGUITreeList::CGUITreeList()
{
    m_model.SetObserver(this);
}

CGUITreeList::~CGUITreeList()
{
    m_model.SetObserver(nullptr);
    m_tooltip.reset();
    m_editor.reset();
    DeleteFonts();
    for (HBRUSH brush : {m_windowBrush, m_highlightBrush, m_faceBrush, m_patternBrush})
        if (brush)
            ::DeleteObject(brush);
    if (m_patternBitmap)
        ::DeleteObject(m_patternBitmap);
}

// References ------------------------------------------------------------------------------------------------------

std::int32_t CGUITreeList::IndexToId(int index) const
{
    if (index == -1 || !(m_model.m_style & kTreeIdMode))
        return index;
    return GetItemId(index);
}

std::int32_t CGUITreeList::GetItemId(int index) const
{
    const KVTreeItem* item = m_model.Item(index);
    return item ? item->id : -1;
}

int CGUITreeList::IndexOf(std::int32_t item) const
{
    if (item == -1)
        return -1;
    if (m_model.m_style & kTreeIdMode)
        return m_model.IndexOfId(item);
    return m_model.IsValid(item) ? item : -1;
}

// Initialisation --------------------------------------------------------------------------------------------------

void CGUITreeList::PreSubclassWindow()
{
    if (!(m_model.m_style & kTreeInitialised))
        Initialise();
    // The item may have had the focus before it was driven.
    if (::GetFocus() == m_hWnd)
        m_model.m_style |= kTreeFocused;
}

void CGUITreeList::DeleteFonts()
{
    for (HFONT font : m_fonts)
        ::DeleteObject(font);
    m_fonts.clear();
    m_dcFont = -1;
}

bool CGUITreeList::MakeFonts()
{
    HFONT base = m_hWnd ? GetKeptFont(m_hWnd) : nullptr;
    if (!base)
        base = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA logFont{};
    if (!base || ::GetObjectA(base, sizeof logFont, &logFont) != sizeof logFont)
        return false;
    std::vector<HFONT> made;
    for (const auto& [weight, italic] : {std::pair{FW_NORMAL, 0}, {FW_BOLD, 0}, {FW_NORMAL, 1}, {FW_BOLD, 1}}) {
        LOGFONTA variant = logFont;
        variant.lfWeight = weight == FW_NORMAL ? logFont.lfWeight : weight;
        variant.lfItalic = static_cast<BYTE>(italic);
        const HFONT font = ::CreateFontIndirectA(&variant);
        if (!font) {
            for (HFONT f : made)
                ::DeleteObject(f);
            return false;
        }
        made.push_back(font);
    }
    DeleteFonts();
    m_fonts = std::move(made);
    return true;
}

bool CGUITreeList::MakeBrushes()
{
    const HBRUSH window = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
    const HBRUSH highlight = ::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT));
    const HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // A new brush replaces an old one only when it could be made.
    for (auto [made, kept] : {std::pair{window, &m_windowBrush}, {highlight, &m_highlightBrush}, {face, &m_faceBrush}})
        if (made) {
            if (*kept)
                ::DeleteObject(*kept);
            *kept = made;
        }
    if (!m_patternBitmap) {
        const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        m_patternBitmap = ::CreateBitmap(8, 8, 1, 1, rows);
        m_patternBrush = m_patternBitmap ? ::CreatePatternBrush(m_patternBitmap) : nullptr;
    }
    return window && highlight && face && m_patternBrush;
}

bool CGUITreeList::Initialise()
{
    m_model.m_style |= kTreeInitialised;
    m_verticalRange = m_horizontalRange = 0;
    m_platform = GetPlatformId();
    bool made = MakeFonts();
    if (made && !m_marks.GetSafeHandle())
        made = MakeImageListFromBitmap(m_marks, BMP_TREE_MARKS, 14) == 1;
    made = made && MakeBrushes();
    if (!made) {
        m_model.m_style &= ~kTreeInitialised;
        return false;
    }
    ComputeMetrics();
    return true;
}

void CGUITreeList::ComputeMetrics()
{
    m_charHeight = 16;
    if (!m_fonts.empty()) {
        const HDC dc = ::GetDC(m_hWnd);
        const HGDIOBJ old = ::SelectObject(dc, m_fonts[0]);
        TEXTMETRICA metrics{};
        if (::GetTextMetricsA(dc, &metrics))
            m_charHeight = metrics.tmHeight;
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    m_rowHeight = std::max(m_charHeight, 16);
    m_indent = 16;
    m_lineOffset = 6;
    m_lineY = m_rowHeight / 2 - 1;
    m_buttonY = m_rowHeight / 2 - 8;
    m_textY = m_rowHeight / 2 - m_charHeight / 2 - 1;
}

HFONT CGUITreeList::GetFontOf(int font) const
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return m_fonts.empty() ? static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)) : m_fonts[0];
    return m_fonts[static_cast<std::size_t>(font)];
}

HFONT CGUITreeList::GetItemFont(int index) const
{
    const KVTreeItem* item = m_model.Item(index);
    return GetFontOf(item ? item->font : 0);
}

void CGUITreeList::MeasureText(int index)
{
    KVTreeItem* item = m_model.Item(index);
    if (!item || item->textWidth != -1)
        return;
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, GetItemFont(index));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, item->text, item->text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    item->textWidth = static_cast<std::int16_t>(std::min<long>(size.cx + 2, 32767));
}

// Observer --------------------------------------------------------------------------------------------------------

void CGUITreeList::OnNotify(int code, int index, std::int32_t extra)
{
    m_lastIndex = index;
    m_lastExtra = extra;
    if (!m_hWnd)
        return;
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    header.code = static_cast<UINT>(code);
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, LPARAM(&header));
}

void CGUITreeList::OnRedrawFrom(int index)
{
    if (!m_hWnd)
        return;
    const RECT row = RowRect(index);
    if (index == -1 || index < m_model.m_top || ::IsRectEmpty(&row)) {
        if (index == -1 || index < m_model.m_top)
            ::InvalidateRect(m_hWnd, nullptr, true);
        return;
    }
    RECT rest = GetClientRect();
    rest.top = row.top;
    ::InvalidateRect(m_hWnd, &rest, true);
}

void CGUITreeList::OnRedrawItem(int index)
{
    if (!m_hWnd)
        return;
    const RECT row = RowRect(index);
    if (!::IsRectEmpty(&row))
        ::InvalidateRect(m_hWnd, &row, true);
    if (m_tooltip && m_tooltipItem == index && m_tooltip->m_hWnd)
        m_tooltip->Invalidate();
}

void CGUITreeList::OnLayout()
{
    Layout();
}

void CGUITreeList::OnTreeChanging()
{
    EndEditing();
    HideTooltip();
}

// Geometry --------------------------------------------------------------------------------------------------------

int CGUITreeList::GetHorizontalPosition() const
{
    return m_hWnd ? ::GetScrollPos(m_hWnd, SB_HORZ) : 0;
}

KVTreeRowGeometry CGUITreeList::RowGeometry(int index) const
{
    const KVTreeItem* item = m_model.Item(index);
    KVTreeRowGeometry row{};
    if (!item)
        return row;
    row.start = m_indent * item->level + 4 - GetHorizontalPosition();
    // The button column exists with buttons or lines, as the drawing has it.
    row.check = row.start + ((m_model.m_style & (kTreeButtons | kTreeLines)) ? 16 : 0);
    row.image = row.check + ((m_model.m_style & kTreeCheckBoxes) ? 16 : 0);
    row.text = row.image + m_model.ImageColumn(index);
    row.textEnd = row.text + std::max<int>(item->textWidth, 0);
    row.end = row.textEnd + 2;
    return row;
}

RECT CGUITreeList::RowRect(int index) const
{
    RECT rect{};
    const KVTreeItem* item = m_model.Item(index);
    if (!m_hWnd || !item || !item->Has(kItemShown) || m_model.m_top == -1 || index < m_model.m_top)
        return rect;
    const int row = m_model.ShownBefore(index) - m_model.ShownBefore(m_model.m_top);
    const RECT client = GetClientRect();
    const int top = row * m_rowHeight;
    if (top >= client.bottom)
        return rect;
    return {client.left, top, client.right, top + m_rowHeight};
}

int CGUITreeList::HitTest(POINT point, int& index) const
{
    index = -1;
    if (point.y < 0 || m_model.m_top == -1)
        return kHitNothing;
    int row = point.y / m_rowHeight;
    int at = m_model.m_top;
    while (at != -1 && row > 0) {
        at = m_model.NextShown(at);
        --row;
    }
    if (at == -1)
        return kHitNothing;
    index = at;
    const KVTreeRowGeometry geometry = RowGeometry(at);
    if (point.x < geometry.start || point.x >= geometry.end)
        return kHitNothing;
    if (point.x < geometry.check)
        return kHitButton;
    if (point.x < geometry.image)
        return kHitCheck;
    if (point.x < geometry.text)
        return kHitImage;
    return kHitText;
}

// Layout and scrolling --------------------------------------------------------------------------------------------

bool CGUITreeList::CanLayout() const
{
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return m_hWnd && ::IsWindowVisible(m_hWnd) && (!parent || (::IsWindowVisible(parent) && !::IsIconic(parent)));
}

void CGUITreeList::Layout()
{
    if (m_laying)
        return;
    if (!CanLayout()) {
        m_model.m_style |= kTreeLayoutPending;
        return;
    }
    m_laying = true;
    const RECT client = GetClientRect();
    int shown = 0, widest = 0;
    for (int i = m_model.NextShown(-1); i != -1; i = m_model.NextShown(i)) {
        ++shown;
        MeasureText(i);
        const KVTreeItem* item = m_model.Item(i);
        int width = item->textWidth;
        if (item->Has(kItemEditing) && m_editor && m_editor->m_hWnd)
            width = m_editor->GetWindowRect().Width();
        int end = m_indent * item->level + 4 + width + m_model.ImageColumn(i);
        end += (m_model.m_style & (kTreeButtons | kTreeLines)) ? 16 : 0;
        end += (m_model.m_style & kTreeCheckBoxes) ? 16 : 0;
        widest = std::max(widest, end);
    }
    m_verticalRange = std::max(0, shown - static_cast<int>(client.bottom / m_rowHeight));
    if (m_model.m_style & kTreeLayoutPending) {
        m_model.m_style &= ~kTreeLayoutPending;
        while (m_model.m_top != -1 && m_model.ShownBefore(m_model.m_top) > m_verticalRange) {
            const int previous = m_model.PrevShown(m_model.m_top);
            if (previous == -1)
                break;
            m_model.m_top = previous;
        }
        m_model.m_position = m_model.m_top == -1 ? 0 : m_model.ShownBefore(m_model.m_top);
        ::SetScrollPos(m_hWnd, SB_VERT, m_model.m_position, false);
        ::InvalidateRect(m_hWnd, nullptr, true);
    }
    if (m_verticalRange >= m_model.m_position) {
        ::SetScrollRange(m_hWnd, SB_VERT, 0, m_verticalRange, true);
        ::SetScrollPos(m_hWnd, SB_VERT, m_model.m_position, true);
    }
    m_horizontalRange = std::max(0, static_cast<int>(widest + client.left - client.right + 2));
    if (m_horizontalRange >= GetHorizontalPosition())
        ::SetScrollRange(m_hWnd, SB_HORZ, 0, m_horizontalRange, true);
    m_laying = false;
}

void CGUITreeList::ScrollBy(int dx, int dy)
{
    if (!m_hWnd)
        return;
    int minimum = 0, maximum = 0;
    if (dy != 0) {
        ::GetScrollRange(m_hWnd, SB_VERT, &minimum, &maximum);
        const int from = m_model.m_position;
        const int to = std::clamp(from + dy, minimum, std::max(minimum, m_verticalRange));
        int moved = 0;
        while (moved < to - from && m_model.NextShown(m_model.m_top) != -1) {
            m_model.m_top = m_model.NextShown(m_model.m_top);
            ++moved;
        }
        while (moved > to - from && m_model.PrevShown(m_model.m_top) != -1) {
            m_model.m_top = m_model.PrevShown(m_model.m_top);
            --moved;
        }
        m_model.m_position = from + moved;
        ::SetScrollPos(m_hWnd, SB_VERT, m_model.m_position, true);
        ::ScrollWindowEx(m_hWnd, 0, -moved * m_rowHeight, nullptr, nullptr, nullptr, nullptr,
                         SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
    }
    if (dx != 0) {
        ::GetScrollRange(m_hWnd, SB_HORZ, &minimum, &maximum);
        const int from = GetHorizontalPosition();
        const int to = std::clamp(from + dx, minimum, std::max(minimum, m_horizontalRange));
        ::SetScrollPos(m_hWnd, SB_HORZ, to, true);
        ::ScrollWindowEx(m_hWnd, from - to, 0, nullptr, nullptr, nullptr, nullptr,
                         SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
    }
    ::UpdateWindow(m_hWnd);
}

void CGUITreeList::OnScroll(bool vertical, int request, int position)
{
    const int bar = vertical ? SB_VERT : SB_HORZ;
    const RECT client = GetClientRect();
    const int current = vertical ? m_model.m_position : GetHorizontalPosition();
    const int line = vertical ? 1 : 16;
    const int page = vertical ? std::max(1, static_cast<int>(client.bottom / m_rowHeight)) : client.right - 5;
    int delta = 0;
    switch (request) {
    case SB_LINEUP:
        delta = -line;
        break;
    case SB_LINEDOWN:
        delta = line;
        break;
    case SB_PAGEUP:
        delta = -page;
        break;
    case SB_PAGEDOWN:
        delta = page;
        break;
    case SB_THUMBTRACK:
        delta = position - current;
        break;
    case SB_TOP:
        delta = -current;
        break;
    case SB_BOTTOM:
        delta = vertical ? m_model.GetCount() : 10000;
        break;
    case SB_ENDSCROLL: {
        int minimum = 0, maximum = 0;
        ::GetScrollRange(m_hWnd, bar, &minimum, &maximum);
        const int range = vertical ? m_verticalRange : m_horizontalRange;
        if (maximum > range && current < maximum)
            ::SetScrollRange(m_hWnd, bar, minimum, std::max(range, current), true);
        return;
    }
    default:
        return;
    }
    if (vertical)
        ScrollBy(0, delta);
    else
        ScrollBy(delta, 0);
}

void CGUITreeList::BringIntoView(int index)
{
    const KVTreeItem* item = m_model.Item(index);
    if (!item || !item->Has(kItemShown) || m_model.m_top == -1)
        return;
    const int ordinal = m_model.ShownBefore(index);
    const int top = m_model.ShownBefore(m_model.m_top);
    const int fits = std::max(1, static_cast<int>(GetClientRect().bottom / m_rowHeight));
    if (ordinal < top)
        ScrollBy(0, ordinal - top);
    else if (ordinal > top + fits - 1)
        ScrollBy(0, ordinal - (top + fits - 1));
}

// Painting --------------------------------------------------------------------------------------------------------

void CGUITreeList::OnPaint()
{
    if (!::GetUpdateRect(m_hWnd, nullptr, false))
        return;
    if (m_model.m_style & kTreeLayoutPending)
        Layout();
    CPaintDC dc(m_hWnd);
    const RECT client = GetClientRect();
    dc.FillRect(client, IsWindowEnabled() ? m_windowBrush : m_faceBrush);
    if (m_model.GetCount() == 0 || m_model.m_top == -1 || m_fonts.empty())
        return;
    const int scroll = GetHorizontalPosition();
    ::SetViewportOrgEx(dc, -scroll, 0, nullptr);
    const HGDIOBJ oldFont = dc.SelectObject(m_fonts[0]);
    m_dcFont = 0;
    dc.SetBkMode(TRANSPARENT);
    POINT origin{0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    ::SetBrushOrgEx(dc, (origin.x - scroll) % 8, origin.y % 8, nullptr);
    ::UnrealizeObject(m_patternBrush);
    int top = 0;
    for (int i = m_model.m_top; i != -1 && top < client.bottom; i = m_model.NextShown(i)) {
        DrawRow(dc, i, top);
        top += m_rowHeight;
    }
    dc.SelectObject(oldFont);
    m_dcFont = -1;
}

void CGUITreeList::DrawRow(CDC& dc, int index, int top)
{
    const KVTreeItem* item = m_model.Item(index);
    const std::uint32_t style = m_model.m_style;
    int x = m_indent * item->level + 4;
    if (style & kTreeLines) {
        const HGDIOBJ oldBrush = dc.SelectObject(m_patternBrush);
        const int lineX = x + m_lineOffset;
        const int middle = top + m_lineY;
        if (index != 0)
            dc.PatBlt(lineX, top, 1, middle - top, PATCOPY);
        if (item->Has(kItemHasNextSibling))
            dc.PatBlt(lineX, middle, 1, top + m_rowHeight - middle, PATCOPY);
        dc.PatBlt(lineX, middle, 10, 1, PATCOPY);
        int ancestor = m_model.GetParent(index);
        for (int ax = lineX - m_indent; ancestor != -1; ax -= m_indent, ancestor = m_model.GetParent(ancestor))
            if (m_model.Item(ancestor)->Has(kItemHasNextSibling))
                dc.PatBlt(ax, top, 1, m_rowHeight, PATCOPY);
        dc.SelectObject(oldBrush);
    }
    if ((style & kTreeButtons) && item->Has(kItemParent) && m_model.HasChildren(index))
        m_marks.Draw(dc, item->Has(kItemOpen) ? 0 : 1, {x, top + m_buttonY}, ILD_TRANSPARENT);
    if (style & (kTreeButtons | kTreeLines))
        x += 16;
    if (style & kTreeCheckBoxes) {
        m_marks.Draw(dc, 2 + item->GetCheck(), {x, top + 1}, ILD_TRANSPARENT);
        x += 16;
    }
    if (m_images) {
        const int kind = m_model.GetItemState(index) - 1;
        const int image = item->images[kind] >= 0 ? item->images[kind] : m_model.m_defaultImages[kind];
        const int overlay = item->overlays[kind] >= 0 ? item->overlays[kind] : m_model.m_defaultOverlays[kind];
        if (image >= 0)
            m_images->GetImageList().Draw(dc, image, {x, top}, ILD_TRANSPARENT);
        if (overlay >= 0)
            m_images->GetImageList().Draw(dc, overlay, {x, top}, ILD_TRANSPARENT);
    }
    if (item->Has(kItemEditing) || item->text.IsEmpty())
        return;
    x += m_model.ImageColumn(index);
    if (m_dcFont != item->font) {
        dc.SelectObject(GetFontOf(item->font));
        m_dcFont = item->font;
    }
    const RECT cell{x, top, x + std::max<int>(item->textWidth, 0), top + m_rowHeight};
    COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
    const bool focused = (m_model.m_style & kTreeFocused) != 0;
    if (item->Has(kItemSelected) || item->Has(kItemDropHighlight)) {
        if (item->Has(kItemDropHighlight) || !focused) {
            ::FrameRect(dc, &cell, m_highlightBrush);
        } else {
            dc.FillRect(cell, m_highlightBrush);
            colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
    }
    if (item->Has(kItemGrey))
        colour = ::GetSysColor(COLOR_GRAYTEXT);
    dc.SetTextColor(colour);
    dc.TextOut(x + 1, top + m_textY, item->text, item->text.GetLength());
    if (focused && item->Has(kItemCaret))
        dc.DrawFocusRect(cell);
}

// Building and removing -------------------------------------------------------------------------------------------

std::int32_t CGUITreeList::AddSibling(std::int32_t item, const KVString& text)
{
    if (!(m_model.m_style & kTreeInitialised) && !Initialise())
        return -1;
    const int index = IndexOf(item);
    if (item != -1 && index == -1)
        return -1;
    return Ref(m_model.AddSibling(index, text));
}

std::int32_t CGUITreeList::AddChild(std::int32_t parent, const KVString& text)
{
    return Ref(m_model.AddChild(IndexOf(parent), text));
}

std::int32_t CGUITreeList::InsertBefore(std::int32_t item, const KVString& text)
{
    return Ref(m_model.InsertBefore(IndexOf(item), text));
}

int CGUITreeList::DeleteItem(std::int32_t item, int withDescendants)
{
    return m_model.DeleteItem(IndexOf(item), withDescendants != 0);
}

int CGUITreeList::DeleteChildren(std::int32_t item)
{
    if (item == -1)
        return m_model.DeleteChildren(-1);
    const int index = IndexOf(item);
    return index != -1 && m_model.DeleteChildren(index);
}

int CGUITreeList::SetNoChildren(std::int32_t item)
{
    return m_model.SetNoChildren(IndexOf(item));
}

int CGUITreeList::SetHasChildren(std::int32_t item)
{
    return m_model.SetHasChildren(IndexOf(item));
}

int CGUITreeList::TransferItem(std::int32_t source, std::int32_t target, int withDescendants, int move, int asChild)
{
    return m_model.TransferItem(IndexOf(source), IndexOf(target), withDescendants != 0, move != 0, asChild != 0);
}

int CGUITreeList::SortChildren(void* context, KVTreeCompareFunction compare, std::int32_t parent,
                               std::int32_t userValue)
{
    const int index = IndexOf(parent);
    if (!compare || (parent != -1 && index == -1))
        return 0;
    const KVTreeItem* item = m_model.Item(index);
    const bool freeze = !(item && item->Has(kItemParent) && !item->Has(kItemOpen));
    if (freeze)
        FreezeRedraw(1);
    const bool sorted =
        m_model.SortChildren(index, [&](int a, int b) { return compare(context, Ref(a), Ref(b), userValue); });
    if (freeze)
        FreezeRedraw(0);
    return sorted;
}

// Items -----------------------------------------------------------------------------------------------------------

int CGUITreeList::GetCount() const
{
    return m_model.GetCount();
}

int CGUITreeList::GetChildCount(std::int32_t item, int all) const
{
    if (item == -1)
        return m_model.GetChildCount(-1, all != 0);
    const int index = IndexOf(item);
    return index == -1 ? 0 : m_model.GetChildCount(index, all != 0);
}

KVTreeItem* CGUITreeList::GetItem(std::int32_t item) const
{
    return m_model.Item(IndexOf(item));
}

const KVString* CGUITreeList::GetItemText(std::int32_t item) const
{
    const KVTreeItem* found = GetItem(item);
    return found ? &found->text : nullptr;
}

int CGUITreeList::SetItemText(std::int32_t item, const KVString& text, int notify)
{
    const int index = IndexOf(item);
    KVTreeItem* found = m_model.Item(index);
    if (!found)
        return 0;
    found->text = text;
    found->textWidth = -1;
    Layout();
    OnRedrawItem(index);
    if (notify)
        OnNotify(kTreeNotifyText, index, 0);
    return 1;
}

std::int32_t CGUITreeList::GetItemData(std::int32_t item) const
{
    const KVTreeItem* found = GetItem(item);
    return found ? found->data : 0;
}

int CGUITreeList::SetItemData(std::int32_t item, std::int32_t value)
{
    KVTreeItem* found = GetItem(item);
    if (!found)
        return 0;
    found->data = value;
    return 1;
}

int CGUITreeList::GetItemState(std::int32_t item) const
{
    return m_model.GetItemState(IndexOf(item));
}

int CGUITreeList::SetItemStyle(std::int32_t item, int style)
{
    const int index = IndexOf(item);
    KVTreeItem* found = m_model.Item(index);
    if (!found)
        return 0;
    const auto font = static_cast<std::int16_t>(style & 0x3);
    found->Set(kItemGrey, (style & 0x10) != 0);
    if (font != found->font) {
        found->font = font;
        found->textWidth = -1;
        Layout();
    }
    OnRedrawItem(index);
    return 1;
}

int CGUITreeList::GetItemStyle(std::int32_t item) const
{
    const KVTreeItem* found = GetItem(item);
    if (!found)
        return 0;
    return found->font | (found->Has(kItemGrey) ? 0x10 : 0);
}

int CGUITreeList::SetItemImages(int kind, std::int32_t item, int image, int overlay)
{
    const int index = IndexOf(item);
    if (item != -1 && index == -1)
        return 0;
    return m_model.SetImages(kind, index, image, overlay);
}

int CGUITreeList::GetItemImages(int kind, std::int32_t item, short& image, short& overlay) const
{
    const int index = IndexOf(item);
    if (item != -1 && index == -1)
        return 0;
    return m_model.GetImages(kind, index, image, overlay);
}

void CGUITreeList::SetImageList(KVImageList* list, int imageWidth)
{
    if (list != m_images && m_images) {
        m_model.ResetImages();
        Invalidate();
    }
    m_images = list;
    m_model.SetImageWidth(imageWidth);
}

std::int32_t CGUITreeList::FindItemData(std::int32_t value) const
{
    return Ref(m_model.FindData(value));
}

std::int32_t CGUITreeList::FindItemText(const KVString& text) const
{
    return Ref(m_model.FindText(text));
}

// Navigation ------------------------------------------------------------------------------------------------------

std::int32_t CGUITreeList::GetParentItem(std::int32_t item) const
{
    return Ref(m_model.GetParent(IndexOf(item)));
}

std::int32_t CGUITreeList::GetFirstChild(std::int32_t item) const
{
    return Ref(m_model.GetFirstChild(IndexOf(item)));
}

std::int32_t CGUITreeList::GetNextSibling(std::int32_t item) const
{
    if (item == -1)
        return Ref(m_model.GetNextSibling(-1));
    const int index = IndexOf(item);
    return index == -1 ? -1 : Ref(m_model.GetNextSibling(index));
}

std::int32_t CGUITreeList::GetPrevSibling(std::int32_t item) const
{
    return Ref(m_model.GetPrevSibling(IndexOf(item)));
}

std::int32_t CGUITreeList::GetNextItem(std::int32_t item) const
{
    if (item == -1)
        return m_model.GetCount() > 0 ? Ref(0) : -1;
    const int index = IndexOf(item);
    return index == -1 || !m_model.IsValid(index + 1) ? -1 : Ref(index + 1);
}

std::int32_t CGUITreeList::GetPrevItem(std::int32_t item) const
{
    if (item == -1)
        return m_model.GetCount() > 0 ? Ref(m_model.GetCount() - 1) : -1;
    const int index = IndexOf(item);
    return index <= 0 ? -1 : Ref(index - 1);
}

std::int32_t CGUITreeList::GetTopItem() const
{
    return Ref(m_model.m_top);
}

// Selection, caret and view ---------------------------------------------------------------------------------------

int CGUITreeList::SelectItem(std::int32_t item, int select, int notify)
{
    const int index = IndexOf(item);
    if (item != -1 && index == -1)
        return 0;
    return m_model.SelectItem(index, select != 0, notify != 0);
}

void CGUITreeList::DeselectAll()
{
    m_model.DeselectAll();
}

int CGUITreeList::IsSelected(std::int32_t item) const
{
    const KVTreeItem* found = GetItem(item);
    return found && found->Has(kItemSelected) ? kItemSelected : 0;
}

std::int32_t CGUITreeList::GetFirstSelected() const
{
    return Ref(m_model.GetFirstSelected());
}

std::int32_t CGUITreeList::GetNextSelected(std::int32_t item) const
{
    const int index = IndexOf(item);
    return index == -1 ? -1 : Ref(m_model.GetNextSelected(index));
}

int CGUITreeList::GetSelCount() const
{
    return m_model.GetSelCount();
}

int CGUITreeList::SetCaretItem(std::int32_t item)
{
    const int index = IndexOf(item);
    if (index == -1)
        return 0;
    m_model.SetCaret(index);
    return 1;
}

int CGUITreeList::Expand(std::int32_t item, int wholeSubtree)
{
    const int index = IndexOf(item);
    if (index == -1)
        return 0;
    m_model.Open(index, wholeSubtree != 0, true);
    return 1;
}

int CGUITreeList::Collapse(std::int32_t item)
{
    const int index = IndexOf(item);
    if (index == -1)
        return 0;
    m_model.Close(index, true);
    return 1;
}

int CGUITreeList::EnsureVisible(std::int32_t item, int openAncestors, int asTop)
{
    const int index = IndexOf(item);
    const KVTreeItem* found = m_model.Item(index);
    if (!found)
        return 0;
    if (!found->Has(kItemShown)) {
        if (!openAncestors)
            return 0;
        // Every closed ancestor, from the outermost in, so that the item really shows.
        std::vector<int> ancestors;
        for (int a = m_model.GetParent(index); a != -1; a = m_model.GetParent(a))
            ancestors.push_back(a);
        for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a)
            if (!m_model.Item(*a)->Has(kItemOpen))
                m_model.Open(*a, false, true);
        found = m_model.Item(index);
        if (!found || !found->Has(kItemShown))
            return 0;
    }
    if (m_model.m_style & kTreeLayoutPending) {
        m_model.m_top = index;
        Invalidate();
        return 1;
    }
    if (m_model.m_top == -1)
        return 1;
    const int ordinal = m_model.ShownBefore(index);
    const int top = m_model.ShownBefore(m_model.m_top);
    int amount = 0;
    if (ordinal < top)
        amount = ordinal - top;
    else if (asTop)
        amount = ordinal - top;
    else {
        const int starting = std::max(1, static_cast<int>((GetClientRect().bottom + m_rowHeight - 1) / m_rowHeight));
        amount = std::max(0, ordinal - (top + starting - 1));
    }
    if (amount != 0)
        ScrollBy(0, amount);
    return 1;
}

int CGUITreeList::SetTopItem(std::int32_t item)
{
    return EnsureVisible(item, 1, 1);
}

void CGUITreeList::FreezeRedraw(int on)
{
    if (on) {
        if (m_freeze++ == 0 && m_hWnd)
            SendMessage(WM_SETREDRAW, FALSE, 0);
        return;
    }
    if (m_freeze == 0 || --m_freeze != 0 || !m_hWnd)
        return;
    SendMessage(WM_SETREDRAW, TRUE, 0);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Style, checks, editing and dragging -----------------------------------------------------------------------------

void CGUITreeList::SetStyle(std::uint32_t style)
{
    const std::uint32_t old = m_model.m_style;
    m_model.m_style = style;
    if ((old ^ style) & (kTreeButtons | kTreeLines | kTreeCheckBoxes)) {
        Layout();
        OnRedrawFrom(m_model.m_top);
    }
    if ((old & kTreeMultiSelect) && !(style & kTreeMultiSelect)) {
        const int caret = m_model.GetCaret();
        for (int i = m_model.GetFirstSelected(); i != -1; i = m_model.GetNextSelected(i))
            if (i != caret)
                m_model.Select(i, false, false);
    }
    if (!(old & kTreeEditAllowed) && (style & kTreeEditAllowed))
        EnableLabelEdit(1, 32000, 0);
}

void CGUITreeList::SetCheckOptions(std::uint16_t options)
{
    m_model.m_checkOptions = options;
    SetStyle((options & 0x1) ? (m_model.m_style & ~kTreeCheckBoxes) : (m_model.m_style | kTreeCheckBoxes));
}

int CGUITreeList::SetCheck(std::int32_t item, int state, int propagate)
{
    const int index = IndexOf(item);
    if (index == -1)
        return 0;
    m_model.SetCheck(index, state, propagate != 0, false);
    return 1;
}

int CGUITreeList::GetCheck(std::int32_t item) const
{
    const KVTreeItem* found = GetItem(item);
    return found ? found->GetCheck() : 2;
}

void CGUITreeList::EnableLabelEdit(int enable, int textLimit, int greyEditable)
{
    if (!enable) {
        EndEditing();
        m_model.m_style &= ~kTreeEditAllowed;
        return;
    }
    m_editLimit = static_cast<std::uint16_t>(textLimit);
    if (!m_editor) {
        auto editor = std::make_unique<CTreeListEdit>();
        if (!m_hWnd || !editor->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, RECT{}, this, kTreeEditId))
            return;
        m_editor = std::move(editor);
    }
    m_model.m_style |= kTreeEditAllowed;
    if (greyEditable)
        m_model.m_style |= kTreeGreyEditable;
    else
        m_model.m_style &= ~kTreeGreyEditable;
}

int CGUITreeList::EditLabel(std::int32_t item)
{
    if (!(m_model.m_style & kTreeEditAllowed))
        return 0;
    const int index = IndexOf(item);
    if (index == -1)
        return 0;
    StartEditing(index);
    return 1;
}

void CGUITreeList::StartEditing(int index)
{
    if (m_model.IsValid(index) && m_editor)
        m_editor->Start(this, index);
}

void CGUITreeList::EndEditing()
{
    if (m_editor && (m_model.m_style & kTreeEditing))
        m_editor->Detach();
}

void CGUITreeList::SetDragOptions(std::uint16_t options)
{
    m_dragOptions = options;
    if (options & 0x7)
        m_model.m_style |= kTreeDragAllowed;
    else
        m_model.m_style &= ~kTreeDragAllowed;
}

void CGUITreeList::EndDragOver()
{
    if (KVTreeItem* item = m_model.Item(m_model.m_hover)) {
        item->Set(kItemDropHighlight, false);
        OnRedrawItem(m_model.m_hover);
    }
    m_model.m_hover = -1;
}

void CGUITreeList::TrackDragOver(const POINT* point)
{
    int index = -1;
    if (!point || HitTest(*point, index) == kHitNothing) {
        EndDragOver();
        return;
    }
    if (index != m_model.m_hover) {
        EndDragOver();
        m_model.m_hover = index;
        m_model.Item(index)->Set(kItemDropHighlight, true);
        OnRedrawItem(index);
        if (!(m_model.m_style & kTreeHoverScrolled))
            m_hoverTime = static_cast<DWORD>(::GetMessageTime());
        return;
    }
    if (static_cast<DWORD>(::GetMessageTime()) - m_hoverTime <= 600)
        return;
    m_model.m_style &= ~kTreeHoverScrolled;
    const RECT client = GetClientRect();
    const int rows = std::max(1, static_cast<int>(client.bottom / m_rowHeight));
    const int lastRow = m_model.ShownBefore(m_model.m_top) + rows - 1;
    if (index == m_model.m_top && m_model.m_top != 0) {
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        m_model.m_style |= kTreeHoverScrolled;
    } else if (m_model.ShownBefore(index) == lastRow && m_model.m_position < m_verticalRange) {
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        m_model.m_style |= kTreeHoverScrolled;
    }
}

std::int32_t CGUITreeList::GetDropItem() const
{
    return Ref(m_model.m_hover);
}

// Tooltip ---------------------------------------------------------------------------------------------------------

void CGUITreeList::HideTooltip()
{
    if (m_tooltip)
        m_tooltip->Hide();
}

void CGUITreeList::ShowTooltip(int index)
{
    if (!m_model.IsValid(index))
        return;
    if (!m_tooltip)
        m_tooltip = std::make_unique<CTooltipWnd>();
    m_tooltipItem = index;
    m_tooltip->Show(this, index);
}

// Messages --------------------------------------------------------------------------------------------------------

void CGUITreeList::OnSize(unsigned, int, int)
{
    Layout();
}

void CGUITreeList::OnFocus(bool gained)
{
    if (gained) {
        m_model.m_style |= kTreeFocused;
        if (m_model.GetCaret() == -1 && m_model.m_top != -1)
            m_model.SetCaret(0);
    } else {
        m_model.m_style &= ~kTreeFocused;
        HideTooltip();
    }
    for (int i = m_model.NextShown(-1); i != -1; i = m_model.NextShown(i)) {
        const KVTreeItem* item = m_model.Item(i);
        if (item->Has(kItemSelected) || item->Has(kItemCaret))
            OnRedrawItem(i);
    }
    OnNotify(gained ? kTreeNotifyFocusGained : kTreeNotifyFocusLost, -1, 0);
}

LRESULT CGUITreeList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const auto keys = static_cast<unsigned>(wParam);
    switch (message) {
    case WM_SETFONT: {
        const LRESULT result = Default();
        if (!MakeFonts())
            return result;
        ComputeMetrics();
        for (int i = 0; i < m_model.GetCount(); ++i)
            m_model.Item(i)->textWidth = -1;
        Layout();
        Invalidate();
        return result;
    }
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(keys, point);
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(keys, point);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLeftDoubleClick(keys, point);
        return 0;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(keys, point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(keys, point);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_GETDLGCODE:
        if (m_model.m_style & kTreeFocused)
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        return Default();
    case WM_KEYDOWN:
        OnKeyDown(keys);
        return 0;
    case WM_CHAR:
        if (!OnChar(keys))
            return Default();
        return 0;
    case WM_SYSCOLORCHANGE:
        MakeBrushes();
        Invalidate();
        return 0;
    case WM_SIZE:
        Layout();
        return Default();
    case WM_ERASEBKGND:
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// The exported dump -----------------------------------------------------------------------------------------------

std::int32_t DumpTreeList(HWND window, const char* path, std::int32_t fromSelection)
{
    if (!window)
        return 1;
    const auto* tree = dynamic_cast<const CGUITreeList*>(CWnd::FromHandlePermanent(window));
    if (!tree)
        return 1;
    const KVTreeListModel& model = tree->Model();
    if (model.GetCount() == 0)
        return 3;
    const int first = fromSelection ? model.GetFirstSelected() : 0;
    if (first == -1)
        return 4;
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file)
        return 2;
    std::int32_t result = 0;
    for (int i = first; i < model.GetCount(); ++i) {
        const KVTreeItem* item = model.Item(i);
        if (!item) {
            result = 5;
            break;
        }
        for (int level = 0; level < item->level; ++level)
            std::fputs("    ", file);
        std::fputs(item->text, file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    return result;
}

int GetImageListImageSize(HIMAGELIST list, int& width, int& height)
{
    IMAGEINFO info{};
    if (!list || !ImageList_GetImageInfo(list, 0, &info))
        return 0;
    width = info.rcImage.right - info.rcImage.left;
    height = info.rcImage.bottom - info.rcImage.top;
    return 1;
}
