// The main road of the built engine, judged by what it leaves on the machine: a silent install of a product of
// linked packages, an update in place from the next version of its media, and the removal that takes the product
// away and leaves what the user added.
#include "tests/e2e/engine_road.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

using testing::ReadBytes;

constexpr char kRoadKey[] = "Software\\KelvoraTests\\Road";
// The description never names this key, yet the test expects it after the install: it is the trace
// of the library that registers itself.
constexpr char kRegisteredKey[] = "Software\\KelvoraTests\\Registered";
constexpr char kConfigurationKey[] = "Software\\Kelvora\\Kelvo Configuration";

// A product in a description and a list file: the top-level package links the core, which the description holds,
// and the documents, which the list file adds. The files are a plain text, a library compressed on the media, a
// long-named document, a shared library and one that registers itself.
std::string Description(int version)
{
    // The number fills two places: version 2 gives (ROAD_VERSION) the value 2.0, which both
    // packages here take as their version, and it is the plain 2 that REGISTER writes. The doubled
    // backslashes stand in a raw string, so the script really contains both.
    return testing::WithCrLf(std::string(R"(; The road product.
#define (ROAD_VERSION) )") + std::to_string(version) +
                             R"(.0
INSTALLER VERSION = 32
PRODUCT = Kelvora Road
DISK = Road disk, files, more, .
ROAD_KEY = Software\\KelvoraTests\\Road

[Road]
CLASS = ROAD
NAME = Kelvora Road
VERSION = (ROAD_VERSION)
ISTOPLEVEL = YES
ACTIONS =
    PACKAGE ROAD_CORE
    PACKAGE ROAD_DOCS
END

[Core]
CLASS = ROAD_CORE
NAME = Core
VERSION = (ROAD_VERSION)
USER ENTITY = NO
ACTIONS =
    FILE 40, Road disk, plain.txt, DEST_DIR
    FILE 300000, Road disk, kvimsgen.dll, DEST_DIR, road.dll
    FILE 9000, Road disk, kvver1.dll, DEST_DIR, kvshared.dll, , ALWAYS, Y
    FILE 9000, Road disk, kvver2.dll, DEST_DIR, kvselfreg.dll
    REGISTER Version, )" + std::to_string(version) +
                             R"(, CONFIG_LONG, HKEY_CURRENT_USER, $ROAD_KEY$
END
)");
}

std::string ListFile()
{
    // Takes no version: the documents stay at 1.0 while the two other packages move on, and
    // ExpectedDescription() counts on that.
    return testing::WithCrLf(R"(INSTALLER VERSION = 32

[Documents]
CLASS = ROAD_DOCS
NAME = Documents
VERSION = 1.0
ACTIONS =
    FILE 30, Road disk, long name document.txt, DOCUMENT_DIR
END
)");
}

std::string PlainText(int version)
{
    // The one installed file whose content changes with the version, so plain.txt shows which
    // version a run has put there.
    return "The plain text of version " + std::to_string(version) + ".\r\n";
}

void LayOutMedia(const std::string& media, int version)
{
    // Both versions use the same names, so a second call turns the media into the next version in
    // place. The media's path stays the same, and with it the source paths in the log.
    testing::WriteBytes(media + "\\road.inb", Description(version));
    testing::WriteBytes(media + "\\road.lst", ListFile());
    testing::WriteBytes(media + "\\files\\plain.txt", PlainText(version));
    testing::WriteBytes(media + "\\files\\long name document.txt", "A document with a long name.\r\n");
    // Made by the build's compressor from the message library.
    testing::WriteBytes(media + "\\files\\kvimsgen.dl_",
                        ReadBytes(testing::TestsDirectory() + "\\media\\kvimsgen.dl_"));
    testing::WriteBytes(media + "\\files\\kvver1.dll", ReadBytes(testing::TestsDirectory() + "\\kvver1.dll"));
    testing::WriteBytes(media + "\\files\\kvver2.dll", ReadBytes(testing::TestsDirectory() + "\\kvver2.dll"));
}

