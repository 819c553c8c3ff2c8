/*
 * Drives a list view through window messages: KVMCListBox turns calls on rows, columns and cells
 * into requests for the CGUIListView behind it and keeps no copy of the rows. CGUIListView filters
 * its own notifications, refusing selection changes while the selectable flag is off, and reports
 * keys to the parent. Searches by text go through RowOf and CellText, a sort borrows the rows'
 * item data while it runs, and column widths can be shared out by percentage or stored as
 * comma-separated text. The window must be attached first, because View() is used without a check.
 */
#include "gui/controls/column_list.h"

#include "config/common/registery_section.h"
#include "gui/controls/list_view_requests.h"
#include "gui/framework/images/image.h"
#include "gui/framework/window_services.h"

#include <mbstring.h>

#include <algorithm>
#include <cstring>
#include <memory>

KV_IMPLEMENT_CLASS(KVMCListBox, KVControl, KVCreateObject<KVMCListBox>)

const CRuntimeClass CGUIListView::classCGUIListView =
    windowing::CreatableClass<CGUIListView>("CGUIListView", &CListCtrl::classCListCtrl);

const CRuntimeClass* CGUIListView::GetRuntimeClass() const
{
    return &classCGUIListView;
}

namespace {

// Cell texts are read through a buffer of this size.
constexpr int kCellBuffer = 128;
// Sort keys are cut to fit this buffer with its terminator, so texts alike in their first 255
// bytes count as equal.
constexpr int kSortBuffer = 256;
constexpr int kNewColumnWidth = 100;
constexpr int kWin32s = 1;

// The buffer starts as zeros, so a read that fills nothing gives an empty string. A longer text is
// cut to buffer - 1 bytes: 127 with the default size.
std::string CellText(const CListCtrl* view, int row, int column, int buffer = kCellBuffer)
{
    std::vector<char> text(static_cast<std::size_t>(buffer), '\0');
    KVListItemRequest request(row, column);
    request.SetTextBuffer(text.data(), buffer);
    view->SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(row), LPARAM(&request.Item()));
    return text.data();
}

bool SameNoCase(const std::string& left, const char* right)
{
    return ::lstrcmpiA(left.c_str(), right) == 0;
}

// One row as it stood before the sort: its key text, and the caller's item data, which has to be
// put back afterwards.
struct SortRecord {
    std::string text;
    LPARAM data;
};

// Points at the records without owning them; both must stay alive and unchanged until the sort
// message returns.
struct SortOrder {
    const std::vector<SortRecord>* records;
    bool ascending;
};

// Win32s hands the records over here instead of through the sort call.
const SortOrder* g_sortOrder = nullptr;

// The list view passes the item data of two rows, which SortByColumn has replaced with their old
// row numbers, so each value is an index into the records. Descending order swaps the operands
// instead of negating the result. When user is 0, the order comes from g_sortOrder.
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM user)
{
    const SortOrder* order = user ? reinterpret_cast<const SortOrder*>(user) : g_sortOrder;
    const auto& records = *order->records;
    const auto& a = records[static_cast<std::size_t>(first)].text;
    const auto& b = records[static_cast<std::size_t>(second)].text;
    const auto* left = reinterpret_cast<const unsigned char*>(order->ascending ? a.c_str() : b.c_str());
    const auto* right = reinterpret_cast<const unsigned char*>(order->ascending ? b.c_str() : a.c_str());
    // The multibyte comparison ignores case and takes double-byte characters whole, which is why
    // the texts are read as unsigned bytes.
    return _mbsicmp(left, right);
}

} // namespace

// Each width is rounded down to whole pixels, and surplus percentages or columns are left out.
// Example: 33, 33 and 33 for three columns in 300 pixels give 99, 99 and then 102, because the
// last column takes the 102 pixels that remain.
std::vector<int> PercentColumnWidths(const std::vector<unsigned short>& percentages, int clientWidth, int columns)
{
    std::vector<int> widths;
    int remaining = clientWidth;
    const int count = std::min<int>(columns, static_cast<int>(percentages.size()));
    for (int i = 0; i < count; ++i) {
        int width = percentages[std::size_t(i)] * clientWidth / 100;
        const bool last = i == columns - 1;
        // The last column is stretched only if the rest is less than a tenth more than its own
        // width, which covers rounding but not a gap that was asked for. With 50 and 40 in 200
        // pixels, 100 remain for a column of 80; 1000 is not below 880, so it stays at 80.
        if (last && remaining > width && remaining * 10 < width * 11 && int(percentages.size()) == columns)
            width = remaining;
        widths.push_back(width);
        remaining -= width;
    }
    return widths;
}

