#include "config/common/directory_claims.h"

#include "foundation/core/per_process.h"
#include "foundation/core/text/string.h"

#include <array>
#include <new>

namespace {

// Room for every id that the library registers.
constexpr int kClaimedIds = KVInternalDirectoryQueryDocuments + 1;

// The paths this library registered last in the process, by id; empty where it registered none. The record stays
// from the first registration until the library is unloaded, because the foundation library keeps the paths that
// long too.
struct Claims {
    std::array<KVString, kClaimedIds> m_paths;
};

constinit KVProcessSlot<Claims> g_claims;

// Deletes the record of the process that unloads the library.
struct ClaimsOwner {
    ~ClaimsOwner()
    {
        delete g_claims.Get();
        g_claims.Set(nullptr);
    }
} g_claimsOwner;

bool InRange(KVInternalDirectoryId id)
{
    return id >= 0 && id < kClaimedIds;
}

void Remember(KVInternalDirectoryId id)
{
    if (!InRange(id))
        return;
    Claims* claims = g_claims.Get();
    if (!claims) {
        claims = new (std::nothrow) Claims;
        if (!claims)
            return;
        g_claims.Set(claims);
    }
    claims->m_paths[id] = GetInternalDirectory(id);
}

bool IsOurs(KVInternalDirectoryId id)
{
    const Claims* claims = g_claims.Get();
    if (!claims || !InRange(id) || claims->m_paths[id].IsEmpty())
        return false;
    return claims->m_paths[id] == GetInternalDirectory(id);
}

} // namespace

KVSuccess ClaimInternalDirectory(KVDirectory* directory, KVInternalDirectoryId id)
{
    if (SetInternalDirectory(directory, id) == 0) {
        if (!directory || !IsOurs(id) || ReplaceInternalDirectory(directory, id) == 0)
            return 0;
    }
    Remember(id);
    return 1;
}

KVSuccess ClaimInternalSubDirectory(const KVString& name, KVInternalDirectoryId id)
{
    if (SetInternalSubDirectory(name, id) == 0)
        return 0;
    Remember(id);
    return 1;
}

KVSuccess ReplaceClaimedDirectory(KVDirectory* directory, KVInternalDirectoryId id)
{
    if (ReplaceInternalDirectory(directory, id) == 0)
        return 0;
    Remember(id);
    return 1;
}
