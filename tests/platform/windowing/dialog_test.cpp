/*
 * Runs modal and modeless dialogs made from template resources and checks their answers, message
 * routing and lifetimes. ScriptedDialog calls the case's onInit at the end of its initialisation.
 * Clicks and keys posted there stay in the queue until the loop of DoModal takes them, and the
 * case then checks what DoModal returned. Each case creates WindowResources before it uses a
 * template.
 */
#include "platform/windowing/dialog.h"

#include "platform/windowing/controls.h"
#include "tests/fixtures/libraries/kvfixwin.h"
#include "tests/platform/windowing/window_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Ends a dialog that the test failed to end, so that a fault shows as a wrong answer instead of a wait.
constexpr UINT_PTR kGiveUpTimer = 99;
// Differs from -1, which DoModal returns for a failure, and from the other answers the cases
// expect.
constexpr int kGaveUp = -2;

// A dialog whose initialisation runs what the test asks, after the default initialisation.
class ScriptedDialog : public CDialog {
public:
    using CDialog::CDialog;

    // initialised turns true only after the default initialisation, so the messages up to that
    // point land in before. The timer is set ahead of onInit, so a script that posts nothing still
    // gets an end after ten seconds. Without a script the answer is true, which lets the system
    // set the default focus.
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        initialised = true;
        SetTimer(kGiveUpTimer, 10000);
        return onInit ? onInit(*this) : true;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUpTimer)
            EndDialog(kGaveUp);
    }

    // The message is noted first and then passed on unchanged, so the recording does not alter the
    // dialog's behaviour.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (!initialised)
            before.push_back(message);
        return CDialog::WindowProc(message, wParam, lParam);
    }

    std::function<bool(ScriptedDialog&)> onInit;
    bool initialised = false;
    std::vector<UINT> before;
};

// Clicks an item once the dialog's loop runs.
void PostClick(CWnd& dialog, int item)
{
    // The message goes to the button, which then sends its command to the dialog as after a real
    // click. Posting keeps it waiting until initialisation is over.
    PostMessageA(GetDlgItem(dialog.m_hWnd, item), BM_CLICK, 0, 0);
}

void PostKey(HWND window, unsigned key)
{
    // The low word is the repeat count, 1. In the release, 0xC0000001 also sets bits 30 and 31:
    // the key was down before and is now going up.
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

} // namespace

TEST_CASE("a modal dialog from a template of either layout runs until a button ends it")
{
    const testing::WindowResources resources;
    const struct {
        unsigned dialog;
        bool extended;
        int button, answer;
    } cases[] = {{FIXTURE_DIALOG, false, IDOK, IDOK},
                 {FIXTURE_DIALOG_EX, true, IDOK, IDOK},
                 {FIXTURE_DIALOG, false, IDCANCEL, IDCANCEL},
                 {FIXTURE_DIALOG_EX, true, IDCANCEL, IDCANCEL}};
    for (const auto& [number, extended, button, answer] : cases) {
        CAPTURE(number);
        CAPTURE(button);
        const void* const found = FindDialogTemplate(MAKEINTRESOURCEA(number));
        REQUIRE(found);
        CHECK(IsExtendedDialogTemplate(found) == extended);
        // The style is the first field of a plain template but lies 12 bytes into an extended one,
        // so this check fails if the layouts are mixed up.
        CHECK((DialogTemplateStyle(found) & (WS_POPUP | WS_CAPTION | DS_MODALFRAME)) ==
              (WS_POPUP | WS_CAPTION | DS_MODALFRAME));

        ScriptedDialog dialog(number);
        dialog.onInit = [button](ScriptedDialog& self) {
            PostClick(self, button);
            return true;
        };
        CHECK(dialog.DoModal() == answer);
        CHECK_FALSE(dialog.m_hWnd);
        // The dialog's handle is null by now; no instance may be left registered under it.
        CHECK(CWnd::FromHandlePermanent(nullptr) == nullptr);
    }
}

