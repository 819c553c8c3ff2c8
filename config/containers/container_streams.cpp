#include "config/containers/container_streams.h"

#include "config/containers/save_faults.h"
#include "foundation/core/memory.h"
#include "foundation/core/text/string.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

template <typename Unsigned>
Unsigned FromLittleEndian(const std::uint8_t* bytes)
{
    Unsigned value = 0;
    for (std::size_t i = sizeof(Unsigned); i-- > 0;)
        value = static_cast<Unsigned>((value << 8) | bytes[i]);
    return value;
}

template <typename Unsigned>
void ToLittleEndian(Unsigned value, std::uint8_t* bytes)
{
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The unsigned type whose bytes carry a value of the given type.
template <typename Value>
using CarrierOf =
    std::conditional_t<sizeof(Value) == 1, std::uint8_t,
                       std::conditional_t<sizeof(Value) == 2, std::uint16_t,
                                          std::conditional_t<sizeof(Value) == 4, std::uint32_t, std::uint64_t>>>;

// long is 4 bytes on Windows in both builds; the stored form is 4 bytes whatever the host.
template <typename Value>
constexpr std::size_t kStoredSize = std::is_same_v<Value, long> || std::is_same_v<Value, unsigned long> ? 4
                                                                                                        : sizeof(Value);

} // namespace

// ---- Input ----

bool KVItemInputStream::Take(void* buffer, std::uint32_t count)
{
    if (count == 0)
        return true;
    if (ReadRaw(buffer, count) == count)
        return true;
    std::memset(buffer, 0, count);
    SetState(Failed);
    return false;
}

bool KVItemInputStream::TakeInto(KVMemory& memory, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes(count);
    if (!Take(bytes.data(), count))
        return false;
    const std::uint32_t offset =
        memory.GetCursor() && memory.GetHead() ? static_cast<std::uint32_t>(memory.GetCursor() - memory.GetHead()) : 0;
    if (!memory.CopyIn(bytes.data(), count, memory.GetHead() ? memory.GetHead() + offset : nullptr)) {
        SetState(Failed);
        return false;
    }
    memory.SetCursor(memory.GetHead() + offset + count);
    return true;
}

bool KVItemInputStream::Remaining(std::uint32_t& remaining)
{
    std::uint32_t size = 0;
    std::uint32_t position = 0;
    if (!GetSizeAndPosition(size, position)) {
        SetState(Failed);
        return false;
    }
    remaining = position <= size ? size - position : 0;
    return true;
}

KVVirtualInputStream& KVItemInputStream::operator>>(KVMemory& memory)
{
    std::uint8_t stored[4];
    if (!Take(stored, sizeof stored))
        return *this;
    const std::uint32_t size = FromLittleEndian<std::uint32_t>(stored);
    if (size == 0)
        return *this;
    // A damaged size must not make us allocate more than the item holds.
    std::uint32_t remaining = 0;
    if (!Remaining(remaining))
        return *this;
    if (size > remaining) {
        SetState(Failed);
        return *this;
    }
    TakeInto(memory, size);
    return *this;
}

KVVirtualInputStream& KVItemInputStream::operator>>(KVString& string)
{
    std::uint8_t stored[2];
    if (!Take(stored, sizeof stored))
        return *this;
    const std::uint16_t length = FromLittleEndian<std::uint16_t>(stored);
    if (length == 0) {
        string = "";
        return *this;
    }
    std::uint32_t remaining = 0;
    if (!Remaining(remaining))
        return *this;
    if (length > remaining) {
        SetState(Failed);
        return *this;
    }
    char text[65536];
    if (!Take(text, length))
        return *this;
    text[length] = '\0';
    // A text ends at its first NUL, as stored texts always have.
    string = text;
    return *this;
}

namespace {

template <typename Value>
void Decode(const std::uint8_t* bytes, Value& value)
{
    using Carrier = CarrierOf<std::conditional_t<kStoredSize<Value> == 4, std::uint32_t, Value>>;
    const Carrier carried = FromLittleEndian<Carrier>(bytes);
    if constexpr (std::is_floating_point_v<Value>) {
        std::memcpy(&value, &carried, sizeof value);
    } else {
        value = static_cast<Value>(carried);
    }
}

template <typename Value>
void Encode(Value value, std::uint8_t* bytes)
{
    using Carrier = CarrierOf<std::conditional_t<kStoredSize<Value> == 4, std::uint32_t, Value>>;
    Carrier carried = 0;
    if constexpr (std::is_floating_point_v<Value>) {
        std::memcpy(&carried, &value, sizeof value);
    } else {
        carried = static_cast<Carrier>(value);
    }
    ToLittleEndian(carried, bytes);
}

} // namespace

#define KV_ITEM_READ(Type)                                                                                             \
    KVVirtualInputStream& KVItemInputStream::operator>>(Type& value)                                                   \
    {                                                                                                                  \
        std::uint8_t stored[kStoredSize<Type>];                                                                        \
        Take(stored, sizeof stored);                                                                                   \
        Decode(stored, value);                                                                                         \
        return *this;                                                                                                  \
    }

KV_ITEM_READ(double)
KV_ITEM_READ(float)
KV_ITEM_READ(long)
KV_ITEM_READ(unsigned long)
KV_ITEM_READ(short)
KV_ITEM_READ(unsigned short)
KV_ITEM_READ(char)
#undef KV_ITEM_READ

KVSuccess KVItemInputStream::ReadNBytes(void* buffer, unsigned long count)
{
    return Take(buffer, static_cast<std::uint32_t>(count)) ? 1 : 0;
}

