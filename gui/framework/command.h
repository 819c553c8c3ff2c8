// Commands (menu items, toolbar buttons, shortcut keys) by their 16-bit id. Each id has a definition in the
// process's command table: its kind, its texts, a filter value and the class whose instance carries it out. The table
// owns its definitions and entries, and a definition owns the command made from it on first use.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/containers/map.h"
#include "foundation/core/first.h"
#include "foundation/core/streams/archive.h"
#include "foundation/core/text/string.h"
#include "platform/win32/win32.h"

#include <cstddef>
#include <cstdint>

class KVCommandDef;
class KVFileDescriptor;

// The kind that shows a command's check state as a radio mark.
constexpr std::uint16_t kRadioCommandKind = 2;

// What a target receives to carry out; it knows its definition but does not own it.
class KVCommand : public KVFirst {
    KV_DECLARE_CLASS(KVCommand)
public:
    KVCommand() : KVFirst(KVTrue) {}

    KVCommandDef* GetDefinition() const { return m_definition; }
    void SetDefinition(KVCommandDef* definition) { m_definition = definition; }

private:
    KVCommandDef* m_definition = nullptr;
};

// The numbers of a definition that the window layer stores and copies but does not interpret.
struct KVCommandValues {
    std::uint16_t one = 0xFFFF, two = 0xFFFF, three = 0, four = 0, five = 0;
    std::uint32_t six = 0;
};

class KVCommandDef : public KVFirst {
    KV_DECLARE_CLASS(KVCommandDef)
public:
    KVCommandDef();
    KVCommandDef(const KVCommandDef&) = delete;
    KVCommandDef& operator=(const KVCommandDef&) = delete;
    ~KVCommandDef() override;

    virtual int GetName(KVString& out) const = 0;
    virtual int GetMenuText(KVString& out) const = 0;
    virtual int GetShortText(KVString& out) const = 0;
    virtual int GetTipText(KVString& out) const = 0;
    virtual int GetPromptText(KVString& out) const = 0;

    // The command, made on first use: an instance of the class that the class-name text names, or a plain command
    // when that text is empty. Null when the name names no class that can be created.
    KVCommand* GetCommand();
    int GetClassNameText(KVString& out) const;
    int GetSecondText(KVString& out) const;

    std::uint16_t GetId() const { return m_id; }
    void SetId(std::uint16_t id) { m_id = id; }
    std::uint16_t GetKind() const { return m_kind; }
    void SetKind(std::uint16_t kind) { m_kind = kind; }
    const KVCommandValues& GetValues() const { return m_values; }
    void SetValues(const KVCommandValues& values) { m_values = values; }
    std::int32_t GetClassNameNumber() const { return m_classNameText; }
    std::int32_t GetSecondNumber() const { return m_secondText; }
    void SetTextNumbers(std::int32_t className, std::int32_t second)
    {
        m_classNameText = className;
        m_secondText = second;
    }
    std::int32_t GetFilterValue() const { return m_filterValue; }
    void SetFilterValue(std::int32_t value) { m_filterValue = value; }
    std::int32_t GetCachedValue() const { return m_cachedValue; }
    void SetCachedValue(std::int32_t value) { m_cachedValue = value; }

protected:
    // Copies every number of another definition; the command stays this definition's own.
    void CopyNumbers(const KVCommandDef& other);

private:
    KVCommand* m_command = nullptr;
    std::uint16_t m_id = 0xFFFF;
    std::uint16_t m_kind = 0xFFFF;
    KVCommandValues m_values;
    std::int32_t m_classNameText = -1;
    std::int32_t m_secondText = -1;
    std::int32_t m_filterValue = 0;
    std::int32_t m_cachedValue = 0;
};

// A definition whose texts are held as strings.
class KVUsrCommandDef : public KVCommandDef {
    KV_DECLARE_CLASS(KVUsrCommandDef)
public:
    KVUsrCommandDef() = default;
    // Every number, and the name, menu text, tip and prompt through the source's text operations.
    explicit KVUsrCommandDef(const KVCommandDef& source);

    int GetName(KVString& out) const override;
    int GetMenuText(KVString& out) const override;
    // The menu text when the short text is empty.
    int GetShortText(KVString& out) const override;
    int GetTipText(KVString& out) const override;
    int GetPromptText(KVString& out) const override;

    void SetName(const KVString& text) { m_name = text; }
    void SetMenuText(const KVString& text) { m_menuText = text; }
    void SetShortText(const KVString& text) { m_shortText = text; }
    void SetTipText(const KVString& text) { m_tipText = text; }
    void SetPromptText(const KVString& text) { m_promptText = text; }

private:
    KVString m_name, m_menuText, m_shortText, m_tipText, m_promptText;
};

// The message numbers of a resource definition's texts.
struct KVCommandTextNumbers {
    std::int32_t name = 0, menu = 0, shortText = 0, tip = 0, prompt = 0;
};

