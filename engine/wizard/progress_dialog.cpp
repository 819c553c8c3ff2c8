#include "engine/wizard/progress_dialog.h"

#include "engine/core/setup_context.h"
#include "foundation/core/per_process.h"

#include <algorithm>

namespace {

constinit KVProcessSlot<KVProgressDialog> g_progressWindow;

} // namespace

KVProgressDialog* Get_ProgressWindow()
{
    return g_progressWindow.Get();
}

void Set_ProgressWindow(KVProgressDialog* window)
{
    g_progressWindow.Set(window);
}

KVProgressDialog::KVProgressDialog(int)
{
    if (KVSetupContext* context = Get_SetupContext())
        context->SetProgressShown(1);
}

void KVProgressDialog::SetPosition(unsigned position)
{
    if (!m_cancelled)
        m_position = std::min(position, m_range);
}
