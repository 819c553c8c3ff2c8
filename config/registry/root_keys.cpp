// The roots of the configuration in the registry: keys under the family's own key in HKEY_LOCAL_MACHINE, opened when
// they exist and created when they do not.

#include "config/common/plateform_reg_info.h"
#include "config/common/root_finders.h"
#include "config/common/root_names.h"
#include "config/registry/registry_result.h"
#include "platform/win32/handles.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr REGSAM Access = KEY_READ | KEY_WRITE;
constexpr char SoftwareKey[] = "Software";
constexpr char ApplicationSuffix[] = " Appl Prefs";
constexpr char UserSuffix[] = " User Prefs";
// An application's key keeps only this much of its name.
constexpr unsigned short ApplicationNameLength = 8;

const char* MakerKey()
{
    return reinterpret_cast<const char*>(lpKelvoraSectionName);
}

UniqueKey OpenKey(HKEY parent, const char* name)
{
    UniqueKey key;
    KVRegistryResult(RegOpenKeyExA(parent, name, 0, Access, key.Receive()));
    return key;
}

// A key made for a root carries its own name as its class.
UniqueKey OpenOrCreateKey(HKEY parent, const char* name)
{
    UniqueKey key;
    KVRegistryResult(RegCreateKeyExA(parent, name, 0, const_cast<char*>(name), REG_OPTION_NON_VOLATILE, Access, nullptr,
                                     key.Receive(), nullptr));
    return key;
}

KVRegisterySection TopSectionOver(KVEntryPointFinder* finder, UniqueKey key)
{
    if (!key)
        return {};
    auto* handle = new KVPlateformRegInfo(key.Get());
    if (!handle)
        return {};
    static_cast<void>(key.Release());
    return KVRegisterySection(finder, handle, KVString());
}

// Software, the maker and the root, each opened; when any is missing, the three again, created where needed.
KVRegisterySection RootSection(KVEntryPointFinder* finder, const char* rootName)
{
    for (auto open : {OpenKey, OpenOrCreateKey}) {
        const UniqueKey software = open(HKEY_LOCAL_MACHINE, SoftwareKey);
        const UniqueKey maker = software ? open(software.Get(), MakerKey()) : UniqueKey();
        UniqueKey root = maker ? open(maker.Get(), rootName) : UniqueKey();
        if (root)
            return TopSectionOver(finder, std::move(root));
    }
    return {};
}

} // namespace

KVConfigRootEntryPointFinder::KVConfigRootEntryPointFinder() = default;
KVConfigRootEntryPointFinder::~KVConfigRootEntryPointFinder() = default;

KVRegisterySection KVConfigRootEntryPointFinder::GetTopSection()
{
    return RootSection(this, reinterpret_cast<const char*>(lpConfigSectionName));
}

KVGenPrefRootEntryPointFinder::KVGenPrefRootEntryPointFinder() = default;
KVGenPrefRootEntryPointFinder::~KVGenPrefRootEntryPointFinder() = default;

KVRegisterySection KVGenPrefRootEntryPointFinder::GetTopSection()
{
    return RootSection(this, reinterpret_cast<const char*>(lpGenPrfSectionName));
}

KVAppliRootEntryPointFinder::KVAppliRootEntryPointFinder() = default;
KVAppliRootEntryPointFinder::~KVAppliRootEntryPointFinder() = default;

// Until start-up has read the application's name there is no key to name, and none is made.
KVRegisterySection KVAppliRootEntryPointFinder::GetTopSection()
{
    const KVString* const application = Get_GblApplicationName();
    if (!application)
        return {};
    KVString name(*application);
    if (name.GetLength() > ApplicationNameLength)
        name.ReduceLength(ApplicationNameLength);
    name += ApplicationSuffix;
    return RootSection(this, name);
}

KVUserRootEntryPointFinder::KVUserRootEntryPointFinder() = default;
KVUserRootEntryPointFinder::~KVUserRootEntryPointFinder() = default;

KVRegisterySection KVUserRootEntryPointFinder::GetTopSection()
{
    const KVString* const user = Get_GblUserName();
    if (!user)
        return {};
    KVString name(*user);
    name += UserSuffix;
    return RootSection(this, name);
}

KVKelvoraRootEntryPointFinder::KVKelvoraRootEntryPointFinder() = default;
KVKelvoraRootEntryPointFinder::~KVKelvoraRootEntryPointFinder() = default;

// Looks only: a missing maker key gives a null section and is not made.
KVRegisterySection KVKelvoraRootEntryPointFinder::GetTopSection()
{
    UniqueKey maker;
    {
        const UniqueKey software = OpenKey(HKEY_LOCAL_MACHINE, SoftwareKey);
        if (software)
            maker = OpenKey(software.Get(), MakerKey());
    }
    return TopSectionOver(this, std::move(maker));
}

// By name, the name used as given: no suffix is added, and nothing is created.
KVRegisterySection KVAppl_GetRootSectionFromName(const KVString& name)
{
    const KVRegisterySection maker(new KVKelvoraRootEntryPointFinder);
    return maker.GetSubSection(name);
}

KVRegisterySection KVPrfUser_GetRootSectionFromName(const KVString& userName)
{
    const KVRegisterySection maker(new KVKelvoraRootEntryPointFinder);
    return maker.GetSubSection(userName);
}
