/*
 * Keeps a tree as one flat list of item pointers in display order: an item's level gives its
 * depth, and its descendants follow it directly. InsertAt is the way in and RemoveRange the way
 * out; adding, copying, moving and sorting are built on these two, which also keep the flags and
 * the stored indexes m_top, m_anchor, m_pending and m_hover in step. Opening and closing change
 * flags but move no items. Selection and caret are flags in the items themselves, so they follow
 * an item when its index shifts. m_observer hears of redraws, layout changes and notifications.
 */
#include "gui/controls/tree/tree_list_model.h"

#include "foundation/core/memory.h"

#include <algorithm>
#include <new>

// The model calls m_observer without testing it, so it must point to an observer before the tree
// is changed. These defaults ignore each call.
void KVTreeListObserver::OnNotify(int, int, std::int32_t) {}
void KVTreeListObserver::OnRedrawFrom(int) {}
void KVTreeListObserver::OnRedrawItem(int) {}
void KVTreeListObserver::OnLayout() {}
void KVTreeListObserver::OnTreeChanging() {}

namespace {

// The storage comes from KVAllocCounted, with the item constructed in place, so it must be
// released through FreeItem and not with delete. Returns null when the allocation fails.
KVTreeItem* NewItem()
{
    void* block = KVAllocCounted(sizeof(KVTreeItem));
    return block ? new (block) KVTreeItem : nullptr;
}

// An index at or after the place where count items were inserted moves down with them.
void ShiftForInsert(int& index, int at, int count)
{
    if (index >= at)
        index += count;
}

// An index inside the removed range is gone; one after it moves up.
void ShiftForRemove(int& index, int first, int last)
{
    // With 3 to 5 removed, 7 becomes 4, 4 becomes -1 and 2 stays. An unset -1 passes through
    // unchanged.
    if (index > last)
        index -= last - first + 1;
    else if (index >= first)
        index = -1;
}

} // namespace

KVTreeListModel::KVTreeListModel() = default;

KVTreeListModel::~KVTreeListModel()
{
    for (KVTreeItem* item : m_items)
        FreeItem(item);
}

void KVTreeListModel::FreeItem(KVTreeItem* item)
{
    if (!item)
        return;
    item->~KVTreeItem();
    KVFreeCounted(item);
}

int KVTreeListModel::IndexOfId(std::int32_t id) const
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_items[static_cast<std::size_t>(i)]->id == id)
            return i;
    return -1;
}

// Navigation ------------------------------------------------------------------------------------------------------

int KVTreeListModel::GetParent(int index) const
{
    const KVTreeItem* item = Item(index);
    if (!item)
        return -1;
    // The nearest earlier item with a smaller level is the parent, provided it is exactly one
    // level up. With levels 0, 1, 2, 2 the parent of index 3 is 1. A gap in the levels gives -1,
    // as does a top-level item.
    for (int i = index - 1; i >= 0; --i)
        if (m_items[static_cast<std::size_t>(i)]->level < item->level)
            return m_items[static_cast<std::size_t>(i)]->level == item->level - 1 ? i : -1;
    return -1;
}

int KVTreeListModel::GetFirstChild(int index) const
{
    const KVTreeItem* item = Item(index);
    const KVTreeItem* next = Item(index + 1);
    return item && next && next->level == item->level + 1 ? index + 1 : -1;
}

int KVTreeListModel::GetNextSibling(int index) const
{
    if (index == -1)
        return GetCount() > 0 ? 0 : -1;
    const KVTreeItem* item = Item(index);
    if (!item)
        return -1;
    for (int i = index + 1; i < GetCount(); ++i) {
        const int level = m_items[static_cast<std::size_t>(i)]->level;
        if (level == item->level)
            return i;
        if (level < item->level)
            return -1;
    }
    return -1;
}

int KVTreeListModel::GetPrevSibling(int index) const
{
    const KVTreeItem* item = Item(index);
    if (!item)
        return -1;
    for (int i = index - 1; i >= 0; --i) {
        const int level = m_items[static_cast<std::size_t>(i)]->level;
        if (level == item->level)
            return i;
        if (level < item->level)
            return -1;
    }
    return -1;
}

// The descendants are the unbroken run of deeper levels after the item. An item without any gives
// its own index, so the result minus index is the number of descendants, and inserting at the
// result plus one lands behind the whole subtree.
int KVTreeListModel::GetLastDescendant(int index) const
{
    const KVTreeItem* item = Item(index);
    if (!item)
        return -1;
    int last = index;
    while (last + 1 < GetCount() && m_items[static_cast<std::size_t>(last) + 1]->level > item->level)
        ++last;
    return last;
}

