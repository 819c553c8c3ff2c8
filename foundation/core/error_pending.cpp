// Stands in for the error list until it lands: no process has a list, so nothing is attached.
#include "foundation/core/first.h"

KVFirst::~KVFirst() = default;

void KVFirst::RemoveError() {}

std::int32_t KVFirst::GetErrorCode() const
{
    return -2;
}

KVError* KVFirst::GetError() const
{
    return nullptr;
}
