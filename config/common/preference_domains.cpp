/*
 * Reads and writes single settings of the preference and product sections, and turns stored
 * directories into registered ones or new instances. Reads and writes on a null section fail with
 * 0, so a missing section ends in a fallback, a null or a 0. One table ties each user directory's
 * id to its sub-section and serves both the start-up registration and a later change. The help
 * lookup goes from a number to a base name, adds the language postfix and makes a descriptor in
 * the configured help directory.
 */
#include "config/common/preference_domains.h"

#include "config/common/config_trace.h"
#include "config/common/configuration_names.h"
#include "config/common/directory_claims.h"
#include "config/common/root_accessors.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file_system.h"

#include <algorithm>
#include <span>

namespace {

// Ties the id under which a directory is registered to the sub-section that stores it; the same
// sub-section name is looked up in the user's, the application's and the product's sections.
struct UserDirectory {
    KVInternalDirectoryId m_id;
    const unsigned char* m_section;
};

// The user's directories, in the order in which they are registered.
std::span<const UserDirectory> UserDirectoryTable()
{
    static const UserDirectory table[] = {
        {KVInternalDirectoryUserLibrary, lpUserLibDirSection}, {KVInternalDirectoryDocuments, lpDocumentDirSection},
        {KVInternalDirectoryUniverses, lpUnivDirSection},      {KVInternalDirectoryTemplates, lpTemplateDirSection},
        {KVInternalDirectoryScripts, lpScriptsDirSection},     {KVInternalDirectoryQueryDocuments, lpZEPDirSection},
    };
    return table;
}

// Creates rather than looks up, so even a read of the user's choice can make the section. A null
// root gives a null section.
KVRegisterySection UserDirectories()
{
    return KVPrfUser_GetRootSection().CreateSubSection(lpDirectorySection);
}

// The directory stored in the sub-section of a "Directories" section, when it still exists.
bool ReadExisting(const KVRegisterySection& directories, const unsigned char* section, KVDirectory& directory)
{
    const KVRegisterySection entry = directories.GetSubSection(section);
    // The KVDirectory output picks the overload that fails for a directory that is gone, so a
    // stale path counts as no choice and the caller moves on to its next source.
    return !entry.IsNull() && entry.GetKVDirectoryValue(lpDirKVDirectoryField, directory) == 1;
}

KVDirectory* ConfiguredDirectory(const unsigned char* section)
{
    KVDirectory stored;
    if (!ReadExisting(KVCfg_GetDirectoriesSection(), section, stored))
        return nullptr;
    return Get_FileSystem()->CreateKVDirectory(stored);
}

KVRegisterySection OldPrintFont(const KVRegisterySection& user)
{
    return user.GetSubSection(KVString(config_names::kOldPrintFont));
}

} // namespace

KVSuccess KVPrfUsr_Init()
{
    const KVLent<KVDirectory> application(Get_FileSystem()->CreateKVDirectory(KVInternalDirectoryApplication));
    if (!application)
        return 0;
    const KVRegisterySection configured = KVCfg_GetDirectoriesSection();
    if (configured.IsNull())
        return 0;

    for (const UserDirectory& entry : UserDirectoryTable()) {
        KVDirectory chosen;
        // The first hit wins. Its registration result is ignored, so a refused choice does not
        // stop the remaining directories, whereas a refused default below ends the whole run.
        if (ReadExisting(UserDirectories(), entry.m_section, chosen) ||
            ReadExisting(KVPrfUsrAppl_GetDirectoriesSection(), entry.m_section, chosen)) {
            static_cast<void>(ReplaceClaimedDirectory(&chosen, entry.m_id));
            continue;
        }
        if (!ReadExisting(configured, entry.m_section, chosen))
            chosen = *application;
        // Entries registered before a failure stay registered: if the third one fails, the first
        // two remain and the last three are not tried.
        if (ReplaceClaimedDirectory(&chosen, entry.m_id) == 0) {
            ConfigTrace("Directory does not exist ", NameText(entry.m_section));
            return 0;
        }
    }
    return 1;
}

KVSuccess KVPrfUsrAppl_SetDirectory(const KVDirectory& directory, KVInternalDirectoryId id, KVSession*)
{
    const auto table = UserDirectoryTable();
    const auto entry = std::ranges::find(table, id, &UserDirectory::m_id);
    KVRegisterySection directories = UserDirectories();
    if (entry == table.end() || directories.IsNull())
        return 0;
    KVRegisterySection section = directories.CreateSubSection(entry->m_section);
    if (section.IsNull() || section.SetKVDirectoryValue(lpDirKVDirectoryField, directory) == 0)
        return 0;
    // The value is already stored here, so a 0 from the registration does not mean that the
    // setting was left unchanged.
    KVDirectory registered(directory);
    return ReplaceClaimedDirectory(&registered, id);
}

KVSuccess KVPrfUser_GetLastOpenDocFileDescList(KVListLPKVFirst& descriptors)
{
    const KVString* user = Get_GblUserName();
    if (!user)
        return 1;
    const KVRegisterySection application = KVPrfUser_GetApplicationSection();
    KVMemory block;
    if (application.IsNull() || application.GetKVMemoryValue(KVString(config_names::kLastOpenDocs), block) == 0)
        return 0;

    // The stream reads from the block's cursor, which must stand at the start, where the setter
    // wrote the count.
    block.SetCursor(block.GetHead());
    KVMemoryInputStream stream(&block);
    long count = 0;
    stream >> count;
    if (stream.GetState() != KVVirtualStream::Good || count < 0)
        return 0;
    // The stored count is not trusted: every descriptor must be read whole from the block.
    KVListLPKVFirst read;
    KVFileSystem* files = Get_FileSystem();
    for (long index = 0; index < count; ++index) {
        KVFileDescriptor* descriptor = files->CreateKVFileDescriptor(KVFileDescriptor());
        if (descriptor)
            stream >> *descriptor;
        // With a count of 3 and a block that ends inside the second descriptor, that one is
        // deleted first, then the first one from the local list; the caller's list is still
        // untouched.
        if (!descriptor || stream.GetState() != KVVirtualStream::Good || !read.AddTail(descriptor)) {
            files->DeleteKVFileDescriptor(descriptor);
            for (KVPosition position = read.GetHeadPosition(); position;)
                files->DeleteKVFileDescriptor(static_cast<KVFileDescriptor*>(read.GetNext(position)));
            return 0;
        }
    }
    descriptors.RemoveAll();
    descriptors.AddTail(&read);
    return 1;
}

