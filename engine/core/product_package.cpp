#include "engine/core/product_package.h"

void KVProductPackage::WriteLogLine(const KVString&)
{
    // No install log is opened yet, so there is nowhere to write.
}
