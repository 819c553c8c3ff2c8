#include "engine/actions/family_actions.h"

#include "config/common/configuration_names.h"
#include "config/common/mirror_entry.h"
#include "config/common/registery_section.h"
#include "engine/actions/action_arguments.h"
#include "engine/actions/config_actions.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "foundation/core/containers/list.h"
#include "media/messages/resource_ids.h"

namespace {

KVConfigChange RunChange()
{
    const KVSetupContext* context = Get_SetupContext();
    return context ? ConfigChangeFor(0, context->IsMaster(), context->IsNewInstall()) : KVConfigChange::Write;
}

// The section of that name under the parent, made when missing and asked to.
KVRegisterySection Child(KVRegisterySection& parent, const KVString& name, bool create)
{
    if (parent.IsNull())
        return KVRegisterySection();
    KVRegisterySection section = parent.GetSubSection(name);
    return section.IsNull() && create ? parent.CreateSubSection(name) : section;
}

bool IsEmptySection(const KVRegisterySection& section)
{
    return section.GetNbField() == 0 && section.GetNbSubSection() == 0;
}

// Removes the sections of the path that are left empty, deepest first; the root stays.
void RemoveEmptyPath(KVRegisterySection& root, KVRegisterySection* const* path, const KVString* const* names, int count)
{
    for (int depth = count - 1; depth >= 0; --depth) {
        if (!IsEmptySection(*path[depth]))
            return;
        KVRegisterySection& parent = depth == 0 ? root : *path[depth - 1];
        static_cast<void>(parent.RemoveSubSection(*names[depth]));
    }
}

// The mirror entry of one member: its agent list entry, or with no agent its identifier under "Agent ID".
void MirrorMember(int installing, const KVString& member, const KVString& field, const KVString* agent,
                  unsigned long number)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return;
    KVArrayKVString path;
    path.Add(member);
    path.Add(KVString(reinterpret_cast<const char*>(lpKelInitSection)));
    const KVMirrorRegOpType operation = installing ? KVMirrorRegSet : KVMirrorRegDelete;
    auto* entry = new KVMirrorRegEntry;
    if (agent) {
        entry->SetInListStringData(operation, path, field, *agent);
    } else {
        path.Add(KVString(reinterpret_cast<const char*>(lpKelAgentIDSection)));
        entry->SetLongData(operation, path, field, number);
    }
    AddMirrorEntry(*context, entry);
}

// Whether the run changes the configuration at all; a run that writes it says so on the progress dialog.
KVConfigChange StartChange()
{
    const KVConfigChange change = RunChange();
    if (change == KVConfigChange::Write)
        ShowProgressMessage(MSG_UPDATING_CONFIGURATION);
    return change;
}

// What a member is given: the agent's entry in the field's list, or with no agent the number under the field's name.
struct MemberValue {
    const KVString& field;
    const KVString* agent;
    unsigned long number;
};

// The walk both actions make over the members that the arguments name from the first member on. A MASTER run over an
// existing installation records each member's mirror entry; otherwise change(top, member) works on the member's
// sections and answers whether it could. Without a configuration root an install fails and a remove has nothing to do.
template <typename Change>
KVSuccess ChangeMembers(KVPackage* package, const KVArrayKVString& arguments, std::int32_t firstMember,
                        KVConfigChange run, int installing, const MemberValue& value, Change change)
{
    const KVRegisterySection* root = Get_ConfigRoot();
    for (std::int32_t index = firstMember; index < arguments.GetSize(); ++index) {
        const KVString member = FamilyMemberSection(EvaluatedArgument(package, arguments, index));
        if (run == KVConfigChange::Mirror) {
            MirrorMember(installing, member, value.field, value.agent, value.number);
            continue;
        }
        if (!root || root->IsNull()) {
            if (installing)
                return 0;
            continue;
        }
        KVRegisterySection top = *root;
        if (!change(top, member))
            return 0;
    }
    return 1;
}

unsigned long NumberOf(const KVString& text)
{
    unsigned long number = 0;
    return text.GetNumber(number) == 1 ? number : 0;
}

} // namespace

KVString FamilyMemberSection(const KVString& member)
{
    KVString name;
    name.SPrintf("Kelvora%b", member);
    return name;
}

