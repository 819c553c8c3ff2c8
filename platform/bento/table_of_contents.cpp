/*
 * Converts a container's table of contents between its stored bytes and the names, objects and
 * values in memory. The stored form is the generation and next id, the names, the objects each
 * with its values, and a closing CRC-32 over all of that. Decoding checks the CRC first, then
 * reads names before objects, because values refer to names by id. It doubts every count, id and
 * range, and on failure leaves what was already decoded in the container. Encoding writes the same
 * order, with numbers passing through the container's format handler just as decoding uses its
 * extract handler.
 */
#include "platform/bento/table_of_contents.h"

#include <algorithm>
#include <array>

namespace {

using namespace bento;

// The smallest stored name: id, kind, length and one character, 9 bytes together. The minimums
// serve to test counts before anything is reserved for them.
constexpr CMSize kNameRecordMinimum = 4 + 2 + 2 + 1;
constexpr CMSize kObjectRecordMinimum = 4 + 4;
constexpr CMSize kValueRecordSize = 4 + 4 + 4 + 4;
constexpr CMSize kCrcSize = 4;

// Numbers in the stored order, as the container's handlers convert them.
class Reader {
public:
    Reader(const CMContainerData& container, std::span<const std::uint8_t> bytes)
        : m_container(container), m_bytes(bytes)
    {
    }

    CMSize Remaining() const { return static_cast<CMSize>(m_bytes.size() - m_position); }

    template <typename Number>
    bool Read(Number& number)
    {
        // A read that does not fit fails without moving the position, so nothing past the span is
        // touched.
        if (Remaining() < sizeof number)
            return false;
        m_container.handlers.extract(m_container.ref, &number, sizeof number, m_bytes.data() + m_position);
        m_position += sizeof number;
        return true;
    }

    bool Read(CMSize size, std::string_view& text)
    {
        if (Remaining() < size)
            return false;
        // The text is a view into the stored bytes, not a copy, and is valid only as long as they
        // are.
        text = std::string_view(reinterpret_cast<const char*>(m_bytes.data() + m_position), size);
        m_position += size;
        return true;
    }

private:
    const CMContainerData& m_container;
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

class Writer {
public:
    Writer(const CMContainerData& container, std::pmr::vector<std::uint8_t>& bytes)
        : m_container(container), m_bytes(bytes)
    {
    }

    template <typename Number>
    void Write(Number number)
    {
        std::array<std::uint8_t, sizeof number> stored;
        m_container.handlers.format(m_container.ref, stored.data(), sizeof number, &number);
        m_bytes.insert(m_bytes.end(), stored.begin(), stored.end());
    }

    void Write(std::string_view text) { m_bytes.insert(m_bytes.end(), text.begin(), text.end()); }

private:
    const CMContainerData& m_container;
    std::pmr::vector<std::uint8_t>& m_bytes;
};

GlobalName* MakeName(CMContainer container, CMSize id, NameKind kind, std::string_view text)
{
    // The object made must match the kind, because DecodeObjects casts a name to CMType or
    // CMProperty on the strength of its kind alone.
    if (kind == NameKind::Type)
        return New<CMTypeData>(container->memory, container, id, kind, text, container->memory);
    return New<CMPropertyData>(container->memory, container, id, kind, text, container->memory);
}

// An object has at most one value of each type under each property.
bool HasDistinctValues(const CMObjectData& object)
{
    std::pmr::vector<std::pair<CMSize, CMSize>> keys(object.values.get_allocator().resource());
    keys.reserve(object.values.size());
    for (const CMObjectData::Value& value : object.values)
        keys.emplace_back(value.property->id, value.type->id);
    // Sorting brings equal pairs together, so one pass over neighbours finds them: (2,1), (5,3),
    // (2,1) becomes (2,1), (2,1), (5,3).
    std::ranges::sort(keys);
    return std::ranges::adjacent_find(keys) == keys.end();
}

bool DecodeNames(CMContainer container, Reader& reader, std::pmr::map<CMSize, GlobalName*>& byId)
{
    std::uint32_t count = 0;
    // With 90 bytes left at most 10 names can follow, so a damaged count fails here rather than
    // reserving a huge vector.
    if (!reader.Read(count) || count > reader.Remaining() / kNameRecordMinimum)
        return false;
    container->names.reserve(count);
    CMSize previous = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        std::uint16_t kind = 0, length = 0;
        std::string_view text;
        if (!reader.Read(id) || !reader.Read(kind) || !reader.Read(length) || !reader.Read(length, text))
            return false;
        const bool knownKind = kind == std::uint16_t(NameKind::Type) || kind == std::uint16_t(NameKind::Property);
        // Ids must rise strictly, which rules out duplicates and, since previous starts at 0, the
        // id 0. They must also lie below nextId, or an id given out later could meet one in use.
        if (id <= previous || id >= container->nextId || !knownKind || text.empty() || text.find('\0') != text.npos ||
            container->FindName(text))
            return false;
        previous = id;
        GlobalName* name = MakeName(container, id, NameKind(kind), text);
        container->AddName(name);
        byId.emplace(id, name);
    }
    return true;
}

bool DecodeObjects(CMContainer container, Reader& reader, const std::pmr::map<CMSize, GlobalName*>& byId,
                   CMSize dataEnd)
{
    // Finds a name only if it has the wanted kind, so a type id in the place of a property is
    // refused.
    const auto nameOf = [&](std::uint32_t id, NameKind kind) -> GlobalName* {
        const auto found = byId.find(id);
        return found != byId.end() && found->second->kind == kind ? found->second : nullptr;
    };
    std::uint32_t count = 0;
    if (!reader.Read(count) || count > reader.Remaining() / kObjectRecordMinimum)
        return false;
    CMSize previous = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0, valueCount = 0;
        // Objects share the id series with names, so an id already taken by a name is refused. The
        // value count is held to the bytes left: 40 bytes allow 2 values of 16.
        if (!reader.Read(id) || !reader.Read(valueCount) || id <= previous || id >= container->nextId ||
            byId.contains(id) || valueCount > reader.Remaining() / kValueRecordSize)
            return false;
        previous = id;
        auto* object = New<CMObjectData>(container->memory, container, id, container->memory);
        // The container takes the object before its values are read, so a failure further on does
        // not lose it.
        container->objects.emplace(id, object);
        object->values.reserve(valueCount);
        for (std::uint32_t v = 0; v < valueCount; ++v) {
            std::uint32_t propertyId = 0, typeId = 0, offset = 0, length = 0;
            if (!reader.Read(propertyId) || !reader.Read(typeId) || !reader.Read(offset) || !reader.Read(length))
                return false;
            auto* property = static_cast<CMProperty>(nameOf(propertyId, NameKind::Property));
            auto* type = static_cast<CMType>(nameOf(typeId, NameKind::Type));
            // The length is tested first so that the subtraction cannot wrap. With dataEnd 100 and
            // length 30, offsets up to 70 pass, whereas adding offset and length could overflow.
            if (!property || !type || length > dataEnd || offset > dataEnd - length)
                return false;
            CMObjectData::Value& value = object->values.emplace_back(property, type, ValueBytes(container->memory));
            // Only the place of the bytes is recorded; they stay in the file until they are read
            // or changed.
            value.data.inFile = true;
            value.data.offset = offset;
            value.data.length = length;
        }
        if (!HasDistinctValues(*object))
            return false;
    }
    return true;
}

} // namespace

