// The popup that a tree list lays exactly over an item's text when the list's edges cut that text off. While shown
// it holds the mouse capture and hands clicks on to the tree list, so that it behaves like the row under it; it
// closes when the mouse leaves it or the tree list changes. The tree list owns one, made on first use.
#pragma once

#include "platform/windowing/window.h"

#include <cstdint>

class CGUITreeList;

enum KVTooltipFlag : std::uint32_t { kTooltipMouseInside = 0x1 };

class CTooltipWnd : public CWnd {
public:
    // Shows the item's whole text when the tree list cuts it off; otherwise nothing.
    void Show(CGUITreeList* tree, int index);
    // Destroys the popup window; the instance stays for the next Show.
    void Hide();

    // Where a point in the popup's client coordinates lies: 0 on the popup, 1 on the tree list, 2 elsewhere.
    int WhereIs(POINT point) const;
    int GetItem() const { return m_item; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    std::uint32_t m_flags = 0;
    CGUITreeList* m_tree = nullptr;

private:
    POINT ToTree(POINT point) const;
    void PassOutside(UINT message, unsigned keys, POINT point);
    void Recapture(bool repaint);

    int m_item = -1;
    bool m_destroying = false;
};

// Where the rectangle goes so that it stays on a screen of the size: moved right or down off the left or top edge,
// left or up past the right or bottom edge.
RECT PlaceOnScreen(RECT rect, int screenWidth, int screenHeight);
