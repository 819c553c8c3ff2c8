#include "engine/actions/config_actions.h"

#include "config/common/mirror_entry.h"
#include "config/common/root_accessors.h"
#include "engine/actions/action_arguments.h"
#include "engine/actions/file_paths.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/script_scope.h"
#include "foundation/core/containers/list.h"
#include "foundation/services/files/file_descriptor.h"
#include "media/messages/resource_ids.h"

#include <algorithm>
#include <vector>

namespace {

using Sections = std::vector<KVRegisterySection>;

// The sections that a path of names reaches from a root, and the name under which each hangs from the one before.
struct SectionPath {
    Sections sections;
    std::vector<KVString> names;
    // Every name of the path was found, or, with create, made.
    bool complete = false;

    const KVRegisterySection& Deepest() const { return sections.back(); }
};

KVConfigChange RunChange(int preferences)
{
    const KVSetupContext* context = Get_SetupContext();
    return context ? ConfigChangeFor(preferences, context->IsMaster(), context->IsNewInstall()) : KVConfigChange::Write;
}

KVRegisterySection Root(int preferences)
{
    if (preferences)
        return KVPrf_GetRootSection();
    const KVRegisterySection* root = Get_ConfigRoot();
    return root ? *root : KVRegisterySection();
}

// Whether the arguments from the index on name a section: at least one name, the last of them not empty, as an
// empty last name would stand for the section above it.
bool NamesSection(const KVArrayKVString& args, std::int32_t first)
{
    return args.GetSize() > first && !args.GetData()[args.GetSize() - 1].IsEmpty();
}

// Walks from the root through the sections that the arguments from the index up to the end name, as far as they
// are there (or, with create, can be made). An empty name in the path stands for the section already reached, as
// the registry opens a key under the empty name as itself.
SectionPath WalkPath(const KVRegisterySection& root, const KVArrayKVString& args, std::int32_t first, std::int32_t end,
                     bool create)
{
    SectionPath path{{root}, {}, !root.IsNull()};
    for (std::int32_t index = first; index < end && path.complete; ++index) {
        const KVString& name = args.GetData()[index];
        if (name.IsEmpty())
            continue;
        KVRegisterySection next = path.Deepest().GetSubSection(name);
        if (next.IsNull() && create)
            next = path.sections.back().CreateSubSection(name);
        if (next.IsNull()) {
            path.complete = false;
            break;
        }
        path.sections.push_back(next);
        path.names.push_back(name);
    }
    return path;
}

// The section that a whole path names, walked from the root; null when the path names none or is not all there.
KVRegisterySection NamedSection(const SectionPath& path)
{
    return path.complete && path.sections.size() > 1 ? path.Deepest() : KVRegisterySection();
}

// From the deepest section up: each that holds nothing is removed from its parent; never the root.
void RemoveEmptySections(SectionPath& path)
{
    while (path.sections.size() > 1) {
        const KVRegisterySection& section = path.sections.back();
        if (section.GetNbField() != 0 || section.GetNbSubSection() != 0)
            return;
        path.sections.pop_back();
        static_cast<void>(path.sections.back().RemoveSubSection(path.names.back()));
        path.names.pop_back();
    }
}

unsigned long NumberOf(const KVString& text)
{
    unsigned long number = 0;
    return text.GetNumber(number) == 1 ? number : 0;
}

KVString NumberText(unsigned long number)
{
    KVString text;
    text.SPrintf("%u", number);
    return text;
}

bool ListHolds(const KVListKVString& list, const KVString& text)
{
    return list.Find(text) != nullptr;
}

} // namespace

KVConfigChange ConfigChangeFor(int preferences, int master, int newInstall)
{
    if (!master)
        return KVConfigChange::Write;
    return !preferences && !newInstall ? KVConfigChange::Mirror : KVConfigChange::Nothing;
}

void AddMirrorEntry(KVSetupContext& context, KVMirrorRegEntry* entry)
{
    context.GetMirrorEntries().InsertAt(0, entry);
}

