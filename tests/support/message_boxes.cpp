#include "tests/support/message_boxes.h"

#include <algorithm>
#include <doctest/doctest.h>

namespace testing {
namespace {

// The item that holds a message box's text.
constexpr int kTextItem = 0xFFFF;

MessageBoxWatcher* g_watcher = nullptr;

std::string TextOf(HWND window)
{
    // Wine answers a null window with a text of its own.
    char text[2048] = "";
    if (window)
        GetWindowTextA(window, text, sizeof text);
    return text;
}

bool IsDialog(HWND window)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == "#32770";
}

} // namespace

MessageBoxWatcher::MessageBoxWatcher(int answer)
    : m_answer(answer), m_hook(SetWindowsHookExA(WH_CBT, Watch, nullptr, GetCurrentThreadId()))
{
    REQUIRE(m_hook);
    REQUIRE(!g_watcher);
    g_watcher = this;
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    UnhookWindowsHookEx(m_hook);
    g_watcher = nullptr;
}

LRESULT CALLBACK MessageBoxWatcher::Watch(int code, WPARAM wParam, LPARAM lParam)
{
    const auto window = reinterpret_cast<HWND>(wParam);
    MessageBoxWatcher* watcher = g_watcher;
    if (!watcher)
        return CallNextHookEx(nullptr, code, wParam, lParam);
    const auto answered = std::find(watcher->m_answered.begin(), watcher->m_answered.end(), window);
    if (code == HCBT_ACTIVATE && answered == watcher->m_answered.end() && IsDialog(window)) {
        watcher->m_answered.push_back(window);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(watcher->m_answer, BN_CLICKED), 0);
    } else if (code == HCBT_DESTROYWND && answered != watcher->m_answered.end()) {
        // Read as the box goes: by then it has surely been given its text.
        watcher->m_boxes.push_back({TextOf(window), TextOf(GetDlgItem(window, kTextItem))});
        watcher->m_answered.erase(answered);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace testing
