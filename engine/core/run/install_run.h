// The install run and the remove run: the checks before an install, the directories, configuration and install log
// of a run, the action phases of the selected packages under the progress window, and what the end of a run records
// in the product being installed and in the configuration. Also the profile variables that scripts read, the
// process's progress window and the ordering of the lists by install order.
#pragma once

#include "foundation/core/containers/list.h"

// 1 when the install may start; 0 after the check that failed has shown its message.
int PrepareInstall(int makeRemoveList);
// 1 for success; 0 for failure or cancellation. With removal, the remove list runs first.
int RunInstall(int withRemoval);
// 1 once every package of the remove list was removed; 0 when the run could not start or a package stayed.
int RunRemove();
void SetProfileVariables();
void ShowProgress(unsigned long range, int buttonEnabled, unsigned short message);
// Whether the window was cancelled; 0 without one.
int CloseProgress();
// A new list of the same packages by install order; equal orders keep their order when descending and are reversed
// when ascending. The caller deletes the old list.
KVListLPKVFirst* SortPackageList(const KVListLPKVFirst& list, int descending);
int EndOfInstall();
