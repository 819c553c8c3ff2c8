// The reader of the text script form and its preprocessor, which turns one or more physical files into a flat list
// of logical lines: comments and blank lines dropped, continuation lines joined, included files and recorded
// sections inserted, conditional lines kept or dropped, defines substituted and language blocks repeated for every
// language chosen for the installation. Conditions, defines and recorded sections last for the whole reader, across
// every file it includes. Errors are attached to the reader.
#pragma once

#include "engine/core/script/script_file.h"
#include "foundation/core/containers/array.h"

class KVTextReader;

// A block recorded by the preprocessor: a named section, or a language block to be repeated per language. Its lines
// are raw, before substitution.
class KVScriptSection : public KVFirst {
    KV_DECLARE_CLASS(KVScriptSection)
public:
    enum Kind : std::int32_t { Named = 0, Language = 1 };

    KVScriptSection(const KVString& name, Kind kind) : m_name(name), m_kind(kind) {}

    void Add(const KVString& line, long lineNumber, long fileNumber);

    KVArrayKVString m_lines;
    KVArraySLong m_lineNumbers;
    KVArraySLong m_fileNumbers;
    KVString m_name;
    Kind m_kind;
};

class KVScriptReader : public KVScriptFile {
    KV_DECLARE_CLASS(KVScriptReader)
public:
    KVScriptReader(KVFileDescriptor* descriptor, bool temporary, int noContinuation);
    ~KVScriptReader() override;

    KVBool IsAtEnd() const override;
    KVBool Next() override;
    KVBool Previous() override;
    // Both of the current line; the empty text and 0 when there is none.
    KVString GetFileName() const override;
    std::int32_t GetLineNumber() const override;
    KVBool IsSectionStart() const override;
    // Reads the reader's own file.
    KVSuccess Load() override;
    void GetLine(KVString& line) const override;
    void ReadKeyLine(KVSuccess& success, std::int32_t& code, KVString& key, KVString& value) override;
    KVSuccess ReadActionLine(KVString& keyword, KVActionOptions& options, KVArrayKVString& args) override;
    // Comma-separated items.
    void SplitList(KVSuccess& success, KVArrayKVString& items, const KVString& text) const override;

    // Preprocesses one physical file into the logical lines; 0, with error 110 attached, when it cannot be opened
    // or read to its end. A file that it includes and cannot read to its end fails it too.
    virtual KVSuccess ReadSourceFile(KVFileDescriptor* descriptor);
    // Takes an option list in parentheses off the front of the text into the options. A text without one, or
    // without its closing parenthesis, stays as it is.
    virtual void ParseOptions(KVString& text, KVActionOptions& options) const;

protected:
    // The preprocessor over the lines of one open file, named by its full path, whose includes are looked for in
    // the directory given.
    KVSuccess ReadSourceLines(KVTextReader& lines, const KVString& fullPath, const KVString& directory);

private:
    enum class Directive { None, Include, Ifdef, Ifndef, Endif, Section, End, Language, Define };
    static Directive DirectiveOf(const KVString& line);

    bool HasLine(std::int32_t index) const { return index >= 0 && index < m_lines.GetSize(); }
    std::int32_t LastLine() const { return m_lines.GetSize() - 1; }
    bool AllConditionsTrue() const;
    bool IsBlockOpen() const { return m_openBlocks.GetSize() > 0; }
    KVScriptSection* InnermostBlock() const;
    bool IsOpen(const KVScriptSection* section) const;

    // An ordinary line: dropped, joined to the line to continue, or added. Answers the new line to continue.
    std::int32_t PassOn(const KVString& line, long lineNumber, long fileNumber, std::int32_t lineToContinue);
    void AddLine(const KVString& line, long lineNumber, long fileNumber);
    void OpenCondition(const KVString& line, bool whenDefined);
    void CloseCondition();
    void Define(const KVString& line);
    void SetDefine(const KVString& name, const KVString& value);
    void RemoveDefine(const KVString& name);
    // Answers whether it read or skipped a file, after which no line is continued.
    bool Include(const KVString& line, long lineNumber, long fileNumber, const KVString& directory);
    void PushBlock(KVScriptSection* block);
    void CloseInnermostBlock();
    void Replay(const KVScriptSection& block);
    void ReplayPerLanguage(const KVScriptSection& block);

    KVArrayKVString m_lines;
    KVArraySLong m_lineNumbers;
    KVArraySLong m_fileNumbers;
    KVArrayKVString m_fileNames;
    std::int32_t m_current = 0;
    std::int32_t m_depth = -1;
    KVArraySLong m_conditions;
    KVArrayLPKVFirst m_sections{1};
    KVArrayLPKVFirst m_openBlocks;
    KVArrayKVString m_defineNames;
    KVArrayKVString m_defineValues;
    std::int32_t m_noContinuation;
    // Set by a #language line recorded inside a block, so that its #end is recorded too.
    std::int32_t m_languageInBlock = 0;
    // Set when a file stopped at a failed read: what was read of it is not the whole script.
    bool m_cutShort = false;
};
