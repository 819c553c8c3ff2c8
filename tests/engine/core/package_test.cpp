/*
 * Covers a package from its section in a description to its run: reading keywords, writing the
 * section back, running and removing actions, updating from another package, and the links between
 * packages. Tests of reading build a description with LoadSections and look at the resulting
 * product. Tests of running use an ActionFixture and put RecordingAction objects into the
 * package's lists, whose counters tell what was called. Some of the state is shared by the whole
 * run, such as the package map, the progress window and the package list, so a test that sets a
 * pointer there takes it back before the object goes.
 */
#include "engine/core/package.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_writer.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/services/files/file.h"
#include "tests/engine/actions/action_fixture.h"
#include "tests/engine/core/product_fixture.h"

#include <doctest/doctest.h>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using testing::ProductFixture;
using testing::RecordingAction;
using testing::Text;

// A product of one description whose package sections are the given lines.
std::unique_ptr<KVProductPackage> LoadSections(ProductFixture& fixture, std::initializer_list<const char*> lines)
{
    // The header is supplied here, so a test gives only sections. An empty string among the lines
    // becomes a blank line, which a section tolerates.
    std::string bytes = "INSTALLER VERSION = 32\r\nPRODUCT = Tools\r\n";
    for (const char* line : lines)
        bytes += std::string(line) + "\r\n";
    testing::WriteBytes(fixture.Scratch() / "tools.inb", bytes);
    auto product = fixture.Load(fixture.Scratch() / "tools.inb");
    // A product object is returned even if its description was faulty, so this does not prove that
    // loading succeeded; a test that cares asks ProductLoaded.
    REQUIRE(product);
    return product;
}

// The list holds top-level packages only, so the section needs ISTOPLEVEL = YES to be found here.
// The reference is valid only as long as the product lives.
KVPackage& Only(KVProductPackage& product)
{
    REQUIRE(product.GetPackages().GetCount() == 1);
    return *static_cast<KVPackage*>(product.GetPackages().GetHead());
}

// Writes the package to a scratch file and returns the bytes, so that tests can compare the exact
// text.
std::string Written(ProductFixture& fixture, KVPackage& package)
{
    const std::string path = fixture.Scratch() / "written.txt";
    const KVLent<KVFileDescriptor> descriptor = testing::FileAt(path);
    const KVLent<KVFile> file(Get_FileSystem()->CreateKVFileWrite(descriptor.get()));
    REQUIRE(file->OpenWriteCreate() == 1);
    {
        // The writer is flushed and destroyed in this block while its file is still open. Closing
        // the file first would leave the writer with text that it can no longer deliver.
        KVTextScriptWriter writer(file.get());
        package.Write(writer);
        REQUIRE(writer.Flush() == 1);
    }
    file->Close();
    return testing::ReadBytes(path);
}

// A progress window that is already cancelled when the run first asks it. It registers itself for
// the whole run, so the destructor must unregister it, or later tests would reach a destroyed
// object.
struct CancelledProgress : KVProgressDialog {
    CancelledProgress()
    {
        Cancel();
        Set_ProgressWindow(this);
    }
    ~CancelledProgress() override { Set_ProgressWindow(nullptr); }
};

} // namespace

TEST_CASE("a package section's keywords, defaults and free keys")
{
    ProductFixture fixture;
    const auto product = LoadSections(
        fixture, {"[Main]", "CLASS = main", "NAME = Main $PRODUCT_NAME$", "VERSION = 4.1", "ISTOPLEVEL = YES",
                  "SHARE = NO", "INSTALL ORDER = -3", "ADDITIONNAL DISK = 2", "LANGUAGE = Espanol", "MAC = yes",
                  "DEFAULT SHARE = N", "LANG NO AVAILABLE = Deutsch, Italiano", "ICON = 3"});
    KVPackage& package = Only(*product);
    CHECK(Text(package.GetClass()) == "main");
    CHECK(Text(package.GetVersion().GetText()) == "4.1");
    CHECK(package.GetShareRestriction() == KVShareOnlyStandalone);
    CHECK(package.GetInstallOrder() == -3);
    CHECK(package.IsUserEntity() == 1);
    // The section has no DEFAULT CHECK and no system keyword, so this check and the one for the
    // system flags judge defaults: checked, and every system allowed.
    CHECK(package.IsCheckedByDefault() == 1);
    CHECK(package.GetImageIndex() == 3);
    CHECK(package.GetSystemFlags() == KVSystemAll);
    CHECK(Text(package.GetLanguageName()) == "Espanol");
    CHECK(Text(package.GetLanguageCode()) == "SP");
    // The keyword lists what is refused: Italiano is named and so not available, while English,
    // which is not named, is.
    CHECK(package.IsLanguageAvailable("Italiano") == KVFalse);
    CHECK(package.IsLanguageAvailable("English") == KVTrue);
    // The option is a pointer that may be null, so it is required before the next line reads
    // through it.
    REQUIRE(package.GetDefaultOptions().GetShare());
    CHECK(*package.GetDefaultOptions().GetShare() == KVRunOnlyWhenNot);
    // A key the package does not know is a variable of its product, under the key as written.
    KVVariable* mac = nullptr;
    REQUIRE(product->GetVariables().Lookup("MAC", mac));
    CHECK(Text(mac->GetText()) == "yes");
}

