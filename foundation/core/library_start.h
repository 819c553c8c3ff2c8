// The start and stop of the foundation library. Every application starts it once per process, giving its id, before
// it uses anything else of the library, and stops it at its end. A second application of the family is refused
// while one is active, except that application 5 may run beside any other.
#pragma once

#include "foundation/core/success.h"

// Makes the per-process parts of the library in their fixed order. A refused start shows a box and answers 0; a
// failed step answers 0 and leaves the parts made before it for LibraryRelease.
KVSuccess LibraryInitialisations(int applicationId, int extra);
// Deletes every part that is there and clears the active application.
void LibraryRelease();
