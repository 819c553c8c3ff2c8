/*
 * Expands a text script into a flat list of logical lines and then walks that list with a cursor.
 * Load goes through ReadSourceFile to ReadSourceLines, which obeys the # directives and calls back
 * into ReadSourceFile for included files. Lines inside an open block are recorded in a
 * KVScriptSection and reach the list later through Replay. Conditions, defines, open blocks and
 * the line list belong to the reader, so included files share them with the script that includes
 * them. The cursor methods and the key and action readers work on the finished list, so Load has
 * to come first.
 */
#include "engine/core/script/script_reader.h"

#include "engine/actions/action_options.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_syntax_error.h"
#include "engine/core/script/script_tokens.h"
#include "engine/core/setup_context.h"
#include "engine/core/variables/variable.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/text_reader.h"

#include <array>
#include <optional>
#include <string_view>

KV_IMPLEMENT_CLASS(KVScriptSection, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVScriptReader, KVScriptFile, nullptr)

namespace {

constexpr std::uint16_t kLineBufferSize = 10240;
// Where the argument of a directive starts: the one character after the directive word is skipped.
constexpr short kIncludeArgument = 9;
// Used for both #ifdef and #ifndef. In "#ifdef A" index 7 is the A; in "#ifndef A" it is the blank
// before it.
constexpr short kConditionArgument = 7;
constexpr short kSectionArgument = 9;
// Points directly behind the word, not past a separator, because Define strips the white space
// itself.
constexpr unsigned short kDefineLength = 7;
// The blank is part of the prefix, so a file named "sections.txt" is still included as a file.
constexpr std::string_view kSectionPrefix = "section ";

// Leading blanks and tabs go; of the trailing white space only the blanks.
KVString CleanedLine(const KVString& line)
{
    const char* text = line;
    int first = 0;
    int last = line.GetLength();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    // A backslash followed by blanks therefore becomes the last character and continues the line;
    // one followed by a tab does not.
    while (last > first && text[last - 1] == ' ')
        --last;
    return line.Mid(static_cast<unsigned short>(first), static_cast<unsigned short>(last - first));
}

// Strips blanks only and treats a tab as text, which is why Define turns tabs into blanks before
// calling it.
KVString Trimmed(const KVString& text)
{
    const char* bytes = text;
    int first = 0;
    int last = text.GetLength();
    while (first < last && bytes[first] == ' ')
        ++first;
    while (last > first && bytes[last - 1] == ' ')
        --last;
    return text.Mid(static_cast<unsigned short>(first), static_cast<unsigned short>(last - first));
}

// The success of NextArgument is dropped, so callers have only the text to go by; Include treats
// an empty one as not found.
KVString Argument(const KVString& line, short position)
{
    KVSuccess success;
    KVString argument;
    NextArgument(success, line, argument, position);
    return argument;
}

// Compares with case and does not look at what follows the prefix. The length test comes first, so
// a shorter text simply does not match.
bool StartsWith(const KVString& text, std::string_view prefix)
{
    return text.GetLength() >= prefix.size() &&
           std::string_view(text, text.GetLength()).substr(0, prefix.size()) == prefix;
}

} // namespace

// The three arrays run in parallel: Replay reads text, line number and file number at the same
// index, so they must grow together.
void KVScriptSection::Add(const KVString& line, long lineNumber, long fileNumber)
{
    m_lines.Add(line);
    m_lineNumbers.Add(lineNumber);
    m_fileNumbers.Add(fileNumber);
}

KVScriptReader::KVScriptReader(KVFileDescriptor* descriptor, bool temporary, int noContinuation)
    : KVScriptFile(descriptor, temporary), m_noContinuation(noContinuation)
{
}

// A block is still open here when the script ended, or its reading was cut short, before the
// block's #end.
KVScriptReader::~KVScriptReader()
{
    // Sections are in the owning list; a language block left open is only on the stack.
    for (std::int32_t index = 0; index < m_openBlocks.GetSize(); ++index) {
        auto* block = static_cast<KVScriptSection*>(m_openBlocks.GetAt(index));
        if (block->m_kind == KVScriptSection::Language)
            delete block;
    }
}

// A position before the first line does not count as the end.
KVBool KVScriptReader::IsAtEnd() const
{
    return m_current >= m_lines.GetSize() ? KVTrue : KVFalse;
}

