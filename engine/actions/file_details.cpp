#include "engine/actions/file_details.h"

#include "engine/actions/setup_action.h"
#include "engine/core/run/engine_startup.h"
#include "foundation/services/files/file_descriptor.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"

#include <string>
#include <vector>

namespace {

// The version resource of a file, read once.
class VersionBlock {
public:
    explicit VersionBlock(const char* path)
    {
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(path, &handle);
        if (size == 0)
            return;
        m_bytes.resize(size);
        if (!GetFileVersionInfoA(path, 0, size, m_bytes.data()))
            m_bytes.clear();
    }

    // Language in the low word, code page in the high word, for every translation.
    std::vector<DWORD> Translations()
    {
        void* data = nullptr;
        UINT length = 0;
        if (m_bytes.empty() || !VerQueryValueA(m_bytes.data(), "\\VarFileInfo\\Translation", &data, &length))
            return {};
        const DWORD* first = static_cast<const DWORD*>(data);
        return std::vector<DWORD>(first, first + length / sizeof(DWORD));
    }

    // An entry of the string table of the first translation.
    bool FirstString(const char* entry, std::string& value)
    {
        const std::vector<DWORD> translations = Translations();
        if (translations.empty())
            return false;
        char query[64];
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\%s", LOWORD(translations[0]), HIWORD(translations[0]), entry);
        void* data = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(m_bytes.data(), query, &data, &length) || !data)
            return false;
        value = static_cast<const char*>(data);
        return true;
    }

private:
    std::vector<unsigned char> m_bytes;
};

unsigned short CharsetMessage(unsigned codePage)
{
    constexpr struct {
        unsigned codePage;
        unsigned short message;
    } table[] = {{0, MSG_CHARSET_ANY},         {932, MSG_CHARSET_JAPANESE}, {949, MSG_CHARSET_KOREAN},
                 {950, MSG_CHARSET_CHINESE},   {1200, MSG_CHARSET_UNICODE}, {1250, MSG_CHARSET_CENTRAL_EUROPEAN},
                 {1251, MSG_CHARSET_CYRILLIC}, {1252, MSG_CHARSET_WESTERN}, {1253, MSG_CHARSET_GREEK},
                 {1254, MSG_CHARSET_TURKISH},  {1255, MSG_CHARSET_HEBREW},  {1256, MSG_CHARSET_ARABIC}};
    for (const auto& row : table)
        if (row.codePage == codePage)
            return row.message;
    return MSG_UNKNOWN;
}

std::string LanguageName(DWORD language)
{
    char name[128] = {};
    VerLanguageNameA(language, name, sizeof name);
    return name;
}

bool LastWrite(const char* path, FILETIME& time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    time = data.ftLastWriteTime;
    return true;
}

std::string ShortDateAndTime(const FILETIME& time, const char* between)
{
    FILETIME local;
    SYSTEMTIME system;
    FileTimeToLocalFileTime(&time, &local);
    FileTimeToSystemTime(&local, &system);
    char date[64] = {};
    char clock[64] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &system, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &system, nullptr, clock, sizeof clock);
    return std::string(date) + between + clock;
}

} // namespace

std::uint32_t GetFileSizeByName(const KVString& path)
{
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    const DWORD size = GetFileSize(file, nullptr);
    CloseHandle(file);
    return size == INVALID_FILE_SIZE ? 0 : size;
}

int GetFileVersionText(const KVString& path, KVString& version)
{
    std::string text;
    if (!VersionBlock(path).FirstString("FileVersion", text))
        return 0;
    version = text.c_str();
    return 1;
}

void GetFileLanguageNames(const KVString& path, KVString& names)
{
    std::string joined;
    for (const DWORD translation : VersionBlock(path).Translations())
        joined += (joined.empty() ? "" : " - ") + LanguageName(LOWORD(translation));
    if (joined.empty())
        LoadMessageText(MSG_UNKNOWN, names);
    else
        names = joined.c_str();
}

void GetFileCharsetNames(const KVString& path, KVString& names)
{
    KVString joined;
    for (const DWORD translation : VersionBlock(path).Translations()) {
        KVString name;
        LoadMessageText(CharsetMessage(HIWORD(translation)), name);
        if (!joined.IsEmpty())
            joined += " - ";
        joined += name;
    }
    if (joined.IsEmpty())
        LoadMessageText(MSG_UNKNOWN, joined);
    names = joined;
}

