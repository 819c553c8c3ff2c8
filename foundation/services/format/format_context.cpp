/*
 * Takes picture texts such as "dd/mm/yyyy" apart into an ordered list of word tokens plus the
 * literal text between them, and puts such a pair together again as text. Both directions read the
 * words from the vocabulary of the context's locale and do nothing until one has been set. A date
 * or time picture goes through RecognisePicture first and FixHourTokens second, because only the
 * finished token list shows whether an "m" follows an hour. The rest starts and stops the
 * per-process context and locale, in an order that the locale's constructor and destructor depend
 * on.
 */
#include "foundation/services/format/format_context.h"

#include "foundation/core/containers/array.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/per_process.h"
#include "foundation/services/format/locale.h"
#include "foundation/services/format/picture.h"
#include "foundation/services/format/picture_walk.h"
#include "foundation/services/format/picture_words.h"
#include "foundation/services/time/time_token.h"
#include "foundation/services/time/time_zone.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constinit KVProcessSlot<KVFormatContext> g_formatContext;

// Texts that pictures are written back into are kept within what a 256-byte buffer holds.
constexpr unsigned kMaxPictureText = 255;
// Stands in the text for a character that must not be taken for a word.
constexpr char kHidden = '\x01';

// m_kind is an index into the vocabulary. m_position counts in the text with the words found so
// far cut out, so it has to be lowered whenever a word in front of it is removed.
struct Recognised {
    unsigned m_kind;
    int m_position;
    int m_caseMode;
};

// The first letter decides, and the second only tells capitalised from upper: "Mm" is capitalised,
// "MM" and a lone "M" are upper, "mM" is lower. A digit or sign in first place gives
// KV_CASE_AS_WRITTEN.
int CaseModeOf(const char* match, unsigned length)
{
    const auto first = static_cast<unsigned char>(match[0]);
    if (std::isupper(first)) {
        if (length >= 2 && std::islower(static_cast<unsigned char>(match[1])))
            return KV_CASE_CAPITALISED;
        return KV_CASE_UPPER;
    }
    return std::islower(first) ? KV_CASE_LOWER : KV_CASE_AS_WRITTEN;
}

// Longest first; among words of one length the lower index first; empty words are left out.
std::vector<unsigned> SearchOrder(const KVArrayKVString& vocabulary)
{
    std::vector<unsigned> order;
    for (int i = 0; i < vocabulary.GetSize(); ++i) {
        if (vocabulary.GetAt(i).GetLength() != 0)
            order.push_back(unsigned(i));
    }
    // Long words have to go first, or "mmmm" would be taken apart as four single "m" words. The
    // sort must be stable because month and minute words can be spelt alike, and then the lower
    // index gets the match.
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
        return vocabulary.GetAt(int(a)).GetLength() > vocabulary.GetAt(int(b)).GetLength();
    });
    return order;
}

// Cutting 2 characters at 0 out of "22:54" leaves ":54". A count that runs past the end cuts up to
// the end.
void RemoveCharacters(KVString& text, unsigned at, unsigned count)
{
    const unsigned length = text.GetLength();
    KVString rest;
    rest = KVString(static_cast<const char*>(text), std::uint16_t(at));
    rest += static_cast<const char*>(text) + std::min(length, at + count);
    text = rest;
}

} // namespace

KVFormatContext::KVFormatContext() = default;

KVFormatContext::~KVFormatContext() = default;

KVLocale* KVFormatContext::SetLocale(KVLocale* locale)
{
    m_locale = locale;
    return locale;
}

KVSuccess KVFormatContext::GetLocale(KVLocale*& out) const
{
    // Without a locale the caller's pointer keeps its old value, so a caller that ignores the
    // answer has to initialise it.
    if (!m_locale)
        return KVSuccess(0);
    out = m_locale;
    return KVSuccess(1);
}

