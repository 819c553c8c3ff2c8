#include "engine/actions/action_options.h"
#include "foundation/core/containers/array.h"
#include "tests/engine/core/script/script_fixture.h"
#include "tests/support/mutator.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

std::string SampleFile(const char* name)
{
    char source[MAX_PATH] = "";
    GetEnvironmentVariableA("KV_SOURCE_DIR", source, MAX_PATH);
    std::string path = source;
    std::replace(path.begin(), path.end(), '/', '\\');
    return testing::ReadBytes((path.empty() || path.front() == '\\' ? "Z:" + path : path) + "\\media\\sample\\" + name);
}

// Records of every kind in the binary form, as the binary writer makes them.
const std::string kBinaryScript("\x04\x03\x02\x01"
                                "\x00\x03"
                                "ABC\x02\x00xy\x0A"
                                "\x01\x2A\x0A"
                                "\x2B\x01\x00N\x0A"
                                "\x2C\x02\x00"
                                "12\x0A"
                                "\x10\x05\x00\x01\x00\x01\x00"
                                "d\x0A"
                                "\x03SETY\x00\x00"
                                "BN\x00\x00\x07\x00\x02\x00\x01\x00"
                                "a\x00\x00\x0A"
                                "\x05"
                                "ABORT\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x0A"
                                "\xFF\x0A",
                                78);

// Walks every line the reader gives and reads each as a key line, an action line and a list; only the end matters.
void ReadAll(testing::ScriptFixture& fixture, const std::string& path, int noContinuation)
{
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(path, noContinuation);
    if (!reader)
        return;
    for (int line = 0; !reader->IsAtEnd() && line < 100000; ++line) {
        if (!reader->IsSectionStart()) {
            KVString text;
            reader->GetLine(text);
            if (line % 2 == 0) {
                KVSuccess read;
                std::int32_t code = 0;
                KVString key, value;
                reader->ReadKeyLine(read, code, key, value);
                KVArrayKVString items;
                reader->SplitList(read, items, value);
            } else {
                KVString keyword;
                KVActionOptions options;
                KVArrayKVString args;
                (void)reader->ReadActionLine(keyword, options, args);
            }
        }
        if (!reader->Next())
            break;
    }
    Get_ErrorList()->DeleteAll();
}

} // namespace

TEST_CASE("damaged text and binary scripts are read to their end without harm")
{
    testing::ScriptFixture fixture;
    const std::string include = SampleFile("sample.inc");
    REQUIRE_FALSE(include.empty());
    testing::WriteBytes(fixture.Scratch() / "sample.inc", include);
    const std::vector<std::string> seeds = {SampleFile("sample.inb"), SampleFile("sample.lst"), include, kBinaryScript};
    for (const std::string& seed : seeds)
        REQUIRE_FALSE(seed.empty());

    testing::Mutator mutator(seeds, 20261229);
    const unsigned count = testing::MutationCount(300);
    const std::string path = fixture.Scratch() / "damaged.inb";
    for (unsigned i = 0; i < count; ++i) {
        const std::string input = mutator.Next();
        CAPTURE(i);
        testing::WriteBytes(path, input);
        ReadAll(fixture, path, static_cast<int>(i % 2));
    }
    MESSAGE(count << " damaged scripts read");
}
