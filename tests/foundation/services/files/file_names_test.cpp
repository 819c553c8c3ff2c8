/*
 * Checks how names and paths become descriptors, how extensions map to types and how internal
 * directories are registered. Most tests are tables of inputs and expected answers, run in a loop
 * that captures the input so that a failure shows its row. Tests that need the type registry or
 * the directory table first construct a FileServices, which has to outlive their use of them.
 * Registrations and flags change that shared state, so the order of the checks matters in the
 * later tests.
 */
#include "foundation/core/containers/array.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file_system.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

using testing::Text;

namespace {

// One expected parse. A null full path means that the parser must refuse the text, and the other
// fields are then not read.
struct Parsed {
    const char* name;
    KVInternalFileType type;
    const char* directory;
    const char* full;
};

void CheckParse(KVFileDescriptor* descriptor, const Parsed& expected)
{
    // Takes the descriptor before the first check, so that the early return and a failed REQUIRE,
    // which leaves by an exception, both pass through its destructor.
    const KVLent<KVFileDescriptor> owned(descriptor);
    if (!expected.full) {
        CHECK(descriptor == nullptr);
        return;
    }
    // The lines below dereference the pointer, so a null one has to end the test here.
    REQUIRE(descriptor != nullptr);
    CHECK(Text(descriptor->m_name) == expected.name);
    CHECK(descriptor->GetType() == expected.type);
    CHECK(Text(descriptor->DirectoryPath()) == expected.directory);
    CHECK(Text(descriptor->FullPath()) == expected.full);
}

constexpr Parsed kRefused{nullptr, KVFileTypeNone, nullptr, nullptr};

} // namespace

TEST_CASE("file paths split at the last backslash into directory, name and type")
{
    const testing::FileServices services;
    const struct {
        const char* text;
        Parsed parsed;
    } cases[] = {
        {"C:\\data\\report.rep", {"report", KVFileTypeRep, "C:\\data", "C:\\data\\report.rep"}},
        {"notes", {"notes", KVFileTypeNone, ".", ".\\notes"}},
        {"C:\\f.txt", {"f", KVFileTypeText, "C:", "C:\\f.txt"}},
        {"\\f.TXT", {"f", KVFileTypeText, "", "\\f.TXT"}},
        {"\\\\srv\\share\\f", {"f", KVFileTypeNone, "\\\\srv\\share", "\\\\srv\\share\\f"}},
        {"a.b.rep", {"a.b", KVFileTypeRep, ".", ".\\a.b.rep"}},
        // Unregistered extensions, the numbered ones among them, stay in the name.
        {"archive.tar.xyz", {"archive.tar.xyz", KVFileTypeNone, ".", ".\\archive.tar.xyz"}},
        {"read.me1", {"read.me1", KVFileTypeNone, ".", ".\\read.me1"}},
        {"C:\\art\\logo.gif", {"logo.gif", KVFileTypeNone, "C:\\art", "C:\\art\\logo.gif"}},
        {"data.e07", {"data.e07", KVFileTypeNone, ".", ".\\data.e07"}},
        {"lib.dll", {"lib.dll", KVFileTypeNone, ".", ".\\lib.dll"}},
        // Only the backslash separates.
        {"C:/x/y.txt", {"C:/x/y", KVFileTypeText, ".", ".\\C:/x/y.txt"}},
        {"C:\\data\\", kRefused},
        {"file.", kRefused},
        {"C:\\dir\\..", kRefused},
    };
    for (const auto& [text, parsed] : cases) {
        CAPTURE(text);
        CheckParse(ParseFilePath(text), parsed);
    }
}

TEST_CASE("directory paths keep the backslash of a root and lose any other final one")
{
    const testing::FileServices services;
    const struct {
        const char* text;
        Parsed parsed;
    } cases[] = {
        {"C:", {"", KVFileTypeDirectory, "C:", "C:\\"}},
        {"C:\\", {"", KVFileTypeDirectory, "C:", "C:\\"}},
        {"D:\\work\\", {"work", KVFileTypeDirectory, "D:", "D:\\work"}},
        {"\\\\srv\\share\\", {"share", KVFileTypeDirectory, "\\\\srv", "\\\\srv\\share"}},
        {"a\\", {"", KVFileTypeDirectory, "a", "a\\"}},
        {"setup", {"setup", KVFileTypeDirectory, ".", ".\\setup"}},
        {"", {"", KVFileTypeDirectory, ".", ".\\"}},
        {".", {"", KVFileTypeDirectory, "", "."}},
        {"..", {"", KVFileTypeDirectory, "", ".."}},
        {".x", kRefused},
        {"...", kRefused},
    };
    for (const auto& [text, parsed] : cases) {
        CAPTURE(text);
        CheckParse(ParseDirectoryPath(text), parsed);
    }
}

