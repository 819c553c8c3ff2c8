/*
 * Runs whole wizards on a fixture library's page templates and checks navigation, finishing,
 * cancelling, button states, focus and failures to open. StepRunner starts a repeating timer and
 * enters the wizard's modal loop; each tick takes one step of the test, so whatever a step posted
 * can be handled before the next one checks it. TestPage writes its enter and leave calls to a log
 * shared by the pages of a test, which gives the order of the transitions. WizardResources must be
 * alive while such a wizard runs, since it makes the page library the current resource module.
 */
#include "gui/framework/wizard/wizard.h"

#include "foundation/core/memory.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/text_controls.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "platform/windowing/window.h"
#include "tests/fixtures/libraries/kvfixwiz.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The message library's texts, with the wizard tests' pages as the layer's resource module.
class WizardResources {
public:
    WizardResources() : m_pages(LoadLibraryA("kvfixwiz.dll"))
    {
        REQUIRE(bool(m_pages));
        m_outer = GetResourceModule();
        SetResourceModule(m_pages.Get());
    }
    // This body runs before the members are destroyed, so the layer is back on the former module
    // before m_pages goes.
    ~WizardResources() { SetResourceModule(m_outer); }

private:
    // Members are built in this order: the message library is in place before the constructor
    // reads the current module into m_outer, and it goes after the page library does.
    testing::MessageLibrary m_library;
    UniqueLibrary m_pages;
    HINSTANCE m_outer = nullptr;
};

class TestPage : public KVWizardPage {
public:
    // The log is kept by reference, so a test has to declare it before its pages.
    TestPage(unsigned short pageTemplate, std::string name, std::vector<std::string>& log)
        : KVWizardPage(pageTemplate), m_name(std::move(name)), m_log(log)
    {
    }

    int OnInitDialog() override
    {
        // Measured during initialisation, because the wizard may give the page another size
        // afterwards.
        GetClientRect(GetWnd()->m_hWnd, &clientAtStart);
        return 1;
    }
    // The number is logged as it came, so a log line such as "enter options 2" shows both the page
    // and the direction it was reached from.
    void OnEnter(int how) override { m_log.push_back("enter " + m_name + " " + std::to_string(how)); }
    void OnLeave(int how) override { m_log.push_back("leave " + m_name + " " + std::to_string(how)); }
    // A page that is not the last refuses whatever the flag says; clearing the flag makes the last
    // page refuse too.
    int CanFinish() override { return IsLastPage() && finish; }
    int CanCancel() override { return cancel; }

    int finish = 1;
    int cancel = 1;
    RECT clientAtStart{};

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

using Step = std::function<void(KVWizardDialog&)>;

// Runs the wizard, taking one step each time the previous one has had its effect.
class StepRunner {
public:
    // The steps are taken by value and s_steps points at this parameter, which lives until the
    // modal Run returns. The state is static because the timer procedure gets no user data, so one
    // wizard can be driven at a time.
    static short Run(KVWizardDialog& wizard, std::vector<Step> steps)
    {
        s_wizard = &wizard;
        s_steps = &steps;
        s_next = 0;
        s_timer = SetTimer(nullptr, 0, 40, &StepRunner::Tick);
        const short answer = wizard.Run();
        // The timer must not outlive the call: a later tick would follow pointers to a wizard and
        // steps that are gone.
        KillTimer(nullptr, s_timer);
        return answer;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // Ticks before the frame is visible use up no step, so the first step finds a wizard that
        // is already open.
        if (!s_wizard->GetWnd() || !IsWindowVisible(s_wizard->GetWnd()->m_hWnd))
            return;
        // The index moves on before the step is called, so a tick that comes while a step pumps
        // messages does not repeat it. Once the steps are used up, a wizard that is still open is
        // ended with 99, which differs from the answers the tests expect and keeps a failed test
        // from hanging.
        if (s_next < s_steps->size()) {
            (*s_steps)[s_next++](*s_wizard);
        } else if (!s_wizard->IsEnding()) {
            KillTimer(nullptr, s_timer);
            s_wizard->End(99);
            s_wizard->Destroy();
        }
    }