// A definition whose texts are message numbers; it answers the record of KVCommandDef.
class KVResCommandDef : public KVCommandDef {
public:
    KVResCommandDef() = default;

    const KVRuntimeClass* GetRuntimeClass() const override;

    // The name answers 1 even when empty; the others only for a non-empty text.
    int GetName(KVString& out) const override;
    int GetMenuText(KVString& out) const override;
    // The menu text's number when its own is 0.
    int GetShortText(KVString& out) const override;
    int GetTipText(KVString& out) const override;
    int GetPromptText(KVString& out) const override;

    const KVCommandTextNumbers& GetTextNumbers() const { return m_texts; }
    void SetTextNumbers(const KVCommandTextNumbers& texts) { m_texts = texts; }
    using KVCommandDef::SetTextNumbers;

private:
    KVCommandTextNumbers m_texts;
};

class KVResourceTextEntry : public KVFirst {
public:
    KVResourceTextEntry(std::uint16_t key, std::int32_t message) : m_key(key), m_message(message) {}

    std::uint16_t GetKey() const { return m_key; }
    std::int32_t GetMessage() const { return m_message; }

private:
    std::uint16_t m_key;
    std::int32_t m_message;
};

class KVResourceValueEntry : public KVFirst {
public:
    KVResourceValueEntry(std::uint16_t first, std::uint32_t key, std::uint16_t second)
        : m_first(first), m_key(key), m_second(second)
    {
    }

    std::uint16_t GetFirst() const { return m_first; }
    std::uint32_t GetKey() const { return m_key; }
    std::uint16_t GetSecond() const { return m_second; }
    const KVVersion& GetVersion() const { return m_version; }

private:
    std::uint16_t m_first;
    std::uint32_t m_key;
    std::uint16_t m_second;
    KVVersion m_version;
};

// The value entries of one loaded resource library, with its module; ReleaseCommandResources frees both.
class KVResourceLibrary : public KVArrayLPKVFirst {
public:
    explicit KVResourceLibrary(HMODULE module) : KVArrayLPKVFirst(1), m_module(module) {}

    HMODULE GetModule() const { return m_module; }

private:
    HMODULE m_module;
};

class KVCommandTable : public KVFirst {
public:
    KVCommandTable();
    KVCommandTable(const KVCommandTable&) = delete;
    KVCommandTable& operator=(const KVCommandTable&) = delete;
    ~KVCommandTable() override;

    // Runs the loading steps over the program's own module; the loaded flag records that all of them succeeded.
    KVSuccess Load();
    int IsLoaded() const { return m_loaded; }

    KVMapUShortLPKVFirst& GetTexts() { return m_texts; }
    KVMapULongLPKVFirst& GetValues() { return m_values; }
    KVMapUShortLPKVFirst& GetDefinitions() { return m_definitions; }

    // Takes the entry over; an id that is already defined keeps its first definition and this one is deleted.
    void AddDefinition(KVCommandDef* definition);
    // Takes the entry over and replaces one of the same key.
    void AddText(KVResourceTextEntry* entry);
    void AddValue(KVResourceValueEntry* entry);

private:
    static void DeleteEntries(KVMapUShortLPKVFirst& map);

    std::int32_t m_loaded = 0;
    KVMapUShortLPKVFirst m_texts;
    KVMapULongLPKVFirst m_values;
    KVMapUShortLPKVFirst m_spare;
    KVMapUShortLPKVFirst m_definitions;
};

// The custom resource types of command definitions, texts and values.
enum KVCommandResourceType : std::uint16_t {
    kCommandDefinitionResource = 301,
    kCommandTextResource = 302,
    kCommandValueResource = 303,
};

// The records of one resource, up to the end record or the resource's end, whichever comes first. A record cut off
// by the end is not read. Each answers the number of records taken.
int ReadCommandDefinitions(const void* data, std::size_t size, KVCommandTable& table);
int ReadCommandTexts(const void* data, std::size_t size, KVCommandTable& table);
int ReadCommandValues(const void* data, std::size_t size, KVCommandTable& table);
int ReadCommandValues(const void* data, std::size_t size, KVResourceLibrary& library);

// The process's table, made by the GUI's start and deleted by its release.
void CreateCommandTable();
void DeleteCommandTable();
KVCommandTable* Get_CommandTable();

// Lookups on the process's table: null or 0 without a table or an entry.
KVCommandDef* GetCommandDef(unsigned short id);
int HasCommandDef(unsigned short id);
KVCommand* GetCommand(unsigned short id);
// A stored definition of another class is replaced in the table by a user copy of it.
KVUsrCommandDef* GetUserCommandDef(unsigned short id);
KVResourceTextEntry* GetResourceText(unsigned short key);
KVResourceValueEntry* GetResourceValue(unsigned long key);

// Reads the texts of a library into the table and its values into the holder; null for an empty name or a library
// that cannot be loaded.
KVResourceLibrary* LoadCommandResources(const KVFileDescriptor& library);
void ReleaseCommandResources(KVResourceLibrary* library);
void ResetCommandDefinitions();
