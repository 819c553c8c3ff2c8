// File instances with an explicit open state: KVFile reads and writes, KVFileRead only reads, KVFileWrite appends or
// makes a new file. Only the file-system manager makes and deletes them; deleting an open file closes it.
#pragma once

#include "foundation/services/files/file_primitives.h"

#include <cstdint>

enum KVFileState : std::int32_t {
    KVFileStateError = -1,
    KVFileStateRead = 0,
    KVFileStateWriteNew = 1,
    KVFileStateAppend = 2,
    KVFileStateReadWrite = 3,
    KVFileStateClosed = 4,
};

class KVFile : public KVFirst {
    KV_DECLARE_CLASS(KVFile)
public:
    explicit KVFile(const KVFileDescriptor& descriptor);
    KVFile(const KVFile&) = delete;
    KVFile& operator=(const KVFile&) = delete;
    ~KVFile() override;

    // The form's own way of opening: read-write here.
    virtual KVSuccess Open();

    // Each only from the closed state: success moves to its open state, failure to the error state.
    virtual KVSuccess OpenRead();
    virtual KVSuccess OpenWriteCreate();
    virtual KVSuccess OpenWriteAppend();
    virtual KVSuccess OpenReadWrite();
    // Closing a file that is not open is an error.
    KVSuccess Close();
    // From the error state back to closed.
    KVSuccess ResetError();

    KVFileState GetState() const { return m_state; }
    KVFileDescriptor& GetKVFileDescriptor() { return m_record.m_descriptor; }
    const KVFileDescriptor& GetKVFileDescriptor() const { return m_record.m_descriptor; }

    // The state is not consulted: a closed file reads and writes nothing.
    virtual std::uint32_t Read(void* buffer, std::uint32_t count);
    virtual std::uint32_t Write(const void* buffer, std::uint32_t count);
    // At most the file's size; -1 when the file is not open or its size is unknown.
    virtual std::int32_t ReadUpToSize(void* buffer, std::uint32_t count);
    std::int32_t Size();

    std::int32_t SeekToStart();
    std::int32_t SeekToEnd();
    std::int32_t SeekFromStart(std::int32_t distance);
    std::int32_t SeekFromCurrent(std::int32_t distance);
    std::int32_t SeekFromEnd(std::int32_t distance);
    std::int32_t GetPosition();

protected:
    KVSuccess Opened(KVSuccess (*open)(KVFileRecord&), KVFileState state);

    KVFileRecord m_record;
    KVFileState m_state = KVFileStateClosed;
    std::int32_t m_reserved = 0;
};

class KVFileRead : public KVFile {
    KV_DECLARE_CLASS(KVFileRead)
public:
    using KVFile::KVFile;

    KVSuccess Open() override;
    KVSuccess OpenWriteCreate() override { return 0; }
    KVSuccess OpenWriteAppend() override { return 0; }
    KVSuccess OpenReadWrite() override { return 0; }
    std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
};

class KVFileWrite : public KVFile {
    KV_DECLARE_CLASS(KVFileWrite)
public:
    using KVFile::KVFile;

    KVSuccess Open() override;
    KVSuccess OpenRead() override { return 0; }
    KVSuccess OpenReadWrite() override { return 0; }
    std::uint32_t Read(void*, std::uint32_t) override { return 0; }
    std::int32_t ReadUpToSize(void*, std::uint32_t) override { return 0; }
};
