// The mouse and keyboard handling of the tree list.
#include "gui/controls/control.h"
#include "gui/controls/tree/tree_list_window.h"

#include <cstdlib>

namespace {

// GetKeyState sets the top bit of its 16-bit result while a key is down, so a held key reads as
// negative.
bool KeyDown(int key)
{
    return ::GetKeyState(key) < 0;
}

} // namespace

// Handlers run by a notification may insert or delete items, so callers fetch the item first and
// ask here afterwards whether index still leads to it. The old pointer is compared but not read,
// since its item may be freed by then. A null item gives false, which also ends the handling of a
// click on no item.
bool CGUITreeList::StillNames(int index, const KVTreeItem* item) const
{
    return item && m_model.Item(index) == item;
}

void CGUITreeList::Toggle(int index)
{
    const KVTreeItem* item = m_model.Item(index);
    if (!item || !item->Has(kItemParent))
        return;
    if (item->Has(kItemOpen))
        m_model.Close(index, true);
    else
        m_model.Open(index, false, true);
}

// Dropping the deferred selection keeps a multiple selection whole for the drag, because the
// button release then finds no flag and does not reduce it to one item. The edit timer goes as
// well, so that no editor opens during the drag.
void CGUITreeList::BeginDrag(int index)
{
    if (m_model.m_style & kTreeEditTimerRunning)
        KillTimer(kTreeEditTimerId);
    m_model.m_style &= ~(kTreeEditTimerRunning | kTreeDeferredSelection);
    m_model.m_pending = -1;
    OnNotify(kTreeNotifyDrag, index, 0);
}

void CGUITreeList::OnLeftButtonDown(unsigned, POINT point)
{
    if (!(m_model.m_style & kTreeFocused) && m_hWnd)
        ::SetFocus(m_hWnd);
    m_model.m_style &= ~kTreeDeferredSelection;
    int index = -1;
    const int part = HitTest(point, index);
    const KVTreeItem* item = m_model.Item(index);
    OnNotify(kTreeNotifyButtonDown, index, part);
    if (!StillNames(index, item))
        return;
    m_buttonDown = point;
    if (part == kHitButton) {
        Toggle(index);
        return;
    }
    if (part == kHitNothing)
        return;

    // Must be read before the selection changes below: it decides between selecting now and
    // waiting for the release, and later whether this click may start editing.
    const bool wasSelected = item->Has(kItemSelected);
    const bool control = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
    const bool multiple = (m_model.m_style & kTreeMultiSelect) != 0;
    m_model.SetCaret(index);
    if (control && !shift) {
        if (multiple)
            m_model.Select(index, !wasSelected, true);
        else if (!wasSelected)
            m_model.SelectExclusive(index, true);
    } else if (!wasSelected || !multiple || shift) {
        if (shift && multiple)
            m_model.SelectRange(index, true);
        else
            m_model.SelectExclusive(index, true);
    } else {
        // A plain click on an item already in a multiple selection waits for the release. With 2,
        // 5 and 7 selected, pressing on 5 leaves all three for a possible drag; releasing without
        // one leaves just 5.
        m_model.m_pending = index;
        m_model.m_style |= kTreeDeferredSelection;
    }
    if (!StillNames(index, item))
        return;
    if (part == kHitCheck) {
        m_model.ToggleCheck(index);
        return;
    }
    if (part != kHitText)
        return;
    if (wasSelected && m_model.GetSelCount() == 1) {
        if (control || shift)
            return;
        if ((m_model.m_style & kTreeEditAllowed) && item->Has(kItemSelected) &&
            !(m_model.m_style & kTreeEditTimerRunning)) {
            // Editing waits for the double-click time, so that a second click can still turn this
            // one into a double-click, which stops the timer. m_pending carries the index to
            // OnTimer.
            SetTimer(kTreeEditTimerId, ::GetDoubleClickTime());
            m_model.m_style |= kTreeEditTimerRunning;
            m_model.m_pending = index;
        }
    } else if (m_model.m_style & kTreeEditTimerRunning) {
        KillTimer(kTreeEditTimerId);
        m_model.m_style &= ~kTreeEditTimerRunning;
    }
}

