#include "gui/framework/command_target.h"

#include "foundation/core/per_process.h"
#include "gui/framework/command.h"
#include "gui/framework/gui_start.h"
#include "platform/windowing/window.h"

KV_IMPLEMENT_CLASS(KVCommandStatus, KVFirst, nullptr)

namespace {

constinit KVProcessSlot<KVCommandTarget> g_current;
constinit KVProcessSlot<KVCommandTarget> g_override;

// Commands from this id on are the platform's own.
constexpr unsigned kFirstPlatformCommand = 0xE000;

} // namespace

// Activation and deactivation along a chain of parents.
class KVTargetChain {
public:
    // From the outermost inactive ancestor down to the target.
    static void Activate(KVCommandTarget* target)
    {
        if (!target || target->m_active)
            return;
        Activate(target->m_parent);
        target->m_active = 1;
        target->OnActivate();
    }

    // From the target outwards, up to but not including the stop.
    static void Deactivate(KVCommandTarget* target, KVCommandTarget* stop)
    {
        for (; target && target != stop; target = target->m_parent) {
            target->m_active = 0;
            target->OnDeactivate();
        }
    }

    static KVCommandTarget* NearestActive(KVCommandTarget* target)
    {
        while (target && !target->m_active)
            target = target->m_parent;
        return target;
    }

    static void Switch(KVProcessSlot<KVCommandTarget>& slot, KVCommandTarget* target)
    {
        KVCommandTarget* const old = slot.Get();
        if (target == old)
            return;
        if (target && old) {
            KVCommandTarget* const anchor = NearestActive(target);
            old->OnKillCurrent();
            if (old == anchor) {
                Activate(target);
            } else {
                Deactivate(old, anchor);
                if (target != anchor)
                    Activate(target);
            }
        } else if (target) {
            Activate(target);
        } else {
            old->OnKillCurrent();
            Deactivate(old, nullptr);
        }
        slot.Set(target);
        if (target)
            target->OnSetCurrent();
    }
};

KVCommandTarget::~KVCommandTarget()
{
    if (g_current.Get() == this)
        SetCurrentCommandTarget(m_parent);
    if (g_override.Get() == this)
        SetOverrideCommandTarget(nullptr);
}

int KVCommandTarget::Execute(KVCommand* command)
{
    return m_parent ? m_parent->Execute(command) : 0;
}

int KVCommandTarget::GetStatus(KVCommandStatus* status)
{
    return m_parent ? m_parent->GetStatus(status) : 0;
}

int KVCommandTarget::Notify(KVControlNotification* notification)
{
    return m_parent ? m_parent->Notify(notification) : 0;
}

void KVCommandTarget::Relay(int first, int second)
{
    if (m_parent)
        m_parent->Relay(first, second);
}

void SetCurrentCommandTarget(KVCommandTarget* target)
{
    KVTargetChain::Switch(g_current, target);
}

KVCommandTarget* GetCurrentCommandTarget()
{
    return g_current.Get();
}

void SetOverrideCommandTarget(KVCommandTarget* target)
{
    KVTargetChain::Switch(g_override, target);
}

KVCommandTarget* GetOverrideCommandTarget()
{
    return g_override.Get();
}

KVCommandStatus::KVCommandStatus(unsigned short id) : KVFirst(KVTrue), m_command(::GetCommand(id)) {}

unsigned short KVCommandStatus::GetCommandId() const
{
    const KVCommandDef* const definition = m_command ? m_command->GetDefinition() : nullptr;
    return definition ? definition->GetId() : 0;
}

int QueryCommandStatus(KVCommandStatus& status)
{
    const KVCommandDef* const definition = GetCommandDef(status.GetCommandId());
    if (!definition)
        return 0;
    if (const KVCommandFilter filter = GetCommandFilter(); filter && filter(definition->GetFilterValue()) != 1)
        return 0;
    KVCommandTarget* const target = GetOverrideCommandTarget() ? GetOverrideCommandTarget() : GetCurrentCommandTarget();
    return target ? target->GetStatus(&status) : 0;
}

int ExecuteCommand(unsigned short id, int skipStatusCheck)
{
    for (int step = 0; step <= kCommandRedirectSteps; ++step) {
        KVCommand* const command = GetCommand(id);
        if (!command)
            return 0;
        if (!skipStatusCheck) {
            KVCommandStatus status(id);
            if (QueryCommandStatus(status) != 1)
                return 0;
            if (status.GetRedirect()) {
                id = status.GetRedirect();
                skipStatusCheck = status.GetFollowRedirect() != 1;
                continue;
            }
            if (status.IsEnabled() != 1)
                return 0;
        }
        KVCommandTarget* const target =
            GetOverrideCommandTarget() ? GetOverrideCommandTarget() : GetCurrentCommandTarget();
        return target ? target->Execute(command) : 0;
    }
    return 0;
}

namespace {

int CheckState(int check)
{
    return check == kChecked || check == kIndeterminate ? check : kUnchecked;
}

// The status text, or the menu text of the definition when the status gives none.
void ApplyText(const KVCommandStatus& status, const KVCommandDef* definition, CCmdUI& ui)
{
    if (!status.GetText().IsEmpty()) {
        ui.SetText(status.GetText());
        return;
    }
    KVString menuText;
    if (definition && definition->GetMenuText(menuText))
        ui.SetText(menuText);
}

} // namespace

int UpdateCommandUI(unsigned id, int code, void* extra, void* handlerInfo)
{
    if (handlerInfo || id >= kFirstPlatformCommand || code != CN_UPDATE_COMMAND_UI || !extra)
        return 0;
    CCmdUI& ui = *static_cast<CCmdUI*>(extra);
    KVCommandStatus status(static_cast<unsigned short>(id));
    if (QueryCommandStatus(status) != 1)
        return 0;

    if (const unsigned short redirect = status.GetRedirect()) {
        KVCommandStatus redirected(redirect);
        const bool follow = status.GetFollowRedirect() == 1;
        if (follow)
            QueryCommandStatus(redirected);
        const KVCommandStatus& used = follow ? redirected : status;
        ui.Enable(used.IsEnabled() == 1);
        ui.SetCheck(CheckState(used.GetCheck()));
        ApplyText(used, GetCommandDef(redirect), ui);
        return 1;
    }

    const KVCommandDef* const definition = GetCommandDef(status.GetCommandId());
    ui.Enable(status.IsEnabled() == 1);
    if (definition && definition->GetKind() == kRadioCommandKind)
        ui.SetRadio(status.GetCheck() != kUnchecked);
    else
        ui.SetCheck(CheckState(status.GetCheck()));
    ApplyText(status, definition, ui);
    return 1;
}

int ApplyCommandStatus(KVCommandStatus& status, CCmdUI& ui)
{
    ui.Enable(status.IsEnabled() == 1);
    ui.SetCheck(CheckState(status.GetCheck()));
    ApplyText(status, GetCommandDef(status.GetCommandId()), ui);
    return 1;
}
