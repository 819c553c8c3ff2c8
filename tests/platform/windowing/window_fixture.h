// What the window tests share: the resource library with their dialog templates, installed as the layer's resource
// module for the time of a test, and a pump that waits for a condition.
#pragma once

#include "platform/win32/handles.h"
#include "platform/windowing/application.h"

#include <doctest/doctest.h>

namespace testing {

class WindowResources {
public:
    WindowResources() : m_library(LoadLibraryA("kvfixwin.dll")), m_outer(GetResourceModule())
    {
        REQUIRE(bool(m_library));
        SetResourceModule(m_library.Get());
    }
    ~WindowResources() { SetResourceModule(m_outer); }

private:
    UniqueLibrary m_library;
    HINSTANCE m_outer;
};

// Hands on the thread's messages until the condition holds; false when it still does not after some seconds.
template <typename Condition>
bool PumpUntil(Condition condition)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > 10000)
            return false;
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (message.message == WM_QUIT)
                return condition();
            PumpMessage();
        } else {
            MsgWaitForMultipleObjects(0, nullptr, false, 50, QS_ALLINPUT);
        }
    }
    return true;
}

} // namespace testing
