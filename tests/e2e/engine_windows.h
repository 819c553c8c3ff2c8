// Drives the windows of a built engine that runs with its wizards, from the test process, as a person would: items
// are found by id or by their label among the engine's visible windows, set and pressed with messages.
#pragma once

#include "platform/win32/handles.h"

#include <optional>
#include <string>
#include <vector>

namespace testing {

class EngineWindows {
public:
    // Starts the engine of the bin folder with the arguments, interactively.
    explicit EngineWindows(const std::string& arguments);
    EngineWindows(const EngineWindows&) = delete;
    // Ends the engine when it has not ended by itself.
    ~EngineWindows();

    // The visible item of that id in any window of the engine; waits for it, null when it did not come.
    HWND WaitForItem(int id);
    HWND FindItem(int id) const;
    // Waits for the enabled button of that label (without its '&'), presses it; false when it did not come.
    bool Press(const std::string& label);
    // Waits for the enabled item of that id and presses it.
    bool Click(int id);
    // Waits for a visible window of that class.
    HWND WaitForClass(const std::string& name);
    // Waits for a top-level window of the engine with that title; null when it did not come.
    HWND WaitForWindow(const std::string& title);

    // Moves the caret of a tree list to its n-th shown row and toggles that row's check.
    void ToggleTreeRow(int treeId, int row);
    // Waits until the wizard, having run an install or a removal from its page, is back at its own size and enabled,
    // after which the page fills itself again before it takes the next message.
    bool WaitForPageBack();
    void SetText(HWND edit, const std::string& text);

    bool WaitForEnd();
    std::optional<DWORD> ExitCode() const;
    DWORD ProcessId() const { return m_processId; }
    // Every visible window of the engine, with its class, id and text, for a failure's message.
    std::string Describe() const;

private:
    UniqueHandle m_process;
    DWORD m_processId = 0;
};

std::string WindowText(HWND window);
// The cells of a report list view in another process, row by row.
std::vector<std::vector<std::string>> ListViewRows(HWND list, DWORD processId);
// Selects the item of a tree view in another process that the labels lead to from its root, opening each on the
// way; false when one of them is not there.
bool SelectTreeViewItem(HWND tree, DWORD processId, const std::vector<std::string>& labels);

} // namespace testing
