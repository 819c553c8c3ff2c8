#include "platform/bento/container_data.h"
#include "platform/bento/embedded_ref.h"
#include "platform/bento/table_of_contents.h"

#include <algorithm>
#include <cstring>

using namespace bento;

CMObjectData::Value* CMObjectData::Find(CMProperty property, CMType type)
{
    const auto found = std::ranges::find_if(
        values, [&](const Value& value) { return value.property == property && value.type == type; });
    return found != values.end() ? &*found : nullptr;
}

bool CMObjectData::Has(CMProperty property) const
{
    return std::ranges::any_of(values, [&](const Value& value) { return value.property == property; });
}

CMContainerData::CMContainerData(CMSession owner, std::string_view type)
    : session(owner), memory(&owner->memory), typeName(type, memory), names(memory), namesByText(memory),
      objects(memory), deleted(memory), valueHandles(memory), embedded(memory)
{
}

CMContainerData::~CMContainerData()
{
    for (CMValue value : valueHandles)
        Delete(memory, value);
    for (const auto& [id, object] : objects)
        Delete(memory, object);
    for (CMObject object : deleted)
        Delete(memory, object);
    for (GlobalName* name : names) {
        if (name->kind == NameKind::Type)
            Delete(memory, static_cast<CMType>(name));
        else
            Delete(memory, static_cast<CMProperty>(name));
    }
}

const char* CMContainerData::Name() const
{
    if (opened && handlers.name)
        if (const char* name = handlers.name(ref))
            return name;
    return typeName.c_str();
}

GlobalName* CMContainerData::FindName(std::string_view text) const
{
    const auto found = namesByText.find(text);
    return found != namesByText.end() ? found->second : nullptr;
}

void CMContainerData::AddName(GlobalName* name)
{
    names.reserve(names.size() + 1);
    namesByText.emplace(name->text, name);
    names.push_back(name);
}

GlobalName* CMContainerData::UseName(std::string_view text, NameKind kind)
{
    if (text.empty() || text.size() > 0xFFFF) {
        Report(CMError::BadName);
        return nullptr;
    }
    if (GlobalName* name = FindName(text)) {
        if (name->kind == kind)
            return name;
        session->Report(CMError::NameClash, name->text.c_str(), Name());
        return nullptr;
    }
    if (nextId == CMSize(-1)) {
        Report(CMError::TooLarge);
        return nullptr;
    }
    GlobalName* name = kind == NameKind::Type
                           ? static_cast<GlobalName*>(New<CMTypeData>(memory, this, nextId, kind, text, memory))
                           : New<CMPropertyData>(memory, this, nextId, kind, text, memory);
    try {
        AddName(name);
    } catch (...) {
        kind == NameKind::Type ? Delete(memory, static_cast<CMType>(name))
                               : Delete(memory, static_cast<CMProperty>(name));
        throw;
    }
    ++nextId;
    return name;
}

CMObjectData::Value* CMContainerData::Resolve(CMValue value) const
{
    CMObjectData::Value* found = value->object->deleted ? nullptr : value->object->Find(value->property, value->type);
    if (!found)
        Report(CMError::DeletedObject);
    return found;
}

bool CMContainerData::ReadBytes(const CMObjectData::Value& value, CMSize offset, void* buffer, CMSize size) const
{
    if (!size)
        return true;
    if (!value.data.inFile) {
        std::memcpy(buffer, value.data.bytes.data() + offset, size);
        return true;
    }
    const CMSize position = value.data.offset + offset;
    if (!handlers.seek(ref, static_cast<std::int32_t>(position), kCMSeekSet) ||
        handlers.read(ref, buffer, 1, size) != size) {
        Report(CMError::ReadFailed);
        return false;
    }
    return true;
}

bool CMContainerData::Materialise(CMObjectData::Value& value) const
{
    if (!value.data.inFile)
        return true;
    std::pmr::vector<std::uint8_t> bytes(value.data.length, memory);
    if (!ReadBytes(value, 0, bytes.data(), value.data.length))
        return false;
    value.data.bytes = std::move(bytes);
    value.data.inFile = false;
    value.data.offset = value.data.length = 0;
    return true;
}

