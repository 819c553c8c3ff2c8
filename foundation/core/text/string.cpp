/*
 * Keeps byte strings as a pointer to text, with capacity, length and a use count in a header just
 * before the first byte. Copying a string normally shares its block through Share; the editing
 * calls get a block of their own from MakePrivate, Reserve or NewBlock first, so other holders
 * keep the old text. A failed allocation shows up as the shared empty value, which must be tested
 * for before writing. Code that fills a raw buffer calls GetBuffer, writes, then calls
 * ReleaseBuffer so that length and terminator match the bytes. Padding ends in Fill, joining in
 * AppendBytes, JoinInto or Joined, and the relational operators in Compare.
 */
#include "foundation/core/text/string.h"

#include "foundation/core/memory.h"
#include "foundation/core/text/text_functions.h"
#include "platform/win32/win32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Block layout: capacity (16 bits), length (16 bits), use count (8 bits), then the text and its terminator.
constexpr std::size_t kCapacityAt = 0;
constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kUseCountAt = 4;
constexpr std::size_t kHeaderSize = 5;

// The shared empty value. It has a header of zeros with a use count of 1 so that reading it needs no test, but it is
// never written, counted or freed.
alignas(4) constinit unsigned char g_emptyBlock[kHeaderSize + 1] = {0, 0, 0, 0, 1, 0};

// Callers recognise the empty value by this address, not by a length of 0: a string may also own a
// real, writable block that holds no text.
char* EmptyText()
{
    return reinterpret_cast<char*>(g_emptyBlock + kHeaderSize);
}

// Valid only for a pointer to the first text byte, as m_text holds it; a pointer further into the
// text would give a wrong header.
unsigned char* BlockOf(const char* text)
{
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text)) - kHeaderSize;
}

// Copying the two bytes avoids reading the byte block through a pointer of another type.
unsigned short ReadShort(const char* text, std::size_t at)
{
    unsigned short value;
    std::memcpy(&value, BlockOf(text) + at, sizeof value);
    return value;
}

void WriteShort(char* text, std::size_t at, unsigned short value)
{
    std::memcpy(BlockOf(text) + at, &value, sizeof value);
}

unsigned short CapacityOf(const char* text)
{
    return ReadShort(text, kCapacityAt);
}

unsigned short LengthOf(const char* text)
{
    return ReadShort(text, kLengthAt);
}

// The count is a single byte, which is why Share stops adding holders at MaxShared.
unsigned char& UseCountOf(const char* text)
{
    return BlockOf(text)[kUseCountAt];
}

// The length must not exceed the capacity, as the terminator goes to text[length], and the block
// must not be the empty value, which would be overwritten.
void SetLengthOf(char* text, unsigned short length)
{
    WriteShort(text, kLengthAt, length);
    text[length] = 0;
}

// A new private block with a terminator at 0 and at the capacity, or the empty value when memory runs out.
char* NewBlock(unsigned short capacity)
{
    // The extra byte is for the terminator: a capacity of 10 takes 5 + 10 + 1 = 16 bytes.
    auto* block = static_cast<unsigned char*>(KVAllocCounted(capacity + kHeaderSize + 1));
    if (!block)
        return EmptyText();
    char* text = reinterpret_cast<char*>(block + kHeaderSize);
    WriteShort(text, kCapacityAt, capacity);
    WriteShort(text, kLengthAt, 0);
    UseCountOf(text) = 1;
    text[0] = 0;
    text[capacity] = 0;
    return text;
}

// A new block holding the bytes, with room for at least their count.
char* NewBlock(unsigned short capacity, const char* bytes, unsigned short count)
{
    char* text = NewBlock(std::max(capacity, count));
    // Compares addresses to detect a failed allocation; going on would copy the bytes into the
    // shared empty value.
    if (text == EmptyText())
        return text;
    std::memcpy(text, bytes, count);
    SetLengthOf(text, count);
    return text;
}

// Gives up one hold, and the last holder frees the block. The caller's pointer is left as it was,
// so it must be replaced or go out of use afterwards.
void ReleaseText(char* text)
{
    if (text == EmptyText())
        return;
    if (UseCountOf(text) == 1)
        KVFreeCounted(BlockOf(text));
    else
        --UseCountOf(text);
}

