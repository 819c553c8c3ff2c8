// The system's own outline window: a list of text items arranged as a tree, each with a level, an optional check
// box, up to two images, a font style and a grey state, drawn row by row, with expand buttons, dotted tree lines,
// single or multiple selection, keyboard navigation, type-ahead, in-place editing, a tooltip for texts cut off at
// the edge and drop highlighting. It drives items of the window class "KVTreeList" and reports to its parent with
// WM_NOTIFY. Every operation takes and returns item references: indexes in display order, or ids in id mode.
// The window owns its items, fonts, brushes, its label editor and its tooltip.
#pragma once

#include "gui/controls/tree/tree_list_model.h"
#include "platform/windowing/image_list.h"
#include "platform/windowing/window.h"

#include <cstdint>
#include <memory>

class CTooltipWnd;
class CTreeListEdit;
class KVImageList;

// Orders two items for SortChildren: above 0 when the first belongs after the second.
using KVTreeCompareFunction = int (*)(void* context, std::int32_t first, std::int32_t second, std::int32_t userValue);

// The parts of a row that a point can hit.
enum KVTreeHitPart : int { kHitNothing = 0, kHitButton = 1, kHitCheck = 2, kHitImage = 3, kHitText = 4 };

// The id of the label editor, and of the timer that delays editing after a click.
constexpr int kTreeEditId = 100;
constexpr UINT_PTR kTreeEditTimerId = 1000;

// The x positions of one row, in client pixels after the horizontal scroll.
struct KVTreeRowGeometry {
    int start, check, image, text, textEnd, end;
};

class CGUITreeList : public CWnd, private KVTreeListObserver {
public:
    CGUITreeList();
    ~CGUITreeList() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUITreeList;

    // In id mode the id of the item at the index, or -1; in index mode the value unchanged.
    std::int32_t IndexToId(int index) const;
    std::int32_t GetItemId(int index) const;
    // The index that a reference names, -1 when none.
    int IndexOf(std::int32_t item) const;

    // Building and removing.
    std::int32_t AddSibling(std::int32_t item, const KVString& text);
    std::int32_t AddChild(std::int32_t parent, const KVString& text);
    std::int32_t InsertBefore(std::int32_t item, const KVString& text);
    int DeleteItem(std::int32_t item, int withDescendants);
    int DeleteChildren(std::int32_t item);
    int SetNoChildren(std::int32_t item);
    int SetHasChildren(std::int32_t item);
    int TransferItem(std::int32_t source, std::int32_t target, int withDescendants, int move, int asChild);
    int SortChildren(void* context, KVTreeCompareFunction compare, std::int32_t parent, std::int32_t userValue);

    // Items.
    int GetCount() const;
    int GetChildCount(std::int32_t item, int all) const;
    KVTreeItem* GetItem(std::int32_t item) const;
    const KVString* GetItemText(std::int32_t item) const;
    int SetItemText(std::int32_t item, const KVString& text, int notify);
    std::int32_t GetItemData(std::int32_t item) const;
    int SetItemData(std::int32_t item, std::int32_t value);
    int GetItemState(std::int32_t item) const;
    int SetItemStyle(std::int32_t item, int style);
    int GetItemStyle(std::int32_t item) const;
    int SetItemImages(int kind, std::int32_t item, int image, int overlay);
    int GetItemImages(int kind, std::int32_t item, short& image, short& overlay) const;
    void SetImageList(KVImageList* list, int imageWidth);
    std::int32_t FindItemData(std::int32_t value) const;
    std::int32_t FindItemText(const KVString& text) const;

    // Navigation.
    std::int32_t GetParentItem(std::int32_t item) const;
    std::int32_t GetFirstChild(std::int32_t item) const;
    std::int32_t GetNextSibling(std::int32_t item) const;
    std::int32_t GetPrevSibling(std::int32_t item) const;
    std::int32_t GetNextItem(std::int32_t item) const;
    std::int32_t GetPrevItem(std::int32_t item) const;
    std::int32_t GetTopItem() const;

    // Selection, caret and view.
    int SelectItem(std::int32_t item, int select, int notify);
    void DeselectAll();
    int IsSelected(std::int32_t item) const;
    std::int32_t GetFirstSelected() const;
    std::int32_t GetNextSelected(std::int32_t item) const;
    int GetSelCount() const;
    int SetCaretItem(std::int32_t item);
    int Expand(std::int32_t item, int wholeSubtree);
    int Collapse(std::int32_t item);
    int EnsureVisible(std::int32_t item, int openAncestors, int asTop);
    int SetTopItem(std::int32_t item);
    void FreezeRedraw(int on);

    // Style, checks, editing and dragging.
    std::uint32_t GetTreeStyle() const { return m_model.m_style; }
    void SetStyle(std::uint32_t style);
    void SetCheckOptions(std::uint16_t options);
    std::uint16_t GetCheckOptions() const { return m_model.m_checkOptions; }
    int SetCheck(std::int32_t item, int state, int propagate);
    int GetCheck(std::int32_t item) const;
    void EnableLabelEdit(int enable, int textLimit, int greyEditable);
    int EditLabel(std::int32_t item);
    void SetDragOptions(std::uint16_t options);
    std::uint16_t GetDragOptions() const { return m_dragOptions; }
    // Drop highlighting while something is dragged over the window: the point in client coordinates, or null
    // when the drag gives none.
    void TrackDragOver(const POINT* point);
    void EndDragOver();
    // The drop-highlighted item, -1 none.
    std::int32_t GetDropItem() const;

