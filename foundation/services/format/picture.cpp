#include "foundation/services/format/picture.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/stream.h"
#include "foundation/services/time/time_token.h"

#include <cstdint>
#include <vector>

namespace {

// More tokens than a picture's positions can tell apart only come from a damaged stream.
constexpr std::int32_t kMaxStoredTokens = 65535;

} // namespace

KV_IMPLEMENT_CLASS(KVFormat, KVFirst, KVCreateObject<KVFormat>)

KVFormat::KVFormat() = default;

KVFormat::KVFormat(const KVString& text) : m_text(text) {}

KVFormat::KVFormat(const KVString& text, KVListLPKVFirst* tokens, const KVString& literal)
    : m_text(text), m_tokens(tokens), m_literal(literal)
{
}

KVFormat::KVFormat(const KVFormat& other) : KVFirst(other), m_text(other.m_text), m_literal(other.m_literal)
{
    CopyTokens(other);
}

KVFormat::~KVFormat()
{
    DeleteTokens();
}

KVFormat& KVFormat::operator=(const KVFormat& other)
{
    if (&other == this)
        return *this;
    m_text = other.m_text;
    m_literal = other.m_literal;
    DeleteTokens();
    CopyTokens(other);
    return *this;
}

KVListLPKVFirst* KVFormat::SetList(KVListLPKVFirst* tokens)
{
    if (tokens != m_tokens)
        DeleteTokens();
    m_tokens = tokens;
    return tokens;
}

void KVFormat::DeleteTokens()
{
    if (!m_tokens)
        return;
    for (KVPosition position = m_tokens->GetHeadPosition(); position;)
        delete m_tokens->GetNext(position);
    delete m_tokens;
    m_tokens = nullptr;
}

void KVFormat::CopyTokens(const KVFormat& other)
{
    m_tokens = new KVListLPKVFirst;
    if (!m_tokens || !other.m_tokens)
        return;
    for (KVPosition position = other.m_tokens->GetHeadPosition(); position;) {
        KVFirst* element = other.m_tokens->GetNext(position);
        if (element && element->IsKindOf(&KVTimeFmt::classKVTimeFmt))
            m_tokens->AddTail(new KVTimeFmt(*static_cast<const KVTimeFmt*>(element)));
    }
}

void KVFormat::Save(KVVirtualOutputStream& stream) const
{
    std::vector<const KVTimeFmt*> tokens;
    if (m_tokens) {
        for (KVPosition position = m_tokens->GetHeadPosition(); position;) {
            const KVFirst* element = m_tokens->GetNext(position);
            if (element && element->IsKindOf(&KVTimeFmt::classKVTimeFmt))
                tokens.push_back(static_cast<const KVTimeFmt*>(element));
        }
    }
    stream << long(tokens.size());
    for (const KVTimeFmt* token : tokens) {
        stream << static_cast<unsigned short>(token->GetKind()) << static_cast<short>(token->GetPosition())
               << static_cast<unsigned short>(token->GetCaseMode());
    }
    stream << m_literal;
}

void KVFormat::Restore(KVVirtualInputStream& stream)
{
    long count = 0;
    stream >> count;
    if (stream.GetState() != 0)
        count = 0;
    if (count > kMaxStoredTokens)
        count = kMaxStoredTokens;
    KVListLPKVFirst* tokens = new KVListLPKVFirst;
    for (long i = 0; tokens && i < count; ++i) {
        unsigned short kind = 0;
        short position = 0;
        unsigned short caseMode = 0;
        stream >> kind >> position >> caseMode;
        if (stream.GetState() != 0)
            break;
        tokens->AddTail(new KVTimeFmt(kind, position, caseMode));
    }
    SetList(tokens);
    if (stream.GetState() == 0)
        stream >> m_literal;
}

void KVFormat::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    if (!m_tokens)
        m_tokens = new KVListLPKVFirst;
    archive.WriteObject(m_tokens);
    archive << m_literal;
}

void KVFormat::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    auto* tokens = static_cast<KVListLPKVFirst*>(archive.ReadObject(&KVListLPKVFirst::classKVListLPKVFirst));
    // A damaged archive may list other instances, or one token twice; only distinct tokens stay. What is taken out
    // belongs to the archive's table as much as to this list, so it is not deleted here.
    if (tokens) {
        for (KVPosition position = tokens->GetHeadPosition(); position;) {
            const KVPosition here = position;
            KVFirst* element = tokens->GetNext(position);
            const bool isToken = element && element->IsKindOf(&KVTimeFmt::classKVTimeFmt);
            if (!isToken || tokens->Find(element, nullptr) != here)
                tokens->RemoveAt(here);
        }
    }
    SetList(tokens);
    if (archive.GetState() == 0)
        archive >> m_literal;
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVFormat*& picture)
{
    picture = static_cast<KVFormat*>(archive.ReadObject(&KVFormat::classKVFormat));
    return archive;
}
