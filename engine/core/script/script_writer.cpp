/*
 * Writes setup scripts in two forms behind one interface: readable lines through a buffered
 * stream, or records with their lengths in front, sent straight to the file. Output follows the
 * order of the calls, so the caller has to open a section, fill it and end it in that order. The
 * text form escapes what would break a line or a quoted item; the binary form escapes nothing and
 * refuses a key, action or list whose lengths do not fit. A refusal or a failed write in the
 * binary form sets m_failed, which is not cleared again and which Flush reports, while the text
 * form's Flush passes on the answer of its stream.
 */
#include "engine/core/script/script_writer.h"

#include "engine/actions/action_options.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/text_file_writer.h"
#include "engine/wizard/file_bytes.h"
#include "foundation/services/files/file.h"

#include <algorithm>
#include <cstring>
#include <string>

KV_IMPLEMENT_CLASS(KVScriptWriter, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVTextScriptWriter, KVScriptWriter, nullptr)
KV_IMPLEMENT_CLASS(KVBinaryScriptWriter, KVScriptWriter, nullptr)

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::uint8_t kHeader[4] = {0x04, 0x03, 0x02, 0x01};
constexpr std::uint8_t kRecordEnd = 0x0A;
constexpr std::uint8_t kSectionStart[2] = {0x01, 0x2A};
constexpr std::uint8_t kEndRecord = 0xFF;

// What an action has when neither its class, its package nor its line says otherwise.
constexpr std::int32_t kBaseDefaults[KVActionOptions::Count] = {0, 1, 1, KVRunOnlyWhenNot, KVRunAlways, 1, 1};

// Both forms take their letters from here. A run mode has three of them, with N for whatever is
// neither KVRunAlways nor KVRunOnlyWhen; any other option has two, and every nonzero value gives
// Y.
char OptionLetter(KVActionOptions::Option option, std::int32_t value)
{
    if (KVActionOptions::IsRunMode(option))
        return value == KVRunAlways ? 'B' : value == KVRunOnlyWhen ? 'Y' : 'N';
    return value != 0 ? 'Y' : 'N';
}

// Whether the text ends in an odd run of backslashes, which would escape what the reader finds after it.
bool EndsInLoneBackslash(const KVString& text)
{
    int count = 0;
    for (int index = text.GetLength() - 1; index >= 0 && text[index] == '\\'; --index)
        ++count;
    // Backslashes pair off from the left: two at the end are one escaped backslash, three leave
    // one over that would act on the next character.
    return count % 2 == 1;
}

// The text of a standard string built up a character at a time, which a text of ours would reallocate for each
// character; cut at the longest text there is.
KVString ToText(const std::string& text)
{
    if (text.empty())
        return KVString();
    return KVString(text.data(), static_cast<unsigned short>(std::min<std::size_t>(text.size(), KVString::MaxLength)));
}

// A value kept on one line: line ends as escapes, and a final backslash that would continue the line paired.
KVString OneLine(const KVString& text)
{
    std::string out;
    for (int index = 0; index < text.GetLength(); ++index) {
        const char ch = text[index];
        if (ch == '\r')
            out += "\\r";
        else if (ch == '\n')
            out += "\\n";
        else
            out += ch;
    }
    KVString line = ToText(out);
    if (EndsInLoneBackslash(line))
        line += '\\';
    return line;
}

// An argument that reads back whole between double quotes: the reader steps over the character after a backslash,
// so escapes stay as they are; a bare quote is escaped, and a backslash at the very end paired.
KVString Quotable(const KVString& text)
{
    std::string out;
    const int length = text.GetLength();
    for (int index = 0; index < length; ++index) {
        const char ch = text[index];
        // An escape and its character are copied as one unit, so that the quote in a\"b is not
        // escaped a second time; a"b, with a bare quote, becomes a\"b.
        if (ch == '\\' && index + 1 < length && text[index + 1] != '\r' && text[index + 1] != '\n') {
            out += ch;
            out += text[++index];
        } else if (ch == '\\' && index + 1 == length) {
            out += "\\\\";
        } else if (ch == '\\') {
            // Before a line end the backslash escapes nothing that the end's own escape does not say.
        } else if (ch == '"') {
            out += "\\\"";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\n') {
            out += "\\n";
        } else {
            out += ch;
        }
    }
    return ToText(out);
}

} // namespace

KVTextScriptWriter::KVTextScriptWriter(KVFile* file) : KVScriptWriter(file), m_stream(new KVTextFileWriter(file, 1)) {}

// The flush done here has no way to report a failure, so a caller that needs the result calls
// Flush before it deletes the writer.
KVTextScriptWriter::~KVTextScriptWriter()
{
    delete m_stream;
}

KVSuccess KVTextScriptWriter::Flush()
{
    return m_stream ? m_stream->Flush() : KVSuccess(0);
}

