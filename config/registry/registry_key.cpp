// The registry form of the section handle: a section is an open key and a field one of its values.

#include "config/common/plateform_reg_info.h"
#include "config/registry/registry_result.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file_descriptor.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/handles.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr REGSAM Access = KEY_READ | KEY_WRITE;
// The longest text a KVString holds, and so the longest stored text a read accepts.
constexpr DWORD LongestText = 0xFFFF;
constexpr char LengthSuffix[] = "LNG";

static_assert(sizeof(unsigned long) == sizeof(DWORD), "a stored number has four bytes in both builds");

HKEY KeyOf(const KVPlateformRegInfo& handle)
{
    return static_cast<HKEY>(handle.GetKey());
}

// The handle takes the key over; without a handle the key is closed again.
KVPlateformRegInfo* HandleOver(UniqueKey key)
{
    if (!key)
        return nullptr;
    auto* handle = new KVPlateformRegInfo(key.Get());
    if (handle)
        static_cast<void>(key.Release());
    return handle;
}

struct ValueShape {
    DWORD type;
    DWORD size;
};

std::optional<ValueShape> ShapeOf(HKEY key, const char* name)
{
    ValueShape shape{};
    if (KVRegistryResult(RegQueryValueExA(key, name, nullptr, &shape.type, nullptr, &shape.size)) != ERROR_SUCCESS)
        return std::nullopt;
    return shape;
}

// The bytes of a value of the given type, with spare zero bytes behind them that no stored size covers, so that a
// text stored without its terminator still ends inside the buffer. Nothing when the value is missing, of another
// type, longer than allowed or changed between the two calls.
std::optional<std::vector<BYTE>> ReadBytes(HKEY key, const char* name, DWORD type, DWORD longest = MAXDWORD - 2)
{
    const std::optional<ValueShape> shape = ShapeOf(key, name);
    if (!shape || shape->type != type || shape->size > longest)
        return std::nullopt;
    std::vector<BYTE> bytes(shape->size + 2, 0);
    DWORD size = shape->size, readType = 0;
    if (KVRegistryResult(RegQueryValueExA(key, name, nullptr, &readType, bytes.data(), &size)) != ERROR_SUCCESS ||
        readType != type || size != shape->size)
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

KVSuccess WriteBytes(HKEY key, const char* name, DWORD type, const void* bytes, DWORD size)
{
    return KVRegistryResult(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), size)) == ERROR_SUCCESS;
}

std::optional<unsigned long> ReadNumber(HKEY key, const char* name, DWORD type)
{
    const std::optional<std::vector<BYTE>> bytes = ReadBytes(key, name, type, sizeof(DWORD));
    if (!bytes || bytes->size() != sizeof(DWORD))
        return std::nullopt;
    DWORD number = 0;
    std::memcpy(&number, bytes->data(), sizeof number);
    return number;
}

KVSuccess WriteNumber(HKEY key, const char* name, DWORD type, unsigned long value)
{
    const DWORD number = value;
    return WriteBytes(key, name, type, &number, sizeof number);
}

// The texts of a list value, or nothing when it cannot be read. Exactly two NUL bytes are the empty list; inside a
// longer list an empty text is an entry of its own.
std::optional<std::vector<KVString>> ReadTexts(HKEY key, const char* name)
{
    const std::optional<std::vector<BYTE>> bytes = ReadBytes(key, name, REG_MULTI_SZ);
    if (!bytes)
        return std::nullopt;
    std::vector<KVString> texts;
    const std::size_t size = bytes->size();
    if (size == 2 && (*bytes)[0] == 0 && (*bytes)[1] == 0)
        return texts;
    const char* const data = reinterpret_cast<const char*>(bytes->data());
    for (std::size_t at = 0; at + 2 <= size;) {
        const std::size_t length = strnlen(data + at, size - at);
        if (length > LongestText)
            return std::nullopt;
        texts.emplace_back(data + at, static_cast<unsigned short>(length));
        at += length + 1;
    }
    return texts;
}

KVString LengthName(const char* name)
{
    KVString lengthName(name);
    lengthName += LengthSuffix;
    return lengthName;
}