std::string JoinColumnWidths(const std::vector<int>& widths)
{
    std::string text;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(widths[i]);
    }
    return text;
}

// Accepts digits only, for 0 to 65535, and leaves width untouched on failure. The five-character
// limit keeps std::stol from overflowing and throwing; "65536" passes that limit and is refused by
// the range test below.
bool ColumnWidthFromText(const std::string& text, unsigned short& width)
{
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long value = std::stol(text);
    if (value > 0xFFFF)
        return false;
    width = static_cast<unsigned short>(value);
    return true;
}

// Saving and restoring both build the value's name here; a change to the wording would leave
// widths stored earlier unfound.
std::string ColumnWidthsName(unsigned short controlId)
{
    return "MultiColumn List #" + std::to_string(controlId);
}

// The state is read first so that rows which are not selected get no needless change request.
void CGUIListView::DeselectAllItems()
{
    for (int row = GetItemCount() - 1; row >= 0; --row)
        if (GetItemState(row, LVIS_SELECTED))
            SetItemState(row, 0, LVIS_SELECTED);
}

// Keeps the keyboard focus on a selected row. A focused row that is itself selected stays as it
// is; otherwise the focus moves to the first selected row, and with no selection nothing happens.
void CGUIListView::FocusFirstSelected()
{
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0 && GetItemState(focused, LVIS_SELECTED))
        return;
    const int first = GetNextItem(-1, LVNI_SELECTED);
    if (first >= 0)
        SetItemState(first, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Finds the row by its vertical bounds, then adds up column widths until the point lies left of
// the right edge. Example: a row starting at -20 with widths 100 and 50 has edges at 80 and 130,
// so x = 90 is column 1. On a miss both results stay -1.
bool CGUIListView::CellAt(POINT point, int& row, int& column) const
{
    row = -1;
    column = -1;
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        RECT bounds{};
        // The message reads the wanted part of the row from the left field before it overwrites
        // the rectangle.
        bounds.left = LVIR_BOUNDS;
        if (!GetItemRect(i, &bounds, LVIR_BOUNDS))
            continue;
        if (point.y < bounds.top || point.y >= bounds.bottom)
            continue;
        // Columns are summed from the row's own left edge, which moves when the list scrolls sideways.
        int right = bounds.left;
        for (int c = 0;; ++c) {
            KVListColumnRequest info;
            info.SetWidth(0);
            // The failure of this request is what ends the endless loop: the point lies to the
            // right of the last column.
            if (!SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(c), LPARAM(&info.Column())))
                return false;
            right += info.GetWidth();
            if (point.x < right) {
                if (point.x < bounds.left)
                    return false;
                row = i;
                column = c;
                return true;
            }
        }
    }
    return false;
}

bool CGUIListView::HitTestCell(int& row, int& column) const
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    return CellAt(cursor, row, column);
}

// The list view handles the key first, so the parent sees the list as the key left it. Only key
// codes below 0x30 are reported.
LRESULT CGUIListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) {
        const HWND self = m_hWnd;
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        // Handling the key may have destroyed the window or this object, so the saved handle is
        // checked before the object is used again; the pointer is only compared until then.
        if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this && wParam < 0x30)
            ReportKeyToParent(this, static_cast<unsigned>(wParam));
        return result;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

bool CGUIListView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY)
        return CListCtrl::OnChildNotify(message, wParam, lParam, result);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == LVN_ITEMCHANGING && !HasFlag(kListViewSelectable)) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The exclusive-or leaves the selected bit set only when it really changes, so moves of
        // the focus still pass while the selection is locked. A result of 1 makes the list view
        // refuse the change.
        if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
            if (result)
                *result = 1;
            return true;
        }
    }
    // While the list is hidden, a request for on-demand text is answered here with an empty string
    // and goes no further. The size test guards the one byte written.
    if (header->code == LVN_GETDISPINFOA && !IsWindowVisible()) {
        auto* request = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        if ((request->item.mask & LVIF_TEXT) && request->item.pszText && request->item.cchTextMax > 0) {
            request->item.pszText[0] = '\0';
            if (result)
                *result = 0;
            return true;
        }
    }
    return false;
}