int KVTreeListModel::GetChildCount(int index, bool all) const
{
    // Index -1 stands for the whole tree. For levels 0, 1, 2, 1 and index 0 the count is 3 with
    // all set and 2 without.
    if (index == -1) {
        if (all)
            return GetCount();
        return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](auto* i) { return i->level == 0; }));
    }
    const KVTreeItem* item = Item(index);
    if (!item)
        return 0;
    const int last = GetLastDescendant(index);
    if (all)
        return last - index;
    int count = 0;
    for (int i = index + 1; i <= last; ++i)
        count += m_items[static_cast<std::size_t>(i)]->level == item->level + 1;
    return count;
}

int KVTreeListModel::NextShown(int index) const
{
    for (int i = std::max(index + 1, 0); i < GetCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)]->Has(kItemShown))
            return i;
    return -1;
}

int KVTreeListModel::PrevShown(int index) const
{
    // The index itself is left out and may lie past the end, which lets LastShown pass the item
    // count.
    for (int i = std::min(index, GetCount()) - 1; i >= 0; --i)
        if (m_items[static_cast<std::size_t>(i)]->Has(kItemShown))
            return i;
    return -1;
}

int KVTreeListModel::LastShown() const
{
    return PrevShown(GetCount());
}

int KVTreeListModel::GetShownCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](auto* i) { return i->Has(kItemShown); }));
}

int KVTreeListModel::ShownBefore(int index) const
{
    int count = 0;
    for (int i = 0; i < std::min(index, GetCount()); ++i)
        count += m_items[static_cast<std::size_t>(i)]->Has(kItemShown);
    return count;
}

bool KVTreeListModel::IsAncestor(int ancestor, int index) const
{
    return IsValid(ancestor) && IsValid(index) && index > ancestor && index <= GetLastDescendant(ancestor);
}

int KVTreeListModel::GetItemState(int index) const
{
    const KVTreeItem* item = Item(index);
    if (!item)
        return 0;
    if (!item->Has(kItemParent))
        return 1;
    return item->Has(kItemOpen) ? 3 : 2;
}

int KVTreeListModel::FindData(std::int32_t value) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)]->data == value)
            return i;
    return -1;
}

int KVTreeListModel::FindText(const KVString& text) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)]->text == text)
            return i;
    return -1;
}

// Building --------------------------------------------------------------------------------------------------------

void KVTreeListModel::RefreshSiblingFlag(int index)
{
    if (KVTreeItem* item = Item(index))
        item->Set(kItemHasNextSibling, GetNextSibling(index) != -1);
}

// Works from top to bottom, so a parent's flag is settled before its children read it. Returns how
// many items became shown, not how many are. If an opened item has an open child with one child
// and a closed child with one child, 3 become shown and the last stays hidden.
int KVTreeListModel::RefreshShown(int index)
{
    const int last = GetLastDescendant(index);
    int shown = 0;
    for (int i = index + 1; i <= last; ++i) {
        KVTreeItem* item = m_items[static_cast<std::size_t>(i)];
        const KVTreeItem* parent = Item(GetParent(i));
        const bool now = parent && parent->Has(kItemShown) && parent->Has(kItemOpen);
        shown += now && !item->Has(kItemShown);
        item->Set(kItemShown, now);
    }
    return shown;
}

int KVTreeListModel::InsertAt(int index, int level, const KVString& text)
{
    if (index < 0 || index > GetCount() || level < 0)
        return -1;
    KVTreeItem* item = NewItem();
    if (!item)
        return -1;
    m_observer->OnTreeChanging();
    item->level = static_cast<std::int16_t>(level);
    item->text = text;
    item->id = m_nextId++;
    m_items.insert(m_items.begin() + index, item);
    // m_top is left out here because the correction of m_position that goes with it depends on
    // whether the new item is shown.
    for (int* kept : {&m_anchor, &m_pending, &m_hover})
        ShiftForInsert(*kept, index, 1);

    bool shown = true;
    if (level > 0) {
        const int parentIndex = GetParent(index);
        KVTreeItem* parent = Item(parentIndex);
        // The first child makes its parent a parent item but does not open it, so the child starts
        // hidden until Open runs.
        if (parent && !parent->Has(kItemParent)) {
            parent->Set(kItemParent, true);
            CheckParentColumn();
            m_observer->OnRedrawItem(parentIndex);
        }
        shown = parent && parent->Has(kItemShown) && parent->Has(kItemOpen);
    }
    item->Set(kItemShown, shown);
    RefreshSiblingFlag(index);
    const int previous = GetPrevSibling(index);
    if (previous != -1 && !Item(previous)->Has(kItemHasNextSibling)) {
        Item(previous)->Set(kItemHasNextSibling, true);
        if (shown)
            m_observer->OnRedrawFrom(previous);
    }

    // m_position counts the shown rows above m_top, so a hidden insertion moves m_top alone. With
    // m_top 4 and m_position 3, an insertion at 2 gives 5 and 3 when hidden, 5 and 4 when shown;
    // either way the same item stays at the top.
    if (!shown) {
        if (m_top != -1 && index <= m_top)
            ++m_top;
    } else {
        if (m_top == -1) {
            m_top = 0;
            while (m_top < GetCount() && !Item(m_top)->Has(kItemShown))
                ++m_top;
            m_position = 0;
        } else if (index <= m_top) {
            ++m_top;
            ++m_position;
        }
        // The row above is redrawn too when it is on the same level, as its next-sibling flag may
        // just have changed.
        const KVTreeItem* before = Item(index - 1);
        m_observer->OnRedrawFrom(before && before->level == level ? index - 1 : index);
        m_observer->OnLayout();
    }
    return index;
}