// Takes a std::size_t so that sums of two lengths arrive unwrapped and are cut at MaxLength rather
// than reduced modulo 65536.
unsigned short CutLength(std::size_t length)
{
    return static_cast<unsigned short>(std::min<std::size_t>(length, KVString::MaxLength));
}

unsigned short TextLength(const char* text)
{
    return text ? CutLength(std::strlen(text)) : 0;
}

// The common prefix decides first and the length only breaks a tie: "ab" against "abc" is equal
// over 2 bytes, so the shorter one sorts first with -1.
int CompareBytes(const char* a, unsigned short lengthA, const char* b, unsigned short lengthB)
{
    if (const int order = MemCmp(a, b, std::min(lengthA, lengthB)))
        return order;
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

int CompareBytesNoCase(const char* a, unsigned short lengthA, const char* b, unsigned short lengthB)
{
    // Folds only A to Z, so 'B' (66) becomes 98. The unsigned result makes bytes above 127 sort
    // after ASCII.
    const auto lower = [](char ch) { return static_cast<unsigned char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch); };
    for (unsigned short i = 0; i < std::min(lengthA, lengthB); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return lower(a[i]) < lower(b[i]) ? -1 : 1;
    }
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

} // namespace

KVString::KVString() : m_text(EmptyText()) {}

KVString::KVString(const KVString& other) : m_text(EmptyText())
{
    Share(other);
}

KVString::KVString(const KVSubString& view) : m_text(EmptyText())
{
    if (const unsigned short count = view.GetClampedLength())
        m_text = NewBlock(count, view.GetClampedStart(), count);
}

// A zero character or a count of 0 gives the empty value without allocating.
KVString::KVString(char ch, unsigned short count) : m_text(EmptyText())
{
    if (ch == 0 || count == 0)
        return;
    m_text = NewBlock(count);
    if (m_text == EmptyText())
        return;
    std::memset(m_text, ch, count);
    SetLengthOf(m_text, count);
}

KVString::KVString(unsigned short capacity) : m_text(capacity ? NewBlock(capacity) : EmptyText()) {}

// A null text gives the empty value even when a minimum is asked for, while "" with a minimum of 8
// gives a block with room for 8 bytes and length 0.
KVString::KVString(unsigned short minimum, const char* text) : m_text(EmptyText())
{
    if (!text)
        return;
    const unsigned short length = TextLength(text);
    if (length || minimum)
        m_text = NewBlock(minimum, text, length);
}

KVString::KVString(const char* text) : m_text(EmptyText())
{
    if (const unsigned short length = TextLength(text))
        m_text = NewBlock(length, text, length);
}

// Takes the bytes by count, so they need no terminator and may contain zeros.
KVString::KVString(const char* bytes, unsigned short count) : m_text(EmptyText())
{
    if (bytes && count)
        m_text = NewBlock(count, bytes, count);
}

KVString::~KVString()
{
    ReleaseText(m_text);
}

void KVString::Release()
{
    ReleaseText(m_text);
    // Without this the destructor would release the same block a second time.
    m_text = EmptyText();
}

KVString& KVString::operator=(const KVString& other)
{
    if (&other != this) {
        // Share overwrites m_text without releasing it, so the old block is remembered here and
        // released afterwards.
        char* old = m_text;
        m_text = EmptyText();
        Share(other);
        ReleaseText(old);
    }
    return *this;
}

KVString& KVString::operator=(const char* text)
{
    Set(text);
    return *this;
}

void KVString::Set(const char* text)
{
    // Assigning the string's own text pointer changes nothing, so it returns before measuring or
    // copying.
    if (text == m_text)
        return;
    // Null drops the block altogether, whereas "" goes through AssignBytes, which sets the length
    // to 0 and keeps the capacity.
    if (!text) {
        Empty();
        return;
    }
    AssignBytes(text, TextLength(text));
}

KVString& KVString::operator=(char ch)
{
    if (ch == 0 && m_text == EmptyText())
        return *this;
    AssignBytes(&ch, 1);
    return *this;
}

KVString& KVString::operator=(const KVSubString& view)
{
    if (view.IsNull()) {
        Empty();
        return *this;
    }
    // The view may look into this string, so its bytes are copied before the old block is given
    // up. The swap then hands the old block to the local copy, whose destructor releases it.
    KVString copy(view);
    char* old = m_text;
    m_text = copy.m_text;
    copy.m_text = old;
    return *this;
}

unsigned short KVString::GetLength() const
{
    return LengthOf(m_text);
}