// The flag, not the content, tells whether a text was set, so an empty text can still be a valid
// one. Without it the output is cleared.
KVBool KVMCListItem::GetText(KVString& text) const
{
    if (m_flags & TextValid) {
        text = m_text;
        return KVTrue;
    }
    text = KVString();
    return KVFalse;
}

// A stored 0 and no data both give 0; only the answer tells them apart.
KVBool KVMCListItem::GetData(std::intptr_t& data) const
{
    data = (m_flags & DataValid) ? m_data : 0;
    return (m_flags & DataValid) ? KVTrue : KVFalse;
}

// An image of -1 means none, and KVMCListBox::SetItem leaves the image out for it.
void KVMCListItem::Clear()
{
    m_text = KVString();
    m_flags = 0;
    m_image = -1;
    m_data = 0;
}

void KVMCListItem::Copy(const KVMCListItem& other)
{
    m_flags = other.m_flags;
    m_text = other.m_text;
    m_image = other.m_image;
    m_data = other.m_data;
}

CGUIListView* KVMCListBox::View() const
{
    return static_cast<CGUIListView*>(GetWindow());
}

// Returns the first row whose cell matches without regard to case, or -1. It reads cell by cell
// through messages, so the cost grows with the rows, and it compares no more than the 127 bytes
// CellText delivers.
int KVMCListBox::RowOf(const KVString& text, int column) const
{
    const int count = View()->GetItemCount();
    for (int row = 0; row < count; ++row)
        if (SameNoCase(CellText(View(), row, column), text))
            return row;
    return -1;
}

bool KVMCListBox::HasSingleSelection()
{
    return !IsMultiSelect() && GetSelCount() > 0;
}

void KVMCListBox::OnAttach()
{
    // Only a list view that the binding made its window instance for is set up; one already driven keeps its style.
    if (OwnsWindow())
        View()->ModifyStyle(LVS_SHAREIMAGELISTS, LVS_SHOWSELALWAYS);
}

// Sets only the flag that OnChildNotify consults. Since the list view also announces changes made
// by code, turning it off locks the selecting and deselecting methods here as well.
void KVMCListBox::SetSelectable(int selectable)
{
    View()->SetFlag(kListViewSelectable, selectable == 1);
}

// In a single-selection list the old selection is cleared first, so the new row replaces it. Any
// select value other than 1 deselects the row.
KVBool KVMCListBox::SelectIndex(int row, int select)
{
    if (select == 1 && HasSingleSelection())
        View()->DeselectAllItems();
    const bool done = View()->SetItemState(row, select == 1 ? LVIS_SELECTED : 0, LVIS_SELECTED);
    // A locked selection refuses the change without failing the message.
    const bool took = done && (View()->GetItemState(row, LVIS_SELECTED) != 0) == (select == 1);
    if (took)
        View()->FocusFirstSelected();
    return took ? KVTrue : KVFalse;
}

// Unlike SelectIndex, this refuses to replace an existing selection in a single-selection list.
// Every row is tried even after one fails, so a false answer can leave some rows changed, and the
// focus is adjusted only on full success. An empty array answers true.
KVBool KVMCListBox::SelectIndexes(const KVArraySLong& rows, int select)
{
    if (select == 1 && HasSingleSelection())
        return KVFalse;
    KVBool all = KVTrue;
    for (std::int32_t i = 0; i < rows.GetSize(); ++i) {
        const int row = static_cast<int>(rows.GetAt(i));
        // Negative rows are stopped here because the list view takes -1 in this message to mean
        // all rows.
        if (row < 0 || !View()->SetItemState(row, select == 1 ? LVIS_SELECTED : 0, LVIS_SELECTED))
            all = KVFalse;
    }
    if (all)
        View()->FocusFirstSelected();
    return all;
}

KVBool KVMCListBox::SelectString(const KVString& text, int column, int select)
{
    const int row = RowOf(text, column);
    return row < 0 ? KVFalse : SelectIndex(row, select);
}

