// The two pages on which the user sets the install directories: the directory page of the new-install wizards,
// which checks the destination and the shared data before the wizard goes on, and the page on which a master
// installation sets the directories that its workstations propose. While the user types a destination, the
// directories beneath the old one move with it. Either page may be the last one, whose Finish runs the install.
#pragma once

#include "engine/wizard/pages/setup_page.h"

class KVDirectory;
class KVEditText;
class KVGroupBox;
class KVPushButton;

class KVDirectoryPage : public KVSetupPage {
public:
    KVDirectoryPage();

    int OnInitDialog() override;
    void OnEnter(int how) override;
    int CanGoNext() override;
    int CanFinish() override;
    int Notify(KVControlNotification* notification) override;

    // Lets the user choose a folder for the edit: previous is its text before, chosen the folder taken; false when
    // the chooser was cancelled.
    virtual bool Browse(KVEditText* edit, KVString& previous, KVString& chosen);
    virtual void OnDestinationChanged(const KVString& before, const KVString& after);
    virtual void OnSharedDataChanged(const KVString& before, const KVString& after);
    virtual int BindItems();

protected:
    // The two edits' texts from the run's directories, in the set that the shared flag picks.
    virtual void FillEdits();
    void Hide(bool shared);
    void ShowDirectoryList(int title, bool defaults);
    void EditChanged(KVEditText* edit, KVString& previous, bool destination);

    KVStaticText* m_texts[5] = {};
    KVEditText* m_destination = nullptr;
    KVEditText* m_sharedData = nullptr;
    KVPushButton* m_browseDestination = nullptr;
    KVPushButton* m_browseSharedData = nullptr;
    KVPushButton* m_further = nullptr;
    KVGroupBox* m_group = nullptr;
    // A text that no path begins with, until the edits are filled.
    KVString m_previousDestination = "\\\\\\";
    KVString m_previousSharedData = "\\\\\\";
    int m_filledShared = -1;

private:
    bool Ask(int message, const KVString& path, int title);
    int Check();
    bool TakeOverMaster(const KVString& destination);
};

class KVSharedDirectoryPage : public KVDirectoryPage {
public:
    KVSharedDirectoryPage();

    int OnInitDialog() override;
    void OnEnter(int how) override;
    void OnLeave(int) override {}
    int CanGoNext() override;
    int CanFinish() override;
    int Notify(KVControlNotification* notification) override;
    void OnDestinationChanged(const KVString& before, const KVString& after) override;

protected:
    void FillEdits() override;
};

// Puts newBase in place of oldBase at the start of the text, each taken with a trailing backslash, when the text
// begins with it (letter case included); true when it did.
bool MoveUnder(KVString& text, const KVString& oldBase, const KVString& newBase);
// The directory of the path or of its nearest existing parent, down to the root; null when none exists.
KVDirectory* NearestExistingDirectory(const KVString& path);
// The name of the installed description that marks an installation, and of the configuration's setup section.
void GetSetupSectionName(KVString& name);