KVBool KVString::IsEmpty() const
{
    return GetLength() == 0 ? KVTrue : KVFalse;
}

void KVString::Empty()
{
    Release();
}

// Gives a private block with room for at least the capacity and the present text still in it, or
// null when memory runs out. Writing more than the capacity plus terminator would leave the block.
char* KVString::GetBuffer(unsigned short capacity)
{
    if (Reserve(capacity))
        return m_text;
    // The empty value's text may be asked for; it is never written.
    return m_text == EmptyText() && capacity == 0 ? m_text : nullptr;
}

// The terminator is set at the new length at once, but bytes past the old text are not filled in
// here; the caller has to write them.
char* KVString::GetBufferSetLength(unsigned short length)
{
    char* text = GetBuffer(length);
    if (text && text != EmptyText())
        SetLengthOf(text, length);
    return text;
}

// Clears the first byte and the one at the capacity but leaves the stored length alone, so
// ReleaseBuffer must follow before the length is used.
char* KVString::GetCleanBuffer(unsigned short capacity)
{
    char* text = GetBuffer(capacity);
    if (text && text != EmptyText()) {
        text[0] = 0;
        text[capacity] = 0;
    }
    return text;
}

void KVString::ReleaseBuffer(unsigned short length)
{
    if (!MakePrivate())
        return;
    SetLengthOf(m_text, std::min(length, GetCapacity()));
}

// Finds the length by looking for the first zero within the capacity: "abc" and a zero in a buffer
// of 8 gives 3. With no zero there, the whole capacity counts as text.
void KVString::ReleaseBuffer()
{
    if (!MakePrivate())
        return;
    const void* end = std::memchr(m_text, 0, GetCapacity());
    SetLengthOf(m_text, end ? static_cast<unsigned short>(static_cast<const char*>(end) - m_text) : GetCapacity());
}

void KVString::ReduceLength(unsigned short length)
{
    // The length is tested first so that a call that would not shorten the text does not copy a
    // shared block.
    if (length >= GetLength() || !MakePrivate())
        return;
    SetLengthOf(m_text, length);
}

KVString& KVString::operator+=(const KVString& text)
{
    AppendBytes(text.m_text, text.GetLength());
    return *this;
}

KVString& KVString::operator+=(const KVSubString& view)
{
    AppendBytes(view.GetClampedStart(), view.GetClampedLength());
    return *this;
}

KVString& KVString::operator+=(const char* text)
{
    AppendBytes(text, TextLength(text));
    return *this;
}

KVString& KVString::operator+=(char ch)
{
    // A single character needs no terminator here, because the count goes with its address.
    AppendBytes(&ch, 1);
    return *this;
}

void KVString::Concat(const KVString& first, const KVString& second)
{
    if (&first == this) {
        *this += second;
        return;
    }
    // Holding the second keeps its bytes alive, and this string's block shared, until the new text is made.
    const KVString kept(second);
    JoinInto(first, kept.m_text, kept.GetLength());
}

void KVString::Concat(const KVString& first, const char* second)
{
    if (&first == this) {
        *this += second;
        return;
    }
    // A tail inside this string's own block would be overwritten while JoinInto writes the first
    // part, so it is copied out beforehand.
    if (Holds(second)) {
        const KVString kept(second);
        JoinInto(first, kept.m_text, kept.GetLength());
        return;
    }
    JoinInto(first, second, TextLength(second));
}

int KVString::Compare(const KVString& other) const
{
    if (m_text == other.m_text)
        return 0;
    return CompareBytes(m_text, GetLength(), other.m_text, other.GetLength());
}

int KVString::Compare(const KVSubString& view) const
{
    return CompareBytes(m_text, GetLength(), view.GetClampedStart(), view.GetClampedLength());
}

// Unlike the overloads that compare bytes by length, lstrcmpA orders by locale and reads up to the
// first zero byte. Null counts as "".
int KVString::Compare(const char* text) const
{
    return lstrcmpA(m_text, text ? text : "");
}

int KVString::CompareNoCase(const KVString& other) const
{
    if (m_text == other.m_text)
        return 0;
    const int order =
        CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, m_text, GetLength(), other.m_text, other.GetLength());
    // CompareStringA answers 1, 2 or 3 for less, equal or greater and 0 on failure. Failure falls
    // back to the ASCII comparison; otherwise subtracting 2 gives -1, 0 or 1.
    if (order == 0)
        return CompareBytesNoCase(m_text, GetLength(), other.m_text, other.GetLength());
    return order - 2;
}

