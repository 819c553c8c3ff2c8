// Descriptions that are missing, malformed, cut short, cyclic or damaged at random: a silent run ends by itself
// without a box or a crash and says FAILED, or it makes a sound installation.
#include "tests/e2e/engine_road.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using testing::ReadBytes;

constexpr char kHeader[] = "INSTALLER VERSION = 32\nPRODUCT = Kelvora Bad\nDISK = Bad disk, files, more, .\n";

// A top-level package that installs one file, with the lines given in place of its PACKAGE line.
std::string Product(const std::string& header, const std::string& packageLines)
{
    return header + R"(
[Main]
CLASS = MAIN
NAME = Main
VERSION = 1.0
ISTOPLEVEL = YES
ACTIONS =
    FILE 20, Bad disk, main.txt, DEST_DIR
)" + packageLines +
           R"(END

[Part]
CLASS = PART
NAME = Part
VERSION = 1.0
ACTIONS =
    FILE 20, Bad disk, part.txt, DEST_DIR
    PACKAGE MAIN
END
)";
}

constexpr char kMainText[] = "The main file.\r\n";
constexpr char kPartText[] = "A part.\r\n";

// One silent install of the files given, laid out as media, and its job status; the machine is reset before and
// after.
std::string Install(const std::vector<std::pair<std::string, std::string>>& files)
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string dest = scratch / "Bad";
    testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    testing::WriteBytes(media + "\\files\\main.txt", kMainText);
    testing::WriteBytes(media + "\\files\\part.txt", kPartText);
    for (const auto& [name, bytes] : files)
        testing::WriteBytes(media + '\\' + name, bytes);
    DeleteFileA(testing::StatusFilePath().c_str());

    const testing::EngineRun run = testing::RunEngine("-apppath \"" + media + "\" -lang en -s -d \"" + dest + "\"");
    REQUIRE(run.exitCode);
    CHECK(*run.exitCode == 0);
    const std::string status = testing::JobStatus();
    if (status == "SUCCESS") {
        // Sound: the installation is on record, and what it installed came whole from the media.
        CHECK(testing::Exists(dest + "\\SetUp\\Setup.inb"));
        for (const auto& [name, text] : {std::pair{"\\main.txt", kMainText}, std::pair{"\\part.txt", kPartText}}) {
            if (testing::Exists(dest + name))
                CHECK(ReadBytes(dest + name) == text);
        }
    } else {
        CHECK(status == "FAILED");
    }
    testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    return status;
}

} // namespace

TEST_CASE("a malformed, short or cyclic description fails or installs soundly, and always ends")
{
    const std::string sound = Product(kHeader, "    PACKAGE PART\n");
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* status;
    } cases[] = {
        {"an empty description", {{"bad.inb", ""}}, "FAILED"},
        {"a description of three bytes", {{"bad.inb", "INS"}}, "FAILED"},
        {"a FILE line with too few arguments",
         {{"bad.inb", testing::WithCrLf(Product(kHeader, "    FILE 20, Bad disk\n"))}},
         "FAILED"},
        {"a FILE line without its destination directory",
         {{"bad.inb", testing::WithCrLf(Product(kHeader, "    FILE 20, Bad disk, part.txt\n"))}},
         "FAILED"},
        {"a list left open",
         {{"bad.inb", testing::WithCrLf(std::string(kHeader) + "[Main]\nCLASS = MAIN\nACTIONS =\n")}},
         "FAILED"},
        {"a binary description cut in its first record",
         {{"bad.inb", std::string("\x04\x03\x02\x01\x00\x03"
                                  "AB",
                                  8)}},
         "FAILED"},
        {"a binary description of its mark alone", {{"bad.inb", std::string("\x04\x03\x02\x01", 4)}}, "FAILED"},
        {"bare directives", {{"bad.inb", testing::WithCrLf("#include\n#define\n#ifdef\n#endif\n" + sound)}}, "SUCCESS"},
        // A section without a name is recorded up to its end, which never comes: nothing is left to read.
        {"a bare section", {{"bad.inb", testing::WithCrLf("#section\n" + sound)}}, "FAILED"},
        // Each package names the other, and one names itself.
        {"cyclic packages", {{"bad.inb", testing::WithCrLf(sound)}}, "SUCCESS"},
        {"a package that names itself",
         {{"bad.inb", testing::WithCrLf(Product(kHeader, "    PACKAGE MAIN\n"))}},
         "SUCCESS"},
        {"files that include each other",
         {{"bad.inb", testing::WithCrLf("#include other.inc\n" + sound)},
          {"other.inc", testing::WithCrLf("#include bad.inb\n#include other.inc\n")}},
         "SUCCESS"},
        {"a section that includes itself",
         {{"bad.inb",
           testing::WithCrLf("#section loop\n; a line\n#include section loop\n#end\n#include section loop\n" + sound)}},
         "SUCCESS"},
        {"variables that refer to each other and to themselves",
         {{"bad.inb",
           testing::WithCrLf(Product(std::string(kHeader) + "LOOP_A = $LOOP_B$\nLOOP_B = $LOOP_A$\nSELF = x$SELF$\n",
                                     "    SET SEEN, $LOOP_A$$SELF$\n    PACKAGE PART\n"))}},
         "SUCCESS"},
    };
    for (const auto& [what, files, status] : cases) {
        CAPTURE(std::string(what));
        CHECK(Install(files) == status);
    }
}

TEST_CASE("a description damaged at random fails or installs soundly, and always ends")
{
    const std::string sound = testing::WithCrLf(Product(kHeader, "    PACKAGE PART\n"));
    // Bytes that mean something to the reader are more likely to find a fault than any byte.
    const std::string telling = "\r\n\",\\$#=[]() ;\x00\xff";
    std::mt19937 random(20261229);
    int succeeded = 0;
    for (int round = 0; round < 24; ++round) {
        std::string damaged = sound;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int change = 0; change < changes; ++change) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0:
                damaged[at] = telling[random() % telling.size()];
                break;
            case 1:
                damaged[at] = static_cast<char>(random() % 256);
                break;
            default:
                damaged.erase(at, 1 + random() % 40);
                break;
            }
        }
        CAPTURE(round);
        CAPTURE(damaged);
        if (Install({{"bad.inb", damaged}}) == "SUCCESS")
            ++succeeded;
    }
    // The damage does not stop every install: the rounds reach the actions too.
    CHECK(succeeded > 0);
}
