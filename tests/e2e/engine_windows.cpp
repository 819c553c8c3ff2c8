/*
 * Operates the engine's windows from the test's process, finding them by process id, window class,
 * control id or label. EngineWindows starts and owns the engine; FindDialog and FindItem take a
 * single look, and the waiting methods repeat such looks until a window turns up or a time limit
 * passes. The wizard methods go through Item, which fails the test with the text of Describe when
 * nothing is found, while Click and Press report failure to the caller. ListViewRows and
 * SelectTreeViewItem work through memory allocated in the engine, because the controls read and
 * write their structures there.
 */
#include "tests/e2e/engine_windows.h"

#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"
#include "tests/support/processes.h"
#include "tests/support/screenshot.h"

#include "media/messages/resource_ids.h"

#include <algorithm>
#include <commctrl.h>
#include <doctest/doctest.h>
#include <shlobj.h>

namespace testing {
namespace {

constexpr DWORD kWindowTimeoutMs = 60000;
constexpr DWORD kEndTimeoutMs = 120000;
constexpr int kCellTextSize = 512;

struct FoundWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

// EnumChildWindows also visits grandchildren, and IsWindowVisible is false for a child of a hidden
// parent, so controls on a hidden page are left out. TRUE keeps the enumeration going.
BOOL CALLBACK AddVisibleChild(HWND child, LPARAM parameter)
{
    if (IsWindowVisible(child))
        reinterpret_cast<FoundWindows*>(parameter)->windows.push_back(child);
    return TRUE;
}

// AddProcessWindow hands its own parameter on to AddVisibleChild, which reads it as a
// FoundWindows, so the base part has to stay at the start of the object.
struct FoundProcessWindows : FoundWindows {
    bool children;
};

BOOL CALLBACK AddProcessWindow(HWND window, LPARAM parameter)
{
    auto& found = *reinterpret_cast<FoundProcessWindows*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != found.processId || !IsWindowVisible(window))
        return TRUE;
    // The window goes in before its children, so the list reads as each top-level window followed
    // by what it contains; Describe relies on this order for its indented output.
    found.windows.push_back(window);
    if (found.children)
        EnumChildWindows(window, AddVisibleChild, parameter);
    return TRUE;
}

// The visible top-level windows of one process, with all their children when asked.
std::vector<HWND> WindowsOf(DWORD processId, bool children = true)
{
    FoundProcessWindows found{{processId, {}}, children};
    EnumWindows(AddProcessWindow, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// The visible children of one window.
std::vector<HWND> ChildrenOf(HWND parent)
{
    // The test for null below is needed: EnumChildWindows without a parent acts like EnumWindows
    // and would return the top-level windows of other programs.
    FoundWindows found{0, {}};
    if (parent)
        EnumChildWindows(parent, AddVisibleChild, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

std::string WithoutAccelerator(std::string text)
{
    // "&Next" becomes "Next", so callers can give labels without knowing the accelerators. A
    // doubled "&&" disappears altogether.
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// An item that a person could use: enabled, in a window that no box above it holds.
bool TakesInput(HWND item)
{
    // A modal box disables its owner but not the controls inside it, so the item's own state is
    // not enough and its root window is tested too.
    return IsWindowEnabled(item) && IsWindowEnabled(GetAncestor(item, GA_ROOT));
}

} // namespace

std::string WindowText(HWND window)
{
    char text[4096] = "";
    // Starts at 0 so that a call that brings no answer gives an empty string. An answer counts the
    // characters without the ending zero, and is capped at 4095.
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return std::string(text, std::min<std::size_t>(length, sizeof text - 1));
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

void SetText(HWND window, const std::string& text)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &result);
}

void PressIn(HWND dialog, const std::string& label)
{
    // A dialog that has just come up may still be labelling and enabling its buttons.
    HWND button = nullptr;
    WaitUntil(
        [&] {
            for (const HWND child : ChildrenOf(dialog))
                if (!button && ClassOf(child) == "Button" && WithoutAccelerator(WindowText(child)) == label &&
                    IsWindowEnabled(child))
                    button = child;
            return button != nullptr;
        },
        kWindowTimeoutMs);
    REQUIRE_MESSAGE(button, "no button " << label);
    // The click is posted, not sent: if it opens a modal box, a sent message would not return
    // until that box was closed, and the test could not answer it.
    PostMessageA(button, BM_CLICK, 0, 0);
}

void SendChar(HWND window, char character)
{
    // Without the cast a character above 0x7F would be sign-extended: 0xE4 would arrive as
    // 0xFFFFFFE4. The 1 is the repeat count.
    PostMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
}

bool IsFileProblem(HWND window)
{
    // The problem controls alone do not settle it. A window that also has the existing path counts
    // as the details, so this and IsFileDetails never both hold for one window.
    return GetDlgItem(window, IDC_PROBLEM_TEXT) && GetDlgItem(window, IDC_PROBLEM_DETAILS) &&
           !GetDlgItem(window, IDC_DETAILS_EXISTING_PATH);
}

bool IsFileDetails(HWND window)
{
    return GetDlgItem(window, IDC_DETAILS_EXISTING_PATH) != nullptr;
}

EngineWindows::EngineWindows(const std::string& arguments, const std::string& folder)
{
    const PROCESS_INFORMATION started =
        StartProgram(nullptr, "\"" + (folder.empty() ? BinDirectory() : folder) + "\\kitrun.exe\" " + arguments);
    CloseHandle(started.hThread);
    // The handle stays open for the life of the object, which also keeps Windows from giving the
    // process id to another process while windows are searched by it.
    m_process.Reset(started.hProcess);
    m_processId = started.dwProcessId;
}

EngineWindows::~EngineWindows()
{
    // A failed REQUIRE leaves the test in the middle of a run. The engine is then ended here and
    // waited for, so that it does not disturb the next test.
    if (!Ended()) {
        TerminateProcess(m_process.Get(), 1);
        WaitForSingleObject(m_process.Get(), kEndTimeoutMs);
    }
}

bool EngineWindows::Ended() const
{
    return WaitForSingleObject(m_process.Get(), 0) == WAIT_OBJECT_0;
}

HWND EngineWindows::FindDialog(const std::function<bool(HWND)>& match) const
{
    // Only top-level windows are looked at; "#32770" is the class Windows gives to dialogs.
    for (const HWND window : WindowsOf(m_processId, false))
        if (ClassOf(window) == "#32770" && match(window))
            return window;
    return nullptr;
}

HWND EngineWindows::WaitForDialog(const std::function<bool(HWND)>& match)
{
    HWND found = nullptr;
    // An engine that has ended will show no more dialogs, so the wait stops then as well and
    // returns null without using up the minute.
    WaitUntil([&] { return (found = FindDialog(match)) != nullptr || Ended(); }, kWindowTimeoutMs);
    return found;
}

HWND EngineWindows::Dialog(int item, const std::string& screenshot)
{
    // A dialog is recognised by a control it contains, not by its caption. The result is null when
    // none came up, and then no screenshot is taken.
    const HWND dialog = WaitForDialog([item](HWND window) { return GetDlgItem(window, item) != nullptr; });
    if (dialog && !screenshot.empty())
        Screenshot(screenshot);
    return dialog;
}

HWND EngineWindows::WaitForClass(const std::string& name)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            // Children are searched as well as top-level windows. The return below stores the
            // match and yields true in one step, which ends the wait.
            for (const HWND window : WindowsOf(m_processId))
                if (ClassOf(window) == name)
                    return (found = window) != nullptr;
            return false;
        },
        kWindowTimeoutMs);
    return found;
}

HWND EngineWindows::FindItem(int id) const
{
    // A control id means nothing for a top-level window, so windows without a parent are passed
    // over.
    for (const HWND window : WindowsOf(m_processId))
        if (GetParent(window) && GetDlgCtrlID(window) == id)
            return window;
    return nullptr;
}

HWND EngineWindows::WaitForItem(int id)
{
    HWND item = nullptr;
    WaitUntil([&] { return (item = FindItem(id)) != nullptr; }, kWindowTimeoutMs);
    return item;
}

bool EngineWindows::Click(int id)
{
    HWND item = nullptr;
    // The item is looked up again on each try, so one that is created late, or is held by a box
    // for a while, is clicked as soon as it can be used.
    if (!WaitUntil([&] { return (item = FindItem(id)) != nullptr && TakesInput(item); }, kWindowTimeoutMs))
        return false;
    PostMessageA(item, BM_CLICK, 0, 0);
    return true;
}

bool EngineWindows::Press(const std::string& label)
{
    HWND button = nullptr;
    // Looks through all windows of the engine, whereas PressIn keeps to one dialog. A label that
    // is not found gives false and leaves the decision to the caller.
    const bool found = WaitUntil(
        [&] {
            for (const HWND window : WindowsOf(m_processId))
                if (ClassOf(window) == "Button" && TakesInput(window) &&
                    WithoutAccelerator(WindowText(window)) == label)
                    return (button = window) != nullptr;
            return false;
        },
        kWindowTimeoutMs);
    if (found)
        PostMessageA(button, BM_CLICK, 0, 0);
    return found;
}

std::string EngineWindows::AnswerBox(const std::string& label, const std::string& screenshot)
{
    const HWND box = Dialog(IDC_MESSAGE_TEXT, screenshot);
    REQUIRE_MESSAGE(box, "no box for " << label << '\n' << Describe());
    // The text is read before the button is pressed, as the box and its controls may be gone right
    // after.
    const std::string text = WindowText(GetDlgItem(box, IDC_MESSAGE_TEXT));
    PressIn(box, label);
    // Waiting for the box to go keeps a following AnswerBox from finding this same one again.
    REQUIRE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kWindowTimeoutMs));
    return text;
}

