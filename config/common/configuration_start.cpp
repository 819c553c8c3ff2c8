/*
 * Brings the configuration library up and down for one process. ConfigurationInitialisations opens
 * the storage, keeps a finder for each root, registers the directories, sets the language and
 * security flags and takes the application's names, in an order where later steps read what
 * earlier ones set up. ConfigUserInitialisations adds the user's name and root, and
 * ConfigurationRelease lets go of the finders between the two halves of the storage's release. The
 * results live in the per-process globals and in the language, format and file type objects; a
 * step that answers 0 ends the start and leaves the earlier steps in place.
 */
#include "config/common/configuration_start.h"

#include "config/common/config_trace.h"
#include "config/common/configuration_globals.h"
#include "config/common/configuration_names.h"
#include "config/common/directory_claims.h"
#include "config/common/preference_domains.h"
#include "config/common/root_accessors.h"
#include "config/common/root_finders.h"
#include "config/common/storage_start.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/streams/debug_trace.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/format/format_context.h"
#include "foundation/services/format/locale.h"
#include "platform/win32/win32.h"

#include <new>

namespace {

constexpr const char* kMissingDirectory = "Directory does not exist ";

// Empties the slot before the finder is let go of, so that code running during the delete cannot
// fetch a finder that is going away.
template <typename Finder>
void ReleaseCurrent(Finder* (*get)(), void (*set)(Finder*))
{
    Finder* finder = get();
    set(nullptr);
    // The finder is deleted only when RemoveUser answers true. While sections still use it, it
    // lives on without being the current one. An empty slot is passed over, so a second release
    // does nothing.
    if (finder && finder->RemoveUser())
        delete finder;
}

// The process's current finder of a root is held by the library itself, so that sections made over it and let go
// of again cannot delete it. A finder kept before, by a start that was not released, is let go of.
template <typename Finder>
bool KeepCurrent(Finder* finder, Finder* (*get)(), void (*set)(Finder*))
{
    // The new finder is the caller's argument and so already exists here. The old one is dropped
    // even when the new one is null, which leaves the slot empty.
    ReleaseCurrent(get, set);
    if (!finder)
        return false;
    // This user belongs to the library and is the one that ReleaseCurrent removes.
    finder->AddUser();
    set(finder);
    return true;
}

// Replaces a per-process name, deleting the one held before.
bool ReplaceName(KVString* (*get)(), void (*set)(KVString*), const KVString& text)
{
    // Built before the old name is deleted, so text may refer to the very name being replaced, and
    // a failed allocation leaves the old name in force.
    KVString* name = new (std::nothrow) KVString(text);
    if (!name)
        return false;
    delete get();
    set(name);
    return true;
}

// Deleting null does nothing and the slot is emptied afterwards, so this may run when no name was
// set, or twice.
void DeleteName(KVString* (*get)(), void (*set)(KVString*))
{
    delete get();
    set(nullptr);
}

// How one entry of "Directories" finds its path.
enum class DirectoryRule {
    ValueOrName, // the "Directory" value when it exists, else the sub-section's "Name" under the product directory
    Work,        // no section: "Work" under the product directory
    Name,        // the sub-section must exist; its "Name" under the product directory
    ValueOrApplication, // the "Directory" value when it exists, else the application directory
};

struct DirectoryEntry {
    // Null only for the entry with the Work rule, which needs no section; other code must test it
    // before using it as text.
    const unsigned char* m_section;
    KVInternalDirectoryId m_id;
    DirectoryRule m_rule;
};

// True means that the start may go on, which includes an entry without a "Name" that claims
// nothing; false ends the start.
bool RegisterDirectory(const KVRegisterySection& directories, const DirectoryEntry& entry, KVDirectory* application)
{
    // Must come before the lookup below, since this entry has no section name to look up.
    if (entry.m_rule == DirectoryRule::Work)
        return ClaimInternalSubDirectory(KVString(NameText(lpWorkDirName)), entry.m_id) == 1;

    const KVRegisterySection section = directories.GetSubSection(entry.m_section);
    KVDirectory stored;
    // The section is asked only when it exists. Any answer but 1 counts as no value and leads to
    // the rule's fallback.
    const bool hasValue = !section.IsNull() && section.GetKVDirectoryValue(lpDirKVDirectoryField, stored) == 1;
    if (entry.m_rule == DirectoryRule::ValueOrApplication) {
        // A missing section is no error under this rule: "Help" without a section, or without a
        // "Directory" value, gets the application directory.
        if (ClaimInternalDirectory(hasValue ? &stored : application, entry.m_id) == 1)
            return true;
        ConfigTrace(kMissingDirectory, NameText(entry.m_section));
        return false;
    }
    if (entry.m_rule == DirectoryRule::ValueOrName && hasValue) {
        // A stored directory that cannot be claimed ends the start; "Name" is not tried as a
        // second choice.
        if (ClaimInternalDirectory(&stored, entry.m_id) == 1)
            return true;
        ConfigTrace(kMissingDirectory, NameText(entry.m_section));
        return false;
    }
    if (section.IsNull()) {
        if (entry.m_rule == DirectoryRule::ValueOrName)
            ConfigTrace(kMissingDirectory, NameText(entry.m_section));
        // A missing section fails under both remaining rules, but only ValueOrName writes a trace
        // line for it.
        return false;
    }
    KVString name;
    // An absent "Name" is tolerated: nothing is claimed, and the closing trace shows the entry as
    // " not set!!!".
    if (section.GetStringValue(lpDirNameField, name) == 0)
        return true;
    if (ClaimInternalSubDirectory(name, entry.m_id) == 1)
        return true;
    ConfigTrace(kMissingDirectory, name);
    return false;
}

KVSuccess RegisterConfigurationDirectories()
{
    const KVRegisterySection directories = KVCfg_GetDirectoriesSection();
    if (directories.IsNull())
        return 0;
    const KVLent<KVDirectory> application(Get_FileSystem()->CreateKVDirectory(KVInternalDirectoryApplication));
    if (!application)
        return 0;

    // The product directory stands first because the Work and Name entries after it are placed
    // below it. Moving it down would resolve them before it is claimed.
    const DirectoryEntry entries[] = {
        {lpLocalKelvoDirSection, KVInternalDirectoryProduct, DirectoryRule::ValueOrName},
        {nullptr, KVInternalDirectoryWork, DirectoryRule::Work},
        {lpSetUpDirSection, KVInternalDirectorySetUp, DirectoryRule::Name},
        {lpScriptsDirSection, KVInternalDirectoryScripts, DirectoryRule::ValueOrApplication},
        {lpLocalDataDirSection, KVInternalDirectoryLocalData, DirectoryRule::Name},
        {lpUserLibDirSection, KVInternalDirectoryUserLibrary, DirectoryRule::ValueOrApplication},
        {lpDocumentDirSection, KVInternalDirectoryDocuments, DirectoryRule::ValueOrApplication},
        {lpZEPDirSection, KVInternalDirectoryQueryDocuments, DirectoryRule::ValueOrApplication},
        {lpUnivDirSection, KVInternalDirectoryUniverses, DirectoryRule::ValueOrApplication},
        {lpHelpDirSection, KVInternalDirectoryHelp, DirectoryRule::ValueOrApplication},
        {lpLanguageDirSection, KVInternalDirectoryLanguage, DirectoryRule::ValueOrApplication},
        {lpTemplateDirSection, KVInternalDirectoryTemplates, DirectoryRule::ValueOrApplication},
        {lpSharedDataDirSection, KVInternalDirectorySharedData, DirectoryRule::ValueOrApplication},
    };
    // The first entry that fails ends the loop; directories claimed before it are not taken back.
    for (const DirectoryEntry& entry : entries) {
        if (!RegisterDirectory(directories, entry, application.get()))
            return 0;
    }
    // A second pass, run only when every entry was accepted, reads the paths back, so the trace
    // shows what was really registered.
    for (const DirectoryEntry& entry : entries) {
        const KVString path = GetInternalDirectory(entry.m_id);
        ConfigTrace(entry.m_section ? NameText(entry.m_section) : NameText(lpWorkDirSection), " - ",
                    path.IsEmpty() ? KVString(" not set!!!") : path);
    }
    return 1;
}

// A value of the general preferences' "Language Settings" when it can be read there, else the product
// configuration's.
bool ReadLanguageValue(const KVRegisterySection& preferences, const KVRegisterySection& configuration,
                       const unsigned char* field, unsigned long& value)
{
    // The fallback works field by field: with only "LanguageId" in the preferences, the number
    // comes from there and both names from the product configuration.
    return (!preferences.IsNull() && preferences.GetLongValue(field, value) == 1) ||
           configuration.GetLongValue(field, value) == 1;
}

bool ReadLanguageValue(const KVRegisterySection& preferences, const KVRegisterySection& configuration,
                       const unsigned char* field, KVString& value)
{
    return (!preferences.IsNull() && preferences.GetStringValue(field, value) == 1) ||
           configuration.GetStringValue(field, value) == 1;
}

KVSuccess SetCurrentLanguage()
{
    const KVRegisterySection configuration = KVCfg_GetLanguageSection();
    // The product configuration's section is required even when the preferences could supply every
    // value.
    if (configuration.IsNull())
        return 0;
    const KVRegisterySection preferences = KVPrfGen_GetLanguageSection();
    KVLanguageContext* context = Get_LanguageContext();
    if (!context)
        return 0;

    unsigned long id = 0;
    if (!ReadLanguageValue(preferences, configuration, lpLangIDField, id))
        return 0;
    // Each value goes into the context as soon as it is read, so a failure further down leaves the
    // context partly changed.
    context->SetId(static_cast<std::int32_t>(id));
    KVString postfix;
    if (!ReadLanguageValue(preferences, configuration, lpShortNameField, postfix))
        return 0;
    context->SetPostfix(postfix);
    KVString longName;
    if (!ReadLanguageValue(preferences, configuration, lpLongNameField, longName))
        return 0;
    context->SetLongName(longName);

    const KVRegisterySection language = KVCfg_GetDirectoriesSection().GetSubSection(lpLanguageDirSection);
    KVDirectory stored;
    // Here the "Directory" value is required; the application directory that RegisterDirectory
    // falls back to is not used.
    if (language.IsNull() || language.GetKVDirectoryValue(lpDirKVDirectoryField, stored) == 0)
        return 0;
    KVDirectory* directory = Get_FileSystem()->CreateKVDirectory(stored);
    if (!directory)
        return 0;
    // The context receives the pointer itself, and this method does not release it. It is still
    // used below for the trace.
    context->SetDirectory(directory);

    KVString path;
    static_cast<void>(directory->GetFullPath(path));
    ConfigTrace("Language Id:", static_cast<long>(id), " / postfix:", postfix, " / long name:", longName, " / dir - ",
                path);
    return 1;
}

KVSuccess StartFormatting()
{
    // A context made before, by the application, is replaced rather than lost.
    if (Get_FormatContext())
        static_cast<void>(FormatRelease());
    // Both the answer and the context are tested, because the next step sets the locale on that
    // context.
    if (FormatInitialisations(1) == 0 || !Get_FormatContext())
        return 0;
    Get_FormatContext()->SetLocale(Get_Locale());
    return 1;
}

// The name comes from the "ShortName" field of the configuration, not from m_shortName in the
// application table, so a changed configuration changes it.
KVSuccess TakeApplicationName()
{
    const KVRegisterySection application = KVCfg_GetApplicationSection();
    KVString shortName;
    if (application.IsNull() || application.GetStringValue(lpShortNameField, shortName) == 0)
        return 0;
    return ReplaceName(Get_GblApplicationName, Set_GblApplicationName, shortName) ? 1 : 0;
}

// The placement flags in their stored order.
constexpr const unsigned char* const* kSecurityFields[] = {&lpKorvelLsiField, &lpPdacLsiField, &lpSdacLsiField,
                                                           &lpKVMainKeyField};

// Only the first letter counts: "Shared" and "s" are shared, "Local" is not.
bool IsShared(const KVString& value)
{
    return value[0] == 'S' || value[0] == 's';
}

} // namespace