TEST_CASE("only Win32s refuses long names and the characters it cannot hold")
{
    // The limit lies between 8 and 9 characters. The two functions differ on a.b, which Win32s
    // accepts as a name but IsShortName does not. The empty name passes both.
    const struct {
        const char* name;
        bool onWin32s, shortName;
    } cases[] = {
        {"setup", true, true},     {"12345678", true, true}, {"123456789", false, false},
        {"my file", false, false}, {"a.b", true, false},     {"x$", false, false},
        {"", true, true},
    };
    for (const auto& [name, onWin32s, shortName] : cases) {
        CAPTURE(name);
        CHECK(IsValidShortName(name, KVPlatformWin32s) == onWin32s);
        // The other two platforms accept each row, the long name and the one with a space
        // included.
        CHECK(IsValidShortName(name, KVPlatformNT4));
        CHECK(IsValidShortName(name, KVPlatformWindows95));
        CHECK(IsShortName(name) == shortName);
    }
    // The loop passes its platform explicitly; these two calls ask for the one in effect.
    CHECK(GetPlatform() == KVPlatformNT4);
    CHECK(GetMaxNameLength() == 256);
}

TEST_CASE("a name becomes short in place, or is refused")
{
    // Removing spaces still counts as success, so the first row gives 1. Cutting something off
    // gives 0, but the shortened text stays in the buffer: abcdefghijk becomes abcdefgh and
    // name.html becomes name.htm. With allowExtension 0 the dot and what follows are dropped. A
    // result of 0 does not imply a change, as .hidden and the empty name show.
    const struct {
        const char* name;
        int allowExtension;
        const char* normalised;
        int result;
    } cases[] = {
        {"  my file.txt", 1, "myfile.txt", 1},
        {"setup", 0, "setup", 1},
        {"abcdefghijk", 0, "abcdefgh", 0},
        {"a.txt", 0, "a", 0},
        {"a.b.c", 1, "a.b", 0},
        {"name.html", 1, "name.htm", 0},
        {".hidden", 1, ".hidden", 0},
        {"ok_-1.a", 1, "ok_-1.a", 1},
        {"bad*", 1, "bad", 0},
        {"", 1, "", 0},
    };
    for (const auto& [name, allowExtension, normalised, result] : cases) {
        CAPTURE(name);
        // The function edits in place, so it needs a writable copy. std::string::copy adds no
        // terminator; the zeroed buffer and the limit of 31 characters provide it.
        char buffer[32] = {};
        std::string(name).copy(buffer, sizeof buffer - 1);
        CHECK(NormaliseShortName(buffer, allowExtension) == result);
        CHECK(std::string(buffer) == normalised);
    }
}

TEST_CASE("descriptors compare names exactly and paths without case")
{
    const testing::FileServices services;
    // b differs from a only in the case of its paths, c only in the case of its name, and d only
    // in its type.
    const KVFileDescriptor a("report", KVFileTypeRep, KVPathName("C:\\Data", "C:\\Data\\report.rep"));
    const KVFileDescriptor b("report", KVFileTypeRep, KVPathName("c:\\data", "c:\\DATA\\REPORT.REP"));
    const KVFileDescriptor c("Report", KVFileTypeRep, KVPathName("C:\\Data", "C:\\Data\\report.rep"));
    const KVFileDescriptor d("report", KVFileTypeText, KVPathName("C:\\Data", "C:\\Data\\report.rep"));
    CHECK(a == b);
    CHECK(a != c);
    CHECK(a != d);
    // Starts without a type, then must equal c after the assignment.
    KVFileDescriptor copy;
    CHECK(copy.GetType() == KVFileTypeNone);
    copy = c;
    CHECK(copy == c);

    // The file name is the name, a dot and the extension of the type. Without a type there is no
    // dot. A numbered type adds the dot with nothing behind it, and the call still returns 1.
    const struct {
        const char* name;
        KVInternalFileType type;
        const char* fileName;
    } names[] = {{"readme", KVFileTypeNone, "readme"},
                 {"report", KVFileTypeRep, "report.rep"},
                 {"scan", KVFileTypeNumberedE, "scan."}};
    for (const auto& [name, type, fileName] : names) {
        KVString out;
        CHECK(KVFileDescriptor(name, type, KVPathName()).GetFileName(out) == 1);
        CHECK(Text(out) == fileName);
    }

    KVDirectory directory(KVFileDescriptor("work", KVFileTypeDirectory, KVPathName("C:", "C:\\work")));
    KVString path;
    CHECK(directory.GetPathWithName(path) == 1);
    // The name is appended to the full path, which already ends in the same name, so work appears
    // twice.
    CHECK(Text(path) == "C:\\work\\work");
    // A directory built from a descriptor alone starts with these values.
    CHECK(Text(directory.m_pattern) == "*.*");
    CHECK(directory.m_growBy == 50);
}

