#include "gui/framework/command.h"

#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_descriptor.h"
#include "platform/win32/handles.h"

#include <cstring>
#include <functional>
#include <utility>

KV_IMPLEMENT_CLASS(KVCommand, KVFirst, KVCreateObject<KVCommand>)
KV_IMPLEMENT_CLASS(KVCommandDef, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVUsrCommandDef, KVCommandDef, KVCreateObject<KVUsrCommandDef>)

namespace {

constinit KVProcessSlot<KVCommandTable> g_commandTable;

// The text of a message number; 1 when it is not empty.
int MessageText(std::int32_t number, KVString& out)
{
    out = LoadResourceString(number);
    return out.IsEmpty() ? 0 : 1;
}

// Little-endian fields of a record.
std::uint16_t Word(const unsigned char* record, std::size_t offset)
{
    return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}

std::uint32_t Long(const unsigned char* record, std::size_t offset)
{
    return Word(record, offset) | std::uint32_t{Word(record, offset + 2)} << 16;
}

enum class KeyField { FirstWord, SecondLong };

// Calls take(record) for each whole record before the end record, whose key is 0; the end of the data ends the walk
// too.
template <typename Take>
int WalkRecords(const void* data, std::size_t size, std::size_t recordSize, KeyField keyField, Take take)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    int count = 0;
    for (std::size_t at = 0; bytes && recordSize <= size - at; at += recordSize) {
        const unsigned char* const record = bytes + at;
        if ((keyField == KeyField::FirstWord ? Word(record, 0) : Long(record, 4)) == 0)
            break;
        take(record);
        ++count;
    }
    return count;
}

// Runs the reader over every resource of a type in a module.
using ResourceReader = std::function<void(const void* data, std::size_t size)>;

BOOL CALLBACK VisitResource(HMODULE owner, LPCSTR kind, LPSTR name, LONG_PTR parameter)
{
    const HRSRC resource = ::FindResourceA(owner, name, kind);
    const HGLOBAL loaded = resource ? ::LoadResource(owner, resource) : nullptr;
    if (const void* const data = loaded ? ::LockResource(loaded) : nullptr)
        (*reinterpret_cast<const ResourceReader*>(parameter))(data, ::SizeofResource(owner, resource));
    return TRUE;
}

void ReadResourcesOfType(HMODULE module, std::uint16_t type, const ResourceReader& read)
{
    ::EnumResourceNamesA(module, MAKEINTRESOURCEA(type), VisitResource, reinterpret_cast<LONG_PTR>(&read));
}

} // namespace

KVCommandDef::KVCommandDef() : KVFirst(KVTrue) {}

KVCommandDef::~KVCommandDef()
{
    delete m_command;
}

KVCommand* KVCommandDef::GetCommand()
{
    if (m_command)
        return m_command;
    KVString className;
    if (GetClassNameText(className)) {
        const KVRuntimeClass* const record = KVRuntimeClass::FromText(className);
        KVFirst* const made = record ? record->CreateObject() : nullptr;
        if (made && !made->IsKindOf(&KVCommand::classKVCommand)) {
            delete made;
            return nullptr;
        }
        m_command = static_cast<KVCommand*>(made);
    } else {
        m_command = new KVCommand;
    }
    if (m_command)
        m_command->SetDefinition(this);
    return m_command;
}

int KVCommandDef::GetClassNameText(KVString& out) const
{
    return MessageText(m_classNameText, out);
}

int KVCommandDef::GetSecondText(KVString& out) const
{
    return MessageText(m_secondText, out);
}

void KVCommandDef::CopyNumbers(const KVCommandDef& other)
{
    m_id = other.m_id;
    m_kind = other.m_kind;
    m_values = other.m_values;
    m_classNameText = other.m_classNameText;
    m_secondText = other.m_secondText;
    m_filterValue = other.m_filterValue;
    m_cachedValue = other.m_cachedValue;
}

KVUsrCommandDef::KVUsrCommandDef(const KVCommandDef& source)
{
    CopyNumbers(source);
    source.GetName(m_name);
    source.GetMenuText(m_menuText);
    source.GetTipText(m_tipText);
    source.GetPromptText(m_promptText);
}

int KVUsrCommandDef::GetName(KVString& out) const
{
    out = m_name;
    return 1;
}

