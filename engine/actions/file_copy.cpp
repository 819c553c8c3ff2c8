/*
 * Copies one file of a package through the Windows version library, keeps the system's count of
 * shared files and calls the self-registration entry of a library. InstallFile attempts the
 * install in a loop: DecideCopyProblem turns the result bits into one move, InstallFile carries it
 * out or puts the question to the host, notes the answer in the facts and tries again. Questions,
 * progress and the setup section go through the callbacks of one global host, which falls back to
 * silent answers. The shared counts lie in the registry, while marks in the setup section record
 * which files this product counted, so that ReturnSharedDllCounts can give them back.
 */
#include "engine/actions/file_copy.h"

#include "config/common/registery_section.h"
#include "engine/actions/file_details.h"
#include "engine/actions/file_names.h"
#include "engine/actions/setup_action.h"
#include "engine/core/setup_context.h"
#include "foundation/services/files/file_primitives.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file of this size or more takes long enough to copy that the progress must name it before the copy begins.
constexpr DWORD kLongCopyBytes = 1024 * 1024;

// Subsection of the setup section with one binary field for each file this product has counted;
// the field name is the path.
constexpr char kSharedSection[] = "Shared";
constexpr char kVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr char kSharedDllsKey[] = "SharedDLLs";
// Result bits of the install that end the copy unless the user settles them.
constexpr std::uint32_t kHardBits = 0x3FF40;

// From here to SourceFolder come the default callbacks that ResetFileCopyHost installs. Answering
// 1 here makes InstallFile take the silent answer of a decision instead of calling askFileProblem
// or askRetryFile.
int Silent()
{
    return 1;
}
// With 0, an unsettled copy error in a silent run gets the answer stop, so InstallFile returns 0
// instead of skipping the file.
int NoSkip()
{
    return 0;
}
int SkipProblem(const KVFileProblem&)
{
    return KVAnswerSkip;
}
int DoNotSkip(const KVString&)
{
    return 0;
}
void NoText(const KVString&) {}
void NothingWaits() {}
void NoWarning() {}
// Without a section AddSharedDllCount cannot see any marks: an install then raises the count each
// time, a removal lowers it without asking who counted, and ReturnSharedDllCounts does nothing.
KVRegisterySection* NoSection(int)
{
    return nullptr;
}

int NoDisk(KVPackage*, const KVString&)
{
    return 0;
}
int NoFolder(KVPackage*, const KVString&, const KVString&, const KVString&, KVString&, KVFileDescriptor*&)
{
    return 0;
}
void NoForget(KVPackage*, const KVString&) {}
KVString NoChoice(const KVDirectory*, const KVString&)
{
    return KVString();
}
int CancelPrompt(const KVString&, KVString&)
{
    return 2;
}
// The media folder that the start-up records.
KVDirectory* SourceFolder(KVPackage*)
{
    KVVariable* value = nullptr;
    const KVSetupContext* context = Get_SetupContext();
    // The kind must be tested before the cast below, which is unchecked.
    if (!context || !context->GetVariableValue("SOURCE_DIR", &value) || value->GetKind() != KVVariableDirectory)
        return nullptr;
    const KVDirectory* folder = static_cast<KVDirectoryVariable*>(value)->GetDirectory();
    return folder ? Get_FileSystem()->CreateKVDirectory(*folder) : nullptr;
}

// Shared by the whole program. It starts zeroed, and the unset isSilent is what tells
// Get_FileCopyHost to fill in the defaults.
KVFileCopyHost g_host;

// Adds the separator only where it is missing: "C:\" and "C:" both give "C:\A.DLL" for "A.DLL". An
// empty directory gives "\A.DLL", the root of the current drive.
std::string Join(std::string directory, const std::string& name)
{
    if (directory.empty() || directory.back() != '\\')
        directory += '\\';
    return directory + name;
}

// Stops at three characters so that a root keeps its backslash: "C:\WINDOWS\" becomes
// "C:\WINDOWS", but "C:\" stays, since "C:" would mean the current directory of that drive.
std::string WithoutFinalBackslash(std::string path)
{
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

// Compares the text only, ignoring case and a final backslash. A short alias and the long name of
// the same file count as different, which the renaming at the end of InstallFile relies on.
bool SamePath(const std::string& a, const std::string& b)
{
    const std::string x = WithoutFinalBackslash(a);
    const std::string y = WithoutFinalBackslash(b);
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x.c_str(), -1, y.c_str(), -1) == CSTR_EQUAL;
}