KVSuccess KVAgentAction::DoInstall()
{
    const KVConfigChange change = StartChange();
    if (change == KVConfigChange::Nothing)
        return 1;
    const KVString agent = EvaluatedArgument(m_package, m_arguments, AgentName);
    const KVString init(reinterpret_cast<const char*>(lpKelInitSection));
    const KVString field(reinterpret_cast<const char*>(lpKelAgentDllListField));
    return ChangeMembers(m_package, m_arguments, FirstMember, change, 1, {field, &agent, 0},
                         [&](KVRegisterySection& top, const KVString& member) {
                             KVRegisterySection memberSection = Child(top, member, true);
                             KVRegisterySection initSection = Child(memberSection, init, true);
                             if (initSection.IsNull())
                                 return false;
                             KVListKVString list;
                             static_cast<void>(initSection.GetListStringValue(field, list));
                             if (list.Find(agent))
                                 return true;
                             list.AddTail(agent);
                             return initSection.SetListStringValue(field, list) == 1;
                         });
}

KVSuccess KVAgentAction::DoRemove()
{
    const KVConfigChange change = StartChange();
    if (change == KVConfigChange::Nothing)
        return 1;
    const KVString agent = EvaluatedArgument(m_package, m_arguments, AgentName);
    const KVString init(reinterpret_cast<const char*>(lpKelInitSection));
    const KVString field(reinterpret_cast<const char*>(lpKelAgentDllListField));
    return ChangeMembers(m_package, m_arguments, FirstMember, change, 0, {field, &agent, 0},
                         [&](KVRegisterySection& top, const KVString& member) {
                             KVRegisterySection memberSection = Child(top, member, false);
                             KVRegisterySection initSection = Child(memberSection, init, false);
                             if (initSection.IsNull())
                                 return true;
                             KVListKVString list;
                             static_cast<void>(initSection.GetListStringValue(field, list));
                             if (const KVPosition position = list.Find(agent))
                                 list.RemoveAt(position);
                             if (list.IsEmpty())
                                 static_cast<void>(initSection.RemoveField(field));
                             else
                                 static_cast<void>(initSection.SetListStringValue(field, list));
                             KVRegisterySection* const path[] = {&memberSection, &initSection};
                             const KVString* const names[] = {&member, &init};
                             RemoveEmptyPath(top, path, names, 2);
                             return true;
                         });
}

KVSuccess KVFamilyAction::DoInstall()
{
    const KVConfigChange change = StartChange();
    if (change == KVConfigChange::Nothing)
        return 1;
    const KVString name = EvaluatedArgument(m_package, m_arguments, IdentifierName);
    const unsigned long number = NumberOf(Argument(Identifier));
    const KVString init(reinterpret_cast<const char*>(lpKelInitSection));
    const KVString ids(reinterpret_cast<const char*>(lpKelAgentIDSection));
    return ChangeMembers(m_package, m_arguments, FirstMember, change, 1, {name, nullptr, number},
                         [&](KVRegisterySection& top, const KVString& member) {
                             KVRegisterySection memberSection = Child(top, member, true);
                             KVRegisterySection initSection = Child(memberSection, init, true);
                             KVRegisterySection idSection = Child(initSection, ids, true);
                             return !idSection.IsNull() && idSection.SetLongValue(name, number) == 1;
                         });
}

KVSuccess KVFamilyAction::DoRemove()
{
    const KVConfigChange change = StartChange();
    if (change == KVConfigChange::Nothing)
        return 1;
    const KVString name = EvaluatedArgument(m_package, m_arguments, IdentifierName);
    const unsigned long number = NumberOf(Argument(Identifier));
    const KVString init(reinterpret_cast<const char*>(lpKelInitSection));
    const KVString ids(reinterpret_cast<const char*>(lpKelAgentIDSection));
    return ChangeMembers(m_package, m_arguments, FirstMember, change, 0, {name, nullptr, number},
                         [&](KVRegisterySection& top, const KVString& member) {
                             KVRegisterySection memberSection = Child(top, member, false);
                             KVRegisterySection initSection = Child(memberSection, init, false);
                             KVRegisterySection idSection = Child(initSection, ids, false);
                             if (idSection.IsNull())
                                 return true;
                             unsigned long value = 0;
                             if (idSection.GetLongValue(name, value) == 1)
                                 static_cast<void>(idSection.RemoveField(name));
                             KVRegisterySection* const path[] = {&memberSection, &initSection, &idSection};
                             const KVString* const names[] = {&member, &init, &ids};
                             RemoveEmptyPath(top, path, names, 3);
                             return true;
                         });
}
