/*
 * Checks the helpers that the engine uses while starting. The first cases are mostly plain
 * functions run over tables of input and expected result. The later ones work on shared state,
 * namely the message library and the context's list of products, so they set up a fixture or
 * started library first and put the state back at the end.
 */
#include "engine/core/platform_info.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/setup_app.h"
#include "foundation/core/libraries/resource_module.h"
#include "media/messages/resource_ids.h"
#include "tests/engine/core/run/run_fixture.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("a size up to 1000 is its number; above, the thousands and three digits after a blank")
{
    // Only the last three digits are split off, with their zeros kept: 1001 gives 1 and 001, and
    // 1234567 gives 1234 and 567 with no second blank. The last row is the largest 32-bit value
    // and would come out negative if it were handled as signed.
    const struct {
        std::uint32_t value;
        const char* text;
    } cases[] = {{0, "0"},        {999, "999"},          {1000, "1000"},
                 {1001, "1 001"}, {1234567, "1234 567"}, {4294967295u, "4294967 295"}};
    for (const auto& [value, text] : cases) {
        CAPTURE(value);
        KVString formatted;
        FormatSize(value, formatted, 0);
        CHECK(testing::Text(formatted) == text);
    }
}

TEST_CASE("a size with its unit is the number in the message that names the unit")
{
    testing::RunFixture fixture;
    KVString formatted;
    // The unit's text comes from the message library, so this case needs the fixture, unlike the
    // one above. The value is not scaled: 2048 stays 2 048.
    FormatSize(2048, formatted, 1);
    CHECK(testing::Text(formatted) == "2 048 KB");
}

TEST_CASE("the engine's directory is its program's, and a drive's root keeps its backslash")
{
    // C: without its backslash would mean the current directory of that drive, not its root, so
    // only that row keeps the backslash.
    const struct {
        const char *program, *directory;
    } cases[] = {{"C:\\kitrun.exe", "C:\\"},
                 {"C:\\KV\\TEMP\\kitrun.exe", "C:\\KV\\TEMP"},
                 {"\\\\server\\share\\kitrun.exe", "\\\\server\\share"},
                 {"D:\\a\\kitrun.exe", "D:\\a"}};
    for (const auto& [program, directory] : cases) {
        CAPTURE(program);
        KVString found;
        REQUIRE(EngineDirectoryOf(program, found));
        CHECK(testing::Text(found) == directory);
    }
    // A bare file name has no directory part, which is reported as a failure.
    KVString none;
    CHECK_FALSE(EngineDirectoryOf("kitrun.exe", none));
}

TEST_CASE("the language id is made from the postfix as given")
{
    // The first letter is the high byte and the second the low one: E is 69 and N is 78, so 69 *
    // 256 + 78 = 17742. Case is not folded, so en and EN give different ids, and a missing letter
    // counts as zero.
    CHECK(LanguageIdOfPostfix("en") == 'e' * 256 + 'n');
    CHECK(LanguageIdOfPostfix("EN") == 17742);
    CHECK(LanguageIdOfPostfix("e") == 'e' * 256);
    CHECK(LanguageIdOfPostfix("") == 0);
}

TEST_CASE("the options are what follows the program name on the raw command line")
{
    // A quoted program name ends at its closing quote, so the blank in My Dir does not split it,
    // and the blanks after it are skipped. Quotes within the options stay. A quote that is never
    // closed takes the whole line and leaves no options.
    const struct {
        const char *line, *options;
    } cases[] = {{"kitrun.exe -s", "-s"},
                 {"\"C:\\My Dir\\kitrun.exe\"  -apppath \"D:\" -s", "-apppath \"D:\" -s"},
                 {"C:\\KV\\kitrun.exe", ""},
                 {"\"C:\\unclosed", ""},
                 {"", ""}};
    for (const auto& [line, options] : cases) {
        CAPTURE(line);
        CHECK(std::string(SkipProgramName(line)) == options);
    }
    // Null must give an empty string, not null, as a std::string cannot be built from a null
    // pointer.
    CHECK(std::string(SkipProgramName(nullptr)).empty());
}

