// The wizards of a setup run: the new-install wizard, its variant for a master product and the update wizard. Each
// builds its pages when it runs, shows them modally, deletes them whatever the result and answers the wizard's end
// code. A wizard counts the steps that the user has taken forward, which the pages show in the caption.
#pragma once

#include "gui/framework/wizard/wizard.h"

#include <cstdint>
#include <vector>

class KVClientProfilePage;
class KVComponentsPage;
class KVDirectoryPage;
class KVIntroPage;
class KVSecurityDomainPage;
class KVSecurityFilesPage;
class KVSetupProfilePage;
class KVSharedDirectoryPage;
class KVSharedModePage;
class KVSummaryPage;
class KVUserInfoPage;
class KVWorkstationPage;

// The pages a wizard has; null where it has none of that kind.
struct KVSetupPages {
    KVIntroPage* intro = nullptr;
    KVUserInfoPage* userInfo = nullptr;
    KVWorkstationPage* workstation = nullptr;
    KVClientProfilePage* clientProfile = nullptr;
    KVSharedModePage* sharedMode = nullptr;
    KVSetupProfilePage* setupProfile = nullptr;
    KVSecurityDomainPage* securityDomain = nullptr;
    KVSecurityFilesPage* securityFiles = nullptr;
    KVDirectoryPage* directory = nullptr;
    KVSharedDirectoryPage* sharedDirectory = nullptr;
    KVComponentsPage* components = nullptr;
    KVSummaryPage* summary = nullptr;
};

// The pages that can follow the setup type, in the order in which they are visited.
enum class KVRoutePage { SecurityDomain, SecurityFiles, Directory, SharedDirectory, Components };

// Which pages follow the setup type: a master installation goes through the directory page and the shared-directory
// page, a custom setup through the security pages that are wanted; the package tree ends a custom setup. A page that
// the wizard lacks is passed over, so that the route goes on to what would follow it.
struct KVRouteChoice {
    bool master = false;
    bool custom = false;
    bool securityDomain = false;
    bool securityFiles = false;
};
std::vector<KVRoutePage> RouteAfterSetupType(const KVRouteChoice& choice, const KVSetupPages& pages);

class KVSetupWizardBase : public KVWizardDialog {
public:
    KVSetupWizardBase();

    int GoNext() override;
    int GoBack() override;

    std::int32_t GetStep() const { return m_step; }
    const KVSetupPages& GetPages() const { return m_pages; }
    KVWizardPage* GetRoutePage(KVRoutePage page) const;

protected:
    // Adds a page that the wizard owns until its run ends.
    template <typename Page>
    Page* Make(Page*& slot, unsigned short sideImage);
    void DeletePages();
    // Runs modally and deletes the pages; the end code.
    short RunAndDelete();

    KVSetupPages m_pages;

private:
    std::vector<KVWizardPage*> m_owned;
    std::int32_t m_step = 0;
};

class KVSetupWizard : public KVSetupWizardBase {
public:
    short Run() override;
    int Notify(KVControlNotification* notification) override;
};

class KVMasterWizard : public KVSetupWizard {
public:
    short Run() override;
};

class KVUpdateWizard : public KVSetupWizardBase {
public:
    short Run() override;
};

// Asks whether to go on with the setup unless the run has committed; true when the user wants to stay.
bool KeepWizardOpen();
