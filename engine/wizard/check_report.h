// The machine checks that a run's scripts recorded, and the dialog that lists them after an install: a summary of
// how many passed, each check's details, and a way to keep one check's details in a file. The caller owns the items;
// the dialog owns its picture.
#pragma once

#include "engine/actions/check_item.h"
#include "engine/wizard/file_bytes.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/text/string.h"
#include "gui/framework/window.h"

#include <cstdint>
#include <memory>

class KVComboBox;
class KVEditText;
class KVFile;
class KVImage;
class KVImageCtrl;
class KVStaticText;

using KVCheckItemList = KVListLPKVFirst;

class KVLogFileDialog : public KVDialog {
public:
    KVLogFileDialog(KVCheckItemList* items, KVCommandTarget* owner);
    ~KVLogFileDialog() override;

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;
    KVCheckItemList* GetItems() const { return m_items; }

private:
    KVMwCheckItem* SelectedItem();
    void ShowSelected();
    void Save();

    KVCheckItemList* m_items;
    std::unique_ptr<KVImage> m_picture;
    KVComboBox* m_list = nullptr;
    KVEditText* m_details = nullptr;
    KVStaticText* m_state = nullptr;
    KVStaticText* m_note = nullptr;
};

// The name that the details of a check are proposed under: the check's name without '*', cut to five characters,
// followed by "log".
KVString CheckLogName(const KVString& checkName);