TEST_CASE("Return and Escape reach a modal dialog through its own loop")
{
    const testing::WindowResources resources;
    const struct {
        unsigned key;
        int answer;
    } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const auto& [key, answer] : cases) {
        CAPTURE(key);
        ScriptedDialog dialog(FIXTURE_DIALOG);
        dialog.onInit = [key](ScriptedDialog& self) {
            // The keys go to the edit and not to a button, so the answer has to come from the
            // dialog's keyboard handling: Return presses the default button, Escape stands for
            // Cancel.
            PostKey(GetDlgItem(self.m_hWnd, FIXTURE_NAME_EDIT), key);
            return true;
        };
        CHECK(dialog.DoModal() == answer);
    }
}

TEST_CASE("a control sees its keys before the dialog does")
{
    const testing::WindowResources resources;
    // An edit that keeps Return to itself: the dialog is ended only by the Escape that follows.
    class ReturnKeepingEdit : public CEdit {
    public:
        // True means that the message is used up: it is neither dispatched nor offered to the
        // dialog's keyboard handling. The release of Return and all of Escape go on as usual.
        bool PreTranslateMessage(MSG* message) override
        {
            if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
                ++kept;
                return true;
            }
            return false;
        }
        int kept = 0;
    } edit;

    ScriptedDialog dialog(FIXTURE_DIALOG);
    dialog.onInit = [&](ScriptedDialog& self) {
        // The keys are only posted below, so the edit is attached to its window well before the
        // loop fetches them.
        REQUIRE(edit.SubclassDlgItem(FIXTURE_NAME_EDIT, &self));
        PostKey(edit.m_hWnd, VK_RETURN);
        PostKey(edit.m_hWnd, VK_ESCAPE);
        return true;
    };
    // If Return had got through to the dialog, the answer would have been IDOK.
    CHECK(dialog.DoModal() == IDCANCEL);
    CHECK(edit.kept == 1);
    // The object outlives the control, and must have let go of the handle when the window was
    // destroyed.
    CHECK_FALSE(edit.m_hWnd);
}

TEST_CASE("a dialog handles the messages that come before its initialisation")
{
    const testing::WindowResources resources;
    ScriptedDialog dialog(FIXTURE_DIALOG);
    dialog.onInit = [](ScriptedDialog& self) {
        self.EndDialog(7);
        return true;
    };
    // Ended during its initialisation, the dialog answers at once, without a loop.
    CHECK(dialog.DoModal() == 7);
    // The system sends WM_SETFONT before WM_INITDIALOG. Finding it here shows that the object was
    // attached to its window while the window was still being created, not just at its
    // initialisation.
    CHECK(std::find(dialog.before.begin(), dialog.before.end(), WM_SETFONT) != dialog.before.end());
}

TEST_CASE("a dialog that cannot be made fails cleanly")
{
    const testing::WindowResources resources;
    SUBCASE("a missing template")
    {
        ScriptedDialog modal(9999);
        CHECK(modal.DoModal() == -1);
        ScriptedDialog modeless;
        CHECK_FALSE(modeless.Create(9999u));
        CHECK_FALSE(modeless.m_hWnd);
    }
    SUBCASE("a template that names an unknown window class")
    {
        ScriptedDialog modal(FIXTURE_BROKEN_DIALOG);
        CHECK(modal.DoModal() == -1);
        // Creation fails at the unknown class, before WM_INITDIALOG, so OnInitDialog must not have
        // run.
        CHECK_FALSE(modal.initialised);
    }
    SUBCASE("an initialisation that destroys the window")
    {
        ScriptedDialog modal(FIXTURE_DIALOG);
        modal.onInit = [](ScriptedDialog& self) {
            // The answer is stored while the window still exists. DoModal must return this 3 even
            // though the window is gone before a loop could start.
            self.EndDialog(3);
            self.DestroyWindow();
            return false;
        };
        CHECK(modal.DoModal() == 3);
        ScriptedDialog modeless;
        modeless.onInit = modal.onInit;
        // The same script destroys this window during Create, which must then report failure
        // instead of success with a dead handle.
        CHECK_FALSE(modeless.Create(FIXTURE_DIALOG));
        CHECK_FALSE(modeless.m_hWnd);
    }
}