TEST_CASE("system keywords clear and set their bits in the order given")
{
    // WIN NT clears only the NT3 bit, because NT4 has its own keyword. The order matters: ALL
    // SYSTEM = NO followed by WIN 95 = YES leaves Windows 95 alone, whereas the reverse order
    // would leave nothing. The value may be in any case.
    const struct {
        const char* first;
        const char* second;
        unsigned flags;
    } cases[] = {
        {"WIN NT = NO", "", KVSystemWin32s | KVSystemWindows95 | KVSystemNT4},
        {"ALL SYSTEM = NO", "WIN 95 = YES", KVSystemWindows95},
        {"ALL SYSTEM = NO", "", 0},
        {"WIN NT4 = no", "WIN 32S = No", KVSystemWindows95 | KVSystemNT3},
    };
    for (const auto& [first, second, flags] : cases) {
        CAPTURE(first);
        CAPTURE(second);
        ProductFixture fixture;
        const auto product = LoadSections(fixture, {"[P]", "CLASS = p", "ISTOPLEVEL = YES", first, second});
        CHECK(Only(*product).GetSystemFlags() == flags);
    }
}

TEST_CASE("a server path loses its final backslashes, but a drive root keeps its own")
{
    const struct {
        const char* path;
        const char* kept;
    } cases[] = {{"\\\\srv\\share\\kit\\\\\\", "\\\\srv\\share\\kit"},
                 {"C:\\", "C:\\"},
                 {"C:\\\\", "C:\\"},
                 {"D:\\kit", "D:\\kit"}};
    for (const auto& [path, kept] : cases) {
        CAPTURE(path);
        KVServerLocation location;
        location.SetPath(path);
        CHECK(Text(location.GetPath()) == kept);
    }
}

TEST_CASE("the language code comes from the second item, else from the name")
{
    // An explicit second item is taken as the code. Without one the name decides, and its case
    // does not matter: espagnol in small letters still gives SP.
    const struct {
        const char* value;
        const char* name;
        const char* code;
    } cases[] = {{"English, EN", "English", "EN"},
                 {"Francais", "Francais", "FR"},
                 {"espagnol", "espagnol", "SP"},
                 {"\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B", "JP"},
                 {"Deutsch, GE", "Deutsch", "GE"}};
    for (const auto& [value, name, code] : cases) {
        CAPTURE(value);
        ProductFixture fixture;
        const std::string line = "LANGUAGE = " + std::string(value);
        const auto product = LoadSections(fixture, {"[P]", "CLASS = p", "ISTOPLEVEL = YES", line.c_str()});
        CHECK(Text(Only(*product).GetLanguageName()) == name);
        CHECK(Text(Only(*product).GetLanguageCode()) == code);
    }
    // Without a reader there is no item list: the whole value is the name.
    testing::ActionFixture fixture;
    KVSuccess handled;
    // The comma does not split the value here, so XX is part of the name and not a code. SP still
    // results, so the name is recognised even with more text after it.
    fixture.Package().HandleKeyword(handled, KVKeyLanguage, "LANGUAGE", "Espanol, XX", nullptr);
    CHECK(Text(fixture.Package().GetLanguageName()) == "Espanol, XX");
    CHECK(Text(fixture.Package().GetLanguageCode()) == "SP");
}