void CGUITreeList::OnLeftButtonUp(unsigned, POINT)
{
    if (!(m_model.m_style & kTreeDeferredSelection))
        return;
    m_model.m_style &= ~kTreeDeferredSelection;
    // The model shifts m_pending when items are inserted or removed and sets it to -1 when its
    // item goes, so a change between press and release does not select another row.
    if (m_model.IsValid(m_model.m_pending))
        m_model.SelectExclusive(m_model.m_pending, true);
}

void CGUITreeList::OnLeftDoubleClick(unsigned keys, POINT point)
{
    if (m_model.m_style & kTreeEditTimerRunning) {
        KillTimer(kTreeEditTimerId);
        m_model.m_style &= ~kTreeEditTimerRunning;
    }
    int index = -1;
    const int part = HitTest(point, index);
    const KVTreeItem* item = m_model.Item(index);
    // The second press of a fast pair arrives as a double-click, so buttons and check boxes treat
    // it as an ordinary press; otherwise that click would be lost.
    if (item) {
        if (part == kHitImage || part == kHitText)
            Toggle(index);
        else if (part == kHitButton || part == kHitCheck)
            OnLeftButtonDown(keys, point);
    }
    // The index becomes -1 when the item was removed or moved by a handler during the calls above.
    if (part != kHitButton)
        OnNotify(kTreeNotifyDoubleClick, StillNames(index, item) ? index : -1, part);
}

void CGUITreeList::OnRightButtonDown(unsigned, POINT point)
{
    int index = -1;
    const int part = HitTest(point, index);
    OnNotify(kTreeNotifyRightButtonDown, index, part);
}

void CGUITreeList::OnMouseMove(unsigned keys, POINT point)
{
    // Windows also sends mouse moves when the pointer has not moved; those must not replace a
    // tooltip that the keyboard brought up.
    if (point.x == m_lastMouse.x && point.y == m_lastMouse.y)
        return;
    int index = -1;
    const int part = HitTest(point, index);
    if ((keys & MK_LBUTTON) && (m_model.m_style & kTreeDragAllowed)) {
        // A drag starts beyond 2 pixels on either axis from the press: from (40, 50), moving to
        // (42, 52) is still a click, (43, 50) is a drag.
        if ((m_model.m_style & kTreeFocused) && (part == kHitImage || part == kHitText) &&
            (std::abs(point.x - m_buttonDown.x) > 2 || std::abs(point.y - m_buttonDown.y) > 2))
            BeginDrag(index);
    } else if (!(keys & (MK_RBUTTON | MK_MBUTTON)) && (m_model.m_style & kTreeTooltips) &&
               !(m_model.m_style & kTreeEditing) && part == kHitText) {
        m_lastMouse = point;
        ShowTooltip(index);
    }
    m_lastMouse = point;
}

void CGUITreeList::OnTimer(UINT_PTR id)
{
    if (id != kTreeEditTimerId) {
        CWnd::OnTimer(id);
        return;
    }
    m_model.m_style &= ~kTreeEditTimerRunning;
    // Windows timers repeat until killed, so this one is stopped at its first tick.
    KillTimer(kTreeEditTimerId);
    if (m_model.IsValid(m_model.m_pending))
        StartEditing(m_model.m_pending);
}

void CGUITreeList::MoveCaretTo(int target, bool control, bool shift)
{
    HideTooltip();
    const bool multiple = (m_model.m_style & kTreeMultiSelect) != 0;
    const KVTreeItem* item = m_model.Item(target);
    m_model.SetCaret(target);
    // With control in multiple selection just the caret moves, so that control and space can then
    // toggle single items.
    if (!(control && multiple)) {
        if (shift && multiple)
            m_model.SelectRange(target, true);
        else
            m_model.SelectExclusive(target, true);
    }
    if (!StillNames(target, item))
        return;
    BringIntoView(target);
    if ((m_model.m_style & kTreeTooltips) && !(m_model.m_style & kTreeEditing)) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        // Storing the present position makes OnMouseMove ignore a move message for the same spot,
        // which could otherwise swap this tooltip for that of the row under the pointer.
        m_lastMouse = cursor;
        ShowTooltip(target);
    }
}

