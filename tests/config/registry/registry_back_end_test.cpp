#include "config/common/root_finders.h"
#include "config/common/root_names.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/memory.h"
#include "foundation/core/trace.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/handles.h"
#include "tests/config/common/section_fixture.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing::Bytes;
using testing::Fill;
using testing::Texts;

constexpr char Maker[] = "Software\\Kelvora";
constexpr char Configuration[] = "Software\\Kelvora\\Kelvo Configuration";

void ClearRegistry()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, Maker);
}

bool KeyExists(const std::string& path)
{
    UniqueKey key;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

struct RawValue {
    DWORD type;
    std::string bytes;
    bool operator==(const RawValue&) const = default;
};

std::optional<RawValue> ReadRaw(const std::string& path, const char* name)
{
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string bytes(size, '\0');
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    bytes.resize(size);
    return RawValue{type, bytes};
}

void WriteRaw(const std::string& path, const char* name, DWORD type, std::string_view bytes)
{
    UniqueKey key;
    REQUIRE(RegCreateKeyA(HKEY_LOCAL_MACHINE, path.c_str(), key.Receive()) == ERROR_SUCCESS);
    REQUIRE(RegSetValueExA(key.Get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS);
}

std::string ClassOf(const std::string& path)
{
    UniqueKey key;
    REQUIRE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS);
    char name[64] = "";
    DWORD length = sizeof name;
    REQUIRE(RegQueryInfoKeyA(key.Get(), name, &length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr) == ERROR_SUCCESS);
    return std::string(name, length);
}

// The per-process names, set for one test and cleared after it.
class ProcessName {
public:
    ProcessName(void (*set)(KVString*), const char* name) : m_set(set), m_name(name) { m_set(&m_name); }
    ProcessName(const ProcessName&) = delete;
    ~ProcessName() { m_set(nullptr); }

private:
    void (*m_set)(KVString*);
    KVString m_name;
};

// Records what the library traces, for every module and level.
class RecordingChannel : public KVTraceChannel {
public:
    int IsEnabled(int, int, int) override { return 1; }
    void WriteText(int module, int, int, const char* text) override { m_lines.back() += Prefixed(module, text); }
    void WriteValue(int module, int, int, long value) override
    {
        m_lines.back() += Prefixed(module, std::to_string(value));
    }
    void WriteEnd(int, int, int) override { m_lines.emplace_back(); }

    std::vector<std::string> m_lines{""};

private:
    static std::string Prefixed(int module, const std::string& text)
    {
        return module == 2 ? text : "[" + std::to_string(module) + "]" + text;
    }
};

} // namespace

TEST_CASE("each kind of value is stored as its registry type, with these bytes")
{
    const testing::StartedFoundation foundation;
    const testing::ScratchDirectory scratch;
    KVRegisterySection top = testing::FreshTopSection();
    KVListKVString list;
    Fill(list, {"ab", "", "c"});
    KVListKVString empty;
    KVMemory block;
    REQUIRE(block.CopyIn("\x01\x02\x03", 3) == 1);
    const unsigned char bytes[] = {0, 0xFF, 7};
    testing::MakeDirectories(scratch / "Help");
    const KVLent<KVDirectory> help = testing::DirectoryAt(scratch / "Help");
    REQUIRE(help);
    const KVLent<KVFileDescriptor> file(
        Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString((scratch / "kvsetup.log").c_str())));
    REQUIRE(file);

    REQUIRE(top.SetLongValue("Plain", 0x01020304) == 1);
    REQUIRE(top.SetLongLittleEndianValue("Little", 0x01020304) == 1);
    REQUIRE(top.SetLongBigEndianValue("Big", 0x01020304) == 1);
    REQUIRE(top.SetStringValue("Text", "EN") == 1);
    REQUIRE(top.SetListStringValue("List", list) == 1);
    REQUIRE(top.SetListStringValue("Empty List", empty) == 1);
    REQUIRE(top.SetBinaryValue("Binary", bytes, sizeof bytes) == 1);
    REQUIRE(top.SetUnknownValue("Unknown", bytes, sizeof bytes) == 1);
    REQUIRE(top.SetKVMemoryValue("Block", block) == 1);
    REQUIRE(top.SetKVFileDescValue("File", *file) == 1);
    REQUIRE(top.SetKVDirectoryValue("Directory", *help) == 1);

    using namespace std::string_literals;
    const struct {
        const char* name;
        RawValue raw;
    } cases[] = {
        {"Plain", {REG_DWORD, "\x04\x03\x02\x01"s}},
        {"Little", {REG_DWORD, "\x04\x03\x02\x01"s}},
        {"Big", {REG_DWORD_BIG_ENDIAN, "\x04\x03\x02\x01"s}},
        {"Text", {REG_SZ, "EN\0"s}},
        {"List", {REG_MULTI_SZ, "ab\0\0c\0\0"s}},
        {"Empty List", {REG_MULTI_SZ, "\0\0"s}},
        {"Binary", {REG_BINARY, "\x00\xFF\x07"s}},
        {"Unknown", {REG_NONE, "\x00\xFF\x07"s}},
        {"BlockLNG", {REG_DWORD, "\x03\x00\x00\x00"s}},
        {"Block", {REG_BINARY, "\x01\x02\x03"s}},
        {"File", {REG_SZ, scratch / "kvsetup.log" + "\0"s}},
        {"Directory", {REG_MULTI_SZ, scratch.Path() + "\0Help\0\0"s}},
    };
    for (const auto& [name, raw] : cases) {
        CAPTURE(name);
        CHECK(ReadRaw(Configuration, name) == raw);
    }
    CHECK(top.GetFieldType("Little") == KVFieldLong);
    CHECK(top.GetFieldType("Block") == KVFieldBinary);
    CHECK(top.GetFieldType("BlockLNG") == KVFieldLong);
    CHECK(top.GetFieldType("File") == KVFieldString);
    CHECK(top.GetFieldType("Directory") == KVFieldListString);
}

