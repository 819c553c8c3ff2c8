/*
 * Passes a progress bar's range and position on to the native control as messages. SetPos returns
 * the control's answer to PBM_SETPOS, which is the position before the change, not the new one.
 */
#include "gui/controls/progress_controls.h"

KV_IMPLEMENT_CLASS(KVProgressBar, KVControl, KVCreateObject<KVProgressBar>)
KV_IMPLEMENT_CLASS(KVSlider, KVControl, KVCreateObject<KVSlider>)

void KVProgressBar::SetRange(std::int32_t minimum, std::int32_t maximum)
{
    ::SendMessageA(GetItem(), PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

void KVProgressBar::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    minimum = maximum = 0;
}

std::int32_t KVProgressBar::SetPos(std::int32_t position)
{
    return static_cast<std::int32_t>(::SendMessageA(GetItem(), PBM_SETPOS, static_cast<WPARAM>(position), 0));
}

std::int32_t KVProgressBar::GetPos()
{
    return 0;
}
