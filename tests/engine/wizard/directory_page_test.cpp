#include "engine/core/setup_context.h"
#include "engine/wizard/pages/directory_pages.h"
#include "engine/wizard/pages/intro_pages.h"
#include "engine/wizard/setup_wizards.h"
#include "tests/engine/wizard/wizard_fixture.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using testing::WindowSteps;

namespace {

class PagesWizard : public KVSetupWizardBase {
public:
    explicit PagesWizard(std::vector<KVWizardPage*> pages)
    {
        for (KVWizardPage* page : pages)
            AddPage(page, BMP_WIZARD_SIDE);
    }
};

HWND Frame(KVWizardDialog& wizard)
{
    return wizard.GetWnd() ? wizard.GetWnd()->m_hWnd : nullptr;
}

HWND Item(KVWizardDialog& wizard, int item)
{
    return GetDlgItem(wizard.GetCurrentPage()->GetWnd()->m_hWnd, item);
}

WindowSteps::Step OnWizard(KVWizardDialog& wizard, std::function<void()> action)
{
    return [&wizard, action](HWND active) {
        if (active != Frame(wizard))
            return false;
        action();
        return true;
    };
}

// Types the two paths into the page's edits, then presses Install.
WindowSteps::Step Enter(KVWizardDialog& wizard, std::string destination, std::string sharedData)
{
    return OnWizard(wizard, [&wizard, destination, sharedData] {
        SetWindowTextA(Item(wizard, IDC_DIRS_DESTINATION), destination.c_str());
        SetWindowTextA(Item(wizard, IDC_DIRS_SHARED), sharedData.c_str());
        testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
    });
}

// A box breaks its long lines; the text is compared without the breaks.
std::string Unbroken(std::string text)
{
    for (char& ch : text)
        if (ch == '\n')
            ch = ' ';
    return text;
}

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

} // namespace

TEST_CASE("each refusal of the directory checks says why and keeps the page")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    const testing::ScratchDirectory scratch;
    for (std::int32_t index = 1; index < kStandardDirectoryCount; ++index)
        context.SetDirectoryText(index, (scratch / ("dir" + std::to_string(index))).c_str());
    testing::WriteBytes(scratch / "old\\Korvel.exe", "MZ");
    testing::WriteBytes(scratch / "kept\\SetUp\\Setup.inb",
                        "INSTALLER VERSION = 32\r\nPRODUCT = Tools\r\n[Main]\r\nCLASS = main\r\nINSTALLED = YES\r\n");

    KVDirectoryPage page;
    PagesWizard wizard({&page});
    std::vector<std::string> boxes(5);
    bool sharedFocused = false;
    WindowSteps steps(
        nullptr, {OnWizard(wizard,
                           [&] {
                               testing::Screenshot("wizard_directories");
                               context.SetDirectoryText(KVUserLibDir, "");
                               SetWindowTextA(Item(wizard, IDC_DIRS_DESTINATION), "");
                               SetWindowTextA(Item(wizard, IDC_DIRS_SHARED), "");
                               testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                           }),
                  testing::AnswerBox(IDOK, &boxes[0]),
                  OnWizard(wizard,
                           [&] {
                               sharedFocused = GetFocus() == Item(wizard, IDC_DIRS_SHARED);
                               context.SetDirectoryText(KVUserLibDir, (scratch / "lib").c_str());
                               SetWindowTextA(Item(wizard, IDC_DIRS_DESTINATION), (scratch / "new").c_str());
                               SetWindowTextA(Item(wizard, IDC_DIRS_SHARED), (scratch / "new\\shared").c_str());
                               testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                           }),
                  // The shared data lies inside the new destination: one question for both. Its No is also Escape's.
                  testing::AnswerBox(IDCANCEL, &boxes[1]), Enter(wizard, scratch / "old", scratch / "old\\shared"),
                  testing::AnswerBox(IDYES), testing::AnswerBox(IDOK, &boxes[2]),
                  Enter(wizard, scratch / "kept", scratch / "kept\\shared"), testing::AnswerBox(IDYES),
                  testing::AnswerBox(IDOK, &boxes[3]), OnWizard(wizard, [&] {
                      wizard.End(2);
                      wizard.Destroy();
                  })});
    CHECK(wizard.Run() == 2);
    CHECK(steps.Done());
    CHECK(Unbroken(boxes[0]) ==
          "No usable directory is given for user library. Type a full path, such as C:\\Kelvora, then try "
          "again.");
    CHECK(sharedFocused);
    CHECK(Unbroken(boxes[1]) ==
          "The directory " + (scratch / "new") + " does not exist. Do you want Setup to create it?");
    CHECK(boxes[2].find("program of an earlier version") != std::string::npos);
    CHECK(boxes[3].find("already installed in this directory") != std::string::npos);
    // Nothing was made on the way.
    CHECK_FALSE(testing::Exists(scratch / "new"));
    CHECK(context.GetProduct() == nullptr);
}

