#include "engine/actions/block_actions.h"

#include "engine/actions/action_registry.h"
#include "engine/core/package.h"
#include "engine/core/product_package.h"
#include "engine/core/script/script_writer.h"
#include "engine/core/setup_context.h"
#include "foundation/core/per_process.h"

KVBlockAction::KVBlockAction(KVPackage* package) : KVSetupAction(package)
{
    m_shareMode = KVRunAlways;
}

KVBlockAction::~KVBlockAction()
{
    for (KVPosition position = m_actions.GetHeadPosition(); position;)
        delete m_actions.GetNext(position);
    m_actions.RemoveAll();
}

void KVBlockAction::SetPackage(KVPackage* package)
{
    KVSetupAction::SetPackage(package);
    for (KVPosition position = m_actions.GetHeadPosition(); position;)
        static_cast<KVSetupAction*>(m_actions.GetNext(position))->SetPackage(package);
}

void KVBlockAction::Write(KVScriptWriter& writer)
{
    KVSetupAction::Write(writer);
    for (KVPosition position = m_actions.GetHeadPosition(); position;)
        static_cast<KVSetupAction*>(m_actions.GetNext(position))->Write(writer);
    writer.WriteSectionEnd();
}

void KVBlockAction::RegisterKey(KVDictionaryLPKVFirst& keys)
{
    for (KVPosition position = m_actions.GetHeadPosition(); position;)
        static_cast<KVSetupAction*>(m_actions.GetNext(position))->RegisterKey(keys);
}

void KVBlockAction::CopyFrom(const KVSetupAction& other)
{
    KVSetupAction::CopyFrom(other);
    if (other.IsBlock())
        static_cast<const KVBlockAction&>(other).CopyInnerActions(m_actions, m_package);
}

void KVBlockAction::CopyInnerActions(KVListLPKVFirst& copies, KVPackage* package) const
{
    const KVActionRegistry* registry = Get_ActionRegistry();
    if (!registry)
        return;
    for (KVPosition position = m_actions.GetHeadPosition(); position;) {
        const auto* inner = static_cast<const KVSetupAction*>(m_actions.GetNext(position));
        KVSetupAction* copy = registry->CreateAction(inner->GetKeyword(), package);
        if (!copy)
            continue;
        copy->CopyFrom(*inner);
        copy->SetPackage(package);
        copies.AddTail(copy);
    }
}

KVSuccess KVIfAction::ParseArguments()
{
    if (m_arguments.GetSize() < 2)
        return 0;
    KVString word = m_arguments.GetAt(0);
    word.MakeUpper();
    m_arguments.SetAt(0, word);
    m_condition = KeywordCode(word);
    switch (m_condition) {
    case KVKeyDefined:
    case KVKeyNotDefined:
        return 1;
    case KVKeyEqual:
    case KVKeyDiff:
    case KVKeyVersionSup:
    case KVKeyVersionSupEq:
    case KVKeyVersionInf:
    case KVKeyVersionInfEq:
        return m_arguments.GetSize() >= 3 ? 1 : 0;
    default:
        return 0;
    }
}

namespace {

// Actions that a replacing PACK_ADDACTION took out of their list.
constinit KVProcessSlot<KVListLPKVFirst> g_replaced;

KVSetupAction* Inner(KVListLPKVFirst& list, KVPosition& position)
{
    return static_cast<KVSetupAction*>(list.GetNext(position));
}

// A found variable of the package for an operand that begins with '$'; null otherwise.
KVVariable* OperandVariable(KVPackage* package, const KVString& operand)
{
    KVVariable* value = nullptr;
    if (!package || operand.IsEmpty() || operand[0] != '$' || !package->LookupVariable(operand, value))
        return nullptr;
    return value;
}

bool OperandsEqual(KVPackage* package, const KVString& a, const KVString& b)
{
    const KVVariable* first = OperandVariable(package, a);
    const KVVariable* second = OperandVariable(package, b);
    if (!first && !second)
        return a == b;
    if (first && second)
        return first->IsEqual(*second) == KVTrue;
    const KVVariable* found = first ? first : second;
    if (found->GetKind() != KVVariableText)
        return false;
    return found->GetText() == (first ? b : a);
}

KVVersionNumber VersionOf(KVPackage* package, const KVString& operand)
{
    const KVVariable* value = OperandVariable(package, operand);
    return KVVersionNumber(value ? value->GetText() : operand);
}

} // namespace

