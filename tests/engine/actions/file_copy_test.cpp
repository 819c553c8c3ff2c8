/*
 * Checks the copy engine at two levels: tables of facts run through DecideCopyProblem, which
 * touches no disk, and real installs between scratch directories. Shared DLL counts and
 * self-registration follow, checked against the real registry. The install cases steer the engine
 * through the callbacks of one process-wide copy host, so CopyRun must exist before a case sets a
 * callback of its own. ProductConfiguration adds the section callback to that same host and
 * therefore has to be built after CopyRun, whose constructor resets it. Registry values and files
 * outside the scratch directories are removed by the cases themselves.
 */
#include "config/common/configuration_start.h"
#include "config/common/registery_section.h"
#include "config/common/root_accessors.h"
#include "engine/actions/file_actions.h"
#include "engine/actions/file_copy.h"
#include "engine/actions/package_actions.h"
#include "engine/core/setup_settings.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"
#include "tests/engine/actions/action_fixture.h"

#include <doctest/doctest.h>
#include <memory>
#include <string>

namespace {

// A copy run whose answers the test gives.
struct CopyRun {
    // The reset comes before the assignments so that callbacks of an earlier case cannot answer in
    // this one. A run starts silent, without SKIP and with no warnings; a case changes the statics
    // afterwards, and the callbacks read them at the moment of the call.
    CopyRun()
    {
        ResetFileCopyHost();
        g_warnings = 0;
        g_silent = 1;
        g_skip = 0;
        KVFileCopyHost& host = Get_FileCopyHost();
        host.isSilent = [] { return g_silent; };
        host.isSkipErrors = [] { return g_skip; };
        host.setFileWarning = [] { ++g_warnings; };
    }
    ~CopyRun() { ResetFileCopyHost(); }

    // The lambdas above capture nothing, so the state they read has to be static. Two CopyRun
    // objects alive at once would share it.
    static inline int g_warnings = 0;
    static inline int g_silent = 1;
    static inline int g_skip = 0;
};

// The install cases use kvver1.dll as the older and kvver2.dll as the newer version of one
// library.
std::string Fixture(const char* name)
{
    return testing::TestsDirectory() + "\\" + name;
}

void CopyInto(const std::string& from, const std::string& to)
{
    // FALSE lets the copy replace an existing target. REQUIRE ends the case here, since the later
    // checks say nothing without the file.
    REQUIRE(CopyFileA(from.c_str(), to.c_str(), FALSE));
}

// Reads the count directly from the registry, so that a check does not rely on the code it tests.
// The result is 0 both for a stored 0 and for a missing value; only present tells the two apart,
// and it is set again on each call.
DWORD SharedCount(const std::string& path, bool& present)
{
    HKEY key = nullptr;
    DWORD value = 0;
    DWORD size = sizeof value;
    // The && keeps the query from running on a key that did not open. The key is closed below even
    // when it opened but holds no value for the path.
    present =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0, KEY_READ,
                      &key) == ERROR_SUCCESS &&
        RegQueryValueExA(key, path.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
    if (key)
        RegCloseKey(key);
    return value;
}

// The product configuration over this prefix's registry, with the "Setup" section where the copy marks the files
// that the product counted.
struct ProductConfiguration {
    ProductConfiguration()
    {
        // Keys left by an interrupted run would bring old file marks into this case, and a marked
        // file is not counted again.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
        // A first install finds no configuration yet, so the start does not succeed; the roots work all the same.
        static_cast<void>(ConfigurationInitialisations(0));
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
        // This callback is what lets the count know the product: with it a second install of the
        // same file leaves the count at 1, while the case without it counts 1 and then 2.
        Get_FileCopyHost().getSetupSection = GetSetupSection;
    }
    // Taken down in the reverse order of the constructor: the root section, the configuration, and
    // last the registry tree under them.
    ~ProductConfiguration()
    {
        DeleteConfigRoot();
        ConfigurationRelease();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
    }
};

// The compressed form of the media, with every byte a literal: eight bytes follow each all-ones flag byte.
std::string Compressed(const std::string& text, char lastCharacter)
{
    // The literal is split because a hex escape takes all hex digits that follow it: with the A
    // directly behind, the last escape would be read as 33A, too large for a char. The length 9 is
    // four letters, four escaped bytes and the A.
    std::string bytes("SZDD\x88\xf0\x27\x33"
                      "A",
                      9);
    bytes += lastCharacter;
    // The length of the expanded text is stored in four bytes, lowest first: the 27 characters
    // used below give 1B 00 00 00.
    const auto size = static_cast<std::uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(size >> shift & 0xFF);
    // substr clips the last group, so 27 characters become groups of 8, 8, 8 and 3, each behind
    // its own flag byte. An empty text adds no group and leaves the header alone.
    for (std::size_t index = 0; index < text.size(); index += 8)
        bytes += static_cast<char>(0xFF) + text.substr(index, 8);
    return bytes;
}

} // namespace

