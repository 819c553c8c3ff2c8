// The installation languages that the package tree page offers: one check box per language of the setup. OK makes
// the ticked ones the chosen languages and picks the language that the components are installed in.
#pragma once

#include "gui/framework/window.h"

class KVCheckTreeList;

class KVLanguagesDialog : public KVDialog {
public:
    explicit KVLanguagesDialog(KVCommandTarget* owner);

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

private:
    bool Accept();

    KVCheckTreeList* m_tree = nullptr;
};
