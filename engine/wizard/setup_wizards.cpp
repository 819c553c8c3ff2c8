#include "engine/wizard/setup_wizards.h"

namespace {

constexpr int kWizardCancelled = 2;

} // namespace

int KVSetupWizard::Run()
{
    return kWizardCancelled;
}

int KVMasterWizard::Run()
{
    return kWizardCancelled;
}

int KVUpdateWizard::Run()
{
    return kWizardCancelled;
}
