#include "engine/wizard/dialogs/shared_settings_dialog.h"

#include "engine/actions/file_paths.h"
#include "engine/wizard/dialogs/file_list_dialog.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/containers/array.h"
#include "foundation/services/files/file_system.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/column_list.h"
#include "gui/controls/text_controls.h"
#include "gui/framework/file_dialogs.h"
#include "media/messages/resource_ids.h"

namespace {

constexpr unsigned short kLabelColumnPercent = 35, kPathColumnPercent = 60;

KVString PathOf(const KVDirectory* directory)
{
    KVString path;
    if (directory)
        GetDirectoryPath(directory, path);
    return path;
}

} // namespace

KVSharedSettingsDialog::KVSharedSettingsDialog(KVCommandTarget* owner) : KVDialog(owner, nullptr, 1, 0)
{
    SetTemplate(DLG_SHARED_SETTINGS);
}

KVSharedSettingsDialog::~KVSharedSettingsDialog()
{
    KVFileSystem* files = Get_FileSystem();
    for (Row& row : m_rows)
        if (row.directory && files)
            files->DeleteKVDirectory(row.directory);
}

int KVSharedSettingsDialog::AddRow(const KVDirectory* directory, int labelMessage)
{
    KVFileSystem* files = Get_FileSystem();
    m_rows.push_back({directory && files ? files->CreateKVDirectory(*directory) : nullptr, labelMessage});
    return static_cast<int>(m_rows.size()) - 1;
}

void KVSharedSettingsDialog::SetSecurityFlags(bool pdac, bool sdac, bool korvel, bool kvmain)
{
    m_flags[0] = pdac;
    m_flags[1] = sdac;
    m_flags[2] = korvel;
    m_flags[3] = kvmain;
    m_flagsGiven = true;
}

void KVSharedSettingsDialog::GetSecurityFlags(bool& pdac, bool& sdac, bool& korvel, bool& kvmain) const
{
    pdac = m_flags[0];
    sdac = m_flags[1];
    korvel = m_flags[2];
    kvmain = m_flags[3];
}

KVDirectory* KVSharedSettingsDialog::GetRowDirectory(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    KVDirectory* directory = m_rows[row].directory;
    m_rows[row].directory = nullptr;
    return directory;
}

