// The items of a tree list, apart from any window: one flat array in display order, where an item's descendants
// follow it directly, each one level deeper, and the parent of an item is the nearest earlier item one level higher.
// The model keeps the flags, selection, caret, check marks, the indexes that follow the array (top item, anchor,
// pending and hover items) and the image columns; the window that owns it draws, lays out and sends notifications
// when the model asks. The model owns its item records.
#pragma once

#include "foundation/core/text/string.h"

#include <cstdint>
#include <functional>
#include <vector>

enum KVTreeItemFlag : std::uint16_t {
    kItemCheckMask = 0x3,
    kItemShown = 0x4,
    kItemSelected = 0x8,
    kItemDropHighlight = 0x10,
    kItemGrey = 0x20,
    kItemCaret = 0x40,
    kItemParent = 0x80,
    kItemOpen = 0x100,
    kItemHasNextSibling = 0x200,
    kItemEditing = 0x400,
};

enum KVTreeStyle : std::uint32_t {
    kTreeInitialised = 0x1,
    kTreeFocused = 0x2,
    kTreeIdMode = 0x4,
    kTreeMultiSelect = 0x8,
    kTreeButtons = 0x10,
    kTreeLines = 0x20,
    kTreeCheckBoxes = 0x40,
    kTreeTooltips = 0x80,
    kTreeLayoutPending = 0x100,
    kTreeEditAllowed = 0x200,
    kTreeGreyEditable = 0x400,
    kTreeEditTimerRunning = 0x800,
    kTreeEditing = 0x1000,
    kTreeDragAllowed = 0x2000,
    kTreeHoverScrolled = 0x4000,
    kTreeDeferredSelection = 0x8000,
    kTreeEditEnded = 0x10000,
    kTreeHoldNotify = 0x20000,
    kTreeHeldPending = 0x40000,
    kTreeGreyUnselectable = 0x80000,
    kTreeGreyUnselectableNotify = 0x100000,
    kTreeGreyCheckFixed = 0x200000,
    kTreeGreyCheckFixedNotify = 0x400000,
};

constexpr std::uint32_t kTreeInitialStyle = kTreeButtons | kTreeLines | kTreeTooltips;

// The codes that a tree list sends its parent.
enum KVTreeNotify : int {
    kTreeNotifyFocusGained = 100,
    kTreeNotifyFocusLost = 101,
    kTreeNotifyButtonDown = 102,
    kTreeNotifyRightButtonDown = 103,
    kTreeNotifyDoubleClick = 104,
    kTreeNotifySelection = 105,
    kTreeNotifyCheck = 106,
    kTreeNotifyText = 107,
    kTreeNotifyOpened = 108,
    kTreeNotifyClosed = 109,
    kTreeNotifyDrag = 110,
};

// The kinds of image of an item.
enum KVTreeImageKind : int { kImageLeaf = 1, kImageClosedParent = 2, kImageOpenParent = 3 };

// One item. The records are allocated one by one from the counted heap.
struct KVTreeItem {
    std::uint16_t state = 0;
    std::int16_t textWidth = -1;
    std::int16_t level = 0;
    std::int16_t font = 0;
    KVString text;
    std::int16_t images[3] = {-1, -1, -1};
    std::int16_t overlays[3] = {-1, -1, -1};
    std::int32_t id = 0;
    std::int32_t data = 0;

    int GetCheck() const { return state & kItemCheckMask; }
    bool Has(std::uint16_t flag) const { return (state & flag) != 0; }
    void Set(std::uint16_t flag, bool on) { state = on ? (state | flag) : (state & ~flag); }
};

// What the model asks of its window. The default does nothing, which serves a model without a window.
class KVTreeListObserver {
public:
    virtual ~KVTreeListObserver() = default;
    // A notification for the item at the index (-1 none) with an extra value.
    virtual void OnNotify(int code, int index, std::int32_t extra);
    // The rows from the item down to the bottom of the window need drawing again; -1 all of them.
    virtual void OnRedrawFrom(int index);
    virtual void OnRedrawItem(int index);
    // The shown items or their widths changed.
    virtual void OnLayout();
    // Any in-place editing and the tooltip end before the tree changes.
    virtual void OnTreeChanging();
};

class KVTreeListModel {
public:
    KVTreeListModel();
    ~KVTreeListModel();
    KVTreeListModel(const KVTreeListModel&) = delete;
    KVTreeListModel& operator=(const KVTreeListModel&) = delete;

    void SetObserver(KVTreeListObserver* observer) { m_observer = observer ? observer : &m_silent; }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsValid(int index) const { return index >= 0 && index < GetCount(); }
    KVTreeItem* Item(int index) const { return IsValid(index) ? m_items[static_cast<std::size_t>(index)] : nullptr; }
    // The index of the item with the id, searched from the last item backwards; -1 none.
    int IndexOfId(std::int32_t id) const;

