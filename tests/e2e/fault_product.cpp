/*
 * Lays out the media of a small product for a given version and reads back how much of it a run
 * has installed, updated or removed. A file's size stands for its version, so the script, the file
 * contents and the progress counts all draw on one size function. A stage's setup clears the
 * machine through the caller's function, adds the user's files, lays out the media and, for an
 * update or a removal, first runs a whole install. During the run that follows, a caller polls for
 * the fault point, and afterwards it compares the machine's state with that of an undisturbed run.
 */
#include "tests/e2e/fault_product.h"

#include "tests/e2e/engine_road.h"
#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"

#include "platform/win32/handles.h"

#include <doctest/doctest.h>

namespace testing {
namespace {

constexpr char kProductKey[] = "Software\\KelvoraTests\\Faults";
// The same in a script, where a backslash escapes the next character.
constexpr char kProductKeyInScript[] = "Software\\\\KelvoraTests\\\\Faults";
// Installed from the media's first numbered file under this other name. Files() leaves it out, so
// it has no part in the progress counts.
constexpr char kSharedFile[] = "shared.txt";
// Where the family's configuration marks the shared files that the product has counted.
constexpr char kSharedMarksKey[] = "Software\\Kelvora\\Kelvo Configuration\\Setup\\Shared";
constexpr char kUserFile[] = "notes of mine.txt";
constexpr char kUserText[] = "What I wrote beside the product.\r\n";
// The last four of the twelve, file09.txt to file12.txt, go to the document directory.
// Description() and Files() both test for an index above 8 and must keep agreeing, or the counts
// look in the wrong directory.
constexpr int kDocuments = 4;
constexpr int kFileCount = 12;

std::string FileName(int index)
{
    // Cutting off the 1 of the added 100 keeps the leading zero: 7 gives 107, then "07", so
    // file07.txt. This holds for indexes up to 99.
    return "file" + std::to_string(100 + index).substr(1) + ".txt";
}

// Three or four 4 KB pages: big enough for a small drive to fill between two files.
std::size_t FileSize(int version)
{
    // The two sizes must differ, since FilesOf() tells the versions apart by size alone. Every
    // version but 1 gets the larger one.
    return version == 1 ? 9000 : 13000;
}

std::string FileText(int version, int index)
{
    std::string text = "Version " + std::to_string(version) + " of " + FileName(index) + ".\r\n";
    // Dots pad the text to exactly the size that the script declares and that FilesOf() looks for.
    text.resize(FileSize(version), '.');
    return text;
}

std::string Description(int version)
{
    std::string files;
    for (int index = 1; index <= kFileCount; ++index)
        files += "    FILE " + std::to_string(FileSize(version)) + ", Fault disk, " + FileName(index) + ", " +
                 (index > kFileCount - kDocuments ? "DOCUMENT_DIR" : "DEST_DIR") + "\n";
    // A shared file, counted once for the product however often it is installed.
    files += "    FILE " + std::to_string(FileSize(version)) + ", Fault disk, " + FileName(1) + ", DEST_DIR, " +
             kSharedFile + ", , ALWAYS, Y\n";
    // The version goes in twice: version 2 becomes 2.0 for the package and a plain 2 for the
    // registry value that StateOf() reads back.
    return WithCrLf("INSTALLER VERSION = 32\n"
                    "PRODUCT = Kelvora Faults\n"
                    "DISK = Fault disk, files, more, .\n"
                    "\n[Faults]\n"
                    "CLASS = FAULTS\nNAME = Kelvora Faults\nVERSION = " +
                    std::to_string(version) +
                    ".0\nISTOPLEVEL = YES\n"
                    "ACTIONS =\n" +
                    files + "    REGISTER Version, " + std::to_string(version) + ", CONFIG_LONG, HKEY_CURRENT_USER, " +
                    kProductKeyInScript + "\nEND\n");
}

} // namespace

// The stages hold a reference to the product but a copy of prepare, so the product must outlive
// them.
std::vector<FaultStage> FaultStages(const FaultProduct& product, const std::function<void()>& prepare, bool withRemoval)
{
    const auto install = [&product, prepare](int version) {
        prepare();
        product.AddUserFiles();
        product.LayOutMedia(version);
    };
    // An update or a removal has to start from a whole installation, so a setup run without
    // success ends the test here.
    const auto installed = [&product, install](int version) {
        install(version);
        REQUIRE(RunSilently(product.Media(), product.InstallOptions()) == "SUCCESS");
    };
    std::vector<FaultStage> stages = {
        {"install", [install] { install(1); }, product.InstallOptions(), [&product] { return product.FilesOf(1); }},
        {"update",
         [&product, installed] {
             // Version 1 is installed before the media are overwritten with version 2. Every file
             // then has 9000 bytes, and the update's count of 13000-byte files starts at 0.
             installed(1);
             product.LayOutMedia(2);
         },
         product.InstallOptions(), [&product] { return product.FilesOf(2); }},
    };
    // All files are there after this setup, so the count of missing ones rises from 0 to 12 as the
    // removal goes on.
    if (withRemoval)
        stages.push_back({"removal", [installed] { installed(2); }, product.RemoveOptions(),
                          [&product] { return product.FilesMissing(); }});
    return stages;
}

std::vector<int> FaultPoints()
{
    const int files = kFileCount;
    // With twelve files the points are -1, 1, 4, 8, 12, 13 and 14.
    return {-1, 1, files / 3, 2 * files / 3, files, files + 1, files + 2};
}

std::optional<unsigned long long> DescriptionWrittenAt(const FaultProduct& product)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // No value stands for no description, so its first appearance in an install and its
    // disappearance in a removal both differ from the time taken before.
    if (!GetFileAttributesExA(product.DescriptionPath().c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

bool FaultPointReached(const FaultStage& stage, const FaultProduct& product, int point,
                       std::optional<unsigned long long> writtenBefore)
{
    // At least, not exactly, since several files may be done between two polls.
    if (point <= kFileCount)
        return stage.progress() >= point;
    const std::string setUp = product.Destination() + "\\SetUp\\";
    // The new description is written under a temporary name, and where it cannot replace the old one in one step
    // the old one is set aside first.
    const bool underWay = Exists(setUp + "Setup.tmp") || Exists(setUp + "Setup.old");
    // While the old description is set aside, none lies at its path, which already counts as
    // changed. Point 14 therefore also waits until both temporary names are gone, while 13 takes
    // either sign.
    const bool changed = DescriptionWrittenAt(product) != writtenBefore;
    return point == kFileCount + 1 ? underWay || changed : changed && !underWay;
}

std::optional<std::size_t> SizeWithoutOpening(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data.nFileSizeLow;
}

FaultProduct::FaultProduct(std::string media, std::string destination)
    : m_media(std::move(media)), m_destination(std::move(destination))
{
}

void FaultProduct::LayOutMedia(int version) const
{
    WriteBytes(m_media + "\\faults.inb", Description(version));
    for (int index = 1; index <= kFileCount; ++index)
        WriteBytes(m_media + "\\files\\" + FileName(index), FileText(version, index));
}

std::string FaultProduct::InstallOptions() const
{
    return "-d \"" + m_destination + "\"";
}

std::string FaultProduct::RemoveOptions() const
{
    return "-remove";
}

std::vector<std::string> FaultProduct::Files()
{
    std::vector<std::string> files;
    for (int index = 1; index <= kFileCount; ++index)
        files.push_back((index > kFileCount - kDocuments ? "UserDocs\\" : "") + FileName(index));
    return files;
}

int FaultProduct::FilesOf(int version) const
{
    int count = 0;
    for (const std::string& file : Files())
        count += SizeWithoutOpening(m_destination + '\\' + file) == FileSize(version);
    return count;
}

int FaultProduct::FilesMissing() const
{
    int count = 0;
    for (const std::string& file : Files())
        count += !Exists(m_destination + '\\' + file);
    return count;
}

void FaultProduct::AddUserFiles() const
{
    WriteBytes(m_destination + '\\' + kUserFile, kUserText);
    WriteBytes(m_destination + "\\UserDocs\\" + kUserFile, kUserText);
}

bool FaultProduct::UserFilesIntact() const
{
    return ReadBytes(m_destination + '\\' + kUserFile) == kUserText &&
           ReadBytes(m_destination + "\\UserDocs\\" + kUserFile) == kUserText;
}

void FaultProduct::Forget() const
{
    UniqueKey shared;
    // Only this file's own value goes; the key holds the counts of other products' shared files
    // too.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_SET_VALUE, shared.Receive()) == ERROR_SUCCESS)
        RegDeleteValueA(shared.Get(), (m_destination + '\\' + kSharedFile).c_str());
    RemoveTree(m_destination);
    DeleteKeyTree(HKEY_CURRENT_USER, kProductKey);
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kFamilyKey);
    // Without an old status file, a status found after the next run can only be that run's.
    DeleteFileA(StatusFilePath().c_str());
}

FaultState StateOf(const FaultProduct& product)
{
    FaultState state;
    if (Exists(product.Destination()))
        state.tree = ListTree(product.Destination());
    const std::string description = ReadBytes(product.DescriptionPath());
    const std::size_t at = description.find("INSTALL DATE = ");
    // A date line without its line end counts as torn too. Otherwise the line is cut out with its
    // CR and LF, so runs at different times compare equal.
    const std::size_t end = at == std::string::npos ? at : description.find("\r\n", at);
    if (end != std::string::npos)
        state.description = description.substr(0, at) + description.substr(end + 2);
    else if (!description.empty())
        state.description = "torn";
    if (const auto version = ReadDword(HKEY_CURRENT_USER, kProductKey, "Version"))
        state.version = *version;
    state.configured = KeyExists(HKEY_LOCAL_MACHINE, kFamilyKey);
    state.sharedCount =
        ReadDword(HKEY_LOCAL_MACHINE, kSharedDllsKey, product.Destination() + '\\' + kSharedFile).value_or(0);
    UniqueKey marks;
    // Asks only whether the value is there, not what it holds.
    state.sharedMarked =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedMarksKey, 0, KEY_READ, marks.Receive()) == ERROR_SUCCESS &&
        RegQueryValueExA(marks.Get(), (product.Destination() + '\\' + kSharedFile).c_str(), nullptr, nullptr, nullptr,
                         nullptr) == ERROR_SUCCESS;
    return state;
}

std::ostream& operator<<(std::ostream& stream, const FaultState& state)
{
    stream << "{";
    for (const std::string& entry : state.tree)
        stream << entry << ' ';
    // The description appears only by its length, to keep a failure's message short.
    stream << "| version " << (state.version ? std::to_string(*state.version) : "none")
           << (state.configured ? " | configured | " : " | not configured | ") << "shared count " << state.sharedCount
           << (state.sharedMarked ? " (marked)" : "") << " | " << state.description.size() << " bytes of description}";
    return stream;
}

std::string RunSilently(const std::string& media, const std::string& options)
{
    const EngineRun run = RunEngine("-apppath \"" + media + "\" -lang en -s " + options);
    REQUIRE(run.exitCode);
    // The exit code does not tell how the job went: a failed job also ends with 0, so the caller
    // has to judge the returned status.
    CHECK(*run.exitCode == 0);
    return JobStatus();
}

std::string RunSetupSilently(const std::string& media, const std::string& options)
{
    LauncherRun run(media + "\\setup.exe", "/S " + options, media);
    CHECK(run.Wait() == 0u);
    CHECK(WaitUntil(NoLauncherLeft));
    return JobStatus();
}

} // namespace testing