int KVSharedSettingsDialog::OnInitDialog()
{
    static constexpr struct {
        unsigned short label, shared, local;
        int text;
    } rows[] = {
        {IDC_SHARED_PERSONAL_LABEL, IDC_SHARED_PERSONAL_SHARED, IDC_SHARED_PERSONAL_LOCAL, MSG_SECURITY_PERSONAL},
        {IDC_SHARED_ACCOUNT_LABEL, IDC_SHARED_ACCOUNT_SHARED, IDC_SHARED_ACCOUNT_LOCAL, MSG_SECURITY_SHARED_ACCOUNT},
        {IDC_SHARED_KORVEL_LABEL, IDC_SHARED_KORVEL_SHARED, IDC_SHARED_KORVEL_LOCAL, MSG_SECURITY_KORVEL},
        {IDC_SHARED_DOMAIN_LABEL, IDC_SHARED_DOMAIN_SHARED, IDC_SHARED_DOMAIN_LOCAL, MSG_SECURITY_DOMAIN}};
    KVGroupBox* directories = nullptr;
    KVGroupBox* security = nullptr;
    KVStaticText* texts[7] = {};
    KVPushButton* files = nullptr;
    KVPushButton* ok = nullptr;
    KVPushButton* cancel = nullptr;
    if (!GetGroupBox(directories, IDC_SHARED_DIRECTORIES_GROUP, MSG_SHARED_DIRECTORIES_GROUP) ||
        !GetStaticText(texts[0], IDC_SHARED_DIRECTORIES_LINE, MSG_SHARED_DIRECTORIES_LINE) ||
        !GetPushButton(m_browse, IDC_SHARED_BROWSE, MSG_SHARED_BROWSE) || !GetMCListBox(m_list, IDC_SHARED_LIST) ||
        !GetStaticText(texts[1], IDC_SHARED_FILES_LINE, MSG_INSTALLED_FILES_LINE) ||
        !GetPushButton(files, IDC_SHARED_FILES, MSG_INSTALLED_FILES) ||
        !GetPushButton(ok, IDC_SHARED_OK, MSG_BUTTON_OK) ||
        !GetPushButton(cancel, IDC_SHARED_CANCEL, MSG_BUTTON_CANCEL) ||
        !GetGroupBox(security, IDC_SHARED_SECURITY_GROUP, MSG_SECURITY_GROUP) ||
        !GetStaticText(texts[2], IDC_SHARED_SECURITY_LINE, MSG_SECURITY_LINE))
        return 0;
    for (int index = 0; index < 4; ++index)
        if (!GetStaticText(texts[3 + index], rows[index].label, rows[index].text) ||
            !GetRadioButton(m_shared[index], rows[index].shared, MSG_LOCATION_SHARED) ||
            !GetRadioButton(m_local[index], rows[index].local, MSG_LOCATION_LOCAL))
            return 0;
    CentreOnMainWindow(*this);
    KVWindow::SetText(GetMessageText(MSG_SHARED_SETTINGS_TITLE));
    SetDefaultId(IDC_SHARED_OK);
    SetEscapeId(IDC_SHARED_CANCEL);

    m_list->InsertColumn(GetMessageText(MSG_DIRECTORY_COLUMN), 0);
    m_list->InsertColumn(GetMessageText(MSG_PATH_COLUMN), 1);
    KVArrayUShort widths;
    widths.Add(kLabelColumnPercent);
    widths.Add(kPathColumnPercent);
    m_list->SetColumnWidthsPercent(widths);
    m_list->SetMultiSelect(0);
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        m_list->InsertItem(row);
        // The names read as headings here, as in the directory list; the messages are worded for sentences.
        KVString label = GetMessageText(m_rows[row].label);
        label.MakeCapitalize();
        m_list->SetItemText(0, row, label);
        m_list->SetItemText(1, row, PathOf(m_rows[row].directory));
    }
    m_browse->Enable(0);

    if (m_flagsGiven) {
        for (int index = 0; index < 4; ++index) {
            m_shared[index]->SetCheck(m_flags[index] ? 1 : 0);
            m_local[index]->SetCheck(m_flags[index] ? 0 : 1);
        }
    } else {
        security->Enable(0);
        for (int index = 2; index < 7; ++index)
            texts[index]->Enable(0);
        for (int index = 0; index < 4; ++index) {
            m_shared[index]->Enable(0);
            m_local[index]->Enable(0);
        }
    }
    return 1;
}

void KVSharedSettingsDialog::BrowseRow(int row)
{
    // A double click below the last row names no row.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    KVString title;
    title.SPrintf(GetMessageText(MSG_CHOOSE_FOLDER_FOR), GetMessageText(m_rows[row].label));
    KVDirectory* chosen = ChooseDirectory(m_rows[row].directory, title);
    if (!chosen)
        return;
    if (m_rows[row].directory)
        Get_FileSystem()->DeleteKVDirectory(m_rows[row].directory);
    m_rows[row].directory = chosen;
    m_list->SetItemText(1, row, PathOf(chosen));
}

int KVSharedSettingsDialog::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    const int code = notification->GetCode();
    int row = -1;
    if (item == IDC_SHARED_LIST && code == kColumnsRowSelected) {
        m_browse->Enable(m_list->GetSelectedIndex(row) && row >= 0 ? 1 : 0);
    } else if (item == IDC_SHARED_LIST && code == kColumnsDoubleClicked) {
        BrowseRow(notification->GetValue());
    } else if (item == IDC_SHARED_BROWSE && code == kButtonClicked) {
        if (m_list->GetSelectedIndex(row))
            BrowseRow(row);
    } else if (item == IDC_SHARED_FILES && code == kButtonClicked) {
        KVFileListDialog files(this);
        files.Run();
    } else if ((item == IDC_SHARED_OK || item == IDC_SHARED_CANCEL) && code == kButtonClicked) {
        if (m_flagsGiven)
            for (int index = 0; index < 4; ++index)
                m_flags[index] = m_shared[index]->GetCheck() != 0;
        End(item);
        Destroy();
    }
    return 1;
}
