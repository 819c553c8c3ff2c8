/*
 * Serves lines and single bytes from a buffer whose unread part lies between a position and a
 * valid end. Refill moves that part to the front and reads behind it, so a CR LF split between two
 * reads comes together again. Open, Init and Rewind drop what is buffered and read from where the
 * file then stands, while ReadLine refills as long as it finds no line end.
 */
#include "foundation/services/files/text_reader.h"

#include "foundation/core/memory.h"
#include "foundation/services/files/file.h"

#include <algorithm>
#include <cstring>

KV_IMPLEMENT_CLASS(KVTextReader, KVFirst, nullptr)

namespace {

// Below this many unread bytes a fill reads more.
constexpr std::uint16_t kLowWater = 90;

bool IsOpenForReading(const KVFile* file)
{
    return file && (file->GetState() == KVFileStateRead || file->GetState() == KVFileStateReadWrite);
}

} // namespace

// The extra byte holds the closing zero that Refill writes at m_buffer[m_valid], even when all
// bufferSize bytes are in use.
KVTextReader::KVTextReader(KVFile* file, std::uint16_t bufferSize)
    : m_buffer(static_cast<char*>(KVAllocCounted(std::size_t{bufferSize} + 1))), m_bufferSize(bufferSize), m_file(file)
{
    if (!m_buffer)
        m_bufferSize = 0;
    else
        m_buffer[0] = '\0';
    if (IsOpenForReading(file)) {
        m_borrowed = 1;
        Fill(true);
    }
}

KVTextReader::~KVTextReader()
{
    KVFreeCounted(m_buffer);
    if (!m_borrowed && m_file)
        m_file->Close();
}

KVSuccess KVTextReader::Open()
{
    if (!m_file || !m_file->OpenRead())
        return 0;
    m_borrowed = 0;
    Fill(true);
    return 1;
}

KVSuccess KVTextReader::Init()
{
    if (!IsOpenForReading(m_file))
        return 0;
    m_borrowed = 1;
    Fill(true);
    return 1;
}

KVSuccess KVTextReader::Fill(bool fromEmpty)
{
    if (fromEmpty)
        m_position = m_valid;
    else if (m_valid - m_position >= kLowWater)
        return 1;
    return Refill();
}

KVSuccess KVTextReader::Refill()
{
    m_readFailed = false;
    if (!m_buffer)
        return 0;
    const std::uint16_t kept = m_valid - m_position;
    std::memmove(m_buffer, m_buffer + m_position, kept);
    m_position = 0;
    m_valid = kept;
    m_buffer[m_valid] = '\0';
    const std::uint32_t room = m_bufferSize - kept;
    const std::uint32_t read = room && m_file ? m_file->Read(m_buffer + kept, room) : 0;
    if (read == 0) {
        // A read of nothing before the end of the file is a failure, not the end.
        const std::int32_t at = m_file ? m_file->GetPosition() : -1;
        // With no room nothing was asked of the file, so that case does not count as a failure.
        m_readFailed = room != 0 && (at < 0 || at < m_file->Size());
        return 0;
    }
    m_valid = static_cast<std::uint16_t>(kept + std::min(read, room));
    m_buffer[m_valid] = '\0';
    return 1;
}

std::uint16_t KVTextReader::FindLineEnd() const
{
    // A CR in the last valid byte is not matched, since its LF can only come with the next refill.
    for (std::uint16_t index = m_position; index + 1 < m_valid; ++index) {
        if (m_buffer[index] == '\r' && m_buffer[index + 1] == '\n')
            return index;
    }
    return kNoLineEnd;
}

KVSuccess KVTextReader::ReadLine(KVString& line)
{
    if (!m_file || m_file->GetState() != KVFileStateRead || !m_buffer)
        return 0;
    line.Empty();
    for (;;) {
        // A CR at the end of a full buffer was appended with it; an LF at the start of the next one ends the line.
        const unsigned short length = line.GetLength();
        // With a buffer of 3, "ab" and CR are appended whole, the next fill starts with LF, and
        // the line is cut back to "ab".
        if (length && line[length - 1] == '\r' && m_position < m_valid && m_buffer[m_position] == '\n') {
            line.ReduceLength(length - 1);
            ++m_position;
            return 1;
        }
        if (const std::uint16_t end = FindLineEnd(); end != kNoLineEnd) {
            line += KVString(m_buffer + m_position, static_cast<unsigned short>(end - m_position));
            m_position = end + 2;
            return 1;
        }
        // Without this step Refill would have no room, return 0, and the middle of a long line
        // would pass for the end of the file.
        if (m_position == 0 && m_valid == m_bufferSize && m_valid) {
            // A line longer than the buffer: take what is there and read a whole new buffer.
            line += KVString(m_buffer, m_valid);
            m_position = m_valid;
        }
        if (!Refill()) {
            if (m_readFailed)
                return 0;
            if (m_position < m_valid)
                line += KVString(m_buffer + m_position, static_cast<unsigned short>(m_valid - m_position));
            m_position = m_valid;
            // A last line without CR LF still counts; the call after it finds nothing and returns
            // 0.
            return line.IsEmpty() ? 0 : 1;
        }
    }
}

KVSuccess KVTextReader::ReadChar(char& character)
{
    if (!m_file || m_file->GetState() != KVFileStateRead || m_position >= m_valid) {
        character = '\0';
        return 0;
    }
    character = m_buffer[m_position++];
    return 1;
}

KVSuccess KVTextReader::Rewind()
{
    if (!m_file)
        return 0;
    m_file->SeekToStart();
    return Fill(true);
}

void KVTextReader::Skip(std::uint16_t count)
{
    // The sum is made in 32 bits because 65000 + 1000 would wrap in 16; the skip stops at the end
    // of the buffered bytes.
    m_position = static_cast<std::uint16_t>(std::min<std::uint32_t>(std::uint32_t{m_position} + count, m_valid));
    Fill();
}

KVSuccess KVTextReader::Close()
{
    return m_file ? m_file->Close() : KVSuccess(0);
}