void KVTextScriptWriter::WriteName(std::int32_t code)
{
    const char* name = KeywordName(code);
    *m_stream << (name ? name : "") << " = ";
}

void KVTextScriptWriter::WriteSectionStart()
{
    *m_stream << kLineEnd << "[   ]" << kLineEnd;
}

void KVTextScriptWriter::WriteSectionEnd()
{
    *m_stream << "END" << kLineEnd;
}

void KVTextScriptWriter::WriteKey(const KVString& key, const KVString& value)
{
    *m_stream << key << " = " << OneLine(value) << kLineEnd;
}

void KVTextScriptWriter::WriteAction(const KVString& keyword, const KVActionOptions* options,
                                     const KVArrayKVString& args, const KVActionOptions* ownDefaults)
{
    *m_stream << keyword;
    if (options) {
        char letters[KVActionOptions::Count] = {};
        // The last position that has a letter. Later positions are left out, earlier ones keep
        // their comma even when empty, because an option is known by its place.
        int last = -1;
        for (int index = 0; index < KVActionOptions::Count; ++index) {
            const auto option = static_cast<KVActionOptions::Option>(index);
            // A null pointer means that the option was not set, which is not the same as being set
            // to 0.
            const std::int32_t* value = options->Get(option);
            if (!value)
                continue;
            const std::int32_t* own = ownDefaults ? ownDefaults->Get(option) : nullptr;
            // A value equal to the base default can be left out only if the class does not set
            // another one first. With base 1 and value 1 nothing is written, but if the class's
            // own default is 0 the 1 has to be written, or the line would read back as 0.
            if (*value != kBaseDefaults[index] || (own && *value != *own)) {
                letters[index] = OptionLetter(option, *value);
                last = index;
            }
        }
        if (last >= 0) {
            *m_stream << "(";
            // Letters Y at position 0 and N at position 2 give (Y,,N,) with a comma after each
            // position, the last one included.
            for (int index = 0; index <= last; ++index) {
                if (letters[index] != 0)
                    *m_stream << letters[index];
                *m_stream << ",";
            }
            *m_stream << ") ";
        }
    }
    WriteArguments(args);
    *m_stream << kLineEnd;
}

void KVTextScriptWriter::WriteArguments(const KVArrayKVString& args)
{
    *m_stream << " ";
    // The items a and an empty text come out as "a","", with the closing comma. Without items just
    // the leading blank is written.
    const std::int32_t count = args.GetSize();
    for (std::int32_t index = 0; index < count; ++index) {
        if (index > 0)
            *m_stream << ",";
        *m_stream << "\"" << Quotable(args.GetAt(index)) << "\"";
    }
    // The reader drops an empty last item; one more separator keeps it.
    if (count > 0 && args.GetAt(count - 1).IsEmpty())
        *m_stream << ",";
}

void KVTextScriptWriter::WriteYesNoKeyword(std::int32_t code, KVBool flag)
{
    // Just KVTrue gives YES; any other value of the flag counts as NO.
    WriteTextKeyword(code, flag == KVTrue ? "YES" : "NO");
}

void KVTextScriptWriter::WriteNumberKeyword(std::int32_t code, unsigned long number)
{
    WriteName(code);
    *m_stream << number << kLineEnd;
}

void KVTextScriptWriter::WriteListKeyword(std::int32_t code, const KVArrayKVString& items)
{
    WriteName(code);
    // Two blanks follow the equals sign, one from WriteName and one from here; NextToken steps
    // over blanks before a token.
    WriteArguments(items);
    *m_stream << kLineEnd;
}

void KVTextScriptWriter::WriteTextKeyword(std::int32_t code, const KVString& text)
{
    WriteName(code);
    *m_stream << OneLine(text) << kLineEnd;
}

KVBinaryScriptWriter::KVBinaryScriptWriter(KVFile* file) : KVScriptWriter(file)
{
    // Goes through WriteBytes like all other output, so a null file or a failed header already
    // shows in Flush.
    WriteBytes(kHeader, sizeof kHeader);
}

// All bytes of the binary form pass through here. A failure does not stop later writes; it is
// remembered, so one Flush at the end answers for the whole script.
void KVBinaryScriptWriter::WriteBytes(const void* bytes, std::uint32_t count)
{
    if (count == 0)
        return;
    if (!m_file || WriteFileBytes(*m_file, bytes, count) != count)
        m_failed = true;
}

// Low byte first, whatever the byte order of the machine: 0x0102 is written as 02 01.
void KVBinaryScriptWriter::WriteShort(std::uint16_t value)
{
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    WriteBytes(bytes, sizeof bytes);
}

void KVBinaryScriptWriter::WriteSectionStart()
{
    WriteBytes(kSectionStart, sizeof kSectionStart);
    WriteByte(kRecordEnd);
}

void KVBinaryScriptWriter::WriteSectionEnd()
{
    WriteByte(kEndRecord);
    WriteByte(kRecordEnd);
}

