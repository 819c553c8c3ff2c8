// The tree-list kinds of control, over a CGUITreeList. The control forwards a page's requests to the window, adds
// items with empty texts, selection by texts and lists, sorting by text, copying and moving, and takes part in drag
// and drop of the selected items: the window's report of a drag start begins one, and a drop target hands the list
// what is dragged over it. Item references are the window's: indexes, or ids in id mode; -1 means none, or all
// where an operation says so. The window stays the control's; an image list stays its caller's.
#pragma once

#include "foundation/core/containers/array.h"
#include "gui/controls/control.h"
#include "gui/controls/tree/tree_list_window.h"
#include "gui/framework/drag_drop.h"

#include <cstdint>

class KVImageList;

// Asked by the label editor: code 0 before editing (value 0), 1 for a typed character (its code), 2 before the new
// text is stored and 3 after (the address of the text), 4 when editing ended (the changed flag). An answer of 0
// refuses at codes 0 to 2.
using KVLabelEditCallback = short (*)(KVControl* control, int item, int code, std::intptr_t value,
                                      std::int32_t userValue);

// The events of drag and drop given to the event callback.
enum KVTreeDragEvent : int { kDragBegins = 0, kDragOver = 1, kDragDrop = 2, kDragDropped = 3 };

// The drag options: bits 0 to 2 let the user drag (0x2 or 0x4 several items, 0x4 also apart), 0x40 accepts drops.
enum KVTreeDragOption : std::uint16_t {
    kDragOne = 0x1,
    kDragConsecutive = 0x2,
    kDragAny = 0x4,
    kDragAcceptDrops = 0x40,
};

// The format of the tree list's own drags: the letters m, t, l, t, with the address of the source control as its
// data (four bytes in the 32-bit programs).
constexpr std::uint32_t kTreeDragFormat = 0x6D746C74;
constexpr std::uint32_t kTreeDragFormatSize = sizeof(class KVTreeList*);

// What a drop target knows of the data being dragged over a tree list.
struct KVTreeListDragInfo {
    KVDragObject* data = nullptr;
    // The data holds kTreeDragFormat, naming the source control.
    bool carriesTreeFormat = false;
    class KVTreeList* source = nullptr;
    // The cursor in the list's client coordinates, when the data gives one.
    bool hasPoint = false;
    POINT point{};
};

// The drop-target part of a tree list: what is dragged over it goes to its owner's DragOver, DragLeave and Drop.
class KVTreeListDropPart : public KVTreeListDropTarget {
public:
    using KVTreeListDropTarget::KVTreeListDropTarget;

    int OnDragOver(KVDragObject* object, int) override;
    void OnDragLeave(KVDragObject* object, int) override;
    int OnDrop(KVDragObject* object, int, int) override;

    // What the object says of itself, with its point in the client coordinates of the owner's window.
    KVTreeListDragInfo InfoOf(KVDragObject* object) const;
};

// Whether the selected items may be dragged under the options.
bool MayDragSelection(std::uint16_t options, const KVArraySLong& selected);

class KVTreeList : public KVControl {
    KV_DECLARE_CLASS(KVTreeList)
public:
    KVTreeList();

    // A drag start (1307) is this control's; every other code climbs as usual.
    int Notify(KVControlNotification* notification) override;