// True for directories as well; a path whose attributes cannot be read counts as absent.
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsDirectory()
{
    char buffer[MAX_PATH] = {};
    GetWindowsDirectoryA(buffer, MAX_PATH);
    return buffer;
}

std::string SystemDirectory()
{
    char buffer[MAX_PATH] = {};
    GetSystemDirectoryA(buffer, MAX_PATH);
    return buffer;
}

// The name of a temporary file that the system reports; it may come with a leading backslash.
std::string TemporaryName(const std::vector<char>& buffer)
{
    std::string name(buffer.data());
    while (!name.empty() && name.front() == '\\')
        name.erase(0, 1);
    return name;
}

// Whether copying the file takes long enough for someone to read what the progress says meanwhile.
bool IsLongCopy(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
           (data.nFileSizeHigh != 0 || data.nFileSizeLow >= kLongCopyBytes);
}

// The zeroed structure gives a file that cannot be read a time of zero, which CompareFileTime
// ranks before any real one.
FILETIME LastWrite(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The overloads differ only in how many texts they pass on, so a message that gains or loses a
// placeholder needs its callers changed too.
KVString Formatted(unsigned short message, const KVString& a)
{
    KVString format;
    LoadMessageText(message, format);
    KVString text;
    text.SPrintf(format, a);
    return text;
}

KVString Formatted(unsigned short message, const KVString& a, const KVString& b)
{
    KVString format;
    LoadMessageText(message, format);
    KVString text;
    text.SPrintf(format, a, b);
    return text;
}

KVString Formatted(unsigned short message, const KVString& a, const KVString& b, const KVString& c)
{
    KVString format;
    LoadMessageText(message, format);
    KVString text;
    text.SPrintf(format, a, b, c);
    return text;
}

// The question of one decision, with the texts its message asks for.
KVFileProblem DescribeProblem(const KVCopyDecision& decision, const std::string& sourcePath,
                              const std::string& destinationPath, const std::string& destinationDir,
                              const std::string& offered)
{
    KVFileProblem problem;
    const KVString destination(destinationPath.c_str());
    if (decision.message == MSG_OTHER_CODE_PAGE || decision.message == MSG_OTHER_LANGUAGE) {
        // Both questions show the installed file against the offered one, so each takes three
        // texts: the path and the two lists of names. The function is chosen here because only the
        // source of the names differs.
        const auto names = decision.message == MSG_OTHER_CODE_PAGE ? GetFileCharsetNames : GetFileLanguageNames;
        KVString installed;
        KVString offeredNames;
        names(destination, installed);
        names(offered.c_str(), offeredNames);
        problem.text = Formatted(decision.message, destination, installed, offeredNames);
    } else if (decision.message == MSG_TARGET_READ_ONLY) {
        problem.text = Formatted(decision.message, destination, destinationDir.c_str());
    } else {
        problem.text = Formatted(decision.message, destination);
    }
    problem.code = decision.problem;
    problem.source = sourcePath.c_str();
    problem.destination = destination;
    problem.offered = offered.c_str();
    problem.retryLabels = decision.retryLabels;
    problem.defaultAnswer = decision.defaultAnswer;
    return problem;
}

// The version library's declarations take texts that it does not change as writable.
char* Writable(const std::string& text)
{
    return const_cast<char*>(text.c_str());
}

// The temporary files in a directory.
std::vector<std::string> TemporariesIn(const std::string& directory)
{
    // A search that finds nothing or fails gives an empty list.
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const UniqueSearch search(FindFirstFileA(Join(directory, "*.tmp").c_str(), &entry));
    for (bool more = static_cast<bool>(search); more; more = FindNextFileA(search.Get(), &entry)) {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(entry.cFileName);
    }
    return names;
}

// Ignores case, because the same file may be reported in another case than the one it was created
// with.
bool HoldsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& other) { return lstrcmpiA(other.c_str(), name.c_str()) == 0; });
}

// Removes the temporary files that appeared in a directory during one install and that nobody named: the system's
// install can give up on a copy half-way, for want of space above all, and leave the file it was writing without
// handing its name back. What was there before the install belongs to others, and the files this copy uses itself
// are kept.
void RemoveUnnamedTemporaries(const std::string& directory, const std::vector<std::string>& before,
                              const std::vector<std::string>& kept)
{
    for (const std::string& name : TemporariesIn(directory)) {
        if (!HoldsName(before, name) && !HoldsName(kept, name))
            DeleteFileA(Join(directory, name).c_str());
    }
}

