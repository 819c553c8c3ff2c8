/*
 * Lays out media, starts the launcher from them and watches it from outside. The media object
 * copies its files when it is made, and the methods for the real engine then replace or add some,
 * so they are called before a launcher starts. A run keeps the id and the handle of the process it
 * started: the id finds its message boxes, the handle tells when it ended and with what code.
 * Processes that outlive that first one are looked up by program name alone.
 */
#include "tests/e2e/launcher_road.h"

#include "tests/support/processes.h"
#include "tests/support/screenshot.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <tlhelp32.h>

namespace testing {
namespace {

constexpr int kBoxTextItem = 0xFFFF;
constexpr DWORD kPollMilliseconds = 50;
constexpr DWORD kLauncherTimeout = 120000;

std::string CompressedDirectory()
{
    return TestsDirectory() + "\\media";
}

void CopyInto(const std::string& from, const std::string& to)
{
    REQUIRE_MESSAGE(CopyFileA(from.c_str(), to.c_str(), FALSE), from);
}

struct FoundBox {
    DWORD processId;
    HWND window = nullptr;
};

// Returning FALSE ends the enumeration at the first match. EnumWindows then returns FALSE too, so
// the caller goes by the window found and not by that result.
BOOL CALLBACK FindBox(HWND window, LPARAM parameter)
{
    auto& found = *reinterpret_cast<FoundBox*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (process == found.processId && IsWindowVisible(window) && std::string(name) == "#32770" &&
        GetDlgItem(window, kBoxTextItem)) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

std::string TextOf(HWND window)
{
    char text[4096] = "";
    DWORD_PTR length = 0;
    // Sent as a message, WM_GETTEXT also reads a control of another process, which GetWindowText
    // does not. The time limit keeps a hung launcher from holding up the test.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return std::string(text, std::min<std::size_t>(length, sizeof text - 1));
}

} // namespace

LauncherMedia::LauncherMedia(const ScratchDirectory& scratch) : m_directory(scratch / "Kelvora Media\\Disk One")
{
    MakeDirectories(m_directory);
    CopyInto(BinDirectory() + "\\setup.exe", *this / "setup.exe");
    CopyInto(BinDirectory() + "\\setup.mes", *this / "setup.mes");
    for (const char* name : {"kitrun.ex_", "kitbase.dl_", "kitreg.dl_", "kitstore.dl_", "kvimsgen.dl_"})
        CopyInto(CompressedDirectory() + '\\' + name, *this / name);
}

void LauncherMedia::UseRealEngine() const
{
    CopyInto(CompressedDirectory() + "\\engine\\kitrun.ex_", *this / "kitrun.ex_");
    CopyInto(BinDirectory() + "\\charset.dat", *this / "charset.dat");
}

void LauncherMedia::UseRealEngineAndSample() const
{
    UseRealEngine();
    // The sample's own folder in the source tree, which the test run names in KV_SOURCE_DIR.
    char source[MAX_PATH] = "";
    GetEnvironmentVariableA("KV_SOURCE_DIR", source, MAX_PATH);
    std::string sample = source;
    std::replace(sample.begin(), sample.end(), '/', '\\');
    // A path without a drive gets Wine's drive for the host's root: "/src/kit" becomes
    // "Z:\src\kit\media\sample". One that begins with a drive letter is kept.
    sample = (sample.empty() || sample.front() == '\\' ? "Z:" : "") + sample + "\\media\\sample";
    const std::vector<std::string> entries = ListTree(sample);
    REQUIRE_MESSAGE(!entries.empty(), sample);
    for (const std::string& entry : entries) {
        if (entry.back() != '\\')
            WriteBytes(*this / entry, ReadBytes(sample + '\\' + entry));
    }
}

std::size_t LauncherMedia::PlainSize(const std::string& name)
{
    return ReadBytes(CompressedDirectory() + '\\' + name).size();
}

LauncherRun::LauncherRun(const std::string& program, const std::string& arguments, const std::string& currentDirectory)
{
    const PROCESS_INFORMATION started =
        StartProgram(program.c_str(), '"' + program + "\" " + arguments, currentDirectory.c_str());
    CloseHandle(started.hThread);
    m_process.Reset(started.hProcess);
    m_processId = started.dwProcessId;
}

LauncherRun::~LauncherRun()
{
    // A wait of zero only asks whether the process still runs. Just this process is ended, not a
    // copy or an engine started from it.
    if (WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT)
        TerminateProcess(m_process.Get(), 1);
}

std::optional<Box> LauncherRun::AnswerBox(const std::string& screenshot, int answer)
{
    FoundBox found{m_processId};
    // The end of the process ends the wait too, so a launcher that shows no box does not cost the
    // whole timeout.
    const bool shown = WaitUntil(
        [&] {
            EnumWindows(FindBox, reinterpret_cast<LPARAM>(&found));
            return found.window != nullptr || WaitForSingleObject(m_process.Get(), 0) == WAIT_OBJECT_0;
        },
        kLauncherTimeout);
    if (!shown || !found.window)
        return std::nullopt;
    Box box{TextOf(found.window), TextOf(GetDlgItem(found.window, kBoxTextItem))};
    Screenshot(screenshot);
    // Posted, so the call returns at once; the texts are read before it because the answer closes
    // the box.
    PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    return box;
}

std::optional<DWORD> LauncherRun::Wait()
{
    if (WaitForSingleObject(m_process.Get(), kLauncherTimeout) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process.Get(), &code);
    return code;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        // Unsigned subtraction keeps the span right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x10 it gives 32.
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(kPollMilliseconds);
    }
    return true;
}

std::vector<DWORD> ProcessesNamed(const std::string& name)
{
    std::vector<DWORD> processes;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry)) {
        if (lstrcmpiA(entry.szExeFile, name.c_str()) == 0)
            processes.push_back(entry.th32ProcessID);
    }
    return processes;
}

bool NoLauncherLeft()
{
    return ProcessesNamed("setup.exe").empty() && ProcessesNamed("~setup.exe").empty() &&
           ProcessesNamed("kitrun.exe").empty();
}

} // namespace testing