KVSuccess KVItemInputStream::Get(KVMemory& memory)
{
    std::uint32_t size = 0;
    std::uint32_t position = 0;
    if (!Rewind() || !GetSizeAndPosition(size, position)) {
        SetState(Failed);
        return 0;
    }
    memory.SetCursor(memory.GetHead());
    if (size == 0)
        return 1;
    return TakeInto(memory, size) ? 1 : 0;
}

// ---- Output ----

bool KVItemOutputStream::Give(const void* buffer, std::uint32_t count)
{
    if (count == 0)
        return true;
    if (WriteRaw(buffer, count))
        return true;
    SetState(Failed);
    return false;
}

KVVirtualOutputStream& KVItemOutputStream::operator<<(const KVMemory& memory)
{
    std::uint8_t stored[4];
    ToLittleEndian(memory.GetSize(), stored);
    if (Give(stored, sizeof stored))
        Give(memory.GetHead(), memory.GetSize());
    return *this;
}

KVVirtualOutputStream& KVItemOutputStream::operator<<(const KVString& string)
{
    const char* text = string;
    const auto length = static_cast<std::uint16_t>(std::strlen(text));
    std::uint8_t stored[2];
    ToLittleEndian(length, stored);
    if (Give(stored, sizeof stored))
        Give(text, length);
    return *this;
}

#define KV_ITEM_WRITE(Type)                                                                                            \
    KVVirtualOutputStream& KVItemOutputStream::operator<<(Type value)                                                  \
    {                                                                                                                  \
        std::uint8_t stored[kStoredSize<Type>];                                                                        \
        Encode(value, stored);                                                                                         \
        Give(stored, sizeof stored);                                                                                   \
        return *this;                                                                                                  \
    }

KV_ITEM_WRITE(double)
KV_ITEM_WRITE(float)
KV_ITEM_WRITE(long)
KV_ITEM_WRITE(unsigned long)
KV_ITEM_WRITE(short)
KV_ITEM_WRITE(unsigned short)
KV_ITEM_WRITE(char)
#undef KV_ITEM_WRITE

KVSuccess KVItemOutputStream::WriteNBytes(const void* buffer, unsigned long count)
{
    return Give(buffer, static_cast<std::uint32_t>(count)) ? 1 : 0;
}

KVSuccess KVItemOutputStream::Put(KVMemory& memory)
{
    return Give(memory.GetHead(), memory.GetSize()) ? 1 : 0;
}

// ---- Compound-file streams ----

KVOLE2InputStream::KVOLE2InputStream(IStream* stream) : m_stream(stream)
{
    if (!Rewind())
        SetState(Failed);
}

std::uint32_t KVOLE2InputStream::ReadRaw(void* buffer, std::uint32_t count)
{
    ULONG read = 0;
    if (!m_stream || FAILED(m_stream->Read(buffer, count, &read)))
        return 0;
    return read;
}

bool KVOLE2InputStream::GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position)
{
    STATSTG stat{};
    ULARGE_INTEGER here{};
    LARGE_INTEGER zero{};
    if (!m_stream || FAILED(m_stream->Stat(&stat, STATFLAG_NONAME)) ||
        FAILED(m_stream->Seek(zero, STREAM_SEEK_CUR, &here)) || stat.cbSize.HighPart != 0 || here.HighPart != 0)
        return false;
    size = stat.cbSize.LowPart;
    position = here.LowPart;
    return true;
}

bool KVOLE2InputStream::Rewind()
{
    LARGE_INTEGER zero{};
    return m_stream && SUCCEEDED(m_stream->Seek(zero, STREAM_SEEK_SET, nullptr));
}

KVOLE2OutputStream::KVOLE2OutputStream(IStream* stream) : m_stream(stream)
{
    LARGE_INTEGER zero{};
    ULARGE_INTEGER empty{};
    if (!m_stream || FAILED(m_stream->Seek(zero, STREAM_SEEK_SET, nullptr)) || FAILED(m_stream->SetSize(empty)))
        SetState(Failed);
}

bool KVOLE2OutputStream::WriteRaw(const void* buffer, std::uint32_t count)
{
    ULONG written = 0;
    return m_stream && !ContainerWriteFails() && SUCCEEDED(m_stream->Write(buffer, count, &written)) &&
           written == count;
}

// ---- Bento streams ----

KVBentoInputStream::KVBentoInputStream(CMValue value) : m_value(value) {}

KVBentoInputStream::~KVBentoInputStream()
{
    if (m_value)
        CMReleaseValue(m_value);
}

std::uint32_t KVBentoInputStream::ReadRaw(void* buffer, std::uint32_t count)
{
    if (!m_value)
        return 0;
    const CMSize read = CMReadValueData(m_value, buffer, m_position, count);
    m_position += read;
    return read;
}

bool KVBentoInputStream::GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position)
{
    if (!m_value)
        return false;
    size = CMGetValueSize(m_value);
    position = m_position;
    return true;
}

bool KVBentoInputStream::Rewind()
{
    m_position = 0;
    return m_value != nullptr;
}

KVBentoOutputStream::KVBentoOutputStream(CMValue value) : m_value(value)
{
    if (!m_value || !CMDeleteValueData(m_value, 0, CMGetValueSize(m_value)))
        SetState(Failed);
}

KVBentoOutputStream::~KVBentoOutputStream()
{
    if (m_value)
        CMReleaseValue(m_value);
}

bool KVBentoOutputStream::WriteRaw(const void* buffer, std::uint32_t count)
{
    if (!m_value || !CMWriteValueData(m_value, buffer, m_position, count))
        return false;
    m_position += count;
    return true;
}
