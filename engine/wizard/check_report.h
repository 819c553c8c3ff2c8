// The machine checks that a run's scripts recorded, and the dialog that lists them after an install. The caller owns
// the items.
#pragma once

#include "foundation/core/containers/list.h"
#include "foundation/core/text/string.h"

class KVMwCheckItem : public KVFirst {
public:
    KVMwCheckItem(const KVString& name, const KVString& text, int passed) : m_name(name), m_text(text), m_passed(passed)
    {
    }

    const KVString& GetName() const { return m_name; }
    const KVString& GetText() const { return m_text; }
    int HasPassed() const { return m_passed; }

private:
    KVString m_name;
    KVString m_text;
    int m_passed;
};

using KVCheckItemList = KVListLPKVFirst;

class KVLogFileDialog : public KVFirst {
public:
    KVLogFileDialog(KVCheckItemList* items, void* owner, void* reserved);

    // Until the dialog's page is there, the list is shown to nobody and the dialog ends with OK.
    virtual int Run();
    KVCheckItemList* GetItems() const { return m_items; }

private:
    KVCheckItemList* m_items;
};
