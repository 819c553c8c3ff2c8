// What an open container holds: its handlers, its global names, its objects with their values, and the handles and
// embedded containers that it must end when it closes.
#pragma once

#include "platform/bento/session_data.h"

#include <cstdint>
#include <span>

namespace bento {

struct Handlers {
    CMOpenHandler open = nullptr;
    CMCloseHandler close = nullptr;
    CMFlushHandler flush = nullptr;
    CMSeekHandler seek = nullptr;
    CMTellHandler tell = nullptr;
    CMReadHandler read = nullptr;
    CMWriteHandler write = nullptr;
    CMSizeHandler size = nullptr;
    CMReadLabelHandler readLabel = nullptr;
    CMWriteLabelHandler writeLabel = nullptr;
    CMContainerNameHandler name = nullptr;
    CMExtractDataHandler extract = nullptr;
    CMFormatDataHandler format = nullptr;
};

enum class NameKind : std::uint16_t {
    Type = 1,
    Property = 2,
};

// Types, properties and objects share one series of ids, which starts here.
inline constexpr CMSize kFirstId = 1;
// Positions reach the seek handler as signed 32-bit offsets.
inline constexpr CMSize kMaxContainerSize = 0x7FFFFFFF;

struct GlobalName {
    GlobalName(CMContainer owner, CMSize nameId, NameKind nameKind, std::string_view name,
               std::pmr::memory_resource* memory)
        : container(owner), id(nameId), kind(nameKind), text(name, memory)
    {
    }

    CMContainer container;
    CMSize id;
    NameKind kind;
    std::pmr::string text;
};

// The bytes of a value: where they lie in the container, or in memory once they changed.
struct ValueBytes {
    explicit ValueBytes(std::pmr::memory_resource* memory) : bytes(memory) {}

    CMSize Size() const { return inFile ? length : static_cast<CMSize>(bytes.size()); }

    bool inFile = false;
    CMSize offset = 0;
    CMSize length = 0;
    std::pmr::vector<std::uint8_t> bytes;
};

struct EmbeddedRef;

} // namespace bento

struct CMTypeData : bento::GlobalName {
    using GlobalName::GlobalName;
};

struct CMPropertyData : bento::GlobalName {
    using GlobalName::GlobalName;
};

struct CMObjectData {
    struct Value {
        CMProperty property;
        CMType type;
        bento::ValueBytes data;
    };

    CMObjectData(CMContainer owner, CMSize objectId, std::pmr::memory_resource* memory)
        : container(owner), id(objectId), values(memory)
    {
    }

    Value* Find(CMProperty property, CMType type);
    bool Has(CMProperty property) const;

    CMContainer container;
    CMSize id;
    // Handles given out; a deleted object lives on, empty, until the last is released.
    CMSize uses = 0;
    bool deleted = false;
    std::pmr::vector<Value> values;
};

struct CMValueData {
    CMObject object;
    CMProperty property;
    CMType type;
};

struct CMContainerData {
    CMContainerData(CMSession owner, std::string_view type);
    ~CMContainerData();

    // For messages: what the name handler answers, else the container type.
    const char* Name() const;
    void Report(CMError number) const { session->Report(number, Name()); }

    bento::GlobalName* FindName(std::string_view text) const;
    void AddName(bento::GlobalName* name);
    // Registers a name of that kind under the next id, or finds it; null and reported when it has the other kind.
    bento::GlobalName* UseName(std::string_view text, bento::NameKind kind);

    // The value that a handle stands for, or null and reported when its object was deleted.
    CMObjectData::Value* Resolve(CMValue value) const;
    // Reads bytes of a value, wherever they lie; false and reported when the file gives fewer.
    bool ReadBytes(const CMObjectData::Value& value, CMSize offset, void* buffer, CMSize size) const;
    // Brings the bytes of a value into memory, so that they can change.
    bool Materialise(CMObjectData::Value& value) const;

    CMValue NewValueHandle(CMObject object, CMProperty property, CMType type);
    void ReleaseObjectHandle(CMObject object);
    void ReleaseValueHandle(CMValue value);

    CMSession session;
    std::pmr::memory_resource* memory;
    std::pmr::string typeName;
    bento::Handlers handlers;
    CMRefCon ref = nullptr;
    bool opened = false;
    bool writable = false;
    bool isNew = false;
    bool modified = false;
    std::uint16_t generation = 0;
    CMSize nextId = bento::kFirstId;
    // Where the bytes of a container opened for updates end; changes are written from there.
    CMSize fileSize = 0;
    // In id order: the names as registered, the objects as made.
    std::pmr::vector<bento::GlobalName*> names;
    std::pmr::map<std::string_view, bento::GlobalName*> namesByText;
    std::pmr::map<CMSize, CMObject> objects;
    // Deleted objects that still have handles, and value handles given out.
    std::pmr::vector<CMObject> deleted;
    std::pmr::vector<CMValue> valueHandles;
    // References made on this container's values, with the embedded container that each has opened.
    std::pmr::vector<bento::EmbeddedRef*> embedded;
};
