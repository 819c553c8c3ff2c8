// The engine's start-up after the application has its libraries, options, language and GUI: the keyword registry,
// the platform information, the setup context, what a previous installation left (its installed description and
// stored settings), the predefined variables and the products described on the media. Also the message library's
// loading and release, the release of the engine's per-process records at shut-down and the size texts of the
// disk-space question.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVCommandTarget;
class KVDirectory;
class KVFileDescriptor;
class KVLibrary;

// 1 when the main run may follow.
int EngineStartup(KVCommandTarget* root, int value);
// 1 when at least one product was added to the setup context.
int LoadProductDescriptions(const KVDirectory* directory);
// 1 when the product was added; the descriptor passes to it, or back to the file-system manager.
int LoadProductDescription(const KVDirectory* directory, KVFileDescriptor* descriptor);

void LoadMessageLibrary(KVSuccess& result);
void ReleaseMessageLibrary();
KVLibrary* Get_MessageLibrary();
void Set_MessageLibrary(KVLibrary* library);
// The configuration writes what a run changed in it as it is released: on Win32s that is when its files are saved.
// 0 when a change could not be saved.
[[nodiscard]] KVSuccess SaveAndReleaseConfiguration();
void ReleaseEngineRecords();

// Up to 1000 the number itself; above, the thousands, a blank and the rest in three digits. With the unit, the
// number in the message that names the unit.
void FormatSize(std::uint32_t value, KVString& text, int withUnit);

// What the start-up does with the configuration of an earlier installation.
enum class KVPreviousRecord : int {
    Use = 0,
    // It names an installation that this run could not read: released now, deleted once a new install starts.
    Defer = 1,
    Forget = 2,
    // It names a place that is there with no description left in it: what a removal leaves when it is ended after
    // its description went and before its record did. The start-up finishes that removal.
    FinishRemoval = 3,
};
// The place is reachable when the recorded directory is there, or is gone from a parent that is there; a
// description is left when the setup directory there holds one, readable or not.
KVPreviousRecord DecidePreviousRecord(bool installedFound, bool directoryFound, bool recordNamesDirectory,
                                      bool placeReachable, bool descriptionLeft);

// 1 when the start-up has finished a removal that an earlier run was ended in.
int HasFinishedRemoval();

// A stored installation that could not be read: its configuration tree goes only when a new install really starts.
int IsForgettingDeferred();
void ForgetDeferredInstallation();

void ShowStartupDialog(KVCommandTarget* root, int value);
void CloseStartupDialog();
