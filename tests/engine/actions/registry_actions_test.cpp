#include "engine/actions/registry_actions.h"
#include "engine/wizard/progress_dialog.h"
#include "platform/win32/handles.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <optional>
#include <string>
#include <vector>

using testing::ScriptActions;

namespace {

// The type and bytes of a value, read with plain calls; none when the key or the value is missing.
struct RawValue {
    DWORD type;
    std::string bytes;
};

std::optional<RawValue> ReadValue(HKEY root, const char* path, const char* name)
{
    UniqueKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string bytes(size, '\0');
    REQUIRE(RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) ==
            ERROR_SUCCESS);
    return RawValue{type, bytes};
}

bool KeyExists(HKEY root, const char* path)
{
    UniqueKey key;
    return RegOpenKeyExA(root, path, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

void WriteText(HKEY root, const char* path, const char* name, const std::string& text)
{
    UniqueKey key;
    REQUIRE(RegCreateKeyA(root, path, key.Receive()) == ERROR_SUCCESS);
    REQUIRE(RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS);
}

std::string Dword(std::int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A key of the test's own under HKEY_CURRENT_USER, gone at the end.
struct TestKey {
    TestKey() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KvTest"); }
    ~TestKey() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KvTest"); }
};

} // namespace

TEST_CASE("REGISTER writes texts and numbers under the root its keyword names")
{
    const TestKey cleanup;
    testing::ActionFixture fixture;
    fixture.Context().SetVariable("DEST_DIR", new KVStringVariable("C:\\\\Kelvora"));
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({
                "REGISTER Path, $DEST_DIR$, CONFIG_STRING, HKEY_CURRENT_USER, Software\\\\KvTest\\\\App",
                "REGISTER Count, 12, CONFIG_LONG, HKEY_CURRENT_USER, Software\\\\KvTest\\\\App",
                "REGISTER Little, -2, CONFIG_LONGLITTLEENDIAN, HKEY_CURRENT_USER, Software\\\\KvTest\\\\App",
                "REGISTER Big, 258, CONFIG_LONGBIGENDIAN, HKEY_CURRENT_USER, Software\\\\KvTest\\\\App",
                "REGISTER Word, $DEST_DIR$, CONFIG_LONG, HKEY_CURRENT_USER, Software\\\\KvTest\\\\App",
                "REGISTER , default, CONFIG_STRING, HKEY_CURRENT_CONFIG, KvTest.Document",
            }) == 1);
    CHECK(actions.Install() == 1);

    const struct {
        HKEY root;
        const char* path;
        const char* name;
        DWORD type;
        std::string bytes;
    } expected[] = {
        {HKEY_CURRENT_USER, "Software\\KvTest\\App", "Path", REG_SZ, std::string("C:\\Kelvora\0", 11)},
        {HKEY_CURRENT_USER, "Software\\KvTest\\App", "Count", REG_DWORD, Dword(12)},
        {HKEY_CURRENT_USER, "Software\\KvTest\\App", "Little", REG_DWORD, Dword(-2)},
        // The host's byte order, not swapped.
        {HKEY_CURRENT_USER, "Software\\KvTest\\App", "Big", REG_DWORD_BIG_ENDIAN, Dword(258)},
        // Numbers are not evaluated.
        {HKEY_CURRENT_USER, "Software\\KvTest\\App", "Word", REG_DWORD, Dword(0)},
        {HKEY_CLASSES_ROOT, "KvTest.Document", "", REG_SZ, std::string("default\0", 8)},
    };
    for (const auto& [root, path, name, type, bytes] : expected) {
        CAPTURE(name);
        const std::optional<RawValue> value = ReadValue(root, path, name);
        REQUIRE(value);
        CHECK(value->type == type);
        CHECK(value->bytes == bytes);
    }
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "KvTest.Document");
}

TEST_CASE("removing a REGISTER value deletes the keys it leaves empty, up to one that holds more, never the root")
{
    const TestKey cleanup;
    testing::ActionFixture fixture;
    WriteText(HKEY_CURRENT_USER, "Software\\KvTest", "keep", "x");
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"REGISTER V, 1, CONFIG_STRING, HKEY_CURRENT_USER, Software\\\\KvTest\\\\A\\\\B",
                          "REGISTER W, 1, CONFIG_STRING, HKEY_CURRENT_USER, KvTestTop",
                          "REGISTER X, 1, CONFIG_STRING, HKEY_CURRENT_USER, \\\\"}) == 1);
    CHECK(actions.At(0).Install() == 1);
    CHECK(actions.At(1).Install() == 1);
    REQUIRE(ReadValue(HKEY_CURRENT_USER, "Software\\KvTest\\A\\B", "V"));

    CHECK(actions.Remove() == 1);
    CHECK_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\KvTest\\A"));
    CHECK(ReadValue(HKEY_CURRENT_USER, "Software\\KvTest", "keep"));
    CHECK_FALSE(KeyExists(HKEY_CURRENT_USER, "KvTestTop"));
    CHECK(KeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_CASE("REGISTER's step before a removal only tests that the value is there")
{
    const TestKey cleanup;
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"REGISTER V, 1, CONFIG_STRING, HKEY_CURRENT_USER, Software\\\\KvTest"}) == 1);
    CHECK(actions.Prepare() == 0);
    CHECK_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\KvTest"));
    WriteText(HKEY_CURRENT_USER, "Software\\KvTest", "V", "changed later");
    CHECK(actions.Prepare() == 1);
    CHECK(ReadValue(HKEY_CURRENT_USER, "Software\\KvTest", "V")->bytes == std::string("changed later\0", 14));
}