    static inline KVWizardDialog* s_wizard = nullptr;
    static inline std::vector<Step>* s_steps = nullptr;
    static inline std::size_t s_next = 0;
    static inline UINT_PTR s_timer = 0;
};

short RunSteps(KVWizardDialog& wizard, std::vector<Step> steps)
{
    return StepRunner::Run(wizard, std::move(steps));
}

HWND Frame(KVWizardDialog& wizard)
{
    return wizard.GetWnd()->m_hWnd;
}

// The click is sent, not posted, so the button has handled it when this returns. Tests still check
// a page change in the next step.
void Click(KVWizardDialog& wizard, int item)
{
    SendMessageA(GetDlgItem(Frame(wizard), item), BM_CLICK, 0, 0);
}

// A key typed into the page's first item, through the thread's queue as a person's key would come.
void Type(KVWizardDialog& wizard, WPARAM key)
{
    // The key is posted and so takes effect after the current step returns; its result has to be
    // checked in a later step. The page's first child in window order gets the focus and the key.
    const HWND page = wizard.GetCurrentPage()->GetWnd()->m_hWnd;
    const HWND item = GetWindow(page, GW_CHILD);
    SetFocus(item);
    PostMessageA(item, WM_KEYDOWN, key, 1);
}

std::string Text(HWND window)
{
    // The buffer holds 127 characters and the terminator, and a longer text is cut. It starts
    // empty, so a window without text gives an empty string.
    char text[128] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

TEST_CASE("a wizard is driven through its pages by Next, Back, Return and Escape")
{
    const WizardResources resources;
    std::vector<std::string> log;
    TestPage name(WIZARD_PAGE_NAME, "name", log), options(WIZARD_PAGE_OPTIONS, "options", log),
        done(WIZARD_PAGE_DONE, "done", log);
    KVWizardDialog wizard("Install Kelvora Reports");
    REQUIRE(wizard.AddPage(&name, BMP_WIZARD_SIDE));
    REQUIRE(wizard.AddPage(&options, BMP_WIZARD_SIDE));
    REQUIRE(wizard.AddPage(&done, 0));
    std::vector<std::string> labels;
    // The steps visit page 0, 1, 0, 1 and 2. Each one first checks the index that the previous
    // step should have led to, then makes the next move.
    const short answer = RunSteps(wizard, {[&](KVWizardDialog& w) {
                                               testing::Screenshot("wizard_first_page");
                                               labels.push_back(Text(GetDlgItem(Frame(w), IDC_WIZARD_NEXT)));
                                               CHECK_FALSE(IsWindowVisible(GetDlgItem(Frame(w), IDC_WIZARD_BACK)));
                                               CHECK_FALSE(IsWindowVisible(GetDlgItem(Frame(w), IDC_WIZARD_MORE)));
                                               CHECK_FALSE(IsWindowVisible(GetDlgItem(Frame(w), IDC_WIZARD_CHECK)));
                                               Click(w, IDC_WIZARD_BACK); // hidden: nothing happens
                                               CHECK(w.GetCurrentIndex() == 0);
                                               Click(w, IDC_WIZARD_NEXT);
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentIndex() == 1);
                                               CHECK(IsWindowVisible(GetDlgItem(Frame(w), IDC_WIZARD_BACK)));
                                               Click(w, IDC_WIZARD_BACK);
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentIndex() == 0);
                                               // Return goes to an item of the page, not to a
                                               // button, and must still act as Next.
                                               Type(w, VK_RETURN);
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentIndex() == 1);
                                               Click(w, IDC_WIZARD_NEXT);
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentIndex() == 2);
                                               labels.push_back(Text(GetDlgItem(Frame(w), IDC_WIZARD_NEXT)));
                                               testing::Screenshot("wizard_last_page");
                                               Type(w, VK_ESCAPE);
                                           }});
    CHECK(answer == kWizardCancelled);
    // The same button is read on the first and the last page: its label changes when there is no
    // page left to go on to.
    CHECK(labels == std::vector<std::string>{"&Next >", "&Finish"});
    // Going forward, the page left is given 1 and the page entered 2; going back, the page left is
    // given 2 and the page entered 1. The first page is entered with 0. The Return key logs the
    // same pair as a click on Next, and cancelling adds no leave line for the last page.
    CHECK(log == std::vector<std::string>{"enter name 0", "leave name 1", "enter options 2", "leave options 2",
                                          "enter name 1", "leave name 1", "enter options 2", "leave options 1",
                                          "enter done 2"});
}