int KVString::CompareText(const char* text) const
{
    return lstrcmpiA(m_text, text ? text : "");
}

int KVString::CompareText(const KVString& other) const
{
    if (m_text == other.m_text)
        return 0;
    return lstrcmpiA(m_text, other.m_text);
}

int KVString::CompareText(const KVSubString& view) const
{
    // lstrcmpiA needs a terminator, which a view into a longer text need not have at its end, so
    // the view is copied into a string.
    return CompareText(KVString(view));
}

KVBool KVString::NEqual(const KVString& other, unsigned short count) const
{
    if (m_text == other.m_text)
        return KVTrue;
    return GetLength() >= count && other.GetLength() >= count && MemCmp(m_text, other.m_text, count) == 0 ? KVTrue
                                                                                                          : KVFalse;
}

KVBool KVString::NEqual(const KVSubString& view, unsigned short count) const
{
    return GetLength() >= count && view.GetClampedLength() >= count &&
                   MemCmp(m_text, view.GetClampedStart(), count) == 0
               ? KVTrue
               : KVFalse;
}

KVBool KVString::NEqual(const char* text, unsigned short count) const
{
    if (!text)
        return KVFalse;
    // strnlen looks at no more than count bytes, so a long text is not measured to its end, and a
    // text shorter than count does not match.
    return GetLength() >= count && strnlen(text, count) == count && StrNCmp(m_text, text, count) == 0 ? KVTrue
                                                                                                      : KVFalse;
}

// An index at or past the length answers 0, so a caller cannot tell it from a stored zero byte by
// the result alone.
char KVString::GetAt(unsigned short index) const
{
    return index < GetLength() ? m_text[index] : 0;
}

char KVString::operator[](int index) const
{
    return index >= 0 && index < GetLength() ? m_text[index] : 0;
}

void KVString::SetAt(unsigned short index, char ch)
{
    // A zero is refused, as it would end the text early for calls that read up to the terminator.
    // The range is tested before MakePrivate so that an ignored call copies nothing.
    if (ch == 0 || index >= GetLength() || !MakePrivate())
        return;
    m_text[index] = ch;
}

void KVString::MakeUpper()
{
    // CharUpperA works up to the first zero byte, and the stored length does not change.
    if (MakePrivate())
        CharUpperA(m_text);
}

void KVString::MakeLower()
{
    if (MakePrivate())
        CharLowerA(m_text);
}

void KVString::MakeCapitalize()
{
    if (IsEmpty() || !MakePrivate())
        return;
    for (unsigned short i = 0; i < GetLength(); ++i) {
        // Only a space starts a new word; a tab or hyphen does not. Looking back at the previous
        // byte is sound because upper-casing does not turn a letter into a space.
        if (i == 0 || m_text[i - 1] == ' ')
            m_text[i] = UpperAscii(m_text[i]);
    }
}

// Trims spaces at both ends and leaves those in between. For "  ab " first stops at 2 and end at
// 4, so 2 bytes move to the front; a text of spaces alone ends with first equal to end and length
// 0.
void KVString::RemoveSpaces()
{
    if (!MakePrivate())
        return;
    unsigned short first = 0;
    unsigned short end = GetLength();
    while (first < end && m_text[first] == ' ')
        ++first;
    while (end > first && m_text[end - 1] == ' ')
        --end;
    std::memmove(m_text, m_text + first, end - first);
    SetLengthOf(m_text, static_cast<unsigned short>(end - first));
}

void KVString::LeftPad(const KVString& text, unsigned short width, const KVString& pad)
{
    // The text or pad may be this very string. Holding both keeps their bytes alive and makes
    // Reserve in Fill build a new block instead of writing over its own source.
    const KVString keptText(text), keptPad(pad);
    Fill(keptText.m_text, keptText.GetLength(), width, keptPad.m_text, keptPad.GetLength(), true);
}

void KVString::LeftPad(const char* text, unsigned short width, const char* pad)
{
    // Raw pointers may point into this string's block, which Fill overwrites or releases, so both
    // texts are copied first.
    const std::string keptText(text ? text : ""), keptPad(pad ? pad : "");
    Fill(keptText.data(), CutLength(keptText.size()), width, keptPad.data(), CutLength(keptPad.size()), true);
}