TEST_CASE("the owner of a modal dialog takes no input until the dialog ends")
{
    const testing::WindowResources resources;
    ScriptedDialog owner;
    // The owner is modeless, so it has a window without needing a loop of its own.
    REQUIRE(owner.Create(FIXTURE_DIALOG));
    owner.ShowWindow(SW_SHOW);
    CHECK(owner.IsWindowEnabled());

    bool ownerEnabled = true;
    ScriptedDialog dialog(FIXTURE_DIALOG_EX, &owner);
    dialog.onInit = [&](ScriptedDialog& self) {
        // Noted while the modal dialog is up, since the owner is enabled again once DoModal
        // returns. The variable starts as true, so a script that did not run would fail the check.
        ownerEnabled = owner.IsWindowEnabled();
        CHECK(GetWindow(self.m_hWnd, GW_OWNER) == owner.m_hWnd);
        PostClick(self, IDOK);
        return true;
    };
    CHECK(dialog.DoModal() == IDOK);
    CHECK_FALSE(ownerEnabled);
    CHECK(owner.IsWindowEnabled());
}

TEST_CASE("a notification's answer reaches its sender")
{
    const testing::WindowResources resources;
    constexpr UINT kAsk = 0x7001;
    class AnsweringDialog : public ScriptedDialog {
    public:
        using ScriptedDialog::ScriptedDialog;
        // Returning true says that the notification was handled, and *result then becomes what the
        // sender's SendMessage returns. Other codes go on to the base class.
        bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
        {
            if (reinterpret_cast<const NMHDR*>(lParam)->code == kAsk) {
                *result = 42;
                return true;
            }
            return ScriptedDialog::OnNotify(wParam, lParam, result);
        }
    };
    // A check box that answers the parent's commands about itself: they never reach the dialog's routing.
    class ReflectingButton : public CButton {
    public:
        // The control is asked about its own command before the dialog routes it. True ends the
        // matter there; for other messages false lets the parent continue.
        bool OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT*) override
        {
            if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
                return false;
            ++clicks;
            return true;
        }
        int clicks = 0;
    } check;
    class CountingDialog : public AnsweringDialog {
    public:
        using AnsweringDialog::AnsweringDialog;
        bool OnCmdMsg(unsigned id, int code, void* extra, void* info) override
        {
            // The comparison adds 1 for the check box's number and 0 for others, so the Cancel
            // command that ends the dialog is not counted.
            routed += id == FIXTURE_OPTION_CHECK;
            return AnsweringDialog::OnCmdMsg(id, code, extra, info);
        }
        int routed = 0;
    } dialog(FIXTURE_DIALOG);

    // Both start with values the checks do not accept, so an answer that never arrived cannot
    // pass.
    LRESULT answer = 0, unknown = -1;
    dialog.onInit = [&](ScriptedDialog& self) {
        REQUIRE(check.SubclassDlgItem(FIXTURE_OPTION_CHECK, &self));
        NMHDR asked{check.m_hWnd, FIXTURE_OPTION_CHECK, kAsk};
        // Sent and not posted: the answer is the return value, and the NMHDR is a local variable
        // that would be gone before a posted message was read.
        answer = self.SendMessage(WM_NOTIFY, FIXTURE_OPTION_CHECK, LPARAM(&asked));
        NMHDR other{check.m_hWnd, FIXTURE_OPTION_CHECK, kAsk + 1};
        unknown = self.SendMessage(WM_NOTIFY, FIXTURE_OPTION_CHECK, LPARAM(&other));
        // Being sent, this click has run completely before the one on Cancel is even posted.
        check.SendMessage(BM_CLICK);
        PostClick(self, IDCANCEL);
        return true;
    };
    CHECK(dialog.DoModal() == IDCANCEL);
    CHECK(answer == 42);
    CHECK(unknown == 0);
    CHECK(check.clicks == 1);
    CHECK(dialog.routed == 0);
}