// One call of the system's install; the temporary-name buffer grows when the system asks for more.
struct Installer {
    DWORD Call(DWORD flags, const std::string& source, const std::string& destination, const std::string& sourceDir,
               const std::string& destinationDir, const std::string& currentDir, std::vector<char>& buffer)
    {
        // This must be listed before the call: a temporary file missing from the list and present
        // afterwards is taken for one the call left behind, and deleted.
        const std::vector<std::string> before = TemporariesIn(destinationDir);
        UINT length = static_cast<UINT>(buffer.size());
        // The buffers are used again on later passes. Clearing the first character keeps a caller
        // from taking the name of an earlier call for a new one.
        buffer[0] = 0;
        const DWORD result = VerInstallFileA(flags, Writable(source), Writable(destination), Writable(sourceDir),
                                             Writable(destinationDir), Writable(currentDir), buffer.data(), &length);
        // On this bit the system has put the size it needs into length. The GrowBuffer move reads
        // it from m_wanted.
        if (result & VIF_BUFFTOOSMALL)
            m_wanted = length + 1;
        // When VIF_TEMPFILE is set the caller knows the name and still needs that file or deletes
        // it itself, so the directory is swept only after a hard failure without a name.
        if ((result & kHardBits) && !(result & VIF_TEMPFILE))
            RemoveUnnamedTemporaries(destinationDir, before, {source, destination, kSourceCopyName, kStagingName});
        return result;
    }
    UINT m_wanted = 0;
};

// Only an executable, or a compressed file that expands to one, holds a version resource. Two bytes tell, far
// sooner than the version library does for every data file; a file that cannot be read here is left to it.
bool MayHoldVersion(const KVString& path)
{
    const UniqueHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    char head[4] = {};
    DWORD read = 0;
    if (!file || !ReadFile(file.Get(), head, sizeof head, &read, nullptr))
        return true;
    // An empty file is read without error but yields no bytes, so it returns false and is skipped;
    // only a failed open or read returns true.
    return (read >= 2 && head[0] == 'M' && head[1] == 'Z') || (read == 4 && std::memcmp(head, "SZDD", 4) == 0);
}

} // namespace

// Only isSilent is tested, so a host that sets it must fill in the other callbacks as well;
// InstallFile calls them without a check.
KVFileCopyHost& Get_FileCopyHost()
{
    if (!g_host.isSilent)
        ResetFileCopyHost();
    return g_host;
}

// The entries are matched by position and must follow the member order of KVFileCopyHost.
// Neighbours of the same type, such as the two DoNotSkip, could be swapped without the compiler
// noticing.
void ResetFileCopyHost()
{
    // No window can be relied on here: behave as a silent run.
    g_host = {Silent,    NoSkip, SkipProblem, DoNotSkip, DoNotSkip, NoText,       NothingWaits, NoWarning,
              NoSection, NoDisk, NoFolder,    NoForget,  NoChoice,  CancelPrompt, SourceFolder};
}

