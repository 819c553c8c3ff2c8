/*
 * Checks the path helpers first on text alone and then on real directories: finding roots and
 * parents, shortening, testing for emptiness and write access, and making or removing directories.
 * The later cases also load the message texts, because reports and errors are compared word for
 * word. Much of the checking concerns output strings, since several helpers return their findings
 * through KVString arguments that the caller may have used before.
 */
#include "engine/actions/file_details.h"
#include "engine/actions/file_paths.h"
#include "platform/win32/win32.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

TEST_CASE("roots, parents and 8.3 shapes of paths")
{
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    // A path that starts with a single backslash belongs to the current drive, so the expected
    // root is taken from the current directory, which has to be on a lettered drive.
    const std::string drive(current, 2);
    const struct {
        const char *path, *root;
    } roots[] = {
        {"c:\\dir\\f", "C:"}, {"\\\\srv\\share\\dir", "\\\\SRV\\SHARE"}, {"\\\\srv", "\\\\SRV"}, {"name", "NAME"}};
    for (const auto& [path, root] : roots) {
        CAPTURE(path);
        KVString text(path);
        // The root comes back in capitals and without a closing backslash. A share keeps both
        // server and share name, and a text with no separator is its own root.
        NormalizeToRoot(text);
        CHECK(std::string(text) == root);
    }
    KVString onDrive("\\dir");
    NormalizeToRoot(onDrive);
    CHECK(std::string(onDrive) == drive);

    const struct {
        const char* path;
        int result;
        const char* parent;
    } parents[] = {
        {"c:\\a\\b\\", 1, "c:\\a\\"}, {"c:\\a\\b", 1, "c:\\a\\"}, {"c:\\a", 1, "c:\\"}, {"c:\\", 0, "c:"},
        {"\\\\x", 0, "\\\\"},         {"name", 0, "nam"},
    };
    for (const auto& [path, result, parent] : parents) {
        CAPTURE(path);
        KVString text(path);
        CHECK(StripLastPathPart(text) == result);
        CHECK(std::string(text) == parent);
    }

    KVString longPath("C:\\Program Files\\My Application.data\\x\\");
    // Here blanks are dropped rather than replaced, each part is cut to 8 and 3 characters, and
    // the closing backslash goes: "My Application.data" becomes MyApplic.dat.
    MakeShortPath(longPath);
    CHECK(std::string(longPath) == "C:\\ProgramF\\MyApplic.dat\\x");
}

TEST_CASE("a directory is empty only when its listing shows nothing else, and writable when a file can be made")
{
    const testing::StartedLibrary library;
    const testing::MessageTexts texts;
    const testing::ScratchDirectory scratch;
    testing::MakeDirectories(scratch / "empty");
    testing::MakeDirectories(scratch / "full");
    testing::WriteBytes(scratch / "full\\one.txt", "1");
    const auto directory = [&](const char* name) { return testing::DirectoryAt(scratch / name); };
    CHECK(IsDirectoryEmpty(directory("empty").get()) == 1);
    CHECK(IsDirectoryEmpty(directory("full").get()) == 0);
    testing::MakeDirectories(scratch / "gone");
    const KVLent<KVDirectory> gone = directory("gone");
    // The directory object outlives the directory on disk, which makes the next listing fail.
    REQUIRE(RemoveDirectoryA((scratch / "gone").c_str()));
    // A listing that fails is no proof of an empty directory.
    CHECK(IsDirectoryEmpty(gone.get()) == 0);

    KVString tested;
    KVString message;
    // The second argument receives the directory that was really tried, the third the text for a
    // failure.
    CHECK(CanWriteToDirectory((scratch / "full").c_str(), tested, message) == 1);
    CHECK(std::string(tested) == scratch / "full");
    // The trial file must be gone again, or the test itself would fill the directory.
    CHECK(testing::ListTree(scratch / "full") == std::vector<std::string>{"one.txt"});
    // A path still to be made is tested where it would be made.
    CHECK(CanWriteToDirectory((scratch / "new\\sub").c_str(), tested, message) == 1);
    // The nearest existing parent was tried, and it comes back with a closing backslash, unlike a
    // path that exists as given.
    CHECK(std::string(tested) == scratch.Path() + "\\");
    CHECK(CanWriteToDirectory("nowhere", tested, message) == 0);
    CHECK(std::string(message) ==
          "No usable directory is given for nowher. Type a full path, such as C:\\Kelvora, then try again.");
}