// Returns at the first step that fails and undoes nothing itself. Starting again replaces the
// finders and names kept by an earlier try.
KVSuccess ConfigurationInitialisations(unsigned short applicationId)
{
    if (StartConfigurationStorage() == 0)
        return 0;
    if (!KeepCurrent(new KVConfigRootEntryPointFinder, KVConfigRootEntryPointFinder::Get_m_lpConfigRootEPF,
                     KVConfigRootEntryPointFinder::Set_m_lpConfigRootEPF))
        return 0;
    // Registers the preferences directory before the finder of the general preferences is made.
    if (SetInternalSubDirectory(KVString(NameText(lpKelvoraSectionName)), KVInternalDirectoryPreferences) == 0) {
        ConfigTrace(kMissingDirectory, NameText(lpKelvoraSectionName));
        return 0;
    }
    // The answer is dropped on purpose: the start goes on without a trace.
    static_cast<void>(TraceInitialisations());
    if (!KeepCurrent(new KVGenPrefRootEntryPointFinder, KVGenPrefRootEntryPointFinder::Get_m_lpGenPrefRootEPF,
                     KVGenPrefRootEntryPointFinder::Set_m_lpGenPrefRootEPF))
        return 0;
    // The language comes second because it also reads the preferences, whose finder was kept just
    // above; it is not tried when a directory fails.
    if (RegisterConfigurationDirectories() == 0 || SetCurrentLanguage() == 0)
        return 0;
    KV_SetSecurityFlags();

    // The number is checked only here, so an unknown one such as 8 is refused after the
    // directories, language and security flags have been set.
    const KVApplicationNames* application = FindApplication(applicationId);
    if (!application) {
        ConfigTrace("Unknown Application (ConfigurationInitialisation l:404)");
        return 0;
    }
    if (!ReplaceName(Get_GblApplicationSectionName, Set_GblApplicationSectionName,
                     KVString(NameText(application->m_section))))
        return 0;
    if (StartFormatting() == 0 || TakeApplicationName() == 0)
        return 0;
    if (!KeepCurrent(new KVAppliRootEntryPointFinder, KVAppliRootEntryPointFinder::Get_m_lpAppliRootEPF,
                     KVAppliRootEntryPointFinder::Set_m_lpAppliRootEPF))
        return 0;
    // Comes last, so the trace switches of the configuration take effect only for a start that got
    // through every step.
    ConfigurationInitTraceRelease();
    return 1;
}

