#include "engine/core/run/setup_app.h"
#include "platform/win32/win32.h"

namespace {

// The program's one application object: the whole run takes place in its InitInstance.
CSetupApp g_application;

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return RunApplication(instance);
}
