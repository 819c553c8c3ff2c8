#include "gui/controls/tree/tree_list_control.h"

#include "gui/framework/images/image.h"

#include <memory>

KV_IMPLEMENT_CLASS(KVTreeList, KVControl, KVCreateObject<KVTreeList>)
KV_IMPLEMENT_CLASS(KVCheckTreeList, KVTreeList, KVCreateObject<KVCheckTreeList>)

namespace {

int CompareTexts(void* context, std::int32_t first, std::int32_t second, std::int32_t ascending)
{
    const CGUITreeList* tree = static_cast<KVTreeList*>(context)->TreeWindow();
    const KVString* a = tree ? tree->GetItemText(first) : nullptr;
    const KVString* b = tree ? tree->GetItemText(second) : nullptr;
    if (!a || !b)
        return 0;
    return ascending ? a->Compare(*b) : b->Compare(*a);
}

// The window's hit-test parts as the control numbers them.
int ControlHitPart(int part)
{
    switch (part) {
    case kHitButton:
        return 1;
    case kHitImage:
        return 2;
    case kHitText:
        return 3;
    case kHitCheck:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool MayDragSelection(std::uint16_t options, const KVArraySLong& selected)
{
    if (!(options & (kDragOne | kDragConsecutive | kDragAny)))
        return false;
    if (selected.GetSize() <= 1)
        return true;
    if (!(options & (kDragConsecutive | kDragAny)))
        return false;
    if (options & kDragAny)
        return true;
    for (int i = 1; i < selected.GetSize(); ++i)
        if (selected.GetAt(i) != selected.GetAt(i - 1) + 1)
            return false;
    return true;
}

KVTreeList::KVTreeList() = default;

CGUITreeList* KVTreeList::TreeWindow() const
{
    return dynamic_cast<CGUITreeList*>(GetWindow());
}

// Every forwarder answers what a missing window would: nothing found, nothing done.
#define KV_TREE(fallback)                                                                                              \
    CGUITreeList* const tree = TreeWindow();                                                                           \
    if (!tree)                                                                                                         \
        return fallback;

std::int32_t KVTreeList::AddChild(const KVString& text, std::int32_t parent)
{
    KV_TREE(-1)
    return tree->AddChild(parent, text);
}

std::int32_t KVTreeList::AddEmptyChild(std::int32_t parent)
{
    return AddChild(KVString(), parent);
}

std::int32_t KVTreeList::AddSibling(const KVString& text, std::int32_t item)
{
    KV_TREE(-1)
    return tree->AddSibling(item, text);
}

std::int32_t KVTreeList::AddEmptySibling(std::int32_t item)
{
    return AddSibling(KVString(), item);
}

std::int32_t KVTreeList::InsertBefore(const KVString& text, std::int32_t item)
{
    KV_TREE(-1)
    return tree->InsertBefore(item, text);
}

std::int32_t KVTreeList::InsertEmptyBefore(std::int32_t item)
{
    return InsertBefore(KVString(), item);
}

KVBool KVTreeList::DeleteItem(std::int32_t item, int withDescendants)
{
    KV_TREE(KVFalse)
    return tree->DeleteItem(item, withDescendants) ? KVTrue : KVFalse;
}

KVBool KVTreeList::DeleteChildren(std::int32_t item)
{
    KV_TREE(KVFalse)
    return tree->DeleteChildren(item) ? KVTrue : KVFalse;
}

KVBool KVTreeList::DeleteAll()
{
    return DeleteChildren(-1);
}

KVBool KVTreeList::Collapse(std::int32_t item)
{
    KV_TREE(KVFalse)
    return tree->Collapse(item) ? KVTrue : KVFalse;
}

KVBool KVTreeList::Expand(std::int32_t item, int, int wholeSubtree)
{
    KV_TREE(KVFalse)
    return tree->Expand(item, wholeSubtree) ? KVTrue : KVFalse;
}

int KVTreeList::IsItemShown(std::int32_t item)
{
    KV_TREE(0)
    const KVTreeItem* found = tree->GetItem(item);
    return found && found->Has(kItemShown) ? 1 : 0;
}

KVBool KVTreeList::EditLabel(std::int32_t item)
{
    KV_TREE(KVFalse)
    return tree->EditLabel(item) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SetHasChildren(std::int32_t item)
{
    KV_TREE(KVFalse)
    return tree->SetHasChildren(item) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SetNoChildren(std::int32_t item, int)
{
    KV_TREE(KVFalse)
    return tree->SetNoChildren(item) ? KVTrue : KVFalse;
}

KVBool KVTreeList::EnsureItemVisible(std::int32_t item, int openAncestors)
{
    KV_TREE(KVFalse)
    return tree->EnsureVisible(item, openAncestors, 0) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SetItemImages(int kind, std::int32_t item, int image, int overlay)
{
    KV_TREE(KVFalse)
    return tree->SetItemImages(kind, item, image, overlay) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SetItemData(std::int32_t item, std::int32_t value)
{
    KV_TREE(KVFalse)
    return tree->SetItemData(item, value) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SetItemStyle(std::int32_t item, int style)
{
    KV_TREE(KVFalse)
    return tree->SetItemStyle(item, style) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SetItemText(std::int32_t item, const KVString& text)
{
    KV_TREE(KVFalse)
    return tree->SetItemText(item, text, 0) ? KVTrue : KVFalse;
}

std::int32_t KVTreeList::GetFirstChild(std::int32_t item)
{
    KV_TREE(-1)
    return tree->GetFirstChild(item);
}

std::int32_t KVTreeList::GetItemData(std::int32_t item)
{
    KV_TREE(0)
    return tree->GetItemData(item);
}

short KVTreeList::GetItemText(std::int32_t item, KVString& text)
{
    KV_TREE(-1)
    const KVString* found = tree->GetItemText(item);
    if (!found)
        return -1;
    text = *found;
    return static_cast<short>(text.GetLength());
}

int KVTreeList::GetItemStyle(std::int32_t item)
{
    KV_TREE(0)
    return tree->GetItemStyle(item);
}

std::int32_t KVTreeList::GetPrevSibling(std::int32_t item)
{
    KV_TREE(-1)
    return tree->GetPrevSibling(item);
}

std::int32_t KVTreeList::GetNextSibling(std::int32_t item)
{
    KV_TREE(-1)
    return tree->GetNextSibling(item);
}

std::int32_t KVTreeList::GetParentItem(std::int32_t item)
{
    KV_TREE(-1)
    return tree->GetParentItem(item);
}

int KVTreeList::GetItemState(std::int32_t item)
{
    KV_TREE(0)
    return tree->GetItemState(item);
}

int KVTreeList::GetLastHitPart()
{
    KV_TREE(0)
    return ControlHitPart(tree->GetLastNotifyExtra());
}

KVBool KVTreeList::GetItemImages(int kind, std::int32_t item, short& image, short& overlay)
{
    KV_TREE(KVFalse)
    return tree->GetItemImages(kind, item, image, overlay) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SortChildrenByText(std::int32_t item, int ascending)
{
    return SortChildren(&CompareTexts, item, ascending != 0);
}

KVBool KVTreeList::SortChildren(KVTreeCompareFunction compare, std::int32_t item, std::int32_t userValue)
{
    KV_TREE(KVFalse)
    return tree->SortChildren(this, compare, item, userValue) ? KVTrue : KVFalse;
}

KVBool KVTreeList::FindItemData(std::int32_t value, std::int32_t& item)
{
    KV_TREE(KVFalse)
    item = tree->FindItemData(value);
    return item != -1 ? KVTrue : KVFalse;
}

std::int32_t KVTreeList::GetTopItem()
{
    KV_TREE(-1)
    return tree->GetTopItem();
}

KVBool KVTreeList::SetTopItem(std::int32_t item)
{
    KV_TREE(KVFalse)
    return tree->SetTopItem(item) ? KVTrue : KVFalse;
}

void KVTreeList::Freeze(int frozen)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->FreezeRedraw(frozen);
}

int KVTreeList::SetImageList(KVImageList* list)
{
    KV_TREE(0)
    int width = 0, height = 0;
    if (list && !GetImageListImageSize(list->GetImageList(), width, height))
        width = 0;
    tree->SetImageList(list, width);
    return 1;
}

KVBool KVTreeList::SetCaretItem(std::int32_t item)
{
    KV_TREE(KVFalse)
    return tree->SetCaretItem(item) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SelectStrings(const KVArrayKVString& texts, int select, int notify)
{
    KV_TREE(KVFalse)
    KVBool all = KVTrue;
    for (int i = texts.GetSize() - 1; i >= 0; --i) {
        // A missing text would be -1, which names every item.
        const std::int32_t item = tree->FindItemText(texts.GetAt(i));
        if (item == -1 || !tree->SelectItem(item, select, notify))
            all = KVFalse;
    }
    return all;
}

KVBool KVTreeList::SelectString(const KVString& text, int select, int notify)
{
    KV_TREE(KVFalse)
    const std::int32_t item = tree->FindItemText(text);
    return item != -1 && tree->SelectItem(item, select, notify) ? KVTrue : KVFalse;
}

KVBool KVTreeList::SelectIndexes(const KVArraySLong& items, int select, int notify)
{
    KV_TREE(KVFalse)
    KVBool all = KVTrue;
    for (int i = items.GetSize() - 1; i >= 0; --i)
        if (!tree->SelectItem(items.GetAt(i), select, notify))
            all = KVFalse;
    return all;
}

KVBool KVTreeList::SelectItem(std::int32_t item, int select, int notify)
{
    KV_TREE(KVFalse)
    return tree->SelectItem(item, select, notify) ? KVTrue : KVFalse;
}

void KVTreeList::SetGreySelectable(int allow, int notify)
{
    CGUITreeList* const tree = TreeWindow();
    if (!tree)
        return;
    std::uint32_t style = tree->GetTreeStyle() & ~(kTreeGreyUnselectable | kTreeGreyUnselectableNotify);
    if (!allow)
        style |= notify ? kTreeGreyUnselectableNotify : kTreeGreyUnselectable;
    tree->SetStyle(style);
}

KVBool KVTreeList::GetSelectedStrings(KVArrayKVString& texts)
{
    KV_TREE(KVTrue)
    for (std::int32_t item = tree->GetFirstSelected(); item != -1; item = tree->GetNextSelected(item))
        texts.Add(*tree->GetItemText(item));
    return KVTrue;
}

KVBool KVTreeList::GetSelectedString(KVString& text)
{
    KV_TREE(KVFalse)
    const KVString* found = tree->GetItemText(tree->GetFirstSelected());
    if (!found)
        return KVFalse;
    text = *found;
    return KVTrue;
}

KVBool KVTreeList::GetSelectedIndexes(KVArraySLong& items)
{
    KV_TREE(KVTrue)
    for (std::int32_t item = tree->GetFirstSelected(); item != -1; item = tree->GetNextSelected(item))
        items.Add(item);
    return KVTrue;
}

KVBool KVTreeList::GetSelectedIndex(std::int32_t& item)
{
    KV_TREE(KVFalse)
    item = tree->GetFirstSelected();
    return item != -1 ? KVTrue : KVFalse;
}

void KVTreeList::DeselectAll()
{
    if (CGUITreeList* tree = TreeWindow())
        tree->DeselectAll();
}

void KVTreeList::SelectAll()
{
    if (CGUITreeList* tree = TreeWindow())
        tree->SelectItem(-1, 1, 0);
}

int KVTreeList::IsStringSelected(const KVString&)
{
    return 0;
}

int KVTreeList::IsSelected(std::int32_t item)
{
    KV_TREE(0)
    return tree->IsSelected(item);
}

int KVTreeList::GetCount()
{
    KV_TREE(0)
    return tree->GetCount();
}

int KVTreeList::GetSelCount()
{
    KV_TREE(0)
    return tree->GetSelCount();
}

int KVTreeList::GetChildCount(std::int32_t item, int allDescendants)
{
    KV_TREE(0)
    return tree->GetChildCount(item, allDescendants);
}

void KVTreeList::SetMultiSelect(int multiple)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->SetStyle(multiple == 1 ? (tree->GetTreeStyle() | kTreeMultiSelect)
                                     : (tree->GetTreeStyle() & ~kTreeMultiSelect));
}

int KVTreeList::IsMultiSelect()
{
    KV_TREE(0)
    return (tree->GetTreeStyle() & kTreeMultiSelect) ? 1 : 0;
}

void KVTreeList::SetDragOptions(std::uint16_t options)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->SetDragOptions(options);
}

std::uint16_t KVTreeList::GetDragOptions()
{
    KV_TREE(0)
    return tree->GetDragOptions();
}

std::int32_t KVTreeList::GetDropItem()
{
    KV_TREE(-1)
    return tree->GetDropItem();
}

KVBool KVTreeList::Transfer(std::int32_t source, std::int32_t target, int withDescendants, int move, int asChild)
{
    KV_TREE(KVFalse)
    return tree->TransferItem(source, target, withDescendants, move, asChild) ? KVTrue : KVFalse;
}

KVBool KVTreeList::CopyItem(std::int32_t source, std::int32_t target, int asChild)
{
    return Transfer(source, target, 0, 0, asChild);
}

KVBool KVTreeList::CopySubtree(std::int32_t source, std::int32_t target, int asChild)
{
    return Transfer(source, target, 1, 0, asChild);
}

KVBool KVTreeList::MoveItem(std::int32_t source, std::int32_t target, int asChild)
{
    return Transfer(source, target, 0, 1, asChild);
}

KVBool KVTreeList::MoveSubtree(std::int32_t source, std::int32_t target, int asChild)
{
    return Transfer(source, target, 1, 1, asChild);
}

void KVTreeList::SetFlat(int flat)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->SetStyle(flat ? (tree->GetTreeStyle() & ~(kTreeButtons | kTreeLines))
                            : (tree->GetTreeStyle() | kTreeButtons | kTreeLines));
}

void KVTreeList::EnableLabelEdit(int enable, int textLimit, int greyEditable)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->EnableLabelEdit(enable, textLimit & 0xFF, greyEditable);
}

void KVTreeList::EnableTooltips(int enable)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->SetStyle(enable == 1 ? (tree->GetTreeStyle() | kTreeTooltips) : (tree->GetTreeStyle() & ~kTreeTooltips));
}

void KVTreeList::SetIndexMode(int indexes)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->SetStyle(indexes ? (tree->GetTreeStyle() & ~kTreeIdMode) : (tree->GetTreeStyle() | kTreeIdMode));
}

std::int32_t KVTreeList::GetNextItem(std::int32_t item)
{
    KV_TREE(-1)
    return tree->GetNextItem(item);
}

std::int32_t KVTreeList::GetPrevItem(std::int32_t item)
{
    KV_TREE(-1)
    return tree->GetPrevItem(item);
}

// Drag and drop ---------------------------------------------------------------------------------------------------

int KVTreeList::Notify(KVControlNotification* notification)
{
    if (notification && notification->GetCode() == kTreeDragStarted)
        if (const int started = StartDrag(notification); started >= 0)
            return started;
    return KVControl::Notify(notification);
}

int KVTreeList::StartDrag(KVControlNotification*)
{
    const std::uint16_t options = GetDragOptions();
    KVArraySLong selected;
    GetSelectedIndexes(selected);
    if (!MayDragSelection(options, selected))
        return -1;
    const std::unique_ptr<KVTreeListDragObject> object = std::make_unique<KVTreeListDragObject>(&m_dragSource);
    m_dragData = object.get();
    int answer = 1;
    if (const KVControlEventCallback callback = GetEventCallback())
        if (callback(this, kDragBegins, m_dragData, nullptr, nullptr, GetUserValue()) == 0)
            answer = 0;
    if (answer) {
        KVTreeList* const source = this;
        object->SetData(kTreeDragFormat, kTreeDragFormatSize, &source);
        m_dragSource.DoDrag(this, this, object.get());
    }
    m_dragData = nullptr;
    return answer;
}

int KVTreeList::DragOver(const KVTreeListDragInfo& info)
{
    CGUITreeList* const tree = TreeWindow();
    if (!tree || !(GetDragOptions() & kDragAcceptDrops) || !info.carriesTreeFormat)
        return 0;
    tree->TrackDragOver(info.hasPoint ? &info.point : nullptr);
    const KVControlEventCallback callback = GetEventCallback();
    if (!callback)
        return info.source == this ? 1 : 2;
    const std::intptr_t item = GetDropItem();
    return callback(this, kDragOver, info.data, reinterpret_cast<void*>(item), nullptr, GetUserValue());
}

void KVTreeList::DragLeave()
{
    if (CGUITreeList* tree = TreeWindow())
        tree->EndDragOver();
}

int KVTreeList::Drop(const KVTreeListDragInfo& info)
{
    CGUITreeList* const tree = TreeWindow();
    if (!tree || !(GetDragOptions() & kDragAcceptDrops))
        return 0;
    const std::intptr_t item = GetDropItem();
    tree->EndDragOver();
    const KVControlEventCallback callback = GetEventCallback();
    if (!callback)
        return 0;
    int result = callback(this, kDragDrop, info.data, reinterpret_cast<void*>(item), nullptr, GetUserValue());
    if (result == 0)
        return 0;
    if (info.source)
        if (const KVControlEventCallback told = info.source->GetEventCallback())
            told(info.source, kDragDropped, info.data, reinterpret_cast<void*>(item), &result,
                 info.source->GetUserValue());
    return result;
}

KVTreeListDragInfo KVTreeListDropPart::InfoOf(KVDragObject* object) const
{
    KVTreeListDragInfo info;
    info.data = object;
    if (!object)
        return info;
    KVTreeList* source = nullptr;
    info.carriesTreeFormat = object->HasFormat(kTreeDragFormat, 0) == static_cast<int>(kTreeDragFormatSize) &&
                             object->GetData(kTreeDragFormat, &source) != 0;
    if (info.carriesTreeFormat)
        info.source = source;
    // The object fills the point only when it keeps one.
    constexpr long kUnset = -0x7FFFFFFF;
    KVPoint point(kUnset, kUnset);
    const CGUITreeList* tree = static_cast<KVTreeList*>(GetOwner())->TreeWindow();
    if (tree && object->GetCurrentPoint(point) && (point.x != kUnset || point.y != kUnset)) {
        info.point = {point.x, point.y};
        info.hasPoint = ::ScreenToClient(tree->m_hWnd, &info.point) != 0;
    }
    return info;
}

int KVTreeListDropPart::OnDragOver(KVDragObject* object, int)
{
    return static_cast<KVTreeList*>(GetOwner())->DragOver(InfoOf(object));
}

void KVTreeListDropPart::OnDragLeave(KVDragObject*, int)
{
    static_cast<KVTreeList*>(GetOwner())->DragLeave();
}

int KVTreeListDropPart::OnDrop(KVDragObject* object, int, int)
{
    return static_cast<KVTreeList*>(GetOwner())->Drop(InfoOf(object));
}

// The check kind --------------------------------------------------------------------------------------------------

DWORD KVCheckTreeList::GetWindowStyle()
{
    const HWND item = GetItem();
    return item ? static_cast<DWORD>(::GetWindowLongPtrA(item, GWL_STYLE)) : 0;
}

void KVCheckTreeList::SetCheckOptions(std::uint16_t options)
{
    if (CGUITreeList* tree = TreeWindow())
        tree->SetCheckOptions(options);
}

int KVCheckTreeList::GetCheck(std::int32_t item)
{
    KV_TREE(2)
    return tree->GetCheck(item);
}

KVBool KVCheckTreeList::SetCheck(std::int32_t item, int state, int withoutPropagation)
{
    KV_TREE(KVFalse)
    return tree->SetCheck(item, state, withoutPropagation == 0) ? KVTrue : KVFalse;
}

void KVCheckTreeList::SetGreyCheckable(int allow, int notify)
{
    CGUITreeList* const tree = TreeWindow();
    if (!tree)
        return;
    std::uint32_t style = tree->GetTreeStyle() & ~(kTreeGreyCheckFixed | kTreeGreyCheckFixedNotify);
    if (!allow)
        style |= notify ? kTreeGreyCheckFixedNotify : kTreeGreyCheckFixed;
    tree->SetStyle(style);
}