    // Building; each answers the new index or -1.
    int AddSibling(int index, const KVString& text);
    int AddChild(int parent, const KVString& text);
    int InsertBefore(int index, const KVString& text);
    // Inserts a record at the index with the level; the general step of every insertion.
    int InsertAt(int index, int level, const KVString& text);

    bool DeleteItem(int index, bool withDescendants);
    bool DeleteChildren(int index);
    bool SetNoChildren(int index);
    bool SetHasChildren(int index);
    // Removes the items from first to last, both included.
    void RemoveRange(int first, int last);

    // Copies or moves an item, alone or with its subtree, after the target's subtree or right after the target one
    // level deeper.
    bool TransferItem(int source, int target, bool withDescendants, bool move, bool asChild);
    // Sorts the parent's children (-1: the top-level items) by the function over two indexes.
    bool SortChildren(int parent, const std::function<int(int, int)>& compare);

    // Navigation; -1 when there is none.
    int GetParent(int index) const;
    int GetFirstChild(int index) const;
    int GetNextSibling(int index) const;
    int GetPrevSibling(int index) const;
    int GetLastDescendant(int index) const;
    int GetChildCount(int index, bool all) const;
    int NextShown(int index) const;
    int PrevShown(int index) const;
    int LastShown() const;
    int GetShownCount() const;
    // The number of shown items before the index.
    int ShownBefore(int index) const;
    bool IsAncestor(int ancestor, int index) const;
    // 1 leaf, 2 closed parent, 3 open parent.
    int GetItemState(int index) const;
    bool HasChildren(int index) const { return GetFirstChild(index) != -1; }

    int FindData(std::int32_t value) const;
    int FindText(const KVString& text) const;

    // Opening and closing; the count of items that became shown or hidden.
    int Open(int index, bool wholeSubtree, bool notify);
    int Close(int index, bool notify);

    // Selection, with the grey rules of the style. Select answers false for a refused item.
    bool Select(int index, bool select, bool notify);
    bool SelectItem(int index, bool select, bool notify);
    void DeselectAll();
    void SelectExclusive(int index, bool notify);
    void SelectRange(int target, bool notify);
    int GetFirstSelected() const;
    int GetNextSelected(int index) const;
    int GetSelCount() const;

    int GetCaret() const;
    void SetCaret(int index);

    // The check step of every change of a check mark.
    void SetCheck(int index, int state, bool propagate, bool notify);
    // The user's toggle: checked becomes unchecked, anything else checked.
    void ToggleCheck(int index);

    // Item images and the two image columns; answers false for an unknown kind or an invalid item.
    bool SetImages(int kind, int index, int image, int overlay);
    bool GetImages(int kind, int index, std::int16_t& image, std::int16_t& overlay) const;
    void ResetImages();
    void SetImageWidth(int width) { m_imageWidth = width; }
    int GetImageWidth() const { return m_imageWidth; }
    int ImageColumn(int index) const;
    int ParentColumn() const { return m_parentColumn; }
    int LeafColumn() const { return m_leafColumn; }
    // Opens or closes the parent column by what remains of it.
    void CheckParentColumn();

    // Holds notifications for one selection step; the end sends one code 105 when any was held.
    void HoldNotifications(bool hold);
    void Notify(int code, int index, std::int32_t extra = 0);

    std::uint32_t m_style = kTreeInitialStyle;
    std::uint16_t m_checkOptions = 0;
    std::int32_t m_nextId = 0;
    int m_top = -1;
    // The number of shown items above the top item.
    int m_position = 0;
    int m_anchor = -1;
    // The item whose editing waits for the timer, or whose single selection waits for the button's release.
    int m_pending = -1;
    int m_hover = -1;
    std::int16_t m_defaultImages[3] = {-1, -1, -1};
    std::int16_t m_defaultOverlays[3] = {-1, -1, -1};

private:
    void RefreshSiblingFlag(int index);
    // Sets the shown flags of the subtree of a shown or hidden item from its ancestors; the count newly shown.
    int RefreshShown(int index);
    bool CategoryHasImage(bool parents) const;
    void SetColumn(bool parents, bool open);
    // Inserts a copy of the record at the index with the level.
    int InsertCopy(int index, int level, const KVTreeItem& from, bool keepId);
    void FreeItem(KVTreeItem* item);

    std::vector<KVTreeItem*> m_items;
    KVTreeListObserver m_silent;
    KVTreeListObserver* m_observer = &m_silent;
    int m_imageWidth = 0;
    int m_parentColumn = 0;
    int m_leafColumn = 0;
    int m_heldIndex = -1;
    std::int32_t m_heldExtra = 0;
};