// Stops one step past the last line. With 3 lines, Next at index 2 moves to 3 and returns false;
// further calls stay at 3, and one Previous is back on the last line.
KVBool KVScriptReader::Next()
{
    if (m_current < m_lines.GetSize())
        ++m_current;
    return m_current < m_lines.GetSize() ? KVTrue : KVFalse;
}

KVBool KVScriptReader::Previous()
{
    if (m_current >= 0)
        --m_current;
    return m_current >= 0 ? KVTrue : KVFalse;
}

// Names the file that the line was read from, which may be an included one. A replayed line still
// names the file in which its block was recorded.
KVString KVScriptReader::GetFileName() const
{
    if (!HasLine(m_current))
        return {};
    const long file = m_fileNumbers.GetAt(m_current);
    return file >= 0 && file < m_fileNames.GetSize() ? m_fileNames.GetAt(file) : KVString();
}

// Physical lines count from 1, so 0 means that there is no current line. A joined line has the
// number of its first part.
std::int32_t KVScriptReader::GetLineNumber() const
{
    return HasLine(m_current) ? m_lineNumbers.GetAt(m_current) : 0;
}

// HasLine has to be tested before the index is used. CleanedLine removed leading blanks and tabs,
// so an indented bracket counts too.
KVBool KVScriptReader::IsSectionStart() const
{
    return HasLine(m_current) && m_lines.GetData()[m_current][0] == '[' ? KVTrue : KVFalse;
}

void KVScriptReader::GetLine(KVString& line) const
{
    if (HasLine(m_current))
        line = m_lines.GetAt(m_current);
    else
        line.Empty();
}

// Splits at the first equals sign, so "Version = 1.2=b" gives the key "VERSION", the value "1.2=b"
// and code 19. An unknown key still succeeds, with code KVKeyNone.
void KVScriptReader::ReadKeyLine(KVSuccess& success, std::int32_t& code, KVString& key, KVString& value)
{
    // On the two failing returns below, code, key and value keep what the caller passed in.
    success = 0;
    if (!HasLine(m_current))
        return;
    const KVString& line = m_lines.GetData()[m_current];
    const int equals = line.Find('=');
    if (equals < 0)
        return;
    key = Trimmed(line.Left(static_cast<unsigned short>(equals)));
    key.MakeUpper();
    value = Trimmed(line.Mid(static_cast<unsigned short>(equals + 1)));
    code = KeywordCode(key);
    success = 1;
}

// The keyword ends at the first white space or opening parenthesis. For "copy(y,n) a, b" it is
// "COPY"; ParseOptions then takes "(y,n)" off the rest, and SplitList gets " a, b".
KVSuccess KVScriptReader::ReadActionLine(KVString& keyword, KVActionOptions& options, KVArrayKVString& args)
{
    keyword.Empty();
    if (!HasLine(m_current))
        return 1;
    const KVString& line = m_lines.GetData()[m_current];
    int end = 0;
    while (end < line.GetLength() && std::string_view(" \t\r\n(").find(line[end]) == std::string_view::npos)
        ++end;
    keyword = line.Left(static_cast<unsigned short>(end));
    keyword.MakeUpper();
    // Returns before args is cleared: for an end line or a lone keyword, args and options stay as
    // the caller passed them.
    if (IsEnd(keyword) || end == line.GetLength())
        return 1;
    KVString rest = line.Mid(static_cast<unsigned short>(end));
    // Has to run before the split, because it removes the parentheses from the rest; otherwise the
    // options would be read as arguments.
    ParseOptions(rest, options);
    args.RemoveAll();
    KVSuccess split;
    SplitList(split, args, rest);
    return split;
}

void KVScriptReader::SplitList(KVSuccess& success, KVArrayKVString& items, const KVString& text) const
{
    success = SplitText(items, text, ',');
}

// Sets only the options that the list gives and leaves the others as they were. The text is
// changed as well: it loses everything up to the closing parenthesis.
void KVScriptReader::ParseOptions(KVString& text, KVActionOptions& options) const
{
    int open = 0;
    while (open < text.GetLength() && (text[open] == ' ' || text[open] == '\t'))
        ++open;
    if (open >= text.GetLength() || text[open] != '(')
        return;
    const int close = text.Find(')');
    // Find gives a negative index when the parenthesis is never closed. The text then stays whole
    // and goes on to the arguments.
    if (close < open)
        return;
    KVArrayKVString items;
    // A malformed item ends the list; the items before it still count.
    static_cast<void>(SplitText(
        items, text.Mid(static_cast<unsigned short>(open + 1), static_cast<unsigned short>(close - open - 1)), ','));
    text = text.Mid(static_cast<unsigned short>(close + 1));
    // An item's position is its option's number; items beyond Count are ignored.
    for (std::int32_t index = 0; index < items.GetSize() && index < KVActionOptions::Count; ++index) {
        const KVString& item = items.GetData()[index];
        // An empty item leaves its option unchanged but still uses up its index.
        if (item.IsEmpty())
            continue;
        const auto option = static_cast<KVActionOptions::Option>(index);
        options.Set(option, KVActionOptions::IsRunMode(option) ? ParseYesNo(item) : ParseYes(item));
    }
}