// Facts that a row does not name keep their default values, so each row shows just what leads to
// its decision. Rows with two result bits fix which one wins: with the older file accepted,
// VIF_FILEINUSE | VIF_SRCOLD asks about the file in use.
TEST_CASE("each result of the version library gets its move, question and silent answer")
{
    const struct {
        const char* what;
        KVCopyFacts facts;
        KVCopyMove move;
        // This column and the next are compared only in rows that expect Ask; in the other rows
        // their values are fillers.
        std::uint32_t problem;
        int silentAnswer;
    } cases[] = {
        {"installed", {}, KVCopyMove::Done, 0, KVAnswerStop},
        {"older source", {.result = VIF_SRCOLD}, KVCopyMove::Ask, VIF_SRCOLD, KVAnswerSkip},
        {"older without a version on one side",
         {.result = VIF_SRCOLD, .olderWithoutQuestion = true},
         KVCopyMove::AcceptOlder,
         0,
         KVAnswerStop},
        {"older accepted", {.result = VIF_SRCOLD, .olderAccepted = true}, KVCopyMove::Force, 0, KVAnswerStop},
        {"code page", {.result = VIF_DIFFCODEPG}, KVCopyMove::Ask, VIF_DIFFCODEPG, KVAnswerAccept},
        {"language",
         {.result = VIF_DIFFLANG | VIF_DIFFCODEPG, .codePageAccepted = true},
         KVCopyMove::Ask,
         VIF_DIFFLANG,
         KVAnswerAccept},
        {"write-protected", {.result = VIF_WRITEPROT}, KVCopyMove::Ask, VIF_WRITEPROT, KVAnswerStop},
        {"write-protected with SKIP",
         {.result = VIF_WRITEPROT, .skipErrors = true},
         KVCopyMove::Ask,
         VIF_WRITEPROT,
         KVAnswerSkip},
        {"buffer too small", {.result = VIF_TEMPFILE | VIF_BUFFTOOSMALL}, KVCopyMove::GrowBuffer, 0, KVAnswerStop},
        {"locked", {.result = VIF_SHARINGVIOLATION}, KVCopyMove::Ask, VIF_SHARINGVIOLATION, KVAnswerStop},
        {"in use",
         {.result = VIF_FILEINUSE | VIF_SRCOLD, .olderAccepted = true},
         KVCopyMove::Ask,
         VIF_FILEINUSE,
         KVAnswerStop},
        {"access violation in System",
         {.result = VIF_ACCESSVIOLATION, .canMoveToWindows = true},
         KVCopyMove::MoveToWindows,
         0,
         KVAnswerStop},
        {"access violation elsewhere", {.result = VIF_ACCESSVIOLATION}, KVCopyMove::Ask, VIF_FILEINUSE, KVAnswerStop},
        {"unreadable source", {.result = VIF_CANNOTREADSRC}, KVCopyMove::CopyToTemporary, 0, KVAnswerStop},
        {"unreadable copy",
         {.result = VIF_CANNOTREADSRC, .hasTemporaryCopy = true, .skipErrors = true},
         KVCopyMove::Ask,
         VIF_CANNOTREADSRC,
         KVAnswerSkip},
        {"cannot rename", {.result = VIF_CANNOTRENAME}, KVCopyMove::Ask, VIF_CANNOTRENAME, KVAnswerStop},
        {"full disk", {.result = VIF_OUTOFSPACE}, KVCopyMove::Ask, VIF_OUTOFSPACE, KVAnswerStop},
    };
    for (const auto& row : cases) {
        CAPTURE(row.what);
        const KVCopyDecision decision = DecideCopyProblem(row.facts);
        CHECK(decision.move == row.move);
        // Only an Ask carries a question to the user, so the other moves are judged by the move
        // alone.
        if (row.move == KVCopyMove::Ask) {
            CHECK(decision.problem == row.problem);
            CHECK(decision.silentAnswer == row.silentAnswer);
            // Differences are questions; errors offer a retry.
            const bool difference =
                (row.problem & (VIF_SRCOLD | VIF_DIFFCODEPG | VIF_DIFFLANG)) || (row.problem == VIF_WRITEPROT);
            // An older source expects 0 and a sharing violation expects 1. Write protection counts
            // as a question in this table because its rows have neither a read-only directory nor
            // an earlier attempt to lift the protection.
            CHECK(decision.retryLabels == (difference ? 0 : 1));
        }
    }
}