TEST_CASE("REGISTER fails when the value cannot be written")
{
    const TestKey cleanup;
    testing::ActionFixture fixture;
    // Longer than any value name the registry accepts.
    const std::string line =
        "REGISTER " + std::string(20000, 'n') + ", 1, CONFIG_STRING, HKEY_CURRENT_USER, Software\\\\KvTest";
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({line.c_str()}) == 1);
    CHECK(actions.Install() == 0);
}

TEST_CASE("DELETEREGISTER deletes a key with all below it, but nothing for an empty path or in a master run")
{
    const TestKey cleanup;
    testing::ActionFixture fixture;
    WriteText(HKEY_CURRENT_USER, "Software\\KvTest\\Gone\\Deep\\Deeper", "v", "1");
    WriteText(HKEY_CURRENT_USER, "Software\\KvTest\\Gone", "v", "1");
    WriteText(HKEY_CURRENT_USER, "Software\\KvTest\\Stays", "v", "1");
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"DELETEREGISTER HKEY_CURRENT_USER, Software\\\\KvTest\\\\Gone",
                          "DELETEREGISTER HKEY_CURRENT_USER", "DELETEREGISTER HKEY_CURRENT_USER, $NOTHING$",
                          "DELETEREGISTER HKEY_CURRENT_USER, \\\\\\\\",
                          "DELETEREGISTER HKEY_CURRENT_USER, Software\\\\KvTest\\\\Missing"}) == 1);
    fixture.Context().SetMaster(KVTrue);
    CHECK(actions.Install() == 1);
    CHECK(KeyExists(HKEY_CURRENT_USER, "Software\\KvTest\\Gone"));

    fixture.Context().SetMaster(KVFalse);
    CHECK(actions.Install() == 1);
    CHECK_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\KvTest\\Gone"));
    CHECK(KeyExists(HKEY_CURRENT_USER, "Software\\KvTest\\Stays"));
    CHECK(KeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_CASE("GETREGISTER stores the value escaped, and leaves the variable alone when there is none")
{
    const TestKey cleanup;
    testing::ActionFixture fixture;
    WriteText(HKEY_CURRENT_USER, "Software\\KvTest", "Path", "C:\\temp\\$X$\\new");
    fixture.Package().SetVariable("MISSING", new KVStringVariable("before"));
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"GETREGISTER HKEY_CURRENT_USER, Software\\\\KvTest, Path, FOUND",
                          "GETREGISTER HKEY_CURRENT_USER, Software\\\\KvTest, Nothing, MISSING",
                          "GETREGISTER HKEY_CURRENT_USER, Software\\\\Nowhere, Path, MISSING", "GETREGISTER"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(actions.Evaluated("$FOUND$") == "C:\\temp\\$X$\\new");
    CHECK(actions.Variable("MISSING") == "before");
}

TEST_CASE("registry lines with missing arguments give a clean result")
{
    const TestKey cleanup;
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"REGISTER", "REGISTER V", "DELETEREGISTER", "GETREGISTER HKEY_CURRENT_USER"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(actions.Remove() == 1);
    CHECK(KeyExists(HKEY_CLASSES_ROOT, ""));
    CHECK(KeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_CASE("the registry lines say on the progress window that the registry is being updated")
{
    struct TextRecorder : KVProgressDialog {
        void SetText(const KVString& text) override { texts.push_back(testing::Text(text)); }
        std::vector<std::string> texts;
    };
    const TestKey cleanup;
    testing::ActionFixture fixture;
    const testing::MessageTexts texts;
    TextRecorder progress;
    Set_ProgressWindow(&progress);
    ScriptActions actions(fixture, {"REGISTER v, 1, CONFIG_LONG, HKEY_CURRENT_USER, Software\\\\KvTest\\\\A",
                                    "DELETEREGISTER HKEY_CURRENT_USER, Software\\\\KvTest\\\\B",
                                    "GETREGISTER HKEY_CURRENT_USER, Software\\\\KvTest\\\\A, v, V"});
    CHECK(actions.EachInstall() == "111");
    CHECK(actions.EachDoRemove() == "111");
    Set_ProgressWindow(nullptr);
    CHECK(progress.texts == std::vector<std::string>(4, "Updating the registry..."));
}
