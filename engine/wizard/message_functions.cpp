#include "engine/wizard/message_functions.h"

#include "engine/core/setup_options.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/services/files/file_system.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_dialog.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"

namespace {

// Runs a box with the progress window out of its way.
template <typename Box>
int HidingProgress(const Box& run)
{
    const bool hidden = HideProgressWindow();
    const int answer = run();
    if (hidden)
        RestoreProgressWindow();
    return answer;
}

} // namespace

KVString GetMessageText(int number)
{
    return LoadResourceString(number);
}

void CentreOnMainWindow(KVDialog& dialog)
{
    CWnd* const main = MainWindow();
    if (dialog.GetWnd() && dialog.GetWnd()->m_hWnd && main && main->m_hWnd)
        dialog.GetWnd()->CenterWindow(main);
}

int AskHidingProgress(KVYesNoBox& box, const KVString& text, const KVString& yesLabel, const KVString& title, int flag)
{
    return HidingProgress([&] { return box.Ask(text, yesLabel, title, flag); });
}

int ShowHidingProgress(KVMessageBox& box, const KVString& text, const KVString& title, int flag)
{
    return HidingProgress([&] { return box.Show(text, title, flag); });
}

int ShowInfoHidingProgress(KVMessageBox& box, const KVString& text, const KVString& title, int flag)
{
    return HidingProgress([&] { return box.ShowInfo(text, title, flag, KVString()); });
}

void ShowMessage(const KVString& text, int icon, const KVString& title)
{
    KVProgressMessageBox box;
    if (IsSilentRun())
        return;
    for (int place = 0; place < 3; ++place)
        box.ShowButton(place, 0);
    box.ShowButton(3, 1);
    box.SetButton(3, 0);
    box.SetIcon(icon == 0 || icon == 1 ? icon : kIconError);
    ShowHidingProgress(box, text, title, 0);
}

void ShowErrorMessage(const KVString& text, int icon, int title)
{
    ShowMessage(text, icon, GetMessageText(title ? title : MSG_SETUP_TITLE));
}

bool AskQuestion(const KVString& text, const KVString& yesLabel, const KVString& noLabel)
{
    KVQuestionBox box;
    box.SetButtonText(3, noLabel);
    return AskHidingProgress(box, text, yesLabel, GetMessageText(MSG_SETUP_TITLE), 0) == 2;
}

bool AskQuestion(const KVString& text, int yesLabel, int noLabel)
{
    return AskQuestion(text, GetMessageText(yesLabel), GetMessageText(noLabel));
}

bool AskYesNoByNumber(int question, int yesLabel, int noLabel)
{
    return AskQuestion(GetMessageText(question), yesLabel, noLabel);
}

bool AskRetryFile(const KVString& text)
{
    return AskQuestion(text, MSG_SKIP_AND_GO_ON, MSG_CANCEL_RUN);
}

KVDirectory* AskForDirectory(const KVString& defaultPath, int message)
{
    if (IsSilentRun())
        return nullptr;
    KVString text;
    text.SPrintf(GetMessageText(message), defaultPath);
    KVAskDirectoryDialog dialog(defaultPath, text);
    dialog.Run();
    return dialog.TakeDirectory();
}

short AskInputText(const KVString& prompt, KVString& value, unsigned short limit, KVDialog* owner)
{
    KVInputDialog dialog(prompt, value, limit, owner);
    if (IsSilentRun())
        return 1;
    const short code = dialog.Run();
    value = dialog.GetValue();
    return code;
}

KVAskDirectoryDialog::KVAskDirectoryDialog(const KVString& defaultPath, const KVString& text)
    : KVDialog(nullptr, nullptr, 1, 0), m_defaultPath(defaultPath), m_text(text)
{
    SetTemplate(DLG_ASK_DIRECTORY);
}

KVAskDirectoryDialog::~KVAskDirectoryDialog()
{
    if (m_directory)
        Get_FileSystem()->DeleteKVDirectory(m_directory);
}

KVDirectory* KVAskDirectoryDialog::TakeDirectory()
{
    return std::exchange(m_directory, nullptr);
}

int KVAskDirectoryDialog::OnInitDialog()
{
    CentreOnMainWindow(*this);
    KVStaticText* text = nullptr;
    KVPushButton* cancel = nullptr;
    KVPushButton* browse = nullptr;
    if (!GetStaticText(text, IDC_ASK_DIRECTORY_TEXT) ||
        !GetPushButton(cancel, IDC_ASK_DIRECTORY_CANCEL, MSG_BUTTON_CANCEL) ||
        !GetPushButton(browse, IDC_ASK_DIRECTORY_BROWSE, MSG_BROWSE))
        return 0;
    KVWindow::SetText(GetMessageText(MSG_SETUP_TITLE));
    text->SetText(m_text);
    SetDefaultId(IDC_ASK_DIRECTORY_CANCEL);
    SetEscapeId(IDC_ASK_DIRECTORY_CANCEL);
    // The default button has the focus, or Return would browse from the first button.
    cancel->SetFocus();
    return 1;
}

int KVAskDirectoryDialog::Notify(KVControlNotification* notification)
{
    if (!notification || notification->GetCode() != kButtonClicked)
        return 1;
    if (notification->GetControlId() == IDC_ASK_DIRECTORY_CANCEL) {
        End(IDC_ASK_DIRECTORY_CANCEL);
        Destroy();
    } else if (notification->GetControlId() == IDC_ASK_DIRECTORY_BROWSE) {
        KVString title;
        title.SPrintf(GetMessageText(MSG_CHOOSE_FOLDER_FOR), m_defaultPath);
        if (KVDirectory* chosen = ChooseDirectory(nullptr, title)) {
            m_directory = chosen;
            End(IDC_ASK_DIRECTORY_BROWSE);
            Destroy();
        }
    }
    return 1;
}

KVInputDialog::KVInputDialog(const KVString& prompt, const KVString& value, unsigned short limit,
                             KVCommandTarget* parent)
    : KVDialog(parent, nullptr, 1, 0), m_prompt(prompt), m_value(value), m_limit(limit)
{
    SetTemplate(DLG_INPUT);
}

int KVInputDialog::OnInitDialog()
{
    KVPushButton* ok = nullptr;
    KVPushButton* cancel = nullptr;
    KVStaticText* prompt = nullptr;
    if (!GetPushButton(ok, IDC_INPUT_OK, MSG_BUTTON_OK) ||
        !GetPushButton(cancel, IDC_INPUT_CANCEL, MSG_BUTTON_CANCEL) || !GetStaticText(prompt, IDC_INPUT_PROMPT) ||
        !GetEditText(m_edit, IDC_INPUT_VALUE)) {
        m_edit = nullptr;
        return 0;
    }
    KVWindow::SetText(GetMessageText(MSG_SETUP_TITLE));
    prompt->SetText(m_prompt);
    m_edit->SetValue(m_value, 0);
    m_edit->SetLimit(static_cast<short>(m_limit));
    SetDefaultId(IDC_INPUT_OK);
    SetEscapeId(IDC_INPUT_CANCEL);
    return 1;
}

int KVInputDialog::Notify(KVControlNotification* notification)
{
    if (!notification)
        return 1;
    if (notification->GetControlId() == IDC_INPUT_OK && m_edit) {
        m_value = KVString();
        m_edit->GetText(m_value);
    }
    if (notification->GetCode() == kButtonClicked &&
        (notification->GetControlId() == IDC_INPUT_OK || notification->GetControlId() == IDC_INPUT_CANCEL)) {
        End(notification->GetControlId());
        Destroy();
    }
    return 1;
}