KVSuccess KVConfigAction::WriteValue(KVSuccess& result, int preferences)
{
    result = 1;
    const KVConfigChange change = RunChange(preferences);
    // A line that names no section changes nothing, here or on the workstations.
    if (change == KVConfigChange::Mirror && NamesSection(m_arguments, FirstSection))
        RecordMirrorEntry(1);
    if (change != KVConfigChange::Write)
        return result;
    ShowProgressMessage(MSG_UPDATING_CONFIGURATION);
    const KVRegisterySection root = Root(preferences);
    if (root.IsNull())
        return result = 0;
    const std::int32_t end = m_arguments.GetSize();
    if (end <= FirstSection)
        return result;
    // Values never go straight into the root, nor under a section above the one named.
    KVRegisterySection section;
    if (NamesSection(m_arguments, FirstSection))
        section = NamedSection(WalkPath(root, m_arguments, FirstSection, end, true));
    if (section.IsNull())
        return result = 0;
    const KVString name = Argument(ValueName);
    if (name.IsEmpty())
        return result;
    const KVString text = Argument(Value);
    KVSuccess written;
    switch (KeywordCode(Argument(Kind))) {
    case KVKeyConfigLong:
        written = section.SetLongValue(name, NumberOf(text));
        break;
    case KVKeyConfigLongLittleEndian:
        written = section.SetLongLittleEndianValue(name, NumberOf(text));
        break;
    case KVKeyConfigLongBigEndian:
        written = section.SetLongBigEndianValue(name, NumberOf(text));
        break;
    case KVKeyConfigListStringPlus: {
        const KVString entry = EvaluatedArgument(m_package, m_arguments, Value);
        KVListKVString list;
        static_cast<void>(section.GetListStringValue(name, list));
        if (ListHolds(list, entry))
            return result;
        list.AddTail(entry);
        written = section.SetListStringValue(name, list);
        break;
    }
    case KVKeyConfigFile: {
        const KVFileDescriptor* file = FindFileVariable(m_package, text);
        if (!file)
            return result;
        written = section.SetKVFileDescValue(name, *file);
        break;
    }
    case KVKeyConfigDirectory: {
        const KVDirectory* directory = FindDirectoryVariable(m_package, text);
        if (!directory)
            return result;
        written = section.SetKVDirectoryValue(name, *directory);
        break;
    }
    default:
        written = section.SetStringValue(name, EvaluatedArgument(m_package, m_arguments, Value));
        break;
    }
    return result = written == 1 ? 1 : 0;
}

KVSuccess KVConfigAction::RemoveValue(KVSuccess& result, int preferences)
{
    result = 1;
    const KVConfigChange change = RunChange(preferences);
    // A line that names no section changes nothing, here or on the workstations.
    if (change == KVConfigChange::Mirror && NamesSection(m_arguments, FirstSection))
        RecordMirrorEntry(0);
    if (change != KVConfigChange::Write)
        return result;
    ShowProgressMessage(MSG_UPDATING_CONFIGURATION);
    const KVRegisterySection root = Root(preferences);
    const std::int32_t end = m_arguments.GetSize();
    // Without a path nothing was written, so nothing is removed.
    if (root.IsNull() || !NamesSection(m_arguments, FirstSection))
        return result;
    SectionPath path = WalkPath(root, m_arguments, FirstSection, end, false);
    if (NamedSection(path).IsNull())
        return result;
    const KVString name = Argument(ValueName);
    if (!name.IsEmpty()) {
        KVRegisterySection& section = path.sections.back();
        if (KeywordCode(Argument(Kind)) == KVKeyConfigListStringPlus) {
            // Other lines may have added their own texts to the list.
            KVListKVString list;
            static_cast<void>(section.GetListStringValue(name, list));
            if (const KVPosition position = list.Find(EvaluatedArgument(m_package, m_arguments, Value)))
                list.RemoveAt(position);
            if (list.IsEmpty())
                static_cast<void>(section.RemoveField(name));
            else
                static_cast<void>(section.SetListStringValue(name, list));
        } else {
            static_cast<void>(section.RemoveField(name));
        }
    }
    RemoveEmptySections(path);
    return result;
}

int KVConfigAction::HasValue(int preferences)
{
    const KVSetupContext* context = Get_SetupContext();
    if (context && context->IsMaster())
        return 1;
    const KVRegisterySection root = Root(preferences);
    const std::int32_t end = m_arguments.GetSize();
    if (root.IsNull())
        return 0;
    // Without a path the value would be in the root itself.
    const bool rootOnly = end <= FirstSection;
    if (!rootOnly && !NamesSection(m_arguments, FirstSection))
        return 0;
    const SectionPath path = WalkPath(root, m_arguments, FirstSection, end, false);
    if (!path.complete)
        return 0;
    const KVString name = Argument(ValueName);
    if (name.IsEmpty())
        return 1;
    const KVRegisterySection& section = path.Deepest();
    unsigned long number = 0;
    switch (KeywordCode(Argument(Kind))) {
    case KVKeyConfigLong:
        return section.GetLongValue(name, number) == 1;
    case KVKeyConfigLongLittleEndian:
        return section.GetLongLittleEndianValue(name, number) == 1;
    case KVKeyConfigLongBigEndian:
        return section.GetLongBigEndianValue(name, number) == 1;
    case KVKeyConfigListStringPlus: {
        KVListKVString list;
        return section.GetListStringValue(name, list) == 1;
    }
    case KVKeyConfigFile: {
        KVFileDescriptor file;
        return section.GetKVFileDescValue(name, file) == 1;
    }
    case KVKeyConfigDirectory: {
        KVString path;
        return section.GetKVDirectoryValue(name, path) == 1;
    }
    default: {
        KVString text;
        return section.GetStringValue(name, text) == 1;
    }
    }
}

