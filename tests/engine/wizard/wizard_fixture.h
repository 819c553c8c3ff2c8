// What the wizard and dialog tests share: an interactive run with the English message library, the window layer
// started with the background window as the application's main window, and steps that answer the boxes that come
// up while a dialog or a wizard runs.
#pragma once

#include "media/messages/resource_ids.h"
#include "tests/engine/actions/window_steps.h"
#include "tests/engine/core/run/run_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <string>

namespace testing {

class WizardRun {
public:
    explicit WizardRun(const char* commandLine = "") : m_run(commandLine) {}

    KVSetupContext& Context() { return m_run.Context(); }
    RunFixture& Run() { return m_run; }

private:
    RunFixture m_run;
    WindowRun m_windows;
};

// A message box of the window layer: its text item is there.
inline bool IsMessageBox(HWND window)
{
    return window && GetDlgItem(window, IDC_MESSAGE_TEXT) != nullptr;
}

// Answers the next message box with the button, noting its text.
inline WindowSteps::Step AnswerBox(int button, std::string* text = nullptr)
{
    return [button, text](HWND active) {
        if (!IsMessageBox(active))
            return false;
        if (text)
            *text = WindowText(GetDlgItem(active, IDC_MESSAGE_TEXT));
        Click(active, button);
        return true;
    };
}

} // namespace testing
