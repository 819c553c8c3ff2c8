#include "foundation/services/time/time_token.h"

#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/stream.h"

KV_IMPLEMENT_CLASS(KVTimeFmt, KVFirst, KVCreateObject<KVTimeFmt>)

namespace {

// The two day-name words, and kinds outside the picture words, keep the case mode they are given; one word keeps its
// letters as written, and the other words take lower case.
constexpr std::uint32_t kFirstLetterWord = 7;
constexpr std::uint32_t kLastWord = 35;
constexpr std::uint32_t kDayNameWord = 15;
constexpr std::uint32_t kShortDayNameWord = 16;
constexpr std::uint32_t kAsWrittenWord = 28;

std::int32_t NormalCaseMode(std::uint32_t kind, std::int32_t caseMode)
{
    if (kind < kFirstLetterWord || kind > kLastWord || kind == kDayNameWord || kind == kShortDayNameWord)
        return caseMode;
    return kind == kAsWrittenWord ? KV_CASE_AS_WRITTEN : KV_CASE_LOWER;
}

} // namespace

KVTimeFmt::KVTimeFmt(std::uint32_t kind, short position, std::int32_t caseMode)
    : m_kind(kind), m_position(position), m_caseMode(NormalCaseMode(kind, caseMode))
{
}

KVTimeFmt& KVTimeFmt::operator=(const KVTimeFmt& other)
{
    m_kind = other.m_kind;
    m_position = other.m_position;
    m_caseMode = other.m_caseMode;
    return *this;
}

void KVTimeFmt::SerializeIn(KVArchiveIn& archive)
{
    short kind = 0, position = 0, caseMode = 0;
    // One statement each: a chain would go on past the archive and leave its state behind.
    archive >> kind;
    archive >> position;
    archive >> caseMode;
    if (archive.GetState() != KVVirtualStream::Good)
        return;
    m_kind = static_cast<std::uint32_t>(static_cast<std::int32_t>(kind));
    m_position = position;
    m_caseMode = caseMode;
}

void KVTimeFmt::SerializeOut(KVArchiveOut& archive)
{
    archive << static_cast<short>(m_kind) << m_position << static_cast<short>(m_caseMode);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVTimeFmt*& token)
{
    token = static_cast<KVTimeFmt*>(archive.ReadObject(&KVTimeFmt::classKVTimeFmt));
    return archive;
}