CMValue CMContainerData::NewValueHandle(CMObject object, CMProperty property, CMType type)
{
    valueHandles.reserve(valueHandles.size() + 1);
    CMValue value = New<CMValueData>(memory, object, property, type);
    valueHandles.push_back(value);
    ++object->uses;
    return value;
}

void CMContainerData::ReleaseObjectHandle(CMObject object)
{
    if (object->uses)
        --object->uses;
    if (object->deleted && !object->uses) {
        std::erase(deleted, object);
        Delete(memory, object);
    }
}

void CMContainerData::ReleaseValueHandle(CMValue value)
{
    const CMObject object = value->object;
    std::erase(valueHandles, value);
    Delete(memory, value);
    ReleaseObjectHandle(object);
}

namespace {

template <typename Handler>
bool Take(CMContainerData& container, CMMetaHandler metaHandler, const char* operation, Handler& handler,
          bool required = true)
{
    handler = reinterpret_cast<Handler>(metaHandler(container.typeName.c_str(), operation));
    if (handler || !required)
        return true;
    container.session->Report(CMError::NoHandler, operation, container.typeName.c_str());
    return false;
}

bool TakeHandlers(CMContainerData& container, CMMetaHandler metaHandler)
{
    Handlers& h = container.handlers;
    return Take(container, metaHandler, kCMOpenOp, h.open) && Take(container, metaHandler, kCMCloseOp, h.close) &&
           Take(container, metaHandler, kCMFlushOp, h.flush, false) &&
           Take(container, metaHandler, kCMSeekOp, h.seek) && Take(container, metaHandler, kCMTellOp, h.tell) &&
           Take(container, metaHandler, kCMReadOp, h.read) && Take(container, metaHandler, kCMWriteOp, h.write) &&
           Take(container, metaHandler, kCMSizeOp, h.size) &&
           Take(container, metaHandler, kCMReadLabelOp, h.readLabel) &&
           Take(container, metaHandler, kCMWriteLabelOp, h.writeLabel) &&
           Take(container, metaHandler, kCMContainerNameOp, h.name, false) &&
           Take(container, metaHandler, kCMExtractDataOp, h.extract) &&
           Take(container, metaHandler, kCMFormatDataOp, h.format);
}

// Reads the label and the table of contents of an existing container.
bool Load(CMContainerData& container)
{
    const Handlers& h = container.handlers;
    const CMSize size = h.size(container.ref);
    if (size > kMaxContainerSize) {
        container.Report(CMError::TooLarge);
        return false;
    }
    CMLabel label{};
    if (size < kCMLabelSize || !h.readLabel(container.ref, &label) ||
        std::memcmp(label.magic, kCMMagic, sizeof kCMMagic) != 0) {
        container.Report(CMError::BadLabel);
        return false;
    }
    if (label.majorVersion != kCMMajorVersion) {
        container.Report(CMError::BadVersion);
        return false;
    }
    const CMSize labelAt = size - kCMLabelSize;
    if (label.tocOffset > labelAt || label.tocSize != labelAt - label.tocOffset) {
        container.Report(CMError::BadTableOfContents);
        return false;
    }
    std::pmr::vector<std::uint8_t> stored(label.tocSize, container.memory);
    if (!h.seek(container.ref, static_cast<std::int32_t>(label.tocOffset), kCMSeekSet) ||
        h.read(container.ref, stored.data(), 1, label.tocSize) != label.tocSize) {
        container.Report(CMError::ReadFailed);
        return false;
    }
    if (!DecodeTableOfContents(&container, stored, label.tocOffset)) {
        container.Report(CMError::BadTableOfContents);
        return false;
    }
    container.fileSize = size;
    return true;
}

// Appends the changed values, then the table of contents and the label. A new container is written from its start.
bool Write(CMContainerData& container)
{
    const Handlers& h = container.handlers;
    const CMRefCon ref = container.ref;
    const auto fail = [&](CMError error) {
        container.Report(error);
        return false;
    };
    if (!h.seek(ref, 0, container.isNew ? kCMSeekSet : kCMSeekEnd))
        return fail(CMError::WriteFailed);
    CMSize position = container.isNew ? 0 : h.tell(ref);
    if (position > kMaxContainerSize)
        return fail(CMError::TooLarge);
    for (const auto& [id, object] : container.objects)
        for (CMObjectData::Value& value : object->values) {
            if (value.data.inFile)
                continue;
            const auto size = static_cast<CMSize>(value.data.bytes.size());
            if (size > kMaxContainerSize - position)
                return fail(CMError::TooLarge);
            if (size && h.write(ref, value.data.bytes.data(), 1, size) != size)
                return fail(CMError::WriteFailed);
            value.data.inFile = true;
            value.data.offset = position;
            value.data.length = size;
            value.data.bytes.clear();
            position += size;
        }

    std::pmr::vector<std::uint8_t> stored(container.memory);
    EncodeTableOfContents(container, stored);
    const auto tocSize = static_cast<CMSize>(stored.size());
    if (stored.size() + kCMLabelSize > kMaxContainerSize - position)
        return fail(CMError::TooLarge);
    if (h.write(ref, stored.data(), 1, tocSize) != tocSize)
        return fail(CMError::WriteFailed);

    CMLabel label{};
    std::memcpy(label.magic, kCMMagic, sizeof kCMMagic);
    label.majorVersion = kCMMajorVersion;
    label.minorVersion = kCMMinorVersion;
    label.tocOffset = position;
    label.tocSize = tocSize;
    if (!h.writeLabel(ref, &label) || (h.flush && !h.flush(ref)))
        return fail(CMError::WriteFailed);
    return true;
}

// Gives the reference back and frees the container.
void Finish(CMContainer container)
{
    const CMSession session = container->session;
    std::erase(session->open, container);
    if (IsEmbeddedOpen(container->handlers.open)) {
        auto* ref = static_cast<EmbeddedRef*>(container->ref);
        if (ref->child == container)
            ref->child = nullptr;
    }
    container->handlers.close(container->ref);
    Delete(&session->memory, container);
}

struct OpenGuard {
    ~OpenGuard()
    {
        if (container)
            Finish(container);
    }
    CMContainer container;
};

CMContainer Open(CMSession session, CMRefCon refCon, const char* typeName, std::uint16_t useFlags, bool isNew,
                 std::uint16_t generation)
{
    if (!session)
        return nullptr;
    if (!typeName) {
        session->Report(CMError::NullArgument, isNew ? "CMOpenNewContainer" : "CMOpenContainer");
        return nullptr;
    }
    const auto meta = session->metaHandlers.find(std::string_view(typeName));
    if (meta == session->metaHandlers.end()) {
        session->Report(CMError::NoMetahandler, typeName);
        return nullptr;
    }
    const auto close = reinterpret_cast<CMCloseHandler>(meta->second(typeName, kCMCloseOp));
    if (!close) {
        session->Report(CMError::NoHandler, kCMCloseOp, typeName);
        return nullptr;
    }
    // From here on the reference goes back through the close handler, whatever happens.
    if (useFlags & ~kCMAppendUpdates) {
        session->Report(CMError::BadUseFlags, typeName);
        close(refCon);
        return nullptr;
    }
    bool handedOver = false;
    const CMContainer opened = session->Guarded<CMContainer>(nullptr, [&]() -> CMContainer {
        session->open.reserve(session->open.size() + 1);
        OpenGuard guard{New<CMContainerData>(&session->memory, session, typeName)};
        CMContainerData& container = *guard.container;
        container.handlers.close = close;
        container.ref = refCon;
        handedOver = true;
        if (!TakeHandlers(container, meta->second))
            return nullptr;
        const bool update = isNew || (useFlags & kCMAppendUpdates);
        const CMRefCon answered = container.handlers.open(refCon, isNew ? "wb+" : update ? "rb+" : "rb");
        if (!answered) {
            container.Report(CMError::OpenFailed);
            return nullptr;
        }
        container.ref = answered;
        container.opened = true;
        container.writable = update;
        if (isNew) {
            container.isNew = container.modified = true;
            container.generation = generation;
        } else if (!Load(container)) {
            return nullptr;
        }
        if (IsEmbeddedOpen(container.handlers.open))
            static_cast<EmbeddedRef*>(container.ref)->child = guard.container;
        session->open.push_back(guard.container);
        return std::exchange(guard.container, nullptr);
    });
    if (!opened && !handedOver)
        close(refCon);
    return opened;
}

// A value handle that names a live value, with the container reporting why not.
CMObjectData::Value* Live(CMValue value)
{
    return value ? value->object->container->Resolve(value) : nullptr;
}

bool Writable(const CMContainerData& container)
{
    if (!container.writable)
        container.Report(CMError::NotWritable);
    return container.writable;
}

bool Alive(CMObject object)
{
    if (object->deleted)
        object->container->Report(CMError::DeletedObject);
    return !object->deleted;
}

} // namespace

