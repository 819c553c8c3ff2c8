#include "engine/actions/action_options.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_writer.h"
#include "tests/engine/core/script/script_fixture.h"

#include <doctest/doctest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Arguments : KVArrayKVString {
    Arguments(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            Add(text);
    }
};

template <typename Writer>
std::string Written(const testing::ScriptFixture& fixture, const std::function<void(KVScriptWriter&)>& write,
                    bool whole = true)
{
    const std::string path = fixture.Scratch() / "written.inb";
    KVLent<KVFileDescriptor> descriptor = testing::FileAt(path);
    KVLent<KVFile> file(Get_FileSystem()->CreateKVFile(descriptor.get()));
    REQUIRE(file);
    REQUIRE(file->OpenWriteCreate() == 1);
    {
        Writer writer(file.get());
        write(writer);
        CHECK((writer.Flush() == 1) == whole);
    }
    file->Close();
    return testing::ReadBytes(path);
}

std::string Text(const testing::ScriptFixture& fixture, const std::function<void(KVScriptWriter&)>& write)
{
    return Written<KVTextScriptWriter>(fixture, write);
}

} // namespace

TEST_CASE("the text writer's lines")
{
    testing::ScriptFixture fixture;
    KVActionOptions errorAndNoInstall;
    errorAndNoInstall.SetError(1);
    errorAndNoInstall.SetInstall(0);
    errorAndNoInstall.SetRemove(1);
    errorAndNoInstall.SetShare(2);
    KVActionOptions modes;
    modes.SetShare(0);
    modes.SetMaster(1);
    KVActionOptions defaults;
    defaults.SetShare(2);
    defaults.SetMaster(0);
    defaults.SetFull(1);

    const struct {
        const char* name;
        std::function<void(KVScriptWriter&)> write;
        const char* expected;
    } cases[] = {
        {"section", [](KVScriptWriter& w) { w.WriteSectionStart(); }, "\r\n[   ]\r\n"},
        {"end", [](KVScriptWriter& w) { w.WriteSectionEnd(); }, "END\r\n"},
        {"key", [](KVScriptWriter& w) { w.WriteKey("USER", "Ann"); }, "USER = Ann\r\n"},
        {"yes", [](KVScriptWriter& w) { w.WriteYesNoKeyword(KVKeyMinimal, KVTrue); }, "MINIMAL = YES\r\n"},
        {"number", [](KVScriptWriter& w) { w.WriteNumberKeyword(KVKeyInstallOrder, 4000000000UL); },
         "INSTALL ORDER = 4000000000\r\n"},
        {"list",
         [](KVScriptWriter& w) {
             w.WriteListKeyword(KVKeyDisk, Arguments({"A", "B"}));
         },
         "DISK =  \"A\",\"B\"\r\n"},
        {"text", [](KVScriptWriter& w) { w.WriteTextKeyword(KVKeyName, "Tools"); }, "NAME = Tools\r\n"},
        {"action",
         [](KVScriptWriter& w) {
             w.WriteAction("SET", nullptr, Arguments({"X", "1"}));
         },
         "SET \"X\",\"1\"\r\n"},
        {"defaults leave no option list", [&](KVScriptWriter& w) { w.WriteAction("SET", &defaults, Arguments({"X"})); },
         "SET \"X\"\r\n"},
        {"options",
         [&](KVScriptWriter& w) {
             w.WriteAction("FILE", &errorAndNoInstall, Arguments({"a", "b"}));
         },
         "FILE(Y,N,)  \"a\",\"b\"\r\n"},
        {"modes", [&](KVScriptWriter& w) { w.WriteAction("SET", &modes, Arguments({})); }, "SET(,,,B,Y,)  \r\n"},
        {"a value that differs from the class's own default",
         [&](KVScriptWriter& w) { w.WriteAction("SHAREDIR", &defaults, Arguments({"a"}), &modes); },
         "SHAREDIR(,,,N,B,)  \"a\"\r\n"},
    };
    for (const auto& [name, write, expected] : cases) {
        CAPTURE(name);
        CHECK(Text(fixture, write) == expected);
    }
}

TEST_CASE("the text writer keeps outside texts on their line and their arguments whole")
{
    testing::ScriptFixture fixture;
    const struct {
        const char* name;
        std::function<void(KVScriptWriter&)> write;
        const char* expected;
    } cases[] = {
        {"line ends", [](KVScriptWriter& w) { w.WriteKey("NOTE", "one\r\ntwo"); }, "NOTE = one\\r\\ntwo\r\n"},
        {"a final backslash", [](KVScriptWriter& w) { w.WriteKey("DIR", "C:\\App\\"); }, "DIR = C:\\App\\\\\r\n"},
        {"a paired one stays", [](KVScriptWriter& w) { w.WriteTextKeyword(KVKeyName, "C:\\\\"); }, "NAME = C:\\\\\r\n"},
        {"a quote", [](KVScriptWriter& w) { w.WriteAction("SET", nullptr, Arguments({"say \"hi\""})); },
         "SET \"say \\\"hi\\\"\"\r\n"},
        {"an escaped quote stays", [](KVScriptWriter& w) { w.WriteAction("SET", nullptr, Arguments({"a\\\"b"})); },
         "SET \"a\\\"b\"\r\n"},
        {"a final backslash in an argument",
         [](KVScriptWriter& w) {
             w.WriteAction("SET", nullptr, Arguments({"C:\\App\\", "x"}));
         },
         "SET \"C:\\App\\\\\",\"x\"\r\n"},
        {"an empty last argument",
         [](KVScriptWriter& w) {
             w.WriteAction("FILE", nullptr, Arguments({"a", ""}));
         },
         "FILE \"a\",\"\",\r\n"},
    };
    for (const auto& [name, write, expected] : cases) {
        CAPTURE(name);
        CHECK(Text(fixture, write) == expected);
    }
}

TEST_CASE("the binary writer's records")
{
    testing::ScriptFixture fixture;
    KVActionOptions options;
    options.SetError(1);
    options.SetShare(0);
    options.SetMaster(2);
    const std::string written = Written<KVBinaryScriptWriter>(fixture, [&](KVScriptWriter& w) {
        w.WriteKey("ABC", "xy");
        w.WriteSectionStart();
        w.WriteYesNoKeyword(KVKeyMinimal, KVFalse);
        w.WriteNumberKeyword(KVKeyInstallOrder, 12);
        w.WriteListKeyword(KVKeyDisk, Arguments({"d"}));
        w.WriteAction("SET", &options, Arguments({"a", ""}));
        w.WriteAction("ABORT", nullptr, Arguments({}));
        w.WriteSectionEnd();
    });
    CHECK(written == testing::kBinaryScriptRecords);

    // Records whose lengths do not fit are refused, not cut.
    const std::string tooLong(256, 'k');
    const std::string refused = Written<KVBinaryScriptWriter>(
        fixture,
        [&](KVScriptWriter& w) {
            w.WriteKey(tooLong.c_str(), "v");
            w.WriteAction(tooLong.substr(1).c_str(), nullptr, Arguments({}));
            KVArrayKVString big;
            big.Add(KVString('v', 40000));
            big.Add(KVString('w', 40000));
            w.WriteListKeyword(KVKeyDisk, big);
            w.WriteAction("SET", nullptr, big);
        },
        false);
    CHECK(refused == std::string("\x04\x03\x02\x01"));
}
