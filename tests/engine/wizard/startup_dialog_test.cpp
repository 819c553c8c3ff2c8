#include "engine/core/run/engine_startup.h"
#include "engine/core/run/setup_app.h"
#include "gui/framework/gui_start.h"
#include "media/messages/resource_ids.h"
#include "tests/engine/core/run/run_fixture.h"

#include <doctest/doctest.h>

#include <string>

namespace {

struct FoundDialog {
    HWND window = nullptr;
};

BOOL CALLBACK FindStartupDialog(HWND window, LPARAM parameter)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetDlgItem(window, IDC_STARTUP_TEXT)) {
        reinterpret_cast<FoundDialog*>(parameter)->window = window;
        return FALSE;
    }
    return TRUE;
}

std::string WindowText(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

TEST_CASE("the start-up dialog shows the setup's title and text a quarter lower than the middle, until closed")
{
    testing::RunFixture fixture;
    KVSuccess started = 0;
    GUIInitialisations(started);
    KVRootCommandTarget root;

    ShowStartupDialog(&root, 0);
    FoundDialog found;
    EnumWindows(FindStartupDialog, reinterpret_cast<LPARAM>(&found));
    REQUIRE(found.window);
    CHECK(WindowText(found.window) == "Kelvora Setup");
    CHECK(WindowText(GetDlgItem(found.window, IDC_STARTUP_TEXT)) == "Setup is getting ready. Please wait.");

    RECT own{}, area{};
    GetWindowRect(found.window, &own);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const LONG height = own.bottom - own.top, areaHeight = area.bottom - area.top;
    CHECK(own.left == area.left + (area.right - area.left - (own.right - own.left)) / 2);
    CHECK(own.top == area.top + (areaHeight - height) / 2 + areaHeight / 4);

    CloseStartupDialog();
    CHECK_FALSE(IsWindow(found.window));
    // Closing again finds nothing to close.
    CloseStartupDialog();
    GUIRelease();
}