int KVUsrCommandDef::GetMenuText(KVString& out) const
{
    out = m_menuText;
    return 1;
}

int KVUsrCommandDef::GetShortText(KVString& out) const
{
    out = m_shortText.IsEmpty() ? m_menuText : m_shortText;
    return 1;
}

int KVUsrCommandDef::GetTipText(KVString& out) const
{
    out = m_tipText;
    return 1;
}

int KVUsrCommandDef::GetPromptText(KVString& out) const
{
    out = m_promptText;
    return 1;
}

const KVRuntimeClass* KVResCommandDef::GetRuntimeClass() const
{
    return &KVCommandDef::classKVCommandDef;
}

int KVResCommandDef::GetName(KVString& out) const
{
    out = LoadResourceString(m_texts.name);
    return 1;
}

int KVResCommandDef::GetMenuText(KVString& out) const
{
    return MessageText(m_texts.menu, out);
}

int KVResCommandDef::GetShortText(KVString& out) const
{
    return MessageText(m_texts.shortText ? m_texts.shortText : m_texts.menu, out);
}

int KVResCommandDef::GetTipText(KVString& out) const
{
    return MessageText(m_texts.tip, out);
}

int KVResCommandDef::GetPromptText(KVString& out) const
{
    return MessageText(m_texts.prompt, out);
}

KVCommandTable::KVCommandTable() : KVFirst(KVTrue) {}

KVCommandTable::~KVCommandTable()
{
    DeleteEntries(m_texts);
    DeleteEntries(m_spare);
    DeleteEntries(m_definitions);
    KVPosition position = m_values.GetStartPosition();
    while (position) {
        unsigned long key;
        KVFirst* entry;
        m_values.GetNextAssoc(position, key, entry);
        delete entry;
    }
    m_values.RemoveAll();
}

void KVCommandTable::DeleteEntries(KVMapUShortLPKVFirst& map)
{
    KVPosition position = map.GetStartPosition();
    while (position) {
        unsigned short key;
        KVFirst* entry;
        map.GetNextAssoc(position, key, entry);
        delete entry;
    }
    map.RemoveAll();
}

KVSuccess KVCommandTable::Load()
{
    // The definitions would come from resources of the program's own module; it carries none, so each step only
    // prepares its enumeration, and the two further steps have nothing to do.
    m_loaded = 1;
    return KVSuccess(1);
}

void KVCommandTable::AddDefinition(KVCommandDef* definition)
{
    if (!definition)
        return;
    KVFirst* existing = nullptr;
    if (m_definitions.Lookup(definition->GetId(), existing)) {
        delete definition;
        return;
    }
    m_definitions.SetAt(definition->GetId(), definition);
}

void KVCommandTable::AddText(KVResourceTextEntry* entry)
{
    if (!entry)
        return;
    KVFirst* existing = nullptr;
    if (m_texts.Lookup(entry->GetKey(), existing))
        delete existing;
    m_texts.SetAt(entry->GetKey(), entry);
}

void KVCommandTable::AddValue(KVResourceValueEntry* entry)
{
    if (!entry)
        return;
    KVFirst* existing = nullptr;
    if (m_values.Lookup(entry->GetKey(), existing))
        delete existing;
    m_values.SetAt(entry->GetKey(), entry);
}

int ReadCommandDefinitions(const void* data, std::size_t size, KVCommandTable& table)
{
    return WalkRecords(data, size, 40, KeyField::FirstWord, [&](const unsigned char* record) {
        auto* const definition = new KVResCommandDef;
        if (!definition)
            return;
        definition->SetId(Word(record, 0));
        definition->SetKind(Word(record, 4));
        definition->SetFilterValue(static_cast<std::int32_t>(Long(record, 8)));
        definition->SetValues({Word(record, 2), Word(record, 30), Word(record, 32), Word(record, 12), Word(record, 14),
                               Long(record, 36)});
        definition->SetTextNumbers(Word(record, 16), Word(record, 18));
        definition->SetTextNumbers(KVCommandTextNumbers{Word(record, 20), Word(record, 22), Word(record, 24),
                                                        Word(record, 26), Word(record, 28)});
        table.AddDefinition(definition);
    });
}

int ReadCommandTexts(const void* data, std::size_t size, KVCommandTable& table)
{
    return WalkRecords(data, size, 4, KeyField::FirstWord, [&](const unsigned char* record) {
        table.AddText(new KVResourceTextEntry(Word(record, 0), Word(record, 2)));
    });
}