TEST_CASE("a section line without an equals sign or a malformed action fails the product")
{
    // In the first case the line itself has no equals sign. In the second, CONSTRAINTS opens an
    // action list, so the SET line after it is read as an action and fails on its unclosed quote.
    const struct {
        const char* line;
        int code;
    } cases[] = {{"NAME Main", 112}, {"CONSTRAINTS =", 114}};
    for (const auto& [line, code] : cases) {
        CAPTURE(line);
        ProductFixture fixture;
        const auto product = LoadSections(fixture, {"[P]", "CLASS = p", line, "SET \"X", "END", "[Q]", "CLASS = q"});
        CHECK(fixture.ProductLoaded() == 0);
        const std::vector<int> codes = fixture.TakeErrorCodes();
        REQUIRE(!codes.empty());
        // Other errors may have been reported on the way, so only the last code is compared.
        CHECK(codes.back() == code);
        // The package that failed is gone with what it read.
        CHECK(product->FindPackage("p") == nullptr);
    }
}

TEST_CASE("a package is written as the section it was read from")
{
    ProductFixture fixture;
    // The lines stand in the order in which the writer puts them, which lets the expected text
    // below be compared as a whole.
    const auto product = LoadSections(fixture, {"[Main]",
                                                "CLASS = main",
                                                "NAME = Main",
                                                "VERSION = 2.0",
                                                "ISTOPLEVEL = YES",
                                                "SHARE = YES",
                                                "DEFAULT CHECK = NO",
                                                "INSTALL ORDER = 7",
                                                "LANGUAGE = English, EN",
                                                "INSTALLED = YES",
                                                "REMOVE EXISTING = NO",
                                                "APPEND EXISTING = YES",
                                                "WIN 95 = NO",
                                                "DISK = d1, Disk 1, DISK1, a.txt",
                                                "MESSAGES =",
                                                "EN TITLE = Main tools",
                                                "END",
                                                "ACTIONS =",
                                                "SET \"X\",\"1\"",
                                                "END"});
    const std::string first = Written(fixture, Only(*product));
    // The writer has its own form: the section name becomes blanks, the items of LANGUAGE and DISK
    // are quoted, and the action gets a list in parentheses after its name. The text is therefore
    // not the same as the input, only the same in meaning.
    CHECK(first == "\r\n[   ]\r\n"
                   "CLASS = main\r\nNAME = Main\r\nVERSION = 2.0\r\nISTOPLEVEL = YES\r\nSHARE = YES\r\n"
                   "DEFAULT CHECK = NO\r\nINSTALL ORDER = 7\r\nLANGUAGE =  \"English\",\"EN\"\r\n"
                   "INSTALLED = YES\r\nREMOVE EXISTING = NO\r\nAPPEND EXISTING = YES\r\nWIN 95 = NO\r\n"
                   "DISK =  \"d1\",\"Disk 1\",\"DISK1\",\"a.txt\"\r\nMESSAGES = \r\nEN TITLE = Main tools\r\n"
                   "END\r\nACTIONS = \r\nSET(,,,B,)  \"X\",\"1\"\r\nEND\r\n");

    testing::WriteBytes(fixture.Scratch() / "again\\again.inb", "INSTALLER VERSION = 32\r\n" + first);
    const auto reread = fixture.Load(fixture.Scratch() / "again\\again.inb");
    REQUIRE(reread);
    // Reading the written form and writing it once more must change nothing, including the
    // parentheses after SET.
    CHECK(Written(fixture, Only(*reread)) == first);
}

TEST_CASE("a package whose availability action fails is not run, and its ActionS phase succeeds without effect")
{
    testing::ActionFixture fixture;
    KVPackage& package = fixture.Package();
    auto* check = new RecordingAction(&package);
    // An answer of 0 makes the availability check fail, and with it the whole package.
    check->m_answer = 0;
    package.GetActionList(KVListAvailPackActions).AddTail(check);
    auto* work = new RecordingAction(&package);
    package.GetActionList(KVListActions).AddTail(work);

    CHECK(package.IsAvailable() == KVFalse);
    // A package that will not run must not count towards the progress total, or the display could
    // never reach its end.
    CHECK(package.GetProgressSteps() == 0);
    KVSuccess ran;
    package.RunActions(ran);
    // Being unavailable is no error: the phase answers 1, so the rest of the run can go on, while
    // the counter and the state show that nothing was done.
    CHECK(ran == 1);
    CHECK(work->m_installs == 0);
    CHECK(package.GetInstalledState() == KVNothingInstalled);
    CHECK(package.HasRunActions() == KVFalse);

    // Availability is asked anew on each run and not remembered, so changing the answer is enough
    // to let the same package run.
    check->m_answer = 1;
    package.RunActions(ran);
    CHECK(ran == 1);
    CHECK(work->m_installs == 1);
    CHECK(package.GetInstalledState() == KVFullyInstalled);
}

