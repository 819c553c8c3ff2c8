/*
 * Shows recorded check results in a dialog and writes the text of one check to a file.
 * OnInitDialog fills the combo box from the item list, counts the passes and picks the summary and
 * picture. After that the combo's selected index is the only link back to an item: SelectedItem
 * turns it into a list position, and both ShowSelected and Save start from there. Notify routes
 * the selection change and the two buttons to these methods.
 */
#include "engine/wizard/check_report.h"

#include "engine/actions/file_paths.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "foundation/services/files/file.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/list_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/controls/text_image_controls.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/images/image.h"
#include "media/messages/resource_ids.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kLogNameLength = 5;

} // namespace

KVString CheckLogName(const KVString& checkName)
{
    // "*Disk*Space" becomes "DiskSpace", is cut to "DiskS" and returned as "DiskSlog". No dot is
    // put before "log".
    std::string name;
    for (const char* at = checkName; *at; ++at)
        if (*at != '*')
            name += *at;
    // Without the minimum, resize would pad a shorter name with null characters and the "log"
    // after them would be lost in c_str(). "RAM" stays at three characters and gives "RAMlog".
    name.resize(std::min(name.size(), kLogNameLength));
    return KVString((name + "log").c_str());
}

KVLogFileDialog::KVLogFileDialog(KVCheckItemList* items, KVCommandTarget* owner)
    : KVDialog(owner, nullptr, 1, 0), m_items(items)
{
    SetTemplate(DLG_LOG_FILE);
}

KVLogFileDialog::~KVLogFileDialog() = default;

int KVLogFileDialog::OnInitDialog()
{
    KVStaticText* summary = nullptr;
    KVPushButton* save = nullptr;
    KVPushButton* close = nullptr;
    KVImageCtrl* picture = nullptr;
    // The chain stops at the first control that cannot be had, and the dialog then reports 0
    // before anything is filled in. The later methods use the member pointers unchecked and rely
    // on this.
    if (!GetStaticText(summary, IDC_CHECKS_SUMMARY) || !GetStaticText(m_state, IDC_CHECKS_STATE) ||
        !GetStaticText(m_note, IDC_CHECKS_NOTE) || !GetEditText(m_details, IDC_CHECKS_DETAILS) ||
        !GetComboBox(m_list, IDC_CHECKS_LIST) || !GetPushButton(save, IDC_CHECKS_SAVE, MSG_CHECKS_SAVE) ||
        !GetPushButton(close, IDC_CHECKS_CLOSE, MSG_CHECKS_CLOSE) || !GetImageCtrl(picture, IDC_CHECKS_PICTURE))
        return 0;
    CentreOnMainWindow(*this);
    KVWindow::SetText(GetMessageText(MSG_CHECKS_TITLE));
    // Close is both the default and the escape button, so neither key starts a save.
    SetDefaultId(IDC_CHECKS_CLOSE);
    SetEscapeId(IDC_CHECKS_CLOSE);

    int passed = 0, count = 0, firstFailed = -1;
    // The count rises in the loop header, after the body, so inside the body it is the zero-based
    // index of the current item. The combo rows must keep the order of m_items, since SelectedItem
    // takes a row number for a list position.
    for (KVPosition at = m_items ? m_items->GetHeadPosition() : nullptr; at; ++count) {
        const auto* item = static_cast<const KVMwCheckItem*>(m_items->GetNext(at));
        m_list->AddString(item->GetName());
        if (item->HasPassed())
            ++passed;
        else if (firstFailed < 0)
            firstFailed = count;
    }
    // The test for all passed comes first, so an empty or null list, with 0 of 0, counts as all
    // passed and not as none passed.
    const int summaryText = passed == count ? MSG_CHECKS_ALL_PASSED
                            : passed == 0   ? MSG_CHECKS_NONE_PASSED
                                            : MSG_CHECKS_SOME_PASSED;
    summary->SetText(GetMessageText(summaryText));
    // The control is given a bare pointer, so the image is held in a member that outlives this
    // function.
    m_picture = std::make_unique<KVImage>(
        static_cast<unsigned short>(passed == count ? BMP_CHECKS_PASSED : BMP_CHECKS_FAILED), 0);
    picture->SetImage(m_picture.get(), ImageNatural);
    if (count > 0) {
        // The first failed check is opened at once: with the results pass, fail, fail, row 1 is
        // selected. When nothing failed, row 0 is taken.
        m_list->SelectIndex(firstFailed >= 0 ? firstFailed : 0);
        ShowSelected();
    }
    return 1;
}

KVMwCheckItem* KVLogFileDialog::SelectedItem()
{
    int index = -1;
    if (!m_items || !m_list->GetSelectedIndex(index) || index < 0 || index >= m_items->GetCount())
        return nullptr;
    // The list has no access by index here, so the position is walked forward; GetNext moves it on
    // by one item. The range check above keeps the walk inside the list.
    KVPosition at = m_items->GetHeadPosition();
    for (int skip = 0; skip < index; ++skip)
        m_items->GetNext(at);
    return static_cast<KVMwCheckItem*>(m_items->GetAt(at));
}

void KVLogFileDialog::ShowSelected()
{
    const KVMwCheckItem* item = SelectedItem();
    if (!item)
        return;
    m_details->SetValue(item->GetText(), 0);
    m_state->SetText(GetMessageText(item->HasPassed() ? MSG_CHECK_PASSED : MSG_CHECK_FAILED));
    m_note->SetText(GetMessageText(item->HasPassed() ? MSG_CHECK_PASSED_NOTE : MSG_CHECK_FAILED_NOTE));
}

void KVLogFileDialog::Save()
{
    const KVMwCheckItem* item = SelectedItem();
    KVFileSystem* files = Get_FileSystem();
    if (!item || !files)
        return;
    CGUIFileFilters filters;
    const KVString description = GetMessageText(MSG_CHECKS_FILTER);
    filters.AddFileType(KVFileTypeText, &description, nullptr);
    const KVSetupContext* context = Get_SetupContext();
    const KVLent<KVFileDescriptor> chosen(CGUIFileFilters::ChooseFile(
        filters, CheckLogName(item->GetName()), context ? context->GetDirectory(KVSetupDir) : nullptr, nullptr,
        KVFileTypeText, nullptr, 0, 0, 0));
    // When no file was chosen, the method ends without a message.
    if (!chosen)
        return;
    const KVLent<KVFile> file(files->CreateKVFile(chosen.get()));
    const KVString& text = item->GetText();
    // Success needs all three: a file object, an opened file and the full length of the text
    // written. A short write counts as a failure.
    const bool written = file && file->OpenWriteCreate() &&
                         WriteFileBytes(*file, static_cast<const char*>(text), text.GetLength()) >= text.GetLength();
    // The file is closed before the result is reported, so it is not held open while the error
    // message waits for the user.
    if (file)
        file->Close();
    if (!written) {
        KVString message, name;
        GetFileDescriptorPath(chosen.get(), name);
        message.SPrintf(GetMessageText(MSG_CHECKS_NOT_SAVED), name);
        ShowErrorMessage(message, KVMessageIconError, MSG_SETUP_ERROR_TITLE);
    }
}

int KVLogFileDialog::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    const int code = notification->GetCode();
    if (item == IDC_CHECKS_LIST && code == kComboSelectionChanged)
        ShowSelected();
    else if (item == IDC_CHECKS_SAVE && code == kButtonClicked)
        Save();
    else if (item == IDC_CHECKS_CLOSE && code == kButtonClicked) {
        // End receives the id of the button that closed the dialog.
        End(item);
        Destroy();
    }
    return 1;
}