void KVFormatContext::RecognisePicture(KVString& text, KVFormat& out)
{
    if (!m_locale)
        return;
    const KVArrayKVString& vocabulary = m_locale->GetVocabulary();
    const std::vector<unsigned> order = SearchOrder(vocabulary);
    // The text is stored as written before the cutting starts, since the caller's string ends up
    // holding the literal rest.
    out.SetPicture(text);

    // Escaped characters are hidden until the words have been taken out, then put back in order.
    KVString work;
    std::vector<char> escaped;
    const unsigned length = text.GetLength();
    for (unsigned i = 0; i < length; ++i) {
        if (text[int(i)] != '\\') {
            work += text[int(i)];
        } else if (i + 1 < length) {
            escaped.push_back(text[int(++i)]);
            work += kHidden;
        }
    }

    std::vector<Recognised> tokens;
    // The index moves on only when the word is no longer found, so a word that occurs twice gives
    // two tokens. Each match is cut out of work at once, which keeps shorter words from matching
    // inside it.
    for (std::size_t o = 0; o < order.size();) {
        const unsigned index = order[o];
        const KVString word = vocabulary.GetAt(int(index));
        const int found = FindNoCase(work, 0, word);
        if (found < 0) {
            ++o;
            continue;
        }
        const unsigned wordLength = word.GetLength();
        const int caseMode = CaseModeOf(static_cast<const char*>(work) + found, wordLength);
        unsigned kind = index;
        // A lower-case match of an upper-case hour word is the 12-hour word, whose search goes on from here.
        if (caseMode == KV_CASE_LOWER && (index == KVWord::Hour24Two || index == KVWord::Hour24)) {
            // Matching ignores case, so "hh" is found under "HH" and only its spelling tells the
            // two apart. Sample digits such as "22" have no case and keep their kind.
            kind = index == KVWord::Hour24Two ? KVWord::Hour12Two : KVWord::Hour12;
            const auto target = std::find(order.begin(), order.end(), kind);
            if (target != order.end())
                o = std::size_t(target - order.begin());
        }
        RemoveCharacters(work, unsigned(found), wordLength);
        // Tokens stay sorted by their place in the text. Take "dd/mm" with dd cut at 0 and mm at
        // 1: the "/" is then found at 0, goes in behind dd, and mm drops from 1 to 0. All three
        // now stand at 0, and the list order alone tells them apart.
        auto after = std::find_if(tokens.begin(), tokens.end(),
                                  [&](const Recognised& token) { return token.m_position > found; });
        for (auto later = after; later != tokens.end(); ++later)
            later->m_position -= int(wordLength);
        tokens.insert(after, {kind, found, caseMode});
    }

    std::size_t next = 0;
    const unsigned workLength = work.GetLength();
    for (unsigned i = 0; i < workLength && next < escaped.size(); ++i) {
        if (work[int(i)] == kHidden)
            work.SetAt(std::uint16_t(i), escaped[next++]);
    }

    KVListLPKVFirst* list = new KVListLPKVFirst;
    if (list) {
        for (const Recognised& token : tokens)
            list->AddTail(new KVTimeFmt(token.m_kind, short(token.m_position), token.m_caseMode));
    }
    out.SetList(list);
    out.SetSeparators(work);
    text = work;
}

