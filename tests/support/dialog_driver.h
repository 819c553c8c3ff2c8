#pragma once

#include "platform/win32/win32.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace testing {

// Acts on the dialogs of this thread as a person would: each step runs once a dialog is up and the previous step's
// dialog has changed. A step answers false to be tried again on the next tick. One driver at a time.
class DialogDriver {
public:
    using Step = std::function<bool(HWND dialog)>;

    explicit DialogDriver(std::vector<Step> steps);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;

    bool Done() const { return m_next == m_steps.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    UINT_PTR m_timer = 0;
    bool m_busy = false;
};

// The name of the folder that the system's folder chooser shows as selected; empty before its tree is filled.
std::string SelectedFolderName(HWND chooser);

} // namespace testing