KVSuccess DeleteKeyTree(HKEY parent, const char* name)
{
    UniqueKey key;
    if (KVRegistryResult(RegOpenKeyExA(parent, name, 0, Access, key.Receive())) != ERROR_SUCCESS)
        return 0;
    DWORD longest = 0;
    if (KVRegistryResult(RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr)) != ERROR_SUCCESS)
        return 0;
    std::vector<char> child(longest + 1);
    for (;;) {
        DWORD length = static_cast<DWORD>(child.size());
        if (RegEnumKeyExA(key.Get(), 0, child.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (!DeleteKeyTree(key.Get(), child.data()))
            return 0;
    }
    key.Reset();
    return KVRegistryResult(RegDeleteKeyA(parent, name)) == ERROR_SUCCESS;
}

} // namespace

KVPlateformRegInfo::~KVPlateformRegInfo()
{
    if (HKEY key = KeyOf(*this))
        KVRegistryResult(RegCloseKey(key));
}

KVPlateformRegInfo* KVPlateformRegInfo::GetSubSection(const char* name, KVNameMatch)
{
    UniqueKey child;
    if (KVRegistryResult(RegOpenKeyExA(KeyOf(*this), name, 0, Access, child.Receive())) != ERROR_SUCCESS)
        return nullptr;
    return HandleOver(std::move(child));
}

KVPlateformRegInfo* KVPlateformRegInfo::CreateSubSection(const char* name, KVNameMatch)
{
    UniqueKey child;
    if (KVRegistryResult(RegCreateKeyA(KeyOf(*this), name, child.Receive())) != ERROR_SUCCESS)
        return nullptr;
    return HandleOver(std::move(child));
}

// The whole branch goes, sub-keys first, since the system deletes only keys without children. An empty name would
// address this section's own key.
KVSuccess KVPlateformRegInfo::RemoveSubSection(const char* name, KVNameMatch)
{
    if (!*name || !DeleteKeyTree(KeyOf(*this), name))
        return 0;
    UniqueKey still;
    return RegOpenKeyExA(KeyOf(*this), name, 0, Access, still.Receive()) != ERROR_SUCCESS;
}

std::uint32_t KVPlateformRegInfo::GetNbSubSection() const
{
    DWORD count = 0;
    if (KVRegistryResult(RegQueryInfoKeyA(KeyOf(*this), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr)) != ERROR_SUCCESS)
        return 0;
    return count;
}

std::uint32_t KVPlateformRegInfo::GetNbField() const
{
    DWORD count = 0;
    if (KVRegistryResult(RegQueryInfoKeyA(KeyOf(*this), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                          nullptr, nullptr, nullptr, nullptr)) != ERROR_SUCCESS)
        return 0;
    return count;
}

void KVPlateformRegInfo::GetSubSectionList(KVListKVString& names) const
{
    DWORD count = 0, longest = 0;
    if (KVRegistryResult(RegQueryInfoKeyA(KeyOf(*this), nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr)) != ERROR_SUCCESS)
        return;
    std::vector<char> name(longest + 1);
    for (DWORD index = 0; index < count; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (KVRegistryResult(RegEnumKeyExA(KeyOf(*this), index, name.data(), &length, nullptr, nullptr, nullptr,
                                           nullptr)) != ERROR_SUCCESS)
            break;
        names.AddTail(KVString(name.data(), static_cast<unsigned short>(length)));
    }
}

void KVPlateformRegInfo::GetFieldList(KVListKVString& names) const
{
    DWORD count = 0, longest = 0;
    if (KVRegistryResult(RegQueryInfoKeyA(KeyOf(*this), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                          &longest, nullptr, nullptr, nullptr)) != ERROR_SUCCESS)
        return;
    std::vector<char> name(longest + 1);
    for (DWORD index = 0; index < count; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (KVRegistryResult(RegEnumValueA(KeyOf(*this), index, name.data(), &length, nullptr, nullptr, nullptr,
                                           nullptr)) != ERROR_SUCCESS)
            break;
        names.AddTail(KVString(name.data(), static_cast<unsigned short>(length)));
    }
}

KVSuccess KVPlateformRegInfo::RemoveField(const char* name)
{
    return KVRegistryResult(RegDeleteValueA(KeyOf(*this), name)) == ERROR_SUCCESS;
}

