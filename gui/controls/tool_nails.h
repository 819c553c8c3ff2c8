// The strip of nails: a one-row bar of tabs, each with a text and an optional image, docked at the top or the bottom
// of its parent. The current nail is drawn raised and in bold; several nails may be selected and dragged to another
// place along the strip, and scroll arrows appear when the nails do not fit. The strip owns its nails; it owns its
// image list only when it was given one to keep.
#pragma once

#include "platform/windowing/image_list.h"
#include "platform/windowing/string_list.h"
#include "platform/windowing/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One tab of the strip.
class CNail : public CObject {
public:
    std::string m_text;
    std::int32_t m_image = -1;
    std::uint32_t m_data = 0;
    std::uint32_t m_helpId = 0;
    std::int32_t m_selected = 0;
    std::int32_t m_width = 0;
    std::int32_t m_position = 0;
};

enum KVNailsStyle : std::uint32_t {
    kNailsDockMask = 0x3,
    kNailsAtBottom = 0x1,
    kNailsAtTop = 0x2,
    kNailsSharedImages = 0x10,
};

// What the strip tells its parent before the current nail changes; the parent may clear allow to refuse it.
struct KVNailChange {
    NMHDR header;
    std::int16_t oldCurrent;
    std::int16_t newCurrent;
    std::int32_t allow;
};
// A drag of the selected nails would start at this nail; a non-zero answer lets it.
struct KVNailDrag {
    NMHDR header;
    std::int32_t nail;
    std::int32_t reserved[2];
};
// The selected nails were dragged from the origin to the drop nail, after it when the flag is set.
struct KVNailsMoved {
    NMHDR header;
    std::int32_t origin;
    std::int32_t drop;
    std::int32_t after;
};

// MFC's control-bar layout: the frame asks each bar for its share of the remaining area.
constexpr UINT kSizeParentMessage = 0x0361;
struct KVSizeParentParams {
    HDWP deferred;
    RECT rect;
    SIZE total;
    BOOL stretch;
};

// MFC's question which help topic a point of a window stands for.
constexpr UINT kHelpHitTestMessage = 0x0366;

// The scroll codes that move the strip by one nail.
enum KVNailScroll : int { kScrollNailsRight = 6, kScrollNailsLeft = 7 };

// Registers the strip's window class once per process; false when that fails.
bool RegisterToolNailsClass();
inline constexpr const char* kToolNailsClass = "KVToolNails";

class CToolNails : public CWnd {
public:
    CToolNails();
    ~CToolNails() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCToolNails;

    bool Create(CWnd* parent, DWORD style, unsigned id);

    // Appends, or inserts before the index; a negative index or one past the end appends. Answers the new index.
    int AddNail(const char* text, std::uint32_t data, int image, std::uint32_t helpId);
    int InsertNail(const char* text, int index, std::uint32_t data, int image, std::uint32_t helpId);
    // Invalid indexes are left out; 0 when none remain.
    int RemoveNails(int count, const int* indexes);
    // -1 for none; 0 when it already is current, is refused or is no nail.
    int SetCurrent(int index, int notify);
    int EnsureVisible(int index);

    int GetCount() const { return static_cast<int>(m_nails.size()); }
    // Null for an index that is no nail.
    CNail* GetNail(int index) const;
    int GetCurrent() const { return m_current; }
    int GetSelCount() const { return m_selCount; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetTotalWidth() const { return m_totalWidth; }
    void SetNailText(int index, const char* text);
    void SetNailImage(int index, int image);
    void Select(int index, bool selected);
    void DeselectAll();
    // A shared list stays its giver's; otherwise the strip deletes it, unless its style says the lists are shared.
    void SetImageList(CImageList* list, bool shared);
    CImageList* GetImageList() const { return m_imageList; }
    void SetMultiSelect(int on) { m_multiSelect = on != 0; }
    int IsMultiSelect() const { return m_multiSelect; }
    void SetDragEnabled(int on) { m_dragEnabled = on != 0; }
    int IsDragEnabled() const { return m_dragEnabled; }
    void SetDocking(std::uint32_t docking);
    std::uint32_t GetStyleBits() const { return m_style; }
    void SetVisibleInLayout(int visible) { m_visible = visible != 0; }

    // Geometry, after a pending layout.
    int StripHeight();
    bool CanScrollLeft();
    bool CanScrollRight();
    int ArrowsWidth();
    RECT NailRect(int index);
    // The nail under a client point, or -1.
    int NailAt(POINT point);
    // Moves the selected nails before the drop nail, or after it; 0 when the drop is no move.
    int MoveSelected(int origin, int drop, int after);
    void Scroll(int code);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    // A dialog's item takes the band of the strip at once.
    void PreSubclassWindow() override;

private:
    void Layout(CDC& dc);
    void LayoutNow();
    HFONT BoldFont();
    HFONT FontFor(int index) const;
    void PaintNail(CDC& dc, int index);
    void PaintArrows(CDC& dc);
    void PaintBand();
    void RepaintNail(int index);
    void RedrawFrame();
    LRESULT Notify(int code, NMHDR* header);
    void NotifyPlain(int code);
    void StopTracking();
    void OnLeftDown(POINT point);
    void OnDragMove(POINT point);
    void DrawDropMarker(bool draw);
    RECT DropMarkerRect() const;
    int ArrowAt(POINT point);
    void OnTrackingTimer(UINT_PTR id);
    void OnResized(int width);
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<std::unique_ptr<CNail>> m_nails;
    CImageList* m_imageList = nullptr;
    bool m_sharedImageList = false;
    int m_redraw = 0;
    bool m_layoutNeeded = true;
    int m_firstVisible = 0;
    int m_totalWidth = 0;
    std::uint32_t m_style = 0;
    int m_selCount = 0;
    int m_current = -1;
    int m_tracking = 0;
    int m_trackOrigin = 0;
    int m_dropIndex = -1;
    int m_dropAfter = 0;
    bool m_arrowPressed = false;
    bool m_trackingActive = false;
    bool m_multiSelect = true;
    bool m_dragEnabled = true;
    bool m_visible = true;
    CFont m_bold;
    HCURSOR m_oldCursor = nullptr;
};

enum KVDumpNailsKind : int { kDumpTexts = 0, kDumpSelect = 1, kDumpCurrent = 2, kDumpCount = 3 };
enum KVDumpNailsAnswer : int { kDumpDone = 0, kDumpNoStrip = 1, kDumpEmpty = 3, kDumpNoNail = 5 };

// Lists, selects, reports or counts the nails of a strip window, for callers outside the strip.
extern "C" __declspec(dllexport) int DumpNails(HWND window, int kind, std::uint32_t& value, CStringList& texts);
