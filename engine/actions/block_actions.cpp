#include "engine/actions/block_actions.h"

#include "engine/actions/action_registry.h"
#include "engine/core/script/script_writer.h"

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
    const auto* block = other.IsBlock() ? static_cast<const KVBlockAction*>(&other) : nullptr;
    const KVActionRegistry* registry = Get_ActionRegistry();
    if (!block || !registry)
        return;
    for (KVPosition position = block->m_actions.GetHeadPosition(); position;) {
        const auto* inner = static_cast<const KVSetupAction*>(block->m_actions.GetNext(position));
        KVSetupAction* copy = registry->CreateAction(inner->GetKeyword(), m_package);
        if (!copy)
            continue;
        copy->CopyFrom(*inner);
        copy->SetPackage(m_package);
        m_actions.AddTail(copy);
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