TEST_CASE("Finish asks the last page, and a refusal puts the frame back where it was")
{
    const WizardResources resources;
    std::vector<std::string> log;
    TestPage name(WIZARD_PAGE_NAME, "name", log), done(WIZARD_PAGE_DONE, "done", log);
    // The last page starts out refusing to finish and the first one refusing to cancel, so both
    // refusals are met before the wizard may end.
    done.finish = 0;
    name.cancel = 0;
    KVWizardDialog wizard("Install Kelvora Reports");
    wizard.AddPage(&name, BMP_WIZARD_SIDE);
    wizard.AddPage(&done, BMP_WIZARD_SIDE);
    RECT before{};
    int nextAnswer = -1;
    const short answer = RunSteps(wizard, {[&](KVWizardDialog& w) {
                                               // This page does not let the user cancel.
                                               Click(w, IDC_WIZARD_CANCEL);
                                               // The refused cancel leaves the wizard running on
                                               // the first page, so the click on Next below still
                                               // works.
                                               CHECK_FALSE(w.IsEnding());
                                               Click(w, IDC_WIZARD_NEXT);
                                           },
                                           [&](KVWizardDialog& w) {
                                               GetWindowRect(Frame(w), &before);
                                               // GoNext is called directly because a click would
                                               // not hand back its answer, which is 0 for a
                                               // refusal. The frame must then have its old
                                               // rectangle and be enabled again.
                                               nextAnswer = w.GoNext();
                                               RECT after;
                                               GetWindowRect(Frame(w), &after);
                                               CHECK(EqualRect(&before, &after));
                                               CHECK(IsWindowEnabled(Frame(w)));
                                               CHECK_FALSE(w.IsEnding());
                                               // With the refusal lifted, the same button now ends
                                               // the wizard, and the answer is kWizardFinished and
                                               // not the runner's 99.
                                               done.finish = 1;
                                               Click(w, IDC_WIZARD_NEXT);
                                           }});
    CHECK(nextAnswer == 0);
    CHECK(answer == kWizardFinished);
}