int KVTreeListModel::AddSibling(int index, const KVString& text)
{
    if (index == -1)
        return InsertAt(GetCount(), 0, text);
    if (!IsValid(index))
        return -1;
    // The new item goes behind the subtree of index: if 3 to 5 lie below 2, it is inserted at 6 on
    // the level of 2.
    return InsertAt(GetLastDescendant(index) + 1, Item(index)->level, text);
}

int KVTreeListModel::AddChild(int parent, const KVString& text)
{
    if (!IsValid(parent))
        return -1;
    return InsertAt(GetLastDescendant(parent) + 1, Item(parent)->level + 1, text);
}

int KVTreeListModel::InsertBefore(int index, const KVString& text)
{
    if (!IsValid(index))
        return -1;
    return InsertAt(index, Item(index)->level, text);
}

// The range should hold whole subtrees; an item that leaves children behind needs them moved up a
// level first, as DeleteItem does. What depends on the old neighbours is worked out before the
// items are freed.
void KVTreeListModel::RemoveRange(int first, int last)
{
    if (!IsValid(first) || !IsValid(last) || last < first)
        return;
    m_observer->OnTreeChanging();
    if (first == 0 && last == GetCount() - 1) {
        for (KVTreeItem* item : m_items)
            FreeItem(item);
        m_items.clear();
        m_top = m_anchor = m_pending = m_hover = -1;
        m_position = 0;
        m_observer->OnRedrawFrom(-1);
        m_observer->OnLayout();
        return;
    }
    const int formerParent = GetParent(first);
    const int earlierSibling = GetPrevSibling(first);
    const int count = last - first + 1;

    // newTop and newCaret stay in the old numbering until the erase and are shifted after it. When
    // the top item itself goes, the next shown item takes its place, or the previous one if none
    // follows.
    int newTop = m_top;
    if (m_top >= first && m_top <= last) {
        m_observer->OnRedrawFrom(-1);
        newTop = NextShown(last);
        if (newTop == -1)
            newTop = PrevShown(first);
    } else if (m_top != -1 && first > m_top) {
        const int from = Item(first)->Has(kItemShown) ? first : NextShown(first - 1);
        if (from != -1 && from <= last)
            m_observer->OnRedrawFrom(from);
    }

    int newCaret = -1;
    const int caret = GetCaret();
    if (caret >= first && caret <= last) {
        auto earlier = [&](bool checked) {
            for (int i = first - 1; i >= 0; --i) {
                const KVTreeItem* item = Item(i);
                if (checked ? item->GetCheck() == 1 : item->Has(kItemShown))
                    return i;
            }
            return -1;
        };
        auto later = [&](bool checked) {
            for (int i = last + 1; i < GetCount(); ++i) {
                const KVTreeItem* item = Item(i);
                if (checked ? item->GetCheck() == 1 : item->Has(kItemShown))
                    return i;
            }
            return -1;
        };
        // The first hit wins: an earlier item whose check state is 1, then an earlier shown one,
        // then the same two kinds after the range.
        for (const int found : {earlier(true), earlier(false), later(true), later(false)})
            if (found != -1) {
                newCaret = found;
                break;
            }
    }
    // An anchor inside the range passes to the first selected item outside it. This must precede
    // ShiftForRemove, which then converts it to the new numbering.
    if (m_anchor >= first && m_anchor <= last) {
        m_anchor = -1;
        for (int i = GetFirstSelected(); i != -1; i = GetNextSelected(i))
            if (i < first || i > last) {
                m_anchor = i;
                break;
            }
    }

    for (int i = first; i <= last; ++i)
        FreeItem(m_items[static_cast<std::size_t>(i)]);
    m_items.erase(m_items.begin() + first, m_items.begin() + last + 1);
    for (int* kept : {&m_anchor, &m_pending, &m_hover})
        ShiftForRemove(*kept, first, last);
    if (newCaret > last)
        newCaret -= count;
    if (newCaret != -1)
        Item(newCaret)->Set(kItemCaret, true);
    if (newTop > last)
        newTop -= count;
    m_top = newTop;
    m_position = m_top == -1 ? 0 : ShownBefore(m_top);

    // formerParent and earlierSibling lie before first, so the erase leaves their indexes valid. A
    // parent that lost its last child is closed but keeps its parent flag.
    if (earlierSibling == -1) {
        KVTreeItem* parent = Item(formerParent);
        if (parent && !HasChildren(formerParent)) {
            parent->Set(kItemOpen, false);
            m_observer->OnRedrawItem(formerParent);
        }
    } else if (Item(earlierSibling)->Has(kItemHasNextSibling) && GetNextSibling(earlierSibling) == -1) {
        Item(earlierSibling)->Set(kItemHasNextSibling, false);
        m_observer->OnRedrawFrom(earlierSibling);
    }
    m_observer->OnLayout();
}