// Follows the rules of SelectIndexes, except that an empty array, or an empty list, answers false.
// Each text stands for its first matching row, so duplicates among the rows are not reached.
KVBool KVMCListBox::SelectStrings(const KVArrayKVString& texts, int column, int select)
{
    if ((select == 1 && HasSingleSelection()) || texts.GetSize() == 0 || GetCount() == 0)
        return KVFalse;
    KVBool all = KVTrue;
    for (std::int32_t i = 0; i < texts.GetSize(); ++i) {
        const int row = RowOf(texts.GetAt(i), column);
        if (row < 0 || !View()->SetItemState(row, select == 1 ? LVIS_SELECTED : 0, LVIS_SELECTED))
            all = KVFalse;
    }
    if (all)
        View()->FocusFirstSelected();
    return all;
}

KVBool KVMCListBox::GetSelectedStrings(KVArrayKVString& texts, int column)
{
    texts.RemoveAll();
    // The search starts after the given row, so -1 takes in row 0 and each hit leads on to the
    // next, in row order.
    for (int row = View()->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = View()->GetNextItem(row, LVNI_SELECTED))
        texts.Add(KVString(CellText(View(), row, column).c_str()));
    return texts.GetSize() > 0 ? KVTrue : KVFalse;
}

KVBool KVMCListBox::GetSelectedString(KVString& text, int column)
{
    const int row = View()->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        text = KVString();
        return KVFalse;
    }
    text = KVString(View()->GetItemText(row, column).c_str());
    return KVTrue;
}

KVBool KVMCListBox::GetSelectedIndexes(KVArraySLong& rows)
{
    rows.RemoveAll();
    for (int row = View()->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = View()->GetNextItem(row, LVNI_SELECTED))
        rows.Add(row);
    return rows.GetSize() > 0 ? KVTrue : KVFalse;
}

KVBool KVMCListBox::GetSelectedIndex(int& row)
{
    row = View()->GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? KVTrue : KVFalse;
}

void KVMCListBox::DeselectAll()
{
    View()->DeselectAllItems();
}

void KVMCListBox::SelectAll()
{
    for (int row = 0; row < GetCount(); ++row)
        View()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// The first row with a matching text decides: if it is not selected, the answer is false even when
// a later row with the same text is.
KVBool KVMCListBox::IsStringSelected(const KVString& text, int column, int matchCase)
{
    if (GetSelCount() == 0)
        return KVFalse;
    for (int row = 0; row < GetCount(); ++row) {
        const std::string cell = CellText(View(), row, column);
        const int differs = matchCase ? ::lstrcmpA(cell.c_str(), text) : ::lstrcmpiA(cell.c_str(), text);
        if (differs == 0)
            return IsSelected(row);
    }
    return KVFalse;
}

KVBool KVMCListBox::IsSelected(int row)
{
    return View()->GetItemState(row, LVIS_SELECTED) ? KVTrue : KVFalse;
}

int KVMCListBox::GetCount()
{
    return View()->GetItemCount();
}

int KVMCListBox::GetSelCount()
{
    return View()->GetSelectedCount();
}

// The style bit means single selection, so allowing several rows removes it; a value other than 1
// sets it.
void KVMCListBox::SetMultiSelect(int multiple)
{
    if (multiple == 1)
        View()->ModifyStyle(LVS_SINGLESEL, 0);
    else
        View()->ModifyStyle(0, LVS_SINGLESEL);
}

int KVMCListBox::IsMultiSelect()
{
    return (View()->GetStyle() & LVS_SINGLESEL) ? 0 : 1;
}

void KVMCListBox::SetSortColumn(int, int) {}

void KVMCListBox::SetSorted(int) {}

int KVMCListBox::IsSorted()
{
    return 0;
}

// The comparison sees only item data, so each row's data is swapped for its row number, the rows
// are sorted, and the data is put back. Example: rows "b" with data 7 and "a" with data 9 carry 0
// and 1; after an ascending sort the top row carries 1, and record 1 gives it back its 9. Fewer
// than two rows or an unknown column changes nothing.
void KVMCListBox::SortByColumn(int column, int ascending)
{
    const int rows = GetCount();
    if (column < 0 || column >= GetColumnCount() || rows < 2)
        return;
    std::vector<SortRecord> records;
    records.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row) {
        std::vector<char> text(kSortBuffer, '\0');
        // Item data belongs to the row, not to a cell, so column 0 is read whichever column is
        // sorted; the key of another column is fetched separately below.
        KVListItemRequest item(row, 0);
        item.SetTextBuffer(text.data(), kSortBuffer);
        item.SetData(0);
        View()->GetItem(item.Item());
        records.push_back({text.data(), static_cast<LPARAM>(item.GetData())});
        // Must come after the caller's data has been saved in the record, since this overwrites
        // it.
        View()->SetItemData(row, static_cast<DWORD_PTR>(row));
        if (column != 0)
            records.back().text = CellText(View(), row, column, kSortBuffer);
    }
    const SortOrder order{&records, ascending != 0};
    const bool win32s = GetPlatformId() == kWin32s;
    g_sortOrder = win32s ? &order : nullptr;
    // The message returns only when the sort is done, so the records and the order can live on the
    // stack, and the global pointer can be cleared straight after.
    View()->SendMessage(LVM_SORTITEMS, win32s ? 0 : WPARAM(&order), LPARAM(CompareRows));
    g_sortOrder = nullptr;
    for (int row = 0; row < rows; ++row) {
        // The rows now stand in their new order, and each still carries its old row number, which
        // leads to its own record.
        const auto before = static_cast<std::size_t>(View()->GetItemData(row));
        if (before < records.size())
            View()->SetItemData(row, static_cast<DWORD_PTR>(records[before].data));
    }
}

