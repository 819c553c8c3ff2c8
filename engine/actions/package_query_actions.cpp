#include "engine/actions/package_query_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/actions/action_registry.h"
#include "engine/core/product_package.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/script/script_keywords.h"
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

// Argument positions of the package lines.
enum PackArg : std::int32_t {
    kPackClass = 0,
    kPackAnswer = 1,
    kParamKeyword = 0,
    kParamClass = 1,
    kParamValues = 2,
};

// The package of that class among those of the product being installed; null when there is none.
KVPackage* ProductPackageOf(const KVString& packageClass)
{
    const KVSetupContext* context = Get_SetupContext();
    const KVProductPackage* product = context ? context->GetProduct() : nullptr;
    return product ? product->FindPackage(packageClass) : nullptr;
}

bool ListHoldsClass(const KVListLPKVFirst* list, const KVString& packageClass)
{
    if (!list)
        return false;
    for (KVPosition position = list->GetHeadPosition(); position;) {
        if (static_cast<const KVPackage*>(list->GetNext(position))->GetClass() == packageClass)
            return true;
    }
    return false;
}

// The answer under the variable named by the line, as written; a line without that name stores nothing.
void StoreAnswer(KVPackage* package, const KVString& name, bool yes)
{
    if (!name.IsEmpty())
        StoreText(package, name, KVString(yes ? "YES" : "NO"));
}

} // namespace

KVSuccess KVPackSetParamAction::Execute()
{
    if (KVPackage* target = ProductPackageOf(EvaluatedArgument(m_package, m_arguments, kParamClass))) {
        const KVString keyword = Argument(kParamKeyword);
        KVSuccess handled;
        target->HandleKeyword(handled, KeywordCode(keyword), keyword,
                              JoinedArguments(m_package, m_arguments, kParamValues), nullptr);
    }
    return 1;
}

KVSuccess KVPackGetVersionAction::Execute()
{
    const KVString name = Argument(kPackAnswer);
    if (const KVPackage* target = ProductPackageOf(EvaluatedArgument(m_package, m_arguments, kPackClass));
        target && !name.IsEmpty())
        StoreText(m_package, name, target->GetVersion().GetText());
    return 1;
}

KVSuccess KVPackIsInstalledAction::DoInstall()
{
    StoreAnswer(m_package, Argument(kPackAnswer),
                ListHoldsClass(Get_InstallList(), EvaluatedArgument(m_package, m_arguments, kPackClass)));
    return 1;
}

KVSuccess KVPackIsInstalledAction::DoRemove()
{
    StoreAnswer(m_package, Argument(kPackAnswer), false);
    return 1;
}

KVSuccess KVPackIsRemovedAction::DoInstall()
{
    StoreAnswer(m_package, Argument(kPackAnswer), false);
    return 1;
}

KVSuccess KVPackIsRemovedAction::DoRemove()
{
    StoreAnswer(m_package, Argument(kPackAnswer),
                ListHoldsClass(Get_RemoveList(), EvaluatedArgument(m_package, m_arguments, kPackClass)));
    return 1;
}

KVSuccess KVPackIsPresentAction::Execute()
{
    StoreAnswer(m_package, Argument(kPackAnswer),
                ProductPackageOf(EvaluatedArgument(m_package, m_arguments, kPackClass)) != nullptr);
    return 1;
}

KVSuccess KVPackIsHereafterAction::DoInstall()
{
    StoreAnswer(m_package, Argument(kPackAnswer),
                FindPackageHereafter(EvaluatedArgument(m_package, m_arguments, kPackClass)) != nullptr);
    return 1;
}

KVSuccess KVPackIsHereafterAction::DoRemove()
{
    bool hereafter = false;
    if (const KVPackage* target = ProductPackageOf(EvaluatedArgument(m_package, m_arguments, kPackClass))) {
        if (GetRemoveListState(*target) != 0) {
            hereafter = true;
        } else if (const KVVariable* profile = FindVariable(m_package, KVString("SPROFILE"));
                   profile && profile->GetText().CompareText("REMOVE") != 0) {
            // A removal that is part of an update: what this run installs stays.
            hereafter = GetInstallListState(*target) != 0;
        }
    }
    StoreAnswer(m_package, Argument(kPackAnswer), hereafter);
    return 1;
}

KVSuccess KVPackSetParentAction::DoInstall()
{
    KVPackage* parent = ProductPackageOf(EvaluatedArgument(m_package, m_arguments, kPackClass));
    if (!parent || !m_package)
        return 1;
    if (!ListHoldsClass(&parent->GetRequiredPackages(), m_package->GetClass())) {
        const KVActionRegistry* registry = Get_ActionRegistry();
        if (KVSetupAction* member = registry ? registry->CreateAction(KVActionKeyword::Package, parent) : nullptr) {
            KVArrayKVString args;
            args.Add(m_package->GetClass());
            static_cast<void>(member->SetArguments(args));
            member->SetPackage(parent);
            parent->GetActionList(KVListActions).AddTail(member);
        }
    }
    if (parent->GetInstalledState() != KVFullyInstalled)
        parent->SetInstalled(KVPartlyInstalled);
    return 1;
}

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
