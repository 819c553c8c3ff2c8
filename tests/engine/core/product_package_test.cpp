/*
 * Writes small description files into the scratch directory, loads them through the fixture into
 * real product packages, and checks what the header, the sections, the list files beside them and
 * later merges leave in the product. Most descriptions are a header glued to the shared Main
 * section, so a case spells out only the lines it is about. Each case declares its fixture before
 * its products. Products are therefore destroyed first, while the keyword registry still stands;
 * the fixture's destructor then detaches the context's product and releases the registry.
 */
#include "engine/core/product_package.h"
#include "engine/core/script/script_keywords.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/engine/core/product_fixture.h"
#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>
#include <string>
#include <tuple>

namespace {

using testing::ProductFixture;
using testing::Text;

// One top-level package at version 1.0 with a single action between ACTIONS and END. That action
// names the class help, which is what makes main the parent of a help package in the cases that
// supply one.
const char* const kMain[] = {
    "[Main]", "CLASS = main", "VERSION = 1.0", "ISTOPLEVEL = YES", "ACTIONS =", "PACKAGE \"help\"", "END"};

// Each line ends with CR LF, the last one too, so results can be joined with + without running two
// lines together.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string bytes;
    for (const char* line : lines)
        bytes += std::string(line) + "\r\n";
    return bytes;
}

std::string MainSections()
{
    std::string bytes;
    for (const char* line : kMain)
        bytes += std::string(line) + "\r\n";
    return bytes;
}

} // namespace

TEST_CASE("the setup directory of a description")
{
    // The folder is dropped when its last part ends in setup, in either case of letters: APP\SETUP
    // gives APP, and KIT\mysetup gives KIT although the name is longer. DISK1 has no such ending
    // and is the setup directory itself.
    const struct {
        const char* folder;
        const char* setupDirectory;
    } cases[] = {{"APP\\setup", "APP"}, {"APP\\SETUP", "APP"}, {"DISK1", "DISK1"}, {"KIT\\mysetup", "KIT"}};
    for (const auto& [folder, setupDirectory] : cases) {
        CAPTURE(folder);
        ProductFixture fixture;
        const std::string path = fixture.Scratch() / (std::string(folder) + "\\tools.inb");
        testing::WriteBytes(path, "INSTALLER VERSION = 32\r\n" + MainSections());
        const auto product = fixture.Load(path);
        REQUIRE(product);
        // FullPath also passes the directory's path through FullPathOf, so both sides are compared
        // in the same form.
        CHECK(ProductFixture::FullPath(product->GetSetupDirectory()) ==
              Text(FullPathOf((fixture.Scratch() / setupDirectory).c_str())));
        CHECK(Text(product->GetBaseName()) == "tools");
        // Without a server line the server is where the description lies.
        CHECK(Text(product->GetServerLocation().GetPath()) == Text(FullPathOf((fixture.Scratch() / folder).c_str())));
    }
}

TEST_CASE("the installer version is compared as text, and a description without one is refused")
{
    // As text, 100 comes before 32 because 1 sorts before 3, so it opens; 4 sorts after 3, so it
    // is refused although the number is smaller. A missing version line is refused like one that
    // is too high.
    const struct {
        const char* header;
        bool opens;
    } cases[] = {{"INSTALLER VERSION = 32", true},
                 {"INSTALLER VERSION = 100", true},
                 {"INSTALLER VERSION = 33", false},
                 {"INSTALLER VERSION = 4", false},
                 {"PRODUCT = Tools", false}};
    for (const auto& [header, opens] : cases) {
        CAPTURE(header);
        ProductFixture fixture;
        // The refusal is shown with the engine's own error box, which comes from the message library.
        const testing::MessageRun run(0);
        // Has to stand before Load, because the box comes up while the description is being
        // opened.
        const testing::MessageBoxWatcher boxes;
        testing::WriteBytes(fixture.Scratch() / "tools.inb", std::string(header) + "\r\n" + MainSections());
        const auto product = fixture.Load(fixture.Scratch() / "tools.inb");
        CHECK((product != nullptr) == opens);
        // The user is told why the description was refused.
        CHECK(boxes.Boxes().size() == (opens ? 0u : 1u));
        // Load gathers the errors on its failing path too, before the reader they hang on is
        // destroyed, so the code can still be read here.
        if (!opens)
            CHECK(fixture.TakeErrorCodes() == std::vector<int>{117});
    }
}

