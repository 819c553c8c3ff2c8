#include "tests/e2e/engine_windows.h"

#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"

#include "media/messages/resource_ids.h"

#include <algorithm>
#include <commctrl.h>
#include <doctest/doctest.h>
#include <functional>

namespace testing {
namespace {

constexpr DWORD kWindowTimeoutMs = 60000;
constexpr DWORD kEndTimeoutMs = 120000;
constexpr int kCellTextSize = 512;

struct FoundWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK AddVisibleChild(HWND child, LPARAM parameter)
{
    if (IsWindowVisible(child))
        reinterpret_cast<FoundWindows*>(parameter)->windows.push_back(child);
    return TRUE;
}

BOOL CALLBACK AddProcessWindow(HWND window, LPARAM parameter)
{
    auto& found = *reinterpret_cast<FoundWindows*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != found.processId || !IsWindowVisible(window))
        return TRUE;
    found.windows.push_back(window);
    EnumChildWindows(window, AddVisibleChild, parameter);
    return TRUE;
}

// The visible windows of one process, top-level ones and all their children.
std::vector<HWND> WindowsOf(DWORD processId)
{
    FoundWindows found{processId, {}};
    EnumWindows(AddProcessWindow, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string WithoutAccelerator(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

} // namespace

std::string WindowText(HWND window)
{
    char text[4096] = "";
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return std::string(text, std::min<std::size_t>(length, sizeof text - 1));
}

EngineWindows::EngineWindows(const std::string& arguments)
{
    std::string line = "\"" + BinDirectory() + "\\kitrun.exe\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    REQUIRE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    CloseHandle(started.hThread);
    m_process.Reset(started.hProcess);
    m_processId = started.dwProcessId;
}

EngineWindows::~EngineWindows()
{
    if (WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.Get(), 1);
        WaitForSingleObject(m_process.Get(), kEndTimeoutMs);
    }
}

HWND EngineWindows::FindItem(int id) const
{
    for (const HWND window : WindowsOf(m_processId)) {
        if (GetParent(window) && GetDlgCtrlID(window) == id)
            return window;
    }
    return nullptr;
}

HWND EngineWindows::WaitForItem(int id)
{
    HWND item = nullptr;
    WaitUntil([&] { return (item = FindItem(id)) != nullptr; }, kWindowTimeoutMs);
    return item;
}

bool EngineWindows::Press(const std::string& label)
{
    HWND button = nullptr;
    const bool found = WaitUntil(
        [&] {
            for (const HWND window : WindowsOf(m_processId)) {
                // A button of a window that waits for a box above it cannot be pressed.
                if (ClassOf(window) == "Button" && IsWindowEnabled(window) &&
                    IsWindowEnabled(GetAncestor(window, GA_ROOT)) && WithoutAccelerator(WindowText(window)) == label) {
                    button = window;
                    return true;
                }
            }
            return false;
        },
        kWindowTimeoutMs);
    if (!found)
        return false;
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return true;
}

bool EngineWindows::Click(int id)
{
    HWND item = nullptr;
    if (!WaitUntil(
            [&] {
                return (item = FindItem(id)) != nullptr && IsWindowEnabled(item) &&
                       IsWindowEnabled(GetAncestor(item, GA_ROOT));
            },
            kWindowTimeoutMs))
        return false;
    PostMessageA(GetParent(item), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
    return true;
}

HWND EngineWindows::WaitForClass(const std::string& name)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (const HWND window : WindowsOf(m_processId)) {
                if (ClassOf(window) == name) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        kWindowTimeoutMs);
    return found;
}

HWND EngineWindows::WaitForWindow(const std::string& title)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (const HWND window : WindowsOf(m_processId)) {
                if (!GetParent(window) && WindowText(window) == title) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        kWindowTimeoutMs);
    return found;
}

void EngineWindows::ToggleTreeRow(int treeId, int row)
{
    const HWND tree = WaitForItem(treeId);
    REQUIRE_MESSAGE(tree, Describe());
    // As when the user tabs to the tree, which gives it a caret.
    SendMessageA(tree, WM_SETFOCUS, 0, 0);
    SendMessageA(tree, WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < row; ++i)
        SendMessageA(tree, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(tree, WM_CHAR, ' ', 0);
}

bool EngineWindows::WaitForPageBack()
{
    return WaitUntil(
        [&] {
            const HWND page = FindItem(IDC_SUMMARY_REMOVE);
            const HWND frame = page ? GetAncestor(page, GA_ROOT) : nullptr;
            RECT rect{};
            return frame && IsWindowEnabled(frame) && GetWindowRect(frame, &rect) && rect.right > rect.left;
        },
        kWindowTimeoutMs);
}

void EngineWindows::SetText(HWND edit, const std::string& text)
{
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool EngineWindows::WaitForEnd()
{
    return WaitForSingleObject(m_process.Get(), kEndTimeoutMs) == WAIT_OBJECT_0;
}

std::optional<DWORD> EngineWindows::ExitCode() const
{
    DWORD code = 0;
    if (!GetExitCodeProcess(m_process.Get(), &code) || code == STILL_ACTIVE)
        return std::nullopt;
    return code;
}

std::string EngineWindows::Describe() const
{
    std::string text = "windows of the engine:\n";
    for (const HWND window : WindowsOf(m_processId)) {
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
    const std::size_t size = sizeof(LVITEMA) + kCellTextSize;
    char* remote =
        static_cast<char*>(VirtualAllocEx(process.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    REQUIRE(remote);
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.iSubItem = column;
            item.pszText = remote + sizeof(LVITEMA);
            item.cchTextMax = kCellTextSize;
            WriteProcessMemory(process.Get(), remote, &item, sizeof item, nullptr);
            const auto length = SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
            std::string cell(kCellTextSize, '\0');
            ReadProcessMemory(process.Get(), remote + sizeof(LVITEMA), cell.data(), kCellTextSize, nullptr);
            cell.resize(std::min<std::size_t>(static_cast<std::size_t>(length), cell.find('\0')));
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    return rows;
}

} // namespace testing

namespace testing {

bool SelectTreeViewItem(HWND tree, DWORD processId, const std::vector<std::string>& labels)
{
    const UniqueHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    REQUIRE(process);
    const std::size_t size = sizeof(TVITEMA) + kCellTextSize;
    char* remote =
        static_cast<char*>(VirtualAllocEx(process.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    REQUIRE(remote);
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
        found = nullptr;
        for (; item && !found; item = reinterpret_cast<HTREEITEM>(
                                   SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            // The shell puts a blank before a drive's name.
            std::string text = textOf(item);
            text.erase(0, text.find_first_not_of(' '));
            if (lstrcmpiA(text.c_str(), label.c_str()) == 0)
                found = item;
        }
        if (!found)
            break;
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