TEST_CASE("values written by plain calls read back, and malformed ones are refused")
{
    const testing::StartedFoundation foundation;
    const KVRegisterySection top = testing::FreshTopSection();
    using namespace std::string_literals;

    SUBCASE("texts end at their first NUL or at the end of their bytes")
    {
        const struct {
            DWORD type;
            std::string bytes;
            bool read;
            const char* text;
        } cases[] = {
            {REG_SZ, "Local\0"s, true, "Local"},
            {REG_SZ, "Local"s, true, "Local"},
            {REG_SZ, "Lo\0cal\0"s, true, "Lo"},
            {REG_SZ, ""s, true, ""},
            {REG_EXPAND_SZ, "%windir%\0"s, false, "kept"},
            {REG_BINARY, "Local\0"s, false, "kept"},
            {REG_SZ, std::string(65536, 'x'), false, "kept"},
            {REG_SZ, std::string(65534, 'x') + "\0"s, true, nullptr},
        };
        for (const auto& [type, bytes, read, text] : cases) {
            CAPTURE(bytes.size());
            WriteRaw(Configuration, "Value", type, bytes);
            KVString value("kept");
            CHECK((top.GetStringValue("Value", value) == 1) == read);
            CHECK(std::string(value) == (text ? text : bytes.substr(0, bytes.size() - 1)));
        }
        WriteRaw(Configuration, "Value", REG_EXPAND_SZ, "%windir%\0"s);
        CHECK(top.GetFieldType("Value") == KVFieldAbsent);
    }
    SUBCASE("lists of texts stop at the end of their bytes")
    {
        const struct {
            DWORD type;
            std::string bytes;
            bool read;
            std::vector<std::string> texts;
        } cases[] = {
            {REG_MULTI_SZ, "a\0b\0\0"s, true, {"a", "b"}},
            {REG_MULTI_SZ, "\0x\0\0"s, true, {"", "x"}},
            {REG_MULTI_SZ, "\0\0"s, true, {}},
            {REG_MULTI_SZ, "a\0b"s, true, {"a", "b"}},
            {REG_MULTI_SZ, "ab"s, true, {"ab"}},
            {REG_MULTI_SZ, ""s, true, {}},
            {REG_SZ, "a\0\0"s, false, {"kept"}},
        };
        for (const auto& [type, bytes, read, texts] : cases) {
            CAPTURE(bytes.size());
            WriteRaw(Configuration, "List", type, bytes);
            KVListKVString list;
            if (!read)
                Fill(list, {"kept"});
            CHECK((top.GetListStringValue("List", list) == 1) == read);
            CHECK(Texts(list) == texts);
        }
        // A read appends to what the list already holds.
        WriteRaw(Configuration, "List", REG_MULTI_SZ, "b\0\0"s);
        KVListKVString list;
        Fill(list, {"a"});
        CHECK(top.GetListStringValue("List", list) == 1);
        CHECK(Texts(list) == std::vector<std::string>{"a", "b"});
    }
    SUBCASE("numbers need four bytes of their own type")
    {
        const struct {
            DWORD type;
            std::string bytes;
            bool plain, big;
        } cases[] = {
            {REG_DWORD, "\x04\x03\x02\x01"s, true, false},   {REG_DWORD_BIG_ENDIAN, "\x04\x03\x02\x01"s, false, true},
            {REG_DWORD, "\x04\x03"s, false, false},          {REG_DWORD, ""s, false, false},
            {REG_BINARY, "\x04\x03\x02\x01"s, false, false},
        };
        for (const auto& [type, bytes, plain, big] : cases) {
            CAPTURE(type);
            CAPTURE(bytes.size());
            WriteRaw(Configuration, "Number", type, bytes);
            unsigned long asPlain = 7, asLittle = 7, asBig = 7;
            CHECK((top.GetLongValue("Number", asPlain) == 1) == plain);
            CHECK((top.GetLongLittleEndianValue("Number", asLittle) == 1) == plain);
            CHECK((top.GetLongBigEndianValue("Number", asBig) == 1) == big);
            CHECK(asPlain == (plain ? 0x01020304ul : 7));
            CHECK(asLittle == asPlain);
            CHECK(asBig == (big ? 0x01020304ul : 7));
        }
        unsigned char bytes[4] = {};
        unsigned long size = sizeof bytes;
        WriteRaw(Configuration, "Number", REG_DWORD, "\x04\x03\x02\x01"s);
        CHECK(top.GetBinaryValue("Number", bytes, size) == 0);
    }
    SUBCASE("a block needs a length that matches its bytes")
    {
        const struct {
            const char* what;
            DWORD lengthType;
            std::string length;
            bool read;
        } cases[] = {
            {"matching", REG_DWORD, "\x03\x00\x00\x00"s, true},
            {"larger", REG_DWORD, "\x04\x00\x00\x00"s, false},
            {"smaller", REG_DWORD, "\x02\x00\x00\x00"s, false},
            {"huge", REG_DWORD, "\xFF\xFF\xFF\xFF"s, false},
            {"text", REG_SZ, "3\0"s, false},
        };
        for (const auto& [what, lengthType, length, read] : cases) {
            CAPTURE(what);
            WriteRaw(Configuration, "Block", REG_BINARY, "abc"s);
            WriteRaw(Configuration, "BlockLNG", lengthType, length);
            KVMemory block;
            REQUIRE(block.CopyIn("k", 1) == 1);
            CHECK((top.GetKVMemoryValue("Block", block) == 1) == read);
            CHECK(block.GetSize() == (read ? 3u : 1u));
        }
        UniqueKey key;
        REQUIRE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, Configuration, 0, KEY_WRITE, key.Receive()) == ERROR_SUCCESS);
        REQUIRE(RegDeleteValueA(key.Get(), "BlockLNG") == ERROR_SUCCESS);
        KVMemory block;
        CHECK(top.GetKVMemoryValue("Block", block) == 0);
    }
    SUBCASE("a directory is a list of exactly two texts")
    {
        const std::string lists[] = {"C:\\\0\0"s, "C:\0Help\0x\0\0"s, "\0\0"s};
        for (const std::string& bytes : lists) {
            CAPTURE(bytes.size());
            WriteRaw(Configuration, "Directory", REG_MULTI_SZ, bytes);
            KVDirectory directory;
            KVString path("kept");
            CHECK(top.GetKVDirectoryValue("Directory", directory) == 0);
            CHECK(top.GetKVDirectoryValue("Directory", path) == 0);
            CHECK(std::string(path) == "kept");
        }
        WriteRaw(Configuration, "Directory", REG_SZ, "C:\\Help\0"s);
        KVString path;
        CHECK(top.GetKVDirectoryValue("Directory", path) == 0);
        // A drive's root is stored as the drive and an empty name.
        WriteRaw(Configuration, "Directory", REG_MULTI_SZ, "C:\0\0\0"s);
        CHECK(top.GetKVDirectoryValue("Directory", path) == 1);
        CHECK(std::string(path) == "C:\\");
    }
}

