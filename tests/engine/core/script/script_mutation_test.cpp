/*
 * Feeds damaged scripts to the readers and passes when each one is walked to an end without a
 * crash or a hang; what is read is not compared with anything. The mutator makes each input from
 * the sample files or the binary records, and ReadAll opens it from the scratch directory and
 * walks it.
 */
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

// Walks every line the reader gives and reads each as a key line, an action line and a list; only the end matters.
void ReadAll(testing::ScriptFixture& fixture, const std::string& path, int noContinuation)
{
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(path, noContinuation);
    if (!reader)
        return;
    // The limit ends the walk even if damage keeps the reader from ever reaching its end.
    for (int line = 0; !reader->IsAtEnd() && line < 100000; ++line) {
        if (!reader->IsSectionStart()) {
            KVString text;
            reader->GetLine(text);
            // Lines take turns: even ones are read as a key line whose value is then split as a
            // list, odd ones as an action line.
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
    // Emptied after each script, so that the errors of hundreds of inputs do not pile up.
    Get_ErrorList()->DeleteAll();
}

} // namespace

TEST_CASE("damaged text and binary scripts are read to their end without harm")
{
    testing::ScriptFixture fixture;
    const std::string include = SampleFile("sample.inc");
    REQUIRE_FALSE(include.empty());
    // Stored under its own name, so that an #include of it in a damaged script can still be found.
    testing::WriteBytes(fixture.Scratch() / "sample.inc", include);
    const std::vector<std::string> seeds = {SampleFile("sample.inb"), SampleFile("sample.lst"), include,
                                            testing::kBinaryScriptRecords};
    for (const std::string& seed : seeds)
        REQUIRE_FALSE(seed.empty());

    // The seed is fixed, so the number i shown on a failure is enough to find the input again.
    testing::Mutator mutator(seeds, 20261229);
    const unsigned count = testing::MutationCount(300);
    const std::string path = fixture.Scratch() / "damaged.inb";
    for (unsigned i = 0; i < count; ++i) {
        const std::string input = mutator.Next();
        CAPTURE(i);
        testing::WriteBytes(path, input);
        // Every other script is read with noContinuation set, so both ways of reading get their
        // share.
        ReadAll(fixture, path, static_cast<int>(i % 2));
    }
    MESSAGE(count << " damaged scripts read");
}