void KVString::LeftPad(const KVSubString& text, unsigned short width, const KVString& pad)
{
    // An empty view leaves the string untouched, whereas an empty KVString as text would fill the
    // whole width with padding.
    if (text.IsEmpty())
        return;
    LeftPad(KVString(text), width, pad);
}

void KVString::LeftPad(unsigned short width, const KVString& pad)
{
    LeftPad(*this, width, pad);
}

void KVString::RightPad(const KVString& text, unsigned short width, const KVString& pad)
{
    const KVString keptText(text), keptPad(pad);
    Fill(keptText.m_text, keptText.GetLength(), width, keptPad.m_text, keptPad.GetLength(), false);
}

void KVString::RightPad(const char* text, unsigned short width, const char* pad)
{
    const std::string keptText(text ? text : ""), keptPad(pad ? pad : "");
    Fill(keptText.data(), CutLength(keptText.size()), width, keptPad.data(), CutLength(keptPad.size()), false);
}

void KVString::RightPad(const KVSubString& text, unsigned short width, const KVString& pad)
{
    if (text.IsEmpty())
        return;
    RightPad(KVString(text), width, pad);
}

void KVString::RightPad(unsigned short width, const KVString& pad)
{
    RightPad(*this, width, pad);
}

KVStringIterator KVString::GetStartIterator() const
{
    return KVStringIterator(this, m_text);
}

KVStringIterator KVString::GetEndIterator() const
{
    return KVStringIterator(this, m_text + GetLength());
}

void KVString::InitIterator(KVStringIterator& iterator) const
{
    iterator.Init(this, m_text);
}

unsigned short KVString::GetCapacity() const
{
    return CapacityOf(m_text);
}

unsigned char KVString::GetUseCount() const
{
    return UseCountOf(m_text);
}

void KVString::SetLength(unsigned short length)
{
    if (m_text != EmptyText())
        SetLengthOf(m_text, std::min(length, GetCapacity()));
}

// Overwrites m_text without releasing it, so the caller must hold no block there or have saved it.
// At MaxShared holders a separate copy is made, because the count could not keep growing in its
// byte; if that allocation fails, the string becomes empty.
void KVString::Share(const KVString& other)
{
    if (other.m_text == EmptyText()) {
        m_text = EmptyText();
    } else if (UseCountOf(other.m_text) >= MaxShared) {
        m_text = NewBlock(other.GetCapacity(), other.m_text, other.GetLength());
    } else {
        ++UseCountOf(other.m_text);
        m_text = other.m_text;
    }
}

// Covers the block from its header to the terminator at the capacity, both included: with a
// capacity of 10 that is offsets 0 to 15. Integers are compared because ordering pointers into
// unrelated blocks is not defined by the language.
bool KVString::Holds(const void* address) const
{
    if (m_text == EmptyText() || !address)
        return false;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const auto start = reinterpret_cast<std::uintptr_t>(BlockOf(m_text));
    return at >= start && at <= start + kHeaderSize + GetCapacity();
}

// Must succeed before the text is written in place. It answers false for the empty value, so
// callers skip the write; a shared block is copied with either its full capacity or just room for
// its length.
bool KVString::MakePrivate(bool keepCapacity)
{
    if (m_text == EmptyText())
        return false;
    if (GetUseCount() == 1)
        return true;
    char* copy = NewBlock(keepCapacity ? GetCapacity() : GetLength(), m_text, GetLength());
    // Without memory the string keeps its share of the text and the change is not made.
    if (copy == EmptyText())
        return false;
    // A plain decrement is enough, as the count was above 1 and another holder remains.
    --UseCountOf(m_text);
    m_text = copy;
    return true;
}

// True means that m_text is a private block with at least this capacity. The present text is not
// cut: reserving 4 for a shared text of 9 bytes gives a block for 9.
bool KVString::Reserve(unsigned short capacity)
{
    if (m_text != EmptyText() && GetUseCount() == 1 && GetCapacity() >= capacity)
        return true;
    if (m_text == EmptyText() && capacity == 0)
        return false;
    char* copy = NewBlock(capacity, m_text, GetLength());
    if (copy == EmptyText())
        return false;
    ReleaseText(m_text);
    m_text = copy;
    return true;
}