HWND EngineWindows::Wizard()
{
    const HWND wizard = WaitForDialog([](HWND window) { return GetDlgItem(window, IDC_WIZARD_NEXT) != nullptr; });
    REQUIRE_MESSAGE(wizard, Describe());
    return wizard;
}

HWND EngineWindows::Item(int id)
{
    HWND item = nullptr;
    WaitUntil(
        [&] {
            // The search is limited to the wizard, while FindItem would also accept the same id in
            // another window. The wizard is fetched anew on each try, and a missing one fails the
            // test there.
            for (const HWND child : ChildrenOf(Wizard()))
                if (GetDlgCtrlID(child) == id)
                    return (item = child) != nullptr;
            return false;
        },
        kWindowTimeoutMs);
    REQUIRE_MESSAGE(item, "no item " << id << '\n' << Describe());
    return item;
}

void EngineWindows::OnPage(int id, const std::string& screenshot)
{
    // Since hidden children are not listed, finding the item shows that its page is the one on
    // view.
    Item(id);
    if (!screenshot.empty())
        Screenshot(screenshot);
}

void EngineWindows::Next()
{
    const HWND next = Item(IDC_WIZARD_NEXT);
    // Next may be visible but disabled, or held by a box, so it is pressed only once it takes
    // input.
    REQUIRE_MESSAGE(WaitUntil([&] { return TakesInput(next); }, kWindowTimeoutMs), Describe());
    PostMessageA(next, BM_CLICK, 0, 0);
}

