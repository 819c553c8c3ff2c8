/*
 * Collects programs and libraries from the standard directories into a five-column list and sorts
 * it on request. OnInitDialog passes each existing directory to ListDirectory, which skips those
 * already listed and adds one row per file. The exact size and write time go into m_files, and the
 * item data of the row's Name cell holds the index there. SortBy follows that index, so a row
 * finds its values again wherever sorting has moved it.
 */
#include "engine/wizard/dialogs/file_list_dialog.h"

#include "engine/actions/file_details.h"
#include "engine/actions/file_paths.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/containers/array.h"
#include "foundation/services/files/directory_scanner.h"
#include "foundation/services/files/file_descriptor.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/column_list.h"
#include "gui/controls/text_controls.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The shares add up to 100 and, like the titles below, stand in the order of the Column
// enumeration.
constexpr unsigned short kColumnPercents[] = {25, 15, 15, 25, 20};
constexpr int kColumnTitles[] = {MSG_FILE_NAME_COLUMN, MSG_FILE_SIZE_COLUMN, MSG_FILE_VERSION_COLUMN,
                                 MSG_FILE_DATE_COLUMN, MSG_FILE_DIRECTORY_COLUMN};

// The cursor is pushed on construction and popped on destruction, so every return path of the
// enclosing function restores it.
struct WaitCursor {
    WaitCursor() { SetWaitCursor(kWaitCursorPush); }
    ~WaitCursor() { SetWaitCursor(kWaitCursorPop); }
};

std::string Lowered(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

// The short date, three blanks and the time, as the user's locale writes them.
KVString LocalWriteTime(const FILETIME& written)
{
    FILETIME local;
    SYSTEMTIME time;
    // File times are kept in UTC, so they are turned into local time before being split into
    // fields. If either step fails the text is empty.
    if (!::FileTimeToLocalFileTime(&written, &local) || !::FileTimeToSystemTime(&local, &time))
        return KVString();
    char date[64] = "", clock[64] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, sizeof date);
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, sizeof clock);
    return KVString((std::string(date) + "   " + clock).c_str());
}

} // namespace

KVString FileSortKey(std::uint64_t value)
{
    // The largest 64-bit value has 20 digits, so 20 places and the terminator fit. The leading
    // zeros matter: as plain text "900" sorts after "1024", but padded to equal width it sorts
    // before it.
    char key[24];
    std::snprintf(key, sizeof key, "%020llu", static_cast<unsigned long long>(value));
    return KVString(key);
}

KVFileListDialog::KVFileListDialog(KVCommandTarget* owner) : KVDialog(owner, nullptr, 1, 0)
{
    SetTemplate(DLG_FILE_LIST);
}

int KVFileListDialog::OnInitDialog()
{
    const WaitCursor wait;
    KVStaticText* line = nullptr;
    KVPushButton* close = nullptr;
    if (!GetStaticText(line, IDC_FILE_LIST_LINE, MSG_FILE_LIST_LINE) ||
        !GetPushButton(close, IDC_FILE_LIST_CLOSE, MSG_FILE_LIST_CLOSE) || !GetMCListBox(m_list, IDC_FILE_LIST_VIEW))
        return 0;
    CentreOnMainWindow(*this);
    KVWindow::SetText(GetMessageText(MSG_FILE_LIST_TITLE));
    SetDefaultId(IDC_FILE_LIST_CLOSE);
    SetEscapeId(IDC_FILE_LIST_CLOSE);
    KVArrayUShort widths;
    for (int column = 0; column < 5; ++column) {
        m_list->InsertColumn(GetMessageText(kColumnTitles[column]), column);
        widths.Add(kColumnPercents[column]);
    }
    m_list->SetColumnWidthsPercent(widths);

    KVSetupContext* context = Get_SetupContext();
    if (context) {
        // One flag decides for the whole loop whether the shared directories or the context's own
        // ones are listed; the two are not mixed.
        const bool shared = context->IsShared() != 0;
        for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
            const KVDirectory* directory = shared ? context->GetSharedDirectory(index) : context->GetDirectory(index);
            KVString path;
            // A directory that is not set, does not exist or yields no path is passed over, and
            // the rest are still listed.
            if (directory && Get_FileSystem()->DirectoryExist(directory) && GetDirectoryPath(directory, path))
                ListDirectory(path);
        }
    }
    // Rows arrive directory by directory, so the first sort by name waits until all of them are
    // in.
    m_list->ToggleSort(Name);
    return 1;
}