TEST_CASE("a cancelled run fails the ActionS phase and records nothing as installed")
{
    testing::ActionFixture fixture;
    KVPackage& package = fixture.Package();
    auto* check = new RecordingAction(&package);
    package.GetActionList(KVListAvailPackActions).AddTail(check);
    // The object must stay alive until RunActions has returned. The package's ACTIONS list is
    // empty, so the 0 comes from the cancellation and not from a failed action.
    const CancelledProgress progress;
    KVSuccess ran;
    package.RunActions(ran);
    CHECK(ran == 0);
    CHECK(package.GetInstalledState() == KVNothingInstalled);
}

TEST_CASE("removal walks ACTIONS backwards and leaves alone what staying packages still need")
{
    testing::ActionFixture fixture;
    KVPackage& package = fixture.Package();
    package.SetInstalled(KVFullyInstalled);
    auto* first = new RecordingAction(&package);
    auto* kept = new RecordingAction(&package);
    auto* failing = new RecordingAction(&package);
    KVArrayKVString args;
    // The argument gives this action a key of its own. With the same key as the other two, the map
    // below would hold those back as well.
    args.Add("kept");
    kept->SetArguments(args);
    for (RecordingAction* action : {first, kept, failing})
        package.GetActionList(KVListActions).AddTail(action);

    KVDictionaryLPKVFirst map;
    KVString key;
    kept->GetKey(key);
    // Only the presence of the key counts, so the value may be null. The key is taken after the
    // arguments are set, since it depends on them.
    map.SetAt(key, nullptr);
    // The run now points at a local map, so the pointer is cleared again below before the map goes
    // out of scope.
    Set_PackageMap(&map);
    KVSuccess removed;
    package.RemoveActions(removed);
    CHECK(removed == 1);
    CHECK(first->m_removes == 1);
    CHECK(kept->m_removes == 0);
    CHECK(failing->m_removes == 1);
    Set_PackageMap(nullptr);

    // In an aborted run the walk starts at the tail and stops there: failing is removed a second
    // time, first is not reached and stays at 1, and the phase answers 0.
    SetRunAborted(true);
    package.RemoveActions(removed);
    CHECK(removed == 0);
    CHECK(failing->m_removes == 2);
    CHECK(first->m_removes == 1);
}

TEST_CASE("updating a package from another description follows REMOVE EXISTING and APPEND EXISTING")
{
    ProductFixture fixture;
    const auto product =
        LoadSections(fixture, {"[A]", "CLASS = main", "NAME = Old", "VERSION = 1", "ISTOPLEVEL = YES",
                               "ACTIONS =", "SET \"A\",\"1\"", "END", "[B]", "CLASS = other", "NAME = New",
                               "VERSION = 2", "REMOVE EXISTING = NO", "ACTIONS =", "SET \"B\",\"2\"", "END"});
    KVPackage* main = product->FindPackage("main");
    // The second section is not top level, so it can be reached only by its class.
    KVPackage* other = product->FindPackage("other");
    REQUIRE(main);
    REQUIRE(other);

    // Neither replacing nor appending: nothing changes.
    main->UpdateFrom(*other, 0);
    CHECK(Text(main->GetName()) == "Old");
    CHECK(main->GetActionList(KVListActions).GetCount() == 1);

    KVSuccess handled;
    // The keyword is handed over directly, as if it stood in the section, which turns appending on
    // while REMOVE EXISTING stays NO.
    other->HandleKeyword(handled, KVKeyAppendExisting, "APPEND EXISTING", "YES", nullptr);
    main->UpdateFrom(*other, 0);
    CHECK(Text(main->GetName()) == "Old");
    CHECK(Text(main->GetClass()) == "main");
    const KVListLPKVFirst& actions = main->GetActionList(KVListActions);
    // One action of its own and one from the other package make 2. Name and class stay, since
    // appending concerns only the lists.
    REQUIRE(actions.GetCount() == 2);
    const auto* appended = static_cast<KVSetupAction*>(actions.GetTail());
    CHECK(Text(appended->GetArguments().GetAt(0)) == "B");
    // The added action must belong to main and no longer to the package it came from.
    CHECK(appended->GetPackage() == main);

    // Forced, everything is the other's.
    main->UpdateFrom(*other, 1);
    // The 1 overrides REMOVE EXISTING = NO. The lists are replaced and not extended, so the count
    // falls from 2 back to 1.
    CHECK(Text(main->GetName()) == "New");
    CHECK(Text(main->GetClass()) == "other");
    CHECK(main->GetActionList(KVListActions).GetCount() == 1);
}