bool KVTreeListModel::DeleteItem(int index, bool withDescendants)
{
    KVTreeItem* item = Item(index);
    if (!item)
        return false;
    const int last = GetLastDescendant(index);
    if (withDescendants || last == index) {
        RemoveRange(index, last);
        return true;
    }
    // Opening first makes the children of a shown item visible, without a notification, so they do
    // not stay hidden once the row that could open them is gone.
    if (!item->Has(kItemOpen))
        Open(index, false, false);
    // The levels are lowered before the removal so that RemoveRange still finds children under the
    // former parent and leaves it open. Grandchildren move up by one as well, which keeps their
    // depth relative to the children.
    for (int i = index + 1; i <= last; ++i)
        --Item(i)->level;
    RemoveRange(index, index);
    // The former children are now siblings of the items around them.
    for (int i = std::max(0, index - 1); i < index + (last - index); ++i)
        RefreshSiblingFlag(i);
    if (const int previous = GetPrevSibling(index); previous != -1)
        RefreshSiblingFlag(previous);
    m_observer->OnRedrawFrom(std::max(0, index - 1));
    return true;
}

bool KVTreeListModel::DeleteChildren(int index)
{
    if (index == -1) {
        if (GetCount() > 0)
            RemoveRange(0, GetCount() - 1);
        return true;
    }
    KVTreeItem* item = Item(index);
    if (!item)
        return false;
    // RemoveRange closes the item, but it stays marked as a parent; SetNoChildren is the call that
    // clears this.
    if (item->Has(kItemParent) && GetLastDescendant(index) > index)
        RemoveRange(index + 1, GetLastDescendant(index));
    return true;
}

bool KVTreeListModel::SetNoChildren(int index)
{
    KVTreeItem* item = Item(index);
    if (!item)
        return false;
    if (GetLastDescendant(index) > index)
        RemoveRange(index + 1, GetLastDescendant(index));
    item->Set(kItemParent, false);
    item->Set(kItemOpen, false);
    CheckParentColumn();
    m_observer->OnRedrawItem(index);
    m_observer->OnLayout();
    return true;
}

bool KVTreeListModel::SetHasChildren(int index)
{
    KVTreeItem* item = Item(index);
    if (!item)
        return false;
    // A parent item may have no children yet: Open still sets its flag and can notify, which gives
    // a handler the chance to add them.
    item->Set(kItemParent, true);
    CheckParentColumn();
    m_observer->OnRedrawItem(index);
    m_observer->OnLayout();
    return true;
}

int KVTreeListModel::InsertCopy(int index, int level, const KVTreeItem& from, bool keepId)
{
    const int made = InsertAt(index, level, from.text);
    KVTreeItem* item = Item(made);
    if (!item)
        return -1;
    // The shown, next-sibling, selection and caret flags are not taken from the source; the first
    // two keep what InsertAt worked out for the new place.
    constexpr std::uint16_t kept = kItemOpen | kItemGrey | kItemCheckMask | kItemParent;
    item->state = static_cast<std::uint16_t>((item->state & ~kept) | (from.state & kept));
    item->font = from.font;
    item->textWidth = from.textWidth;
    item->data = from.data;
    std::copy(std::begin(from.images), std::end(from.images), item->images);
    std::copy(std::begin(from.overlays), std::end(from.overlays), item->overlays);
    if (keepId)
        item->id = from.id;
    return made;
}