TEST_CASE("the directories beneath the destination follow it as it changes, also when it is pasted")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    context.SetDirectoryText(KVDestDir, "C:\\Ap");
    context.SetDirectoryText(KVHelpDir, "C:\\Ap\\Help");
    context.SetDirectoryText(KVDocumentDir, "C:\\Apple");
    context.SetDirectoryText(KVShareDataDir, "C:\\Ap\\Shared");
    context.SetDefaultDirectoryText(KVShareDataDir, "C:\\Ap\\Shared");
    context.SetSharedDirectoryText(KVHelpDir, "C:\\Ap\\Help");

    KVDirectoryPage page;
    PagesWizard wizard({&page});
    std::string sharedEdit;
    WindowSteps steps(nullptr, {OnWizard(wizard,
                                         [&] {
                                             // A paste changes the text without any key going down first.
                                             SetWindowTextA(Item(wizard, IDC_DIRS_DESTINATION), "C:\\App");
                                             SetWindowTextA(Item(wizard, IDC_DIRS_DESTINATION), "D:\\Kelvora");
                                         }),
                                OnWizard(wizard, [&] {
                                    sharedEdit = testing::WindowText(Item(wizard, IDC_DIRS_SHARED));
                                    wizard.End(2);
                                    wizard.Destroy();
                                })});
    wizard.Run();
    CHECK(steps.Done());
    CHECK(sharedEdit == "D:\\Kelvora\\Shared");
    CHECK(Text(context.GetDirectoryText(KVHelpDir)) == "D:\\Kelvora\\Help");
    CHECK(Text(context.GetSharedDirectoryText(KVHelpDir)) == "D:\\Kelvora\\Help");
    CHECK(Text(context.GetDirectoryText(KVDocumentDir)) == "C:\\Apple");
    CHECK(Text(context.GetDefaultDirectoryText(KVShareDataDir)) == "D:\\Kelvora\\Shared");
}

TEST_CASE("the directory page takes its paths from the shared set once the run has become shared")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    context.SetDirectoryText(KVDestDir, "C:\\Local");
    context.SetDirectoryText(KVShareDataDir, "C:\\Local\\Data");
    context.SetSharedDirectoryText(KVDestDir, "C:\\Workstation");
    context.SetSharedDirectoryText(KVShareDataDir, "\\\\server\\kelvora\\data");

    KVIntroPage intro;
    KVDirectoryPage page;
    PagesWizard wizard({&intro, &page});
    std::string destination, sharedData;
    bool sharedRowShown = true;
    WindowSteps steps(nullptr, {OnWizard(wizard,
                                         [&] {
                                             context.SetShared(1);
                                             testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                                         }),
                                OnWizard(wizard, [&] {
                                    destination = testing::WindowText(Item(wizard, IDC_DIRS_DESTINATION));
                                    sharedData = testing::WindowText(Item(wizard, IDC_DIRS_SHARED));
                                    sharedRowShown = IsWindowVisible(Item(wizard, IDC_DIRS_SHARED));
                                    wizard.End(2);
                                    wizard.Destroy();
                                })});
    wizard.Run();
    CHECK(steps.Done());
    CHECK(destination == "C:\\Workstation");
    CHECK(sharedData == "\\\\server\\kelvora\\data");
    CHECK_FALSE(sharedRowShown);
}
