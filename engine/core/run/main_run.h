// What the engine does once its start-up has succeeded: a silent run installs or removes in batch and leaves its
// outcome in the job-status file; an interactive run leads the user through the wizards. Also the default paths of
// the standard directories before a wizard or a batch install, and the report of the checks that scripts record.
#pragma once

#include "foundation/core/containers/list.h"

#include <cstdint>

void MainRun();
std::uint16_t RunSetupWizard();
std::uint16_t RunMasterWizard();
std::uint16_t RunUpdateWizard();
void SetDefaultDirectories();
void SetMasterDefaultDirectories();
void ShowCheckReport();
// The checks named by MW_CHECKS, taking their variables away; 0 when there is nothing to show. A list with a quote
// left open shows nothing and stays.
int CollectCheckItems(KVListLPKVFirst& items);

// What a wizard's end asks of the main run.
enum KVWizardResult : std::uint16_t {
    KVWizardFinished = 1,
    KVWizardCancelled = 2,
    KVWizardMasterChosen = 4663,
    KVWizardEndedAfterRun = 4664,
};
