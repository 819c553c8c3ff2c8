#include "engine/actions/package_query_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/core/setup_context.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/progress_dialog.h"

namespace {

constexpr char kChecks[] = "MW_CHECKS";
constexpr char kCheckText[] = "MW_CHECK_";
constexpr char kCheckResult[] = "MW_RESULT_";

// The check's text variable, when there is one and it holds a text.
KVStringVariable* CheckText(KVSetupContext& context, const KVString& name)
{
    KVVariable* value = nullptr;
    if (context.GetVariableValue(KVString(kCheckText) + name, &value) != KVTrue || !value ||
        value->GetKind() != KVVariableText)
        return nullptr;
    return static_cast<KVStringVariable*>(value);
}

void AppendCheckText(KVSetupContext& context, const KVString& name, const KVString& text)
{
    if (KVStringVariable* variable = CheckText(context, name))
        variable->SetText(variable->Text() + text);
    else
        context.SetVariable(KVString(kCheckText) + name, new KVStringVariable(text));
}

} // namespace

KVSuccess KVMwInitAction::Execute()
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 1;
    const KVString name = EvaluatedArgument(m_package, m_arguments, 0);
    context->SetVariable(KVString(kCheckText) + name, new KVStringVariable(KVString("")));
    context->SetVariable(KVString(kCheckResult) + name, new KVStringVariable(KVString("YES")));
    KVVariable* checks = nullptr;
    if (context->GetVariableValue(kChecks, &checks) == KVTrue && checks && checks->GetKind() == KVVariableText) {
        auto* list = static_cast<KVStringVariable*>(checks);
        list->SetText(list->Text() + "," + name);
    } else {
        context->SetVariable(kChecks, new KVStringVariable(name));
    }
    return 1;
}

KVSuccess KVMwSetAction::Execute()
{
    if (KVSetupContext* context = Get_SetupContext())
        AppendCheckText(*context, EvaluatedArgument(m_package, m_arguments, 0),
                        JoinedArguments(m_package, m_arguments, 1) + "\r\n");
    return 1;
}

KVSuccess KVMwFailedAction::Execute()
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 1;
    const KVString name = EvaluatedArgument(m_package, m_arguments, 0);
    AppendCheckText(*context, name, KVString("\r\n") + JoinedArguments(m_package, m_arguments, 1) + "\r\n");
    context->SetVariable(KVString(kCheckResult) + name, new KVStringVariable(KVString("NO")));
    return 1;
}

KVSuccess KVLogAction::Execute()
{
    LogActionLine(JoinedArguments(m_package, m_arguments, 0));
    return 1;
}

KVSuccess KVSetProgressAction::Execute()
{
    if (KVProgressDialog* progress = Get_ProgressWindow())
        progress->SetText(JoinedArguments(m_package, m_arguments, 0));
    return 1;
}

KVSuccess KVShowProgressAction::Execute()
{
    const KVString flag = Argument(0);
    const char* text = flag;
    const bool shown = *text != 'N' && *text != 'n';
    if (KVSetupContext* context = Get_SetupContext())
        context->SetProgressShown(shown ? 1 : 0);
    if (shown)
        RestoreProgressWindow();
    else
        static_cast<void>(HideProgressWindow());
    return 1;
}
