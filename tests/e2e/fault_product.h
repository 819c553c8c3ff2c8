// A small product for the tests that interrupt the engine: a dozen files in two directories, a shared file and a
// registry value, in two versions whose files differ in size, so that how far a run has got shows in the
// destination's file sizes alone, without opening a file that the engine may be writing.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testing {

class FaultProduct {
public:
    // The media in the given directory, the installation in the destination.
    FaultProduct(std::string media, std::string destination);

    void LayOutMedia(int version) const;
    // The options of a silent install or update into the destination, and of a removal.
    std::string InstallOptions() const;
    std::string RemoveOptions() const;

    // The product's files in the destination, relative to it.
    static std::vector<std::string> Files();
    // How many of them lie there with the size of the given version, and how many are missing.
    int FilesOf(int version) const;
    int FilesMissing() const;

    // A file of the user's beside the product's, and whether it is still there as it was written.
    void AddUserFiles() const;
    bool UserFilesIntact() const;

    // Takes a machine that holds none of this product: no installation, record or earlier job status.
    void Forget() const;

    const std::string& Media() const { return m_media; }
    const std::string& Destination() const { return m_destination; }
    std::string DescriptionPath() const { return m_destination + "\\SetUp\\Setup.inb"; }

private:
    std::string m_media, m_destination;
};

// What a run leaves of the product: the files below the destination, the installed description without its date
// line (empty when there is none, "torn" when it has no date line), the version in the registry, whether the
// family's configuration, which records the installation, is there, the count of the product's shared file, and
// whether the configuration marks that count as the product's.
struct FaultState {
    std::vector<std::string> tree;
    std::string description;
    std::optional<unsigned long> version;
    bool configured = false;
    unsigned long sharedCount = 0;
    bool sharedMarked = false;

    bool operator==(const FaultState&) const = default;
};

FaultState StateOf(const FaultProduct& product);
// For the tests' reports: the tree, the version and how the description begins.
std::ostream& operator<<(std::ostream& stream, const FaultState& state);

// One kind of run that a fault is made to strike.
struct FaultStage {
    const char* name;
    // Brings the machine to where the stage starts, with the user's files in place.
    std::function<void()> setUp;
    std::string options;
    // How many of the product's files the run has dealt with so far.
    std::function<int()> progress;
};
// The install of version 1, its update to version 2 and, with the removal, the removal of version 2; each stage
// first has prepare take the machine back to no installation.
std::vector<FaultStage> FaultStages(const FaultProduct& product, const std::function<void()>& prepare,
                                    bool withRemoval);

// Where within a run a fault strikes: -1 at its start, n once n of the product's files have been dealt with, and
// past the files, once the installed description is being replaced or removed, and once that is done.
std::vector<int> FaultPoints();
// The installed description's last write, taken before a run.
std::optional<unsigned long long> DescriptionWrittenAt(const FaultProduct& product);
// Whether a run of the stage has got as far as a point of the files or the description; the description's write
// time from before the run tells when it has changed.
bool FaultPointReached(const FaultStage& stage, const FaultProduct& product, int point,
                       std::optional<unsigned long long> writtenBefore);

// The size of a file, found without opening it, so that a file that the engine is about to write stays free for it.
std::optional<std::size_t> SizeWithoutOpening(const std::string& path);

// The silent run's job status, written anew by the engine or not at all.
std::string RunSilently(const std::string& media, const std::string& options);
// The same through the launcher on the media, as a user or a management tool starts it; the media must hold the
// real engine (LauncherMedia::UseRealEngine).
std::string RunSetupSilently(const std::string& media, const std::string& options);

} // namespace testing
