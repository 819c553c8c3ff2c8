// What the wizard and dialog tests share: an interactive run with the English message library, the window layer
// started, the background window as the application's main window, and steps that work the windows that come up
// while a dialog or a wizard runs, each when its window is there.
#pragma once

#include "engine/wizard/splash_window.h"
#include "gui/framework/gui_start.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"
#include "tests/engine/core/run/run_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing {

class WizardRun {
public:
    explicit WizardRun(const char* commandLine = "") : m_run(commandLine)
    {
        GUIInitialisations(m_started);
        m_app.m_pMainWnd = &m_splash;
    }
    WizardRun(const WizardRun&) = delete;
    ~WizardRun()
    {
        m_app.m_pMainWnd = nullptr;
        GUIRelease();
    }

    KVSetupContext& Context() { return m_run.Context(); }
    RunFixture& Run() { return m_run; }

private:
    RunFixture m_run;
    KVSuccess m_started = 0;
    CWinApp m_app;
    CSplashWnd m_splash;
};

inline std::string TextOf(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline void Click(HWND dialog, int item)
{
    PostMessageA(GetDlgItem(dialog, item), BM_CLICK, 0, 0);
}

// A message box of the window layer: its text item is there.
inline bool IsMessageBox(HWND window)
{
    return window && GetDlgItem(window, IDC_MESSAGE_TEXT) != nullptr;
}

// Steps taken in turn while a modal loop runs: each gets the active window (null when none is shown) and answers
// whether it acted, so that a step can wait for the window that it needs. Every step must act within the time.
class WindowSteps {
public:
    using Step = std::function<bool(HWND)>;

    explicit WindowSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 30, Tick);
        m_started = GetTickCount();
    }
    WindowSteps(const WindowSteps&) = delete;
    ~WindowSteps()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Done() const { return m_next == m_steps.size(); }
    std::size_t Taken() const { return m_next; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        WindowSteps* self = s_current;
        if (!self || self->m_busy)
            return;
        HWND active = GetActiveWindow();
        if (active && !IsWindowVisible(active))
            active = nullptr;
        // A step that never comes to act closes what is open, so that the test ends and reports it.
        if (GetTickCount() - self->m_started > kTimeLimit) {
            if (active)
                PostMessageA(active, WM_CLOSE, 0, 0);
            return;
        }
        if (self->Done())
            return;
        // A step may open a box whose own loop ticks again.
        self->m_busy = true;
        if (self->m_steps[self->m_next](active))
            ++self->m_next;
        self->m_busy = false;
    }

    static constexpr DWORD kTimeLimit = 60000;
    static inline WindowSteps* s_current = nullptr;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    UINT_PTR m_timer;
    DWORD m_started = 0;
    bool m_busy = false;
};

// A picture of the screen for a person to look at.
inline void Shot(const std::string& name)
{
    Screenshot(name);
}

// Answers the next message box with the button, noting its text.
inline WindowSteps::Step AnswerBox(int button, std::string* text = nullptr)
{
    return [button, text](HWND active) {
        if (!IsMessageBox(active))
            return false;
        if (text)
            *text = TextOf(GetDlgItem(active, IDC_MESSAGE_TEXT));
        Click(active, button);
        return true;
    };
}

} // namespace testing
