#include "engine/core/setup_options.h"

#include "engine/actions/file_names.h"
#include "engine/actions/file_paths.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/memory.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_descriptor.h"
#include "foundation/services/files/file_types.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"

#include <array>
#include <cstring>

namespace {

constinit KVProcessSlot<KVSetupOptions> g_setupOptions;

// Searched in this order.
constexpr std::array<KVOptionRow, 17> kOptions{{
    {KVOptionId::Full, "FULL", KVOptionNoParameter},
    {KVOptionId::Full, "F", KVOptionNoParameter},
    {KVOptionId::Remove, "REMOVE", KVOptionNoParameter},
    {KVOptionId::Directory, "DIRECTORY", KVOptionPathParameter},
    {KVOptionId::Directory, "D", KVOptionPathParameter},
    {KVOptionId::AddPackage, "ADDPACK", KVOptionPackageParameter},
    {KVOptionId::RemovePackage, "REMOVEPACK", KVOptionPackageParameter},
    {KVOptionId::Share, "SHARE", KVOptionNoParameter},
    {KVOptionId::Master, "MASTER", KVOptionNoParameter},
    {KVOptionId::Silent, "S", KVOptionNoParameter},
    {KVOptionId::Silent, "SILENT", KVOptionNoParameter},
    {KVOptionId::AppPath, "APPPATH", KVOptionPathParameter},
    {KVOptionId::Release, "R", KVOptionNoParameter},
    {KVOptionId::Release, "RELEASE", KVOptionNoParameter},
    {KVOptionId::Language, "LANG", KVOptionLanguageParameter},
    {KVOptionId::Language, "LANGUAGE", KVOptionLanguageParameter},
    {KVOptionId::Skip, "SKIP", KVOptionNoParameter},
}};

constexpr std::uint16_t kTokenGrowBy = 8;

bool IsLeader(char ch)
{
    return ch == '-' || ch == '/' || ch == '\\';
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

} // namespace

KVSetupOptions* Get_SetupOptions()
{
    return g_setupOptions.Get();
}

bool IsSilentRun()
{
    const KVSetupOptions* options = Get_SetupOptions();
    return options && options->IsSilent();
}

void Set_SetupOptions(KVSetupOptions* options)
{
    g_setupOptions.Set(options);
}

KVOptionError::KVOptionError(const KVSetupOptions* source, std::int32_t code, const KVString& token)
    : KVError(source, code, 0), m_token(token)
{
}

KVString KVOptionError::GetMessageText() const
{
    int id = MSG_OPTION_UNKNOWN;
    if (GetCode() == KVOptionPackageParameter)
        id = MSG_OPTION_NO_PACKAGE;
    else if (GetCode() == KVOptionPathParameter)
        id = MSG_OPTION_NO_PATH;
    KVString text;
    text.SPrintf(LoadResourceString(id), m_token);
    return text;
}

KVSetupOptions::KVSetupOptions(const char* commandLine) : m_ownsTokens(1)
{
    Tokenize(commandLine);
}

KVSetupOptions::KVSetupOptions(std::uint16_t count, char** tokens) : m_tokenCount(count), m_tokens(tokens) {}

KVSetupOptions::~KVSetupOptions()
{
    if (!m_ownsTokens || !m_tokens)
        return;
    for (std::uint16_t index = 0; index < m_tokenCount; ++index)
        KVFreeCounted(m_tokens[index]);
    KVFreeCounted(m_tokens);
}

// A token ends at a blank or tab outside double quotes. The quote characters themselves are dropped wherever they
// stand, so that a path quoted in part ("C:\"My Dir"\App") keeps its other characters; an unclosed quote runs to the
// end of the text.
void KVSetupOptions::Tokenize(const char* text)
{
    if (!text)
        return;
    const char* start = text;
    while (*start) {
        const char* end = start;
        bool quoted = false;
        for (; *end && (quoted || !IsBlank(*end)); ++end)
            if (*end == '"')
                quoted = !quoted;
        if (end != start && !AddToken(start, end))
            return;
        if (!*end)
            return;
        start = end + 1;
    }
}

bool KVSetupOptions::AddToken(const char* begin, const char* end)
{
    if (m_tokenCount == UINT16_MAX)
        return false;
    if (m_tokenCount == m_tokenCapacity) {
        const std::uint16_t capacity =
            static_cast<std::uint16_t>(std::min<unsigned>(m_tokenCapacity + kTokenGrowBy, UINT16_MAX));
        auto** grown = static_cast<char**>(KVAllocCounted(sizeof(char*) * capacity));
        if (!grown)
            return false;
        if (m_tokens) {
            std::memcpy(grown, m_tokens, sizeof(char*) * m_tokenCount);
            KVFreeCounted(m_tokens);
        }
        m_tokens = grown;
        m_tokenCapacity = capacity;
    }
    auto* token = static_cast<char*>(KVAllocCounted(static_cast<std::size_t>(end - begin) + 1));
    if (!token)
        return false;
    char* out = token;
    for (const char* in = begin; in != end; ++in)
        if (*in != '"')
            *out++ = *in;
    *out = '\0';
    m_tokens[m_tokenCount++] = token;
    return true;
}

KVOptionError* KVSetupOptions::ScanOptions()
{
    if (!m_tokens)
        return nullptr;
    for (std::uint16_t index = 0; index < m_tokenCount; ++index) {
        char* token = m_tokens[index];
        if (!IsLeader(token[0]) || token[1] == '\0')
            continue;
        CharUpperA(token);
        const KVOptionRow* row = FindOption(token + 1);
        if (!row)
            return new KVOptionError(this, KVOptionError::kUnknownOption, token);
        if (row->parameter == KVOptionNoParameter) {
            ApplyOption(row->id, nullptr);
            continue;
        }
        if (index + 1 >= m_tokenCount)
            return new KVOptionError(this, row->parameter, token);
        ApplyOption(row->id, m_tokens[++index]);
    }
    return nullptr;
}

const KVOptionRow* KVSetupOptions::FindOption(const char* name) const
{
    for (const KVOptionRow& row : kOptions)
        if (lstrcmpA(row.name, name) == 0)
            return &row;
    return nullptr;
}

void KVSetupOptions::ApplyOption(KVOptionId id, const char* parameter)
{
    switch (id) {
    case KVOptionId::Full:
        m_full = 1;
        break;
    case KVOptionId::Remove:
        m_remove = 1;
        break;
    case KVOptionId::Directory:
        m_directory = parameter;
        break;
    case KVOptionId::AddPackage:
        m_packagesToAdd.AddTail(KVString(parameter));
        break;
    case KVOptionId::RemovePackage:
        m_packagesToRemove.AddTail(KVString(parameter));
        break;
    case KVOptionId::Share:
        m_shared = 1;
        break;
    case KVOptionId::Master:
        m_master = 1;
        break;
    case KVOptionId::Silent:
        m_silent = 1;
        break;
    case KVOptionId::AppPath: {
        KVString path(parameter);
        // A drive alone means its root, not the drive's current directory.
        if (path.GetLength() == 2 && path[1] == ':')
            path += '\\';
        ExpandToLongPath(path);
        // On Win32s the media directory is used in its 8.3 form, as every path is there.
        ToShortPathOnWin32s(path);
        KVDirectory application;
        application.m_descriptor.m_path.m_fullPath = path;
        static_cast<void>(ReplaceInternalDirectory(&application, KVInternalDirectoryApplication));
        break;
    }
    case KVOptionId::Release:
        m_release = 1;
        break;
    case KVOptionId::Language:
        m_language = parameter;
        break;
    case KVOptionId::Skip:
        m_skip = 1;
        break;
    }
}

KVSuccess KVSetupOptions::KVDump(KVVirtualOutputStream&, int)
{
    return 1;
}