// May be called again for another user: both the name and the finder are replaced. The name is
// stored first and stays set even when a later step fails.
KVSuccess ConfigUserInitialisations(const KVString& userName)
{
    if (!ReplaceName(Get_GblUserName, Set_GblUserName, userName))
        return 0;
    if (!KeepCurrent(new KVUserRootEntryPointFinder, KVUserRootEntryPointFinder::Get_m_lpUserRootEPF,
                     KVUserRootEntryPointFinder::Set_m_lpUserRootEPF))
        return 0;
    return KVPrfUsr_Init();
}

KVSuccess ConfigurationSave()
{
    return SaveConfigurationStorage();
}

// Releases the user's finder and name too, which does nothing when ConfigUserInitialisations never
// ran. A failed format release does not stop the rest; the answer is that of the last storage
// step.
KVSuccess ConfigurationRelease()
{
    static_cast<void>(FormatRelease());
    ReleaseConfigurationBeforeRoots();
    ReleaseCurrent(KVConfigRootEntryPointFinder::Get_m_lpConfigRootEPF,
                   KVConfigRootEntryPointFinder::Set_m_lpConfigRootEPF);
    ReleaseCurrent(KVGenPrefRootEntryPointFinder::Get_m_lpGenPrefRootEPF,
                   KVGenPrefRootEntryPointFinder::Set_m_lpGenPrefRootEPF);
    ReleaseCurrent(KVAppliRootEntryPointFinder::Get_m_lpAppliRootEPF,
                   KVAppliRootEntryPointFinder::Set_m_lpAppliRootEPF);
    ReleaseCurrent(KVUserRootEntryPointFinder::Get_m_lpUserRootEPF, KVUserRootEntryPointFinder::Set_m_lpUserRootEPF);
    DeleteName(Get_GblUserName, Set_GblUserName);
    return ReleaseConfigurationAfterRoots();
}

