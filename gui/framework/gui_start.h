// The start and release of the GUI layer: the process's command table and command filter, the picture letters of
// the locale, and the resources that every window of the program shares (two sets of pattern brushes, a fixed
// palette for 256-colour displays and the window classes of the system's own controls). The shared resources belong
// to the layer from its start to its release; the window classes stay registered until the process ends.
#pragma once

#include "foundation/core/success.h"
#include "platform/win32/win32.h"

#include <vector>

// Decides whether commands of a filter value may run: 1 lets them.
using KVCommandFilter = int (*)(int filterValue);

void SetCommandFilter(KVCommandFilter filter);
// Null when none is registered: then every command passes.
KVCommandFilter GetCommandFilter();

// Starts the layer once; success only when the locale took the picture letters and the shared resources were made.
void GUIInitialisations(KVSuccess& result, KVCommandFilter filter = nullptr);
void GUIRelease();

// The pattern brushes of one bitmap, one per band of 8 rows; the layer owns them.
struct KVPatternBrushSet {
    std::vector<HBRUSH> brushes;

    int GetCount() const { return static_cast<int>(brushes.size()); }
};

enum KVPatternSet : int { kPatternSetOne = 1, kPatternSetTwo = 2 };

// Null before the start, after the release, and for a set whose bitmap is missing or cannot be read.
const KVPatternBrushSet* GetPatternBrushes(KVPatternSet set);
HPALETTE GetSharedPalette();

// The colours of the shared palette, as 0xRRGGBB in entry order.
constexpr int kSharedPaletteSize = 230;
extern const unsigned kSharedPaletteColours[kSharedPaletteSize];

// The window classes that dialog templates name for the system's own controls.
inline constexpr const char* kImageControlClass = "KVImageCtrl";
inline constexpr const char* kDateTimeControlClass = "KVDateTimeCtrl";
inline constexpr const char* kTooltipWindowClass = "CTooltipWnd";
inline constexpr const char* kTreeListClass = "KVTreeList";
// The font that a window of these classes was last given, kept in its first extra bytes.
HFONT GetKeptFont(HWND window);
