// The registry keeps no files and loads nothing: the start has nothing to find, and the release deletes the names
// that the start took from the configuration.
#include "config/common/configuration_globals.h"
#include "config/common/root_finders.h"
#include "config/common/storage_start.h"
#include "foundation/core/text/string.h"

KVSuccess StartConfigurationStorage()
{
    return 1;
}

void ReleaseConfigurationBeforeRoots()
{
    delete Get_GblApplicationSectionName();
    Set_GblApplicationSectionName(nullptr);
    delete Get_GblApplicationName();
    Set_GblApplicationName(nullptr);
}

// The registry keeps each value as it is written; there is nothing left to save.
KVSuccess SaveConfigurationStorage()
{
    return 1;
}

KVSuccess ReleaseConfigurationAfterRoots()
{
    return 1;
}