void GetFileDetails(const KVFileDescriptor* descriptor, KVString& name, KVString& size, KVString& date,
                    KVString& version)
{
    size.Empty();
    date.Empty();
    version.Empty();
    if (!descriptor)
        return;
    const KVString path = descriptor->FullPath();
    const int slash = path.ReverseFind('\\');
    name = slash >= 0 ? path.Mid(static_cast<unsigned short>(slash + 1)) : path;
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME written;
    if (GetFileTime(file, nullptr, nullptr, &written))
        date = ShortDateAndTime(written, "   ").c_str();
    const DWORD bytes = GetFileSize(file, nullptr);
    CloseHandle(file);
    if (bytes != INVALID_FILE_SIZE)
        FormatSize(bytes, size, 0);
    static_cast<void>(GetFileVersionText(path, version));
}

void FormatFileVersionInfo(const KVString& path, KVString& text)
{
    VersionBlock block(path);
    KVString label;
    LoadMessageText(MSG_FILE_VERSION, label);
    std::string version;
    block.FirstString("FileVersion", version);
    std::string out = std::string(label) + " " + version;
    bool first = true;
    for (const DWORD translation : block.Translations()) {
        out += (first ? "    -  " : " , ") + LanguageName(LOWORD(translation));
        first = false;
    }
    FILETIME written;
    if (LastWrite(path, written)) {
        LoadMessageText(MSG_FILE_DATE, label);
        out += "\r\n" + std::string(label) + "  " + ShortDateAndTime(written, " ");
    }
    text = out.c_str();
}

int IsSameInstalledFile(const KVString& pathA, const KVString& pathB, std::uint32_t size)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    WIN32_FILE_ATTRIBUTE_DATA b;
    if (!GetFileAttributesExA(pathA, GetFileExInfoStandard, &a) ||
        !GetFileAttributesExA(pathB, GetFileExInfoStandard, &b))
        return 0;
    if (size == 0)
        size = a.nFileSizeLow;
    if (a.nFileSizeHigh != 0 || b.nFileSizeHigh != 0 || a.nFileSizeLow != size || b.nFileSizeLow != size)
        return 0;
    if (CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) != 0)
        return 0;
    KVString versionA;
    KVString versionB;
    GetFileVersionText(pathA, versionA);
    GetFileVersionText(pathB, versionB);
    return versionA == versionB ? 1 : 0;
}

void FormatCopyError(std::uint32_t code, KVString& text)
{
    constexpr struct {
        std::uint32_t code;
        unsigned short message;
    } table[] = {{VIF_SRCOLD, MSG_COPY_SOURCE_OLDER},
                 {VIF_DIFFLANG, MSG_COPY_OTHER_LANGUAGE},
                 {VIF_DIFFCODEPG, MSG_COPY_OTHER_CODE_PAGE},
                 {VIF_WRITEPROT, MSG_COPY_WRITE_PROTECTED},
                 {VIF_FILEINUSE, MSG_COPY_IN_USE},
                 {VIF_SHARINGVIOLATION, MSG_COPY_IN_USE},
                 {VIF_OUTOFSPACE, MSG_COPY_OUT_OF_SPACE},
                 {VIF_ACCESSVIOLATION, MSG_COPY_ACCESS_VIOLATION},
                 {VIF_CANNOTCREATE, MSG_COPY_CANNOT_CREATE},
                 {VIF_CANNOTDELETE, MSG_COPY_CANNOT_DELETE},
                 {VIF_CANNOTDELETECUR, MSG_COPY_CANNOT_DELETE},
                 {VIF_CANNOTRENAME, MSG_COPY_CANNOT_RENAME},
                 {VIF_OUTOFMEMORY, MSG_COPY_OUT_OF_MEMORY},
                 {VIF_CANNOTREADSRC, MSG_COPY_CANNOT_READ_SOURCE},
                 {VIF_CANNOTREADDST, MSG_COPY_CANNOT_READ_TARGET}};
    const long number = static_cast<long>(code);
    for (const auto& row : table) {
        if (row.code == code) {
            LoadMessageText(row.message, text);
            text.SPrintf("%x (%l).", number);
            return;
        }
    }
    KVString format;
    LoadMessageText(MSG_COPY_ERROR_OTHER, format);
    text.SPrintf(format, number);
}