CMContainer CMOpenContainer(CMSession session, CMRefCon refCon, const char* typeName, std::uint16_t useFlags)
{
    return Open(session, refCon, typeName, useFlags, false, 0);
}

CMContainer CMOpenNewContainer(CMSession session, CMRefCon refCon, const char* typeName, std::uint16_t useFlags,
                               std::uint16_t generation)
{
    return Open(session, refCon, typeName, useFlags, true, generation);
}

bool CMCloseContainer(CMContainer container)
{
    if (!container)
        return false;
    bool written = CloseEmbedded(container, true);
    if (container->writable && container->modified)
        written = container->session->Guarded(false, [&] { return Write(*container); }) && written;
    Finish(container);
    return written;
}

void CMAbortContainer(CMContainer container)
{
    if (!container)
        return;
    CloseEmbedded(container, false);
    Finish(container);
}

CMType CMRegisterType(CMContainer container, const char* name)
{
    if (!container)
        return nullptr;
    if (!name) {
        container->session->Report(CMError::NullArgument, "CMRegisterType");
        return nullptr;
    }
    return container->session->Guarded<CMType>(
        nullptr, [&] { return static_cast<CMType>(container->UseName(name, NameKind::Type)); });
}

CMProperty CMRegisterProperty(CMContainer container, const char* name)
{
    if (!container)
        return nullptr;
    if (!name) {
        container->session->Report(CMError::NullArgument, "CMRegisterProperty");
        return nullptr;
    }
    return container->session->Guarded<CMProperty>(
        nullptr, [&] { return static_cast<CMProperty>(container->UseName(name, NameKind::Property)); });
}