TEST_CASE("the roots lie under the family's key in HKEY_LOCAL_MACHINE, made when first asked for")
{
    const testing::StartedFoundation foundation;
    ClearRegistry();
    CHECK(!KVRegisterySection(new KVConfigRootEntryPointFinder).IsNull());
    CHECK(!KVRegisterySection(new KVGenPrefRootEntryPointFinder).IsNull());
    CHECK(KeyExists(Configuration));
    CHECK(KeyExists("Software\\Kelvora\\Kelvo General Preferences"));
    CHECK(ClassOf("Software\\Kelvora") == "Kelvora");
    CHECK(ClassOf(Configuration) == "Kelvo Configuration");
    CHECK(std::string(reinterpret_cast<const char*>(lpKelvoLogSectionName)) == "Umbrel Appl Prefs");

    SUBCASE("an application's key keeps the first eight characters of its name")
    {
        const struct {
            const char* name;
            const char* key;
        } cases[] = {{"quenbyapps", "quenbyap Appl Prefs"}, {"rastow", "rastow Appl Prefs"}};
        for (const auto& [name, key] : cases) {
            CAPTURE(name);
            const ProcessName application(Set_GblApplicationName, name);
            KVRegisterySection root(new KVAppliRootEntryPointFinder);
            CHECK(!root.IsNull());
            CHECK(root.SetLongValue("Value", 1) == 1);
            CHECK(ReadRaw(std::string("Software\\Kelvora\\") + key, "Value").has_value());
        }
    }
    SUBCASE("a user's key is the user's name with its suffix")
    {
        const ProcessName user(Set_GblUserName, "Ann");
        CHECK(!KVRegisterySection(new KVUserRootEntryPointFinder).IsNull());
        CHECK(KeyExists("Software\\Kelvora\\Ann User Prefs"));
    }
    SUBCASE("without a name there is no application or user root, and no key is made")
    {
        ClearRegistry();
        CHECK(KVRegisterySection(new KVAppliRootEntryPointFinder).IsNull());
        CHECK(KVRegisterySection(new KVUserRootEntryPointFinder).IsNull());
        CHECK_FALSE(KeyExists(Maker));
    }
}

