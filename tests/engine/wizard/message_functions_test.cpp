#include "engine/wizard/message_functions.h"

#include "engine/core/setup_context.h"
#include "engine/wizard/file_problem_dialog.h"
#include "engine/wizard/splash_window.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <string>

using testing::DialogDriver;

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
    }

    testing::MessageLibrary library;
    KVSetupContext context;
    CWinApp app;
    CSplashWnd splash;
};

void Click(HWND dialog, int item)
{
    PostMessageA(GetDlgItem(dialog, item), BM_CLICK, 0, 0);
}

std::string TextOf(HWND window)
{
    char text[MAX_PATH] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

int DefaultId(HWND dialog)
{
    return LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0));
}

// Whether the dialog that opened another is active again once that one has gone. Any other window but the
// background one is the other dialog still closing.
bool IsBackTo(HWND opener, HWND active, const Run& run)
{
    if (active == opener)
        return true;
    if (active != run.splash.m_hWnd)
        return false;
    FAIL_CHECK("the background window took the activation");
    return true;
}

} // namespace

TEST_CASE("the directory request: Cancel answers none, a cancelled chooser keeps it open, a chosen one answers it")
{
    Run run;
    HWND request = nullptr;
    {
        const DialogDriver driver({[&](HWND dialog) {
            CHECK(DefaultId(dialog) == IDC_ASK_DIRECTORY_CANCEL);
            CHECK(GetDlgCtrlID(GetFocus()) == IDC_ASK_DIRECTORY_CANCEL);
            CHECK(TextOf(GetDlgItem(dialog, IDC_ASK_DIRECTORY_TEXT)).find("C:\\Kelvora\\Shared") != std::string::npos);
            testing::Screenshot("directory_request");
            Click(dialog, IDC_ASK_DIRECTORY_CANCEL);
            return true;
        }});
        CHECK(AskForDirectory("C:\\Kelvora\\Shared", MSG_ASK_DIRECTORY) == nullptr);
        CHECK(driver.Done());
    }

    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::string folder = temp;
    folder.pop_back();
    const std::string name = folder.substr(folder.rfind('\\') + 1);
    const DialogDriver driver({
        [&](HWND dialog) {
            request = dialog;
            Click(dialog, IDC_ASK_DIRECTORY_BROWSE);
            return true;
        },
        [&](HWND chooser) {
            if (chooser == request || chooser == run.splash.m_hWnd)
                return false;
            PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&](HWND dialog) {
            if (!IsBackTo(request, dialog, run))
                return false;
            Click(request, IDC_ASK_DIRECTORY_BROWSE);
            return true;
        },
        [&](HWND chooser) {
            if (chooser == request || chooser == run.splash.m_hWnd)
                return false;
            if (lstrcmpiA(testing::SelectedFolderName(chooser).c_str(), name.c_str()) != 0) {
                SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, LPARAM(folder.c_str()));
                return false;
            }
            PostMessageA(chooser, WM_COMMAND, IDOK, 0);
            return true;
        },
    });
    KVDirectory* chosen = AskForDirectory("C:\\Kelvora\\Shared", MSG_ASK_DIRECTORY);
    CHECK(driver.Done());
    REQUIRE(chosen);
    KVString path;
    CHECK(chosen->GetFullPath(path));
    CHECK(lstrcmpiA(path, (folder + "\\").c_str()) * lstrcmpiA(path, folder.c_str()) == 0);
    CHECK(Get_FileSystem()->DeleteKVDirectory(chosen));
}

TEST_CASE("the input request hands back what OK took, within its limit; Cancel leaves the value alone")
{
    Run run;
    const struct {
        int button;
        short code;
        const char* value;
    } cases[] = {{IDC_INPUT_OK, 1, "Reports"}, {IDC_INPUT_CANCEL, 2, "Kelvora"}};
    for (const auto& [button, code, expected] : cases) {
        CAPTURE(button);
        const DialogDriver driver({[&](HWND dialog) {
            const HWND edit = GetDlgItem(dialog, IDC_INPUT_VALUE);
            CHECK(DefaultId(dialog) == IDC_INPUT_OK);
            CHECK(GetDlgCtrlID(GetFocus()) == IDC_INPUT_VALUE);
            CHECK((GetWindowLongA(GetDlgItem(dialog, IDC_INPUT_OK), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            CHECK(TextOf(GetDlgItem(dialog, IDC_INPUT_PROMPT)) == "Name of the product group:");
            CHECK(TextOf(edit) == "Kelvora");
            CHECK(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0) == 12);
            if (button == IDC_INPUT_OK)
                testing::Screenshot("input_request");
            SetWindowTextA(edit, "Reports");
            Click(dialog, button);
            return true;
        }});
        KVString value("Kelvora");
        CHECK(AskInputText("Name of the product group:", value, 12, nullptr) == code);
        CHECK(driver.Done());
        CHECK(KVString(expected) == value);
    }
}

TEST_CASE("Details shows both files as often as asked and leaves the question's answer alone")
{
    Run run;
    KVFileProblemDialog problem("The file C:\\Kelvora\\kvbase.dll is newer than the one on the disk.", 4,
                                "A:\\kvbase.dll", "C:\\Kelvora\\kvbase.dll", "", 0, 1);
    HWND question = nullptr;
    std::string details[2];
    const auto openDetails = [&](HWND dialog) {
        if (!question)
            question = dialog;
        if (!IsBackTo(question, dialog, run))
            return false;
        Click(question, IDC_PROBLEM_DETAILS);
        return true;
    };
    const auto readDetails = [&](int pass) {
        return [&, pass](HWND dialog) {
            if (dialog == question || dialog == run.splash.m_hWnd)
                return false;
            details[pass] = TextOf(GetDlgItem(dialog, IDC_DETAILS_SOURCE_PATH)) + "|" +
                            TextOf(GetDlgItem(dialog, IDC_DETAILS_EXISTING_PATH));
            CHECK(DefaultId(dialog) == IDC_DETAILS_CLOSE);
            if (pass == 0)
                testing::Screenshot("file_details");
            Click(dialog, IDC_DETAILS_CLOSE);
            return true;
        };
    };
    const DialogDriver driver({openDetails, readDetails(0), openDetails, readDetails(1), [&](HWND dialog) {
                                   if (!IsBackTo(question, dialog, run))
                                       return false;
                                   Click(question, IDC_PROBLEM_FIRST);
                                   return true;
                               }});
    CHECK(problem.Run() == IDC_PROBLEM_FIRST);
    CHECK(driver.Done());
    CHECK(details[0] == "A:\\kvbase.dll|C:\\Kelvora\\kvbase.dll");
    CHECK(details[1] == details[0]);
}
