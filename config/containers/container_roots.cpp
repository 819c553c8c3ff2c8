// The roots of the configuration in container files: each root finder loads its file through the process's
// configuration manager, or shares the tree already loaded from it, and hands the tree back, saved when modified,
// when it goes. The users' file keeps one sub-section per user, found through a dictionary from name to number.

#include "config/common/configuration_globals.h"
#include "config/common/configuration_names.h"
#include "config/common/configuration_start.h"
#include "config/common/plateform_reg_info.h"
#include "config/common/root_finders.h"
#include "config/common/root_names.h"
#include "config/common/storage_start.h"
#include "config/containers/configuration_loader.h"
#include "config/containers/configuration_tree.h"
#include "config/containers/tree_section_handle.h"
#include "foundation/core/containers/map.h"
#include "foundation/core/per_process.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr unsigned char Maker[] = "Kelvora";
constexpr unsigned char Configuration[] = "kvconfig";
constexpr unsigned char GeneralPreferences[] = "kvgenprf";
constexpr unsigned char LogPreferences[] = "kvtkrprf";
constexpr char UsersFile[] = "KVUser";
constexpr char UserDictionaryField[] = "UserNameDico";
constexpr char LastUserField[] = "LastUserIDInDico";
constexpr std::int32_t kHighestUserNumber = std::numeric_limits<std::int32_t>::max();

// Set while the process's users' dictionary is one that could not be read whole from its file.
constinit KVProcessSlot<void> g_userDictionaryDamaged;

const char* Text(const unsigned char* name)
{
    return reinterpret_cast<const char*>(name);
}

KVFileDescriptor* FileIn(KVDirectory* directory, const char* name, KVInternalFileType type)
{
    if (!directory || !name || !*name)
        return nullptr;
    return Get_FileSystem()->CreateKVFileDescriptor(directory, name, type);
}

KVFileDescriptor* ConfigurationFile()
{
    return FileIn(FindGlobalConfigDirectory(), Text(lpConfigSectionName), KVFileTypeConfiguration);
}

KVFileDescriptor* GeneralPreferencesFile()
{
    return FileIn(FindGlobalPrefDirectory(), Text(lpGenPrfSectionName), KVFileTypePreferences);
}

KVFileDescriptor* ApplicationFile()
{
    const KVString* name = Get_GblApplicationName();
    return name ? FileIn(FindGlobalPrefDirectory(), *name, KVFileTypePreferences) : nullptr;
}

KVFileDescriptor* UsersFileDescriptor()
{
    return FileIn(FindGlobalPrefDirectory(), UsersFile, KVFileTypePreferences);
}

// Without a manager (before the start, after a start that failed early, or after the release) there is no tree.
KVCfgRootDataSection* LoadTree(KVFileDescriptor* descriptor)
{
    KVConfigurationManager* manager = Get_GlobalConfigurationManager();
    if (!descriptor)
        return nullptr;
    if (!manager) {
        static_cast<void>(Get_FileSystem()->DeleteKVFileDescriptor(descriptor));
        return nullptr;
    }
    auto* loader = new KVCfgOLE2FileLoader(descriptor);
    if (!loader) {
        static_cast<void>(Get_FileSystem()->DeleteKVFileDescriptor(descriptor));
        return nullptr;
    }
    return manager->LoadTree(loader);
}

KVCfgRootDataSection* LoadTree(KVLPFctGetFileDesc (*get)(), void (*set)(KVLPFctGetFileDesc),
                               KVLPFctGetFileDesc standard)
{
    if (!get())
        set(standard);
    if (!Get_GlobalConfigurationManager())
        return nullptr;
    return LoadTree(get()());
}

// A finder saves its tree as it goes, where nobody can be told; a failed save is kept here until the library's
// release answers it.
constinit KVProcessSlot<void> g_saveFailed;

void NoteSave(KVSuccess saved)
{
    if (saved == 0)
        g_saveFailed.Set(&g_saveFailed);
}

// Hands the tree back, saving it when modified. Should the manager be gone already, the tree goes with its last
// finder all the same. A tree that stays loaded keeps what it could not save, for its last finder to try again;
// only the last finder's failure loses changes.
void ReleaseTree(void*& storage)
{
    auto* tree = static_cast<KVCfgRootDataSection*>(storage);
    storage = nullptr;
    if (!tree)
        return;
    const bool last = tree->GetUserCount() < 2;
    KVSuccess saved = 1;
    if (KVConfigurationManager* manager = Get_GlobalConfigurationManager()) {
        saved = manager->ReleaseTree(tree, 1);
    } else {
        saved = tree->SaveIfModified();
        if (tree->RemoveUser())
            delete tree;
    }
    if (last)
        NoteSave(saved);
}