TEST_CASE("the details of a file for the problem dialogs, and the texts of copy errors")
{
    const testing::ActionFixture fixture;
    const testing::MessageTexts texts;
    testing::WriteBytes(fixture.Scratch() / "big.txt", std::string(12345, 'x'));
    const KVLent<KVFileDescriptor> file(testing::FileAt(fixture.Scratch() / "big.txt"));
    KVString name;
    // Old contents show whether each output is really overwritten or emptied.
    KVString size("stale");
    KVString date("stale");
    KVString version("stale");
    GetFileDetails(file.get(), name, size, date, version);
    CHECK(std::string(name) == "big.txt");
    CHECK(std::string(size) == "12 345");
    // The date depends on when the file was written, so only the three blanks inside the text are
    // checked.
    CHECK(std::string(date).find("   ") != std::string::npos);
    CHECK(version.IsEmpty());
    const KVLent<KVFileDescriptor> missing(testing::FileAt(fixture.Scratch() / "none.txt"));
    // The name comes from the path and is filled even though the file is missing; size and date
    // must lose their earlier values.
    GetFileDetails(missing.get(), name, size, date, version);
    CHECK(std::string(name) == "none.txt");
    CHECK((size.IsEmpty() && date.IsEmpty()));

    KVString text;
    FormatCopyError(VIF_SRCOLD, text);
    CHECK(std::string(text) == "The file on this computer is newer (4).");
    // An unknown code is printed in decimal: 0x100000 is 1048576.
    FormatCopyError(0x100000, text);
    CHECK(std::string(text) == "Unknown copy error 1048576.");
}

TEST_CASE("a directory is made with its missing parents and reported, and a sub-directory goes only when empty")
{
    const testing::StartedLibrary library;
    const testing::MessageTexts texts;
    const testing::ScratchDirectory scratch;

    KVString report;
    const KVLent<KVDirectory> made(EnsureDirectory((scratch / "new\\sub").c_str(), report));
    REQUIRE(made);
    CHECK((GetFileAttributesA((scratch / "new\\sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0);
    CHECK(std::string(report) == "Created the directory " + scratch / "new\\sub" + ".\r\n");
    report = "kept";
    // The directory already exists, so it is returned as before but the report is neither extended
    // nor cleared.
    const KVLent<KVDirectory> again(EnsureDirectory((scratch / "new\\sub").c_str(), report));
    CHECK(again);
    CHECK(std::string(report) == "kept");

    const KVLent<KVDirectory> parent = testing::DirectoryAt(scratch / "new");
    testing::WriteBytes(scratch / "new\\sub\\keep.txt", "1");
    report.Empty();
    RemoveSubDirectoryIfEmpty(parent.get(), "sub", report);
    CHECK(report.IsEmpty());
    CHECK(testing::ListTree(scratch / "new") == std::vector<std::string>{"sub\\", "sub\\keep.txt"});
    // An empty name and "." would lead to the parent itself and ".." above it, so these must do
    // nothing; a missing directory is passed over without a report.
    for (const char* name : {"", ".", "..", "missing"}) {
        CAPTURE(name);
        RemoveSubDirectoryIfEmpty(parent.get(), name, report);
        CHECK(report.IsEmpty());
    }
    DeleteFileA((scratch / "new\\sub\\keep.txt").c_str());
    RemoveSubDirectoryIfEmpty(parent.get(), "sub", report);
    CHECK(std::string(report) == "Removed the empty directory " + scratch / "new\\sub" + ".");
    // The report alone does not prove the removal, so the disk is asked too.
    CHECK(GetFileAttributesA((scratch / "new\\sub").c_str()) == INVALID_FILE_ATTRIBUTES);
}