std::string Run(const std::string& media, const std::string& options)
{
    // Returns the job status instead of checking it, because the last removal is meant to fail.
    // The exit code has to be 0 even then.
    const testing::EngineRun run = testing::RunEngine("-apppath \"" + media + "\" -lang en -s " + options);
    REQUIRE(run.exitCode);
    CHECK(*run.exitCode == 0);
    return testing::JobStatus();
}

std::string TempDirectory()
{
    char path[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, path);
    return path;
}

// The installed description without its date line, which changes with every run.
std::string WithoutDate(const std::string& description)
{
    const std::size_t at = description.find("INSTALL DATE = ");
    // A description without a date line ends the test here, as there would be nothing to cut out.
    REQUIRE(at != std::string::npos);
    // The 2 skips the CR and LF, so the whole line goes and the next one moves up.
    return description.substr(0, at) + description.substr(description.find("\r\n", at) + 2);
}

// What the engine should write back, which is not the source text. The defined version is replaced
// by its value, but $ROAD_KEY$ stays as a reference with its own line above. Parameters are
// quoted, an omitted one in the middle becomes an empty pair of quotes, section names are blank,
// and each package is marked as installed. The package from the list file follows the others in
// the same text, and INSTALL SERVER names the media of the run.
std::string ExpectedDescription(const std::string& media, int version)
{
    const std::string v = std::to_string(version) + ".0";
    return testing::WithCrLf("INSTALLER VERSION = 32\n"
                             "INSTALL SERVER = " +
                             media +
                             "\n"
                             "SHARE = NO\n"
                             "ROAD_KEY = Software\\\\KelvoraTests\\\\Road\n"
                             "DISK =  \"Road disk\",\"files\",\"more\",\".\"\n"
                             "\n[   ]\n"
                             "CLASS = ROAD\nNAME = Kelvora Road\nVERSION = " +
                             v +
                             "\nISTOPLEVEL = YES\nINSTALLED = YES\n"
                             "ACTIONS = \n"
                             "PACKAGE \"ROAD_CORE\"\nPACKAGE \"ROAD_DOCS\"\nEND\n"
                             "\n[   ]\n"
                             "CLASS = ROAD_CORE\nNAME = Core\nVERSION = " +
                             v +
                             "\nINSTALLED = YES\nUSER ENTITY = NO\n"
                             "ACTIONS = \n"
                             "FILE \"40\",\"Road disk\",\"plain.txt\",\"DEST_DIR\"\n"
                             "FILE \"300000\",\"Road disk\",\"kvimsgen.dll\",\"DEST_DIR\",\"road.dll\"\n"
                             "FILE \"9000\",\"Road disk\",\"kvver1.dll\",\"DEST_DIR\",\"kvshared.dll\",\"\",\"ALWAYS\","
                             "\"Y\"\n"
                             "FILE \"9000\",\"Road disk\",\"kvver2.dll\",\"DEST_DIR\",\"kvselfreg.dll\"\n"
                             "REGISTER \"Version\",\"" +
                             std::to_string(version) +
                             "\",\"CONFIG_LONG\",\"HKEY_CURRENT_USER\",\"$ROAD_KEY$\"\n"
                             "END\n"
                             "\n[   ]\n"
                             "CLASS = ROAD_DOCS\nNAME = Documents\nVERSION = 1.0\nINSTALLED = YES\n"
                             "ACTIONS = \n"
                             "FILE \"30\",\"Road disk\",\"long name document.txt\",\"DOCUMENT_DIR\"\n"
                             "END\n");
}

// The trailing backslash is how ListTree() marks a directory. Eight of these ten hold no file
// after the install, but they are expected all the same.
const std::vector<std::string> kDirectories = {"Help\\",   "Language\\", "LocData\\",  "Scripts\\",  "SetUp\\",
                                               "ShData\\", "Template\\", "Universe\\", "UserDocs\\", "UserLibs\\"};