TEST_CASE("extensions map to their types after lower-casing, and a few map to none")
{
    const testing::FileServices services;
    const KVFileTypeRegistry& registry = *Get_FileTypeRegistry();
    // Letters around the digit matter: xyzm5q is a numbered M although the m is not first, while
    // m9, with nothing after its digit, has no type. The extension e07 does map to a type here,
    // yet ParseFilePath leaves it in the name, as the row data.e07 above shows.
    const struct {
        const char* extension;
        KVInternalFileType type;
    } cases[] = {
        {"TXT", KVFileTypeText},      {"inb", KVFileTypeInstalledDescription},
        {"dll", KVFileTypeNone},      {"lsi", KVFileTypeNone},
        {"ssi", KVFileTypeNone},      {"xpm", KVFileTypeNone},
        {"asc", KVFileTypeNone},      {"e07", KVFileTypeNumberedE},
        {"g2a", KVFileTypeNumberedG}, {"xyzm5q", KVFileTypeNumberedM},
        {"m9", KVFileTypeNone},       {"wk1", KVFileTypeNone},
        {"cvs", KVFileTypeCvs},       {"mir", KVFileTypeMirror},
        {"", KVFileTypeNone},
    };
    for (const auto& [extension, type] : cases) {
        CAPTURE(extension);
        CHECK(registry.GetFileType(extension) == type);
    }
}

TEST_CASE("types give their extension and default directory")
{
    const testing::FileServices services;
    KVFileTypeRegistry& registry = *Get_FileTypeRegistry();
    // The answer and the default directory are independent: KVFileTypeSecurity2 has no extension
    // to give but does have a directory. KVFileTypeNone succeeds with an empty extension, whereas
    // KVFileTypeDirectory fails with one.
    const struct {
        KVInternalFileType type;
        int answer;
        const char* extension;
        KVInternalDirectoryId directory;
    } cases[] = {
        {KVFileTypeNone, 1, "", KVInternalDirectoryDefault},
        {KVFileTypeDirectory, 0, "", KVInternalDirectoryDefault},
        {KVFileTypeUserLibrary, 1, "dll", KVInternalDirectoryUserLibrary},
        {KVFileTypeScript, 1, "spt", KVInternalDirectoryScripts},
        {KVFileTypeWorksheet, 1, "wk", KVInternalDirectoryDefault},
        {KVFileTypeNumberedM, 0, "", KVInternalDirectoryDefault},
        {KVFileTypeSecurity2, 0, "", KVInternalDirectoryDocuments},
        {static_cast<KVInternalFileType>(129), 0, "", KVInternalDirectoryDefault},
    };
    for (const auto& [type, answer, extension, directory] : cases) {
        CAPTURE(int(type));
        // Starts with text in it, so the rows that expect an empty extension prove that the call
        // clears the string, even when it answers 0.
        KVString out("stale");
        CHECK(registry.GetExtension(out, type).GetStatus() == answer);
        CHECK(Text(out) == extension);
        CHECK(registry.GetDefaultDirectory(type) == directory);
    }

    KVString extension;
    CHECK(registry.GetExtension(extension, KVFileTypeProductSecurity) == 1);
    CHECK(Text(extension) == "lsi");
    // The same type gives lsi before the flag is set and ssi after it, so the two lookups cannot
    // change places.
    registry.m_productFileFlag = 1;
    CHECK(registry.GetExtension(extension, KVFileTypeProductSecurity) == 1);
    CHECK(Text(extension) == "ssi");
    CHECK(registry.GetInternalFileDirectory(KVInternalFileProduct) == KVInternalDirectorySharedData);

    CHECK(registry.GetInternalFileDirectory(KVInternalFileMainKey) == KVInternalDirectoryLocalData);
    // The main key is looked up before this flag is set and the second key after it.
    registry.SetSecurityDomainFlag(1);
    CHECK(registry.GetInternalFileDirectory(KVInternalFileSecondKey) == KVInternalDirectorySharedData);

    KVString name;
    CHECK(registry.GetInternalFileName(name, KVInternalFileCharset) == 1);
    CHECK(Text(name) == "charset");
    CHECK(registry.GetInternalFileType(KVInternalFileCharset) == KVFileTypeData);
    CHECK(registry.GetInternalFileDirectory(KVInternalFileCharset) == KVInternalDirectoryUserLibrary);
    // An internal file can have a directory without having a name, so a 0 from one lookup says
    // nothing about the other.
    CHECK(registry.GetInternalFileName(name, KVInternalFileQueryDocument) == 0);
    CHECK(registry.GetInternalFileDirectory(KVInternalFileQueryDocument) == KVInternalDirectoryQueryDocuments);
    // An id cast from a bare number gets a failure and no type.
    CHECK(registry.GetInternalFileName(name, static_cast<KVInternalFileId>(7)) == 0);
    CHECK(registry.GetInternalFileType(static_cast<KVInternalFileId>(7)) == KVFileTypeNone);
}