void KVFileListDialog::ListDirectory(const KVString& path)
{
    KVString longPath = path;
    ExpandToLongPath(longPath);
    // The long path in lower case is the identity of a directory. Two standard directories that
    // differ only in case or in the use of short names such as PROGRA~1 are thus listed once.
    const std::string key = Lowered(static_cast<const char*>(longPath));
    if (std::find(m_listed.begin(), m_listed.end(), key) != m_listed.end())
        return;
    // The key is noted before the directory is opened, so one that cannot be opened is not tried
    // again.
    m_listed.push_back(key);

    KVFileSystem* files = Get_FileSystem();
    const KVLent<KVDirectory> directory(files->CreateKVDirectoryFromPath(longPath, 0));
    if (!directory)
        return;
    KVDirectoryScanner scanner(*directory);
    scanner.AddTypeFilter(KVFileTypeUserLibrary);
    scanner.AddTypeFilter(KVFileTypeProgram);
    KVListLPKVFirst found;
    scanner.Scan(found);
    for (KVPosition at = found.GetHeadPosition(); at;) {
        const auto* descriptor = static_cast<const KVFileDescriptor*>(found.GetNext(at));
        KVString file;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // A file whose path or attributes cannot be read gets no row, and neither does a directory
        // that passed the type filter.
        if (!GetFileDescriptorPath(descriptor, file) || !::GetFileAttributesExA(file, GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        KVListedFile listed;
        // Windows gives the size in two 32-bit halves: high 1 and low 0 make 4294967296 bytes. The
        // widening must come before the shift, or the high half would be lost.
        listed.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        listed.written =
            (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        const std::string full = static_cast<const char*>(file);
        const std::size_t slash = full.rfind('\\');
        KVString size, version;
        // The formatter takes 32 bits, so the displayed size is held at 4294967295 for larger
        // files. The full value stays in listed.size for sorting.
        FormatSize(static_cast<std::uint32_t>(std::min<std::uint64_t>(listed.size, UINT32_MAX)), size, 0);
        GetFileVersionText(file, version);

        const int row = m_list->GetCount();
        m_list->InsertItem(row);
        m_list->SetItemText(Name, row, KVString(full.substr(slash == std::string::npos ? 0 : slash + 1).c_str()));
        listed.sizeText = size;
        listed.writtenText = LocalWriteTime(data.ftLastWriteTime);
        m_list->SetItemText(Size, row, size);
        m_list->SetItemText(Version, row, version);
        m_list->SetItemText(Date, row, listed.writtenText);
        m_list->SetItemText(Directory, row, longPath);
        // The index is taken before push_back, when the vector's size is still the position the
        // new entry will get.
        m_list->SetItemData(Name, row, static_cast<std::intptr_t>(m_files.size()));
        m_files.push_back(listed);
    }
    // The descriptors in the list are in use until the loop ends, so the results are released only
    // here.
    scanner.ReleaseResults(found);
}

void KVFileListDialog::SortBy(int column)
{
    const WaitCursor wait;
    // The list stays frozen while the cells carry sort keys, and must be released again at the
    // end.
    m_list->Freeze(1);
    const int rows = m_list->GetCount();
    const bool byValue = column == Size || column == Date;
    // The row number alone does not identify a file once the list has been sorted; the item data
    // does.
    const auto file = [this](int row) -> KVListedFile& {
        return m_files[static_cast<std::size_t>(m_list->GetItemData(Name, row))];
    };
    // While the list sorts, the cells lead with keys of the files' own values.
    if (byValue)
        for (int row = 0; row < rows; ++row) {
            // A file of 1024 bytes temporarily shows 00000000000000001024 followed by its size
            // text, so equal sizes are still ordered by that text.
            const KVListedFile& listed = file(row);
            m_list->SetItemText(column, row,
                                FileSortKey(column == Size ? listed.size : listed.written) +
                                    (column == Size ? listed.sizeText : listed.writtenText));
        }
    m_list->ToggleSort(column);
    // Sorting has changed which file each row holds, so every text is looked up anew through the
    // item data.
    if (byValue)
        for (int row = 0; row < rows; ++row)
            m_list->SetItemText(column, row, column == Size ? file(row).sizeText : file(row).writtenText);
    m_list->Freeze(0);
}

int KVFileListDialog::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    const int code = notification->GetCode();
    if (item == IDC_FILE_LIST_VIEW && code == kColumnsHeaderClicked) {
        const int column = notification->GetValue();
        // The column number comes from the notification, and only 0 to 4 match a column of this
        // list.
        if (column >= 0 && column < 5)
            SortBy(column);
    } else if (item == IDC_FILE_LIST_CLOSE && code == kButtonClicked) {
        End(item);
        Destroy();
    }
    return 1;
}
