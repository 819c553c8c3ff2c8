// The writers of setup scripts, for installed descriptions: the text form, line by line, and the binary form, record
// by record. A writer works on an output file that its caller opened and closes again after deleting the writer; the
// writer never owns the file. Flush says whether everything written so far reached the file whole.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVActionOptions;
class KVFile;
class KVTextFileWriter;

class KVScriptWriter : public KVFirst {
    KV_DECLARE_CLASS(KVScriptWriter)
public:
    KVScriptWriter(const KVScriptWriter&) = delete;
    KVScriptWriter& operator=(const KVScriptWriter&) = delete;

    virtual KVFile* GetFile() const { return m_file; }
    virtual void WriteSectionStart() = 0;
    virtual void WriteSectionEnd() = 0;
    virtual void WriteKey(const KVString& key, const KVString& value) = 0;
    // Without options the line has none. The action's own defaults, when given, are options that its class sets
    // before the line's are applied; a value that differs from them is written too, so that it reads back the same.
    virtual void WriteAction(const KVString& keyword, const KVActionOptions* options, const KVArrayKVString& args,
                             const KVActionOptions* ownDefaults = nullptr) = 0;
    virtual void WriteArguments(const KVArrayKVString& args) = 0;
    virtual void WriteYesNoKeyword(std::int32_t code, KVBool flag) = 0;
    virtual void WriteNumberKeyword(std::int32_t code, unsigned long number) = 0;
    virtual void WriteListKeyword(std::int32_t code, const KVArrayKVString& items) = 0;
    virtual void WriteTextKeyword(std::int32_t code, const KVString& text) = 0;

    // Writes what is buffered; 0 when any write failed or a record did not fit its form.
    [[nodiscard]] virtual KVSuccess Flush() = 0;

protected:
    explicit KVScriptWriter(KVFile* file) : m_file(file) {}

    KVFile* m_file;
};

class KVTextScriptWriter : public KVScriptWriter {
    KV_DECLARE_CLASS(KVTextScriptWriter)
public:
    explicit KVTextScriptWriter(KVFile* file);
    // Flushes the buffered stream.
    ~KVTextScriptWriter() override;

    void WriteSectionStart() override;
    void WriteSectionEnd() override;
    void WriteKey(const KVString& key, const KVString& value) override;
    void WriteAction(const KVString& keyword, const KVActionOptions* options, const KVArrayKVString& args,
                     const KVActionOptions* ownDefaults = nullptr) override;
    void WriteArguments(const KVArrayKVString& args) override;
    void WriteYesNoKeyword(std::int32_t code, KVBool flag) override;
    void WriteNumberKeyword(std::int32_t code, unsigned long number) override;
    void WriteListKeyword(std::int32_t code, const KVArrayKVString& items) override;
    void WriteTextKeyword(std::int32_t code, const KVString& text) override;
    KVSuccess Flush() override;

private:
    void WriteName(std::int32_t code);

    KVTextFileWriter* m_stream;
};

class KVBinaryScriptWriter : public KVScriptWriter {
    KV_DECLARE_CLASS(KVBinaryScriptWriter)
public:
    // Writes the header at once.
    explicit KVBinaryScriptWriter(KVFile* file);

    void WriteSectionStart() override;
    void WriteSectionEnd() override;
    void WriteKey(const KVString& key, const KVString& value) override;
    void WriteAction(const KVString& keyword, const KVActionOptions* options, const KVArrayKVString& args,
                     const KVActionOptions* ownDefaults = nullptr) override;
    void WriteArguments(const KVArrayKVString& args) override;
    void WriteYesNoKeyword(std::int32_t code, KVBool flag) override;
    void WriteNumberKeyword(std::int32_t code, unsigned long number) override;
    void WriteListKeyword(std::int32_t code, const KVArrayKVString& items) override;
    void WriteTextKeyword(std::int32_t code, const KVString& text) override;
    KVSuccess Flush() override { return m_failed ? 0 : 1; }

private:
    void WriteBytes(const void* bytes, std::uint32_t count);
    void WriteByte(std::uint8_t byte) { WriteBytes(&byte, 1); }
    void WriteShort(std::uint16_t value);
    void WriteKeywordValue(std::int32_t code, const char* bytes, std::uint32_t count);
    // Of the argument block, its item count included.
    static std::uint32_t BlockLength(const KVArrayKVString& args);
    // The argument block with its length in front; false when it does not fit.
    bool WriteBlock(const KVArrayKVString& args);

    bool m_failed = false;
};
