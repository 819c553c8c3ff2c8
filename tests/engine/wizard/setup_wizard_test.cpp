/*
 * Drives real wizard windows through scripted steps and checks the pages, the setup context and
 * the description's variables. Each test prepares the context, builds a wizard and a list of
 * steps, and then calls Run, during which the steps press buttons, answer message boxes and note
 * what they see. A step holds back until the window it is meant for is active, so the list must
 * follow the order in which pages and boxes appear. What a page wrote is often read on the
 * following page, because later steps may change it again. After Run the tests confirm that the
 * steps were used up and compare the notes.
 */
#include "engine/core/setup_context.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/pages/choice_pages.h"
#include "engine/wizard/pages/directory_pages.h"
#include "engine/wizard/pages/intro_pages.h"
#include "engine/wizard/setup_wizards.h"
#include "foundation/core/libraries/language_context.h"
#include "tests/engine/wizard/wizard_fixture.h"
#include "tests/support/disk.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using testing::AnswerBox;
using testing::WindowSteps;
using testing::WindowText;

namespace {

// Gives null while the wizard has no window, so a step can ask before the wizard has opened.
HWND Frame(KVWizardDialog& wizard)
{
    return wizard.GetWnd() ? wizard.GetWnd()->m_hWnd : nullptr;
}

// Needs a current page whose window exists, so it belongs inside a step and not before or after
// Run.
HWND PageItem(KVWizardDialog& wizard, int item)
{
    return GetDlgItem(wizard.GetCurrentPage()->GetWnd()->m_hWnd, item);
}

// A step on the wizard itself, once it is the active window.
WindowSteps::Step OnWizard(KVWizardDialog& wizard, std::function<void()> action)
{
    // The action is copied into the step, but the wizard is held by reference and must outlive the
    // steps. The tests declare the wizard before them for this reason.
    return [&wizard, action](HWND active) {
        // The test for null matters: before the wizard opens, both the active window and the frame
        // may be null and would compare as equal. While a message box is in front, the handles
        // differ and the step waits.
        if (!active || active != Frame(wizard))
            return false;
        action();
        return true;
    };
}

WindowSteps::Step Press(KVWizardDialog& wizard, int button)
{
    return OnWizard(wizard, [&wizard, button] { testing::Click(Frame(wizard), button); });
}

void SetVariable(KVSetupContext& context, const char* name, const char* text)
{
    context.SetVariable(name, new KVStringVariable(text));
}

// Reads the item's own visible style. IsWindowVisible would also demand that its parents are
// visible. An item that does not exist yields a style of 0 and so counts as hidden.
bool IsShown(HWND item)
{
    return (GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The names as the page shows them, for naming steps in the results.
std::string Caption(KVWizardDialog& wizard)
{
    return WindowText(Frame(wizard));
}

} // namespace

TEST_CASE("Cancel asks before the wizard ends, and the caption counts the steps forward and back")
{
    // The run comes before the wizard in each test, so the context it provides outlives the
    // wizard.
    testing::WizardRun run;
    KVSetupWizard wizard;
    std::string question;
    std::vector<std::string> captions;
    // The steps have to be in place before Run, which does not return until the wizard ends. The
    // question is whether to go on, so Yes returns to the wizard and No ends it.
    WindowSteps steps(nullptr, {OnWizard(wizard,
                                         [&] {
                                             captions.push_back(Caption(wizard));
                                             testing::Screenshot("wizard_intro");
                                             testing::Click(Frame(wizard), IDC_WIZARD_CANCEL);
                                         }),
                                AnswerBox(IDYES, &question), Press(wizard, IDC_WIZARD_NEXT),
                                OnWizard(wizard,
                                         [&] {
                                             captions.push_back(Caption(wizard));
                                             testing::Screenshot("wizard_user");
                                             testing::Click(Frame(wizard), IDC_WIZARD_BACK);
                                         }),
                                OnWizard(wizard,
                                         [&] {
                                             captions.push_back(Caption(wizard));
                                             testing::Click(Frame(wizard), IDC_WIZARD_CANCEL);
                                         }),
                                AnswerBox(IDNO)});
    // A wizard cancelled and confirmed with No returns 2.
    CHECK(wizard.Run() == 2);
    // Without this check a wizard that closed too early could pass with part of the script unused.
    CHECK(steps.Done());
    CHECK(question.find("Do you want to go on with Setup?") != std::string::npos);
    // The first page has no step number and the second is step 1. Going back brings the plain
    // caption again.
    CHECK(captions == std::vector<std::string>{"Kelvora Setup", "Kelvora Setup - Step 1", "Kelvora Setup"});
}

TEST_CASE("the user page wants a name or an organisation, and either one is enough")
{
    testing::WizardRun run;
    KVSetupWizard wizard;
    std::string refusal;
    // The inner step captures the two pointers, not the text. That works because the callers pass
    // string literals, which last for the whole program.
    const auto fill = [&](const char* name, const char* organization) {
        return OnWizard(wizard, [&wizard, name, organization] {
            // Setting the window text replaces the whole field, so nothing from an earlier attempt
            // is left over.
            SetWindowTextA(PageItem(wizard, IDC_USER_NAME), name);
            SetWindowTextA(PageItem(wizard, IDC_USER_ORGANIZATION), organization);
            testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
        });
    };
    bool stayed = false;
    // The second Next is pressed with both fields still empty, so it must bring up a second
    // refusal. Only after the organisation is filled in does the wizard move from page 1 to page
    // 2.
    WindowSteps steps(nullptr, {Press(wizard, IDC_WIZARD_NEXT), fill("", ""), AnswerBox(IDOK, &refusal),
                                OnWizard(wizard,
                                         [&] {
                                             // Noted while the wizard is still open, as the
                                             // current page means something only then.
                                             stayed = wizard.GetCurrentPage() == wizard.GetPage(1);
                                             testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                                         }),
                                AnswerBox(IDOK), fill("", "Kelvora Ltd"),
                                OnWizard(wizard,
                                         [&] {
                                             CHECK(wizard.GetCurrentPage() == wizard.GetPage(2));
                                             testing::Screenshot("wizard_workstation");
                                             testing::Click(Frame(wizard), IDC_WIZARD_CANCEL);
                                         }),
                                AnswerBox(IDNO)});
    CHECK(wizard.Run() == 2);
    CHECK(steps.Done());
    CHECK(stayed);
    CHECK(refusal == "Type your name or the name of your organization, then choose Next.");
    CHECK(std::string(run.Context().GetUserName()).empty());
    // The organisation was stored when Next left the page, and cancelling on the following page
    // does not take it back.
    CHECK(std::string(run.Context().GetOrganization()) == "Kelvora Ltd");
}

TEST_CASE("the master choice shares the security files and every language, and going back to standalone undoes it")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    // The user page refuses to go on with both fields empty. A name set beforehand lets the script
    // pass it with a plain Next.
    context.SetUserName("Ada");
    // Everything starts as Local, so any Share seen later was written by the wizard.
    for (const char* name : {"KVMAIN_KEY", "PDAC_LSI", "SDAC_LSI", "KORVEL_LSI", "AV_CLIENT_PROFILE"})
        SetVariable(context, name, "Local");
    context.AddOfferedLanguage("English", "en");
    context.AddOfferedLanguage("Deutsch", "de");
    // Taken before the wizard is built, to compare with the language left at the end. It is empty
    // when there is no language context.
    const std::string current = Get_LanguageContext() ? std::string(Get_LanguageContext()->GetLongName()) : "";

    KVSetupWizard wizard;
    const auto choose = [&](int radio) {
        return OnWizard(wizard, [&wizard, radio] {
            // The message is sent and not posted, so the radio button has already changed when
            // Next is clicked.
            SendMessageA(PageItem(wizard, radio), BM_CLICK, 0, 0);
            testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
        });
    };
    std::string afterMaster, afterStandalone;
    std::vector<std::string> chosenAsMaster;
    // The first two presses pass the intro and user pages and lead to the choice between
    // standalone and master. The script takes master, comes back from the page after it, and then
    // takes standalone.
    WindowSteps steps(
        nullptr, {Press(wizard, IDC_WIZARD_NEXT), Press(wizard, IDC_WIZARD_NEXT), choose(IDC_CHOICE_2),
                  OnWizard(wizard,
                           [&] {
                               CHECK(wizard.GetCurrentPage() == wizard.GetPages().clientProfile);
                               testing::Screenshot("wizard_client_profile");
                               // Joined in the order KVMAIN_KEY, PDAC_LSI, SDAC_LSI, KORVEL_LSI,
                               // so that one comparison covers all four.
                               afterMaster = run.Run().Variable("KVMAIN_KEY") + run.Run().Variable("PDAC_LSI") +
                                             run.Run().Variable("SDAC_LSI") + run.Run().Variable("KORVEL_LSI");
                               // Copied now because choosing standalone afterwards cuts the list
                               // down again.
                               for (int index = 0; index < context.GetChosenLanguages().GetSize(); ++index)
                                   chosenAsMaster.push_back(std::string(context.GetChosenLanguages()[index]));
                               testing::Click(Frame(wizard), IDC_WIZARD_BACK);
                           }),
                  choose(IDC_CHOICE_1),
                  OnWizard(wizard,
                           [&] {
                               CHECK(wizard.GetCurrentPage() == wizard.GetPages().setupProfile);
                               testing::Screenshot("wizard_setup_type");
                               afterStandalone = run.Run().Variable("KVMAIN_KEY") + run.Run().Variable("PDAC_LSI") +
                                                 run.Run().Variable("SDAC_LSI") + run.Run().Variable("KORVEL_LSI");
                               testing::Click(Frame(wizard), IDC_WIZARD_CANCEL);
                           }),
                  AnswerBox(IDNO)});
    CHECK(wizard.Run() == 2);
    CHECK(steps.Done());
    // The second part, PDAC_LSI, stays Local. The master choice shares the other three.
    CHECK(afterMaster == "ShareLocalShareShare");
    CHECK(chosenAsMaster == std::vector<std::string>{"English", "Deutsch"});
    CHECK(afterStandalone == "LocalLocalLocalLocal");
    // The next check reads element 0, so an empty list has to stop the test here.
    REQUIRE(context.GetChosenLanguages().GetSize() == 1);
    CHECK(std::string(context.GetChosenLanguages()[0]) == current);
    CHECK(context.IsMaster() == 0);
}

TEST_CASE("a shared installation is never offered the minimal setup, and a full setup ends on the directory page")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    context.SetUserName("Ada");
    // The context asks for a minimal setup in a shared installation, a combination that the page
    // must not accept. The setup type should fall back to full.
    context.SetShared(1);
    context.SetFullSetup(0);
    context.SetMinimalSetup(1);
    KVSetupWizard wizard;
    // Both start with the value that fails the checks, so a step that did not run cannot look like
    // success.
    bool minimalShown = true, fullChecked = false;
    std::string nextLabel;
    WindowSteps steps(nullptr,
                      {Press(wizard, IDC_WIZARD_NEXT), Press(wizard, IDC_WIZARD_NEXT), Press(wizard, IDC_WIZARD_NEXT),
                       OnWizard(wizard,
                                [&] {
                                    // The button still exists on the page, so it is its visible
                                    // style that tells whether the choice is offered.
                                    minimalShown = IsShown(PageItem(wizard, IDC_SETUP_TYPE_2));
                                    fullChecked = SendMessageA(PageItem(wizard, IDC_SETUP_TYPE_1), BM_GETCHECK, 0, 0) ==
                                                  BST_CHECKED;
                                    testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                                }),
                       OnWizard(wizard,
                                [&] {
                                    CHECK(wizard.GetCurrentPage() == wizard.GetPages().directory);
                                    nextLabel = WindowText(GetDlgItem(Frame(wizard), IDC_WIZARD_NEXT));
                                    testing::Screenshot("wizard_directories_shared");
                                    testing::Click(Frame(wizard), IDC_WIZARD_CANCEL);
                                }),
                       AnswerBox(IDNO)});
    CHECK(wizard.Run() == 2);
    CHECK(steps.Done());
    CHECK_FALSE(minimalShown);
    CHECK(fullChecked);
    // It was 0 at the start; passing the setup type page stored the full setup.
    CHECK(context.IsFullSetup() == 1);
    // A full setup has no components page after the directory, so this is the last page and its
    // Next button takes the install label. The ampersand marks the access key.
    CHECK(nextLabel == "&Install");
}