    // The item and extra value of the last notification.
    int GetLastNotifyIndex() const { return m_lastIndex; }
    std::int32_t GetLastNotifyExtra() const { return m_lastExtra; }

    // What the tooltip and the label editor use of the window.
    KVTreeListModel& Model() { return m_model; }
    const KVTreeListModel& Model() const { return m_model; }
    KVTreeRowGeometry RowGeometry(int index) const;
    // The client rectangle of the item's row; empty when the item is not on screen.
    RECT RowRect(int index) const;
    int HitTest(POINT point, int& index) const;
    int GetRowHeight() const { return m_rowHeight; }
    int GetHorizontalPosition() const;
    HFONT GetItemFont(int index) const;
    HFONT GetFontOf(int font) const;
    HBRUSH GetWindowBrush() const { return m_windowBrush; }
    HBRUSH GetHighlightBrush() const { return m_highlightBrush; }
    int GetPlatformCode() const { return m_platform; }
    std::uint16_t GetEditLimit() const { return m_editLimit; }
    CTreeListEdit* GetEditor() const { return m_editor.get(); }
    CTooltipWnd* GetTooltip() const { return m_tooltip.get(); }
    POINT GetButtonDownPoint() const { return m_buttonDown; }
    void StartEditing(int index);
    void EndEditing();
    void HideTooltip();
    void ShowTooltip(int index);
    void Layout();
    void BringIntoView(int index);
    void ScrollBy(int dx, int dy);
    void RedrawItem(int index) { OnRedrawItem(index); }
    void SendNotify(int code, int index, std::int32_t extra = 0) { OnNotify(code, index, extra); }

    // The mouse handling, which the tooltip also calls with points in this window's client coordinates.
    void OnLeftButtonDown(unsigned keys, POINT point);
    void OnLeftButtonUp(unsigned keys, POINT point);
    void OnLeftDoubleClick(unsigned keys, POINT point);
    void OnRightButtonDown(unsigned keys, POINT point);
    void OnMouseMove(unsigned keys, POINT point);
    // The user began dragging the item: the edit timer and a deferred selection end, and code 110 goes out.
    void BeginDrag(int index);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(unsigned type, int cx, int cy) override;

    // Makes fonts, brushes, images and metrics once; false when any of them fails.
    bool Initialise();

private:
    void OnNotify(int code, int index, std::int32_t extra) override;
    void OnRedrawFrom(int index) override;
    void OnRedrawItem(int index) override;
    void OnLayout() override;
    void OnTreeChanging() override;

    std::int32_t Ref(int index) const { return IndexToId(index); }
    bool MakeFonts();
    bool MakeBrushes();
    void DeleteFonts();
    void ComputeMetrics();
    void MeasureText(int index);
    bool CanLayout() const;
    void DrawRow(CDC& dc, int index, int top);
    void OnKeyDown(unsigned key);
    bool OnChar(unsigned character);
    void OnFocus(bool gained);
    void OnScroll(bool vertical, int request, int position);
    void MoveCaretTo(int target, bool control, bool shift);
    void TypeAhead(char letter);
    void Toggle(int index);
    // A mouse step goes on with an index only while it still names the item it named before a notification.
    bool StillNames(int index, const KVTreeItem* item) const;

    KVTreeListModel m_model;
    std::uint16_t m_freeze = 0;
    int m_indent = 16;
    int m_rowHeight = 16;
    int m_charHeight = 16;
    int m_platform = 0;
    std::vector<HFONT> m_fonts;
    int m_verticalRange = 0;
    int m_horizontalRange = 0;
    int m_lastIndex = -1;
    std::int32_t m_lastExtra = 0;
    POINT m_buttonDown{};
    POINT m_lastMouse{-1, -1};
    std::uint16_t m_editLimit = 0;
    std::unique_ptr<CTreeListEdit> m_editor;
    std::uint16_t m_dragOptions = 0;
    DWORD m_hoverTime = 0;
    HBRUSH m_windowBrush = nullptr;
    HBRUSH m_highlightBrush = nullptr;
    HBRUSH m_faceBrush = nullptr;
    HBITMAP m_patternBitmap = nullptr;
    HBRUSH m_patternBrush = nullptr;
    CImageList m_marks;
    KVImageList* m_images = nullptr;
    int m_lineOffset = 6;
    int m_lineY = 7;
    int m_buttonY = 0;
    int m_textY = 0;
    int m_dcFont = -1;
    std::unique_ptr<CTooltipWnd> m_tooltip;
    int m_tooltipItem = -1;
    // Set while a layout runs: the scroll bars it changes resize the window, which asks for another.
    bool m_laying = false;
};

// Writes the tree list's items to a text file, one line per item with four blanks per level, from the first item
// or, with the flag, from the first selected one. 0 written; 1 no tree list; 2 the file cannot be made; 3 no items;
// 4 nothing selected; 5 an item went missing.
extern "C" __declspec(dllexport) std::int32_t DumpTreeList(HWND window, const char* path, std::int32_t fromSelection);

// The size of image 0 of a common-controls image list; 0 when it has none.
int GetImageListImageSize(HIMAGELIST list, int& width, int& height);