bool KVTreeListModel::TransferItem(int source, int target, bool withDescendants, bool move, bool asChild)
{
    if (!IsValid(source) || !IsValid(target))
        return false;
    const int sourceLast = withDescendants ? GetLastDescendant(source) : source;
    // Moving an item without its descendants would leave them with no parent on the level above,
    // so it is refused.
    if (move && !withDescendants && GetLastDescendant(source) > source)
        return false;
    // Into its own subtree the copy would take itself along, and the move would delete what it inserted.
    if (withDescendants && target > source && target <= GetLastDescendant(source))
        return false;
    if (target == source && asChild)
        return false;

    // Copied by value because each insertion may shift the indexes of the items being copied.
    std::vector<KVTreeItem> range;
    for (int i = source; i <= sourceLast; ++i)
        range.push_back(*Item(i));
    int at = asChild ? target + 1 : GetLastDescendant(target) + 1;
    // Each copied level changes by the same amount: a source at level 3 put below a target at
    // level 1 has shift -1, so its own children go from 4 to 3.
    const int shift = Item(target)->level + (asChild ? 1 : 0) - range.front().level;
    const int first = at;
    for (const KVTreeItem& from : range) {
        if (InsertCopy(at, from.level + shift, from, move) == -1)
            return false;
        ++at;
    }
    // The copies open or close their own children: shown flags follow the copied open flags.
    if (const KVTreeItem* copied = Item(first); copied && copied->Has(kItemShown))
        RefreshShown(first);
    else
        for (int i = first; i < at; ++i)
            Item(i)->Set(kItemShown, false);
    if (move) {
        const int inserted = at - first;
        // Copies placed before the source push it down: with 2 copies inserted at 2, a source at 5
        // is now at 7.
        const int from = first <= source ? source + inserted : source;
        RemoveRange(from, from + (sourceLast - source));
    }
    m_observer->OnRedrawFrom(-1);
    m_observer->OnLayout();
    return true;
}

bool KVTreeListModel::SortChildren(int parent, const std::function<int(int, int)>& compare)
{
    if (!compare || (parent != -1 && !IsValid(parent)))
        return false;
    std::vector<int> children;
    const int level = parent == -1 ? 0 : Item(parent)->level + 1;
    const int end = parent == -1 ? GetCount() - 1 : GetLastDescendant(parent);
    for (int i = parent + 1; i <= end; ++i)
        if (Item(i)->level == level)
            children.push_back(i);
    if (children.size() < 2)
        return true;
    // compare gets item indexes, which stay valid throughout since the sort rearranges a list of
    // indexes and not the tree.
    std::vector<int> sorted = children;
    bool swapped = false;
    for (std::size_t pass = 0; pass + 1 < sorted.size(); ++pass) {
        bool thisPass = false;
        // Each pass carries the smallest remaining child forward; equal ones keep their order
        // because a swap needs a result above 0.
        for (std::size_t j = sorted.size() - 1; j > pass; --j)
            if (compare(sorted[j - 1], sorted[j]) > 0) {
                std::swap(sorted[j - 1], sorted[j]);
                thisPass = swapped = true;
            }
        if (!thisPass)
            break;
    }
    if (!swapped)
        return true;

    std::vector<std::vector<KVTreeItem>> subtrees;
    for (const int child : sorted) {
        subtrees.emplace_back();
        for (int i = child; i <= GetLastDescendant(child); ++i)
            subtrees.back().push_back(*Item(i));
    }
    const int first = children.front();
    const int oldEnd = GetLastDescendant(children.back());
    // Sorted copies are inserted behind the old block, which is then removed: children in 2 to 7
    // are copied to 8 to 13 and end up at 2 to 7 again. Inserting first also keeps the parent from
    // being childless, which would make RemoveRange close it.
    int at = oldEnd + 1;
    for (const auto& subtree : subtrees)
        for (const KVTreeItem& from : subtree) {
            if (InsertCopy(at, from.level, from, false) == -1)
                return false;
            ++at;
        }
    RemoveRange(first, oldEnd);
    for (int i = first; i < first + (at - oldEnd - 1); ++i)
        RefreshSiblingFlag(i);
    if (parent == -1 || Item(parent)->Has(kItemShown))
        for (int i = first; i < first + (at - oldEnd - 1); ++i) {
            const KVTreeItem* up = Item(GetParent(i));
            Item(i)->Set(kItemShown, Item(i)->level == 0 || (up && up->Has(kItemShown) && up->Has(kItemOpen)));
        }
    m_position = m_top == -1 ? 0 : ShownBefore(m_top);
    m_observer->OnRedrawFrom(-1);
    m_observer->OnLayout();
    return true;
}

// Opening and closing ---------------------------------------------------------------------------------------------

int KVTreeListModel::Open(int index, bool wholeSubtree, bool notify)
{
    KVTreeItem* item = Item(index);
    if (!item || !item->Has(kItemParent) || item->Has(kItemOpen))
        return 0;
    m_observer->OnTreeChanging();
    item->Set(kItemOpen, true);
    if (item->Has(kItemShown))
        m_observer->OnRedrawItem(index);
    int shown = 0;
    if (HasChildren(index)) {
        // These flags must be set before RefreshShown, which shows an item according to its
        // parent's open flag.
        if (wholeSubtree)
            for (int i = index + 1; i <= GetLastDescendant(index); ++i)
                if (Item(i)->Has(kItemParent))
                    Item(i)->Set(kItemOpen, true);
        shown = RefreshShown(index);
        // Rows opened above the view add to m_position, and the top item stays. With m_top 10 and
        // m_position 6, opening index 3 with 4 new rows makes m_position 10.
        const bool above = m_top != -1 && index < m_top;
        if (above)
            m_position += shown;
        m_observer->OnLayout();
        if (!above)
            m_observer->OnRedrawFrom(index);
    }
    // Comes last because a handler may change the tree, after which index may name another item.
    if (notify)
        Notify(108, index);
    return shown;
}