// Each row runs without and with SKIP, and only the silent answer may differ between the two: stop
// without it, skip with it. The move, the problem, the message and the default answer must stay
// the same.
TEST_CASE("the errors that the version library gives only on Windows offer a retry, and SKIP leaves the file")
{
    const struct {
        const char* what;
        KVCopyFacts facts;
        std::uint32_t problem;
        // A file in use, a full disk and a read-only target have messages of their own; the other
        // errors here share MSG_FILE_NOT_COPIED.
        unsigned short message;
    } cases[] = {
        {"in use", {.result = VIF_FILEINUSE}, VIF_FILEINUSE, MSG_FILE_IN_USE},
        {"full disk", {.result = VIF_OUTOFSPACE | VIF_TEMPFILE}, VIF_OUTOFSPACE, MSG_DISK_FULL},
        // No question about a read-only file in a read-only directory, nor a second one after the first.
        {"read-only directory",
         {.result = VIF_WRITEPROT, .destinationDirectoryReadOnly = true},
         VIF_WRITEPROT,
         MSG_TARGET_READ_ONLY},
        {"still write-protected",
         {.result = VIF_WRITEPROT, .writeProtectionHandled = true},
         VIF_WRITEPROT,
         MSG_TARGET_READ_ONLY},
        {"out of memory", {.result = VIF_OUTOFMEMORY}, VIF_OUTOFMEMORY, MSG_FILE_NOT_COPIED},
        {"cannot create", {.result = VIF_CANNOTCREATE}, VIF_CANNOTCREATE, MSG_FILE_NOT_COPIED},
        {"cannot delete", {.result = VIF_CANNOTDELETE}, VIF_CANNOTDELETE, MSG_FILE_NOT_COPIED},
        {"cannot delete the current file", {.result = VIF_CANNOTDELETECUR}, VIF_CANNOTDELETECUR, MSG_FILE_NOT_COPIED},
        {"unreadable destination", {.result = VIF_CANNOTREADDST}, VIF_CANNOTREADDST, MSG_FILE_NOT_COPIED},
        // The differences already accepted leave the error to decide.
        {"an older file in use",
         {.result = VIF_SRCOLD | VIF_DIFFLANG | VIF_FILEINUSE, .olderAccepted = true, .languageAccepted = true},
         VIF_FILEINUSE,
         MSG_FILE_IN_USE},
    };
    for (const auto& row : cases) {
        CAPTURE(row.what);
        for (const bool skip : {false, true}) {
            // The table is const, so the SKIP setting goes into a copy of the row's facts.
            KVCopyFacts facts = row.facts;
            facts.skipErrors = skip;
            const KVCopyDecision decision = DecideCopyProblem(facts);
            CHECK(decision.move == KVCopyMove::Ask);
            CHECK(decision.problem == row.problem);
            CHECK(decision.message == row.message);
            CHECK(decision.retryLabels == 1);
            // The default offered to a user stays accept, even where a silent run would stop or
            // skip.
            CHECK(decision.defaultAnswer == KVAnswerAccept);
            CHECK(decision.silentAnswer == (skip ? KVAnswerSkip : KVAnswerStop));
        }
    }
    // An accepted language takes the code page with it: only accepted differences are left, so the install is forced.
    CHECK(
        DecideCopyProblem({.result = VIF_DIFFLANG | VIF_DIFFCODEPG, .codePageAccepted = true, .languageAccepted = true})
            .move == KVCopyMove::Force);
}