const char* CMGetGlobalName(CMType type)
{
    return type ? type->text.c_str() : nullptr;
}

const char* CMGetGlobalName(CMProperty property)
{
    return property ? property->text.c_str() : nullptr;
}

CMProperty CMGetNextProperty(CMContainer container, CMProperty current)
{
    if (!container)
        return nullptr;
    if (current && current->container != container) {
        container->session->Report(CMError::ForeignHandle, "CMGetNextProperty");
        return nullptr;
    }
    auto next = container->names.begin();
    if (current)
        next = std::ranges::upper_bound(container->names, current->id, {}, &GlobalName::id);
    const auto found = std::find_if(next, container->names.end(),
                                    [](const GlobalName* name) { return name->kind == NameKind::Property; });
    return found != container->names.end() ? static_cast<CMProperty>(*found) : nullptr;
}

CMObject CMNewObject(CMContainer container)
{
    if (!container || !Writable(*container))
        return nullptr;
    if (container->nextId == CMSize(-1)) {
        container->Report(CMError::TooLarge);
        return nullptr;
    }
    return container->session->Guarded<CMObject>(nullptr, [&] {
        const CMObject object = New<CMObjectData>(container->memory, container, container->nextId, container->memory);
        try {
            container->objects.emplace(object->id, object);
        } catch (...) {
            Delete(container->memory, object);
            throw;
        }
        object->uses = 1;
        ++container->nextId;
        container->modified = true;
        return object;
    });
}

CMObject CMGetNextObjectWithProperty(CMContainer container, CMObject current, CMProperty property)
{
    if (!container)
        return nullptr;
    if (!property) {
        container->session->Report(CMError::NullArgument, "CMGetNextObjectWithProperty");
        return nullptr;
    }
    if (property->container != container || (current && current->container != container)) {
        container->session->Report(CMError::ForeignHandle, "CMGetNextObjectWithProperty");
        return nullptr;
    }
    if (current && !Alive(current))
        return nullptr;
    auto next = current ? container->objects.upper_bound(current->id) : container->objects.begin();
    for (; next != container->objects.end(); ++next)
        if (next->second->Has(property)) {
            ++next->second->uses;
            return next->second;
        }
    return nullptr;
}

