// The values of setup variables: a text, a directory or a file. A directory or file variable owns its instance and
// gives it back to the file-system manager when it goes.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVDirectory;
class KVFileDescriptor;

enum KVVariableKind : std::int32_t {
    KVVariableText = 0,
    KVVariableDirectory = 1,
    KVVariableFile = 2,
};

class KVVariable : public KVFirst {
public:
    virtual KVVariableKind GetKind() const = 0;
    // A directory or a file gives its full path.
    virtual KVString GetText() const = 0;
    // 1 when the other value has the same kind and the same text.
    virtual KVBool IsEqual(const KVVariable& other) const;
};

class KVStringVariable : public KVVariable {
public:
    explicit KVStringVariable(const KVString& text) : m_text(text) {}

    KVVariableKind GetKind() const override { return KVVariableText; }
    KVString GetText() const override { return m_text; }
    void SetText(const KVString& text) { m_text = text; }
    const KVString& Text() const { return m_text; }

private:
    KVString m_text;
};

class KVDirectoryVariable : public KVVariable {
public:
    explicit KVDirectoryVariable(KVDirectory* directory) : m_directory(directory) {}
    KVDirectoryVariable(const KVDirectoryVariable&) = delete;
    KVDirectoryVariable& operator=(const KVDirectoryVariable&) = delete;
    ~KVDirectoryVariable() override;

    KVVariableKind GetKind() const override { return KVVariableDirectory; }
    KVString GetText() const override;
    KVDirectory* GetDirectory() const { return m_directory; }

private:
    KVDirectory* m_directory;
};

class KVFileVariable : public KVVariable {
public:
    explicit KVFileVariable(KVFileDescriptor* descriptor) : m_descriptor(descriptor) {}
    KVFileVariable(const KVFileVariable&) = delete;
    KVFileVariable& operator=(const KVFileVariable&) = delete;
    ~KVFileVariable() override;

    KVVariableKind GetKind() const override { return KVVariableFile; }
    KVString GetText() const override;
    KVFileDescriptor* GetDescriptor() const { return m_descriptor; }

private:
    KVFileDescriptor* m_descriptor;
};

// The stored path made absolute by the system; the path as it stands when the system cannot resolve it.
KVString FullPathOf(const KVString& path);
