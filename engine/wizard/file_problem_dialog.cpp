#include "engine/wizard/file_problem_dialog.h"

#include "engine/actions/file_details.h"
#include "engine/wizard/message_functions.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/text_controls.h"
#include "media/messages/resource_ids.h"

KVFileProblemDialog::KVFileProblemDialog(const KVString& message, std::uint32_t problem, const KVString& sourcePath,
                                         const KVString& existingPath, const char* fileName, int retryLabels,
                                         int defaultAnswer)
    : KVDialog(nullptr, nullptr, 1, 0), m_message(message), m_problem(problem), m_sourcePath(sourcePath),
      m_existingPath(existingPath), m_fileName(fileName ? fileName : ""), m_retryLabels(retryLabels),
      m_defaultAnswer(defaultAnswer)
{
    SetTemplate(DLG_FILE_PROBLEM);
}

int KVFileProblemDialog::OnInitDialog()
{
    CentreOnMainWindow(*this);
    KVWindow::SetText(GetMessageText(MSG_SETUP_TITLE));
    KVPushButton* buttons[4] = {};
    KVStaticText* text = nullptr;
    if (!GetPushButton(buttons[0], IDC_PROBLEM_FIRST, m_retryLabels ? MSG_TRY_AGAIN : MSG_INSTALL_ANYWAY) ||
        !GetPushButton(buttons[1], IDC_PROBLEM_SECOND, m_retryLabels ? MSG_SKIP_THIS_FILE : MSG_KEEP_EXISTING) ||
        !GetPushButton(buttons[2], IDC_PROBLEM_STOP, MSG_STOP_SETUP) ||
        !GetPushButton(buttons[3], IDC_PROBLEM_DETAILS, MSG_SHOW_DETAILS) || !GetStaticText(text, IDC_PROBLEM_TEXT))
        return 0;
    text->SetText(m_message);
    SetDefaultId(IDC_PROBLEM_FIRST);
    SetEscapeId(IDC_PROBLEM_SECOND);
    const int focus = m_defaultAnswer >= 2 && m_defaultAnswer <= 4 ? m_defaultAnswer : 1;
    buttons[focus - 1]->SetFocus();
    // The focus is set here, so the platform must not move it to the first item.
    return 1;
}

int KVFileProblemDialog::Notify(KVControlNotification* notification)
{
    if (!notification || notification->GetCode() != kButtonClicked)
        return 1;
    const unsigned short item = notification->GetControlId();
    if (item == IDC_PROBLEM_DETAILS) {
        ShowFileProblemDetails(m_problem, m_sourcePath, m_existingPath, m_fileName.c_str());
    } else if (item >= IDC_PROBLEM_FIRST && item <= IDC_PROBLEM_STOP) {
        End(item);
        Destroy();
    }
    return 1;
}

void ShowFileProblemDetails(std::uint32_t problem, const KVString& sourcePath, const KVString& existingPath,
                            const char* fileName)
{
    KVString problemText, sourceVersion, existingVersion;
    FormatCopyError(problem, problemText);
    FormatFileVersionInfo(fileName && *fileName ? KVString(fileName) : sourcePath, sourceVersion);
    FormatFileVersionInfo(existingPath, existingVersion);
    KVFileDetailsDialog details(problemText, sourcePath, sourceVersion, existingPath, existingVersion);
    details.Run();
}

KVFileDetailsDialog::KVFileDetailsDialog(const KVString& problemText, const KVString& sourcePath,
                                         const KVString& sourceVersion, const KVString& existingPath,
                                         const KVString& existingVersion)
    : KVDialog(nullptr, nullptr, 1, 0), m_problemText(problemText), m_sourcePath(sourcePath),
      m_sourceVersion(sourceVersion), m_existingPath(existingPath), m_existingVersion(existingVersion)
{
    SetTemplate(DLG_FILE_DETAILS);
}

int KVFileDetailsDialog::OnInitDialog()
{
    KVWindow::SetText(GetMessageText(MSG_SETUP_TITLE));
    KVPushButton* close = nullptr;
    KVGroupBox* groups[2] = {};
    const struct {
        unsigned short item;
        const KVString* text;
    } texts[] = {{IDC_DETAILS_PROBLEM, &m_problemText},
                 {IDC_DETAILS_SOURCE_VERSION, &m_sourceVersion},
                 {IDC_DETAILS_EXISTING_VERSION, &m_existingVersion},
                 {IDC_DETAILS_SOURCE_PATH, &m_sourcePath},
                 {IDC_DETAILS_EXISTING_PATH, &m_existingPath}};
    if (!GetPushButton(close, IDC_DETAILS_CLOSE, MSG_CLOSE_DETAILS) ||
        !GetGroupBox(groups[0], IDC_DETAILS_SOURCE_GROUP, MSG_SOURCE_FILE_GROUP) ||
        !GetGroupBox(groups[1], IDC_DETAILS_EXISTING_GROUP, MSG_EXISTING_FILE_GROUP))
        return 0;
    for (const auto& [item, text] : texts) {
        KVStaticText* control = nullptr;
        if (!GetStaticText(control, item))
            return 0;
        control->SetText(*text);
    }
    SetDefaultId(IDC_DETAILS_CLOSE);
    SetEscapeId(IDC_DETAILS_CLOSE);
    return 1;
}

int KVFileDetailsDialog::Notify(KVControlNotification* notification)
{
    if (notification && notification->GetCode() == kButtonClicked &&
        notification->GetControlId() == IDC_DETAILS_CLOSE) {
        End(IDC_DETAILS_CLOSE);
        Destroy();
    }
    return 1;
}