int KVTreeListModel::Close(int index, bool notify)
{
    KVTreeItem* item = Item(index);
    if (!item || !item->Has(kItemOpen))
        return 0;
    m_observer->OnTreeChanging();
    item->Set(kItemOpen, false);
    int hidden = 0;
    // The descendants of an item that is not shown are hidden already. Their own open flags are
    // left alone in both cases, so reopening brings back the same inner state.
    if (item->Has(kItemShown) && HasChildren(index)) {
        const int last = GetLastDescendant(index);
        for (int i = index + 1; i <= last; ++i)
            if (Item(i)->Has(kItemShown)) {
                Item(i)->Set(kItemShown, false);
                ++hidden;
            }
        // The caret must not stay on a hidden row, so it passes to the item being closed.
        const int caret = GetCaret();
        if (caret > index && caret <= last) {
            KVTreeItem* hiddenCaret = Item(caret);
            hiddenCaret->Set(kItemCaret, false);
            if (!(m_style & kTreeMultiSelect))
                hiddenCaret->Set(kItemSelected, false);
            item->Set(kItemCaret, true);
        }
        // Once the rows are hidden, the next shown item tells what became of the top row. If it
        // lies beyond m_top or there is none, the top row was among those hidden and index takes
        // over; otherwise the top row is still shown and has fewer rows above it.
        if (m_top != -1 && index < m_top) {
            const int next = NextShown(index);
            if (next == -1 || next > m_top) {
                m_top = index;
                m_position = ShownBefore(index);
                m_observer->OnRedrawFrom(index);
            } else {
                m_position -= hidden;
            }
        } else if (m_top != -1 && m_top > index && m_top <= last) {
            m_top = index;
            m_position = ShownBefore(index);
            m_observer->OnRedrawFrom(-1);
        } else {
            m_observer->OnRedrawFrom(index);
        }
    } else {
        m_observer->OnRedrawItem(index);
    }
    m_observer->OnLayout();
    if (notify)
        Notify(109, index);
    return hidden;
}

// Selection -------------------------------------------------------------------------------------------------------

void KVTreeListModel::HoldNotifications(bool hold)
{
    // One held notification is kept, each new one replacing the last, and its code is not stored:
    // the release sends it as 105, the selection code. So a hold should enclose just selection
    // changes, as in SelectRange. A second hold discards what was pending.
    if (hold) {
        m_style |= kTreeHoldNotify;
        m_style &= ~kTreeHeldPending;
        return;
    }
    const bool pending = (m_style & kTreeHeldPending) != 0;
    // The flags are cleared before the call so that what the handler does is reported normally.
    m_style &= ~(kTreeHoldNotify | kTreeHeldPending);
    if (pending)
        m_observer->OnNotify(105, m_heldIndex, m_heldExtra);
}

void KVTreeListModel::Notify(int code, int index, std::int32_t extra)
{
    if (m_style & kTreeHoldNotify) {
        m_heldIndex = index;
        m_heldExtra = extra;
        m_style |= kTreeHeldPending;
        return;
    }
    m_observer->OnNotify(code, index, extra);
}

bool KVTreeListModel::Select(int index, bool select, bool notify)
{
    KVTreeItem* item = Item(index);
    if (!item)
        return false;
    // An item already in the wanted state counts as success, with no redraw or notification.
    if (item->Has(kItemSelected) == select)
        return true;
    if (select && item->Has(kItemGrey)) {
        if (m_style & kTreeGreyUnselectable)
            return false;
        // The owner asked by this style to hear of every attempt, whether or not the call notifies.
        if (m_style & kTreeGreyUnselectableNotify) {
            Notify(105, index);
            return false;
        }
    }
    item->Set(kItemSelected, select);
    m_observer->OnRedrawItem(index);
    if (notify)
        Notify(105, index);
    return true;
}

bool KVTreeListModel::SelectItem(int index, bool select, bool notify)
{
    const bool multiple = (m_style & kTreeMultiSelect) != 0;
    if (index == -1) {
        // Index -1 means every item; clearing works in either mode, while selecting needs multiple
        // selection.
        if (select && !multiple)
            return false;
        for (int i = 0; i < GetCount(); ++i)
            Select(i, select, notify);
        return true;
    }
    if (!IsValid(index))
        return false;
    if (!multiple) {
        if (select)
            for (int i = GetFirstSelected(); i != -1; i = GetNextSelected(i))
                if (i != index)
                    Select(i, false, notify);
        SetCaret(index);
    }
    Select(index, select, notify);
    return true;
}