KVSuccess KVPrfUser_SetLastOpenDocFileDescList(const KVListLPKVFirst& descriptors)
{
    if (!Get_GblUserName())
        return 1;
    KVRegisterySection application = KVPrfUser_GetApplicationSection();
    if (application.IsNull())
        return 0;
    KVMemory block;
    KVMemoryOutputStream stream(&block);
    // The count goes first and as a long because the getter reads a long and then that many
    // descriptors; the two must change together.
    stream << static_cast<long>(descriptors.GetCount());
    for (KVPosition position = descriptors.GetHeadPosition(); position;)
        stream << *static_cast<const KVFileDescriptor*>(descriptors.GetNext(position));
    if (stream.GetState() != KVVirtualStream::Good)
        return 0;
    return application.SetKVMemoryValue(KVString(config_names::kLastOpenDocs), block);
}

KVBool KVPrfUsr_GetOldPrintFontSection()
{
    KVRegisterySection user = KVPrfUser_GetRootSection();
    if (user.IsNull())
        return KVFalse;
    KVRegisterySection font = OldPrintFont(user);
    if (font.IsNull()) {
        font = user.CreateSubSection(KVString(config_names::kOldPrintFont));
        // The switch is a field with the same name as its section. If the section could not be
        // made, this write fails harmlessly and the answer is still off.
        static_cast<void>(font.SetLongValue(KVString(config_names::kOldPrintFont), 0));
        return KVFalse;
    }
    unsigned long on = 0;
    return font.GetLongValue(KVString(config_names::kOldPrintFont), on) == 1 && on != 0 ? KVTrue : KVFalse;
}

void KVPrfUsr_SetOldPrintFontSection(KVBool on)
{
    KVRegisterySection font = OldPrintFont(KVPrfUser_GetRootSection());
    if (!font.IsNull())
        static_cast<void>(font.SetLongValue(KVString(config_names::kOldPrintFont), on ? 1 : 0));
}

void GetPresentLanguageList(KVListKVString& languages)
{
    const KVRegisterySection installed = KVCfg_GetLanguageSection();
    if (!installed.IsNull())
        installed.GetSubSectionList(languages);
}

void SetLanguageAs(const KVString& language)
{
    const KVRegisterySection chosen = KVCfg_GetLanguageSection().GetSubSection(language);
    KVRegisterySection current = KVPrfGen_GetLanguageSection();
    if (chosen.IsNull() || current.IsNull())
        return;
    unsigned long id = 0;
    KVString postfix;
    // A missing id becomes 0 and a missing short name an empty text, and both are still written,
    // so that nothing of the previous language stays beside the new name.
    if (chosen.GetLongValue(lpLangIDField, id) == 0)
        id = 0;
    if (chosen.GetStringValue(lpShortNameField, postfix) == 0)
        postfix.Empty();
    static_cast<void>(current.SetLongValue(lpLangIDField, id));
    static_cast<void>(current.SetStringValue(lpShortNameField, postfix));
    static_cast<void>(current.SetStringValue(lpLongNameField, language));
}

KVDirectory* KV_GetCurrLangDir()
{
    return ConfiguredDirectory(lpLanguageDirSection);
}

KVDirectory* KV_GetCurrHelpDir()
{
    return ConfiguredDirectory(lpHelpDirSection);
}

KVFileDescriptor* KV_GetFileDescFromCurrLang(const KVString& baseName, KVInternalFileType type,
                                             const KVDirectory& directory)
{
    // With the base name "guide" and the postfix "FR" the file name becomes "guideFR".
    KVString name(baseName);
    name += GetLanguagePostfix();
    return Get_FileSystem()->CreateKVFileDescriptor(&directory, name, type);
}

KVFileDescriptor* KV_GetHelpFileDescFromID(unsigned long helpNumber)
{
    constexpr unsigned long kLastApplicationHelp = 5, kFirstNamedHelp = 0x1001;
    // The low 16 bits play no part in the choice: 0x00050010 gives 5, the application's help;
    // 0x10010002 gives 0x1001, looked up as a field named by that number; 0x00060000 gives 6,
    // which lies between the two ranges and finds nothing.
    const unsigned long high = helpNumber >> 16;
    KVString baseName;
    bool found = false;
    if (high <= kLastApplicationHelp) {
        found = KVCfg_GetApplicationSection().GetStringValue(lpShortNameField, baseName) == 1;
    } else if (high >= kFirstNamedHelp) {
        KVString field;
        field.SetNumber(high);
        found = KVCfg_GetGeneralSection().GetSubSection(lpHelpFileNameSection).GetStringValue(field, baseName) == 1;
    }
    if (!found)
        return nullptr;
    // Stays alive until the descriptor has been made from it in the return below.
    const KVLent<KVDirectory> help(KV_GetCurrHelpDir());
    if (!help)
        return nullptr;
    return KV_GetFileDescFromCurrLang(baseName, KVFileTypeHelp, *help);
}
