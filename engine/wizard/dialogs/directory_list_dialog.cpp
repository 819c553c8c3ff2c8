/*
 * Lets the user look through a set of directories and change those marked as editable. The caller
 * adds rows first; OnInitDialog copies their labels into the list box, and from then on a list
 * index is also an index into m_rows. Selecting a row loads its path into the edit field, and each
 * change there is written back to the row at once, so GetRowText needs no collecting step when the
 * dialog ends.
 */
#include "engine/wizard/dialogs/directory_list_dialog.h"

#include "engine/actions/file_names.h"
#include "engine/actions/file_paths.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/pages/directory_pages.h"
#include "foundation/services/files/file_system.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/list_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/framework/file_dialogs.h"
#include "media/messages/resource_ids.h"

namespace {

constexpr std::int32_t kEditable = -1;

KVString CapitalizedLabel(int message)
{
    KVString label = GetMessageText(message);
    label.MakeCapitalize();
    return label;
}

} // namespace

KVDirectoryListDialog::KVDirectoryListDialog(int titleMessage, KVCommandTarget* owner)
    : KVDialog(owner, nullptr, 1, 0), m_title(titleMessage)
{
    SetTemplate(DLG_DIRECTORY_LIST);
}

// Rows have to be added before the dialog is initialised, because the list box is filled from them
// once. The index returned, 0 for the first row, is the one GetRowText expects.
int KVDirectoryListDialog::AddRow(const KVString& text, int labelMessage, int editable)
{
    m_rows.push_back({text, editable ? kEditable : 0, labelMessage});
    return static_cast<int>(m_rows.size()) - 1;
}

KVString KVDirectoryListDialog::GetRowText(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[row].text : KVString();
}

int KVDirectoryListDialog::OnInitDialog()
{
    KVPushButton* ok = nullptr;
    KVPushButton* cancel = nullptr;
    KVStaticText* label = nullptr;
    if (!GetPushButton(ok, IDC_DIRLIST_OK, MSG_BUTTON_OK) ||
        !GetPushButton(cancel, IDC_DIRLIST_CANCEL, MSG_BUTTON_CANCEL) ||
        !GetPushButton(m_browse, IDC_DIRLIST_BROWSE, MSG_BROWSE_DESTINATION) ||
        !GetStaticText(label, IDC_DIRLIST_LABEL, MSG_DIRECTORY_LIST_LABEL) ||
        !GetStaticText(m_rowLabel, IDC_DIRLIST_ROW) || !GetListBox(m_list, IDC_DIRLIST_LIST) ||
        !GetEditText(m_edit, IDC_DIRLIST_EDIT))
        return 0;
    CentreOnMainWindow(*this);
    KVWindow::SetText(GetMessageText(m_title));
    // Inserting at the current count appends, which keeps list box indices equal to row indices.
    // SelectedRow depends on that.
    for (const Row& row : m_rows)
        m_list->InsertString(CapitalizedLabel(row.label), m_list->GetCount());
    SetDefaultId(IDC_DIRLIST_OK);
    SetEscapeId(IDC_DIRLIST_CANCEL);
    if (!m_rows.empty()) {
        m_list->SelectIndex(0, 1);
        ShowSelectedRow();
    }
    return 1;
}

int KVDirectoryListDialog::SelectedRow()
{
    int row = -1;
    // -1 stands for no usable selection, and callers must test for it before indexing m_rows.
    if (!m_list->GetSelectedIndex(row) || row < 0 || row >= static_cast<int>(m_rows.size()))
        return -1;
    return row;
}

void KVDirectoryListDialog::ShowSelectedRow()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_edit->SetValue(m_rows[row].text, 0);
    KVString label;
    label.SPrintf(GetMessageText(MSG_DIRECTORY_LIST_ROW), CapitalizedLabel(m_rows[row].label));
    m_rowLabel->SetText(label);
    const int editable = m_rows[row].editable == kEditable;
    // A fixed row can still be selected and read, but neither typing nor browsing is open for it.
    m_edit->Enable(editable);
    m_browse->Enable(editable);
}

int KVDirectoryListDialog::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    const int code = notification->GetCode();
    const int row = SelectedRow();
    if (item == IDC_DIRLIST_LIST && code == kListSelectionChanged) {
        ShowSelectedRow();
    } else if (item == IDC_DIRLIST_EDIT && code == kEditChanged && row >= 0) {
        KVString text;
        m_edit->GetText(text);
        // Replacing the text would disturb the caret while the user types, so the selection is
        // read before SetValue and put back after it.
        if (SanitizeFileName(text)) {
            short start = 0, end = 0;
            m_edit->GetSel(start, end);
            m_edit->SetValue(text, 0);
            m_edit->SetSel(start, end, 0);
        }
        // The row changes with each edit, and Cancel does not restore it. The caller therefore has
        // to tell the two buttons apart before using the texts.
        m_rows[row].text = text;
    } else if (item == IDC_DIRLIST_BROWSE && code == kButtonClicked && row >= 0) {
        KVString text, title;
        m_edit->GetText(text);
        title.SPrintf(GetMessageText(MSG_CHOOSE_FOLDER_FOR), CapitalizedLabel(m_rows[row].label));
        // The typed path may not exist yet, so the chooser starts from the nearest directory that
        // does.
        const KVLent<KVDirectory> start(NearestExistingDirectory(text));
        const KVLent<KVDirectory> chosen(ChooseDirectory(start.get(), title));
        KVString path;
        // Only the edit field is set here. The row takes its text in the branch for edit changes
        // above.
        if (chosen && GetDirectoryPath(chosen.get(), path))
            m_edit->SetValue(path, 1);
    } else if ((item == IDC_DIRLIST_OK || item == IDC_DIRLIST_CANCEL) && code == kButtonClicked) {
        End(item);
        Destroy();
    }
    return 1;
}
