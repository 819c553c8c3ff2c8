#include "engine/core/script/binary_script_reader.h"

#include "engine/actions/action_options.h"
#include "engine/core/script/script_keywords.h"
#include "foundation/core/containers/array.h"
#include "foundation/core/memory.h"

KV_IMPLEMENT_CLASS(KVBinaryScriptReader, KVScriptFile, nullptr)

namespace {

constexpr std::uint8_t kRecordEnd = 0x0A;
constexpr std::uint8_t kSectionStart[2] = {0x01, 0x2A};
constexpr std::uint8_t kEndRecord = 0xFF;

// Reads the bytes of a record from a place, never past the end; every read fails once one has.
class RecordCursor {
public:
    RecordCursor(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t offset)
        : m_bytes(bytes), m_size(size), m_offset(offset)
    {
    }

    bool Byte(std::uint8_t& value)
    {
        if (!Has(1))
            return Fail();
        value = m_bytes[m_offset++];
        return true;
    }
    bool Short(std::uint16_t& value)
    {
        if (!Has(2))
            return Fail();
        value = static_cast<std::uint16_t>(m_bytes[m_offset] | m_bytes[m_offset + 1] << 8);
        m_offset += 2;
        return true;
    }
    bool Text(std::uint32_t count, KVString& text)
    {
        if (!Has(count) || count > KVString::MaxLength)
            return Fail();
        text = KVString(reinterpret_cast<const char*>(m_bytes + m_offset), static_cast<unsigned short>(count));
        m_offset += count;
        return true;
    }
    bool Ok() const { return m_ok; }
    std::uint32_t Offset() const { return m_offset; }

private:
    bool Has(std::uint32_t count) const { return m_ok && m_offset <= m_size && count <= m_size - m_offset; }
    bool Fail()
    {
        m_ok = false;
        return false;
    }

    const std::uint8_t* m_bytes;
    std::uint32_t m_size;
    std::uint32_t m_offset;
    bool m_ok = true;
};

std::int32_t OptionValue(KVActionOptions::Option option, std::uint8_t byte)
{
    if (KVActionOptions::IsRunMode(option)) {
        const char text[2] = {static_cast<char>(byte), '\0'};
        return ParseYesNo(text);
    }
    return byte == 'Y' || byte == 'y' ? 1 : 0;
}

} // namespace

KVBinaryScriptReader::KVBinaryScriptReader(KVFileDescriptor* descriptor, bool temporary, std::uint8_t* content,
                                           std::uint32_t size, const KVString& name)
    : KVScriptFile(descriptor, temporary), m_content(content), m_size(size), m_name(name)
{
}

KVBinaryScriptReader::~KVBinaryScriptReader()
{
    KVFreeCounted(m_content);
}

KVBool KVBinaryScriptReader::IsAtEnd() const
{
    return m_offset >= m_size ? KVTrue : KVFalse;
}

KVBool KVBinaryScriptReader::Next()
{
    while (m_offset < m_size && m_content[m_offset] != kRecordEnd)
        ++m_offset;
    if (m_offset < m_size)
        ++m_offset;
    return m_offset < m_size ? KVTrue : KVFalse;
}

KVBool KVBinaryScriptReader::Previous()
{
    if (m_offset > 0)
        --m_offset;
    return KVTrue;
}

KVBool KVBinaryScriptReader::IsSectionStart() const
{
    return m_size >= 2 && m_offset <= m_size - 2 && m_content[m_offset] == kSectionStart[0] &&
                   m_content[m_offset + 1] == kSectionStart[1]
               ? KVTrue
               : KVFalse;
}

void KVBinaryScriptReader::ReadKeyLine(KVSuccess& success, std::int32_t& code, KVString& key, KVString& value)
{
    success = 0;
    RecordCursor record(m_content, m_size, m_offset);
    std::uint8_t first = 0;
    if (!record.Byte(first))
        return;
    key.Empty();
    value.Empty();
    if (first == 0) {
        std::uint8_t length = 0;
        if (!record.Byte(length) || !record.Text(length, key))
            return SkipToEnd();
    }
    if (first == kEndRecord || (first == 0 && IsEnd(key))) {
        key = "END";
        code = KVKeyEnd;
    } else {
        code = first;
        if (first != 0)
            key = KeywordName(first);
        std::uint16_t length = 0;
        if (!record.Short(length) || !record.Text(length, value))
            return SkipToEnd();
    }
    m_offset = record.Offset();
    success = 1;
}

KVSuccess KVBinaryScriptReader::ReadActionLine(KVString& keyword, KVActionOptions& options, KVArrayKVString& args)
{
    keyword.Empty();
    RecordCursor record(m_content, m_size, m_offset);
    std::uint8_t length = 0;
    if (!record.Byte(length))
        return 0;
    if (length == kEndRecord) {
        keyword = "END";
        m_offset = record.Offset();
        return 1;
    }
    if (!record.Text(length, keyword)) {
        SkipToEnd();
        return 0;
    }
    if (IsEnd(keyword)) {
        m_offset = record.Offset();
        return 1;
    }
    for (int index = 0; index < KVActionOptions::Count; ++index) {
        std::uint8_t byte = 0;
        if (!record.Byte(byte)) {
            SkipToEnd();
            return 0;
        }
        const auto option = static_cast<KVActionOptions::Option>(index);
        options.Set(option, OptionValue(option, byte));
    }
    std::uint16_t blockLength = 0;
    KVString block;
    // The record's end must follow the block.
    if (!record.Short(blockLength) || !record.Text(blockLength, block) || record.Offset() >= m_size) {
        SkipToEnd();
        return 0;
    }
    m_offset = record.Offset();
    args.RemoveAll();
    KVSuccess split;
    SplitList(split, args, block);
    return split;
}

void KVBinaryScriptReader::SplitList(KVSuccess& success, KVArrayKVString& items, const KVString& text) const
{
    RecordCursor block(reinterpret_cast<const std::uint8_t*>(static_cast<const char*>(text)), text.GetLength(), 0);
    std::uint16_t count = 0;
    success = 0;
    if (!block.Short(count))
        return;
    for (std::uint32_t index = 0; index < count; ++index) {
        std::uint16_t length = 0;
        KVString item;
        if (!block.Short(length) || !block.Text(length, item))
            return;
        items.Add(item);
    }
    success = 1;
}

void KVBinaryScriptReader::SkipToEnd()
{
    m_offset = m_size;
}