void CGUITreeList::OnKeyDown(unsigned key)
{
    const int caret = m_model.GetCaret();
    const KVTreeItem* caretItem = m_model.Item(caret);
    int target = -1;
    if (caret != -1) {
        const KVTreeItem* item = m_model.Item(caret);
        // Whole rows that fit the client area: 205 pixels at 20 each give 10. The minimum of 1
        // keeps the page keys working in a window lower than one row.
        const int rows = std::max(1, static_cast<int>(GetClientRect().bottom / m_rowHeight));
        switch (key) {
        case VK_PRIOR:
            target = caret;
            for (int i = 0; i < rows && m_model.PrevShown(target) != -1; ++i)
                target = m_model.PrevShown(target);
            break;
        case VK_NEXT:
            target = caret;
            for (int i = 0; i < rows; ++i) {
                const int next = m_model.NextShown(target);
                if (next == -1) {
                    target = m_model.LastShown();
                    break;
                }
                target = next;
            }
            break;
        case VK_END:
            target = m_model.LastShown();
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_LEFT:
            if (item->Has(kItemOpen)) {
                m_model.Close(caret, true);
                target = caret;
            } else {
                target = m_model.GetParent(caret);
            }
            break;
        case VK_BACK:
            target = m_model.GetParent(caret);
            break;
        case VK_UP:
            target = m_model.PrevShown(caret);
            break;
        case VK_RIGHT:
            if (item->Has(kItemParent) && !item->Has(kItemOpen)) {
                m_model.Open(caret, false, true);
                target = caret;
            } else {
                target = m_model.GetFirstChild(caret);
            }
            break;
        case VK_DOWN:
            target = m_model.NextShown(caret);
            break;
        default:
            break;
        }
    }
    // A handler of the opening or closing may have changed the tree under the caret.
    const bool changed = caret != -1 && m_model.Item(caret) != caretItem;
    // After such a change the indexes computed above may name other items, so the key neither
    // moves the caret nor reaches Default. With the tree unchanged, a key that leads nowhere, such
    // as left on a closed top-level item, goes to Default.
    if (changed)
        target = -1;
    if (target == -1 || !m_model.IsValid(target)) {
        if (!changed)
            Default();
    } else if (target != m_model.GetCaret())
        MoveCaretTo(target, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT));
    if (m_hWnd)
        ReportKeyToParent(this, key);
}

// Searches from the row after the caret to the end, then from the top to the row before it: with
// the caret at 4 of 10 items, 5 to 9 and then 0 to 3. Typing the same letter again therefore steps
// through the matches. Without a match, nothing changes.
void CGUITreeList::TypeAhead(char letter)
{
    const int caret = m_model.GetCaret();
    auto matches = [&](int i) {
        const KVTreeItem* item = m_model.Item(i);
        // The letter is upper case, and so must the text's first one be.
        return item->Has(kItemShown) && !item->text.IsEmpty() && item->text[0] == letter;
    };
    int found = -1;
    for (int i = caret + 1; i < m_model.GetCount() && found == -1; ++i)
        if (matches(i))
            found = i;
    for (int i = 0; i < caret && found == -1; ++i)
        if (matches(i))
            found = i;
    if (found == -1)
        return;
    m_model.SetCaret(found);
    m_model.SelectExclusive(found, true);
    BringIntoView(found);
}

// The result tells whether the character was used up. Plus and minus count as used even when the
// item cannot open or close.
bool CGUITreeList::OnChar(unsigned character)
{
    const int caret = m_model.GetCaret();
    const KVTreeItem* item = m_model.Item(caret);
    if (!item)
        return false;
    const bool multiple = (m_model.m_style & kTreeMultiSelect) != 0;
    switch (character) {
    case ' ':
        if (m_model.m_style & kTreeCheckBoxes) {
            m_model.ToggleCheck(caret);
            return true;
        }
        if (KeyDown(VK_CONTROL) && multiple) {
            m_model.Select(caret, !item->Has(kItemSelected), true);
            return true;
        }
        return false;
    case '+':
        if (item->Has(kItemParent) && !item->Has(kItemOpen))
            m_model.Open(caret, false, true);
        return true;
    case '-':
        if (item->Has(kItemOpen))
            m_model.Close(caret, true);
        return true;
    // Lower-case q begins editing where that is allowed; otherwise, and for a capital Q, the
    // letter takes part in the search below.
    case 'q':
        if (m_model.m_style & kTreeEditAllowed) {
            StartEditing(caret);
            return true;
        }
        break;
    default:
        break;
    }
    unsigned letter = character;
    if (letter >= 'a' && letter <= 'z')
        letter -= 'a' - 'A';
    if (letter < 'A' || letter > 'Z')
        return false;
    TypeAhead(static_cast<char>(letter));
    return true;
}
