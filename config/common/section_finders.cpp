#include "config/common/section_finders.h"

#include "config/common/configuration_globals.h"
#include "config/common/configuration_names.h"
#include "config/common/root_finders.h"
#include "foundation/core/text/string.h"

#include <new>

KVGeneralEntryPointFinder::KVGeneralEntryPointFinder() : KVEntryPointFinder(new KVConfigRootEntryPointFinder) {}

KVRegisterySection KVGeneralEntryPointFinder::GetRootSection()
{
    return GetParentSection().GetSubSection(lpGeneralSection);
}

KVApplEntryPointFinder::KVApplEntryPointFinder() : KVEntryPointFinder(new KVConfigRootEntryPointFinder) {}

KVRegisterySection KVApplEntryPointFinder::GetRootSection()
{
    if (!Get_GblApplicationSectionName()) {
        KVString* name = new (std::nothrow) KVString(config_names::kFallbackApplicationSection);
        if (!name)
            return KVRegisterySection();
        Set_GblApplicationSectionName(name);
    }
    KVEntryPointFinder* parent = GetParentEntryPointFinder();
    if (!parent)
        return KVRegisterySection();
    return parent->GetRootSection().GetSubSection(*Get_GblApplicationSectionName());
}

KVPrf_GeneralEntryPointFinder::KVPrf_GeneralEntryPointFinder() : KVEntryPointFinder(new KVGenPrefRootEntryPointFinder)
{
}

KVRegisterySection KVPrf_GeneralEntryPointFinder::GetRootSection()
{
    return GetParentSection().CreateSubSection(lpGeneralSection);
}
