#include "engine/wizard/disk.h"

#include "engine/actions/file_names.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_writer.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/script_scope.h"
#include "engine/wizard/message_functions.h"
#include "foundation/services/files/file_system.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/images/image.h"
#include "gui/framework/images/image_ctrl.h"
#include "media/messages/resource_ids.h"

#include <string>
#include <utility>

namespace {

// The drive that a disk may simply be put into.
constexpr char kFloppyRoot[] = "A:\\";

std::string WithBackslash(std::string path)
{
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

// "." stands for the source folder: a drive root as it is, any other folder without its trailing backslash.
std::string SourceItself(const std::string& base)
{
    if (base.size() < 3 || (base.size() == 3 && base[1] == ':'))
        return base;
    return base.substr(0, base.size() - 1);
}

// The folder above base, with its trailing backslash; base itself when it has none above it.
std::string ParentOf(const std::string& base)
{
    const std::string::size_type last = base.find_last_of('\\', base.size() >= 2 ? base.size() - 2 : 0);
    return last == std::string::npos ? base : base.substr(0, last + 1);
}

KVLent<KVDirectory> ExistingDirectory(const std::string& path)
{
    KVFileSystem* files = Get_FileSystem();
    return KVLent<KVDirectory>(files && !path.empty() ? files->CreateKVDirectoryFromPath(KVString(path.c_str()), 0)
                                                      : nullptr);
}

// A disk in the drive answers its volume information; an empty drive must not bring up the system's error box.
bool FloppyInserted()
{
    const UINT mode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    const bool inserted = ::GetVolumeInformationA(kFloppyRoot, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    ::SetErrorMode(mode);
    return inserted;
}

} // namespace

KVDirectory* ResolveFolderReference(const KVString& reference, KVString& path)
{
    path = reference;
    const std::string text(reference);
    const std::string::size_type first = text.find('$');
    const std::string::size_type second = first == std::string::npos ? first : text.find('$', first + 1);
    if (second == std::string::npos)
        return nullptr;
    const std::string part = text.substr(first, second - first + 1);
    const std::int32_t index = KVSetupContext::DirectoryIndexFromName(part.c_str());
    KVString directory;
    const KVSetupContext* context = Get_SetupContext();
    // The system and Windows directories have no entry in the shared set.
    const KVDirectory* shared = context && context->HasMasterProduct() && index < kStandardDirectoryCount
                                    ? context->GetSharedDirectory(index)
                                    : nullptr;
    if (!shared || !shared->GetFullPath(directory))
        GetDirectoryDefaultName(directory, index);
    path = KVString((text.substr(0, first) + static_cast<const char*>(directory) + text.substr(second + 1)).c_str());
    return ExistingDirectory(std::string(path)).release();
}

KVDisk::KVDisk(KVScriptScope* owner, const KVDisk& other) : m_owner(owner)
{
    CopyFrom(other);
    m_owner = owner;
}

KVDisk::~KVDisk()
{
    ReleaseDirectory();
}

KVSuccess KVDisk::SetFromList(const KVArrayKVString& items)
{
    if (items.GetSize() < 4)
        return 0;
    m_label = items.GetAt(0);
    m_firstFolder = items.GetAt(1);
    m_secondFolder = items.GetAt(2);
    for (std::int32_t index = 3; index < items.GetSize(); ++index)
        if (!items.GetAt(index).IsEmpty())
            m_references.Add(items.GetAt(index));
    return 1;
}

bool KVDisk::KeepFound(KVFileDescriptor* file)
{
    if (m_found)
        Get_FileSystem()->DeleteKVFileDescriptor(m_found);
    m_found = file;
    return file != nullptr;
}

bool KVDisk::Accept(KVLent<KVDirectory> candidate, const KVString& fileName)
{
    if (!candidate)
        return false;
    KVFileDescriptor* const found = FindFileIn(candidate.get(), fileName, 1);
    if (!found)
        return false;
    ReleaseDirectory();
    m_directory = candidate.release();
    KeepFound(found);
    return true;
}

KVDirectory* KVDisk::Locate(const KVDirectory* source, const KVString& fileName)
{
    if (m_directory) {
        if (KeepFound(FindFileIn(m_directory, fileName, 1)))
            return m_directory;
        // A folder that no longer holds the disk's files must not be answered later.
        ReleaseDirectory();
    }
    KVString sourcePath;
    if (!source || !source->GetFullPath(sourcePath))
        return nullptr;
    const std::string base = WithBackslash(std::string(sourcePath));
    if (Accept(ExistingDirectory(base + static_cast<const char*>(m_firstFolder)), fileName) ||
        Accept(ExistingDirectory(base + static_cast<const char*>(m_secondFolder)), fileName))
        return m_directory;
    for (std::int32_t index = 0; index < m_references.GetSize(); ++index) {
        const KVString& reference = m_references.GetAt(index);
        KVString path;
        if (Accept(KVLent<KVDirectory>(ResolveFolderReference(reference, path)), fileName))
            return m_directory;
        const std::string text(path);
        if (Accept(ExistingDirectory(text == "." ? SourceItself(base) : base + text), fileName))
            return m_directory;
    }
    if (Accept(ExistingDirectory(ParentOf(base) + static_cast<const char*>(m_firstFolder)), fileName))
        return m_directory;
    return nullptr;
}

void KVDisk::ReleaseDirectory()
{
    if (m_found && Get_FileSystem())
        KeepFound(nullptr);
    if (m_directory) {
        if (KVFileSystem* files = Get_FileSystem())
            files->DeleteKVDirectory(m_directory);
        m_directory = nullptr;
    }
}

KVDirectory* KVDisk::Prompt()
{
    // An answer is only ever what the user gave for this prompt.
    ReleaseDirectory();
    if (IsSilentRun())
        return nullptr;
    KVString text(m_label);
    if (m_owner)
        m_owner->Evaluate(m_label, text);
    while (!m_directory) {
        KVPromptDialog dialog(text, nullptr, nullptr, 0);
        const short answer = dialog.Run();
        if (answer == KVPromptDialog::kInserted) {
            if (FloppyInserted())
                m_directory = ExistingDirectory(kFloppyRoot).release();
        } else if (answer == KVPromptDialog::kBrowsed) {
            m_directory = dialog.TakeValue();
        } else {
            // Cancel, and a dialog that could not be shown at all.
            return nullptr;
        }
    }
    return m_directory;
}

void KVDisk::Write(KVScriptWriter& writer) const
{
    KVArrayKVString items;
    items.Add(m_label);
    items.Add(m_firstFolder);
    items.Add(m_secondFolder);
    for (std::int32_t index = 0; index < m_references.GetSize(); ++index)
        items.Add(m_references.GetAt(index));
    // A declaration is read only with four items or more; without references an empty one stands in for them.
    if (m_references.GetSize() == 0)
        items.Add(KVString());
    writer.WriteListKeyword(KVKeyDisk, items);
}

void KVDisk::CopyFrom(const KVDisk& other)
{
    if (&other == this)
        return;
    m_label = other.m_label;
    m_firstFolder = other.m_firstFolder;
    m_secondFolder = other.m_secondFolder;
    m_references.RemoveAll();
    for (std::int32_t index = 0; index < other.m_references.GetSize(); ++index)
        m_references.Add(other.m_references.GetAt(index));
    m_owner = other.m_owner;
    m_fourthText = other.m_fourthText;
    ReleaseDirectory();
    KVFileSystem* files = Get_FileSystem();
    if (other.m_directory && files)
        m_directory = files->CreateKVDirectory(*other.m_directory);
}

KVPromptDialog::KVPromptDialog(const KVString& text, KVCommandTarget* owner, KVWindow* parent, int textIsFinal)
    : KVDialog(owner, parent, 1, 0), m_text(text), m_textIsFinal(textIsFinal)
{
    SetTemplate(DLG_DISK_PROMPT);
}

KVPromptDialog::~KVPromptDialog()
{
    if (m_value)
        Get_FileSystem()->DeleteKVDirectory(m_value);
}

KVDirectory* KVPromptDialog::TakeValue()
{
    return std::exchange(m_value, nullptr);
}

int KVPromptDialog::OnInitDialog()
{
    KVPushButton* buttons[3] = {};
    KVStaticText* text = nullptr;
    KVStaticText* hint = nullptr;
    if (!GetPushButton(buttons[0], IDC_DISK_OK, MSG_BUTTON_OK) ||
        !GetPushButton(buttons[1], IDC_DISK_BROWSE, MSG_BROWSE) ||
        !GetPushButton(buttons[2], IDC_DISK_CANCEL, MSG_BUTTON_CANCEL) || !GetStaticText(text, IDC_DISK_TEXT) ||
        !GetStaticText(hint, IDC_DISK_HINT))
        return 0;
    KVWindow::SetText(GetMessageText(MSG_DISK_TITLE));
    if (m_textIsFinal) {
        text->SetText(m_text);
    } else {
        KVString insert;
        insert.SPrintf(GetMessageText(MSG_DISK_INSERT), m_text);
        text->SetText(insert);
    }
    hint->SetText(GetMessageText(MSG_DISK_HINT));
    CWnd* const window = GetWnd();
    if (const HWND item = window && window->m_hWnd ? ::GetDlgItem(window->m_hWnd, IDC_DISK_PICTURE) : nullptr) {
        m_image = std::make_unique<KVImage>(static_cast<unsigned short>(BMP_DISK), 1);
        m_picture = std::make_unique<CGUIImageCtrl>();
        if (m_picture->SubclassWindow(item))
            m_picture->SetImage(m_image.get(), ImageNatural);
    }
    CentreOnMainWindow(*this);
    SetDefaultId(IDC_DISK_OK);
    SetEscapeId(IDC_DISK_CANCEL);
    return 1;
}

int KVPromptDialog::Notify(KVControlNotification* notification)
{
    if (!notification || notification->GetCode() != kButtonClicked)
        return 1;
    const unsigned short item = notification->GetControlId();
    if (item == IDC_DISK_OK || item == IDC_DISK_CANCEL) {
        End(item);
        Destroy();
    } else if (item == IDC_DISK_BROWSE) {
        // The chooser belongs to the main window, so the prompt takes no clicks while it is up.
        const HWND window = GetWnd() ? GetWnd()->m_hWnd : nullptr;
        if (window)
            ::EnableWindow(window, FALSE);
        KVDirectory* chosen = ChooseDirectory(nullptr, KVString());
        if (window)
            ::EnableWindow(window, TRUE);
        if (chosen) {
            if (m_value)
                Get_FileSystem()->DeleteKVDirectory(m_value);
            m_value = chosen;
            End(kBrowsed);
            Destroy();
        }
    }
    return 1;
}