// Nothing is cleared first, so a second call would append the script's lines to those already
// held.
KVSuccess KVScriptReader::Load()
{
    return ReadSourceFile(m_descriptor);
}

// The spelling must be in lower case. A # line that matches no entry gives None.
KVScriptReader::Directive KVScriptReader::DirectiveOf(const KVString& line)
{
    // Tested in this order, so that #endif is not taken for #end.
    static constexpr std::array<std::pair<std::string_view, Directive>, 8> kDirectives{{
        {"#include", Directive::Include},
        {"#ifdef", Directive::Ifdef},
        {"#ifndef", Directive::Ifndef},
        {"#endif", Directive::Endif},
        {"#section", Directive::Section},
        {"#end", Directive::End},
        {"#language", Directive::Language},
        {"#define", Directive::Define},
    }};
    for (const auto& [prefix, directive] : kDirectives) {
        if (StartsWith(line, prefix))
            return directive;
    }
    return Directive::None;
}

KVSuccess KVScriptReader::ReadSourceFile(KVFileDescriptor* descriptor)
{
    // The expanded copy of a compressed source is read, but the source names the file and where its includes lie.
    const KVFileDescriptor* named = descriptor == m_descriptor && m_temporary && m_source ? m_source : descriptor;
    const KVString fullPath = named ? FullPathOf(named->FullPath()) : KVString();
    // The text reader works on the pointer that this object holds, so the file is declared first
    // and outlives it. A null descriptor ends in the same failure as a file that cannot be opened.
    KVLent<KVFile> file(descriptor ? Get_FileSystem()->CreateKVFileRead(descriptor) : nullptr);
    std::optional<KVTextReader> lines;
    if (file)
        lines.emplace(file.get(), kLineBufferSize);
    if (!lines || !lines->Open()) {
        new KVScriptSyntaxError(this, KVScriptCannotOpen, 0, fullPath);
        return 0;
    }
    // Getting here means that the file was created from a descriptor that was not null, so named
    // is not null either.
    const KVSuccess read = ReadSourceLines(*lines, fullPath, named->DirectoryPath());
    lines->Close();
    return read;
}

