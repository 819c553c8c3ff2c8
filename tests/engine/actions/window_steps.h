// What the action tests need to answer the engine's own dialogs as a person would: the window layer started with the
// background window as the application's main window, and steps taken in turn while a dialog runs.
#pragma once

#include "engine/wizard/splash_window.h"
#include "gui/framework/gui_start.h"
#include "platform/windowing/application.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing {

struct WindowRun {
    WindowRun()
    {
        GUIInitialisations(started);
        app.m_pMainWnd = &splash;
    }
    WindowRun(const WindowRun&) = delete;
    ~WindowRun()
    {
        app.m_pMainWnd = nullptr;
        GUIRelease();
    }

    KVSuccess started = 0;
    CWinApp app;
    CSplashWnd splash;
};

// Each step gets the active window (null while it is the main window or hidden) and answers whether it acted, so
// that a step can wait for the window that it needs. A step that has not come by the time the dialog ends never
// runs, which Done tells.
class WindowSteps {
public:
    using Step = std::function<bool(HWND)>;

    WindowSteps(HWND skip, std::vector<Step> steps) : m_skip(skip), m_steps(std::move(steps))
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 30, Tick);
    }
    WindowSteps(const WindowSteps&) = delete;
    ~WindowSteps()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Done() const { return m_next == m_steps.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        WindowSteps* self = s_current;
        if (!self || self->Done() || self->m_busy)
            return;
        HWND active = GetActiveWindow();
        if (active == self->m_skip || (active && !IsWindowVisible(active)))
            active = nullptr;
        // A step may open a box whose own loop ticks again.
        self->m_busy = true;
        if (self->m_steps[self->m_next](active))
            ++self->m_next;
        self->m_busy = false;
    }

    static inline WindowSteps* s_current = nullptr;
    HWND m_skip;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    UINT_PTR m_timer;
    bool m_busy = false;
};

inline std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

inline void Click(HWND dialog, int item)
{
    PostMessageA(GetDlgItem(dialog, item), BM_CLICK, 0, 0);
}

// The step that waits for a dialog, keeps the text of one of its items, pictures it and presses one of its buttons.
inline WindowSteps::Step ReadAndPress(int textItem, std::string& text, const std::string& shot, int button)
{
    return [textItem, &text, shot, button](HWND dialog) {
        if (!dialog)
            return false;
        text = WindowText(GetDlgItem(dialog, textItem));
        Screenshot(shot);
        Click(dialog, button);
        return true;
    };
}

} // namespace testing