void KVTreeListModel::DeselectAll()
{
    for (int i = 0; i < GetCount(); ++i)
        Select(i, false, false);
}

void KVTreeListModel::SelectExclusive(int index, bool notify)
{
    if (!IsValid(index))
        return;
    // The others are cleared first, each with its own notification if notify is set. The item then
    // becomes the anchor from which a later SelectRange extends.
    for (int i = GetFirstSelected(); i != -1; i = GetNextSelected(i))
        if (i != index)
            Select(i, false, notify);
    m_anchor = index;
    Select(index, true, notify);
}

void KVTreeListModel::SelectRange(int target, bool notify)
{
    if (!IsValid(target))
        return;
    // Holding joins the notifications of the whole range into one.
    HoldNotifications(true);
    const int firstSelected = GetFirstSelected();
    if (firstSelected != -1 && IsValid(m_anchor) && m_anchor != target) {
        if (!Item(m_anchor)->Has(kItemSelected))
            m_anchor = firstSelected;
        // From an anchor at 6 with 1 and 6 selected, target 3 clears 1, selects 3 to 5 and keeps
        // 6. The loop leaves out high, as it is either the anchor, already selected, or the
        // target, selected below.
        const int low = std::min(m_anchor, target), high = std::max(m_anchor, target);
        int lastSelected = firstSelected;
        for (int i = firstSelected; i != -1; i = GetNextSelected(i))
            lastSelected = i;
        for (int i = firstSelected; i < low; ++i)
            Select(i, false, notify);
        for (int i = low; i < high; ++i)
            Select(i, true, notify);
        for (int i = high + 1; i <= lastSelected; ++i)
            Select(i, false, notify);
    }
    Select(target, true, notify);
    HoldNotifications(false);
}

int KVTreeListModel::GetFirstSelected() const
{
    return GetNextSelected(-1);
}

int KVTreeListModel::GetNextSelected(int index) const
{
    for (int i = std::max(index + 1, 0); i < GetCount(); ++i)
        if (Item(i)->Has(kItemSelected))
            return i;
    return -1;
}

int KVTreeListModel::GetSelCount() const
{
    return static_cast<int>(
        std::count_if(m_items.begin(), m_items.end(), [](auto* i) { return i->Has(kItemSelected); }));
}

int KVTreeListModel::GetCaret() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (Item(i)->Has(kItemCaret))
            return i;
    return -1;
}

// The old flag is cleared before the new one is set, as GetCaret would otherwise report the first
// of two. No notification is sent, and an invalid index leaves the caret where it is.
void KVTreeListModel::SetCaret(int index)
{
    if (!IsValid(index))
        return;
    const int old = GetCaret();
    if (old == index)
        return;
    if (old != -1) {
        Item(old)->Set(kItemCaret, false);
        m_observer->OnRedrawItem(old);
    }
    Item(index)->Set(kItemCaret, true);
    m_observer->OnRedrawItem(index);
}

// Check marks -----------------------------------------------------------------------------------------------------

void KVTreeListModel::SetCheck(int index, int state, bool propagate, bool notify)
{
    KVTreeItem* item = Item(index);
    // The equal-state test also ends the recursion between parent and children.
    if (!item || state < 0 || state > 2 || item->GetCheck() == state)
        return;
    if (item->Has(kItemGrey)) {
        if (m_style & kTreeGreyCheckFixed)
            return;
        if (m_style & kTreeGreyCheckFixedNotify) {
            if (notify)
                Notify(106, index);
            return;
        }
    }
    item->state = static_cast<std::uint16_t>((item->state & ~kItemCheckMask) | state);
    m_observer->OnRedrawItem(index);
    if (propagate && m_checkOptions != 0) {
        // Rule bits: 0x20 reaches the direct children, 0x40 the whole subtree, 0x80 the parent.
        // State 1 takes them straight from m_checkOptions; state 0 translates 0x200, 0x400 and
        // 0x800 into them, so options 0xC00 give rule 0xC0. State 2 has no bit for the parent, so
        // it does not climb.
        unsigned rule = 0;
        if (state == 1)
            rule = m_checkOptions & 0xE0;
        else if (state == 0)
            rule = ((m_checkOptions & 0x400)   ? 0x40
                    : (m_checkOptions & 0x200) ? 0x20
                                               : 0) |
                   ((m_checkOptions & 0x800) ? 0x80 : 0);
        else
            rule = (m_checkOptions & 0x2000) ? 0x40 : (m_checkOptions & 0x1000) ? 0x20 : 0;
        if (rule & 0x80) {
            const int parent = GetParent(index);
            if (parent != -1) {
                // The parent takes the state once its direct children agree on it, and may pass it
                // further up in turn.
                bool all = true;
                for (int c = GetFirstChild(parent); c != -1; c = GetNextSibling(c))
                    all = all && Item(c)->GetCheck() == state;
                if (all)
                    SetCheck(parent, state, true, notify);
            }
        }
        if ((rule & 0x60) && item->Has(kItemParent)) {
            const int last = GetLastDescendant(index);
            // The children are set without propagation, since the loop already covers the depth
            // the rule asks for and a child climbing back would ask this item again.
            for (int i = index + 1; i <= last; ++i)
                if ((rule & 0x40) || Item(i)->level == item->level + 1)
                    SetCheck(i, state, false, notify);
        }
    }
    if (notify)
        Notify(106, index);
}

