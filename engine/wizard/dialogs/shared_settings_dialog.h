// The settings of a shared installation that the summary page lets the user change: the directories that the
// workstations use, and where each part of the security is kept. The dialog owns the directories of its rows until
// GetRowDirectory hands one over.
#pragma once

#include "gui/framework/window.h"

#include <vector>

class KVDirectory;
class KVMCListBox;
class KVPushButton;
class KVRadioButton;

class KVSharedSettingsDialog : public KVDialog {
public:
    explicit KVSharedSettingsDialog(KVCommandTarget* owner);
    ~KVSharedSettingsDialog() override;

    // The row takes a copy of the directory; null stands for none.
    int AddRow(const KVDirectory* directory, int labelMessage);
    // The flags are true for shared; once set they are shown and read back.
    void SetSecurityFlags(bool pdac, bool sdac, bool korvel, bool kvmain);
    void GetSecurityFlags(bool& pdac, bool& sdac, bool& korvel, bool& kvmain) const;
    // Hands the row's directory over to the caller, or null.
    KVDirectory* GetRowDirectory(int row);

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

private:
    struct Row {
        KVDirectory* directory;
        int label;
    };

    void BrowseRow(int row);

    std::vector<Row> m_rows;
    bool m_flags[4] = {};
    bool m_flagsGiven = false;
    KVMCListBox* m_list = nullptr;
    KVPushButton* m_browse = nullptr;
    KVRadioButton* m_shared[4] = {};
    KVRadioButton* m_local[4] = {};
};