KVRegisterySection TopSectionOf(KVEntryPointFinder* finder, void* storage)
{
    auto* tree = static_cast<KVCfgRootDataSection*>(storage);
    if (!tree)
        return {};
    KVPlateformRegInfo* handle = NewHandleOn(tree);
    if (!handle)
        return {};
    return KVRegisterySection(finder, handle, KVString());
}

std::string Decimal(unsigned long number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu", number);
    return text;
}

// The users' dictionary as it is stored: a count, then each name and number.
bool ReadDictionary(const KVMemory& stored, KVDictionaryULong& dictionary)
{
    KVMemory block(stored);
    block.SetCursor(block.GetHead());
    KVMemoryInputStream stream(&block);
    unsigned long count = 0;
    stream >> count;
    for (unsigned long index = 0; index < count && stream.GetState() == KVVirtualStream::Good; ++index) {
        KVString name;
        unsigned long number = 0;
        stream >> name >> number;
        if (stream.GetState() == KVVirtualStream::Good)
            dictionary.SetAt(name, number);
    }
    return stream.GetState() == KVVirtualStream::Good;
}

bool WriteDictionary(const KVDictionaryULong& dictionary, KVMemory& block)
{
    KVMemoryOutputStream stream(&block);
    stream << static_cast<unsigned long>(dictionary.GetCount());
    for (KVPosition position = dictionary.GetStartPosition(); position;) {
        KVString name;
        unsigned long number = 0;
        dictionary.GetNextAssoc(position, name, number);
        stream << name << number;
    }
    return stream.GetState() == KVVirtualStream::Good;
}

} // namespace

const unsigned char* const lpKelvoraSectionName = Maker;
const unsigned char* const lpConfigSectionName = Configuration;
const unsigned char* const lpGenPrfSectionName = GeneralPreferences;
const unsigned char* const lpKelvoLogSectionName = LogPreferences;

KVConfigRootEntryPointFinder::KVConfigRootEntryPointFinder()
{
    m_storage = LoadTree(Get_GlobalLPFctGetConfigFileDesc, Set_GlobalLPFctGetConfigFileDesc, ConfigurationFile);
}

KVConfigRootEntryPointFinder::~KVConfigRootEntryPointFinder()
{
    ReleaseTree(m_storage);
}

KVRegisterySection KVConfigRootEntryPointFinder::GetTopSection()
{
    return TopSectionOf(this, m_storage);
}

KVGenPrefRootEntryPointFinder::KVGenPrefRootEntryPointFinder()
{
    m_storage = LoadTree(Get_GlobalLPFctGetGenPrfFileDesc, Set_GlobalLPFctGetGenPrfFileDesc, GeneralPreferencesFile);
}

KVGenPrefRootEntryPointFinder::~KVGenPrefRootEntryPointFinder()
{
    ReleaseTree(m_storage);
}

KVRegisterySection KVGenPrefRootEntryPointFinder::GetTopSection()
{
    return TopSectionOf(this, m_storage);
}

KVAppliRootEntryPointFinder::KVAppliRootEntryPointFinder()
{
    m_storage = LoadTree(Get_GlobalLPFctGetAppliFileDesc, Set_GlobalLPFctGetAppliFileDesc, ApplicationFile);
}

// The name before its last dot; a name without one names no file.
KVAppliRootEntryPointFinder::KVAppliRootEntryPointFinder(const KVString& fileName)
{
    const char* text = fileName;
    const char* dot = std::strrchr(text, '.');
    if (!dot || !Get_GlobalConfigurationManager())
        return;
    const KVString base(text, static_cast<unsigned short>(dot - text));
    m_storage = LoadTree(FileIn(FindGlobalPrefDirectory(), base, KVFileTypePreferences));
}

KVAppliRootEntryPointFinder::~KVAppliRootEntryPointFinder()
{
    ReleaseTree(m_storage);
}

KVRegisterySection KVAppliRootEntryPointFinder::GetTopSection()
{
    return TopSectionOf(this, m_storage);
}

KVUserRootEntryPointFinder::KVUserRootEntryPointFinder()
{
    m_storage = LoadTree(Get_GlobalLPFctGetUserFileDesc, Set_GlobalLPFctGetUserFileDesc, UsersFileDescriptor);
}

// The last finder on the users' file writes back the dictionary and the last number given out, when they were read.
KVUserRootEntryPointFinder::~KVUserRootEntryPointFinder()
{
    auto* tree = static_cast<KVCfgRootDataSection*>(m_storage);
    if (tree && tree->GetUserCount() < 2) {
        if (KVDictionaryULong* dictionary = Get_GblUserDico()) {
            // A stored dictionary that could not be read whole stays as it is, rather than losing the names after
            // the damage.
            KVMemory block;
            if (!g_userDictionaryDamaged.Get() && WriteDictionary(*dictionary, block))
                static_cast<void>(tree->SetKVMemoryValue(KVString(UserDictionaryField), block));
            Set_GblUserDico(nullptr);
            g_userDictionaryDamaged.Set(nullptr);
            delete dictionary;
        }
        if (const std::int32_t last = Get_GblLastUserIDInDico(); last >= 0) {
            static_cast<void>(tree->SetLongValue(KVString(LastUserField), static_cast<unsigned long>(last)));
            Set_GblLastUserIDInDico(-1);
        }
    }
    ReleaseTree(m_storage);
}

