#include "engine/wizard/check_report.h"

namespace {

constexpr int kDialogOk = 1;

} // namespace

KVLogFileDialog::KVLogFileDialog(KVCheckItemList* items, void*, void*) : m_items(items) {}

int KVLogFileDialog::Run()
{
    return kDialogOk;
}
