// The start and stop of the character-set manager, called by the library's start and stop.
#pragma once

#include "foundation/core/success.h"

KVSuccess CharsetInitialisations();
void CharsetRelease();