KVSuccess KVScriptReader::ReadSourceLines(KVTextReader& lines, const KVString& fullPath, const KVString& directory)
{
    // Registered before the first line is read, so that Include recognises a file that includes
    // itself, directly or through others, and does not read it again.
    const long fileNumber = m_fileNames.Add(fullPath);
    long lineNumber = 0;
    // No line to continue yet: the first line of a file starts a new logical line even if the
    // including script's last line ended in a backslash.
    std::int32_t lineToContinue = -1;
    KVString physical;
    while (!m_cutShort && lines.ReadLine(physical) == 1) {
        ++lineNumber;
        const KVString line = CleanedLine(physical);
        if (line.IsEmpty() || line[0] != '#') {
            lineToContinue = PassOn(line, lineNumber, fileNumber, lineToContinue);
            continue;
        }
        switch (DirectiveOf(line)) {
        case Directive::None:
            // An unknown # line is dropped, inside a block too. The line to continue stays the
            // same, so a continued line can go on after it.
            break;
        case Directive::Include:
            if (AllConditionsTrue()) {
                // After a file the next line starts afresh. After a replayed section the next line
                // may continue the section's last one.
                if (Include(line, lineNumber, fileNumber, directory))
                    lineToContinue = -1;
                else
                    lineToContinue = LastLine();
            }
            break;
        case Directive::Ifdef:
        case Directive::Ifndef:
            // Inside a block the condition is recorded, not evaluated. Replay evaluates it later,
            // when defines such as LANG_IS_ with the language's code exist.
            if (IsBlockOpen())
                lineToContinue = PassOn(line, lineNumber, fileNumber, lineToContinue);
            else
                OpenCondition(line, DirectiveOf(line) == Directive::Ifdef);
            break;
        case Directive::Endif:
            if (IsBlockOpen())
                lineToContinue = PassOn(line, lineNumber, fileNumber, lineToContinue);
            else
                CloseCondition();
            break;
        case Directive::Section: {
            // Opened even under a false condition, so that its #end finds a block to close;
            // AddLine keeps the lines out in that case. The list owns the section, and the stack
            // only refers to it.
            auto* section = new KVScriptSection(Argument(line, kSectionArgument), KVScriptSection::Named);
            if (section) {
                m_sections.Add(section);
                PushBlock(section);
            }
            m_languageInBlock = 0;
            break;
        }
        case Directive::End:
            // The flag tells which block an #end belongs to. For "#section A", "#language",
            // "#end", "#end", the second line is recorded and sets it, the first #end is recorded
            // and clears it, and the second #end closes A.
            if (IsBlockOpen() && !m_languageInBlock) {
                CloseInnermostBlock();
                // Closing a language block may have added lines, so the line to continue is looked
                // up again.
                lineToContinue = LastLine();
            } else {
                m_languageInBlock = 0;
                lineToContinue = PassOn(line, lineNumber, fileNumber, lineToContinue);
            }
            break;
        case Directive::Language:
            if (IsBlockOpen()) {
                lineToContinue = PassOn(line, lineNumber, fileNumber, lineToContinue);
                m_languageInBlock = 1;
            } else {
                // Not entered in m_sections: CloseInnermostBlock deletes it after its replay, or
                // the destructor does if it stays open.
                PushBlock(new KVScriptSection("LANGUAGE", KVScriptSection::Language));
            }
            break;
        case Directive::Define:
            if (IsBlockOpen())
                lineToContinue = PassOn(line, lineNumber, fileNumber, lineToContinue);
            else if (AllConditionsTrue())
                Define(line);
            break;
        }
    }
    // A read that failed part-way (a share that went, a bad sector) must not pass for the end of the file.
    if (!m_cutShort && lines.ReadFailed()) {
        // The flag holds for the whole reader, so the loops of the including files end as well,
        // and the test above keeps them from reporting the same failure again.
        m_cutShort = true;
        new KVScriptSyntaxError(this, KVScriptCannotOpen, 0, fullPath);
    }
    return m_cutShort ? 0 : 1;
}

// Joins the line to the one before or hands it to AddLine, and returns the index of the line that
// the next one may continue.
std::int32_t KVScriptReader::PassOn(const KVString& line, long lineNumber, long fileNumber, std::int32_t lineToContinue)
{
    // Skipped before the continuation test, so blank lines and comments do not interrupt a
    // continued line: "a \", "; note", "b" becomes "a b".
    if (line.IsEmpty() || line[0] == ';')
        return lineToContinue;
    if (!m_noContinuation && HasLine(lineToContinue)) {
        KVString& previous = m_lines.ElementAt(lineToContinue);
        const unsigned short length = previous.GetLength();
        // Two final backslashes are a backslash, not a continuation.
        if (length > 0 && previous[length - 1] == '\\' && (length < 2 || previous[length - 2] != '\\')) {
            // Only the text changes; the line and file numbers remain those of the first part.
            previous.ReduceLength(static_cast<unsigned short>(length - 1));
            previous += line;
            return LastLine();
        }
    }
    AddLine(line, lineNumber, fileNumber);
    return LastLine();
}

// A nested condition counts only if the ones around it are true as well. m_depth, not the array's
// size, marks the open levels, because closing a condition leaves its entry behind. At -1 no
// condition is open and the result is true.
bool KVScriptReader::AllConditionsTrue() const
{
    for (std::int32_t level = 0; level <= m_depth && level < m_conditions.GetSize(); ++level) {
        if (m_conditions.GetAt(level) == 0)
            return false;
    }
    return true;
}

KVScriptSection* KVScriptReader::InnermostBlock() const
{
    return IsBlockOpen() ? static_cast<KVScriptSection*>(m_openBlocks.GetAt(m_openBlocks.GetUpperBound())) : nullptr;
}

// Compares pointers, not names, so another section with the same name does not count as open.
bool KVScriptReader::IsOpen(const KVScriptSection* section) const
{
    for (std::int32_t index = 0; index < m_openBlocks.GetSize(); ++index) {
        if (m_openBlocks.GetAt(index) == section)
            return true;
    }
    return false;
}