bool bento::DecodeTableOfContents(CMContainer container, std::span<const std::uint8_t> stored, CMSize dataEnd)
{
    if (stored.size() < kCrcSize)
        return false;
    const auto body = stored.first(stored.size() - kCrcSize);
    std::uint32_t crc = 0;
    // The result needs no test, as the span holds exactly the 4 bytes wanted.
    Reader(*container, stored.last(kCrcSize)).Read(crc);
    if (crc != Crc32(body))
        return false;

    Reader reader(*container, body);
    std::uint32_t generation = 0, nextId = 0;
    // The generation is stored in 32 bits but kept in 16, so larger numbers are refused rather
    // than cut.
    if (!reader.Read(generation) || !reader.Read(nextId) || generation > 0xFFFF || nextId < kFirstId)
        return false;
    container->generation = static_cast<std::uint16_t>(generation);
    container->nextId = nextId;
    std::pmr::map<CMSize, GlobalName*> byId(container->memory);
    // Bytes left over after the last object make the table invalid, even though the CRC matched.
    return DecodeNames(container, reader, byId) && DecodeObjects(container, reader, byId, dataEnd) &&
           reader.Remaining() == 0;
}

void bento::EncodeTableOfContents(const CMContainerData& container, std::pmr::vector<std::uint8_t>& stored)
{
    // Only names that some value uses are written. A name without values is dropped, but nextId is
    // kept, so its id is not given out again.
    std::pmr::vector<const GlobalName*> used(container.memory);
    for (const auto& [id, object] : container.objects)
        for (const CMObjectData::Value& value : object->values) {
            used.push_back(value.property);
            used.push_back(value.type);
        }
    // The order by id puts repeated names side by side for unique, and is also the rising order
    // that DecodeNames demands.
    std::ranges::sort(used, {}, &GlobalName::id);
    used.erase(std::unique(used.begin(), used.end()), used.end());

    Writer writer(container, stored);
    writer.Write(std::uint32_t(container.generation));
    writer.Write(std::uint32_t(container.nextId));
    writer.Write(static_cast<std::uint32_t>(used.size()));
    for (const GlobalName* name : used) {
        writer.Write(std::uint32_t(name->id));
        writer.Write(std::uint16_t(name->kind));
        writer.Write(static_cast<std::uint16_t>(name->text.size()));
        writer.Write(std::string_view(name->text));
    }
    writer.Write(static_cast<std::uint32_t>(container.objects.size()));
    // The map yields its objects by rising id, as DecodeObjects requires.
    for (const auto& [id, object] : container.objects) {
        writer.Write(std::uint32_t(id));
        writer.Write(static_cast<std::uint32_t>(object->values.size()));
        for (const CMObjectData::Value& value : object->values) {
            writer.Write(std::uint32_t(value.property->id));
            writer.Write(std::uint32_t(value.type->id));
            // Only offset and length are written, so values changed in memory must already have
            // their bytes in the container and their new place recorded here.
            writer.Write(std::uint32_t(value.data.offset));
            writer.Write(std::uint32_t(value.data.length));
        }
    }
    // The CRC is worked out before its own bytes are appended. It covers the whole vector, so
    // stored has to be empty when the call begins.
    writer.Write(Crc32(stored));
}

// The common reflected CRC-32, as in zlib: the text "123456789" gives 0xCBF43926 and an empty span
// gives 0. Changing any constant would make existing containers unreadable.
std::uint32_t bento::Crc32(std::span<const std::uint8_t> bytes)
{
    // Built at compile time, one entry per byte value. For 128, seven shifts bring the bit down to
    // 1 and the eighth step leaves 0xEDB88320.
    static constexpr auto kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes)
        crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