// Works on the facts alone and settles one bit per call, in the order of the tests. With
// VIF_SRCOLD and VIF_DIFFLANG both set, the first call asks about the age; once olderAccepted is
// set, the next asks about the language; once that is accepted too, no question is left and the
// move is Force.
KVCopyDecision DecideCopyProblem(const KVCopyFacts& facts)
{
    const std::uint32_t result = facts.result;
    KVCopyDecision decision;
    if (result == 0)
        return decision;
    // The silent answer to an error is stop or skip, never accept. A silent run therefore cannot
    // repeat the same failing copy without end.
    const int errorAnswer = facts.skipErrors ? KVAnswerSkip : KVAnswerStop;
    auto ask = [&](std::uint32_t problem, unsigned short message, int retryLabels, int defaultAnswer,
                   int silentAnswer) {
        decision = {KVCopyMove::Ask, problem, message, retryLabels, defaultAnswer, silentAnswer};
        return decision;
    };
    if ((result & VIF_SRCOLD) && !facts.olderAccepted) {
        if (facts.olderWithoutQuestion) {
            decision.move = KVCopyMove::AcceptOlder;
            return decision;
        }
        // A silent run keeps the newer file in place: the answer is skip, whatever skipErrors
        // says.
        return ask(VIF_SRCOLD, MSG_SOURCE_OLDER, 0, KVAnswerSkip, KVAnswerSkip);
    }
    if ((result & VIF_DIFFCODEPG) && !facts.codePageAccepted)
        return ask(VIF_DIFFCODEPG, MSG_OTHER_CODE_PAGE, 0, KVAnswerAccept, KVAnswerAccept);
    if ((result & VIF_DIFFLANG) && !facts.languageAccepted)
        return ask(VIF_DIFFLANG, MSG_OTHER_LANGUAGE, 0, KVAnswerAccept, KVAnswerAccept);
    // Asks whether to overwrite a read-only file. If that was already tried, or the directory
    // itself is read-only, the bit passes on to the MSG_TARGET_READ_ONLY error below, because
    // kHardBits contains it.
    if ((result & VIF_WRITEPROT) && !facts.writeProtectionHandled && !facts.destinationDirectoryReadOnly)
        return ask(VIF_WRITEPROT, MSG_ASK_READ_ONLY, 0, KVAnswerAccept, errorAnswer);
    // VIF_FILEINUSE is named separately since kHardBits leaves it out. What gets through holds
    // only differences already accepted or a short buffer: VIF_TEMPFILE with an accepted
    // VIF_SRCOLD gives Force, VIF_BUFFTOOSMALL gives GrowBuffer and a new attempt.
    if ((result & (VIF_FILEINUSE | kHardBits)) == 0) {
        decision.move = (result & VIF_BUFFTOOSMALL) ? KVCopyMove::GrowBuffer : KVCopyMove::Force;
        return decision;
    }
    // An error differs from the questions above by retryLabels 1, where accept means trying again.
    // InstallFile uses that value to tell the two VIF_WRITEPROT cases apart.
    auto error = [&](std::uint32_t problem, unsigned short message) {
        return ask(problem, message, 1, KVAnswerAccept, errorAnswer);
    };
    if (result & VIF_FILEINUSE)
        return error(VIF_FILEINUSE, MSG_FILE_IN_USE);
    if (result & VIF_OUTOFSPACE)
        return error(VIF_OUTOFSPACE, MSG_DISK_FULL);
    if (result & VIF_WRITEPROT)
        return error(VIF_WRITEPROT, MSG_TARGET_READ_ONLY);
    // A file that cannot be replaced in the System directory may go to the Windows directory
    // instead. Otherwise it is reported as a file in use, with that problem code as well.
    if (result & VIF_ACCESSVIOLATION) {
        if (facts.canMoveToWindows) {
            decision.move = KVCopyMove::MoveToWindows;
            return decision;
        }
        return error(VIF_FILEINUSE, MSG_FILE_IN_USE);
    }
    if (result & VIF_SHARINGVIOLATION)
        return error(VIF_SHARINGVIOLATION, MSG_FILE_IN_USE);
    // These share one message; the order only decides which code is reported when several bits are
    // set.
    for (const std::uint32_t bit :
         {std::uint32_t{VIF_OUTOFMEMORY}, std::uint32_t{VIF_CANNOTCREATE}, std::uint32_t{VIF_CANNOTDELETE},
          std::uint32_t{VIF_CANNOTDELETECUR}, std::uint32_t{VIF_CANNOTRENAME}})
        if (result & bit)
            return error(bit, MSG_FILE_NOT_COPIED);
    // The first time, a plain copy of the source is tried in place of the system's own reading.
    // Only when that has been done or has failed does the user get the question.
    if (result & VIF_CANNOTREADSRC) {
        if (!facts.hasTemporaryCopy) {
            decision.move = KVCopyMove::CopyToTemporary;
            return decision;
        }
        return error(VIF_CANNOTREADSRC, MSG_FILE_NOT_COPIED);
    }
    // VIF_CANNOTREADDST is the one bit of kHardBits not yet handled, so it needs no test.
    return error(VIF_CANNOTREADDST, MSG_FILE_NOT_COPIED);
}