TEST_CASE("a window instance may be deleted while its window procedure is running")
{
    const testing::WindowResources resources;
    SUBCASE("a control that subclasses an item, deleted by the click it reports")
    {
        class DeletingDialog : public ScriptedDialog {
        public:
            using ScriptedDialog::ScriptedDialog;
            bool OnCommand(WPARAM wParam, LPARAM lParam) override
            {
                if (LOWORD(wParam) == FIXTURE_OPTION_CHECK && button) {
                    // The click passes through the CButton's window procedure, which sends the
                    // command here. That procedure is therefore still on the call stack while its
                    // object is deleted, and must not touch the object after returning.
                    delete button;
                    button = nullptr;
                    ++clicks;
                    return true;
                }
                return ScriptedDialog::OnCommand(wParam, lParam);
            }
            CButton* button = nullptr;
            int clicks = 0;
        } dialog(FIXTURE_DIALOG);

        dialog.onInit = [&](ScriptedDialog&) {
            const HWND item = GetDlgItem(dialog.m_hWnd, FIXTURE_OPTION_CHECK);
            // Read before subclassing, as the value that the deletion has to restore.
            const LONG_PTR own = GetWindowLongPtrA(item, GWLP_WNDPROC);
            dialog.button = new CButton;
            REQUIRE(dialog.button->SubclassWindow(item));
            SendMessageA(item, BM_CLICK, 0, 0);
            // The item has its own procedure again and still works.
            CHECK(GetWindowLongPtrA(item, GWLP_WNDPROC) == own);
            // The pointer is null by now, so this click goes to the base class and clicks stays at
            // 1.
            SendMessageA(item, BM_CLICK, 0, 0);
            PostClick(dialog, IDOK);
            return true;
        };
        CHECK(dialog.DoModal() == IDOK);
        CHECK(dialog.clicks == 1);
    }
    SUBCASE("a modeless dialog that deletes itself when its window is gone")
    {
        // Static because a local class cannot use the function's automatic variables, and because
        // the flag has to outlive the object it reports on.
        static bool deleted = false;
        class SelfDeletingDialog : public ScriptedDialog {
        public:
            using ScriptedDialog::ScriptedDialog;
            ~SelfDeletingDialog() override { deleted = true; }
            // A modeless dialog has no modal loop to end, so its window has to be destroyed
            // directly.
            void OnOK() override { DestroyWindow(); }
            // Called when the window is completely gone. The object must come from new, and
            // nothing may use its members after this.
            void PostNcDestroy() override { delete this; }
        };
        auto* const dialog = new SelfDeletingDialog;
        REQUIRE(dialog->Create(FIXTURE_DIALOG));
        dialog->ShowWindow(SW_SHOW);
        // Kept in a local variable, because the dialog may not be touched once the messages below
        // are pumped.
        const HWND window = dialog->m_hWnd;
        PostClick(*dialog, IDOK);
        CHECK(testing::PumpUntil([] { return deleted; }));
        CHECK_FALSE(IsWindow(window));
        CHECK(CWnd::FromHandlePermanent(window) == nullptr);
    }
}

