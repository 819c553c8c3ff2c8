/*
 * Drives real dialogs, made from fixture templates, through making, showing, ending and
 * destruction. Run blocks in a modal dialog's loop, so RunWith starts a thread timer first, and
 * ActOnDialog performs the test's action from inside that loop once the window is visible.
 * TestDialog turns the virtual answers into fields a test can set, and its RecordingDialog notes
 * which commands got as far as the platform. The timer callback finds its dialog and action
 * through globals, so calls of RunWith must not nest. The placement and registry cases at either
 * end need no dialog at all.
 */
#include "gui/framework/window.h"

#include "foundation/core/memory.h"
#include "gui/framework/gui_dialog.h"
#include "tests/fixtures/libraries/kvfixwin.h"
#include "tests/platform/windowing/window_fixture.h"

#include <doctest/doctest.h>

#include <functional>
#include <vector>

namespace {

// The platform dialog of a test dialog: remembers the commands that reach the platform's routing.
class RecordingDialog : public CGUIDialog {
public:
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override
    {
        // The id is noted before the base class sees it, so a command that nothing carries out is
        // recorded as well. Calls with another code or with extra data pass through unrecorded.
        if (code == CN_COMMAND && !extra)
            commands.push_back(id);
        return CGUIDialog::OnCmdMsg(id, code, extra, handlerInfo);
    }

    std::vector<unsigned> commands;
};

class TestDialog : public KVDialog {
public:
    explicit TestDialog(int modal = 1, int autoDelete = 0, bool* deleted = nullptr)
        : KVDialog(nullptr, nullptr, modal, autoDelete), m_deleted(deleted)
    {
        SetTemplate(FIXTURE_DIALOG);
    }
    // The flag belongs to the test and must outlive the dialog; it is how a test sees that a
    // dialog deleted itself.
    ~TestDialog() override
    {
        if (m_deleted)
            *m_deleted = true;
    }

    // Tests read the commands through this pointer after Run has returned, so the platform dialog
    // must still exist then.
    CWnd* MakeWnd() override { return dialog = new RecordingDialog; }
    int OnInitDialog() override { return onInit ? onInit(*this) : 1; }
    int CanClose() override { return canClose; }

    RecordingDialog* dialog = nullptr;
    std::function<int(TestDialog&)> onInit;
    int canClose = 1;

private:
    bool* m_deleted;
};

// A timer procedure gets no user data, so the dialog, the action and the timer's id are passed to
// it here.
TestDialog* g_dialog;
const std::function<void(TestDialog&)>* g_act;
UINT_PTR g_actTimer;

void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer starts before Run makes the window. Early ticks find no window or a hidden one and
    // leave the timer running for another try.
    if (!g_dialog->GetWnd() || !IsWindowVisible(g_dialog->GetWnd()->m_hWnd))
        return;
    // Killed before the action, since an action may pump messages itself and a second tick would
    // then start it again.
    KillTimer(nullptr, g_actTimer);
    (*g_act)(*g_dialog);
    // The dialog is still read after the action, so RunWith must not be given one that deletes
    // itself.
    if (!g_dialog->IsEnding()) {
        g_dialog->End(99);
        g_dialog->Destroy();
    }
}

// Runs a modal dialog and acts on it once its window is up; ends it with code 99 should the action not end it.
short RunWith(TestDialog& dialog, const std::function<void(TestDialog&)>& act)
{
    g_dialog = &dialog;
    g_act = &act;
    g_actTimer = SetTimer(nullptr, 0, 30, ActOnDialog);
    const short answer = dialog.Run();
    // Covers a Run that returned before any tick acted: a later tick would otherwise use a dialog
    // and an action that are gone.
    KillTimer(nullptr, g_actTimer);
    return answer;
}

