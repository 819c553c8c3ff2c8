/*
 * Runs scripted steps from a thread timer, which keeps ticking inside a modal dialog's own message
 * loop while the test waits for that dialog to close. Each tick offers the active visible window
 * to the current step.
 */
#include "tests/support/dialog_driver.h"

#include <commctrl.h>

namespace testing {
namespace {

// A timer without a window hands its callback no pointer of ours, so the callback finds the driver
// here.
DialogDriver* g_driver = nullptr;

} // namespace

DialogDriver::DialogDriver(std::vector<Step> steps) : m_steps(std::move(steps))
{
    g_driver = this;
    m_timer = SetTimer(nullptr, 0, 60, &DialogDriver::Tick);
}

DialogDriver::~DialogDriver()
{
    KillTimer(nullptr, m_timer);
    g_driver = nullptr;
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    DialogDriver* self = g_driver;
    if (!self || self->Done() || self->m_busy)
        return;
    const HWND dialog = GetActiveWindow();
    if (!dialog || !IsWindowVisible(dialog))
        return;
    // A step may open a box whose own loop ticks again.
    self->m_busy = true;
    const std::size_t step = self->m_next;
    // A step that answers false leaves m_next alone and gets another try at the next tick.
    if (self->m_steps[step](dialog))
        self->m_next = step + 1;
    self->m_busy = false;
}

std::string SelectedFolderName(HWND chooser)
{
    const HWND tree = FindWindowExA(chooser, nullptr, WC_TREEVIEWA, nullptr);
    char name[MAX_PATH] = "";
    TVITEMA item{};
    item.mask = TVIF_TEXT;
    item.hItem = tree ? reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) : nullptr;
    item.pszText = name;
    item.cchTextMax = sizeof name;
    return item.hItem && SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&item)) ? name : "";
}

} // namespace testing