TEST_CASE("a modeless page lives inside another dialog and shares its keyboard")
{
    const testing::WindowResources resources;
    ScriptedDialog frame(FIXTURE_DIALOG);
    ScriptedDialog page;
    frame.onInit = [&](ScriptedDialog& self) {
        // The page's template is copied and made a child that the frame's keyboard handling reaches.
        const void* const found = FindDialogTemplate(MAKEINTRESOURCEA(FIXTURE_PAGE));
        REQUIRE(found);
        const HRSRC resource = FindResourceA(GetResourceModule(), MAKEINTRESOURCEA(FIXTURE_PAGE), RT_DIALOG);
        // The copy is needed because resource memory is not meant to be written to. Its length
        // comes from the resource, as the template pointer alone does not tell it.
        std::vector<char> copy(static_cast<const char*>(found),
                               static_cast<const char*>(found) + SizeofResource(GetResourceModule(), resource));
        // A window cannot be popup and child at once, so WS_POPUP and the caption go and WS_CHILD
        // comes in. DS_CONTROL makes the page's controls part of the frame's keyboard navigation.
        SetDialogTemplateStyle(copy.data(), (DialogTemplateStyle(copy.data()) & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD |
                                                WS_CLIPSIBLINGS | DS_CONTROL);
        REQUIRE(page.CreateIndirect(copy.data(), &self));
        CHECK(page.GetParent() == &self);
        // SWP_NOSIZE makes the system ignore the two zeros, so the page keeps the size from its
        // template.
        page.SetWindowPos(nullptr, 10, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Typed inside the page, Escape must still end the frame: the answer checked below is the
        // frame's.
        PostKey(GetDlgItem(page.m_hWnd, FIXTURE_NAME_EDIT), VK_ESCAPE);
        return true;
    };
    CHECK(frame.DoModal() == IDCANCEL);
    // The page was not closed by itself; its window went with the frame's, and the object had to
    // notice.
    CHECK_FALSE(page.m_hWnd);
}

TEST_CASE("a dialog from a template looks as its template says")
{
    const testing::WindowResources resources;
    ScriptedDialog dialog(FIXTURE_DIALOG);
    dialog.onInit = [](ScriptedDialog& self) {
        self.SetDlgItemText(FIXTURE_NAME_EDIT, "C:\\Program Files\\Kelvora");
        self.CheckDlgButton(FIXTURE_OPTION_CHECK, BST_CHECKED);
        CProgressCtrl progress;
        REQUIRE(progress.SubclassDlgItem(FIXTURE_PROGRESS, &self));
        progress.SetRange32(0, 100);
        progress.SetPos(40);
        // The wrapper ends with this function while the control lives on, so it gives the control
        // its own procedure back first.
        progress.UnsubclassWindow();
        SendDlgItemMessageA(self.m_hWnd, FIXTURE_CHOICES, LB_ADDSTRING, 0, LPARAM("Program files"));
        SendDlgItemMessageA(self.m_hWnd, FIXTURE_CHOICES, LB_ADDSTRING, 0, LPARAM("Help files"));
        self.CenterWindow();
        // The loop has not started yet, so the dialog is shown here to be visible in the picture.
        // The picture itself is not compared; the case checks just the answer.
        self.ShowWindow(SW_SHOW);
        testing::Screenshot("dialog_from_template");
        PostClick(self, IDCANCEL);
        return true;
    };
    CHECK(dialog.DoModal() == IDCANCEL);
}

TEST_CASE("a quit message ends a modal dialog and is left for the outer loop")
{
    const testing::WindowResources resources;
    // PumpMessage stores the quit code in the application object, so one has to exist.
    CWinApp app;
    ScriptedDialog dialog(FIXTURE_DIALOG);
    dialog.onInit = [](ScriptedDialog&) {
        PostQuitMessage(5);
        return true;
    };
    // No button was pressed, so the dialog has no answer of its own and reports -1.
    CHECK(dialog.DoModal() == -1);
    // Cleared so that the 5 checked below can only come from the pump that follows.
    app.m_exitCode = 0;
    // The dialog's loop used up the quit message to end itself, so finding one here means that it
    // was posted again with the same code. Taking it out also keeps it from later cases.
    CHECK_FALSE(PumpMessage());
    CHECK(app.m_exitCode == 5);
}
