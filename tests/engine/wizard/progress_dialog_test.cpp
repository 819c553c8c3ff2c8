#include "engine/wizard/progress_dialog.h"

#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/wizard/file_problem_dialog.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/splash_window.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/image_list.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The run's context and the application with the background window as its main window.
struct Run {
    Run()
    {
        Set_SetupContext(&context);
        app.m_pMainWnd = &splash;
    }
    ~Run()
    {
        app.m_pMainWnd = nullptr;
        Set_SetupContext(nullptr);
        KVProgressDialog::SetClock(nullptr);
    }

    testing::MessageLibrary library;
    KVSetupContext context;
    CWinApp app;
    CSplashWnd splash;
};

std::uint32_t g_now = 1000;
std::uint32_t TestClock()
{
    return g_now;
}

CImageList* SmallImage()
{
    auto* list = new CImageList;
    REQUIRE(list->Create(16, 16, ILC_COLOR24, 1, 1));
    const HDC screen = GetDC(nullptr);
    const HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    REQUIRE(ImageList_Add(list->GetSafeHandle(), picture, nullptr) == 0);
    DeleteObject(picture);
    return list;
}

// The sample's billboard, made into a list the way the picture action makes one.
CImageList* SampleBillboard(int& width)
{
    char source[MAX_PATH] = "";
    GetEnvironmentVariableA("KV_SOURCE_DIR", source, MAX_PATH);
    std::string path = source;
    std::replace(path.begin(), path.end(), '/', '\\');
    path = (path.empty() || path.front() == '\\' ? "Z:" + path : path) + "\\media\\sample\\pictures\\billboard.bmp";
    const HBITMAP picture =
        static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    REQUIRE(picture);
    BITMAP size{};
    GetObjectA(picture, sizeof size, &size);
    width = size.bmWidth;
    auto* list = new CImageList;
    REQUIRE(list->Create(size.bmWidth, size.bmHeight, ILC_COLORDDB, 1, 0));
    REQUIRE(list->Add(picture, nullptr) == 0);
    DeleteObject(picture);
    return list;
}

const std::function<void(HWND)>* g_act;
UINT_PTR g_actTimer;
HWND g_skip;

void CALLBACK ActOnActive(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND active = GetActiveWindow();
    if (!active || active == g_skip || !IsWindowVisible(active))
        return;
    KillTimer(nullptr, g_actTimer);
    (*g_act)(active);
}

// Acts on the next window that becomes active other than skip, while run runs.
template <typename Result>
Result WithActive(HWND skip, const std::function<Result()>& run, const std::function<void(HWND)>& act)
{
    g_act = &act;
    g_skip = skip;
    g_actTimer = SetTimer(nullptr, 0, 30, ActOnActive);
    const Result result = run();
    KillTimer(nullptr, g_actTimer);
    return result;
}

void Click(HWND dialog, int item)
{
    PostMessageA(GetDlgItem(dialog, item), BM_CLICK, 0, 0);
}

} // namespace

TEST_CASE("the position stays within the range, and a cancelled window changes nothing")
{
    KVSetupContext context;
    Set_SetupContext(&context);
    {
        KVProgressDialog progress;
        CHECK(context.IsProgressShown() == 1);
        progress.SetRange(100);
        progress.SetPosition(250);
        CHECK(progress.GetPosition() == 100);
        progress.SetRange(40);
        CHECK(progress.GetPosition() == 100);
        progress.SetPosition(30);
        progress.Step(5);
        CHECK(progress.GetPosition() == 35);
        CHECK_FALSE(progress.IsCancelled());
        progress.Cancel();
        CHECK(progress.IsCancelled());
        progress.SetPosition(10);
        CHECK(progress.GetPosition() == 35);
        // Without a window every operation is still safe.
        progress.SetText("copying");
        progress.EnableCancel(false);
        progress.Place();
    }
    Set_SetupContext(nullptr);
}

TEST_CASE("billboards advance with the bar, one switch step and ten seconds apart")
{
    Run run;
    KVProgressDialog::SetClock(TestClock);
    KVProgressDialog progress(0);
    REQUIRE(progress.Run() == 0);
    progress.SetRange(100);
    progress.SetPosition(0);
    CHECK(run.splash.GetBillboard() == nullptr);

    progress.AddBillboard(SmallImage(), kBillboardLeft);
    CHECK(progress.GetSwitchStep() == 100);
    int width = 0;
    progress.AddBillboard(SampleBillboard(width), kBillboardCentred);
    CHECK(progress.GetSwitchStep() == 50);

    g_now = 1000;
    progress.SetPosition(1);
    REQUIRE(run.splash.GetBillboard() != nullptr);
    CHECK(run.splash.GetBillboardX() == 0);
    CHECK(progress.GetQueuedBillboards() == 1);

    const struct {
        unsigned position;
        std::uint32_t now;
        int queued;
    } steps[] = {{40, 1020, 1}, {60, 1005, 1}, {51, 1011, 0}};
    for (const auto& [position, now, queued] : steps) {
        CAPTURE(position);
        g_now = now;
        progress.SetPosition(position);
        CHECK(progress.GetQueuedBillboards() == queued);
    }
    RECT client;
    GetClientRect(run.splash.m_hWnd, &client);
    CHECK(run.splash.GetBillboardX() == (client.right - width) / 2);
    testing::Screenshot("progress_billboard");
    progress.End(-1);
}

