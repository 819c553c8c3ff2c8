/*
 * Checks the application object and the free functions around it: start-up, message loop, resource
 * module and 3-D look. Constructing a CWinApp makes it the one that AppObject() returns, and
 * RunApplication is given no application, so an object must exist before the call. The cases share
 * one thread and its message queue, so each has to take out what it posts, or a later case would
 * meet it.
 */
#include "platform/windowing/application.h"

#include "platform/windowing/window.h"

#include <doctest/doctest.h>

namespace {

// An application that runs its whole work inside InitInstance, as the engine does.
class WorkingApp : public CWinApp {
public:
    using CWinApp::CWinApp;

    bool InitInstance() override
    {
        // OleInitialize answers S_OK only to the first start on a thread and S_FALSE to later
        // ones, so the answer shows whether OLE was running already. Both count as success and
        // need a matching OleUninitialize.
        ran = true;
        // The framework leaves OLE alone: a caller that starts it is the first to.
        oleAnswer = OleInitialize(nullptr);
        if (SUCCEEDED(oleAnswer))
            OleUninitialize();
        threeD = Enable3dControls();
        if (!agree)
            return false;
        // The quit message waits in the queue until the loop starts, and its code 7 becomes the
        // result of RunApplication.
        PostQuitMessage(7);
        return true;
    }
    int ExitInstance() override
    {
        exited = true;
        return CWinApp::ExitInstance();
    }

    // threeD and oleAnswer start with the values the case does not expect, so its checks cannot
    // pass unless InitInstance ran.
    bool agree = true, ran = false, exited = false, threeD = true;
    HRESULT oleAnswer = E_FAIL;
};

} // namespace

TEST_CASE("the application runs its start-up, then its loop until the quit message")
{
    WorkingApp app;
    CHECK(AppObject() == &app);
    CHECK(RunApplication(GetModuleHandleA(nullptr)) == 7);
    CHECK(app.ran);
    CHECK(app.exited);
    CHECK(app.oleAnswer == S_OK);
    CHECK_FALSE(app.threeD);
}

TEST_CASE("an application whose start-up refuses ends without a loop")
{
    WorkingApp app;
    app.agree = false;
    PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
    CHECK(RunApplication(GetModuleHandleA(nullptr)) == 0);
    // ExitInstance runs even after a refused start-up, so it must not rely on a finished one.
    CHECK(app.exited);
    // The message posted before is still waiting.
    MSG message;
    CHECK(PeekMessageA(&message, nullptr, WM_APP, WM_APP, PM_REMOVE));
}

TEST_CASE("an application without a name takes its program's")
{
    const CWinApp app;
    CHECK(std::string(app.m_pszAppName) == "platform_tests");
    // The newer object takes over as the application while the older one still exists.
    const CWinApp named("Kelvora Setup");
    CHECK(std::string(named.m_pszAppName) == "Kelvora Setup");
    CHECK(AppObject() == &named);
}

TEST_CASE("the message pump ends at the quit message")
{
    // The system hands out a quit message only when no posted message is waiting, so the first
    // pump handles this one and the second meets the end.
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    PostQuitMessage(3);
    CHECK(PumpMessage());
    CHECK_FALSE(PumpMessage());
}

TEST_CASE("the resource module is the program until another one is installed")
{
    const HINSTANCE program = GetModuleHandleA(nullptr);
    CHECK(GetResourceModule() == program);
    const HINSTANCE library = GetModuleHandleA("kernel32.dll");
    SetResourceModule(library);
    CHECK(GetResourceModule() == library);
    // Null brings back the program itself, which also leaves the setting clean for later cases.
    SetResourceModule(nullptr);
    CHECK(GetResourceModule() == program);
}

TEST_CASE("the 3-D look is asked for and not found")
{
    const HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(window);
    CHECK_FALSE(Subclass3dControl(window));
    CHECK_FALSE(Subclass3dDialog(window, 0xFFFF));
    DestroyWindow(window);
}