void ConfigurationInitTraceRelease()
{
    KVDebugTrace* trace = Get_DebugTrace();
    if (!trace)
        return;
    // Both traces are switched off first, so a missing section or value leaves them off.
    trace->SetReleaseTrace(0);
    trace->SetDebugTrace(0);
    const KVRegisterySection general = KVCfg_GetGeneralSection();
    unsigned long on = 0;
    if (general.IsNull() || general.GetLongValue(KVString(config_names::kReleaseTrace), on) == 0)
        return;
    if (on == 1) {
        trace->SetReleaseTrace(1);
        ConfigTrace("TRACE TEXT RELEASE ............ On!\n");
    }
    // The variable still holds the "RMV ON" number, so the read must succeed before it is
    // compared; otherwise a 1 from there would switch on the debug trace.
    if (general.GetLongValue(KVString(config_names::kDebugTrace), on) == 1 && on == 1) {
        trace->SetDebugTrace(1);
        ConfigTrace("TRACE TEXT DEBUG ............ On!\n");
    }
}

KVSuccess CopyDirectoryValue(KVInternalDirectoryId from, KVInternalDirectoryId to)
{
    const KVLent<KVDirectory> directory(Get_FileSystem()->CreateKVDirectory(from));
    if (!directory)
        return 0;
    static_cast<void>(SetInternalDirectory(directory.get(), to));
    return 1;
}

