// What the view and control tests share: the message library and the layer's start for the time of a test, and a
// modeless dialog of their fixture library that records the notifications that climb to it.
#pragma once

#include "foundation/services/format/format_context.h"
#include "gui/controls/control.h"
#include "gui/framework/gui_start.h"
#include "gui/framework/window.h"
#include "platform/win32/handles.h"
#include "platform/windowing/window.h"
#include "tests/fixtures/libraries/kvfixviews.h"
#include "tests/gui/framework/message_library.h"

#include <doctest/doctest.h>

#include <functional>
#include <vector>

namespace testing {

// The formatting service and the layer, as the engine starts them.
class StartedLayer {
public:
    StartedLayer()
    {
        REQUIRE(FormatInitialisations(0) == 1);
        KVSuccess started;
        GUIInitialisations(started);
        REQUIRE(started == 1);
    }
    StartedLayer(const StartedLayer&) = delete;
    ~StartedLayer()
    {
        GUIRelease();
        FormatRelease();
    }

private:
    MessageLibrary m_library;
};

struct Delivered {
    unsigned short item;
    std::int32_t code, value;
};

class FixtureDialog : public KVDialog {
public:
    explicit FixtureDialog(int templateNumber)
        : KVDialog(nullptr, nullptr, 0, 0), m_fixtures(LoadLibraryA("kvfixviews.dll"))
    {
        REQUIRE(bool(m_fixtures));
        const HINSTANCE outer = GetResourceModule();
        SetResourceModule(m_fixtures.Get());
        SetTemplate(templateNumber);
        const int run = Run();
        SetResourceModule(outer);
        REQUIRE(run == 0);
    }

    int OnInitDialog() override { return 1; }
    int Notify(KVControlNotification* notification) override
    {
        delivered.push_back({notification->GetControlId(), notification->GetCode(), notification->GetValue()});
        return onNotify ? onNotify(*notification) : 1;
    }

    HWND Item(int id) const { return ::GetDlgItem(GetWnd()->m_hWnd, id); }
    HWND Handle() const { return GetWnd()->m_hWnd; }
    std::vector<Delivered> With(std::int32_t code) const
    {
        std::vector<Delivered> found;
        for (const Delivered& d : delivered)
            if (d.code == code)
                found.push_back(d);
        return found;
    }

    std::vector<Delivered> delivered;
    // Answers for the dialog; 1 means handled.
    std::function<int(KVControlNotification&)> onNotify;

private:
    UniqueLibrary m_fixtures;
};

// Paints the window, its frame and its children at once.
inline void Paint(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The pixels of a window's client area as they are on the screen.
inline COLORREF PixelAt(HWND window, int x, int y)
{
    const HDC dc = ::GetDC(window);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return colour;
}

} // namespace testing
