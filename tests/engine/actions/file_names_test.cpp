/*
 * Checks the naming rules of the file actions with tables of inputs and expected texts, then the
 * lookup and creation of real directories. The helpers under test change a KVString in place, so
 * each row builds a new one and compares it after the call. Only the last case touches the disk,
 * and it needs the started library for the file system object.
 */
#include "engine/actions/file_names.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

// Only a three-character extension gives up its last letter: exe becomes ex_, but html becomes
// html_ and b becomes b_. Without an extension "._" is added, and a leading dot does not begin
// one.
TEST_CASE("the compressed name of a file")
{
    const struct {
        const char *name, *compressed;
    } cases[] = {
        {"setup.exe", "setup.ex_"}, {"readme", "readme._"},         {"page.html", "page.html_"},    {"a.b", "a.b_"},
        {".profile", ".profile._"}, {"data.v1.txt", "data.v1.tx_"}, {"v1.0.readme", "v1.0.readme_"}};
    for (const auto& [name, compressed] : cases) {
        CAPTURE(name);
        KVString text(name);
        GetCompressedName(text);
        CHECK(std::string(text) == compressed);
    }
}

TEST_CASE("long names and their 8.3 forms")
{
    const struct {
        const char* name;
        int isLong;
        const char* shortened;
    } cases[] = {{"my long name.dll", 1, "my_long_.dll"},
                 {"abcdefghi.c", 1, "abcdefgh.c"},
                 {"abcdefghijk", 1, "abcdefgh"},
                 {"setup.exe", 0, "setup.exe"},
                 {"a b", 1, "a_b"}};
    for (const auto& [name, isLong, shortened] : cases) {
        CAPTURE(name);
        CHECK(IsLongFileName(name) == isLong);
        KVString text(name);
        // The result tells whether the text changed. Blanks become underscores and the parts are
        // cut to 8 and 3 characters, so "my long name.dll" ends as my_long_.dll.
        CHECK(ShortenFileName(text) == (std::string(name) != shortened ? 1 : 0));
        CHECK(std::string(text) == shortened);
    }
}

TEST_CASE("base names, extensions and characters that a name may not hold")
{
    CHECK(std::string(GetBaseName("app.ini.bak")) == "app.ini");
    CHECK(std::string(GetExtension("app.ini.bak")) == "bak");
    CHECK(std::string(GetBaseName(".profile")) == ".profile");
    CHECK(GetExtension(".profile").IsEmpty());

    // The colon of the drive stays and the later one is replaced.
    KVString path("c:\\a:b?");
    CHECK(SanitizeFileName(path) == 1);
    CHECK(std::string(path) == "c:\\a-b-");
    KVString unc("\\\\srv\\share\\x:y");
    CHECK(SanitizeFileName(unc) == 1);
    CHECK(std::string(unc) == "\\\\srv\\share\\x-y");
    KVString clean("c:\\dir\\file.txt");
    CHECK(SanitizeFileName(clean) == 0);
}

TEST_CASE("files in directories, with their compressed forms, and directories made level by level")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "setup.ex_", "packed");
    const KVLent<KVDirectory> directory(Get_FileSystem()->CreateKVDirectoryFromPath(scratch.Path().c_str(), 0));
    REQUIRE(directory);
    // The last argument decides whether the compressed form counts: only setup.ex_ exists, so 0
    // misses it and 1 finds it.
    CHECK(FileExistsIn(directory.get(), "setup.exe", 0) == 0);
    CHECK(FileExistsIn(directory.get(), "setup.exe", 1) == 1);
    const KVLent<KVFileDescriptor> found(FindFileIn(directory.get(), "setup.exe", 1));
    REQUIRE(found);
    CHECK(std::string(found->FullPath()) == scratch / "setup.ex_");

    const KVLent<KVDirectory> made(CreateDirectoryPath((scratch / "a\\b\\c").c_str()));
    CHECK(made);
    CHECK(testing::Exists(scratch / "a\\b\\c"));
    // A bare root has no level to make, so no directory comes back.
    CHECK_FALSE(KVLent<KVDirectory>(CreateDirectoryPath("c:\\")));

    // A trailing backslash must not make the same directory look like another.
    const KVLent<KVDirectory> same(Get_FileSystem()->CreateKVDirectoryFromPath((scratch.Path() + "\\").c_str(), 0));
    CHECK(IsSameDirectory(directory.get(), same.get()) == 1);
    CHECK(IsSameDirectory(directory.get(), made.get()) == 0);
}