// doctest runs the body afresh for each SUBCASE, so each one gets new directories, a reset host
// and new copies of both libraries. Locals go in reverse order: the host is reset first and the
// library, which the rest relies on, is released last.
TEST_CASE("installing a file under Wine: new, newer, older, long-named, compressed and locked")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory media;
    const testing::ScratchDirectory target;
    const CopyRun run;
    CopyInto(Fixture("kvver1.dll"), media / "old.dll");
    CopyInto(Fixture("kvver2.dll"), media / "new.dll");
    const KVString from(media.Path().c_str());
    const KVString to(target.Path().c_str());

    SUBCASE("a new file arrives with its bytes and no temporary file stays")
    {
        // The arguments are source name, source directory, target name and target directory. A
        // result of 1 means that the installation may go on, which includes a file that was
        // skipped, so the bytes are always compared as well.
        CHECK(InstallFile("new.dll", from, "lib.dll", to) == 1);
        CHECK(testing::ReadBytes(target / "lib.dll") == testing::ReadBytes(media / "new.dll"));
        // Comparing the whole listing, not just the one file, is what shows that no temporary file
        // was left behind.
        CHECK(testing::ListTree(target.Path()) == std::vector<std::string>{"lib.dll"});
    }
    SUBCASE("a newer source replaces an older file")
    {
        CopyInto(media / "old.dll", target / "lib.dll");
        CHECK(InstallFile("new.dll", from, "lib.dll", to) == 1);
        CHECK(testing::ReadBytes(target / "lib.dll") == testing::ReadBytes(media / "new.dll"));
    }
    SUBCASE("an older source in a silent run keeps the newer file and warns")
    {
        CopyInto(media / "new.dll", target / "lib.dll");
        // The result is 1 although nothing is copied: the silent answer to VIF_SRCOLD is skip. The
        // warning count and the unchanged bytes are the only signs of it.
        CHECK(InstallFile("old.dll", from, "lib.dll", to) == 1);
        CHECK(testing::ReadBytes(target / "lib.dll") == testing::ReadBytes(media / "new.dll"));
        CHECK(CopyRun::g_warnings == 1);
        CHECK(testing::ListTree(target.Path()) == std::vector<std::string>{"lib.dll"});
    }
    SUBCASE("an older source that the user accepts is installed")
    {
        CopyRun::g_silent = 0;
        // Stands in for the dialog, which is used only when the run is not silent; hence g_silent
        // is cleared first. The check inside also proves that the question asked was the one about
        // the older source.
        Get_FileCopyHost().askFileProblem = [](const KVFileProblem& problem) {
            CHECK(problem.code == VIF_SRCOLD);
            return int{KVAnswerAccept};
        };
        CopyInto(media / "new.dll", target / "lib.dll");
        CHECK(InstallFile("old.dll", from, "lib.dll", to) == 1);
        CHECK(testing::ReadBytes(target / "lib.dll") == testing::ReadBytes(media / "old.dll"));
        // A difference that the user accepted is not a warning; only the skipped file in the
        // silent case counts as one.
        CHECK(CopyRun::g_warnings == 0);
    }
    SUBCASE("a new long-named file is there under its long name, without the staging name")
    {
        CHECK(InstallFile("new.dll", from, "my long name.dll", to) == 1);
        CHECK(testing::ReadBytes(target / "my long name.dll") == testing::ReadBytes(media / "new.dll"));
        // The right bytes under the long name would not reveal a second file left behind under the
        // staging name.
        CHECK_FALSE(testing::Exists(target / kStagingName));
    }
    SUBCASE("a compressed source is expanded")
    {
        // The media holds text.tx_ while the install asks for text.txt, so the source must be
        // found through its compressed name. The t in the header is the letter that the underscore
        // replaced.
        testing::WriteBytes(media / "text.tx_", Compressed("plain text of the product\r\n", 't'));
        CHECK(InstallFile("text.txt", from, "text.txt", to) == 1);
        CHECK(testing::ReadBytes(target / "text.txt") == "plain text of the product\r\n");
    }
    SUBCASE("a locked target fails silently without SKIP, is skipped with it, and stays intact")
    {
        CopyInto(media / "old.dll", target / "lib.dll");
        // Share mode 0 makes other attempts to open the file fail until the handle is closed, for
        // reading too.
        const HANDLE lock =
            CreateFileA((target / "lib.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(lock != INVALID_HANDLE_VALUE);
        CHECK(InstallFile("new.dll", from, "lib.dll", to) == 0);
        // The callback reads this flag when it is called, so the same host now answers
        // differently. The single warning checked below covers both installs.
        CopyRun::g_skip = 1;
        CHECK(InstallFile("new.dll", from, "lib.dll", to) == 1);
        CHECK(CopyRun::g_warnings == 1);
        // The lock has to go before the comparison, because ReadBytes could not open the target
        // either.
        CloseHandle(lock);
        CHECK(testing::ReadBytes(target / "lib.dll") == testing::ReadBytes(media / "old.dll"));
    }
    SUBCASE("the progress held back is shown before a long copy, and not before a short one")
    {
        // Static so that the lambda can reach it without a capture. Its initial value is set once
        // per process, hence the separate assignment.
        static int shown;
        shown = 0;
        Get_FileCopyHost().showWaitingProgress = [] { ++shown; };
        // One mebibyte counts as a long copy and the small library does not: shown stays 0 after
        // the first install and rises by exactly one for the large file, however many blocks the
        // copy takes.
        testing::WriteBytes(media / "large.dat", std::string(1024 * 1024, 'x'));
        CHECK(InstallFile("new.dll", from, "lib.dll", to) == 1);
        CHECK(shown == 0);
        CHECK(InstallFile("large.dat", from, "large.dat", to) == 1);
        CHECK(shown == 1);
    }
    SUBCASE("a file that the System directory refuses goes into the Windows directory, from the source")
    {
        char system[MAX_PATH] = "";
        char windows[MAX_PATH] = "";
        REQUIRE(GetSystemDirectoryA(system, MAX_PATH));
        REQUIRE(GetWindowsDirectoryA(windows, MAX_PATH));
        // A folder in the way cannot be deleted to make room: the system reports an access violation.
        const std::string blocked = std::string(system) + "\\kvmoved.dll";
        const std::string moved = std::string(windows) + "\\kvmoved.dll";
        REQUIRE(CreateDirectoryA(blocked.c_str(), nullptr));
        // Held open for deletion, the source is one that the version library cannot read but a copy can: the copy
        // goes through a temporary copy beside the target.
        const HANDLE held =
            CreateFileA((media / "new.dll").c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        // Two detours in one install: the unreadable source is first copied to a temporary file,
        // then the refused target moves to the Windows directory. The result is still 1, although
        // the file does not end up in the directory that was asked for.
        CHECK(InstallFile("new.dll", from, "kvmoved.dll", system) == 1);
        // Closed before the comparison, because an open that does not share deletion fails while a
        // handle with DELETE access exists.
        CloseHandle(held);
        CHECK(testing::ReadBytes(moved) == testing::ReadBytes(media / "new.dll"));
        CHECK_FALSE(testing::Exists(std::string(system) + "\\" + kSourceCopyName));
        CHECK_FALSE(testing::Exists(std::string(windows) + "\\" + kSourceCopyName));
        // These paths lie outside the scratch directories, so nothing else would remove them. Each
        // deletion simply fails if its file is already gone.
        DeleteFileA((std::string(system) + "\\" + kSourceCopyName).c_str());
        RemoveDirectoryA(blocked.c_str());
        DeleteFileA(moved.c_str());
    }
    SUBCASE("a missing source fails, and another program's temporary file beside the target stays")
    {
        // The engine may clear away only files under its own temporary names; a cleanup by the
        // .tmp extension would destroy this one.
        testing::WriteBytes(target / "other.tmp", "being written by someone else");
        CHECK(InstallFile("none.dll", from, "lib.dll", to) == 0);
        CHECK_FALSE(testing::Exists(target / "lib.dll"));
        CHECK_FALSE(testing::Exists(target / kSourceCopyName));
        CHECK(testing::ReadBytes(target / "other.tmp") == "being written by someone else");
    }
}

// No ProductConfiguration exists here, so no product marks apply and each call moves the count by
// one.
TEST_CASE("shared counts rise and fall, and a value at 0 goes")
{
    const testing::StartedLibrary library;
    const CopyRun run;
    const std::string path = "C:\\kvtest\\shared.dll";
    bool present = false;
    CHECK(AddSharedDllCount(path.c_str(), +1) == 1);
    CHECK(AddSharedDllCount(path.c_str(), +1) == 2);
    CHECK(SharedCount(path, present) == 2);
    CHECK(AddSharedDllCount(path.c_str(), -1) == 1);
    CHECK(AddSharedDllCount(path.c_str(), -1) == 0);
    // The returned count is ignored, as it is 0 in either case; the call refreshes present, which
    // shows that the value was deleted rather than stored as 0.
    SharedCount(path, present);
    CHECK_FALSE(present);
    // Nothing to take back: the count does not go below 0.
    CHECK(AddSharedDllCount(path.c_str(), -1) == 0);
    SharedCount(path, present);
    CHECK_FALSE(present);

    // A value that is longer than a count is left as it is.
    HKEY key = nullptr;
    REQUIRE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                          KEY_SET_VALUE | KEY_QUERY_VALUE, &key) == ERROR_SUCCESS);
    // With its closing null the text takes 12 bytes, more than the 4 of a DWORD count.
    const char text[] = "not a count";
    REQUIRE(RegSetValueExA(key, path.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text) ==
            ERROR_SUCCESS);
    // -1 reports that no count could be kept, apart from the 0 that stands for a value that is
    // gone.
    CHECK(AddSharedDllCount(path.c_str(), +1) == -1);
    char stored[32] = "";
    DWORD size = sizeof stored;
    CHECK(RegQueryValueExA(key, path.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &size) ==
          ERROR_SUCCESS);
    CHECK(std::string(stored) == text);
    RegDeleteValueA(key, path.c_str());
    RegCloseKey(key);
}

