/*
 * Gives the process one slot for the application name and one for the user name; callers treat a
 * null user name as no user.
 */
#include "config/common/root_finders.h"

#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVString> g_applicationName;
constinit KVProcessSlot<KVString> g_userName;

} // namespace

KVString* Get_GblApplicationName()
{
    return g_applicationName.Get();
}

void Set_GblApplicationName(KVString* name)
{
    g_applicationName.Set(name);
}

KVString* Get_GblUserName()
{
    return g_userName.Get();
}

void Set_GblUserName(KVString* name)
{
    g_userName.Set(name);
}
