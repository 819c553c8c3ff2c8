// The list of the further standard directories that the directory pages offer: one row per directory with its
// label, its path and whether the user may change it. The rows' texts are read back after OK.
#pragma once

#include "gui/framework/window.h"

#include <vector>

class KVEditText;
class KVListBox;
class KVPushButton;
class KVStaticText;

class KVDirectoryListDialog : public KVDialog {
public:
    KVDirectoryListDialog(int titleMessage, KVCommandTarget* owner);

    // The row's index.
    int AddRow(const KVString& text, int labelMessage, int editable);
    KVString GetRowText(int row) const;

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

private:
    struct Row {
        KVString text;
        std::int32_t editable;
        int label;
    };

    void ShowSelectedRow();
    int SelectedRow();

    int m_title;
    std::vector<Row> m_rows;
    KVListBox* m_list = nullptr;
    KVEditText* m_edit = nullptr;
    KVStaticText* m_rowLabel = nullptr;
    KVPushButton* m_browse = nullptr;
};