KVFieldType KVPlateformRegInfo::GetFieldType(const char* name, KVNameMatch) const
{
    const std::optional<ValueShape> shape = ShapeOf(KeyOf(*this), name);
    if (!shape)
        return KVFieldAbsent;
    switch (shape->type) {
    case REG_NONE:
        return KVFieldUnknown;
    case REG_DWORD:
        return KVFieldLong;
    case REG_SZ:
        return KVFieldString;
    case REG_BINARY:
        return KVFieldBinary;
    case REG_DWORD_BIG_ENDIAN:
        return KVFieldLongBigEndian;
    case REG_MULTI_SZ:
        return KVFieldListString;
    default:
        return KVFieldAbsent;
    }
}

// On entry the size is the room in the buffer; it comes back as the stored size, whether or not the bytes fitted.
KVSuccess KVPlateformRegInfo::GetBinaryValue(const char* name, KVNameMatch, void* buffer, unsigned long& size) const
{
    const std::optional<std::vector<BYTE>> bytes = ReadBytes(KeyOf(*this), name, REG_BINARY);
    if (!bytes)
        return 0;
    const bool fits = buffer && size >= bytes->size();
    size = static_cast<unsigned long>(bytes->size());
    if (!fits)
        return 0;
    if (!bytes->empty())
        std::memcpy(buffer, bytes->data(), bytes->size());
    return 1;
}

KVSuccess KVPlateformRegInfo::SetBinaryValue(const char* name, KVNameMatch, const void* buffer, unsigned long size)
{
    if (!buffer && size != 0)
        return 0;
    return WriteBytes(KeyOf(*this), name, REG_BINARY, buffer, size);
}

KVSuccess KVPlateformRegInfo::GetUnknownValue(const char* name, KVNameMatch, void* buffer, unsigned long size) const
{
    const std::optional<std::vector<BYTE>> bytes = ReadBytes(KeyOf(*this), name, REG_NONE);
    if (!bytes || !buffer || size < bytes->size())
        return 0;
    if (!bytes->empty())
        std::memcpy(buffer, bytes->data(), bytes->size());
    return 1;
}

KVSuccess KVPlateformRegInfo::SetUnknownValue(const char* name, KVNameMatch, const void* buffer, unsigned long size)
{
    if (!buffer && size != 0)
        return 0;
    return WriteBytes(KeyOf(*this), name, REG_NONE, buffer, size);
}

KVSuccess KVPlateformRegInfo::GetLongValue(const char* name, KVNameMatch, unsigned long& value) const
{
    const std::optional<unsigned long> number = ReadNumber(KeyOf(*this), name, REG_DWORD);
    if (!number)
        return 0;
    value = *number;
    return 1;
}

KVSuccess KVPlateformRegInfo::SetLongValue(const char* name, KVNameMatch, unsigned long value)
{
    return WriteNumber(KeyOf(*this), name, REG_DWORD, value);
}

// The registry has one type for plain and little-endian numbers.
KVSuccess KVPlateformRegInfo::GetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    return GetLongValue(name, match, value);
}

KVSuccess KVPlateformRegInfo::SetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long value)
{
    return SetLongValue(name, match, value);
}

// The type only labels the number: its bytes stay in the host's order both ways.
KVSuccess KVPlateformRegInfo::GetLongBigEndianValue(const char* name, KVNameMatch, unsigned long& value) const
{
    const std::optional<unsigned long> number = ReadNumber(KeyOf(*this), name, REG_DWORD_BIG_ENDIAN);
    if (!number)
        return 0;
    value = *number;
    return 1;
}

KVSuccess KVPlateformRegInfo::SetLongBigEndianValue(const char* name, KVNameMatch, unsigned long value)
{
    return WriteNumber(KeyOf(*this), name, REG_DWORD_BIG_ENDIAN, value);
}

// A text ends at its first NUL or at the end of the stored bytes, whichever comes first.
KVSuccess KVPlateformRegInfo::GetStringValue(const char* name, KVNameMatch, KVString& value) const
{
    const std::optional<std::vector<BYTE>> bytes = ReadBytes(KeyOf(*this), name, REG_SZ, LongestText);
    if (!bytes)
        return 0;
    const char* const text = reinterpret_cast<const char*>(bytes->data());
    value = KVString(text, static_cast<unsigned short>(strnlen(text, bytes->size())));
    return 1;
}

KVSuccess KVPlateformRegInfo::SetStringValue(const char* name, KVNameMatch, const KVString& value)
{
    return WriteBytes(KeyOf(*this), name, REG_SZ, static_cast<const char*>(value), value.GetLength() + 1u);
}

