// The readers of setup scripts, product descriptions and installed descriptions, in text or binary form. A reader
// walks the script's logical lines or records one at a time. It reads the file its first descriptor names; that is
// the caller's own descriptor, or, for a compressed source, an expanded temporary copy that the reader owns and
// removes at the end while the caller keeps the source descriptor.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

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