void KVBinaryScriptWriter::WriteKey(const KVString& key, const KVString& value)
{
    // A longer key would have its length cut and the records after it misread.
    if (key.GetLength() > 0xFF) {
        m_failed = true;
        return;
    }
    // The 0 stands where an action record has the length of its keyword.
    WriteByte(0);
    WriteByte(static_cast<std::uint8_t>(key.GetLength()));
    WriteBytes(static_cast<const char*>(key), key.GetLength());
    // The value goes out as it is, line ends included, because its length stands in front of it.
    WriteShort(value.GetLength());
    WriteBytes(static_cast<const char*>(value), value.GetLength());
    WriteByte(kRecordEnd);
}

void KVBinaryScriptWriter::WriteAction(const KVString& keyword, const KVActionOptions* options,
                                       const KVArrayKVString& args, const KVActionOptions*)
{
    // A length byte of FF reads as END.
    if (keyword.GetLength() >= kEndRecord || BlockLength(args) > 0xFFFF) {
        // Decided before the first byte goes out, so a refused action leaves no half record in the
        // file.
        m_failed = true;
        return;
    }
    WriteByte(static_cast<std::uint8_t>(keyword.GetLength()));
    WriteBytes(static_cast<const char*>(keyword), keyword.GetLength());
    // One byte per option is written every time, 0 for an option that is not set, so the arguments
    // start at a fixed distance from the keyword. Unlike the text form, values equal to a default
    // are written too, which is why the action's own defaults are not needed here.
    for (int index = 0; index < KVActionOptions::Count; ++index) {
        const auto option = static_cast<KVActionOptions::Option>(index);
        const std::int32_t* value = options ? options->Get(option) : nullptr;
        WriteByte(value ? static_cast<std::uint8_t>(OptionLetter(option, *value)) : 0);
    }
    WriteArguments(args);
    WriteByte(kRecordEnd);
}

// Counts 2 bytes for the item count, then 2 and the text for each item: ab and an empty item give
// 2 + 4 + 2 = 8. The 2 bytes of the block length itself are not included. The sum is kept in 32
// bits so that callers can see it pass 0xFFFF.
std::uint32_t KVBinaryScriptWriter::BlockLength(const KVArrayKVString& args)
{
    std::uint32_t length = 2;
    for (std::int32_t index = 0; index < args.GetSize(); ++index)
        length += 2 + args.GetAt(index).GetLength();
    return length;
}

bool KVBinaryScriptWriter::WriteBlock(const KVArrayKVString& args)
{
    const std::uint32_t length = BlockLength(args);
    if (length > 0xFFFF) {
        m_failed = true;
        return false;
    }
    WriteShort(static_cast<std::uint16_t>(length));
    // The count fits 16 bits whenever the length does: each item takes at least 2 bytes, so there
    // are at most 32766 of them.
    WriteShort(static_cast<std::uint16_t>(args.GetSize()));
    for (std::int32_t index = 0; index < args.GetSize(); ++index) {
        const KVString& item = args.GetAt(index);
        WriteShort(item.GetLength());
        WriteBytes(static_cast<const char*>(item), item.GetLength());
    }
    return true;
}

void KVBinaryScriptWriter::WriteArguments(const KVArrayKVString& args)
{
    // The answer can be dropped because WriteBlock has already set m_failed when it refuses.
    static_cast<void>(WriteBlock(args));
}

// The code is cut to one byte and the count to two, so both must fit; a longer count would no
// longer agree with the bytes that follow it.
void KVBinaryScriptWriter::WriteKeywordValue(std::int32_t code, const char* bytes, std::uint32_t count)
{
    WriteByte(static_cast<std::uint8_t>(code));
    WriteShort(static_cast<std::uint16_t>(count));
    WriteBytes(bytes, count);
    WriteByte(kRecordEnd);
}

void KVBinaryScriptWriter::WriteYesNoKeyword(std::int32_t code, KVBool flag)
{
    WriteKeywordValue(code, flag == KVTrue ? "Y" : "N", 1);
}

void KVBinaryScriptWriter::WriteNumberKeyword(std::int32_t code, unsigned long number)
{
    KVString text;
    text.SPrintf("%u", number);
    WriteKeywordValue(code, text, text.GetLength());
}

void KVBinaryScriptWriter::WriteListKeyword(std::int32_t code, const KVArrayKVString& items)
{
    // Measured here although WriteBlock does it again: by then the code byte would be in the file
    // without its block.
    if (BlockLength(items) > 0xFFFF) {
        m_failed = true;
        return;
    }
    WriteByte(static_cast<std::uint8_t>(code));
    static_cast<void>(WriteBlock(items));
    WriteByte(kRecordEnd);
}

void KVBinaryScriptWriter::WriteTextKeyword(std::int32_t code, const KVString& text)
{
    WriteKeywordValue(code, text, text.GetLength());
}