TEST_CASE("the master wizard leaves out the shared-mode page when the description fixes the workstation profile")
{
    // Share is recognised in any letter case and fixes the mode as shared. User is matched exactly
    // and leaves the question to the page, as does an undefined variable. Hence "user" in small
    // letters counts as a fixed profile that is not shared, like Local.
    const struct {
        const char* profile; // null: undefined
        bool page;
        int shared;
    } cases[] = {{"sHaRe", false, 1}, {"Local", false, 0}, {"User", true, 1}, {nullptr, true, 1}, {"user", false, 0}};
    for (const auto& entry : cases) {
        CAPTURE(entry.profile ? entry.profile : "(undefined)");
        // A new run for each row keeps a profile defined by one row from reaching the next.
        testing::WizardRun run;
        KVSetupContext& context = run.Context();
        // Starts as shared, so a 0 at the end can only come from the profile, and a 1 beside a
        // page shows that the value was left alone.
        context.SetShared(1);
        if (entry.profile)
            SetVariable(context, "AV_CLIENT_PROFILE", entry.profile);
        // Built after the variable is set, because the profile decides which pages the wizard has.
        KVMasterWizard wizard;
        bool hasPage = false;
        WindowSteps steps(nullptr, {OnWizard(wizard,
                                             [&] {
                                                 hasPage = wizard.GetPages().sharedMode != nullptr;
                                                 testing::Click(Frame(wizard), IDC_WIZARD_CANCEL);
                                             }),
                                    AnswerBox(IDNO)});
        CHECK(wizard.Run() == 2);
        CHECK(hasPage == entry.page);
        CHECK(context.IsShared() == entry.shared);
    }
}

