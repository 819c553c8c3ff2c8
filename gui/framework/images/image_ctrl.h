// The window of image controls: shows a KVImage in one of the display modes, inside an optional raised or sunken
// edge, and can act as a two-state button. The image stays its giver's.
#pragma once

#include "platform/windowing/window.h"

#include <cstdint>

class KVImage;

enum KVImageCtrlFlag : std::uint16_t {
    kImageCtrlMasked = 1,
    kImageCtrlTwoState = 2,
    kImageCtrlPressed = 4,
    kImageCtrlFlat = 8,
};
enum KVImageEdge : int { kEdgeNone = 0, kEdgeRaised = 1, kEdgeSunken = 2 };

class CGUIImageCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIImageCtrl;

    void SetImage(KVImage* image, int mode);
    void SetBorder(int edge, int flat);
    void SetCheckMode(int twoState);
    // Only in two-state mode; notify 1 tells the parent.
    void SetCheck(int pressed, int notify);
    int GetCheck() const { return (m_flags & kImageCtrlPressed) ? 1 : 0; }
    std::uint16_t GetFlags() const { return m_flags; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void NotifyParent(int code);
    void FitToImage(int grow);

    std::uint16_t m_flags = 0;
    std::int32_t m_mode = 0;
    std::int32_t m_edge = kEdgeNone;
    KVImage* m_image = nullptr;
};
