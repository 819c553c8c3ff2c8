// What each back end adds to the library's start and release: the registry build keeps no files, the container
// build finds its directories and keeps its loaded trees. Each build links exactly one definition of these.
#pragma once

#include "foundation/core/success.h"

// Before any root is made.
KVSuccess StartConfigurationStorage();
// Writes what the roots hold unsaved, keeping them; 0 when a change since the last release could not be saved.
[[nodiscard]] KVSuccess SaveConfigurationStorage();
// At the release, before the current root finders are deleted, and after them; the second answers 0 when a change
// that the roots held since the last release could not be saved.
void ReleaseConfigurationBeforeRoots();
[[nodiscard]] KVSuccess ReleaseConfigurationAfterRoots();