TEST_CASE("a product counts a shared file once, and a removal takes back only what the product counted")
{
    const testing::StartedLibrary library;
    const CopyRun run;
    const ProductConfiguration configuration;
    const std::string path = "C:\\kvtest\\counted.dll";
    // The product's claim on a file is a binary field, named by the path, in the Shared part of
    // the setup section. The section is fetched again on each call, so the answer reflects the
    // present state, and a missing section counts as not marked.
    const auto marked = [&] {
        const std::unique_ptr<KVRegisterySection> setup(GetSetupSection(0));
        return setup && setup->GetSubSection(KVString("Shared")).GetFieldType(path.c_str()) == KVFieldBinary;
    };
    bool present = false;

    SUBCASE("two lines of one product install the same file and both are removed")
    {
        CHECK(AddSharedDllCount(path.c_str(), +1) == 1);
        // The mark set by the first call keeps this one from counting: the result is 1, not 2.
        CHECK(AddSharedDllCount(path.c_str(), +1) == 1);
        CHECK(marked());
        CHECK(AddSharedDllCount(path.c_str(), -1) == 0);
        // The first removal took the mark away, so this one finds nothing of the product's to take
        // back.
        CHECK(AddSharedDllCount(path.c_str(), -1) == 0);
        SharedCount(path, present);
        CHECK_FALSE(present);
        CHECK_FALSE(marked());
        // The product's configuration survives, so its next install must count the file again.
        CHECK(AddSharedDllCount(path.c_str(), +1) == 1);
        CHECK(SharedCount(path, present) == 1);
        CHECK(AddSharedDllCount(path.c_str(), -1) == 0);
    }
    SUBCASE("a count that went while the product still holds the file comes back as the product's own")
    {
        CHECK(AddSharedDllCount(path.c_str(), +1) == 1);
        HKEY key = nullptr;
        REQUIRE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                              KEY_SET_VALUE, &key) == ERROR_SUCCESS);
        RegDeleteValueA(key, path.c_str());
        RegCloseKey(key);
        // The mark is still there but the value is not. The mark alone must not suppress the
        // count, so it starts again at 1 and can be taken back below.
        CHECK(AddSharedDllCount(path.c_str(), +1) == 1);
        CHECK(SharedCount(path, present) == 1);
        CHECK(present);
        CHECK(AddSharedDllCount(path.c_str(), -1) == 0);
        SharedCount(path, present);
        CHECK_FALSE(present);
    }
    SUBCASE("another product's count is not this product's to take back")
    {
        HKEY key = nullptr;
        // Creates the key or opens it if it exists, so this case does not depend on an earlier one
        // having made it.
        REQUIRE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                                nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS);
        const DWORD others = 3;
        RegSetValueExA(key, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&others), sizeof others);
        RegCloseKey(key);
        // Without a mark a removal returns the count unchanged, 3. The install then adds the
        // product's own share, 4, and only that share is taken back, leaving 3 for the others.
        CHECK(AddSharedDllCount(path.c_str(), -1) == 3);
        CHECK(SharedCount(path, present) == 3);
        CHECK_FALSE(marked());
        CHECK(AddSharedDllCount(path.c_str(), +1) == 4);
        CHECK(AddSharedDllCount(path.c_str(), -1) == 3);
        CHECK_FALSE(marked());
    }
    // Runs at the end of each subcase. The last one leaves a count of 3 in the machine-wide key,
    // which would otherwise upset the next run.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0, KEY_SET_VALUE,
                      &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, path.c_str());
        RegCloseKey(key);
    }
}

TEST_CASE("a library that asks for it is registered")
{
    const testing::StartedLibrary library;
    // A key left by an earlier run would fail the first check and let the second pass without any
    // registration.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KelvoraTests\\Registered");
    // The first library does not ask for registration and must leave no key; the second does.
    // Checking both shows that registration depends on the file.
    SelfRegisterFile(Fixture("kvver1.dll").c_str());
    HKEY key = nullptr;
    CHECK(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KelvoraTests\\Registered", 0, KEY_READ, &key) != ERROR_SUCCESS);
    SelfRegisterFile(Fixture("kvver2.dll").c_str());
    CHECK(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KelvoraTests\\Registered", 0, KEY_READ, &key) == ERROR_SUCCESS);
    RegCloseKey(key);
}
