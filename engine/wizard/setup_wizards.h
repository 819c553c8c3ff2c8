// The wizards of a setup run: the new-install wizard, the master-installation wizard and the update wizard. Run
// answers the wizard's end code. Until their pages are there, each ends at once as if cancelled, without a window.
#pragma once

#include "foundation/core/first.h"

class KVSetupWizard : public KVFirst {
public:
    virtual int Run();
};

class KVMasterWizard : public KVFirst {
public:
    virtual int Run();
};

class KVUpdateWizard : public KVFirst {
public:
    virtual int Run();
};