TEST_CASE("the cancel question: Go On keeps the run, Stop ends it and the window stays hidden")
{
    Run run;
    KVProgressDialog progress(0);
    Set_ProgressWindow(&progress);
    REQUIRE(progress.Run() == 0);
    progress.SetRange(10);
    progress.SetText("Copying the product files");
    const HWND window = progress.GetWnd()->m_hWnd;
    REQUIRE(IsWindowVisible(window));
    CHECK(GetWindow(window, GW_OWNER) == run.splash.m_hWnd);
    testing::Screenshot("progress_window");

    for (const bool goOn : {true, false}) {
        CAPTURE(goOn);
        Click(window, IDC_PROGRESS_CANCEL);
        const bool cancelled = WithActive<bool>(
            window, [&] { return progress.IsCancelled(); },
            [&](HWND box) {
                CHECK_FALSE(IsWindowVisible(window));
                testing::Screenshot(goOn ? "progress_question" : "progress_question_2");
                // Yes sits in place 2 and No in place 3 of the box.
                Click(box, goOn ? IDYES : IDNO);
            });
        static_cast<void>(cancelled);
        CHECK(progress.IsCancelled() == !goOn);
        CHECK(IsWindowVisible(window) == goOn);
    }
    progress.SetText("ignored");
    progress.SetPosition(5);
    CHECK(progress.GetPosition() == 0);
    Set_ProgressWindow(nullptr);
}

namespace {

HHOOK g_hook;
HWND g_textItem;
HWND g_barItem;
int g_textPaints;
int g_barPaints;

LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == g_textItem && call->message == WM_SETTEXT)
        ++g_textPaints;
    if (code == HC_ACTION && call->hwnd == g_barItem && call->message == PBM_SETPOS)
        ++g_barPaints;
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

std::string TextOf(HWND item)
{
    char text[256] = "";
    GetWindowTextA(item, text, sizeof text);
    return text;
}

// Lets the thread's messages through until the condition holds; false after two seconds.
bool PumpUntil(const std::function<bool()>& condition)
{
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 2000;) {
        if (condition())
            return true;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
    return condition();
}

} // namespace

TEST_CASE("a burst of changes paints the line and the bar a few times, and the window ends on the last of them")
{
    Run run;
    KVProgressDialog progress(0);
    Set_ProgressWindow(&progress);
    REQUIRE(progress.Run() == 0);
    const HWND window = progress.GetWnd()->m_hWnd;
    g_textItem = GetDlgItem(window, IDC_PROGRESS_TEXT);
    g_barItem = GetDlgItem(window, IDC_PROGRESS_BAR);
    progress.SetRange(1000);
    g_textPaints = g_barPaints = 0;
    g_hook = SetWindowsHookExA(WH_CALLWNDPROC, CountPaints, nullptr, GetCurrentThreadId());
    REQUIRE(g_hook);

    const DWORD start = GetTickCount();
    constexpr int kChanges = 1000;
    for (int change = 1; change <= kChanges; ++change) {
        progress.SetText(("Copying file " + std::to_string(change)).c_str());
        progress.SetPosition(static_cast<unsigned>(change));
    }
    const DWORD elapsed = GetTickCount() - start;
    // A paint of either may bring the other's along.
    const int most = 2 * static_cast<int>(elapsed / KVProgressDialog::kRepaintMilliseconds) + 2;
    CAPTURE(elapsed);
    CHECK(g_textPaints <= most);
    CHECK(g_barPaints <= most);
    CHECK(g_textPaints < kChanges / 4);

    // Nothing more comes, and the window still shows the last text and position once the thread is idle.
    CHECK(PumpUntil([] { return TextOf(g_textItem) == "Copying file 1000"; }));
    CHECK(SendMessageA(g_barItem, PBM_GETPOS, 0, 0) == kChanges);

    // Whatever goes over the window shows it as it is at that moment.
    progress.SetText("Copying the last file");
    progress.SetText("Copying the very last file");
    CHECK(HideProgressWindow());
    CHECK(TextOf(g_textItem) == "Copying the very last file");
    UnhookWindowsHookEx(g_hook);
    Set_ProgressWindow(nullptr);
    progress.End(-1);
}

TEST_CASE("silent runs: messages, directories and input show nothing; the wrappers run the box alone")
{
    Run run;
    KVSetupOptions options("");
    options.SetSilent(1);
    Set_SetupOptions(&options);
    ShowErrorMessage("never shown", KVMessageIconError, 0);
    CHECK(AskForDirectory("C:\\missing", MSG_ASK_DIRECTORY) == nullptr);
    KVString value("kept");
    CHECK(AskInputText("Name", value, 20, nullptr) == 1);
    CHECK(KVString("kept") == value);
    Set_SetupOptions(nullptr);
    CHECK_FALSE(HideProgressWindow());
}

TEST_CASE("the file-problem dialog: focus by default answer, Escape skips, Details leaves the answer alone")
{
    Run run;
    const struct {
        int defaultAnswer, focused;
    } cases[] = {{2, IDC_PROBLEM_SECOND}, {4, IDC_PROBLEM_DETAILS}, {7, IDC_PROBLEM_FIRST}};
    for (const auto& [defaultAnswer, focused] : cases) {
        CAPTURE(defaultAnswer);
        KVFileProblemDialog dialog("The file C:\\Program Files\\Kelvora\\kvbase.dll is newer than the one on the disk.",
                                   4, "A:\\kvbase.dll", "C:\\Program Files\\Kelvora\\kvbase.dll", "", 0, defaultAnswer);
        const short answer = WithActive<short>(
            run.splash.m_hWnd, [&] { return dialog.Run(); },
            [&](HWND window) {
                CHECK(GetDlgCtrlID(GetFocus()) == focused);
                if (defaultAnswer == 2)
                    testing::Screenshot("file_problem");
                PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            });
        CHECK(answer == KVFileProblemDialog::kSecond);
    }
}