void KVScriptReader::AddLine(const KVString& line, long lineNumber, long fileNumber)
{
    if (!AllConditionsTrue())
        return;
    // The innermost block takes the line unsubstituted, so that names such as (LG) get their value
    // at each replay, not at recording.
    if (KVScriptSection* block = InnermostBlock()) {
        block->Add(line, lineNumber, fileNumber);
        return;
    }
    KVString substituted = line;
    // Defines apply in list order, each to the result of the ones before. With A as B and then B
    // as C, "A" becomes "C"; with the two defined the other way round it stays "B".
    for (std::int32_t index = 0; index < m_defineNames.GetSize(); ++index)
        substituted.Replace(m_defineNames.GetAt(index), m_defineValues.GetAt(index));
    m_lines.Add(substituted);
    m_lineNumbers.Add(lineNumber);
    m_fileNumbers.Add(fileNumber);
}

void KVScriptReader::OpenCondition(const KVString& line, bool whenDefined)
{
    const KVString name = Argument(line, kConditionArgument);
    const KVSetupContext* context = Get_SetupContext();
    // A setup variable or a #define will do. Without a setup context only the defines are looked
    // at.
    const bool defined = (context && context->GetVariableValue(name, nullptr)) || m_defineNames.FindIndex(name) >= 0;
    // Raised first, so the outermost condition is level 0. SetAtGrow overwrites an entry left by
    // an earlier condition at this level.
    ++m_depth;
    m_conditions.SetAtGrow(m_depth, defined == whenDefined ? 1 : 0);
}

// An #endif without an open condition changes nothing, so the depth never falls below -1.
void KVScriptReader::CloseCondition()
{
    if (m_depth >= 0)
        --m_depth;
}

// Everything after the first blank is the value: "#define DIR C:\My Files" gives "DIR" and "C:\My
// Files". A name alone gets an empty value; #ifdef then finds it, and AddLine replaces it with
// nothing.
void KVScriptReader::Define(const KVString& line)
{
    KVString text = line.Mid(kDefineLength);
    text.Substitute('\t', ' ');
    text = Trimmed(text);
    const int blank = text.Find(' ');
    const KVString name = blank < 0 ? text : text.Left(static_cast<unsigned short>(blank));
    const KVString value = blank < 0 ? KVString() : Trimmed(text.Mid(static_cast<unsigned short>(blank + 1)));
    // A define without a name would stand for nothing anywhere.
    if (!name.IsEmpty())
        SetDefine(name, value);
}

// Keeps each name once. A new value for a known name stays at the old index, so its turn in the
// substitution does not change.
void KVScriptReader::SetDefine(const KVString& name, const KVString& value)
{
    const std::int32_t index = m_defineNames.FindIndex(name);
    if (index >= 0) {
        m_defineValues.SetAt(index, value);
        return;
    }
    m_defineNames.Add(name);
    m_defineValues.Add(value);
}

void KVScriptReader::RemoveDefine(const KVString& name)
{
    const std::int32_t index = m_defineNames.FindIndex(name);
    if (index < 0)
        return;
    // Both arrays lose the same index, since AddLine pairs names and values by position.
    m_defineNames.RemoveAt(index);
    m_defineValues.RemoveAt(index);
}

// Returns true when a file was read or had been read before, and false after a section or when
// nothing was found. ReadSourceLines chooses the line to continue by this.
bool KVScriptReader::Include(const KVString& line, long lineNumber, long fileNumber, const KVString& directory)
{
    const KVString argument = Argument(line, kIncludeArgument);
    if (StartsWith(argument, kSectionPrefix)) {
        const KVString name = argument.Mid(static_cast<unsigned short>(kSectionPrefix.size()));
        // The first section of that name counts and later ones are not reached. An unknown name
        // adds nothing and reports no error.
        for (std::int32_t index = 0; index < m_sections.GetSize(); ++index) {
            const auto* section = static_cast<const KVScriptSection*>(m_sections.GetAt(index));
            if (section->m_name != name)
                continue;
            // A section still being recorded would be replayed into itself.
            if (!IsOpen(section))
                Replay(*section);
            break;
        }
        return false;
    }

    KVFileSystem* const system = Get_FileSystem();
    KVLent<KVFileDescriptor> found;
    if (!argument.IsEmpty()) {
        // The directory of the including file comes first: from "D:\setup", "a.txt" is tried as
        // "D:\setup\a.txt" and then as it stands. The second form also serves a full path.
        for (const KVString& path : {directory + "\\" + argument, argument}) {
            KVLent<KVFileDescriptor> candidate(system->CreateKVFileDescriptorFromPath(path));
            if (candidate && system->FilePresent(candidate.get()) && !system->IsDirectory(candidate.get())) {
                found = std::move(candidate);
                break;
            }
        }
    }
    if (!found) {
        new KVScriptSyntaxError(this, KVScriptIncludeNotFound, lineNumber, m_fileNames.GetAt(fileNumber));
        return false;
    }
    // Compared as a full path and without case, so different spellings of one file match. A file
    // is thus read only once per reader, which also ends circular includes.
    const KVString fullPath = FullPathOf(found->FullPath());
    for (std::int32_t index = 0; index < m_fileNames.GetSize(); ++index) {
        if (m_fileNames.GetAt(index).CompareNoCase(fullPath) == 0)
            return true;
    }
    // An included file that cannot be opened is reported there, and the including script goes on.
    // A read that broke off is passed on through m_cutShort, not through this result.
    static_cast<void>(ReadSourceFile(found.get()));
    return true;
}