// Appends to the caller's list, which is not cleared first.
KVSuccess KVPlateformRegInfo::GetListStringValue(const char* name, KVNameMatch, KVListKVString& value) const
{
    const std::optional<std::vector<KVString>> texts = ReadTexts(KeyOf(*this), name);
    if (!texts)
        return 0;
    for (const KVString& text : *texts)
        value.AddTail(text);
    return 1;
}

KVSuccess KVPlateformRegInfo::SetListStringValue(const char* name, KVNameMatch, const KVListKVString& value)
{
    std::vector<char> bytes;
    for (KVPosition position = value.GetHeadPosition(); position;) {
        const KVString text = value.GetNext(position);
        bytes.insert(bytes.end(), static_cast<const char*>(text), static_cast<const char*>(text) + text.GetLength());
        bytes.push_back('\0');
    }
    // An empty list still has the two NULs that end a list.
    if (bytes.empty())
        bytes.push_back('\0');
    bytes.push_back('\0');
    return WriteBytes(KeyOf(*this), name, REG_MULTI_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// A block is its bytes and, beside them, their count; the two must agree, or the block is taken as damaged.
KVSuccess KVPlateformRegInfo::GetKVMemoryValue(const char* name, KVNameMatch, KVMemory& value) const
{
    const std::optional<unsigned long> length = ReadNumber(KeyOf(*this), LengthName(name), REG_DWORD);
    if (!length)
        return 0;
    const std::optional<ValueShape> shape = ShapeOf(KeyOf(*this), name);
    if (!shape || shape->type != REG_BINARY || shape->size != *length)
        return 0;
    const std::optional<std::vector<BYTE>> bytes = ReadBytes(KeyOf(*this), name, REG_BINARY, *length);
    if (!bytes || bytes->size() != *length)
        return 0;
    KVMemory block;
    if (!block.CopyIn(bytes->data(), static_cast<std::uint32_t>(bytes->size())))
        return 0;
    value = block;
    return 1;
}

KVSuccess KVPlateformRegInfo::SetKVMemoryValue(const char* name, KVNameMatch, const KVMemory& value)
{
    return WriteNumber(KeyOf(*this), LengthName(name), REG_DWORD, value.GetSize()) &&
           WriteBytes(KeyOf(*this), name, REG_BINARY, value.GetBuffer(), value.GetSize());
}

KVSuccess KVPlateformRegInfo::GetKVFileDescValue(const char* name, KVNameMatch match, KVFileDescriptor& value) const
{
    KVString path;
    if (!GetStringValue(name, match, path))
        return 0;
    const KVLent<KVFileDescriptor> descriptor(Get_FileSystem()->CreateKVFileDescriptorFromPath(path));
    if (!descriptor)
        return 0;
    value = *descriptor;
    return 1;
}

KVSuccess KVPlateformRegInfo::SetKVFileDescValue(const char* name, KVNameMatch match, const KVFileDescriptor& value)
{
    KVString path;
    if (!value.GetFullPath(path))
        return 0;
    return SetStringValue(name, match, path);
}

// A directory is stored as the path of the folder that holds it and its own name.
KVSuccess KVPlateformRegInfo::GetKVDirectoryValue(const char* name, KVNameMatch, KVDirectory& value) const
{
    const std::optional<std::vector<KVString>> texts = ReadTexts(KeyOf(*this), name);
    if (!texts || texts->size() != 2)
        return 0;
    const KVLent<KVDirectory> directory(Get_FileSystem()->CreateKVDirectoryFromPath((*texts)[0], (*texts)[1], 0));
    if (!directory)
        return 0;
    value = *directory;
    return 1;
}

KVSuccess KVPlateformRegInfo::GetKVDirectoryPath(const char* name, KVNameMatch, KVString& path) const
{
    const std::optional<std::vector<KVString>> texts = ReadTexts(KeyOf(*this), name);
    if (!texts || texts->size() != 2)
        return 0;
    KVString joined((*texts)[0]);
    joined += "\\";
    joined += (*texts)[1];
    path = joined;
    return 1;
}

KVSuccess KVPlateformRegInfo::SetKVDirectoryValue(const char* name, KVNameMatch match, const KVDirectory& value)
{
    KVListKVString texts;
    const KVFileDescriptor& descriptor = value.GetKVFileDescriptor();
    if (!texts.AddTail(descriptor.DirectoryPath()) || !texts.AddTail(KVString(descriptor.GetName())))
        return 0;
    return SetListStringValue(name, match, texts);
}