TEST_CASE("a page keeps the buttons it changed, and a wide page widens the wizard")
{
    const WizardResources resources;
    std::vector<std::string> log;
    TestPage name(WIZARD_PAGE_NAME, "name", log), wide(WIZARD_PAGE_WIDE, "wide", log);
    KVWizardDialog wizard("Install Kelvora Reports");
    wizard.AddPage(&name, BMP_WIZARD_SIDE);
    wizard.AddPage(&wide, 0);
    // The page knows its wizard from AddPage on, before any window exists.
    CHECK(wide.GetParentWindow() == &wizard);
    RunSteps(wizard, {[&](KVWizardDialog& w) {
                          // Each page initialises at the same size, the wide one too.
                          for (const TestPage* page : {&name, &wide}) {
                              // Both pages were initialised before this first step, though the
                              // wide one has not been entered yet. Its size at initialisation is
                              // the common 325 by 295; the widening comes later.
                              CHECK(page->clientAtStart.right == 325);
                              CHECK(page->clientAtStart.bottom == 295);
                          }
                          CHECK(w.GetPageWidth() > 325);
                          // The frame has to leave at least 26 beyond the page's width, however
                          // wide the widest page makes it.
                          CHECK(w.GetFrameWidth() >= w.GetPageWidth() + 26);
                          // This state belongs to the page, not to the frame: the steps below find
                          // Cancel enabled on the wide page and disabled again on return to this
                          // one.
                          name.SetButtonState(kWizardCancel, kButtonDisabled);
                          name.SetCheckBox(1, 1, "Read the notes first");
                          CHECK(name.IsCheckBoxChecked() == 1);
                          // The argument works the other way round from what the name suggests: 1
                          // disables the buttons and 0 gives them back. Giving them back restores
                          // the page's own states, so Next is enabled again while Cancel stays
                          // disabled.
                          name.EnableButtons(1);
                          CHECK_FALSE(IsWindowEnabled(GetDlgItem(Frame(w), IDC_WIZARD_NEXT)));
                          name.EnableButtons(0);
                          CHECK(IsWindowEnabled(GetDlgItem(Frame(w), IDC_WIZARD_NEXT)));
                          CHECK_FALSE(IsWindowEnabled(GetDlgItem(Frame(w), IDC_WIZARD_CANCEL)));
                          Click(w, IDC_WIZARD_NEXT);
                      },
                      [&](KVWizardDialog& w) {
                          testing::Screenshot("wizard_wide_page");
                          CHECK(IsWindowEnabled(GetDlgItem(Frame(w), IDC_WIZARD_CANCEL)));
                          Click(w, IDC_WIZARD_BACK);
                      },
                      [&](KVWizardDialog& w) {
                          CHECK_FALSE(IsWindowEnabled(GetDlgItem(Frame(w), IDC_WIZARD_CANCEL)));
                          // The step ends the wizard itself, so the runner's closing branch is not
                          // reached.
                          w.End(kWizardCancelled);
                          w.Destroy();
                      }});
}

TEST_CASE("a wizard whose frame or page cannot be made does not open, and holds at most 40 pages")
{
    std::vector<std::string> log;
    SUBCASE("a page that cannot be made")
    {
        const WizardResources resources;
        TestPage name(WIZARD_PAGE_NAME, "name", log), broken(WIZARD_PAGE_BROKEN, "broken", log),
            missing(999, "missing", log);
        // The bad page comes second, behind one that can be made, so a page the user would not see
        // at first also keeps the wizard closed. AddPage does not make the window; the failure
        // comes out in Run.
        for (TestPage* second : {&broken, &missing}) {
            KVWizardDialog wizard("Install Kelvora Reports");
            wizard.AddPage(&name, 0);
            wizard.AddPage(second, 0);
            // The frame closes before it shows, with no end code of its own.
            CHECK(wizard.Run() == 0);
        }
        // Not even the good first page was entered.
        CHECK(log.empty());
    }
    SUBCASE("no frame template in the resource module")
    {
        // The message library alone is loaded here, without the page library, and the module is
        // set to the test program itself. Run then answers -1, unlike the 0 above, where the frame
        // could be made.
        const testing::MessageLibrary library;
        const HINSTANCE outer = GetResourceModule();
        SetResourceModule(GetModuleHandleA(nullptr));
        TestPage name(WIZARD_PAGE_NAME, "name", log);
        KVWizardDialog wizard("Install Kelvora Reports");
        wizard.AddPage(&name, 0);
        CHECK(wizard.Run() == -1);
        // Put back by hand, so the checks before it must be ones that let the case go on after a
        // failure; a REQUIRE would skip this line.
        SetResourceModule(outer);
    }
    SUBCASE("the 41st page")
    {
        KVWizardDialog wizard("Install Kelvora Reports");
        std::vector<std::unique_ptr<TestPage>> pages;
        // With i = 39 the 40th page is still taken and the answer is 1; with i = 40 it is 0 and
        // the count stays at 40. The pages are held by pointer so that their addresses stay the
        // same while the vector grows.
        for (int i = 0; i < 41; ++i) {
            pages.push_back(std::make_unique<TestPage>(WIZARD_PAGE_NAME, "page", log));
            CHECK(wizard.AddPage(pages.back().get(), 0) == (i < 40 ? 1 : 0));
        }
        CHECK(wizard.GetPageCount() == 40);
    }
}