// The flag remembers the last direction for the whole list, not per column; when it is not set,
// the first call sorts ascending.
void KVMCListBox::ToggleSort(int column)
{
    const bool ascending = !View()->HasFlag(kListViewSortedAscending);
    SortByColumn(column, ascending ? 1 : 0);
    View()->SetFlag(kListViewSortedAscending, ascending);
}

int KVMCListBox::IsSortAscending()
{
    return View()->HasFlag(kListViewSortedAscending) ? 0 : 1;
}

// Row -1 appends. The answer is the row the list view really gave the item, or -1 on failure.
int KVMCListBox::InsertItem(int row)
{
    KVListItemRequest item(row == -1 ? GetCount() : row, 0);
    item.SetText("", false);
    return View()->InsertItem(item.Item());
}

KVBool KVMCListBox::RemoveString(const KVString& text, int column)
{
    const int row = RowOf(text, column);
    return row >= 0 ? DeleteItem(row) : KVFalse;
}

KVBool KVMCListBox::DeleteItem(int row)
{
    return View()->DeleteItem(row) ? KVTrue : KVFalse;
}

void KVMCListBox::DeleteAllItems()
{
    View()->DeleteAllItems();
}

KVBool KVMCListBox::FindString(int column, const KVString& text, int& row)
{
    row = RowOf(text, column);
    return row >= 0 ? KVTrue : KVFalse;
}

// An empty cell and a failed read both answer false, because only the length of the text is looked
// at.
KVBool KVMCListBox::GetItemText(int column, int row, KVString& text)
{
    text = KVString(CellText(View(), row, column).c_str());
    return text.GetLength() > 0 ? KVTrue : KVFalse;
}

// Only the parts the value holds go into the request, so a missing text, data or image leaves that
// part of the cell as it was.
KVBool KVMCListBox::SetItem(int column, int row, const KVMCListItem& value)
{
    KVListItemRequest item(row, column);
    KVString text;
    if (value.GetText(text))
        item.SetText(text, true);
    std::intptr_t data = 0;
    if (value.GetData(data))
        item.SetData(data);
    if (value.GetImage() != -1)
        item.SetImage(value.GetImage());
    return View()->SetItem(item.Item()) ? KVTrue : KVFalse;
}

// The value is cleared first, so a failed read leaves it empty instead of keeping its former
// content.
KVBool KVMCListBox::GetItem(int column, int row, KVMCListItem& value)
{
    value.Clear();
    char text[kCellBuffer] = "";
    KVListItemRequest item(row, column);
    item.SetTextBuffer(text, kCellBuffer);
    item.SetImage(0);
    item.SetData(0);
    if (!View()->GetItem(item.Item()))
        return KVFalse;
    // The text is taken from the request and not from the local buffer, because the list view may
    // answer with a pointer to text of its own.
    value.SetText(KVString(item.GetText() ? item.GetText() : ""));
    value.SetImage(static_cast<short>(item.GetImage()));
    value.SetData(item.GetData());
    return KVTrue;
}

KVBool KVMCListBox::SetItemText(int column, int row, const KVString& text)
{
    return View()->SetItemText(row, column, text) ? KVTrue : KVFalse;
}

