/*
 * Turns path texts into descriptors and tests names against the limits of the running platform.
 * Both parsers split the text at its last backslash, check the name with IsValidShortName and
 * build the result with NewDescriptor; ParseFilePath also asks the file-type registry for the type
 * of the extension. GetFileName joins name and extension again, so what the parser leaves in the
 * name must stay matched with what it gives to the type. The rest copies, compares and streams
 * these values or passes time requests to the file primitives.
 */
#include "foundation/services/files/file_descriptor.h"

#include "foundation/core/streams/stream.h"
#include "foundation/services/files/file_primitives.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/path_text.h"

#include <string>
#include <string_view>

KV_IMPLEMENT_CLASS(KVPathName, KVFirst, KVCreateObject<KVPathName>)
KV_IMPLEMENT_CLASS(KVFileDescriptor, KVFirst, KVCreateObject<KVFileDescriptor>)
KV_IMPLEMENT_CLASS(KVDirectory, KVFirst, KVCreateObject<KVDirectory>)

using kvfiles::Text;
using kvfiles::View;

KVPathName::KVPathName(const KVString& directoryPath, const KVString& fullPath)
    : m_directoryPath(directoryPath), m_fullPath(fullPath)
{
}

KVPathName::KVPathName(const KVFileDescriptor& descriptor) : KVPathName(descriptor.m_path) {}

KVPathName& KVPathName::operator=(const KVPathName& other)
{
    m_directoryPath = other.m_directoryPath;
    m_fullPath = other.m_fullPath;
    return *this;
}

bool KVPathName::operator==(const KVPathName& other) const
{
    return m_directoryPath.CompareText(other.m_directoryPath) == 0 && m_fullPath.CompareText(other.m_fullPath) == 0;
}

KVSuccess KVPathName::WriteTo(KVVirtualOutputStream& stream) const
{
    // ReadFrom takes the two texts in this same order, so a change here must be made there too.
    stream << m_directoryPath << m_fullPath;
    return 1;
}

KVSuccess KVPathName::ReadFrom(KVVirtualInputStream& stream)
{
    stream >> m_directoryPath >> m_fullPath;
    return 1;
}

KVFileDescriptor::KVFileDescriptor(const KVFileSpec& spec)
    : m_name(spec.m_name), m_type(spec.m_type), m_path(spec.m_path)
{
}

KVFileDescriptor::KVFileDescriptor(const KVString& name, KVInternalFileType type, const KVPathName& path)
    : m_name(name), m_type(type), m_path(path)
{
}

KVFileDescriptor& KVFileDescriptor::operator=(const KVFileDescriptor& other)
{
    m_name = other.m_name;
    m_type = other.m_type;
    m_path = other.m_path;
    return *this;
}

bool KVFileDescriptor::operator==(const KVFileDescriptor& other) const
{
    return m_name == other.m_name && m_type == other.m_type && m_path == other.m_path;
}

KVSuccess KVFileDescriptor::GetName(KVString& name) const
{
    name = m_name;
    return 1;
}

KVSuccess KVFileDescriptor::GetFullPath(KVString& path) const
{
    path = m_path.m_fullPath;
    return 1;
}

KVSuccess KVFileDescriptor::GetDirectoryPath(KVString& path) const
{
    path = m_path.m_directoryPath;
    return 1;
}

KVSuccess KVFileDescriptor::GetFileName(KVString& fileName) const
{
    fileName = m_name;
    // An untyped file keeps its extension in the name, where ParseFilePath leaves it. Without a
    // registry the extension stays empty and a typed name ends in a dot.
    if (m_type != KVFileTypeNone) {
        KVString extension;
        if (const KVFileTypeRegistry* registry = Get_FileTypeRegistry())
            static_cast<void>(registry->GetExtension(extension, m_type));
        fileName += '.';
        fileName += extension;
    }
    return 1;
}

KVSuccess KVFileDescriptor::GetFileTime(KVFileTimeRecord& time) const
{
    // This opens the file to ask for the time, so it fails where the file cannot be opened for
    // reading; the three below only ask for its status by path.
    return FileTime(*this, time);
}

KVSuccess KVFileDescriptor::GetCreationTime(KVFileTimeRecord& time) const
{
    return FileCreationTime(*this, time);
}