void PressEscape(HWND dialog)
{
    // IsDialogMessageA itself turns Escape into an IDCANCEL command. If it does not take the key,
    // the same command is sent by hand.
    MSG message{GetFocus() ? GetFocus() : dialog, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    if (!IsDialogMessageA(dialog, &message))
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

TEST_CASE("a stored placement moves back onto the desktop and keeps its size")
{
    const KVRect desktop(0, 0, 1024, 768);
    // The second case is 400 by 300 and moves by 50 and 20 to start at 0, 0. The third overshoots
    // by 1200 - 1024 = 176 and 900 - 768 = 132, so it moves to 724, 568. The last is 1200 wide,
    // which gives 1024 - 1200 = -176 on the left.
    const struct {
        KVRect stored, placed;
    } cases[] = {
        {{100, 100, 500, 400}, {100, 100, 500, 400}},
        {{-50, -20, 350, 280}, {0, 0, 400, 300}},
        {{900, 700, 1200, 900}, {724, 568, 1024, 768}},
        // Wider than the desktop: its right edge on the desktop's, its left edge off the screen.
        {{10, 10, 1210, 300}, {-176, 10, 1024, 300}},
    };
    for (const auto& [stored, placed] : cases) {
        CAPTURE(stored.left);
        CHECK(PlacedRectangle(stored, desktop) == placed);
    }
}

TEST_CASE("a modal dialog answers the code it was ended with, and the platform's OK and Cancel do not end it")
{
    const testing::WindowResources resources;
    TestDialog dialog;
    const short answer = RunWith(dialog, [](TestDialog& self) {
        const HWND window = self.GetWnd()->m_hWnd;
        // SendMessageA returns after the click has been handled, so the checks below already see
        // its effect.
        SendMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
        SendMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
        CHECK(IsWindow(window));
        CHECK_FALSE(self.IsEnding());
        self.End(7);
        self.Destroy();
    });
    CHECK(answer == 7);
    CHECK(dialog.dialog->commands == std::vector<unsigned>{IDOK, IDCANCEL});
}

TEST_CASE("a menu command of the platform's own, or of item 0, reaches the platform's routing")
{
    const testing::WindowResources resources;
    TestDialog dialog;
    RunWith(dialog, [](TestDialog& self) {
        for (const unsigned id : {0xE146u, 0xE000u, 0u})
            SendMessageA(self.GetWnd()->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        // An engine command that no target carries out goes there too.
        SendMessageA(self.GetWnd()->m_hWnd, WM_COMMAND, MAKEWPARAM(0x1234, 0), 0);
    });
    CHECK(dialog.dialog->commands == std::vector<unsigned>{0xE146, 0xE000, 0, 0x1234});
}

TEST_CASE("a dialog that cannot be made or fails its initialisation is not shown")
{
    const testing::WindowResources resources;
    SUBCASE("a missing template")
    {
        TestDialog dialog;
        dialog.SetTemplate(4242);
        CHECK(dialog.Run() == -1);
    }
    SUBCASE("a template whose window cannot be made")
    {
        TestDialog dialog;
        dialog.SetTemplate(FIXTURE_BROKEN_DIALOG);
        CHECK(dialog.Run() == -1);
    }
    SUBCASE("an initialisation that lacks an item")
    {
        TestDialog dialog;
        bool shown = false;
        // End sets the code before the initialisation fails, and Run answers that 3 instead of the
        // -1 of a dialog that was never made.
        dialog.onInit = [&](TestDialog& self) {
            self.End(3);
            shown = IsWindowVisible(self.GetWnd()->m_hWnd);
            return 0;
        };
        CHECK(dialog.Run() == 3);
        CHECK_FALSE(shown);
        CHECK_FALSE(IsWindow(dialog.GetWnd()->m_hWnd));
    }
}

TEST_CASE("Escape stands for a click of the escape item, and does nothing without one")
{
    const testing::WindowResources resources;
    TestDialog with;
    with.onInit = [](TestDialog& self) {
        self.SetEscapeId(FIXTURE_OPTION_CHECK);
        return 1;
    };
    RunWith(with, [](TestDialog& self) { PressEscape(self.GetWnd()->m_hWnd); });
    CHECK(with.dialog->commands == std::vector<unsigned>{FIXTURE_OPTION_CHECK});

    TestDialog without;
    RunWith(without, [](TestDialog& self) {
        PressEscape(self.GetWnd()->m_hWnd);
        CHECK(IsWindowVisible(self.GetWnd()->m_hWnd));
    });
    // The code 99 shows that RunWith had to end the dialog: Escape reached the platform as Cancel
    // and closed nothing.
    CHECK(without.dialog->commands == std::vector<unsigned>{IDCANCEL});
    CHECK(without.GetEndCode() == 99);
}

TEST_CASE("closing from the system menu is refused while the dialog says it cannot close")
{
    const testing::WindowResources resources;
    // The flag doubles as the expected number of commands: none when the close is refused, one
    // when it goes through.
    for (const int canClose : {0, 1}) {
        CAPTURE(canClose);
        TestDialog dialog;
        dialog.canClose = canClose;
        RunWith(dialog, [](TestDialog& self) {
            SendMessageA(self.GetWnd()->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            // The system may post what the close leads to.
            MSG message;
            // Drained within the action, because RunWith ends the dialog as soon as the action
            // returns.
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                if (!IsDialogMessageA(self.GetWnd()->m_hWnd, &message))
                    DispatchMessageA(&message);
        });
        // A close that goes through reaches the dialog as the platform's Cancel, which ends nothing.
        CHECK(dialog.dialog->commands.size() == static_cast<std::size_t>(canClose));
        CHECK(dialog.GetEndCode() == 99);
    }
}

TEST_CASE("a modeless dialog shows at once and, when it deletes itself, goes with its window")
{
    const testing::WindowResources resources;
    bool deleted = false;
    // On the heap because Destroy deletes it. After that call the test may use just the copied
    // window handle and the flag.
    auto* dialog = new TestDialog(0, 1, &deleted);
    CHECK(dialog->Run() == 0);
    const HWND window = dialog->GetWnd()->m_hWnd;
    CHECK(IsWindow(window));
    CHECK_FALSE(IsWindowVisible(window)); // the template does not ask to be visible
    dialog->Show(1);
    CHECK(IsWindowVisible(window));
    CHECK(KVWindow::FromCWnd(dialog->GetWnd()) == dialog);
    dialog->End(1);
    dialog->Destroy();
    CHECK(deleted);
    CHECK_FALSE(IsWindow(window));
}

TEST_CASE("the registry from windows to instances lives while an instance does")
{
    CWnd platform;
    CHECK(KVWindow::FromCWnd(&platform) == nullptr);
    {
        KVWindow window;
        // The entry is keyed by the CWnd object, so no real window is needed. It goes when the
        // KVWindow leaves the block.
        KVWindow::RegisterWnd(&platform, &window);
        CHECK(KVWindow::FromCWnd(&platform) == &window);
        CHECK(window.FindControl(0) == nullptr);
        CHECK(window.FindControl(5) == nullptr);
    }
    CHECK(KVWindow::FromCWnd(&platform) == nullptr);
}

TEST_CASE("opening and closing dialogs again and again keeps no counted block")
{
    const testing::WindowResources resources;
    const auto held = [] { return GetAllocCount() - GetFreeCount(); };
    const auto runOnce = [] {
        TestDialog dialog;
        RunWith(dialog, [](TestDialog& self) {
            self.SetText("Copying the files");
            KVString text;
            CHECK(self.GetText(text) == 17);
            self.End(2);
            self.Destroy();
        });
        bool deleted = false;
        auto* modeless = new TestDialog(0, 1, &deleted);
        CHECK(modeless->Run() == 0);
        modeless->Destroy();
        CHECK(deleted);
        // Wrappers made for passing handles live until the loop is idle, which depends on timing.
        CWnd::DeleteTemporaries();
    };
    // A first run lets blocks that are allocated once and then kept settle before the count is
    // taken. After it, a single block lost per run would show as a difference of ten.
    runOnce();
    const auto before = held();
    for (int i = 0; i < 10; ++i)
        runOnce();
    CHECK(held() == before);
}