TEST_CASE("the message library loads from the language directory and is released with its module")
{
    testing::StartedLibrary library;
    KVSuccess loaded = 0;
    LoadMessageLibrary(loaded);
    REQUIRE(loaded == 1);
    CHECK(Get_MessageLibrary() != nullptr);
    CHECK(testing::Text(LoadResourceString(MSG_SETUP_TITLE)) == "Kelvora Setup");
    ReleaseMessageLibrary();
    // Both pointers are cleared, so nothing can reach the library through them after the release.
    CHECK(Get_MessageLibrary() == nullptr);
    CHECK(Get_ResourceModule() == nullptr);
    // A second release finds nothing to do.
    ReleaseMessageLibrary();
}

TEST_CASE("a recorded installation that cannot be read keeps its record until a new install starts")
{
    // An installed product is used whatever else holds. Otherwise a reachable place without a
    // description finishes the removal, whether or not the product was recorded. With neither a
    // directory nor a record there is nothing to keep, and the remaining rows wait.
    const struct {
        bool installed, directory, recorded, reachable, descriptionLeft;
        KVPreviousRecord decision;
    } cases[] = {
        {true, true, true, true, true, KVPreviousRecord::Use},
        {true, true, true, true, false, KVPreviousRecord::Use},
        // A description that is there but does not read, or a place that cannot be reached, proves nothing.
        {false, true, true, true, true, KVPreviousRecord::Defer},
        {false, true, true, false, false, KVPreviousRecord::Defer},
        {false, false, true, false, false, KVPreviousRecord::Defer},
        {false, true, false, false, false, KVPreviousRecord::Defer},
        // A place that is there with no description left is what a removal ended near its end leaves.
        {false, true, true, true, false, KVPreviousRecord::FinishRemoval},
        {false, true, false, true, false, KVPreviousRecord::FinishRemoval},
        {false, false, false, false, false, KVPreviousRecord::Forget},
    };
    for (const auto& [installed, directory, recorded, reachable, descriptionLeft, decision] : cases) {
        CAPTURE(installed);
        CAPTURE(directory);
        CAPTURE(recorded);
        CAPTURE(reachable);
        CAPTURE(descriptionLeft);
        CHECK(DecidePreviousRecord(installed, directory, recorded, reachable, descriptionLeft) == decision);
    }
}

TEST_CASE("each product description loads once: the same file again is skipped, a copy elsewhere is not")
{
    testing::RunFixture fixture;
    KVSetupContext& context = fixture.Context();
    context.SetProduct(new KVInstalledProduct(nullptr));
    const testing::ScratchDirectory media;
    const testing::ScratchDirectory other;
    const std::string description = "INSTALLER VERSION = 32\r\nPRODUCT = Tools\r\n[Main]\r\nCLASS = main\r\n"
                                    "ISTOPLEVEL = YES\r\n";
    testing::WriteBytes(media / "tools.inb", description);
    // Neither this file nor notes.txt may count: this one lacks the version line, and the other
    // has a valid text but the wrong extension.
    testing::WriteBytes(media / "broken.inb", "PRODUCT = No version\r\n");
    testing::WriteBytes(media / "notes.txt", description);
    testing::WriteBytes(other / "tools.inb", description);
    testing::WriteBytes(other / "master.inb", "INSTALLER VERSION = 32\r\nMASTER = YES\r\n");
    const auto count = [&context] {
        KVListLPKVFirst products;
        context.CollectProducts(products);
        return products.GetCount();
    };

    CHECK(LoadProductDescriptions(testing::DirectoryAt(media.Path()).get()) == 1);
    CHECK(count() == 1);
    CHECK(LoadProductDescriptions(testing::DirectoryAt(media.Path()).get()) == 0);
    CHECK(count() == 1);
    CHECK(context.HasMasterProduct() == 0);

    // The answer says whether anything was loaded, not how many: two descriptions come in here,
    // taking the count from 1 to 3. This tools.inb has the same name and bytes as the first, so
    // the path is what tells them apart.
    CHECK(LoadProductDescriptions(testing::DirectoryAt(other.Path()).get()) == 1);
    CHECK(count() == 3);
    // A master description proposes the default directories of a master installation.
    CHECK(context.HasMasterProduct() == 1);
    KVString proposed;
    GetDefaultInstallPath(proposed);
    CHECK(testing::Text(context.GetDefaultDirectoryText(KVDestDir)) == testing::Text(proposed));

    // GetNext moves the position on before the product is deleted. The list holds plain pointers,
    // so it is emptied afterwards to leave none dangling in the context.
    for (KVPosition position = context.GetProductList().GetHeadPosition(); position;)
        delete context.GetProductList().GetNext(position);
    context.GetProductList().RemoveAll();
}
