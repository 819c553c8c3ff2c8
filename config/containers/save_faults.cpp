#include "config/containers/save_faults.h"

#include "platform/win32/win32.h"

namespace {

DWORD g_faultProcess = 0;
std::uint32_t g_writesLeft = 0;
DWORD g_moveRefusedProcess = 0;

} // namespace

void SetContainerWriteFault(std::uint32_t n)
{
    g_faultProcess = n ? GetCurrentProcessId() : 0;
    g_writesLeft = n;
}

bool ContainerWriteFails()
{
    if (g_writesLeft == 0 || g_faultProcess != GetCurrentProcessId())
        return false;
    if (g_writesLeft > 1) {
        --g_writesLeft;
        return false;
    }
    return true;
}

void SetReplacingMoveRefused(bool refused)
{
    g_moveRefusedProcess = refused ? GetCurrentProcessId() : 0;
}

bool ReplacingMoveRefused()
{
    return g_moveRefusedProcess != 0 && g_moveRefusedProcess == GetCurrentProcessId();
}
