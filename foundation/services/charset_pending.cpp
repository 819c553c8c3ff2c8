// Stands in for the character-set manager until it lands: there is nothing to make or delete.
#include "foundation/services/charset_pending.h"

KVSuccess CharsetInitialisations()
{
    return 1;
}

void CharsetRelease() {}