TEST_CASE("extensions registered at run time get codes from 307 and compare exactly")
{
    const testing::FileServices services;
    const KVFileTypeRegistry& registry = *Get_FileTypeRegistry();
    // Codes are handed out in sequence: with 307 as the first, abc gets 307 and xyz 308.
    // Registering abc again returns its old code and uses up no new one.
    const KVInternalFileType abc = RegisterFileExtension("abc");
    CHECK(abc == KVFileTypeFirstRegistered);
    CHECK(RegisterFileExtension("xyz") == abc + 1);
    CHECK(RegisterFileExtension("abc") == abc);
    CHECK(registry.GetFileType("ABC") == abc);

    KVString extension;
    CHECK(registry.GetExtension(extension, abc) == 1);
    CHECK(Text(extension) == "abc");
    // At this point abc + 2 has not been given out, so the lookup fails. The next registration
    // receives that code.
    CHECK(registry.GetExtension(extension, static_cast<KVInternalFileType>(abc + 2)) == 0);

    // The registered text is kept as written while a lookup lower-cases its argument. Both lookups
    // therefore search for qrs and miss QRS.
    const KVInternalFileType upper = RegisterFileExtension("QRS");
    CHECK(registry.GetFileType("QRS") == KVFileTypeNone);
    CHECK(registry.GetFileType("qrs") == KVFileTypeNone);
    CHECK(upper == abc + 2);
    // Three entries after four calls, because the repeated abc added none.
    CHECK(Get_ExtensionArray()->GetSize() == 3);

    // Parsing follows the registration.
    const KVLent<KVFileDescriptor> parsed(ParseFilePath("C:\\x\\data.abc"));
    // The same name would keep .abc and have no type if the extension were not registered.
    CHECK(parsed->GetType() == abc);
    CHECK(Text(parsed->m_name) == "data");
}

TEST_CASE("the directory table registers a path once, replaces it on demand and frees what it drops")
{
    testing::WarmUp();
    // FileServices is built inside the block, so what it sets up must be freed by the end of the
    // block along with the directories registered here.
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        const testing::FileServices services;
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryCurrent)) == ".");
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryHelp)) == "");
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryNone)) == "");
        // The application directory is the one that holds kitbase.dll. The sub-directories below
        // are expected under it.
        const std::string library = Text(GetInternalDirectory(KVInternalDirectoryApplication));
        CHECK(testing::Exists(library + "\\kitbase.dll"));

        KVDirectory first(KVFileDescriptor("", KVFileTypeNone, KVPathName("C:\\one", "C:\\one")));
        KVDirectory second(KVFileDescriptor("", KVFileTypeNone, KVPathName("C:\\two", "C:\\two")));
        // The first registration wins: a second Set returns 0 and leaves C:\one in place. Replace
        // is the call that overwrites.
        CHECK(SetInternalDirectory(&first, KVInternalDirectoryHelp) == 1);
        CHECK(SetInternalDirectory(&second, KVInternalDirectoryHelp) == 0);
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryHelp)) == "C:\\one");
        CHECK(ReplaceInternalDirectory(&second, KVInternalDirectoryHelp) == 1);
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryHelp)) == "C:\\two");

        // Fails while the product directory is not set. The same call succeeds three lines further
        // down, once it is.
        CHECK(SetInternalSubDirectory("Work", KVInternalDirectoryWork) == 0);
        // For the product directory the name is not used; the result is the application directory
        // itself.
        CHECK(SetInternalSubDirectory("ignored", KVInternalDirectoryProduct) == 1);
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryProduct)) == library);
        CHECK(SetInternalSubDirectory("Work", KVInternalDirectoryWork) == 1);
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryWork)) == library + "\\Work");
        // Unlike SetInternalDirectory, a second call for the same id replaces the path: Work
        // becomes Other.
        CHECK(SetInternalSubDirectory("Other", KVInternalDirectoryWork) == 1);
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryWork)) == library + "\\Other");
        // Answers 1 although the directory stays empty, so the answer alone does not show that a
        // path was registered.
        CHECK(SetInternalSubDirectory("Prefs", KVInternalDirectoryPreferences) == 1);
        CHECK(Text(GetInternalDirectory(KVInternalDirectoryPreferences)) == "");
        CHECK(SetInternalSubDirectory("Help", KVInternalDirectoryHelp) == 0);
    }
    // Comparing differences leaves out whatever was allocated or freed before the block.
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
    // Both global accessors must return null once the services are gone.
    CHECK(Get_DirectoryTable() == nullptr);
    CHECK(Get_FileSystem() == nullptr);
}
