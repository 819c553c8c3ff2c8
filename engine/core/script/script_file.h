// The readers of setup scripts, product descriptions and installed descriptions, in text or binary form. A reader
// walks the script's logical lines or records one at a time. It reads the file its first descriptor names; that is
// the caller's own descriptor, or, for a compressed source, an expanded temporary copy that the reader owns and
// removes at the end while the caller keeps the source descriptor.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVActionOptions;
class KVArrayKVString;
class KVFile;
class KVFileDescriptor;

class KVScriptFile : public KVFirst {
    KV_DECLARE_CLASS(KVScriptFile)
public:
    KVScriptFile(const KVScriptFile&) = delete;
    KVScriptFile& operator=(const KVScriptFile&) = delete;
    ~KVScriptFile() override;

    virtual KVBool IsAtEnd() const = 0;
    virtual KVBool Next() = 0;
    virtual KVBool Previous() = 0;
    virtual KVString GetFileName() const = 0;
    virtual std::int32_t GetLineNumber() const = 0;
    virtual KVBool IsSectionStart() const = 0;
    virtual KVBool IsEnd(const KVString& text) const;
    virtual KVSuccess Load();
    virtual void GetLine(KVString& line) const;
    // The current key line: its key, its value and the key's keyword code. Fails when the line is not a key line.
    // The text reader stays on its line; the binary reader moves to the end of the record, where Next goes on.
    virtual void ReadKeyLine(KVSuccess& success, std::int32_t& code, KVString& key, KVString& value) = 0;
    // The current action line, read as a key line is: its upper-cased keyword, its options and its arguments. 0 when
    // the arguments are malformed; what was read up to there stays in them.
    virtual KVSuccess ReadActionLine(KVString& keyword, KVActionOptions& options, KVArrayKVString& args) = 0;
    // The items of a list value.
    virtual void SplitList(KVSuccess& success, KVArrayKVString& items, const KVString& text) const = 0;
    virtual KVFileDescriptor* GetDescriptor() const { return m_descriptor; }
    virtual KVFileDescriptor* GetSourceDescriptor() const { return m_source; }
    virtual void SetSourceDescriptor(KVFileDescriptor* source) { m_source = source; }

    KVBool IsTemporary() const { return m_temporary != 0 ? KVTrue : KVFalse; }

protected:
    // With temporary set, the reader owns the descriptor and removes its file at the end.
    KVScriptFile(KVFileDescriptor* descriptor, bool temporary);

    KVFileDescriptor* m_descriptor;
    KVFileDescriptor* m_source;
    std::int32_t m_temporary;
};

// A new reader of the source, or null when it cannot be expanded, opened or read. A text reader has read nothing
// yet: its Load does that. No-continuation 1 keeps lines that end in a backslash apart.
KVScriptFile* OpenScriptFile(KVFileDescriptor* source, int noContinuation);
// The reader for the file of the descriptor, open for reading at its start: a binary reader over its whole content,
// or a text reader; null when nothing, or not the whole of a binary script, can be read. The source name is the
// name of the file that the caller asked for.
KVScriptFile* ScriptReaderOf(KVFile& file, KVFileDescriptor* descriptor, bool temporary, int noContinuation,
                             const KVString& sourceName);