    virtual std::int32_t AddChild(const KVString& text, std::int32_t parent);
    virtual std::int32_t AddEmptyChild(std::int32_t parent);
    // -1 appends a new top-level item.
    virtual std::int32_t AddSibling(const KVString& text, std::int32_t item);
    virtual std::int32_t AddEmptySibling(std::int32_t item);
    virtual std::int32_t InsertBefore(const KVString& text, std::int32_t item);
    virtual std::int32_t InsertEmptyBefore(std::int32_t item);
    virtual KVBool DeleteItem(std::int32_t item, int withDescendants);
    virtual KVBool DeleteChildren(std::int32_t item);
    virtual KVBool DeleteAll();
    virtual KVBool Collapse(std::int32_t item);
    virtual KVBool Expand(std::int32_t item, int ignored, int wholeSubtree);
    virtual int IsItemShown(std::int32_t item);
    virtual KVBool EditLabel(std::int32_t item);
    virtual KVBool SetHasChildren(std::int32_t item);
    virtual KVBool SetNoChildren(std::int32_t item, int ignored);
    virtual KVBool EnsureItemVisible(std::int32_t item, int openAncestors);
    // Kind 1 leaf, 2 closed parent, 3 open parent; item -1 sets the defaults.
    virtual KVBool SetItemImages(int kind, std::int32_t item, int image, int overlay);
    virtual KVBool SetItemData(std::int32_t item, std::int32_t value);
    // 0x1 bold, 0x2 italic, 0x10 grey.
    virtual KVBool SetItemStyle(std::int32_t item, int style);
    virtual KVBool SetItemText(std::int32_t item, const KVString& text);
    virtual std::int32_t GetFirstChild(std::int32_t item);
    virtual std::int32_t GetItemData(std::int32_t item);
    // The length of the text; -1 with the text untouched for an invalid item.
    virtual short GetItemText(std::int32_t item, KVString& text);
    virtual int GetItemStyle(std::int32_t item);
    virtual std::int32_t GetPrevSibling(std::int32_t item);
    virtual std::int32_t GetNextSibling(std::int32_t item);
    virtual std::int32_t GetParentItem(std::int32_t item);
    // 1 leaf, 2 closed parent, 3 open parent, 0 invalid.
    virtual int GetItemState(std::int32_t item);
    // What the last notification hit: 0 nothing, 1 button, 2 image, 3 text, 4 check box.
    virtual int GetLastHitPart();
    virtual KVBool GetItemImages(int kind, std::int32_t item, short& image, short& overlay);
    virtual KVBool SortChildrenByText(std::int32_t item, int ascending);
    virtual KVBool SortChildren(KVTreeCompareFunction compare, std::int32_t item, std::int32_t userValue);
    virtual KVBool FindItemData(std::int32_t value, std::int32_t& item);
    virtual std::int32_t GetTopItem();
    virtual KVBool SetTopItem(std::int32_t item);
    virtual void Freeze(int frozen);
    // The list stays the caller's and must outlive the control's window.
    virtual int SetImageList(KVImageList* list);
    virtual KVBool SetCaretItem(std::int32_t item);
    // A text that no item has selects nothing and makes the answer false.
    virtual KVBool SelectStrings(const KVArrayKVString& texts, int select, int notify);
    virtual KVBool SelectString(const KVString& text, int select, int notify);
    virtual KVBool SelectIndexes(const KVArraySLong& items, int select, int notify);
    virtual KVBool SelectItem(std::int32_t item, int select, int notify);
    virtual void SetGreySelectable(int allow, int notify);
    // These append to what the array holds.
    virtual KVBool GetSelectedStrings(KVArrayKVString& texts);
    virtual KVBool GetSelectedString(KVString& text);
    virtual KVBool GetSelectedIndexes(KVArraySLong& items);
    virtual KVBool GetSelectedIndex(std::int32_t& item);
    virtual void DeselectAll();
    virtual void SelectAll();
    virtual int IsStringSelected(const KVString& text);
    // 0x8 when selected.
    virtual int IsSelected(std::int32_t item);
    virtual int GetCount();
    virtual int GetSelCount();
    virtual int GetChildCount(std::int32_t item, int allDescendants);
    virtual void SetMultiSelect(int multiple);
    virtual int IsMultiSelect();
    virtual void SetDragOptions(std::uint16_t options);
    virtual std::uint16_t GetDragOptions();
    virtual std::int32_t GetDropItem();
    virtual KVBool CopyItem(std::int32_t source, std::int32_t target, int asChild);
    virtual KVBool CopySubtree(std::int32_t source, std::int32_t target, int asChild);
    virtual KVBool MoveItem(std::int32_t source, std::int32_t target, int asChild);
    virtual KVBool MoveSubtree(std::int32_t source, std::int32_t target, int asChild);
    virtual void SetFlat(int flat);
    // The limit keeps its low 8 bits.
    virtual void EnableLabelEdit(int enable, int textLimit, int greyEditable);

    void EnableTooltips(int enable);
    // Non-zero works with indexes, 0 with ids.
    void SetIndexMode(int indexes);
    std::int32_t GetNextItem(std::int32_t item);
    std::int32_t GetPrevItem(std::int32_t item);

    void SetLabelEditCallback(KVLabelEditCallback callback, std::int32_t userValue)
    {
        m_labelEdit = callback;
        m_labelEditValue = userValue;
    }
    KVLabelEditCallback GetLabelEditCallback() const { return m_labelEdit; }
    std::int32_t GetLabelEditValue() const { return m_labelEditValue; }

    // What a drop target calls while data is dragged over the list: the answer of a drag over (0 refused, 1 a
    // move within this list, 2 a copy from another, or the event callback's), and of a drop (what the target's
    // callback answered; 0 refused).
    int DragOver(const KVTreeListDragInfo& info);
    void DragLeave();
    int Drop(const KVTreeListDragInfo& info);
    // The data of the drag that this control runs now, null outside one.
    KVTreeListDragObject* GetCurrentDragData() const { return m_dragData; }
    KVTreeListDragSource& GetDragSource() { return m_dragSource; }
    KVTreeListDropPart& GetDropTarget() { return m_dropTarget; }

    CGUITreeList* TreeWindow() const;

private:
    KVBool Transfer(std::int32_t source, std::int32_t target, int withDescendants, int move, int asChild);
    int StartDrag(KVControlNotification* notification);

    KVTreeListDragSource m_dragSource{this};
    KVTreeListDropPart m_dropTarget{this};
    KVLabelEditCallback m_labelEdit = nullptr;
    std::int32_t m_labelEditValue = 0;
    KVTreeListDragObject* m_dragData = nullptr;
};

class KVCheckTreeList : public KVTreeList {
    KV_DECLARE_CLASS(KVCheckTreeList)
public:
    virtual DWORD GetWindowStyle();
    // Bit 0 turns the check boxes off; 0x450 makes checking or unchecking an item do the same to its subtree.
    virtual void SetCheckOptions(std::uint16_t options);
    // 0 unchecked, 1 checked, 2 partly checked; 2 for an invalid item.
    virtual int GetCheck(std::int32_t item);
    // Propagates by the check options exactly when the third argument is 0; never notifies.
    virtual KVBool SetCheck(std::int32_t item, int state, int withoutPropagation);
    virtual void SetGreyCheckable(int allow, int notify);
};