TEST_CASE("the header: names, master flag, disks, a line without equals sign, and free keys as variables")
{
    ProductFixture fixture;
    // Throws away what the error list holds so far; the exact comparison further down must see
    // only the codes of this load.
    fixture.TakeErrorCodes();
    testing::WriteBytes(fixture.Scratch() / "tools.inb",
                        Lines({"INSTALLER VERSION = 32", "PRODUCT = Kelvora Tools", "PACKAGE FUNCTION = Tools",
                               "MASTER = yes", "DISK = d1, Disk one, DISK1, a.txt, , b.txt", "DISK = short, list",
                               "no equals sign here", "Install Date = today", "Vendor Note = hello"}) +
                            MainSections());
    const auto product = fixture.Load(fixture.Scratch() / "tools.inb");
    REQUIRE(product);
    // The faulty header lines are reported but do not fail the load. Two lines are malformed, the
    // short DISK list and the one without an equals sign, yet exactly one code is expected.
    CHECK(fixture.ProductLoaded() == 1);
    CHECK(fixture.TakeErrorCodes() == std::vector<int>{113});
    CHECK(Text(product->GetProductName()) == "Kelvora Tools");
    CHECK(Text(product->GetPackageFunction()) == "Tools");
    CHECK(product->IsMaster() == KVTrue);
    // The short DISK line adds no disk. The count is required, not just checked, because the head
    // is dereferenced next.
    REQUIRE(product->GetDisks().GetCount() == 1);
    const auto* disk = static_cast<const KVDisk*>(product->GetDisks().GetHead());
    CHECK(Text(disk->GetSecondText()) == "Disk one");
    // The blank field between a.txt and b.txt is not counted as a file.
    CHECK(disk->GetFiles().GetSize() == 2);
    CHECK(disk->GetOwner() == product.get());
    KVArrayKVString names;
    product->GetHeaderVariableNames(names);
    // The header spells the key Install Date, and the upper-case name finds it.
    CHECK(names.FindIndex("INSTALL DATE") >= 0);
    CHECK(names.FindIndex("VENDOR NOTE") >= 0);
    KVString text;
    CHECK(product->GetText("$VENDOR NOTE$", text) == KVTrue);
    CHECK(Text(text) == "hello");
}

TEST_CASE("list files beside the description add packages, and are linked with the rest")
{
    ProductFixture fixture;
    // Starts at 29 so that the last check can tell whose version the product ends with: the
    // accepted list file raises it to 32.
    testing::WriteBytes(fixture.Scratch() / "tools.inb", "INSTALLER VERSION = 29\r\n" + MainSections());
    testing::WriteBytes(fixture.Scratch() / "TOOLSHLP.lst",
                        Lines({"INSTALLER VERSION = 32", "[Help]", "CLASS = help", "NAME = Help files"}));
    // Its version would be accepted, so the name alone keeps it out: the base name is tools, and
    // tool is one letter short. TOOLSHLP begins with the base name, whatever the case of its
    // letters.
    testing::WriteBytes(fixture.Scratch() / "tool.lst", Lines({"INSTALLER VERSION = 32", "[Short]", "CLASS = short"}));
    // A list file whose version is refused adds nothing and leaves the product's version alone.
    testing::WriteBytes(fixture.Scratch() / "toolsnew.lst",
                        Lines({"INSTALLER VERSION = 33", "[Newer]", "CLASS = newer"}));
    const auto product = fixture.Load(fixture.Scratch() / "tools.inb");
    REQUIRE(product);
    CHECK(fixture.ProductLoaded() == 1);
    CHECK(product->FindPackage("short") == nullptr);
    CHECK(product->FindPackage("newer") == nullptr);
    KVPackage* help = product->FindPackage("help");
    REQUIRE(help);
    // The action naming help is in the description and the package itself in a list file, so
    // parents can be linked only after both have been read.
    CHECK(ProductFixture::Classes(help->GetParentPackages()) == std::vector<std::string>{"main"});
    CHECK(Text(product->GetInstallerVersion().GetText()) == "32");
}