TEST_CASE("roots looked up by name are found as stored, and never made")
{
    const testing::StartedFoundation foundation;
    ClearRegistry();
    CHECK(KVAppl_GetRootSectionFromName("rastow Appl Prefs").IsNull());
    CHECK_FALSE(KeyExists(Maker));

    {
        const ProcessName application(Set_GblApplicationName, "rastow");
        REQUIRE(KVRegisterySection(new KVAppliRootEntryPointFinder).SetStringValue("ShortName", "rastow") == 1);
    }
    const KVRegisterySection found = KVAppl_GetRootSectionFromName("rastow Appl Prefs");
    KVString name;
    CHECK(found.GetStringValue("ShortName", name) == 1);
    CHECK(std::string(name) == "rastow");
    CHECK(KVAppl_GetRootSectionFromName("rastow").IsNull());
    CHECK(KVPrfUser_GetRootSectionFromName("Ann").IsNull());
    CHECK_FALSE(KeyExists("Software\\Kelvora\\rastow"));
    CHECK_FALSE(KeyExists("Software\\Kelvora\\Ann"));
}

TEST_CASE("sub-sections are keys: looking one up makes nothing, and removing one takes its sub-keys")
{
    const testing::StartedFoundation foundation;
    KVRegisterySection top = testing::FreshTopSection();
    CHECK(top.GetSubSection("Directories").IsNull());
    CHECK_FALSE(KeyExists(std::string(Configuration) + "\\Directories"));
    CHECK(!top.CreateSubSection("Directories").CreateSubSection("Help").CreateSubSection("Old").IsNull());
    CHECK(KeyExists(std::string(Configuration) + "\\Directories\\Help\\Old"));

    CHECK(top.RemoveSubSection("") == 0);
    CHECK(top.RemoveSubSection(Bytes("")) == 0);
    CHECK(KeyExists(Configuration));
    CHECK(top.RemoveSubSection("directories") == 1);
    CHECK_FALSE(KeyExists(std::string(Configuration) + "\\Directories"));
}

TEST_CASE("a failed registry call is traced with its place and its error")
{
    const testing::StartedFoundation foundation;
    const KVRegisterySection top = testing::FreshTopSection();
    RecordingChannel channel;
    Set_TraceChannel(&channel);
    const bool missing = top.GetSubSection("Missing").IsNull();
    Set_TraceChannel(nullptr);
    CHECK(missing);
    REQUIRE(channel.m_lines.size() == 3);
    CHECK(channel.m_lines[0].starts_with("Error in File \"regkey\" at line "));
    CHECK(channel.m_lines[0].size() > std::string("Error in File \"regkey\" at line ").size());
    CHECK(channel.m_lines[1] == " The Explicit Windows Error Value is 2");
}