std::uint16_t KVFormatContext::MakePictureText(const KVFormat& picture, KVString& out)
{
    if (!m_locale)
        return 0;
    const KVString& literal = picture.GetSeparators();
    const unsigned literalLength = literal.GetLength();

    // Literal characters that would read as a word are escaped where they stand.
    KVString work(literal);
    std::vector<bool> hidden(literalLength, false);
    const KVArrayKVString& vocabulary = m_locale->GetVocabulary();
    for (int index = 0; index < vocabulary.GetSize(); ++index) {
        const KVString word = vocabulary.GetAt(index);
        for (int found = FindNoCase(work, 0, word); found >= 0; found = FindNoCase(work, 0, word)) {
            for (unsigned i = 0; i < word.GetLength() && unsigned(found) + i < literalLength; ++i) {
                hidden[unsigned(found) + i] = true;
                work.SetAt(std::uint16_t(unsigned(found) + i), kHidden);
            }
        }
    }

    // A literal backslash is escaped too, or it would escape the character after it.
    for (unsigned i = 0; i < literalLength; ++i) {
        if (literal[int(i)] == '\\')
            hidden[i] = true;
    }

    KVString result;
    unsigned copied = 0;
    auto append = [&](const KVString& text) {
        const unsigned room = kMaxPictureText - result.GetLength();
        result += text.GetLength() <= room ? text : KVString(static_cast<const char*>(text), std::uint16_t(room));
    };
    // An escaped character is left out whole when only one place remains: at length 254 it would
    // need 256. The text therefore never ends in half an escape, and a later plain character may
    // still take the last place.
    auto copyLiteral = [&](unsigned upTo) {
        for (; copied < upTo; ++copied) {
            const unsigned needed = hidden[copied] ? 2 : 1;
            if (result.GetLength() + needed > kMaxPictureText)
                continue;
            if (hidden[copied])
                result += '\\';
            result += literal[int(copied)];
        }
    };
    // A token's position is the number of literal characters in front of it, so those are copied
    // before its word. What follows the last token is copied after the loop.
    for (const KVPictureToken& token : TokensOf(picture)) {
        copyLiteral(token.m_position);
        KVString word = WordOf(*m_locale, token.m_kind);
        // The case of an hour word carries its meaning, "HH" for 24 hours and "hh" for 12.
        // Applying the case mode of a token that FixHourTokens turned into a 12-hour one could
        // write "HH" again.
        if (token.m_kind < KVWord::Hour24Two || token.m_kind > KVWord::Hour12)
            ApplyCaseMode(word, token.m_caseMode);
        append(word);
    }
    copyLiteral(literalLength);
    out = result;
    return std::uint16_t(result.GetLength());
}

void KVFormatContext::FixHourTokens(KVFormat& picture)
{
    KVListLPKVFirst* list = picture.GetList();
    if (!list)
        return;
    bool afterHour = false;
    KVTimeFmt* hour24 = nullptr;
    for (KVPosition position = list->GetHeadPosition(); position;) {
        KVFirst* element = list->GetNext(position);
        if (!element || !element->IsKindOf(&KVTimeFmt::classKVTimeFmt))
            continue;
        auto* token = static_cast<KVTimeFmt*>(element);
        const unsigned kind = unsigned(token->GetKind());
        if (kind >= KVWord::Hour24Two && kind <= KVWord::Hour12) {
            // The state outlasts separators, blanks and tabs and ends at the first other word. In
            // "mm/dd hh:mm" the first mm stays a month and the second becomes MinuteTwo.
            afterHour = true;
        } else if (afterHour && kind != KVWord::DateSeparator && kind != KVWord::TimeSeparator &&
                   kind != KVWord::Blank && kind != KVWord::Tab) {
            if (kind == KVWord::MonthTwo)
                token->SetKind(KVWord::MinuteTwo);
            else if (kind == KVWord::Month)
                token->SetKind(KVWord::Minute);
            afterHour = false;
        }
        if (kind == KVWord::Hour24Two || kind == KVWord::Hour24)
            hour24 = token;
        // The hour has to come first: in "HH:mm am/pm" Hour24Two becomes Hour12Two, while an hour
        // behind the am/pm word is left as it is.
        if (kind == KVWord::AmPm && hour24) {
            hour24->SetKind(hour24->GetKind() == KVWord::Hour24Two ? KVWord::Hour12Two : KVWord::Hour12);
            hour24 = nullptr;
        }
    }
}

KVFormatContext* Get_FormatContext()
{
    return g_formatContext.Get();
}

void Set_FormatContext(KVFormatContext* context)
{
    g_formatContext.Set(context);
}

namespace {

void DeleteContextAndLocale()
{
    // The context's slot is emptied before the locale goes, because the locale's destructor asks
    // for the context and would otherwise reach a deleted one.
    delete Get_FormatContext();
    Set_FormatContext(nullptr);
    delete Get_Locale();
    Set_Locale(nullptr);
}

} // namespace

KVSuccess FormatInitialisations(int restoreLocale)
{
    // A second start-up replaces what the first one made.
    DeleteContextAndLocale();
    // The context has to be in place before the locale is built, since the locale's constructor
    // has it recognise the default pictures.
    Set_FormatContext(new KVFormatContext);
    // The locale makes itself the context's locale while it is built.
    Set_Locale(new KVSystemLocale(restoreLocale));
    return KVSuccess(1);
}

KVSuccess FormatRelease()
{
    DeleteContextAndLocale();
    ReleaseTimeZones();
    return KVSuccess(1);
}