bool CMDeleteObject(CMObject object)
{
    if (!object || !Alive(object))
        return false;
    CMContainerData& container = *object->container;
    if (!Writable(container))
        return false;
    return container.session->Guarded(false, [&] {
        container.deleted.reserve(container.deleted.size() + 1);
        container.objects.erase(object->id);
        container.deleted.push_back(object);
        object->values.clear();
        object->deleted = true;
        container.modified = true;
        container.ReleaseObjectHandle(object);
        return true;
    });
}

void CMReleaseObject(CMObject object)
{
    if (object)
        object->container->ReleaseObjectHandle(object);
}

CMValue CMNewValue(CMObject object, CMProperty property, CMType type)
{
    if (!object || !Alive(object))
        return nullptr;
    CMContainerData& container = *object->container;
    if (!property || !type) {
        container.session->Report(CMError::NullArgument, "CMNewValue");
        return nullptr;
    }
    if (property->container != &container || type->container != &container) {
        container.session->Report(CMError::ForeignHandle, "CMNewValue");
        return nullptr;
    }
    if (!Writable(container))
        return nullptr;
    if (object->Find(property, type)) {
        container.session->Report(CMError::ValueExists, property->text.c_str(), type->text.c_str());
        return nullptr;
    }
    return container.session->Guarded<CMValue>(nullptr, [&] {
        container.valueHandles.reserve(container.valueHandles.size() + 1);
        object->values.emplace_back(property, type, ValueBytes(container.memory));
        container.modified = true;
        return container.NewValueHandle(object, property, type);
    });
}

CMValue CMUseValue(CMObject object, CMProperty property, CMType type)
{
    if (!object || !Alive(object) || !property || !type || !object->Find(property, type))
        return nullptr;
    return object->container->session->Guarded<CMValue>(
        nullptr, [&] { return object->container->NewValueHandle(object, property, type); });
}

void CMReleaseValue(CMValue value)
{
    if (value)
        value->object->container->ReleaseValueHandle(value);
}

CMSize CMGetValueSize(CMValue value)
{
    const CMObjectData::Value* found = Live(value);
    return found ? found->data.Size() : 0;
}

CMSize CMReadValueData(CMValue value, void* buffer, CMSize offset, CMSize maxSize)
{
    const CMObjectData::Value* found = Live(value);
    if (!found || offset >= found->data.Size() || !maxSize)
        return 0;
    const CMContainerData& container = *value->object->container;
    if (!buffer) {
        container.session->Report(CMError::NullArgument, "CMReadValueData");
        return 0;
    }
    const CMSize size = std::min(maxSize, found->data.Size() - offset);
    return container.ReadBytes(*found, offset, buffer, size) ? size : 0;
}

bool CMWriteValueData(CMValue value, const void* buffer, CMSize offset, CMSize size)
{
    CMObjectData::Value* found = Live(value);
    if (!found)
        return false;
    CMContainerData& container = *value->object->container;
    if (!Writable(container))
        return false;
    if (offset > found->data.Size()) {
        container.Report(CMError::BadOffset);
        return false;
    }
    if (size > kMaxContainerSize - offset) {
        container.Report(CMError::TooLarge);
        return false;
    }
    if (!size)
        return true;
    if (!buffer) {
        container.session->Report(CMError::NullArgument, "CMWriteValueData");
        return false;
    }
    return container.session->Guarded(false, [&] {
        if (!container.Materialise(*found))
            return false;
        auto& bytes = found->data.bytes;
        if (offset + size > bytes.size())
            bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, buffer, size);
        container.modified = true;
        return true;
    });
}

bool CMDeleteValueData(CMValue value, CMSize offset, CMSize size)
{
    CMObjectData::Value* found = Live(value);
    if (!found)
        return false;
    CMContainerData& container = *value->object->container;
    if (!Writable(container))
        return false;
    if (offset > found->data.Size()) {
        container.Report(CMError::BadOffset);
        return false;
    }
    const CMSize count = std::min(size, found->data.Size() - offset);
    if (!count)
        return true;
    return container.session->Guarded(false, [&] {
        if (!container.Materialise(*found))
            return false;
        auto& bytes = found->data.bytes;
        bytes.erase(bytes.begin() + offset, bytes.begin() + offset + count);
        container.modified = true;
        return true;
    });
}