void KVScriptReader::PushBlock(KVScriptSection* block)
{
    if (block)
        m_openBlocks.Add(block);
}

void KVScriptReader::CloseInnermostBlock()
{
    KVScriptSection* block = InnermostBlock();
    if (!block)
        return;
    // Taken off the stack before the replay; otherwise AddLine would put the replayed lines back
    // into this same block.
    m_openBlocks.RemoveAt(m_openBlocks.GetUpperBound());
    if (block->m_kind == KVScriptSection::Language) {
        ReplayPerLanguage(*block);
        delete block;
    }
}

// Replays the block once for each chosen language, with defines that exist only for that round.
// Without a setup context the block yields no lines.
void KVScriptReader::ReplayPerLanguage(const KVScriptSection& block)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return;
    // Copied: replaying must not depend on the list staying as it is.
    KVArrayKVString languages;
    languages.InsertAt(0, &context->GetChosenLanguages());
    KVString code;
    for (std::int32_t index = 0; index < languages.GetSize(); ++index) {
        const KVString& language = languages.GetData()[index];
        // Without this the code of the language before would be used again.
        if (!context->GetLanguageCode(language, code))
            code.Empty();
        KVString order;
        // The numbers fall with the position in the list: the first language gets 50 and 40, the
        // third 48 and 38.
        order.SetNumber(long(50 - index));
        KVString order2;
        order2.SetNumber(long(40 - index));
        // Lets a block test for one language: with the code "FR", "#ifdef LANG_IS_FR" is true in
        // that round.
        const KVString isLanguage = KVString("LANG_IS_") + code;
        // The closing parenthesis belongs to the name, so (LG) is not replaced inside (LG_ORDER).
        SetDefine("(LG)", code);
        SetDefine(isLanguage, code);
        SetDefine("(LANGUAGE)", language);
        SetDefine("(LG_ORDER)", order);
        SetDefine("(LG_ORDER2)", order2);
        Replay(block);
        RemoveDefine("(LG_ORDER2)");
        RemoveDefine("(LG_ORDER)");
        RemoveDefine("(LANGUAGE)");
        RemoveDefine("(LG)");
        // This name differs from language to language, so SetDefine would not overwrite it in the
        // next round and its condition would stay true.
        RemoveDefine(isLanguage);
    }
}

// Carries out the conditions and language blocks that were recorded as text. Lines go through
// AddLine, so they reach the list, or another block if one is open.
void KVScriptReader::Replay(const KVScriptSection& block)
{
    for (std::int32_t index = 0; index < block.m_lines.GetSize(); ++index) {
        // A reference into the block, which must not grow meanwhile: Include refuses sections that
        // are still open, and a language block has left the stack by now.
        const KVString& line = block.m_lines.GetData()[index];
        switch (DirectiveOf(line)) {
        case Directive::Ifdef:
        case Directive::Ifndef:
            OpenCondition(line, DirectiveOf(line) == Directive::Ifdef);
            break;
        case Directive::Endif:
            CloseCondition();
            break;
        case Directive::Language:
            // Collects the lines up to the recorded #end, which then replays them for each
            // language.
            PushBlock(new KVScriptSection("LANGUAGE", KVScriptSection::Language));
            break;
        case Directive::End:
            CloseInnermostBlock();
            break;
        default:
            AddLine(line, block.m_lineNumbers.GetAt(index), block.m_fileNumbers.GetAt(index));
            break;
        }
    }
}