void EngineWindows::Back()
{
    PostMessageA(Item(IDC_WIZARD_BACK), BM_CLICK, 0, 0);
}

void EngineWindows::Cancel()
{
    PostMessageA(Item(IDC_WIZARD_CANCEL), BM_CLICK, 0, 0);
}

bool EngineWindows::IsChecked(int id)
{
    // The third state of a check box, BST_INDETERMINATE, counts as not checked.
    return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool EngineWindows::IsEnabled(int id)
{
    return IsWindowEnabled(Item(id)) != 0;
}

std::string EngineWindows::Text(int id)
{
    return WindowText(Item(id));
}

std::string EngineWindows::Caption()
{
    return WindowText(Wizard());
}

void EngineWindows::Type(int id, const std::string& text)
{
    SetText(Item(id), text);
}

std::vector<std::string> EngineWindows::Rows(int id)
{
    std::vector<std::string> texts;
    for (const std::vector<std::string>& cells : ListViewRows(Item(id), m_processId)) {
        std::string joined;
        // Joins the cells of a row into one string that tests can compare: "A" and "B" become "A |
        // B", and a single column stays as it is.
        for (std::size_t column = 0; column < cells.size(); ++column)
            joined += (column ? " | " : "") + cells[column];
        texts.push_back(joined);
    }
    return texts;
}

void EngineWindows::ToggleTreeRow(int treeId, int row)
{
    const HWND tree = WaitForItem(treeId);
    REQUIRE_MESSAGE(tree, Describe());
    // As when the user tabs to the tree, which gives it a caret.
    SendMessageA(tree, WM_SETFOCUS, 0, 0);
    // Home makes the count independent of where the caret was. Rows count from 0 over those now
    // expanded: row 2 takes two Down keys. The keys are sent, so each is handled before the next.
    SendMessageA(tree, WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < row; ++i)
        SendMessageA(tree, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(tree, WM_CHAR, ' ', 0);
}

bool EngineWindows::WaitForPageBack()
{
    return WaitUntil(
        [&] {
            // Finding the page's item is not enough: its frame must also be enabled, with no box
            // above it, and have a width greater than 0. Without the item the frame is null and
            // the wait goes on.
            const HWND page = FindItem(IDC_SUMMARY_REMOVE);
            const HWND frame = page ? GetAncestor(page, GA_ROOT) : nullptr;
            RECT rect{};
            return frame && IsWindowEnabled(frame) && GetWindowRect(frame, &rect) && rect.right > rect.left;
        },
        kWindowTimeoutMs);
}

void EngineWindows::ChooseFolder(const std::string& path, const std::string& screenshot)
{
    // The folder chooser is told from the engine's other dialogs by the tree view among its
    // children.
    const HWND chooser = WaitForDialog([](HWND window) {
        const std::vector<HWND> children = ChildrenOf(window);
        return std::any_of(children.begin(), children.end(), [](HWND child) { return ClassOf(child) == WC_TREEVIEWA; });
    });
    REQUIRE_MESSAGE(chooser, Describe());
    // The chooser takes the path from its own memory.
    const UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, m_processId));
    REQUIRE(process);
    void* remote = VirtualAllocEx(process.Get(), nullptr, path.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    REQUIRE(remote);
    WriteProcessMemory(process.Get(), remote, path.c_str(), path.size() + 1, nullptr);
    DWORD_PTR result = 0;
    // TRUE says that the parameter is a path and not an item id list. The system does not copy the
    // text behind such a message's pointer between processes, so the address must be valid in the
    // engine.
    SendMessageTimeoutA(chooser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                        &result);
    if (!screenshot.empty())
        Screenshot(screenshot);
    PressIn(chooser, "OK");
    // The path is freed only after the chooser has closed, so it stays readable for as long as the
    // chooser exists.
    REQUIRE(WaitUntil([&] { return !IsWindow(chooser); }, kWindowTimeoutMs));
    VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
}

void EngineWindows::Focus(HWND window)
{
    const DWORD theirs = GetWindowThreadProcessId(window, nullptr);
    // SetFocus works only on windows of the caller's own input queue, so the two threads' queues
    // are joined for this one call and parted again.
    AttachThreadInput(GetCurrentThreadId(), theirs, TRUE);
    SetFocus(window);
    AttachThreadInput(GetCurrentThreadId(), theirs, FALSE);
}

std::optional<DWORD> EngineWindows::Wait()
{
    DWORD code = 0;
    // Gives no code when the engine is still running after the time limit; it is left running, and
    // the destructor ends it.
    if (WaitForSingleObject(m_process.Get(), kEndTimeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(m_process.Get(), &code))
        return std::nullopt;
    return code;
}

std::string EngineWindows::Describe() const
{
    std::string text = "windows of the engine:\n";
    // An engine that has ended shows none; its exit code says how it ended.
    DWORD code = 0;
    if (Ended() && GetExitCodeProcess(m_process.Get(), &code))
        text = "the engine ended with code " + std::to_string(code) + "\n" + text;
    for (const HWND window : WindowsOf(m_processId)) {
        // Children are indented under their window. A disabled button with id 1 reads: Button #1
        // (disabled) "OK".
        text += (GetParent(window) ? "  " : "") + ClassOf(window) + " #" + std::to_string(GetDlgCtrlID(window)) +
                (IsWindowEnabled(window) ? "" : " (disabled)") + " \"" + WindowText(window) + "\"\n";
    }
    return text;
}

std::vector<std::vector<std::string>> ListViewRows(HWND list, DWORD processId)
{
    std::vector<std::vector<std::string>> rows;
    const UniqueHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    REQUIRE(process);
    // One block serves every cell: the item structure at its start and the text buffer right
    // behind it. LVITEMA contains pointers, so the test and the engine must have the same pointer
    // size for the layout to match.
    const std::size_t size = sizeof(LVITEMA) + kCellTextSize;
    char* remote =
        static_cast<char*>(VirtualAllocEx(process.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    REQUIRE(remote);
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    // A list without a header control is read as having one column.
    const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.iSubItem = column;
            // This is an address in the engine's memory; it is only computed here and must not be
            // read through directly.
            item.pszText = remote + sizeof(LVITEMA);
            item.cchTextMax = kCellTextSize;
            WriteProcessMemory(process.Get(), remote, &item, sizeof item, nullptr);
            const auto length = SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
            std::string cell(kCellTextSize, '\0');
            ReadProcessMemory(process.Get(), remote + sizeof(LVITEMA), cell.data(), kCellTextSize, nullptr);
            // The buffer may hold the rest of a longer earlier cell, so the text ends at the
            // reported length or the first zero, whichever comes first. Without a zero, find gives
            // npos and the length decides.
            cell.resize(std::min<std::size_t>(static_cast<std::size_t>(length), cell.find('\0')));
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    return rows;
}

// Follows the labels down from the root, one level for each: with "A" and "B" it looks for A among
// the roots, expands it and looks for B among its children. Only the last item is selected. A
// label that is missing, or an empty list, gives false and leaves the selection alone.
bool SelectTreeViewItem(HWND tree, DWORD processId, const std::vector<std::string>& labels)
{
    const UniqueHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    REQUIRE(process);
    const std::size_t size = sizeof(TVITEMA) + kCellTextSize;
    char* remote =
        static_cast<char*>(VirtualAllocEx(process.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    REQUIRE(remote);
    // Has the tree write the label behind the query in the engine's memory and copies it back.
    // Labels longer than the buffer come back cut.
    auto textOf = [&](HTREEITEM item) {
        TVITEMA query{};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = remote + sizeof(TVITEMA);
        query.cchTextMax = kCellTextSize;
        WriteProcessMemory(process.Get(), remote, &query, sizeof query, nullptr);
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote));
        std::string text(kCellTextSize, '\0');
        ReadProcessMemory(process.Get(), remote + sizeof(TVITEMA), text.data(), kCellTextSize, nullptr);
        return text.substr(0, text.find('\0'));
    };
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    HTREEITEM found = nullptr;
    for (const std::string& label : labels) {
        // Cleared for each level, so that a label missing further down does not leave its parent
        // as the result.
        found = nullptr;
        for (; item && !found; item = reinterpret_cast<HTREEITEM>(
                                   SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            // The shell puts a blank before a drive's name.
            std::string text = textOf(item);
            text.erase(0, text.find_first_not_of(' '));
            // The comparison ignores case, so the labels need not match the tree's capitals.
            if (lstrcmpiA(text.c_str(), label.c_str()) == 0)
                found = item;
        }
        if (!found)
            break;
        // Expanding comes before asking for the first child, because a tree may add its children
        // only when it is expanded. The message is sent, so this is done by the next call.
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(found));
        item = reinterpret_cast<HTREEITEM>(
            SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(found)));
    }
    if (found)
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
    VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    return found != nullptr;
}

} // namespace testing
