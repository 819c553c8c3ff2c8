#include "engine/core/script/script_file.h"

#include "engine/core/script/binary_script_reader.h"
#include "engine/core/script/script_reader.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/win32.h"

#include <cstring>

KV_IMPLEMENT_CLASS(KVScriptFile, KVFirst, nullptr)

namespace {

constexpr unsigned char kBinaryHeader[4] = {0x04, 0x03, 0x02, 0x01};

// The result bits of VerInstallFileA that say the file did not arrive as asked; the others only compare versions,
// which a forced install ignores.
constexpr DWORD kInstallFailed = ~DWORD{VIF_MISMATCH | VIF_SRCOLD | VIF_DIFFLANG | VIF_DIFFCODEPG | VIF_DIFFTYPE};

void RemoveTemporaryCopy(KVFileDescriptor* copy)
{
    Get_FileSystem()->RemoveFile(copy);
    Get_FileSystem()->DeleteKVFileDescriptor(copy);
}

// Expands a compressed source into a temporary file of a name no other file has; null when it cannot.
KVFileDescriptor* ExpandedCopy(const KVFileDescriptor& source)
{
    KVLent<KVFileDescriptor> copy(Get_FileSystem()->CreateTempFileDescriptor());
    if (!copy)
        return nullptr;
    // Claiming the name first keeps a file that appeared meanwhile from being taken for the copy or overwritten.
    const HANDLE claim =
        CreateFileA(copy->FullPath(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (claim == INVALID_HANDLE_VALUE)
        return nullptr;
    CloseHandle(claim);

    KVString sourceName;
    KVString copyName;
    static_cast<void>(source.GetFileName(sourceName));
    static_cast<void>(copy->GetFileName(copyName));
    char leftOver[MAX_PATH] = "";
    UINT leftOverLength = MAX_PATH;
    const DWORD result =
        VerInstallFileA(VIFF_FORCEINSTALL, const_cast<char*>(static_cast<const char*>(sourceName)),
                        const_cast<char*>(static_cast<const char*>(copyName)),
                        const_cast<char*>(static_cast<const char*>(source.DirectoryPath())),
                        const_cast<char*>(static_cast<const char*>(copy->DirectoryPath())),
                        const_cast<char*>(static_cast<const char*>(copy->DirectoryPath())), leftOver, &leftOverLength);
    if ((result & VIF_TEMPFILE) && leftOver[0] != '\0') {
        // The name comes back with a leading backslash on some systems.
        const char* name = leftOver[0] == '\\' ? leftOver + 1 : leftOver;
        DeleteFileA((copy->DirectoryPath() + "\\" + name));
    }
    if ((result & kInstallFailed) != 0) {
        Get_FileSystem()->RemoveFile(copy.get());
        return nullptr;
    }
    return copy.release();
}

} // namespace

KVScriptFile::KVScriptFile(KVFileDescriptor* descriptor, bool temporary)
    : m_descriptor(descriptor), m_source(descriptor), m_temporary(temporary ? 1 : 0)
{
}

KVScriptFile::~KVScriptFile()
{
    if (m_temporary && m_descriptor)
        RemoveTemporaryCopy(m_descriptor);
}

KVBool KVScriptFile::IsEnd(const KVString& text) const
{
    return text == "END" ? KVTrue : KVFalse;
}

KVSuccess KVScriptFile::Load()
{
    return 1;
}

void KVScriptFile::GetLine(KVString&) const {}

KVScriptFile* ScriptReaderOf(KVFile& file, KVFileDescriptor* descriptor, bool temporary, int noContinuation,
                             const KVString& sourceName)
{
    unsigned char header[sizeof kBinaryHeader] = {};
    const std::uint32_t headerLength = file.Read(header, sizeof header);
    if (headerLength == 0)
        return nullptr;
    if (headerLength != sizeof header || std::memcmp(header, kBinaryHeader, sizeof header) != 0)
        return new KVScriptReader(descriptor, temporary, noContinuation);
    const std::int32_t size = file.Size();
    const std::uint32_t rest = size > 4 ? static_cast<std::uint32_t>(size - 4) : 0;
    auto* content = static_cast<std::uint8_t*>(KVAllocCounted(rest == 0 ? 1 : rest));
    if (!content)
        return nullptr;
    // A binary script that cannot be read to its end would pass for a shorter one.
    if (rest != 0 && file.Read(content, rest) != rest) {
        KVFreeCounted(content);
        return nullptr;
    }
    auto* reader = new KVBinaryScriptReader(descriptor, temporary, content, rest, sourceName);
    if (!reader)
        KVFreeCounted(content);
    return reader;
}

KVScriptFile* OpenScriptFile(KVFileDescriptor* source, int noContinuation)
{
    if (!source)
        return nullptr;
    KVFileSystem* const system = Get_FileSystem();
    KVString sourceName;
    static_cast<void>(source->GetFileName(sourceName));

    KVFileDescriptor* descriptor = source;
    const bool temporary = sourceName.GetLength() > 0 && sourceName[sourceName.GetLength() - 1] == '_';
    if (temporary && !(descriptor = ExpandedCopy(*source)))
        return nullptr;
    const auto fail = [&]() -> KVScriptFile* {
        if (temporary)
            RemoveTemporaryCopy(descriptor);
        return nullptr;
    };

    KVLent<KVFile> file(system->CreateKVFileRead(descriptor));
    if (!file || !file->OpenRead())
        return fail();
    KVScriptFile* reader = ScriptReaderOf(*file, descriptor, temporary, noContinuation, sourceName);
    file->Close();
    file.reset();
    if (!reader)
        return fail();
    if (temporary)
        reader->SetSourceDescriptor(source);
    return reader;
}
