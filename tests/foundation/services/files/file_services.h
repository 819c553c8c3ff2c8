// The file services of the library for one test: the manager, the directory table and the file-type registry, as
// the library's start makes them, and helpers that name real files through them.
#pragma once

#include "foundation/services/files/file.h"
#include "foundation/services/files/file_system.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

namespace testing {

class FileServices {
public:
    FileServices()
    {
        REQUIRE(FileInitialisations(0) == 1);
        Set_FileTypeRegistry(new KVFileTypeRegistry);
    }
    FileServices(const FileServices&) = delete;
    ~FileServices()
    {
        delete Get_FileTypeRegistry();
        Set_FileTypeRegistry(nullptr);
        FileRelease();
    }

    KVFileSystem& System() const { return *Get_FileSystem(); }
};

// The per-process slots and the test framework's message list keep their storage once first used, so a test that
// counts blocks uses both once before it takes its counts.
inline void WarmUp()
{
    const FileServices services;
    const ScratchDirectory scratch;
    WriteBytes(scratch / "warm", "");
}

inline KVLent<KVFileDescriptor> FileAt(const std::string& path)
{
    KVLent<KVFileDescriptor> descriptor(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str())));
    REQUIRE_MESSAGE(descriptor, path);
    return descriptor;
}

inline KVLent<KVDirectory> DirectoryAt(const std::string& path)
{
    KVLent<KVDirectory> directory(Get_FileSystem()->CreateKVDirectoryFromPath(KVString(path.c_str()), 0));
    REQUIRE_MESSAGE(directory, path);
    return directory;
}

// A file that stops answering after its first read, as a failing disk would.
class FailingFile : public KVFileRead {
public:
    using KVFileRead::KVFileRead;
    std::uint32_t Read(void* buffer, std::uint32_t count) override
    {
        return m_reads++ == 0 ? KVFileRead::Read(buffer, count) : 0;
    }

private:
    int m_reads = 0;
};

inline std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

} // namespace testing