TEST_CASE("merging a package of a known class: the same version hands over its state, another updates")
{
    ProductFixture fixture;
    testing::WriteBytes(fixture.Scratch() / "tools.inb",
                        "INSTALLER VERSION = 32\r\n" + MainSections() + Lines({"[Help]", "CLASS = help"}));
    const auto product = fixture.Load(fixture.Scratch() / "tools.inb");
    REQUIRE(product);
    // A second owner, so that the later check on the copy's owner can tell the two products apart.
    // It is declared before incoming, which points to it.
    KVProductPackage other;
    KVPackage incoming(&other);
    KVSuccess handled;
    for (const auto& [code, key, value] :
         {std::tuple<KVKeywordCode, const char*, const char*>{KVKeyClass, "CLASS", "main"},
          {KVKeyVersion, "VERSION", "1.0"},
          {KVKeyName, "NAME", "Renamed"},
          {KVKeyInstalled, "INSTALLED", "YES"}})
        incoming.HandleKeyword(handled, code, key, value, nullptr);

    KVPackage* main = product->FindPackage("main");
    CHECK(product->MergePackage(incoming, nullptr) == main);
    // At the same version 1.0 only the installed state is taken over. The name stays empty, as
    // Main gives none, and main keeps its one action although incoming has none.
    CHECK(main->GetInstalledState() == KVFullyInstalled);
    CHECK(Text(main->GetName()).empty());
    CHECK(main->GetActionList(KVListActions).GetCount() == 1);

    // Only the version changes; class main and the new name are still set from above, and now the
    // name comes across.
    incoming.HandleKeyword(handled, KVKeyVersion, "VERSION", "2.0", nullptr);
    CHECK(product->MergePackage(incoming, nullptr) == main);
    CHECK(Text(main->GetName()) == "Renamed");
    CHECK(Text(main->GetVersion().GetText()) == "2.0");

    // A class the product lacks comes in as a copy of its own, under the parent named.
    incoming.HandleKeyword(handled, KVKeyClass, "CLASS", "extra", nullptr);
    KVPackage* copy = product->MergePackageUnder(incoming, "main");
    REQUIRE(copy);
    // The product must not keep incoming itself, a local that is destroyed before the product is.
    CHECK(copy != &incoming);
    CHECK(copy->GetOwner() == product.get());
    CHECK(ProductFixture::Classes(copy->GetParentPackages()) == std::vector<std::string>{"main"});
    CHECK(product->FindPackage("extra") == copy);
}

TEST_CASE("a package that this run installed hands over the actions it recorded, even at the same version")
{
    ProductFixture fixture;
    testing::WriteBytes(fixture.Scratch() / "tools.inb",
                        "INSTALLER VERSION = 32\r\n" + MainSections() + Lines({"[Help]", "CLASS = help"}));
    const auto installed = fixture.Load(fixture.Scratch() / "tools.inb");
    REQUIRE(installed);
    // This help package has an action and the installed one has none. Neither gives a version, so
    // the versions do not differ.
    testing::WriteBytes(fixture.Scratch() / "media\\tools.inb",
                        Lines({"INSTALLER VERSION = 32", "[Help]", "CLASS = help", "ISTOPLEVEL = YES",
                               "ACTIONS =", "SET(Y) \"HELP_DIR\",\"C:\\\\Help\"", "END"}));
    const auto media = fixture.Load(fixture.Scratch() / "media\\tools.inb");
    REQUIRE(media);
    KVPackage* run = media->FindPackage("help");
    KVSuccess ran;
    run->RunActions(ran);
    // Without a recorded run the merge below would be an ordinary one at the same version, which
    // leaves the action list as it was.
    REQUIRE(run->HasRunActions() == KVTrue);

    KVPackage* help = installed->MergePackage(*run, nullptr);
    REQUIRE(help == installed->FindPackage("help"));
    REQUIRE(help->GetActionList(KVListActions).GetCount() == 1);
    const auto* action = static_cast<KVSetupAction*>(help->GetActionList(KVListActions).GetHead());
    CHECK(Text(action->GetArguments().GetAt(0)) == "HELP_DIR");
    // The action must name its new package: run belongs to media, which is destroyed before the
    // installed product.
    CHECK(action->GetPackage() == help);
}

TEST_CASE("a language package offers its language whether or not its parent is in the product")
{
    ProductFixture fixture;
    testing::WriteBytes(fixture.Scratch() / "tools.inb",
                        "INSTALLER VERSION = 32\r\n" + MainSections() +
                            Lines({"[Fr]", "CLASS = fr", "LANGUAGE = Francais, FR", "LANG PARENT = main", "[De]",
                                   "CLASS = de", "LANGUAGE = Deutsch, DE", "LANG PARENT = elsewhere"}));
    // A parent that is not found does not fail the load; the package stays in the product with no
    // parent.
    const auto product = fixture.Load(fixture.Scratch() / "tools.inb");
    REQUIRE(product);
    CHECK(fixture.ProductLoaded() == 1);
    std::vector<std::string> offered;
    for (std::int32_t index = 0; index < fixture.Context().GetOfferedLanguages().GetSize(); ++index)
        offered.push_back(Text(fixture.Context().GetOfferedLanguages().GetAt(index)));
    // The name before the comma is offered, in the order of the sections.
    CHECK(offered == std::vector<std::string>{"Francais", "Deutsch"});
    // Only the package with its parent there is attached to it.
    CHECK(ProductFixture::Classes(product->FindPackage("fr")->GetParentPackages()) == std::vector<std::string>{"main"});
    CHECK(product->FindPackage("de")->GetParentPackages().IsEmpty());
}
