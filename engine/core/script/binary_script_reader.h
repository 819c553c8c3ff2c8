// The reader of the binary script form: the records that follow the file's four-byte header, held in one counted
// block that the reader owns. Its offset is the place of the current record.
#pragma once

#include "engine/core/script/script_file.h"

class KVBinaryScriptReader : public KVScriptFile {
    KV_DECLARE_CLASS(KVBinaryScriptReader)
public:
    // The block comes from KVAllocCounted; the name is the source's file name.
    KVBinaryScriptReader(KVFileDescriptor* descriptor, bool temporary, std::uint8_t* content, std::uint32_t size,
                         const KVString& name);
    ~KVBinaryScriptReader() override;

    KVBool IsAtEnd() const override;
    KVBool Next() override;
    KVBool Previous() override;
    KVString GetFileName() const override { return m_name; }
    std::int32_t GetLineNumber() const override { return static_cast<std::int32_t>(m_offset); }
    KVBool IsSectionStart() const override;
    // A record that would run past the end of the content is not read: a key line then fails, and an action line
    // answers 0.
    void ReadKeyLine(KVSuccess& success, std::int32_t& code, KVString& key, KVString& value) override;
    KVSuccess ReadActionLine(KVString& keyword, KVActionOptions& options, KVArrayKVString& args) override;
    // The items of an argument block; fails for a block whose counts or lengths run past its end.
    void SplitList(KVSuccess& success, KVArrayKVString& items, const KVString& text) const override;

    std::uint32_t GetSize() const { return m_size; }

private:
    // A truncated record ends the script: nothing after it can be told apart from its bytes.
    void SkipToEnd();

    std::uint8_t* m_content;
    std::uint32_t m_size;
    std::uint32_t m_offset = 0;
    KVString m_name;
};