TEST_CASE("packages that require themselves or each other link once and keep every walk finite")
{
    ProductFixture fixture;
    // The loops are deliberate: a requires itself and b, while b requires a again. c is named
    // twice under b, once by PACKAGE and once by its own LANG PARENT.
    const auto product =
        LoadSections(fixture, {"[A]", "CLASS = a", "ISTOPLEVEL = YES", "ACTIONS =", "PACKAGE \"a\"", "PACKAGE \"b\"",
                               "END", "[B]", "CLASS = b", "INSTALLED = YES", "ACTIONS =", "PACKAGE \"a\"",
                               "PACKAGE \"c\"", "END", "[C]", "CLASS = c", "LANG PARENT = b", "LANGUAGE = English"});
    CHECK(fixture.ProductLoaded() == 1);
    KVPackage* a = product->FindPackage("a");
    KVPackage* b = product->FindPackage("b");
    KVPackage* c = product->FindPackage("c");
    // The inner parentheses are needed because doctest does not accept && directly in an
    // assertion.
    REQUIRE((a && b && c));
    // The links that would close a loop are dropped, a to itself and b back to a, and the double
    // link to c counts once. That leaves the chain a, b, c, which each walk can follow to its end.
    CHECK(ProductFixture::Classes(a->GetRequiredPackages()) == std::vector<std::string>{"b"});
    CHECK(ProductFixture::Classes(b->GetRequiredPackages()) == std::vector<std::string>{"c"});
    CHECK(ProductFixture::Classes(c->GetParentPackages()) == std::vector<std::string>{"b"});
    CHECK(ProductFixture::Classes(product->GetPackages()) == std::vector<std::string>{"a"});
    CHECK(a->FindByClass("c") == c);
    KVListLPKVFirst tree;
    a->CollectTree(tree);
    // A package comes before the packages it requires, and each appears once.
    CHECK(ProductFixture::Classes(tree) == std::vector<std::string>{"a", "b", "c"});
    // c's language is not chosen, so only b counts: a holds b, wholly installed.
    CHECK(a->ComputeInstalledState() == KVFullyInstalled);
    fixture.Context().AddChosenLanguage("English");
    // With English chosen, c counts too. It is not installed while b is, so a is only partly
    // installed.
    CHECK(a->ComputeInstalledState() == KVPartlyInstalled);
    CHECK(fixture.Context().GetOfferedLanguages().FindIndex("English") >= 0);
}

TEST_CASE("a product takes every package it owns with it, linked or not")
{
    ProductFixture fixture;
    auto product = LoadSections(fixture, {"[A]", "CLASS = a", "ISTOPLEVEL = YES", "ACTIONS =", "PACKAGE \"b\"", "END",
                                          "[B]", "CLASS = b", "[Loose]", "CLASS = loose"});
    auto other = std::make_unique<KVProductPackage>();
    // The pointer is not kept, because the constructor enters the package in its product, which
    // deletes it later.
    new KVPackage(other.get());
    // Three sections and the one made by hand give 4. The list is shared by the whole run, so the
    // count holds only if earlier tests left no package behind.
    REQUIRE(Get_PackageList()->GetCount() == 4);
    product.reset();
    // loose is neither top level nor required by another package, yet it goes with its product;
    // only the package of the other product remains.
    CHECK(Get_PackageList()->GetCount() == 1);
    other.reset();
    CHECK(Get_PackageList()->IsEmpty());
}