void KVConfigAction::RecordMirrorEntry(int installing)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return;
    KVArrayKVString path;
    for (std::int32_t index = FirstSection; index < m_arguments.GetSize(); ++index)
        path.Add(m_arguments.GetData()[index]);
    const KVMirrorRegOpType operation = installing ? KVMirrorRegSet : KVMirrorRegDelete;
    const KVString name = Argument(ValueName);
    const KVString text = Argument(Value);
    auto* entry = new KVMirrorRegEntry;
    switch (KeywordCode(Argument(Kind))) {
    case KVKeyConfigLong:
        entry->SetLongData(operation, path, name, NumberOf(text));
        break;
    case KVKeyConfigLongLittleEndian:
        entry->SetLongLittleEndianData(operation, path, name, static_cast<long>(NumberOf(text)));
        break;
    case KVKeyConfigLongBigEndian:
        entry->SetLongBigEndianData(operation, path, name, static_cast<long>(NumberOf(text)));
        break;
    case KVKeyConfigListStringPlus:
        entry->SetInListStringData(operation, path, name, EvaluatedArgument(m_package, m_arguments, Value));
        break;
    case KVKeyConfigFile:
    case KVKeyConfigDirectory: {
        // An entry without its value would repeat an empty write on every workstation.
        const KVFileDescriptor* file = FindFileVariable(m_package, text);
        const KVDirectory* directory = FindDirectoryVariable(m_package, text);
        if (KeywordCode(Argument(Kind)) == KVKeyConfigFile && file) {
            entry->SetFileDescData(operation, path, name, *file);
        } else if (KeywordCode(Argument(Kind)) == KVKeyConfigDirectory && directory) {
            entry->SetDirectoryData(operation, path, name, *directory);
        } else {
            delete entry;
            return;
        }
        break;
    }
    default:
        entry->SetStringData(operation, path, name, EvaluatedArgument(m_package, m_arguments, Value));
        break;
    }
    AddMirrorEntry(*context, entry);
}

KVSuccess KVDeleteConfigAction::DeleteSection(KVSuccess& result, int preferences)
{
    result = 1;
    // A line that names no section deletes nothing, here or on the workstations.
    if (!NamesSection(m_arguments, 0))
        return result;
    const KVConfigChange change = RunChange(preferences);
    if (change == KVConfigChange::Mirror)
        RecordMirrorEntry();
    if (change != KVConfigChange::Write)
        return result;
    ShowProgressMessage(MSG_UPDATING_CONFIGURATION);
    const KVRegisterySection root = Root(preferences);
    if (root.IsNull())
        return result;
    const std::int32_t count = m_arguments.GetSize();
    SectionPath path = WalkPath(root, m_arguments, 0, count - 1, false);
    if (!path.complete)
        return result;
    static_cast<void>(path.sections.back().RemoveSubSection(m_arguments.GetData()[count - 1]));
    RemoveEmptySections(path);
    return result;
}

void KVDeleteConfigAction::RecordMirrorEntry()
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return;
    KVArrayKVString path;
    for (std::int32_t index = 0; index < m_arguments.GetSize(); ++index)
        path.Add(m_arguments.GetData()[index]);
    auto* entry = new KVMirrorRegEntry;
    entry->SetUnknowData(KVMirrorRegDelete, path, KVString(""), 0, nullptr);
    AddMirrorEntry(*context, entry);
}

KVSuccess KVGetConfigAction::ReadValue(KVSuccess& result, int preferences)
{
    result = 1;
    KVString text;
    const KVRegisterySection root = Root(preferences);
    const std::int32_t end = m_arguments.GetSize();
    const std::int32_t kind = KeywordCode(Argument(Kind));
    const bool numeric =
        kind == KVKeyConfigLong || kind == KVKeyConfigLongLittleEndian || kind == KVKeyConfigLongBigEndian;
    if (numeric)
        text = "0";
    if (!root.IsNull() && NamesSection(m_arguments, FirstSection)) {
        const KVRegisterySection section = NamedSection(WalkPath(root, m_arguments, FirstSection, end, true));
        const KVString name = Argument(ValueName);
        if (!section.IsNull()) {
            unsigned long number = 0;
            switch (kind) {
            case KVKeyConfigLong:
                if (section.GetLongValue(name, number) == 1)
                    text = NumberText(number);
                break;
            case KVKeyConfigLongLittleEndian:
                if (section.GetLongLittleEndianValue(name, number) == 1)
                    text = NumberText(number);
                break;
            case KVKeyConfigLongBigEndian:
                if (section.GetLongBigEndianValue(name, number) == 1)
                    text = NumberText(number);
                break;
            case KVKeyConfigFile: {
                KVFileDescriptor file;
                if (section.GetKVFileDescValue(name, file) != 1 || !GetFileDescriptorPath(&file, text))
                    text.Empty();
                break;
            }
            case KVKeyConfigDirectory: {
                KVString path;
                if (section.GetKVDirectoryValue(name, path) == 1)
                    text = path;
                break;
            }
            default:
                if (section.GetStringValue(name, text) != 1)
                    text.Empty();
                break;
            }
        }
    }
    StoreOutsideText(m_package, Argument(Variable), text);
    return result;
}