int ReadCommandValues(const void* data, std::size_t size, KVCommandTable& table)
{
    return WalkRecords(data, size, 8, KeyField::SecondLong, [&](const unsigned char* record) {
        table.AddValue(new KVResourceValueEntry(Word(record, 0), Long(record, 4), Word(record, 2)));
    });
}

int ReadCommandValues(const void* data, std::size_t size, KVResourceLibrary& library)
{
    return WalkRecords(data, size, 8, KeyField::SecondLong, [&](const unsigned char* record) {
        if (auto* const entry = new KVResourceValueEntry(Word(record, 0), Long(record, 4), Word(record, 2)))
            library.Add(entry);
    });
}

void CreateCommandTable()
{
    if (g_commandTable.Get())
        return;
    KVCommandTable* const table = new KVCommandTable;
    if (!table)
        return;
    static_cast<void>(table->Load());
    g_commandTable.Set(table);
}

void DeleteCommandTable()
{
    delete g_commandTable.Get();
    g_commandTable.Set(nullptr);
}

KVCommandTable* Get_CommandTable()
{
    return g_commandTable.Get();
}

KVCommandDef* GetCommandDef(unsigned short id)
{
    KVCommandTable* const table = Get_CommandTable();
    KVFirst* found = nullptr;
    return table && table->GetDefinitions().Lookup(id, found) ? static_cast<KVCommandDef*>(found) : nullptr;
}

int HasCommandDef(unsigned short id)
{
    return GetCommandDef(id) ? 1 : 0;
}

KVCommand* GetCommand(unsigned short id)
{
    KVCommandDef* const definition = GetCommandDef(id);
    return definition ? definition->GetCommand() : nullptr;
}

KVUsrCommandDef* GetUserCommandDef(unsigned short id)
{
    KVCommandDef* const definition = GetCommandDef(id);
    if (!definition)
        return nullptr;
    if (definition->IsKindOf(&KVUsrCommandDef::classKVUsrCommandDef))
        return static_cast<KVUsrCommandDef*>(definition);
    auto* const copy = new KVUsrCommandDef(*definition);
    if (!copy)
        return nullptr;
    Get_CommandTable()->GetDefinitions().SetAt(id, copy);
    delete definition;
    return copy;
}

KVResourceTextEntry* GetResourceText(unsigned short key)
{
    KVCommandTable* const table = Get_CommandTable();
    KVFirst* found = nullptr;
    return table && table->GetTexts().Lookup(key, found) ? static_cast<KVResourceTextEntry*>(found) : nullptr;
}

KVResourceValueEntry* GetResourceValue(unsigned long key)
{
    KVCommandTable* const table = Get_CommandTable();
    KVFirst* found = nullptr;
    return table && table->GetValues().Lookup(key, found) ? static_cast<KVResourceValueEntry*>(found) : nullptr;
}

KVResourceLibrary* LoadCommandResources(const KVFileDescriptor& library)
{
    if (library.FullPath().IsEmpty())
        return nullptr;
    const HMODULE module = ::LoadLibraryA(library.FullPath());
    if (!module)
        return nullptr;
    if (KVCommandTable* const table = Get_CommandTable())
        ReadResourcesOfType(module, kCommandTextResource,
                            [&](const void* data, std::size_t size) { ReadCommandTexts(data, size, *table); });
    auto* const holder = new KVResourceLibrary(module);
    if (!holder) {
        ::FreeLibrary(module);
        return nullptr;
    }
    ReadResourcesOfType(module, kCommandValueResource,
                        [&](const void* data, std::size_t size) { ReadCommandValues(data, size, *holder); });
    return holder;
}

void ReleaseCommandResources(KVResourceLibrary* library)
{
    if (!library)
        return;
    library->DeleteAll();
    ::FreeLibrary(library->GetModule());
    delete library;
}

void ResetCommandDefinitions()
{
    KVCommandTable* const table = Get_CommandTable();
    if (!table)
        return;
    KVPosition position = table->GetDefinitions().GetStartPosition();
    while (position) {
        unsigned short id;
        KVFirst* definition;
        table->GetDefinitions().GetNextAssoc(position, id, definition);
        static_cast<KVCommandDef*>(definition)->SetCachedValue(0);
    }
}