KVSuccess KVFileDescriptor::GetLastWriteTime(KVFileTimeRecord& time) const
{
    return FileLastWriteTime(*this, time);
}

KVSuccess KVFileDescriptor::GetLastAccessTime(KVFileTimeRecord& time) const
{
    return FileLastAccessTime(*this, time);
}

KVDirectory::KVDirectory(const KVFileDescriptor& descriptor) : m_descriptor(descriptor) {}

KVDirectory& KVDirectory::operator=(const KVDirectory& other)
{
    m_descriptor = other.m_descriptor;
    m_entryCount = other.m_entryCount;
    // Copied as a bare pointer, so both directories then refer to the same entries.
    m_entries = other.m_entries;
    m_growBy = other.m_growBy;
    m_pattern = other.m_pattern;
    return *this;
}

KVSuccess KVDirectory::GetFullPath(KVString& path) const
{
    path = m_descriptor.FullPath();
    return 1;
}

KVSuccess KVDirectory::GetPathWithName(KVString& path) const
{
    path = m_descriptor.FullPath() + "\\" + m_descriptor.m_name;
    return 1;
}

namespace {

constexpr std::string_view kRefusedOnWin32s = "#{([|])}$*%!:;? ";
constexpr std::string_view kRefusedInShortNames = "#{([|])}$*%!:;.? ";

bool FitsShortName(std::string_view name, std::string_view refused)
{
    // An empty name passes, which lets ParseDirectoryPath accept a root such as "C:\".
    return name.size() <= 8 && name.find_first_of(refused) == std::string_view::npos;
}

bool IsNameCharacter(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
}

bool IsWhiteSpace(unsigned char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

KVFileDescriptor* NewDescriptor(std::string_view name, KVInternalFileType type, std::string_view directory,
                                std::string_view full)
{
    return new KVFileDescriptor(Text(name), type, KVPathName(Text(directory), Text(full)));
}

} // namespace

KVPlatform GetPlatform()
{
    // The lowest byte is the major version, the next one the minor, and the top bit is clear on
    // NT. A low word of 0x3303 is major 3, minor 51.
    const DWORD version = GetVersion();
    const unsigned major = LOBYTE(LOWORD(version));
    const unsigned minor = HIBYTE(LOWORD(version));
    if (!(version & 0x80000000u))
        return major < 4 ? KVPlatformNT3 : KVPlatformNT4;
    if (major >= 4)
        return KVPlatformWindows95;
    return minor == 51 ? KVPlatformWin32s51 : KVPlatformWin32s;
}

int GetMaxNameLength()
{
    const KVPlatform platform = GetPlatform();
    // KVPlatformWin32s51 counts as having long names, in step with IsValidShortName, which limits
    // only KVPlatformWin32s.
    return platform == KVPlatformWin32s || platform == KVPlatformNT3 ? 8 : 256;
}

bool IsValidShortName(const KVString& name, KVPlatform platform)
{
    return platform != KVPlatformWin32s || FitsShortName(View(name), kRefusedOnWin32s);
}

bool IsValidShortName(const KVString& name)
{
    return IsValidShortName(name, GetPlatform());
}

bool IsShortName(const KVString& name)
{
    return FitsShortName(View(name), kRefusedInShortNames);
}

// Reads and writes the same buffer; characters are only copied or dropped, so the writing never
// overtakes the reading. With allowExtension set, "My File.txt" becomes "MyFile.txt". A refusal
// after the first character leaves the part accepted so far: "ABCDEFGHI" gives 0 and leaves
// "ABCDEFGH". A bad first character leaves the text untouched.
int NormaliseShortName(char* name, int allowExtension)
{
    if (!name || !*name)
        return 0;
    const char* in = name;
    while (IsWhiteSpace(static_cast<unsigned char>(*in)))
        ++in;
    if (!IsNameCharacter(static_cast<unsigned char>(*in)))
        return 0;
    char* out = name;
    *out++ = *in++;
    // The first character is already counted. At the dot both values start afresh, for an
    // extension of up to 3 bytes.
    unsigned limit = 8, used = 1;
    bool dotSeen = false;
    for (; *in; ++in) {
        const auto ch = static_cast<unsigned char>(*in);
        if (IsWhiteSpace(ch))
            continue;
        if (ch == '.') {
            if (!allowExtension || dotSeen) {
                *out = '\0';
                return 0;
            }
            dotSeen = true;
            *out++ = '.';
            limit = 3;
            used = 0;
            continue;
        }
        // A double-byte character counts 2 towards the limit and is copied whole. A lead byte at
        // the very end of the text counts as a single character, which the name test refuses.
        const unsigned width = IsDBCSLeadByte(ch) && in[1] ? 2 : 1;
        if ((width == 1 && !IsNameCharacter(ch)) || used + width > limit) {
            *out = '\0';
            return 0;
        }
        for (unsigned byte = 0; byte < width; ++byte)
            *out++ = *in++;
        // The copy has already moved past the character and the loop steps once more, so one step
        // is taken back.
        --in;
        used += width;
    }
    *out = '\0';
    return 1;
}

KVFileDescriptor* ParseFilePath(const KVString& path)
{
    const std::string_view text = View(path);
    const std::size_t slash = text.rfind('\\');
    if (slash != std::string_view::npos && slash + 1 == text.size())
        return nullptr;

    std::string directory, full;
    std::string_view leaf;
    if (slash == std::string_view::npos) {
        directory = ".";
        full = ".\\";
        full += text;
        leaf = text;
    } else {
        directory = text.substr(0, slash);
        full = text;
        leaf = text.substr(slash + 1);
    }

    // "C:\DATA\REPORT.TXT" gives the directory "C:\DATA", the name "REPORT" and the extension
    // "TXT". Only the last dot splits, and a closing dot, as in "REPORT.", gives null.
    std::string_view name = leaf, extension;
    if (const std::size_t dot = leaf.rfind('.'); dot != std::string_view::npos) {
        if (dot + 1 == leaf.size())
            return nullptr;
        name = leaf.substr(0, dot);
        extension = leaf.substr(dot + 1);
    }
    // Tested before the extension may go back into the name, so the extension does not count
    // towards the 8 characters.
    if (!IsValidShortName(Text(name)))
        return nullptr;

    KVInternalFileType type = KVFileTypeNone;
    if (const KVFileTypeRegistry* registry = Get_FileTypeRegistry(); registry && !extension.empty())
        type = registry->GetFileType(Text(extension));
    // The numbered types have no extension of their own to give back, so the extension stays in the name.
    if (type == KVFileTypeNumberedE || type == KVFileTypeNumberedG || type == KVFileTypeNumberedM)
        type = KVFileTypeNone;
    // GetFileName adds an extension only for a typed file, so without this an unrecognised
    // extension would be lost from the file name.
    if (type == KVFileTypeNone && !extension.empty())
        name = leaf;
    return NewDescriptor(name, type, directory, full);
}

KVFileDescriptor* ParseDirectoryPath(const KVString& path)
{
    std::string_view text = View(path);
    // A root such as "C:\" keeps its backslash, since "C:" alone means the drive's current
    // directory to the system.
    if (text.size() > 3 && text.back() == '\\')
        text.remove_suffix(1);

    std::string_view directory, name;
    std::string full;
    // "C:\DATA\" gives the directory "C:", the name "DATA" and the full path "C:\DATA"; "C:\"
    // gives the directory "C:" and an empty name.
    if (const std::size_t slash = text.rfind('\\'); slash != std::string_view::npos) {
        directory = text.substr(0, slash);
        name = text.substr(slash + 1);
        full = text;
    } else if (text.empty() || text.front() != '.') {
        // A bare drive is taken as its root: "C:" gets the full path "C:\".
        if (text.size() == 2 && text[1] == ':') {
            directory = text;
            full = std::string(text) + '\\';
        } else {
            directory = ".";
            name = text;
            full = ".\\" + std::string(text);
        }
    } else if (text == "." || text == "..") {
        full = text;
    } else {
        // Without a backslash, a text that starts with a dot is accepted only as "." or "..", so
        // ".DATA" gives null.
        return nullptr;
    }
    if (!IsValidShortName(Text(name)))
        return nullptr;
    return NewDescriptor(name, KVFileTypeDirectory, directory, full);
}