void KVString::JoinInto(const KVString& first, const char* tail, unsigned short tailLength)
{
    const unsigned short firstLength = first.GetLength();
    const unsigned short total = CutLength(std::size_t(firstLength) + tailLength);
    // The tail alone takes the cut when both parts together exceed MaxLength.
    tailLength = static_cast<unsigned short>(total - firstLength);
    if (total == 0) {
        if (MakePrivate())
            SetLengthOf(m_text, 0);
        return;
    }
    if (m_text != EmptyText() && GetUseCount() == 1 && total < GetCapacity()) {
        // A private block: the first part cannot share it, and the tail does not lie in it.
        std::memmove(m_text, first.m_text, firstLength);
        std::memcpy(m_text + firstLength, tail, tailLength);
        SetLengthOf(m_text, total);
        return;
    }
    // The new block is at least as large as the present one, so joining a short text does not lose
    // room reserved earlier.
    char* copy = NewBlock(total < GetCapacity() ? GetCapacity() : total);
    if (copy == EmptyText())
        return;
    std::memcpy(copy, first.m_text, firstLength);
    std::memcpy(copy + firstLength, tail, tailLength);
    SetLengthOf(copy, total);
    ReleaseText(m_text);
    m_text = copy;
}

void KVString::AssignBytes(const char* bytes, unsigned short count)
{
    // The empty value has capacity 0, so any text for it takes this path and gets a new block. The
    // bytes are copied before the old block is released, as they may lie in it.
    if (count > GetCapacity()) {
        char* copy = NewBlock(count, bytes, count);
        if (copy == EmptyText())
            return;
        ReleaseText(m_text);
        m_text = copy;
        return;
    }
    if (!MakePrivate(true) || GetCapacity() < count)
        return;
    // The bytes may overlap the destination, hence memmove. If MakePrivate has just copied a
    // shared block, the other holders still keep the old bytes alive.
    std::memmove(m_text, bytes, count);
    SetLengthOf(m_text, count);
}

void KVString::AppendBytes(const char* bytes, unsigned long count)
{
    const unsigned short length = GetLength();
    // Limiting the count before adding keeps the 16-bit total from wrapping.
    count = std::min<unsigned long>(count, MaxLength - length);
    if (count == 0 || !bytes)
        return;
    const auto total = static_cast<unsigned short>(length + count);
    // The empty value is let through, since MakePrivate answers false for it and the next branch
    // gives it a block.
    if (m_text != EmptyText() && !MakePrivate())
        return;
    if (m_text == EmptyText() || GetCapacity() < total) {
        // The old block stays until the copy is made, so the bytes may come from it.
        char* copy = NewBlock(total, m_text, length);
        if (copy == EmptyText())
            return;
        std::memcpy(copy + length, bytes, count);
        SetLengthOf(copy, total);
        ReleaseText(m_text);
        m_text = copy;
        return;
    }
    std::memmove(m_text + length, bytes, count);
    SetLengthOf(m_text, total);
}

// Makes the text exactly width bytes long, cutting a longer one to its first width bytes. For
// "42", width 5 and pad "0", shown is 2; padding first fills 0 to 3 and puts the text at 3, giving
// "00042", otherwise the text comes first and 2 to 5 is filled, giving "42000".
void KVString::Fill(const char* text, unsigned short textLength, unsigned short width, const char* pad,
                    unsigned short padLength, bool padFirst)
{
    if (padLength == 0) {
        pad = " ";
        padLength = 1;
    }
    if (!Reserve(width))
        return;
    SetLengthOf(m_text, width);
    const unsigned short shown = std::min(textLength, width);
    const unsigned short padStart = padFirst ? 0 : shown;
    const unsigned short padEnd = static_cast<unsigned short>(padStart + width - shown);
    std::memcpy(m_text + (padFirst ? width - shown : 0), text, shown);
    // The last copy is cut to the space left, so a pad of "ab" over 3 bytes gives "aba".
    for (unsigned short at = padStart; at < padEnd; at = static_cast<unsigned short>(at + padLength))
        std::memcpy(m_text + at, pad, std::min<unsigned short>(padLength, padEnd - at));
}

bool operator==(const KVString& a, const KVString& b)
{
    // Unequal lengths settle the answer without comparing any bytes.
    return a.GetLength() == b.GetLength() && a.Compare(b) == 0;
}

bool operator==(const KVString& a, const char* b)
{
    return a.Compare(b) == 0;
}