std::vector<std::string> InstalledTree()
{
    std::vector<std::string> tree = kDirectories;
    tree.insert(tree.end(), {"SetUp\\Setup.inb", "SetUp\\Setup.log", "UserDocs\\long name document.txt",
                             "kvselfreg.dll", "kvshared.dll", "plain.txt", "road.dll"});
    // The lists are compared entry by entry, so the order matters. Sorting goes by character code,
    // with capitals before small letters: UserLibs comes before kvselfreg.dll.
    std::sort(tree.begin(), tree.end());
    return tree;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search goes on one character after each hit, so overlapping occurrences would count as
    // well.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

// One installation goes through all the steps, and each step builds on the one before: the update
// needs the first install, its checks need the first log, and the removal is judged by the files
// added in between. That is why the runs themselves use REQUIRE, while most checks of their
// results use CHECK and let the test go on.
TEST_CASE("a silent install, an update in place and a removal that keeps what the user added")
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string dest = scratch / "Road";
    const std::string shared = dest + "\\kvshared.dll";
    // A key left by an earlier test run would satisfy the check for self-registration even if this
    // install registered nothing.
    testing::DeleteKeyTree(HKEY_CURRENT_USER, kRegisteredKey);
    // Taken before the first run and compared after each of the three successful ones: the engine
    // must leave nothing behind in the temporary directory. Anything else that writes there
    // meanwhile would fail the test too.
    const std::vector<std::string> temporaryBefore = testing::ListTree(TempDirectory());

    LayOutMedia(media, 1);
    REQUIRE(Run(media, "-d \"" + dest + "\"") == "SUCCESS");
    CHECK(ReadBytes(testing::StatusFilePath()).find("Value=\"Completed Successfully\"") != std::string::npos);

    CHECK(testing::ListTree(dest) == InstalledTree());
    CHECK(ReadBytes(dest + "\\plain.txt") == PlainText(1));
    // Compared with the library in the bin directory, not with the file on the media, which is
    // compressed.
    CHECK(ReadBytes(dest + "\\road.dll") == ReadBytes(testing::BinDirectory() + "\\kvimsgen.dll"));
    CHECK(ReadBytes(dest + "\\UserDocs\\long name document.txt") ==
          ReadBytes(media + "\\files\\long name document.txt"));
    CHECK(ReadBytes(shared) == ReadBytes(testing::TestsDirectory() + "\\kvver1.dll"));
    CHECK(ReadBytes(dest + "\\kvselfreg.dll") == ReadBytes(testing::TestsDirectory() + "\\kvver2.dll"));
    CHECK(testing::ListTree(TempDirectory()) == temporaryBefore);

    CHECK(WithoutDate(ReadBytes(dest + "\\SetUp\\Setup.inb")) == ExpectedDescription(media, 1));
    // Kept for the update, whose log has to begin with exactly this text.
    const std::string log = ReadBytes(dest + "\\SetUp\\Setup.log");
    // The log names the source as the description does, so the compressed library appears as
    // kvimsgen.dll and not under its name on the media. The target is the installed name,
    // road.dll.
    for (const std::string& copied :
         {media + "\\files\\plain.txt to " + dest + "\\plain.txt",
          media + "\\files\\kvimsgen.dll to " + dest + "\\road.dll",
          media + "\\files\\long name document.txt to " + dest + "\\UserDocs\\long name document.txt"}) {
        CAPTURE(copied);
        CHECK(log.find("Copied " + copied + ".\r\n") != std::string::npos);
    }
    CHECK(log.find("Created the directory " + dest + ".\r\n") != std::string::npos);
    // Seven characters: the full stop of the last entry, its line end and two empty lines, which
    // close the section of a run.
    CHECK(log.substr(log.size() - 7) == ".\r\n\r\n\r\n");

    CHECK(testing::ReadDword(HKEY_CURRENT_USER, kRoadKey, "Version") == 1u);
    // The value's name is the full path of the shared file, and its number is the count.
    CHECK(testing::ReadDword(HKEY_LOCAL_MACHINE, testing::kSharedDllsKey, shared) == 1u);
    CHECK(testing::KeyExists(HKEY_CURRENT_USER, kRegisteredKey));
    const std::string directories = std::string(kConfigurationKey) + "\\General\\Directories\\";
    // The installation's root is recorded under the last part of the destination's path, here
    // Road.
    CHECK(testing::ReadString(HKEY_LOCAL_MACHINE, directories + "Local Kelvo", "Name") == "Road");
    CHECK(testing::ReadString(HKEY_LOCAL_MACHINE, directories + "SetUp", "Name") == "SetUp");
    // Follows from the -lang en that Run() passes.
    CHECK(testing::ReadString(HKEY_LOCAL_MACHINE, std::string(kConfigurationKey) + "\\General\\Language Settings",
                              "ShortName") == "EN");
    CHECK(testing::ReadString(HKEY_LOCAL_MACHINE, std::string(kConfigurationKey) + "\\Security", "Installation") ==
          "Local");

    // What the user adds is no part of the product.
    testing::WriteBytes(dest + "\\notes.txt", "mine\r\n");
    // One file lies in the root and one in a document directory that the product made, so the
    // removal has to spare that directory as well.
    testing::WriteBytes(dest + "\\UserDocs\\mine.txt", "mine too\r\n");

    // The next version updates the installation where it is, whatever destination the command line names.
    const std::string elsewhere = scratch / "Elsewhere";
    LayOutMedia(media, 2);
    REQUIRE(Run(media, "-d \"" + elsewhere + "\"") == "SUCCESS");
    // The other destination must not even be created.
    CHECK_FALSE(testing::Exists(elsewhere));
    CHECK(ReadBytes(dest + "\\plain.txt") == PlainText(2));
    CHECK(WithoutDate(ReadBytes(dest + "\\SetUp\\Setup.inb")) == ExpectedDescription(media, 2));
    CHECK(testing::ReadDword(HKEY_CURRENT_USER, kRoadKey, "Version") == 2u);
    // One product counts a shared file once, however often it installs it.
    CHECK(testing::ReadDword(HKEY_LOCAL_MACHINE, testing::kSharedDllsKey, shared) == 1u);
    const std::string twice = ReadBytes(dest + "\\SetUp\\Setup.log");
    // A search backwards from position 0 can only match at the very start, so this says that the
    // update added to the log and kept the old text.
    CHECK(twice.rfind(log, 0) == 0);
    // One copy for each run. The source path is the same both times because the media were changed
    // in place.
    CHECK(Count(twice, "Copied " + media + "\\files\\plain.txt") == 2);
    CHECK(testing::ListTree(TempDirectory()) == temporaryBefore);

    REQUIRE(Run(media, "-remove") == "SUCCESS");
    // A shared library stays for the other products that may use it; only this product's count goes.
    const std::vector<std::string> left = {"UserDocs\\", "UserDocs\\mine.txt", "kvshared.dll", "notes.txt"};
    CHECK(testing::ListTree(dest) == left);
    CHECK(ReadBytes(dest + "\\notes.txt") == "mine\r\n");
    CHECK_FALSE(testing::KeyExists(HKEY_CURRENT_USER, kRoadKey));
    // The value itself has to be gone: a count of 0 left behind would still be a value and fail
    // this check.
    CHECK_FALSE(testing::ReadDword(HKEY_LOCAL_MACHINE, testing::kSharedDllsKey, shared));
    // The whole family key goes, as this was the only product installed under it.
    CHECK_FALSE(testing::KeyExists(HKEY_LOCAL_MACHINE, testing::kFamilyKey));
    CHECK(testing::ListTree(TempDirectory()) == temporaryBefore);

    // With nothing installed any more, a second removal has nothing to do and says so.
    CHECK(Run(media, "-remove") == "FAILED");
    // The failed removal must not touch what the first one left.
    CHECK(testing::ListTree(dest) == left);
}
