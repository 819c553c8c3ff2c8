#include "config/common/root_accessors.h"

#include "config/common/config_trace.h"
#include "config/common/configuration_globals.h"
#include "config/common/configuration_names.h"
#include "config/common/root_finders.h"
#include "config/common/section_finders.h"
#include "foundation/core/text/string.h"

namespace {

// The root section of a finder made for this one question. The finder is held while it answers and deleted
// afterwards unless the answer still uses it.
KVRegisterySection RootSectionOf(KVEntryPointFinder* finder)
{
    if (!finder)
        return KVRegisterySection();
    finder->AddUser();
    KVRegisterySection root = finder->GetRootSection();
    if (finder->RemoveUser())
        delete finder;
    return root;
}

} // namespace

KVRegisterySection KVCfg_GetRootSection()
{
    return KVRegisterySection(new KVConfigRootEntryPointFinder);
}

KVRegisterySection KVCfg_GetGeneralSection()
{
    return RootSectionOf(new KVGeneralEntryPointFinder);
}

KVRegisterySection KVCfg_GetLanguageSection()
{
    return KVCfg_GetGeneralSection().GetSubSection(lpLangSetSection);
}

KVRegisterySection KVCfg_GetDirectoriesSection()
{
    return KVCfg_GetGeneralSection().GetSubSection(lpDirectorySection);
}

KVRegisterySection KVCfg_GetFileNamesSection()
{
    return KVCfg_GetGeneralSection().GetSubSection(lpFileNameSection);
}

KVRegisterySection KVCfg_GetApplicationSection()
{
    return RootSectionOf(new KVApplEntryPointFinder);
}

KVRegisterySection GetApplicationSection()
{
    return KVCfg_GetApplicationSection();
}

KVRegisterySection KVAppl_GetRootSectionFromID(KVApplicationID id)
{
    const KVApplicationNames* application = FindApplication(id);
    if (!application) {
        ConfigTrace("Unknown Application (KVAppl_GetRootSectionFromID l:90)");
        return KVRegisterySection();
    }
    return KVCfg_GetRootSection().GetSubSection(application->m_section);
}

KVRegisterySection KVPrfAppl_GetRootSection()
{
    return KVRegisterySection(new KVAppliRootEntryPointFinder);
}

KVRegisterySection KVPrf_GetRootSection()
{
    return KVRegisterySection(new KVGenPrefRootEntryPointFinder);
}

KVRegisterySection KVPrfGen_GetGeneralSection()
{
    KVRegisterySection general = RootSectionOf(new KVPrf_GeneralEntryPointFinder);
    if (general.IsNull())
        general = KVPrf_GetRootSection().CreateSubSection(lpGeneralSection);
    return general;
}

KVRegisterySection KVPrfGen_GetLanguageSection()
{
    return KVPrfGen_GetGeneralSection().CreateSubSection(lpLangSetSection);
}

KVRegisterySection KVPrfGen_GetDirectoriesSection()
{
    return KVPrfGen_GetGeneralSection().CreateSubSection(lpDirectorySection);
}

KVRegisterySection KVPrfUser_GetRootSection()
{
    return KVRegisterySection(new KVUserRootEntryPointFinder);
}

KVRegisterySection KVPrfUser_GetApplicationSection()
{
    // Before the library knows the application's name there is no section to make it under.
    const KVString* application = Get_GblApplicationName();
    if (!application || application->IsEmpty())
        return KVRegisterySection();
    return KVPrfUser_GetRootSection().CreateSubSection(*application);
}

KVRegisterySection KVPrfUsrAppl_GetGeneralSection()
{
    return KVPrfUser_GetApplicationSection().CreateSubSection(lpGeneralSection);
}

KVRegisterySection KVPrfUsrAppl_GetLanguageSection()
{
    return KVPrfUsrAppl_GetGeneralSection().CreateSubSection(lpLangSetSection);
}

KVRegisterySection KVPrfUsrAppl_GetDirectoriesSection()
{
    return KVPrfUsrAppl_GetGeneralSection().CreateSubSection(lpDirectorySection);
}
