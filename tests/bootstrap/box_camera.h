// Answers the message boxes that the calling thread shows while it lives, like testing::MessageBoxWatcher, but
// first lets each one paint and takes a screenshot of it, so that a person can look at every box of the launcher.
#pragma once

#include "platform/win32/win32.h"
#include "tests/support/screenshot.h"

#include <string>
#include <vector>

namespace testing {

class BoxCamera {
public:
    BoxCamera(std::string name, int answer) : m_name(std::move(name)), m_answer(answer)
    {
        s_camera = this;
        m_hook = SetWindowsHookExA(WH_CBT, Watch, nullptr, GetCurrentThreadId());
    }
    BoxCamera(const BoxCamera&) = delete;
    ~BoxCamera()
    {
        UnhookWindowsHookEx(m_hook);
        s_camera = nullptr;
    }

    // Title and text of each box, as "title: text".
    const std::vector<std::string>& Boxes() const { return m_boxes; }

private:
    static constexpr int kTextItem = 0xFFFF;

    static std::string TextOf(HWND window)
    {
        char text[4096] = "";
        if (window)
            GetWindowTextA(window, text, sizeof text);
        return text;
    }

    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && s_camera && GetDlgItem(window, kTextItem) &&
            std::find(s_camera->m_seen.begin(), s_camera->m_seen.end(), window) == s_camera->m_seen.end()) {
            s_camera->m_seen.push_back(window);
            // The box has no text yet: it is read and shot once its loop runs.
            SetTimer(window, 1, 1, Shoot);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK Shoot(HWND window, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(window, timer);
        BoxCamera& camera = *s_camera;
        camera.m_boxes.push_back(TextOf(window) + ": " + TextOf(GetDlgItem(window, kTextItem)));
        Screenshot(camera.m_name + " " + std::to_string(camera.m_boxes.size()));
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(camera.m_answer, BN_CLICKED), 0);
    }

    static inline BoxCamera* s_camera = nullptr;
    std::string m_name;
    int m_answer;
    HHOOK m_hook = nullptr;
    std::vector<HWND> m_seen;
    std::vector<std::string> m_boxes;
};

} // namespace testing
