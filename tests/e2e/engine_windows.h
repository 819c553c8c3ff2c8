// Drives the windows of a built engine that runs with its wizards, from the test process, as a person would: items
// are found by id or by their label among the engine's visible windows, set and pressed with messages, and what the
// windows show is read back from the engine's own memory where a control keeps it there.
#pragma once

#include "platform/win32/handles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing {

class EngineWindows {
public:
    // Starts the engine of the folder, the bin folder when none is named, with the arguments, interactively.
    explicit EngineWindows(const std::string& arguments, const std::string& folder = {});
    EngineWindows(const EngineWindows&) = delete;
    // Ends the engine when it has not ended by itself.
    ~EngineWindows();

    // The engine's visible top-level dialog that matches, once there is one; null when the engine ended first or it
    // did not come.
    HWND WaitForDialog(const std::function<bool(HWND)>& match);
    HWND FindDialog(const std::function<bool(HWND)>& match) const;
    // The next dialog of the engine that holds the item, pictured under the name unless it is empty.
    HWND Dialog(int item, const std::string& screenshot);
    // Waits for a visible window of that class.
    HWND WaitForClass(const std::string& name);

    // The visible item of that id in any window of the engine; waits for it, null when it did not come.
    HWND WaitForItem(int id);
    HWND FindItem(int id) const;
    // Waits for the enabled item of that id in a window that takes input and clicks it: a button is pressed, a radio
    // button checked. False when it did not come.
    bool Click(int id);
    // Waits for the enabled button of that label (without its '&') in a window that takes input, and presses it.
    bool Press(const std::string& label);
    // Answers the next message box of the engine with the button of that label, and says what the box said.
    std::string AnswerBox(const std::string& label, const std::string& screenshot);

    // The wizard frame, the dialog with the Next button, and a visible item of its current page or of the frame.
    HWND Wizard();
    HWND Item(int id);
    // Waits for the page that shows the item, and pictures it under the name unless it is empty.
    void OnPage(int id, const std::string& screenshot);
    // The wizard's own buttons, clicked once they are enabled; the test fails when one is not.
    void Next();
    void Back();
    void Cancel();
    bool IsChecked(int id);
    bool IsEnabled(int id);
    std::string Text(int id);
    std::string Caption();
    // Puts the text into an item of the wizard as a paste does: the edit tells its page of the change.
    void Type(int id, const std::string& text);
    // The rows of a report list of the wizard, cell by cell joined by " | ".
    std::vector<std::string> Rows(int id);

    // Moves the caret of a tree list to its n-th shown row and toggles that row's check.
    void ToggleTreeRow(int treeId, int row);
    // Waits until the wizard, having run an install or a removal from its page, is back at its own size and enabled,
    // after which the page fills itself again before it takes the next message.
    bool WaitForPageBack();
    // Chooses the folder in the engine's folder chooser as the program itself would set it, and presses OK.
    void ChooseFolder(const std::string& path, const std::string& screenshot);
    // Gives the keyboard to a window of the engine, as a click into it does.
    void Focus(HWND window);

    // The exit code once the engine has ended, waiting for it; none when it did not end in time.
    std::optional<DWORD> Wait();
    DWORD ProcessId() const { return m_processId; }
    // Every visible window of the engine, with its class, id and text, for a failure's message.
    std::string Describe() const;

private:
    bool Ended() const;

    UniqueHandle m_process;
    DWORD m_processId = 0;
};

std::string WindowText(HWND window);
std::string ClassOf(HWND window);
void SetText(HWND window, const std::string& text);
// Presses the enabled button of the dialog whose label reads so; fails the test when there is none.
void PressIn(HWND dialog, const std::string& label);
// A character as the keyboard sends it to the window with the focus.
void SendChar(HWND window, char character);
// The dialogs of a file problem and of its details, told apart from each other and from the progress window (whose
// bar has the number of the problem's Details button) by their items.
bool IsFileProblem(HWND window);
bool IsFileDetails(HWND window);
// The cells of a report list view in another process, row by row.
std::vector<std::vector<std::string>> ListViewRows(HWND list, DWORD processId);
// Selects the item of a tree view in another process that the labels lead to from its root, opening each on the
// way; false when one of them is not there.
bool SelectTreeViewItem(HWND tree, DWORD processId, const std::vector<std::string>& labels);

} // namespace testing