KVRegisterySection KVUserRootEntryPointFinder::GetTopSection()
{
    KVRegisterySection top = TopSectionOf(this, m_storage);
    if (top.IsNull())
        return top;
    if (Get_GblLastUserIDInDico() < 0) {
        unsigned long last = 0;
        if (top.GetLongValue(KVString(LastUserField), last) == 0)
            last = 0;
        // A number beyond the highest that can be given out leaves none to give.
        Set_GblLastUserIDInDico(static_cast<std::int32_t>(std::min<unsigned long>(last, kHighestUserNumber)));
    }
    if (!Get_GblUserDico()) {
        auto* dictionary = new KVDictionaryULong;
        if (!dictionary)
            return {};
        Set_GblUserDico(dictionary);
        KVMemory stored;
        if (top.GetKVMemoryValue(KVString(UserDictionaryField), stored) == 1 && !ReadDictionary(stored, *dictionary))
            g_userDictionaryDamaged.Set(&g_userDictionaryDamaged);
    }
    const KVString* user = Get_GblUserName();
    if (!user)
        return {};
    unsigned long number = 0;
    if (Get_GblUserDico()->Lookup(*user, number))
        return top.GetSubSection(KVString(Decimal(number).c_str()));
    if (Get_GblLastUserIDInDico() >= kHighestUserNumber)
        return {};
    const std::int32_t next = Get_GblLastUserIDInDico() + 1;
    KVRegisterySection created = top.CreateSubSection(KVString(Decimal(next).c_str()));
    if (created.IsNull())
        return created;
    Get_GblUserDico()->SetAt(*user, static_cast<unsigned long>(next));
    Set_GblLastUserIDInDico(next);
    return created;
}

// The container build keeps no common top above its roots.
KVKelvoraRootEntryPointFinder::KVKelvoraRootEntryPointFinder() = default;
KVKelvoraRootEntryPointFinder::~KVKelvoraRootEntryPointFinder() = default;

KVRegisterySection KVKelvoraRootEntryPointFinder::GetTopSection()
{
    return {};
}

KVRegisterySection KVAppl_GetRootSectionFromName(const KVString& fileName)
{
    return KVRegisterySection(new KVAppliRootEntryPointFinder(fileName));
}

// The user's name stands for the process's own while the user's section is found.
KVRegisterySection KVPrfUser_GetRootSectionFromName(const KVString& userName)
{
    KVString* const previous = Get_GblUserName();
    KVString name(userName);
    Set_GblUserName(&name);
    KVRegisterySection section(new KVUserRootEntryPointFinder);
    Set_GblUserName(previous);
    return section;
}

KVSuccess StartConfigurationStorage()
{
    if (!FindGlobalConfigDirectory() || !FindGlobalPrefDirectory())
        return 0;
    if (Get_GlobalConfigurationManager())
        return 1;
    auto* manager = new KVConfigurationManager;
    if (!manager)
        return 0;
    Set_GlobalConfigurationManager(manager);
    return 1;
}

// A tree dropped with changes it could not save has lost them; one still loaded is given another try.
KVSuccess SaveConfigurationStorage()
{
    KVConfigurationManager* manager = Get_GlobalConfigurationManager();
    const KVSuccess saved = manager ? manager->SaveModifiedTrees() : KVSuccess(1);
    return saved == 1 && g_saveFailed.Get() == nullptr ? 1 : 0;
}

void ReleaseConfigurationBeforeRoots() {}

// The directories given to the library, or found by it, are the library's to delete.
KVSuccess ReleaseConfigurationAfterRoots()
{
    delete Get_GlobalConfigurationManager();
    Set_GlobalConfigurationManager(nullptr);
    KVDirectory* const configuration = Get_GlobalConfigDirectory();
    KVDirectory* const preferences = Get_GlobalPrefDirectory();
    Set_GlobalConfigDirectory(nullptr);
    Set_GlobalPrefDirectory(nullptr);
    KVFileSystem* files = Get_FileSystem();
    if (configuration)
        static_cast<void>(files->DeleteKVDirectory(configuration));
    if (preferences && preferences != configuration)
        static_cast<void>(files->DeleteKVDirectory(preferences));
    const bool saved = g_saveFailed.Get() == nullptr;
    g_saveFailed.Set(nullptr);
    return saved ? 1 : 0;
}
