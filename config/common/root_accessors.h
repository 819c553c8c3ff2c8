// The ready-made ways into the configuration: the top of each root and the fixed sections under them. Each call
// makes a new finder that the returned section and everything reached from it share, so the section may be kept as
// long as the caller likes. A section missing along the way gives a null section; "created when absent" means that
// the missing sections are made on the way.
#pragma once

#include "config/common/application_table.h"
#include "config/common/registery_section.h"
#include "config/common/root_finders.h"

class KVString;

// The product configuration: its top, "General" and the sections under "General" (none is created).
KVRegisterySection KVCfg_GetRootSection();
KVRegisterySection KVCfg_GetGeneralSection();
KVRegisterySection KVCfg_GetLanguageSection();
KVRegisterySection KVCfg_GetDirectoriesSection();
KVRegisterySection KVCfg_GetFileNamesSection();
// The running application's section of the product configuration.
KVRegisterySection KVCfg_GetApplicationSection();
KVRegisterySection GetApplicationSection();
// The section of an application of the family; a null section for an id that is not one.
KVRegisterySection KVAppl_GetRootSectionFromID(KVApplicationID id);

// Preferences of the running application, the general preferences and their "General" (created when absent).
KVRegisterySection KVPrfAppl_GetRootSection();
KVRegisterySection KVPrf_GetRootSection();
KVRegisterySection KVPrfGen_GetGeneralSection();
KVRegisterySection KVPrfGen_GetLanguageSection();
KVRegisterySection KVPrfGen_GetDirectoriesSection();

// The current user's preferences: a null section while no user name is set. The application's part of them and
// the sections under it are created when absent, but only once the application's name is known.
KVRegisterySection KVPrfUser_GetRootSection();
KVRegisterySection KVPrfUser_GetApplicationSection();
KVRegisterySection KVPrfUsrAppl_GetGeneralSection();
KVRegisterySection KVPrfUsrAppl_GetLanguageSection();
KVRegisterySection KVPrfUsrAppl_GetDirectoriesSection();