bool operator==(const char* a, const KVString& b)
{
    return b.Compare(a) == 0;
}

bool operator==(const KVString& a, const KVSubString& b)
{
    return a.GetLength() == b.GetClampedLength() && a.Compare(b) == 0;
}

bool operator==(const KVSubString& a, const KVString& b)
{
    return b == a;
}

bool operator!=(const KVString& a, const KVString& b)
{
    return !(a == b);
}

bool operator!=(const KVString& a, const char* b)
{
    return !(a == b);
}

bool operator!=(const char* a, const KVString& b)
{
    return !(a == b);
}

bool operator!=(const KVString& a, const KVSubString& b)
{
    return !(a == b);
}

bool operator!=(const KVSubString& a, const KVString& b)
{
    return !(a == b);
}

bool operator<(const KVString& a, const KVString& b)
{
    return a.Compare(b) < 0;
}

bool operator<(const KVString& a, const char* b)
{
    return a.Compare(b) < 0;
}

// With the operands swapped the sign turns round: "a" < b holds when b compares greater than "a".
// The other operators with a string on the right do the same.
bool operator<(const char* a, const KVString& b)
{
    return b.Compare(a) > 0;
}

bool operator<(const KVString& a, const KVSubString& b)
{
    return a.Compare(b) < 0;
}

bool operator<(const KVSubString& a, const KVString& b)
{
    return b.Compare(a) > 0;
}

bool operator<=(const KVString& a, const KVString& b)
{
    return a.Compare(b) <= 0;
}

bool operator<=(const KVString& a, const char* b)
{
    return a.Compare(b) <= 0;
}

bool operator<=(const char* a, const KVString& b)
{
    return b.Compare(a) >= 0;
}

bool operator<=(const KVString& a, const KVSubString& b)
{
    return a.Compare(b) <= 0;
}

bool operator<=(const KVSubString& a, const KVString& b)
{
    return b.Compare(a) >= 0;
}

bool operator>(const KVString& a, const KVString& b)
{
    return a.Compare(b) > 0;
}

bool operator>(const KVString& a, const char* b)
{
    return a.Compare(b) > 0;
}

bool operator>(const char* a, const KVString& b)
{
    return b.Compare(a) < 0;
}

bool operator>(const KVString& a, const KVSubString& b)
{
    return a.Compare(b) > 0;
}

bool operator>(const KVSubString& a, const KVString& b)
{
    return b.Compare(a) < 0;
}

bool operator>=(const KVString& a, const KVString& b)
{
    return a.Compare(b) >= 0;
}

bool operator>=(const KVString& a, const char* b)
{
    return a.Compare(b) >= 0;
}

bool operator>=(const char* a, const KVString& b)
{
    return b.Compare(a) <= 0;
}

bool operator>=(const KVString& a, const KVSubString& b)
{
    return a.Compare(b) >= 0;
}

bool operator>=(const KVSubString& a, const KVString& b)
{
    return b.Compare(a) <= 0;
}

namespace {

KVString Joined(const char* a, unsigned short lengthA, const char* b, unsigned short lengthB)
{
    const unsigned short total = CutLength(std::size_t(lengthA) + lengthB);
    KVString result;
    // Null means no memory, and the result stays empty. A total of 0 gives the empty value's text
    // instead, which is harmless because both copies then have a count of 0.
    if (char* text = result.GetBufferSetLength(total)) {
        std::memcpy(text, a, lengthA);
        // Only the second part is shortened when the sum passes MaxLength.
        std::memcpy(text + lengthA, b, total - lengthA);
    }
    return result;
}

} // namespace

KVString operator+(const KVString& a, const KVString& b)
{
    return Joined(a, a.GetLength(), b, b.GetLength());
}

KVString operator+(const KVString& a, const char* b)
{
    // Null is replaced by "" to give the copy a valid address, and TextLength counts it as 0, so
    // the result is just the other operand.
    return Joined(a, a.GetLength(), b ? b : "", TextLength(b));
}

KVString operator+(const char* a, const KVString& b)
{
    return Joined(a ? a : "", TextLength(a), b, b.GetLength());
}

KVString operator+(const KVString& a, char b)
{
    return Joined(a, a.GetLength(), &b, 1);
}

KVString operator+(char a, const KVString& b)
{
    return Joined(&a, 1, b, b.GetLength());
}