// The list view keeps no text for such a cell and asks for it through a notification whenever it
// needs it; CGUIListView answers that itself while hidden.
void KVMCListBox::SetItemTextCallback(int column, int row)
{
    KVListItemRequest item(row, column);
    item.SetTextOnDemand();
    View()->SetItem(item.Item());
}

KVBool KVMCListBox::GetCellText(int column, int row, KVString& text)
{
    return GetItemText(column, row, text);
}

KVBool KVMCListBox::SetItemImage(int column, int row, int image)
{
    KVListItemRequest item(row, column);
    item.SetImage(image);
    return View()->SetItem(item.Item()) ? KVTrue : KVFalse;
}

// A failed read gives -1, the same value that stands for no image.
short KVMCListBox::GetItemImage(int column, int row)
{
    KVListItemRequest item(row, column);
    item.SetImage(-1);
    return View()->GetItem(item.Item()) ? static_cast<short>(item.GetImage()) : -1;
}

void KVMCListBox::EnsureStringVisible(const KVString& text, int column)
{
    const int row = RowOf(text, column);
    if (row >= 0)
        View()->EnsureVisible(row, false);
}

void KVMCListBox::EnsureVisible(int row)
{
    View()->EnsureVisible(row, false);
}

// While frozen the list view does not draw, so on release with 0 the whole list is invalidated and
// painted at once to show what changed meanwhile.
void KVMCListBox::Freeze(int frozen)
{
    View()->SendMessage(WM_SETREDRAW, frozen == 1 ? FALSE : TRUE, 0);
    if (frozen == 0) {
        View()->Invalidate(true);
        View()->UpdateWindow();
    }
}

int KVMCListBox::SetImageList(KVImageList* list, int kind)
{
    if (kind == 0) {
        // The list view shares the list and never destroys it; the KVImageList does.
        View()->ModifyStyle(0, LVS_SHAREIMAGELISTS);
        // The sharing style is set before this call, so the list view never holds a list it would
        // destroy. A null list takes the images away; kinds other than 0 change nothing, yet the
        // answer is 1.
        View()->SetImageList(list ? list->GetImageList().GetSafeHandle() : nullptr, LVSIL_SMALL);
    }
    return 1;
}

// Index -1 appends after the last column. The new column is 100 pixels wide until a width is set.
int KVMCListBox::InsertColumn(const char* title, int index)
{
    KVListColumnRequest column;
    column.SetText(title, false);
    column.SetWidth(kNewColumnWidth);
    const int at = index == -1 ? GetColumnCount() : index;
    return static_cast<int>(View()->SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(at), LPARAM(&column.Column())));
}

void KVMCListBox::InsertColumns(const KVArrayKVString& titles, int first)
{
    for (std::int32_t i = 0; i < titles.GetSize(); ++i)
        InsertColumn(titles.GetAt(i), first + i);
}

// Deletes every column with this title, ignoring case. Going from the last column down keeps the
// indexes still to be visited valid after a deletion.
KVBool KVMCListBox::DeleteColumnByTitle(const KVString& title)
{
    KVBool deleted = KVFalse;
    for (int index = GetColumnCount() - 1; index >= 0; --index) {
        KVString text;
        if (GetColumnText(index, text) && ::lstrcmpiA(text, title) == 0 && DeleteColumn(index))
            deleted = KVTrue;
    }
    return deleted;
}

KVBool KVMCListBox::DeleteColumn(int index)
{
    return View()->DeleteColumn(index) ? KVTrue : KVFalse;
}

// The next column moves up to index 0 after each deletion, so the loop ends when no column is left
// to delete.
void KVMCListBox::DeleteAllColumns()
{
    while (View()->DeleteColumn(0)) {
    }
}

short KVMCListBox::GetColumnWidth(int index)
{
    KVListColumnRequest column;
    column.SetWidth(0);
    if (index < 0 || !View()->SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(index), LPARAM(&column.Column())))
        return -1;
    return static_cast<short>(column.GetWidth());
}

KVBool KVMCListBox::SetColumnWidth(int index, unsigned short width)
{
    KVListColumnRequest column;
    column.SetWidth(width);
    return View()->SendMessage(LVM_SETCOLUMNA, static_cast<WPARAM>(index), LPARAM(&column.Column())) ? KVTrue : KVFalse;
}