void KVTreeListModel::ToggleCheck(int index)
{
    // State 2 goes to 1 just as state 0 does; 1 goes to 0.
    if (const KVTreeItem* item = Item(index))
        SetCheck(index, item->GetCheck() == 1 ? 0 : 1, true, true);
}

// Images ----------------------------------------------------------------------------------------------------------

bool KVTreeListModel::CategoryHasImage(bool parents) const
{
    // Slot 0 serves leaves, 1 and 2 serve parents; the leaf row repeats 0 merely to fill the
    // array.
    const int kinds[2][2] = {{0, 0}, {1, 2}};
    for (const int k : kinds[parents])
        if (m_defaultImages[k] >= 0 || m_defaultOverlays[k] >= 0)
            return true;
    for (const KVTreeItem* item : m_items) {
        if (item->Has(kItemParent) != parents)
            continue;
        for (int k = 0; k < 3; ++k)
            if (item->images[k] >= 0 || item->overlays[k] >= 0)
                return true;
    }
    return false;
}

void KVTreeListModel::SetColumn(bool parents, bool open)
{
    int& column = parents ? m_parentColumn : m_leafColumn;
    const int width = open ? m_imageWidth + 3 : 0;
    if (column == width)
        return;
    column = width;
    m_observer->OnRedrawFrom(-1);
    m_observer->OnLayout();
}

void KVTreeListModel::CheckParentColumn()
{
    // Both columns are checked, since an item turning into a parent leaves one group and joins the
    // other, taking its images along.
    SetColumn(true, CategoryHasImage(true));
    SetColumn(false, CategoryHasImage(false));
}

bool KVTreeListModel::SetImages(int kind, int index, int image, int overlay)
{
    if (kind < kImageLeaf || kind > kImageOpenParent || (index != -1 && !IsValid(index)))
        return false;
    std::int16_t* images = index == -1 ? m_defaultImages : Item(index)->images;
    std::int16_t* overlays = index == -1 ? m_defaultOverlays : Item(index)->overlays;
    images[kind - 1] = static_cast<std::int16_t>(image < 0 ? -1 : image);
    overlays[kind - 1] = static_cast<std::int16_t>(overlay < 0 ? -1 : overlay);
    const bool parents = index == -1 ? kind != kImageLeaf : Item(index)->Has(kItemParent);
    // A new image needs its column at once, but after one is cleared the others have to be
    // searched before the column may close.
    if (image >= 0 || overlay >= 0)
        SetColumn(parents, true);
    else
        SetColumn(parents, CategoryHasImage(parents));
    if (index == -1)
        m_observer->OnRedrawFrom(-1);
    else
        m_observer->OnRedrawItem(index);
    return true;
}

bool KVTreeListModel::GetImages(int kind, int index, std::int16_t& image, std::int16_t& overlay) const
{
    if (kind < kImageLeaf || kind > kImageOpenParent || (index != -1 && !IsValid(index)))
        return false;
    image = index == -1 ? m_defaultImages[kind - 1] : Item(index)->images[kind - 1];
    overlay = index == -1 ? m_defaultOverlays[kind - 1] : Item(index)->overlays[kind - 1];
    return true;
}

void KVTreeListModel::ResetImages()
{
    std::fill(std::begin(m_defaultImages), std::end(m_defaultImages), std::int16_t{-1});
    std::fill(std::begin(m_defaultOverlays), std::end(m_defaultOverlays), std::int16_t{-1});
    for (KVTreeItem* item : m_items) {
        std::fill(std::begin(item->images), std::end(item->images), std::int16_t{-1});
        std::fill(std::begin(item->overlays), std::end(item->overlays), std::int16_t{-1});
    }
    // With each image and overlay now at -1, both columns can be closed without a search.
    m_parentColumn = m_leafColumn = 0;
    m_observer->OnRedrawFrom(-1);
}

int KVTreeListModel::ImageColumn(int index) const
{
    const KVTreeItem* item = Item(index);
    if (!item)
        return 0;
    // Rows of one group share this width even if a particular item has no image of its own.
    return item->Has(kItemParent) ? m_parentColumn : m_leafColumn;
}
