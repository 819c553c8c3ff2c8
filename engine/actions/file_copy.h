// The version-aware copy of one file from the media into its directory: the system's version library finds where
// the file belongs and installs it, expanding compressed sources; each problem it reports (an older source, another
// language or code page, a write-protected, locked or unreadable file, a full disk) is settled by the user in the
// file-problem dialog or, in silent runs, by fixed answers. Also the shared-library reference counts, at most one
// per product, and the self-registration of libraries that ask for it.
#pragma once

#include "foundation/core/text/string.h"

#include <cstdint>

class KVDirectory;
class KVFileDescriptor;
class KVPackage;
class KVRegisterySection;

// What one question of the copy shows: the text, the problem bit, the three paths and the labels to offer.
struct KVFileProblem {
    KVString text;
    std::uint32_t code = 0;
    KVString source;
    KVString destination;
    KVString offered;
    int retryLabels = 0;
    int defaultAnswer = 1;
};

// The answers of the file-problem dialog.
enum KVFileProblemAnswer : int {
    KVAnswerAccept = 1, // accept the difference, or try the error again
    KVAnswerSkip = 2,   // leave the file as it is; any answer other than 1 and 3 means this too
    KVAnswerStop = 3,   // fail the install
};

// What the copy asks of the run and of the user. The engine points these at its options, the file-problem dialog,
// the question box and the progress window; until then a run counts as silent and shows nothing.
struct KVFileCopyHost {
    int (*isSilent)();
    int (*isSkipErrors)();
    int (*askFileProblem)(const KVFileProblem& problem);
    // The question about a file in use; 1 (Yes) skips it.
    int (*askRetryFile)(const KVString& text);
    // The question about a file that could not be deleted; 1 (Yes) deletes it again.
    int (*askDeleteAgain)(const KVString& text);
    void (*showProgressText)(const KVString& text);
    // Paints at once what the progress window holds back, before a copy long enough for someone to read it.
    void (*showWaitingProgress)();
    // A file was skipped or could not be installed as asked.
    void (*setFileWarning)();
    // A new section on the product configuration's "Setup"; null when there is none.
    KVRegisterySection* (*getSetupSection)(int create);
    // The source disks that packages declare: whether the package knows a disk of the name; the folder where the
    // disk holds the file, asking the user for it when it is not found (0 when none was given), while the progress
    // names the file and where it goes, with the file when it was found there (null when it is still to be looked
    // for; the caller gives it back); and forgetting a folder that proved wrong.
    int (*hasDisk)(KVPackage* package, const KVString& name);
    int (*locateDisk)(KVPackage* package, const KVString& name, const KVString& sourceName,
                      const KVString& destinationPath, KVString& folder, KVFileDescriptor*& file);
    void (*forgetDisk)(KVPackage* package, const KVString& name);
    // The folder chooser (empty when cancelled) and the disk prompt: its end code (1 OK, 2 Cancel, other a folder
    // chosen, which goes into the folder).
    KVString (*chooseDirectory)(const KVDirectory* initial, const KVString& title);
    int (*promptForDisk)(const KVString& prompt, KVString& folder);
    // Where the package's product was found on the media: FILE's source when no other is named.
    KVDirectory* (*productSetupDirectory)(KVPackage* package);
};
KVFileCopyHost& Get_FileCopyHost();
// The host with every entry at its silent default.
void ResetFileCopyHost();

// The facts about one result of the version-aware install from which the next move follows.
struct KVCopyFacts {
    std::uint32_t result = 0;
    bool olderAccepted = false;
    bool codePageAccepted = false;
    bool languageAccepted = false;
    bool writeProtectionHandled = false;
    // Exactly one of the two files has a version, and the installed one was written before the offered one.
    bool olderWithoutQuestion = false;
    bool destinationDirectoryReadOnly = false;
    // The destination is the System directory and the Windows directory has no file of that name.
    bool canMoveToWindows = false;
    bool hasTemporaryCopy = false;
    bool skipErrors = false;
};

enum class KVCopyMove {
    Done,
    AcceptOlder,     // take the older source without asking, and go round again
    Ask,             // the file-problem dialog, or its silent answer
    GrowBuffer,      // the temporary-name buffer was too small
    Force,           // only differences that the user accepted are left
    MoveToWindows,   // install into the Windows directory instead
    CopyToTemporary, // the system cannot read the source: copy it beside the destination first
};

struct KVCopyDecision {
    KVCopyMove move = KVCopyMove::Done;
    std::uint32_t problem = 0;
    unsigned short message = 0;
    int retryLabels = 0;
    int defaultAnswer = 1;
    int silentAnswer = KVAnswerStop;
};

KVCopyDecision DecideCopyProblem(const KVCopyFacts& facts);

// Directories are full paths, names plain file names (the source name without the compression mark). Success also
// when the file was skipped; failure when the user stopped or a problem could not be solved.
[[nodiscard]] KVSuccess InstallFile(const KVString& sourceName, const KVString& sourceDirectory,
                                    const KVString& destinationName, const KVString& destinationDirectory);
// The new count; -1 when the registry cannot be written. Counted once per product; never below 0.
std::int16_t AddSharedDllCount(const KVString& path, int delta);
// Takes back every count that the product configuration marks as this product's: for a record that is forgotten
// without a removal, so that the next install of the product does not count the same files twice.
void ReturnSharedDllCounts();
void SelfRegisterFile(const KVString& path);

inline constexpr char kStagingName[] = "~kvsetup.tmp";
inline constexpr char kSourceCopyName[] = "kvsetup.tmp";
