// The pages that offer a choice between two or three answers: the kind of installation, the profile of the
// workstations, the shared mode, the setup type and the security domain, and the page that places the security
// files. Each commits its choice to the run when the user goes on, and picks the page that follows.
#pragma once

#include "engine/wizard/pages/setup_page.h"

class KVRadioButton;

// The items, texts and variables of a choice page.
struct KVChoiceLayout {
    unsigned short line, radios[3], explanation;
    // Title, second title, the line above the choices, the three choices and their explanations; a choice of 0 is
    // not offered and an explanation of 0 is empty.
    int messages[9];
    // The prefix of the description's variables that replace the messages ("WORKSTATION"), or null.
    const char* variables;
};

class KVChoicePage : public KVSetupPage {
public:
    KVChoicePage(unsigned short pageTemplate, const KVChoiceLayout& layout);

    int OnInitDialog() override;
    void OnEnter(int how) override;
    int Notify(KVControlNotification* notification) override;

    // 1, 2 or 3: the radio that is checked.
    int GetChoice() const;
    void SetChoice(int choice);

protected:
    // The choice that the page starts with.
    virtual int InitialChoice() { return 1; }
    // Whether the second choice is offered now.
    virtual bool OffersSecondChoice() { return true; }
    void ShowExplanation();

    KVRadioButton* m_radios[3] = {};

private:
    KVChoiceLayout m_layout;
    KVStaticText* m_texts[4] = {};
    KVString m_explanations[3];
};

class KVWorkstationPage : public KVChoicePage {
public:
    KVWorkstationPage();
    int CanGoNext() override;

protected:
    explicit KVWorkstationPage(const KVChoiceLayout& layout);
    int InitialChoice() override;

private:
    // What the security variables held before the master choice set them, so that going back can undo it.
    struct Saved {
        bool taken = false;
        KVString texts[4];
        bool defined[4] = {};
    } m_saved;
};

class KVClientProfilePage : public KVWorkstationPage {
public:
    KVClientProfilePage();
    int CanGoNext() override;

protected:
    int InitialChoice() override;
};

class KVSharedModePage : public KVWorkstationPage {
public:
    KVSharedModePage();
    int CanGoNext() override;

protected:
    int InitialChoice() override;
};

class KVSetupProfilePage : public KVChoicePage {
public:
    KVSetupProfilePage();
    int CanGoNext() override;

protected:
    int InitialChoice() override;
    // A shared installation has no minimal setup.
    bool OffersSecondChoice() override;
};

class KVSecurityDomainPage : public KVChoicePage {
public:
    KVSecurityDomainPage();
    int CanGoNext() override;

protected:
    int InitialChoice() override;
};

class KVSecurityFilesPage : public KVSetupPage {
public:
    KVSecurityFilesPage();

    int OnInitDialog() override;
    void OnEnter(int how) override;
    int CanGoNext() override;
    int Notify(KVControlNotification* notification) override;

private:
    enum Choice : int { AllLocal = 0, AllShared = 1, EachFile = 2 };
    void ShowChoice();
    Choice GetChoice() const;

    KVStaticText* m_texts[4] = {};
    KVRadioButton* m_choices[4] = {};
    KVString m_explanations[3];
    // Per file: its label and its shared and local radios.
    KVStaticText* m_labels[3] = {};
    KVRadioButton* m_shared[3] = {};
    KVRadioButton* m_local[3] = {};
};

// Whether a variable's text is "Share", without regard to case.
bool IsShareText(const KVString& text);
