#include "engine/core/script/binary_script_reader.h"

#include "foundation/core/memory.h"

KV_IMPLEMENT_CLASS(KVBinaryScriptReader, KVScriptFile, nullptr)

namespace {

constexpr std::uint8_t kRecordEnd = 0x0A;
constexpr std::uint8_t kSectionStart[2] = {0x01, 0x2A};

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