// Percentages refer to the present client width, so they need to be applied again after a resize.
// The answer is that of the last column set, or 0 when there is nothing to set.
int KVMCListBox::SetColumnWidthsPercent(const KVArrayUShort& percentages)
{
    const int columns = GetColumnCount();
    if (columns == 0)
        return 0;
    std::vector<unsigned short> values;
    for (std::int32_t i = 0; i < percentages.GetSize(); ++i)
        values.push_back(percentages.GetAt(i));
    const std::vector<int> widths = PercentColumnWidths(values, View()->GetClientRect().Width(), columns);
    int answer = 0;
    for (std::size_t i = 0; i < widths.size(); ++i)
        answer = SetColumnWidth(static_cast<int>(i), static_cast<unsigned short>(widths[i]));
    return answer;
}

// Counts by asking for column after column until the list view refuses one; the width itself is
// not used. Each call sends one message more than there are columns, so loops here fetch the count
// once.
unsigned short KVMCListBox::GetColumnCount()
{
    KVListColumnRequest column;
    column.SetWidth(0);
    unsigned short count = 0;
    while (View()->SendMessage(LVM_GETCOLUMNA, count, LPARAM(&column.Column())))
        ++count;
    return count;
}

// Widths of 100, 80 and 60 are stored as the single text "100,80,60" under a name made from the
// control's id. A list without columns stores nothing and answers 0.
int KVMCListBox::SaveColumnWidths(KVRegisterySection section)
{
    const int columns = GetColumnCount();
    if (columns == 0)
        return 0;
    std::vector<int> widths;
    for (int i = 0; i < columns; ++i)
        widths.push_back(GetColumnWidth(i));
    const KVString name(ColumnWidthsName(GetItemId()).c_str());
    return section.SetStringValue(name, KVString(JoinColumnWidths(widths).c_str())) ? 1 : 0;
}

// Applies the stored widths piece by piece: "100,80" sets column 0 to 100, moves the start behind
// the comma, sets column 1 to 80 and answers 1. Fewer widths than columns are fine, and the
// remaining columns keep theirs.
int KVMCListBox::RestoreColumnWidths(KVRegisterySection section)
{
    KVString value;
    if (!section.GetStringValue(KVString(ColumnWidthsName(GetItemId()).c_str()), value))
        return 0;
    const std::string text = static_cast<const char*>(value);
    std::size_t start = 0;
    for (int column = 0;; ++column) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned short width = 0;
        // An empty or malformed piece, or a width for a column that does not exist, stops here
        // with 0; the columns before it keep the widths already set.
        if (!ColumnWidthFromText(piece, width) || !SetColumnWidth(column, width))
            return 0;
        if (comma == std::string::npos)
            return 1;
        start = comma + 1;
    }
}

KVBool KVMCListBox::SetColumnText(int index, const KVString& title)
{
    KVListColumnRequest column;
    column.SetText(title, false);
    return View()->SendMessage(LVM_SETCOLUMNA, static_cast<WPARAM>(index), LPARAM(&column.Column())) ? KVTrue : KVFalse;
}

// Titles are cut to 127 bytes, which also limits what FindColumn and DeleteColumnByTitle can
// match. On failure the output is emptied.
KVBool KVMCListBox::GetColumnText(int index, KVString& title)
{
    char text[kCellBuffer] = "";
    KVListColumnRequest column;
    column.SetTextBuffer(text, kCellBuffer);
    if (index < 0 || !View()->SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(index), LPARAM(&column.Column()))) {
        title = KVString();
        return KVFalse;
    }
    title = KVString(text);
    return KVTrue;
}

// Searches from the last column down, so of several columns with the same title the rightmost is
// returned; -1 means none.
int KVMCListBox::FindColumn(const KVString& title)
{
    for (int index = GetColumnCount() - 1; index >= 0; --index) {
        KVString text;
        if (GetColumnText(index, text) && text.Compare(title) == 0)
            return index;
    }
    return -1;
}

// The column is ignored because the list view keeps one data value for the whole row.
KVBool KVMCListBox::SetItemData(int, int row, std::intptr_t value)
{
    return View()->SetItemData(row, static_cast<DWORD_PTR>(value)) ? KVTrue : KVFalse;
}

// Gives 0 for a row that cannot be read, which looks the same as a stored 0.
std::intptr_t KVMCListBox::GetItemData(int, int row)
{
    KVListItemRequest item(row, 0);
    item.SetData(0);
    return View()->GetItem(item.Item()) ? item.GetData() : 0;
}
