// The first two pages of the new-install wizards: the introduction, and the user's name and organisation, which
// default to the owner that Windows has registered.
#pragma once

#include "engine/wizard/pages/setup_page.h"
#include "platform/win32/win32.h"

class KVEditText;

class KVIntroPage : public KVSetupPage {
public:
    KVIntroPage();

    int OnInitDialog() override;

private:
    KVStaticText* m_texts[6] = {};
};

class KVUserInfoPage : public KVSetupPage {
public:
    KVUserInfoPage();

    int OnInitDialog() override;
    void OnEnter(int how) override;
    int CanGoNext() override;

private:
    KVStaticText* m_texts[5] = {};
    KVEditText* m_name = nullptr;
    KVEditText* m_organization = nullptr;
};

// A text value of an open key, read only when it is a string of at most 65535 bytes; empty otherwise, also when the
// value is missing or not terminated.
KVString ReadRegistryText(HKEY key, const char* name);