bool KVIfAction::ConditionHolds() const
{
    const KVString first = Argument(First);
    const KVString second = Argument(Second);
    switch (m_condition) {
    case KVKeyEqual:
        return OperandsEqual(m_package, first, second);
    case KVKeyDiff:
        return !OperandsEqual(m_package, first, second);
    case KVKeyDefined:
    case KVKeyNotDefined: {
        KVVariable* value = nullptr;
        const bool defined = m_package && m_package->LookupVariable(first, value);
        return defined == (m_condition == KVKeyDefined);
    }
    case KVKeyVersionSup:
        return !KVVersionNumber::IsLessOrEqual(VersionOf(m_package, first), VersionOf(m_package, second));
    case KVKeyVersionSupEq:
        return KVVersionNumber::IsGreaterOrEqual(VersionOf(m_package, first), VersionOf(m_package, second));
    case KVKeyVersionInf:
        return !KVVersionNumber::IsGreaterOrEqual(VersionOf(m_package, first), VersionOf(m_package, second));
    case KVKeyVersionInfEq:
        return KVVersionNumber::IsLessOrEqual(VersionOf(m_package, first), VersionOf(m_package, second));
    default:
        return false;
    }
}

bool KVIfAction::InstallInner()
{
    KVListLPKVFirst& actions = *GetSubActions();
    for (KVPosition position = actions.GetHeadPosition(); position;) {
        if (!Inner(actions, position)->Install())
            return false;
    }
    return true;
}

bool KVIfAction::RemoveInner()
{
    const KVDictionaryLPKVFirst* needed = Get_PackageMap();
    KVListLPKVFirst& actions = *GetSubActions();
    for (KVPosition position = actions.GetHeadPosition(); position;) {
        KVSetupAction* action = Inner(actions, position);
        KVString key;
        action->GetKey(key);
        KVFirst* keeper = nullptr;
        if (!key.IsEmpty() && needed && needed->Lookup(key, keeper))
            continue;
        if (!action->Remove())
            return false;
    }
    return true;
}

void KVIfAction::PrepareInner()
{
    KVListLPKVFirst& actions = *GetSubActions();
    for (KVPosition position = actions.GetHeadPosition(); position;)
        static_cast<void>(Inner(actions, position)->Prepare());
}

KVSuccess KVIfAction::DoInstall()
{
    return !ConditionHolds() || InstallInner() ? 1 : 0;
}

KVSuccess KVIfAction::DoRemove()
{
    return !ConditionHolds() || RemoveInner() ? 1 : 0;
}

int KVIfAction::Prepare()
{
    if (ConditionHolds())
        PrepareInner();
    return 1;
}

KVSuccess KVWhileAction::DoInstall()
{
    while (ConditionHolds()) {
        if (!InstallInner())
            return 0;
    }
    return 1;
}

KVSuccess KVWhileAction::DoRemove()
{
    while (ConditionHolds()) {
        if (!RemoveInner())
            return 0;
    }
    return 1;
}

int KVWhileAction::Prepare()
{
    for (int pass = 0; pass < kPreparePasses && ConditionHolds(); ++pass)
        PrepareInner();
    return 1;
}

KVSuccess KVPackAddAction::DoInstall()
{
    KVString packageClass;
    if (m_package)
        m_package->Evaluate(Argument(Class), packageClass);
    unsigned short kind = 0;
    if (Argument(ListKind).GetNumber(kind) != 1)
        kind = 0;
    const KVString replace = Argument(Replace);
    const bool replacing = !replace.IsEmpty() && (replace[0] == 'y' || replace[0] == 'Y');

    const KVSetupContext* context = Get_SetupContext();
    const KVProductPackage* product = context ? context->GetProduct() : nullptr;
    KVPackage* target = product ? product->FindPackage(packageClass) : nullptr;
    if (!target)
        return 1;
    KVListLPKVFirst& list = target->GetActionList(kind);

    // The copies first: the list may hold this block, whose inner actions are the ones being copied.
    KVListLPKVFirst copies;
    CopyInnerActions(copies, target);
    if (replacing) {
        KVListLPKVFirst* replaced = g_replaced.Get();
        if (!replaced) {
            replaced = new KVListLPKVFirst;
            g_replaced.Set(replaced);
        }
        // Node by node: the nodes stay the list's, so a walk that is at one of them can still step on.
        while (!list.IsEmpty()) {
            replaced->AddTail(list.GetHead());
            list.RemoveAt(list.GetHeadPosition());
        }
    }
    for (KVPosition position = copies.GetHeadPosition(); position;)
        list.AddTail(copies.GetNext(position));
    return 1;
}

void ReleaseReplacedActions()
{
    if (KVListLPKVFirst* replaced = g_replaced.Get()) {
        for (KVPosition position = replaced->GetHeadPosition(); position;)
            delete replaced->GetNext(position);
        delete replaced;
        g_replaced.Set(nullptr);
    }
}