TEST_CASE("the security files' rows stay below the explanation whichever choice the explanation follows")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    // The three files differ, which makes the page start on the choice for each file, with its
    // rows showing.
    SetVariable(context, "PDAC_LSI", "Share");
    SetVariable(context, "SDAC_LSI", "Local");
    SetVariable(context, "KORVEL_LSI", "Share");
    // A wizard with a single page, so the page can be measured without walking through the others.
    struct OnePage : KVSetupWizardBase {
        explicit OnePage(KVWizardPage& page) { AddPage(&page, BMP_WIZARD_SIDE); }
    };
    // Declared before the wizard, which keeps a pointer to it, so the page is destroyed after the
    // wizard.
    KVSecurityFilesPage page;
    OnePage wizard(page);
    // How far the first row starts below the explanation's last line: negative when they overlap.
    std::vector<long> clearances;
    // Both rectangles are in screen coordinates, where values grow downwards. A row that starts at
    // 300 below an explanation ending at 290 gives 10.
    const auto measure = [&] {
        RECT explanation{}, row{};
        GetWindowRect(PageItem(wizard, IDC_SECURITY_FILES_EXPLAIN), &explanation);
        GetWindowRect(PageItem(wizard, IDC_SECURITY_FILES_PERSONAL), &row);
        clearances.push_back(row.top - explanation.bottom);
    };
    const auto choose = [&](int choice) {
        // The choice is captured by value because it is a parameter that is gone once the helper
        // returns. The rest are locals of the test and last until Run is over.
        return OnWizard(wizard, [&, choice] {
            // Measures before clicking, so each entry belongs to the choice made by the step
            // before it, and the first entry to the page as it opened.
            measure();
            // The radio buttons belong to the page's window and not to the frame, which holds Next
            // and Cancel.
            testing::Click(page.GetWnd()->m_hWnd, choice);
        });
    };
    WindowSteps steps(nullptr,
                      {choose(IDC_SECURITY_FILES_ALL_SHARED), choose(IDC_SECURITY_FILES_EACH), OnWizard(wizard, [&] {
                           measure();
                           testing::Screenshot("wizard_security_files");
                           // Ends the wizard directly instead of through Cancel, so no question
                           // appears that would need an answer.
                           wizard.End(2);
                           wizard.Destroy();
                       })});
    wizard.Run();
    CHECK(steps.Done());
    REQUIRE(clearances.size() == 3);
    // The middle entry is not checked: it was measured with everything shared, when the rows are
    // hidden and their place does not matter. The last entry shows that the rows are placed
    // properly after coming back.
    CHECK(clearances[0] >= 0);
    CHECK(clearances[2] >= 0);
}