void KV_SetSecurityFlags()
{
    const KVRegisterySection security = KVCfg_GetRootSection().GetSubSection(lpSecuritySection);
    KVFileTypeRegistry* registry = Get_FileTypeRegistry();
    if (security.IsNull() || !registry)
        return;
    // The order must match the first three names in kSecurityFields, as the loop pairs them by
    // index; index 3 has no pointer here and goes through the registry's setter.
    std::int32_t* const flags[] = {&registry->m_productFileFlag, &registry->m_personalAccountFlag,
                                   &registry->m_sharedAccountFlag};
    for (std::size_t index = 0; index < std::size(kSecurityFields); ++index) {
        KVString value;
        // The first field that cannot be read ends the loop. With the second one missing, only
        // m_productFileFlag is updated and the others keep their former values.
        if (security.GetStringValue(*kSecurityFields[index], value) == 0)
            return;
        const std::int32_t shared = IsShared(value) ? 1 : 0;
        if (index < std::size(flags))
            *flags[index] = shared;
        else
            registry->SetSecurityDomainFlag(shared);
    }
}

void KV_SetKorvelSecurity(KVBool shared)
{
    KVRegisterySection security = KVCfg_GetRootSection().GetSubSection(lpSecuritySection);
    // A missing section is not created; the call then changes nothing.
    if (security.IsNull())
        return;
    if (security.SetStringValue(lpKorvelLsiField, KVString(shared ? "Shared" : "Local")) == 1) {
        if (KVFileTypeRegistry* registry = Get_FileTypeRegistry())
            registry->SetSecurityDomainFlag(shared ? 1 : 0);
    }
}

namespace {

// Keeps the directory after the first successful search. A failed search stores null, so the next
// call searches again.
KVDirectory* FindOnFirstNeed(KVDirectory* (*get)(), void (*set)(KVDirectory*))
{
    if (!get())
        set(FindSetUpDirectory());
    return get();
}

} // namespace

KVDirectory* FindGlobalConfigDirectory()
{
    return FindOnFirstNeed(Get_GlobalConfigDirectory, Set_GlobalConfigDirectory);
}

KVDirectory* FindGlobalPrefDirectory()
{
    return FindOnFirstNeed(Get_GlobalPrefDirectory, Set_GlobalPrefDirectory);
}

KVDirectory* FindSetUpDirectory()
{
    char path[MAX_PATH + 1] = "";
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    // The system call answers 0 on failure and the needed size when the buffer is too small, so a
    // length of MAX_PATH or more means that path holds no usable text.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    KVString iniFile(path);
    // A Windows directory at a drive's root already ends in a backslash; "C:\WINDOWS" gets one and
    // becomes "C:\WINDOWS\kv4.ini".
    if (iniFile[iniFile.GetLength() - 1] != '\\')
        iniFile += '\\';
    iniFile += "kv4.ini";

    char installation[MAX_PATH] = "";
    // The default is empty, so 0 covers a missing file, section or key and an empty value alike.
    // There is no fallback in these cases.
    if (GetPrivateProfileStringA("Kelvora", "Setup", "", installation, MAX_PATH, iniFile) == 0)
        return nullptr;
    KVFileSystem* files = Get_FileSystem();
    KVLent<KVDirectory> base(files->CreateKVDirectoryFromPath(KVString(installation), 0));
    // The application directory steps in only when an installation path was given but no directory
    // could be made from it.
    if (!base)
        base.reset(files->CreateKVDirectory(KVInternalDirectoryApplication));
    if (!base)
        return nullptr;
    // Makes a new object on each call, so the configuration and preference slots do not share one.
    // The caller takes charge of it.
    return files->CreateKVDirectory(base.get(), NameText(lpSetUpDirName));
}