// Returns 1 when the file was installed and also when it was skipped, which sets the file warning;
// 0 means that the copy was stopped or failed.
KVSuccess InstallFile(const KVString& sourceName, const KVString& sourceDirectory, const KVString& destinationName,
                      const KVString& destinationDirectory)
{
    KVFileCopyHost& host = Get_FileCopyHost();
    const std::string longDestination(destinationName);

    // The names the system gets: 8.3 forms where long names cannot be used, a staging name for a new long file.
    std::string sourceUsed(sourceName);
    if (IsLongFileName(sourceName)) {
        KVString longPath;
        KVString shortName;
        if (GetShortNameInDirectory(longPath, sourceDirectory, sourceName, shortName))
            sourceUsed = shortName;
    }
    std::string destinationUsed = longDestination;
    bool staged = false;
    if (IsLongFileName(destinationName)) {
        std::uint16_t maximum = 0;
        std::int32_t caseSensitive = 0;
        // Twelve characters are an 8.3 name with its dot (8 + 1 + 3), so a higher limit means that
        // the volume takes long names.
        if (GetVolumeLimits(destinationDirectory, maximum, caseSensitive) == 1 && maximum > 12) {
            KVString longPath;
            KVString shortName;
            if (GetShortNameInDirectory(longPath, destinationDirectory, destinationName, shortName)) {
                // Installing over the existing alias lets the system compare versions with the
                // file already there. Under the staging name it would find nothing to compare.
                destinationUsed = shortName;
            } else {
                destinationUsed = kStagingName;
                staged = true;
            }
        } else {
            KVString shortened = destinationName;
            ShortenFileName(shortened);
            destinationUsed = shortened;
        }
    }

    // Where the file belongs, and whether the copy already there is in use.
    std::vector<char> current(MAX_PATH);
    std::vector<char> found(MAX_PATH);
    UINT currentLength = MAX_PATH;
    UINT foundLength = MAX_PATH;
    const std::string windows = WindowsDirectory();
    std::string application(destinationDirectory);
    const DWORD where = VerFindFileA(0, Writable(destinationUsed), Writable(windows), Writable(application),
                                     current.data(), &currentLength, found.data(), &foundLength);
    // The system may recommend another directory than the one asked for, and its choice wins. The
    // buffer starts zeroed, so an empty first character means that it gave none.
    std::string destinationDir = found[0] ? std::string(found.data()) : std::string(destinationDirectory);
    const std::string currentDir(current.data());
    // A loaded system file of the same name elsewhere does not block this copy.
    if ((where & VFF_FILEINUSE) && !currentDir.empty() && SamePath(currentDir, destinationDir)) {
        const KVString text = Formatted(MSG_FILE_IN_USE, Join(currentDir, longDestination).c_str());
        // No temporary file exists yet, so both ways out can return without cleaning up.
        const bool skip = host.isSilent() ? host.isSkipErrors() == 1 : host.askRetryFile(text) == 1;
        if (!skip)
            return 0;
        host.setFileWarning();
        return 1;
    }

    // The system gets this directory without passing through Join, and a bare "C:" would mean the
    // current directory of the drive.
    if (destinationDir.size() == 2 && destinationDir[1] == ':')
        destinationDir += '\\';
    std::string sourceDir(sourceDirectory);
    if (!sourceDir.empty() && sourceDir.back() == ':')
        sourceDir += '\\';
    // Messages, times and versions use the long names; the system's install gets sourceUsed and
    // destinationUsed.
    const std::string sourcePath = Join(sourceDir, std::string(sourceName));
    std::string destinationPath = Join(destinationDir, longDestination);

    // The progress may hold back the line that names this file; a copy that takes a while shows it first.
    if (IsLongCopy(sourcePath))
        host.showWaitingProgress();

    Installer installer;
    std::vector<char> temporary(MAX_PATH);
    std::vector<char> secondTemporary(32);
    std::string temporaryCopy; // in the destination directory
    // Tells a copy made here under kSourceCopyName from one the system left, so that the cleanup
    // after the loop deletes the right file.
    bool ownSourceCopy = false;
    // Declared outside the loop because the accepted answers must last from one pass to the next;
    // otherwise the same question would come back.
    KVCopyFacts facts;
    facts.skipErrors = host.isSkipErrors() == 1;
    DWORD result = 0;
    bool log = true;
    // Each pass is one attempt and one decision. The loop goes on only after a retry or a new
    // source copy; a result of 0, a forced install, a skip or a stop ends it.
    for (;;) {
        bool retry = false;
        log = true;
        if (temporaryCopy.empty()) {
            result =
                installer.Call(0, sourceUsed, destinationUsed, sourceDir, destinationDir, destinationDir, temporary);
            // When the system refuses a file over a difference it can leave the expanded copy in
            // the destination directory. Later passes install from that copy and need not read the
            // media again.
            if ((result & VIF_TEMPFILE) && temporary[0])
                temporaryCopy = TemporaryName(temporary);
        } else {
            result = installer.Call(0, temporaryCopy, destinationUsed, destinationDir, destinationDir, destinationDir,
                                    secondTemporary);
            // The first temporary copy remains the source, so a second one has no use and goes at
            // once.
            if ((result & VIF_TEMPFILE) && secondTemporary[0])
                DeleteFileA(Join(destinationDir, TemporaryName(secondTemporary)).c_str());
        }
        if (result == 0)
            break;

        facts.result = result;
        facts.hasTemporaryCopy = !temporaryCopy.empty();
        const std::string offered = temporaryCopy.empty() ? sourcePath : Join(destinationDir, temporaryCopy);
        if (result & VIF_SRCOLD) {
            KVString versionA;
            KVString versionB;
            const bool installedHasVersion = GetFileVersionText(destinationPath.c_str(), versionA) == 1;
            const bool offeredHasVersion = GetFileVersionText(offered.c_str(), versionB) == 1;
            const FILETIME installed = LastWrite(Join(destinationDir, destinationUsed));
            const FILETIME offeredTime = LastWrite(offered);
            // No question when exactly one of the two files has a version and the installed one
            // was written earlier: the versions cannot be compared, and the dates favour the new
            // file. Two files with versions always lead to the question.
            facts.olderWithoutQuestion =
                installedHasVersion != offeredHasVersion && CompareFileTime(&installed, &offeredTime) < 0;
        }
        const DWORD directoryAttributes = GetFileAttributesA(destinationDir.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set and would look read-only, so it is ruled out
        // first. This is read again on each pass because MoveToWindows changes the directory.
        facts.destinationDirectoryReadOnly =
            directoryAttributes != INVALID_FILE_ATTRIBUTES && (directoryAttributes & FILE_ATTRIBUTE_READONLY);
        // False once the file has moved to the Windows directory, so the move cannot repeat.
        facts.canMoveToWindows = SamePath(destinationDir, SystemDirectory()) && !Exists(Join(windows, longDestination));

        KVCopyDecision decision = DecideCopyProblem(facts);
        if (decision.move == KVCopyMove::CopyToTemporary) {
            if (CopyFileA(Join(sourceDir, sourceUsed).c_str(), Join(destinationDir, kSourceCopyName).c_str(), FALSE)) {
                temporaryCopy = kSourceCopyName;
                ownSourceCopy = true;
                continue;
            }
            // The source cannot be read at all: the user retries it from the source or decides.
            facts.hasTemporaryCopy = true;
            decision = DecideCopyProblem(facts);
        }
        switch (decision.move) {
        case KVCopyMove::Done:
        case KVCopyMove::CopyToTemporary:
            break;
        case KVCopyMove::AcceptOlder:
            facts.olderAccepted = true;
            retry = true;
            break;
        case KVCopyMove::GrowBuffer:
            // Doubling guarantees growth whatever size was reported. With 300 wanted, the buffer
            // of 260 grows to 520 and the one of 32 to 300.
            temporary.resize(std::max<std::size_t>(installer.m_wanted, temporary.size() * 2));
            secondTemporary.resize(std::max<std::size_t>(installer.m_wanted, secondTemporary.size() * 2));
            retry = true;
            break;
        case KVCopyMove::Force:
            // The same names and current directory as the call that reported the differences.
            if (temporaryCopy.empty()) {
                // retry stays false here, so the result of the forced call is final.
                result = installer.Call(VIFF_FORCEINSTALL, sourceUsed, destinationUsed, sourceDir, destinationDir,
                                        destinationDir, temporary);
                if ((result & VIF_TEMPFILE) && temporary[0])
                    temporaryCopy = TemporaryName(temporary);
            } else {
                result = installer.Call(VIFF_FORCEINSTALL, temporaryCopy, destinationUsed, destinationDir,
                                        destinationDir, destinationDir, secondTemporary);
                if ((result & VIF_TEMPFILE) && secondTemporary[0])
                    DeleteFileA(Join(destinationDir, TemporaryName(secondTemporary)).c_str());
            }
            break;
        case KVCopyMove::MoveToWindows:
            // A temporary copy lies in the System directory; the next pass starts again from the source.
            if (!temporaryCopy.empty())
                DeleteFileA(Join(destinationDir, temporaryCopy).c_str());
            if (staged)
                DeleteFileA(Join(destinationDir, destinationUsed).c_str());
            temporaryCopy.clear();
            ownSourceCopy = false;
            destinationDir = windows;
            destinationPath = Join(windows, longDestination);
            host.showProgressText(Formatted(MSG_COPYING_FILE, sourcePath.c_str(), destinationPath.c_str()));
            retry = true;
            break;
        case KVCopyMove::Ask: {
            const int answer = host.isSilent() ? decision.silentAnswer
                                               : host.askFileProblem(DescribeProblem(
                                                     decision, sourcePath, destinationPath, destinationDir, offered));
            // result keeps its error bits, so the function returns 0 after the cleanup.
            if (answer == KVAnswerStop)
                break;
            // Any answer but accept or stop counts as skip. Setting result to 0 makes the call
            // succeed, while log set to false holds back both the renaming and the log line.
            if (answer != KVAnswerAccept) {
                result = 0;
                log = false;
                host.setFileWarning();
                break;
            }
            retry = true;
            if (decision.problem == VIF_SRCOLD) {
                facts.olderAccepted = true;
            } else if (decision.problem == VIF_DIFFCODEPG) {
                facts.codePageAccepted = true;
            } else if (decision.problem == VIF_DIFFLANG) {
                // Accepting another language covers the code page too, so that one difference does
                // not bring two questions.
                facts.languageAccepted = facts.codePageAccepted = true;
            } else if (decision.problem == VIF_WRITEPROT && decision.retryLabels == 0) {
                const std::string target = Join(destinationDir, destinationUsed);
                const DWORD attributes = GetFileAttributesA(target.c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES)
                    SetFileAttributesA(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
                // Set even when the attribute could not be cleared: the next failure then shows as
                // an error with a retry, not as the same question.
                facts.writeProtectionHandled = true;
            } else if (decision.problem == VIF_CANNOTREADSRC) {
                facts.hasTemporaryCopy = false;
            }
            break;
        }
        }
        if (!retry)
            break;
    }

    // A staged or aliased file takes its long name only once it arrived.
    if (result == 0 && log && destinationUsed != longDestination &&
        !SamePath(destinationPath, Join(destinationDir, destinationUsed))) {
        const std::string used = Join(destinationDir, destinationUsed);
        // A staged file always needs its final name. A file installed through its alias is renamed
        // only if the long name is gone, that is, when the replacement kept just the short one.
        if (staged || !Exists(destinationPath)) {
            // A failed rename turns the success into a failure, so nothing is logged and the
            // function returns 0.
            if (!MoveFileA(used.c_str(), destinationPath.c_str()))
                result = VIF_CANNOTRENAME;
        }
    } else if (staged && result != 0) {
        DeleteFileA(Join(destinationDir, destinationUsed).c_str());
    }
    if (!temporaryCopy.empty() && !ownSourceCopy)
        DeleteFileA(Join(destinationDir, temporaryCopy).c_str());
    if (ownSourceCopy)
        DeleteFileA(Join(destinationDir, kSourceCopyName).c_str());
    if (result == 0 && log)
        LogActionLine(Formatted(MSG_FILE_COPIED, sourcePath.c_str(), destinationPath.c_str()));
    return result == 0 ? 1 : 0;
}

// Returns the count after the change, at most 32767, or -1 when the registry cannot be opened or
// holds a longer value. Win32s gets 1 without touching the registry.
std::int16_t AddSharedDllCount(const KVString& path, int delta)
{
    if (SystemIsWin32s())
        return 1;
    const std::unique_ptr<KVRegisterySection> setup(Get_FileCopyHost().getSetupSection(1));
    KVRegisterySection marks = setup ? setup->GetSubSection(KVString(kSharedSection)) : KVRegisterySection();
    const bool marked = !marks.IsNull() && marks.GetFieldType(path) == KVFieldBinary;
    // This product counts a file once, and takes back only what it counted.
    const bool counted = delta > 0 && marked;
    // The rest still runs with a delta of 0: the count is written back unchanged, or restored if
    // it has vanished.
    if (counted)
        delta = 0;
    // This needs a setup section. Without one there is no telling who counted, and the count is
    // lowered.
    const bool nothingToTakeBack = delta < 0 && setup && !marked;

    HKEY version = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVersionKey, 0, KEY_READ, &version) != ERROR_SUCCESS)
        return -1;
    HKEY shared = nullptr;
    const REGSAM access = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    LONG opened = RegOpenKeyExA(version, kSharedDllsKey, 0, access, &shared);
    if (opened != ERROR_SUCCESS)
        opened = RegCreateKeyExA(version, kSharedDllsKey, 0, nullptr, 0, access, nullptr, &shared, nullptr);
    RegCloseKey(version);
    if (opened != ERROR_SUCCESS)
        return -1;

    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    long count = 0;
    const LONG read = RegQueryValueExA(shared, path, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // A value longer than a count is not ours to replace.
    if (read == ERROR_MORE_DATA) {
        RegCloseKey(shared);
        return -1;
    }
    // A removal that this product never counted leaves the count and the marks as they are.
    if (nothingToTakeBack) {
        RegCloseKey(shared);
        return static_cast<std::int16_t>(read == ERROR_SUCCESS ? std::min<DWORD>(value, INT16_MAX) : 0);
    }
    if (read == ERROR_SUCCESS) {
        // A count of 3 with delta -1 is stored as 2; a count of 1 reaches 0 and the value is
        // deleted. The type that was read is kept when writing, since other installers may have
        // stored the count in another form.
        count = std::max<long>(0, static_cast<long>(value) + delta);
        if (count != 0) {
            value = static_cast<DWORD>(count);
            RegSetValueExA(shared, path, 0, type, reinterpret_cast<const BYTE*>(&value), size);
        } else {
            RegDeleteValueA(shared, path);
        }
    } else if (delta >= 0) {
        // A count that went while this product still holds the file comes back as this product's own.
        count = counted ? 1 : delta;
        // A new file starts at its delta, normally 1. A removal that finds no value does not come
        // here and writes nothing.
        value = static_cast<DWORD>(count);
        RegSetValueExA(shared, path, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(shared);

    if (setup) {
        // The mark follows the count: a removal drops it, and anything else sets it, which also
        // renews a mark already there.
        if (delta < 0) {
            if (!marks.IsNull())
                marks.RemoveField(path);
        } else {
            if (marks.IsNull())
                marks = setup->CreateSubSection(KVString(kSharedSection));
            const unsigned char one = 1;
            if (!marks.IsNull())
                marks.SetBinaryValue(path, &one, 1);
        }
    }
    return static_cast<std::int16_t>(std::min<long>(count, INT16_MAX));
}

void ReturnSharedDllCounts()
{
    if (SystemIsWin32s())
        return;
    const std::unique_ptr<KVRegisterySection> setup(Get_FileCopyHost().getSetupSection(0));
    const KVRegisterySection marks = setup ? setup->GetSubSection(KVString(kSharedSection)) : KVRegisterySection();
    if (marks.IsNull())
        return;
    // The paths are gathered first because each AddSharedDllCount call removes a field from this
    // same section.
    KVListKVString paths;
    marks.GetFieldList(paths);
    for (KVPosition position = paths.GetHeadPosition(); position;)
        static_cast<void>(AddSharedDllCount(paths.GetNext(position), -1));
}

void SelfRegisterFile(const KVString& path)
{
    if (!MayHoldVersion(path))
        return;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return;
    std::vector<unsigned char> block(size);
    void* data = nullptr;
    UINT length = 0;
    // The translation must hold at least one pair of language and code page, four bytes, before it
    // is read as a DWORD below. Only the first pair is used.
    if (!GetFileVersionInfoA(path, 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length) || length < sizeof(DWORD))
        return;
    const DWORD translation = *static_cast<const DWORD*>(data);
    char query[64];
    // The low word is the language and the high word the code page: 0x04E40409 gives the block
    // "040904e4".
    wsprintfA(query, "\\StringFileInfo\\%04x%04x\\OLESelfRegister", LOWORD(translation), HIWORD(translation));
    // Only the presence of the entry counts; its value is not looked at.
    if (!VerQueryValueA(block.data(), query, &data, &length))
        return;
    // Keeps the system's critical-error box away while the library loads. The old mode is back
    // before DllRegisterServer runs.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    const HMODULE library = LoadLibraryA(path);
    SetErrorMode(previous);
    if (!library)
        return;
    using Register = HRESULT(STDAPICALLTYPE*)();
    // A library without this entry is just unloaded. The result of the call is dropped, so a
    // failed registration does not reach the caller.
    if (const auto entry =
            reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer"))))
        static_cast<void>(entry());
    FreeLibrary(library);
}