TEST_CASE("a custom master setup passes through the security pages, which start from the variables and write back "
          "what was chosen")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    context.SetUserName("Ada");
    SetVariable(context, "AV_KVMAIN_KEY", "User");
    SetVariable(context, "AV_KORVEL_LSI", "User");
    // KVMAIN_KEY starts the domain page, and the three LSI variables start the files page. The odd
    // spelling of the last one shows that letter case is ignored on reading.
    SetVariable(context, "KVMAIN_KEY", "Share");
    SetVariable(context, "PDAC_LSI", "Share");
    SetVariable(context, "SDAC_LSI", "Local");
    SetVariable(context, "KORVEL_LSI", "sHaRe");

    // The client profile is left undefined, so the shared-mode page is present and counts among
    // the pages passed by the first three presses.
    KVMasterWizard wizard;
    const auto checked = [&wizard](int radio) {
        return SendMessageA(PageItem(wizard, radio), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    const auto place = [&wizard](int item) {
        RECT rect{};
        GetWindowRect(PageItem(wizard, item), &rect);
        return rect;
    };
    // Looks at one control from the row of each of the three files.
    const auto rowsShown = [&wizard] {
        return IsShown(PageItem(wizard, IDC_SECURITY_FILES_PERSONAL)) &&
               IsShown(PageItem(wizard, IDC_SECURITY_FILES_ACCOUNT_LOCAL)) &&
               IsShown(PageItem(wizard, IDC_SECURITY_FILES_KORVEL_SHARED));
    };
    // The starting values are the opposite of what is expected, so a step that was skipped makes
    // its check fail.
    bool domainShared = false, thirdDomainShown = true, eachFile = false, rowsAtFirst = false, rowsAfter = true;
    bool rowsPerFile[3] = {}, rowsBelowExplanation = false;
    std::string domainAfter, filesAfter;
    WindowSteps steps(nullptr,
                      {Press(wizard, IDC_WIZARD_NEXT), Press(wizard, IDC_WIZARD_NEXT), Press(wizard, IDC_WIZARD_NEXT),
                       OnWizard(wizard,
                                [&] {
                                    // The third setup type is the custom one, the only one whose
                                    // route includes the security pages.
                                    SendMessageA(PageItem(wizard, IDC_SETUP_TYPE_3), BM_CLICK, 0, 0);
                                    testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                                }),
                       OnWizard(wizard,
                                [&] {
                                    CHECK(wizard.GetCurrentPage() == wizard.GetPages().securityDomain);
                                    // The second domain button stands for Share, the value that
                                    // KVMAIN_KEY was given.
                                    domainShared = checked(IDC_DOMAIN_2);
                                    thirdDomainShown = IsShown(PageItem(wizard, IDC_DOMAIN_3));
                                    testing::Screenshot("wizard_security_domain");
                                    SendMessageA(PageItem(wizard, IDC_DOMAIN_1), BM_CLICK, 0, 0);
                                    testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                                }),
                       OnWizard(wizard,
                                [&] {
                                    CHECK(wizard.GetCurrentPage() == wizard.GetPages().securityFiles);
                                    // Read one page later, because the domain page writes its
                                    // choice when Next leaves it.
                                    domainAfter = run.Run().Variable("KVMAIN_KEY");
                                    eachFile = checked(IDC_SECURITY_FILES_EACH);
                                    rowsAtFirst = rowsShown();
                                    rowsBelowExplanation = place(IDC_SECURITY_FILES_PERSONAL).top >=
                                                           place(IDC_SECURITY_FILES_EXPLAIN).bottom;
                                    // Share, Local and sHaRe must each tick the matching button in
                                    // their own row.
                                    rowsPerFile[0] = checked(IDC_SECURITY_FILES_PERSONAL_SHARED);
                                    rowsPerFile[1] = checked(IDC_SECURITY_FILES_ACCOUNT_LOCAL);
                                    rowsPerFile[2] = checked(IDC_SECURITY_FILES_KORVEL_SHARED);
                                    testing::Screenshot("wizard_security_files");
                                    SendMessageA(PageItem(wizard, IDC_SECURITY_FILES_ALL_SHARED), BM_CLICK, 0, 0);
                                    // The click was sent and is fully handled by now, so the rows
                                    // must already be hidden before Next is pressed.
                                    rowsAfter = rowsShown();
                                    testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                                }),
                       OnWizard(wizard,
                                [&] {
                                    CHECK(wizard.GetCurrentPage() == wizard.GetPages().directory);
                                    // Taken on the page after the files page, once Next has
                                    // written the choice back.
                                    filesAfter = run.Run().Variable("PDAC_LSI") + run.Run().Variable("SDAC_LSI") +
                                                 run.Run().Variable("KORVEL_LSI");
                                    testing::Click(Frame(wizard), IDC_WIZARD_CANCEL);
                                }),
                       AnswerBox(IDNO)});
    CHECK(wizard.Run() == 2);
    CHECK(steps.Done());
    CHECK(domainShared);
    CHECK_FALSE(thirdDomainShown);
    // Share was changed to Local by the first domain button.
    CHECK(domainAfter == "Local");
    CHECK(eachFile);
    CHECK(rowsAtFirst);
    CHECK(rowsBelowExplanation);
    // The extra parentheses turn the three flags into one value, since doctest does not accept &&
    // directly inside a check.
    CHECK((rowsPerFile[0] && rowsPerFile[1] && rowsPerFile[2]));
    CHECK_FALSE(rowsAfter);
    // SDAC_LSI has gone from Local to Share, and KORVEL_LSI has lost its odd spelling, so the page
    // wrote the values anew.
    CHECK(filesAfter == "ShareShareShare");
}
