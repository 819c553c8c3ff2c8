// Every registry call of the back end passes its result through here, so that a failure can be traced with where it
// happened. The result comes back unchanged.
#pragma once

#include "platform/win32/win32.h"

#include <source_location>

LONG KVRegistryResult(LONG result, std::source_location where = std::source_location::current());