TEST_CASE("a page added while the wizard runs follows the page it was added after")
{
    const WizardResources resources;
    std::vector<std::string> log;
    TestPage name(WIZARD_PAGE_NAME, "name", log), added(WIZARD_PAGE_OPTIONS, "added", log),
        broken(WIZARD_PAGE_BROKEN, "broken", log);
    KVWizardDialog wizard("Install Kelvora Reports");
    wizard.AddPage(&name, 0);
    const short answer = RunSteps(wizard, {[&](KVWizardDialog& w) {
                                               // While the wizard runs, a page that cannot be made
                                               // is refused at once and leaves the count alone.
                                               // AddPage before the run accepts such a page, and
                                               // the failure shows later.
                                               CHECK(w.AppendPage(&name, &broken, 0) == 0);
                                               CHECK(w.GetPageCount() == 1);
                                               CHECK(w.AppendPage(&name, &added, 0) == 1);
                                               CHECK(w.GetPageCount() == 2);
                                               // Until now the first page was also the last, and
                                               // Next would have finished the wizard. Linked behind
                                               // it, the added page is where Next leads, and a
                                               // second Next finishes.
                                               CHECK(name.GetNextPage() == &added);
                                               Click(w, IDC_WIZARD_NEXT);
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentPage() == &added);
                                               Click(w, IDC_WIZARD_NEXT);
                                           }});
    CHECK(answer == kWizardFinished);
}

TEST_CASE("the focus goes to the page's first control, or to Next, so that Return always goes on")
{
    const WizardResources resources;
    std::vector<std::string> log;
    TestPage name(WIZARD_PAGE_NAME, "name", log), options(WIZARD_PAGE_OPTIONS, "options", log),
        done(WIZARD_PAGE_DONE, "done", log);
    KVWizardDialog wizard("Install Kelvora Reports");
    REQUIRE(wizard.AddPage(&name, BMP_WIZARD_SIDE));
    REQUIRE(wizard.AddPage(&options, BMP_WIZARD_SIDE));
    REQUIRE(wizard.AddPage(&done, 0));
    // The focused control is told by its id, which works alike for the pages' items and the
    // frame's buttons.
    const auto focused = [] { return GetDlgCtrlID(GetFocus()); };
    // Return as a person types it: to whatever has the focus.
    const auto pressReturn = [] { PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 1); };
    const short answer = RunSteps(wizard, {[&](KVWizardDialog& w) {
                                               // No step has set the focus yet, so this is where
                                               // the wizard put it on opening.
                                               CHECK(focused() == WIZARD_NAME_EDIT);
                                               Click(w, IDC_WIZARD_NEXT);
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(focused() == WIZARD_OPTION_CHECK);
                                               // A click focuses Back, on the page that goes away.
                                               Click(w, IDC_WIZARD_BACK);
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentIndex() == 0);
                                               // The click had moved the focus to Back, which the
                                               // first page hides. The focus must have moved to the
                                               // page's item, or the Return below would go to a
                                               // hidden button.
                                               CHECK(focused() == WIZARD_NAME_EDIT);
                                               pressReturn();
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentIndex() == 1);
                                               pressReturn();
                                           },
                                           [&](KVWizardDialog& w) {
                                               CHECK(w.GetCurrentIndex() == 2);
                                               // On this page the focus is on the frame's Next
                                               // button, and Return there finishes the wizard.
                                               CHECK(focused() == IDC_WIZARD_NEXT);
                                               pressReturn();
                                           }});
    CHECK(answer == kWizardFinished);
}
