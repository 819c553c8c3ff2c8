// The update wizard's one page: the packages that can be added, the installed packages that can be removed, the
// drives that the change uses and the installation's directories. Install and Remove run at once and leave the user
// on the page; the page also changes the shared settings, takes the products from another installation kit, or
// switches to another installation.
#pragma once

#include "engine/wizard/pages/components_page.h"

// Keeps the run's shared directories and the four security locations (true for shared) where later runs read them:
// each directory that is set under its own section of the configuration's directories, the locations in its
// "Security" section. A master installation writes its settings file instead.
void StoreSharedSettings(const bool shared[4]);

class KVSummaryPage : public KVComponentsPage {
public:
    KVSummaryPage();

    int OnInitDialog() override;
    void OnEnter(int how) override;
    int CanFinish() override;
    int Notify(KVControlNotification* notification) override;
    // The caption is always the setup's title.
    void UpdateCaption() override;

    KVCheckTreeList* GetRemovalTree() const { return m_removal; }

private:
    void FillRemovalTree();
    void AddInstalled(KVPackage* package, std::int32_t parent);
    void RebuildRemoveList();
    void OnRemovalCheckChanged(std::int32_t item);
    void UpdateRunButtons();
    // Runs the install or the removal with the wizard out of the way; the page is entered again unless the run ended
    // the wizard.
    void RunNow(bool install);
    void ChangeDirectories();
    void UseOtherSource();
    void UseOtherInstallation();
    void ShowDestination();

    KVCheckTreeList* m_removal = nullptr;
    std::vector<KVPackage*> m_removalPackages;
    KVPushButton* m_install = nullptr;
    KVPushButton* m_remove = nullptr;
    KVPushButton* m_otherSource = nullptr;
    KVStaticText* m_destination = nullptr;
};
