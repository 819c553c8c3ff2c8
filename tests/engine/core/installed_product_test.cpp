/*
 * Follows the record of an installation through its life: written into the setup directory, found
 * again from there, rewritten, and removed when nothing stays installed. Installation loads a
 * small product from a media directory, points its description file at the setup directory and
 * makes that directory known to the run context. What is written is judged both as bytes and by
 * what a newly found product answers. The install log has its own order: OpenInstallLog comes
 * first, then the lines, and FinishProduct ends the block.
 */
#include "engine/core/installed_product.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/variable.h"
#include "tests/engine/core/product_fixture.h"

#include <doctest/doctest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ProductFixture;
using testing::Text;

// A product of the media, and the installation's setup directory known to the run.
class Installation : public ProductFixture {
public:
    // The description has one top-level package, main. Fr is tied to it twice, by the PACKAGE
    // action and by LANG PARENT, but it is not top level, so GetPackages lists main alone and fr
    // has to be asked for through FindPackage.
    Installation()
    {
        testing::MakeDirectories(SetupPath());
        Context().SetDirectory(KVSetupDir, Get_FileSystem()->CreateKVDirectoryFromPath(SetupPath().c_str(), 0));
        testing::WriteBytes(
            Scratch() / "media\\tools.inb",
            "INSTALLER VERSION = 32\r\nPRODUCT = Tools\r\nVENDOR = Kelvo\r\n"
            "DISK = d1, Disk one, DISK1, a.txt\r\n"
            "[Main]\r\nCLASS = main\r\nISTOPLEVEL = YES\r\nINSTALLED = YES\r\nACTIONS =\r\n"
            "PACKAGE \"fr\"\r\nEND\r\n"
            "[Fr]\r\nCLASS = fr\r\nLANGUAGE = Francais, FR\r\nLANG PARENT = main\r\nINSTALLED = YES\r\n");
    }

    std::string SetupPath() const { return Scratch() / "app\\setup"; }
    std::string DescriptionPath() const { return SetupPath() + "\\tools.inb"; }
    std::string LogPath() const { return SetupPath() + "\\Setup.log"; }

    // The media's product recorded as installed, under the description's name.
    std::unique_ptr<KVInstalledProduct> Installed()
    {
        auto product = Load<KVInstalledProduct>(Scratch() / "media\\tools.inb");
        REQUIRE(product);
        // From here on the product is written to app\setup\tools.inb. The media file stays as it
        // is, so each further call starts from the same source.
        product->SetDescriptionFile(Get_FileSystem()->CreateKVFileDescriptorFromPath(DescriptionPath().c_str()));
        return product;
    }

    // The caller owns the product that is found. A null result is kept as null and means that the
    // directory holds no installation.
    std::unique_ptr<KVInstalledProduct> Find()
    {
        const KVLent<KVDirectory> directory = testing::DirectoryAt(SetupPath());
        return std::unique_ptr<KVInstalledProduct>(FindInstalledProduct(directory.get()));
    }
};

} // namespace

TEST_CASE("an installed description is written and found again, with its server, packages and languages")
{
    Installation installation;
    {
        // The inner block destroys this product before Find runs, so whatever is found afterwards
        // must have come from the file.
        const auto product = installation.Installed();
        // The final backslash is dropped when the path is set, so both the record and the product
        // read back have \\server\kits\tools.
        product->GetServerLocation().SetPath("\\\\server\\kits\\tools\\");
        REQUIRE(WriteInstalledDescription(*product, 0) == 1);
    }
    const std::string written = testing::ReadBytes(installation.DescriptionPath());
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix. It stops before the date, which differs from run to run.
    CHECK(written.rfind("INSTALLER VERSION = 32\r\nINSTALL DATE = ", 0) == 0);
    CHECK(written.find("INSTALL SERVER = \\\\server\\kits\\tools\r\nSHARE = NO\r\n") != std::string::npos);
    CHECK(written.find("VENDOR = Kelvo\r\n") != std::string::npos);
    CHECK(written.find("DISK =  \"d1\",\"Disk one\",\"DISK1\",\"a.txt\"\r\n") != std::string::npos);
    // The text goes through Setup.tmp first, and a successful write must not leave that name
    // behind.
    CHECK(!testing::Exists(installation.SetupPath() + "\\Setup.tmp"));

    // English is chosen beforehand to show that finding an installation replaces the choice:
    // afterwards only Francais, the language of the installed package fr, is left.
    installation.Context().AddChosenLanguage("English");
    const auto found = installation.Find();
    REQUIRE(found);
    CHECK(Text(found->GetServerLocation().GetPath()) == "\\\\server\\kits\\tools");
    CHECK(Text(found->GetBaseName()) == "tools");
    CHECK(!found->GetInstallDate().IsEmpty());
    CHECK(ProductFixture::Classes(found->GetPackages()) == std::vector<std::string>{"main"});
    CHECK(found->FindPackage("fr")->GetInstalledState() == KVFullyInstalled);
    KVArrayKVString& chosen = installation.Context().GetChosenLanguages();
    REQUIRE(chosen.GetSize() == 1);
    CHECK(Text(chosen.GetAt(0)) == "Francais");

    // Written again from what was read, the record stays the same apart from its date.
    REQUIRE(WriteInstalledDescription(*found, 0) == 1);
    const std::string again = testing::ReadBytes(installation.DescriptionPath());
    // Cutting at INSTALL SERVER drops the version and date lines. The text must contain it, since
    // substr throws when given the position of a failed search; the first record was checked for
    // it above.
    const auto body = [](const std::string& text) { return text.substr(text.find("INSTALL SERVER")); };
    CHECK(body(again) == body(written));
}

TEST_CASE("the binary form of an installed description is found again the same way")
{
    Installation installation;
    {
        const auto product = installation.Installed();
        product->GetServerLocation().SetPath("D:\\kits");
        // The second argument selects the form, 1 for binary and 0 for text. Find is given only
        // the directory, so the reading side has to recognise the form from the file itself.
        REQUIRE(WriteInstalledDescription(*product, 1) == 1);
    }
    CHECK(testing::ReadBytes(installation.DescriptionPath()).rfind("\x04\x03\x02\x01", 0) == 0);
    const auto found = installation.Find();
    REQUIRE(found);
    CHECK(Text(found->GetServerLocation().GetPath()) == "D:\\kits");
    CHECK(ProductFixture::Classes(found->GetPackages()) == std::vector<std::string>{"main"});
    KVArrayKVString names;
    found->GetHeaderVariableNames(names);
    // Variables of the header, such as VENDOR, must survive the binary form too.
    CHECK(names.FindIndex("VENDOR") >= 0);
}

TEST_CASE("a master run records no server, so its description is not taken as an installation")
{
    Installation installation;
    installation.Context().SetMaster(KVTrue);
    {
        const auto product = installation.Installed();
        REQUIRE(WriteInstalledDescription(*product, 0) == 1);
    }
    const std::string written = testing::ReadBytes(installation.DescriptionPath());
    CHECK(written.find("MASTER = YES\r\n") != std::string::npos);
    CHECK(written.find("INSTALL SERVER") == std::string::npos);
    // The run is an ordinary one again before the search, so the null answer is due to the missing
    // server in the record and not to the mode of the run.
    installation.Context().SetMaster(KVFalse);
    CHECK(installation.Find() == nullptr);
}

TEST_CASE("an installed description that cannot be replaced whole keeps the old one")
{
    Installation installation;
    const auto product = installation.Installed();
    testing::WriteBytes(installation.DescriptionPath(), "old record\r\n");
    // The temporary name is taken by a directory, so nothing new can be written.
    testing::MakeDirectories(installation.SetupPath() + "\\Setup.tmp");
    // Writing to the temporary name first is what protects the old record: the failure comes
    // before the real file is touched, and the call answers 0.
    CHECK(WriteInstalledDescription(*product, 0) == 0);
    CHECK(testing::ReadBytes(installation.DescriptionPath()) == "old record\r\n");
}

TEST_CASE("a product without top-level packages has its description removed, and a removed one its records")
{
    Installation installation;
    auto product = installation.Installed();
    REQUIRE(WriteInstalledDescription(*product, 0) == 1);
    REQUIRE(OpenInstallLog(*product, "") == 1);

    // Nothing of the product remains installed: the run's end takes the log and the description away.
    static_cast<KVPackage*>(product->GetPackages().GetHead())->SetInstalled(KVNothingInstalled);
    // main is the only package in the product's list, so marking it alone is enough here.
    // FinishProduct succeeds and takes both files away instead of writing the description again.
    REQUIRE(FinishProduct(*product) == 1);
    CHECK(!testing::Exists(installation.LogPath()));
    CHECK(!testing::Exists(installation.DescriptionPath()));

    // Written directly, the description comes back although main is marked as not installed. It is
    // the empty package list that makes the same call delete it.
    REQUIRE(WriteInstalledDescription(*product, 0) == 1);
    // Deleting a package also takes it out of its product's list, which the next line relies on.
    delete product->GetPackages().GetHead();
    REQUIRE(product->GetPackages().IsEmpty());
    // Having nothing to record counts as success, so the answer is 1 although the file is deleted.
    REQUIRE(WriteInstalledDescription(*product, 0) == 1);
    CHECK(!testing::Exists(installation.DescriptionPath()));
}

TEST_CASE("removing everything takes this machine's settings away, except in a master run, which never stored them")
{
    for (const bool master : {true, false}) {
        CAPTURE(master);
        Installation installation;
        KVSetupContext& context = installation.Context();
        context.SetMaster(master ? KVTrue : KVFalse);
        const std::string settings = installation.SetupPath() + "\\kvconfig.cfg";
        testing::WriteBytes(settings, "settings");
        // A standard directory that the removal has emptied goes in either case.
        const std::string help = installation.Scratch() / "app\\Help";
        testing::MakeDirectories(help);
        // The pointer is released to the context, so the test must not delete the directory object
        // itself.
        context.SetDirectory(KVDestDir, testing::DirectoryAt(installation.Scratch() / "app").release());
        context.SetDirectory(KVHelpDir, testing::DirectoryAt(help).release());
        SetDirectoryVariables();
        const auto product = installation.Installed();
        static_cast<KVPackage*>(product->GetPackages().GetHead())->SetInstalled(KVNothingInstalled);
        REQUIRE(FinishProduct(*product) == 1);
        // The file must still be there in the master round and be gone in the other, so its
        // existence has to equal the flag.
        CHECK(testing::Exists(settings) == master);
        CHECK_FALSE(testing::Exists(help));
    }
}

TEST_CASE("every run appends one block to the install log")
{
    Installation installation;
    // The second run passes an empty header to show that no line is written for it, not even a
    // blank one.
    for (const char* header : {"First run\r\n", ""}) {
        const auto product = installation.Installed();
        REQUIRE(OpenInstallLog(*product, header) == 1);
        // The free function and the member write to the same log, and their lines must appear in
        // the order of the calls.
        CHECK(WriteLogLine(*product, "Copied a.txt") != nullptr);
        product->WriteLogLine("Copied b.txt");
        REQUIRE(FinishProduct(*product) == 1);
        // FinishProduct has closed the log, so a later line is refused with null and must not
        // appear in the file. The next round opens the log again and appends to it.
        CHECK(WriteLogLine(*product, "after the end") == nullptr);
    }
    // Each block starts with the run's date line; the date is the user's, so only its presence is judged.
    const std::string log = testing::ReadBytes(installation.LogPath());
    // A block ends with two empty lines, which separate it from the next run.
    const std::string block = "Copied a.txt\r\nCopied b.txt\r\n\r\n\r\n";
    const std::size_t firstDate = log.find("\r\n");
    REQUIRE(firstDate != std::string::npos);
    CHECK(firstDate > 0);
    // The added 2 steps over the line end of the date line, so the remainder starts with the
    // header.
    const std::string afterFirst = log.substr(firstDate + 2);
    REQUIRE(afterFirst.rfind("First run\r\n" + block, 0) == 0);
    const std::string second = afterFirst.substr(std::string("First run\r\n").size() + block.size());
    const std::size_t secondDate = second.find("\r\n");
    REQUIRE(secondDate != std::string::npos);
    CHECK(secondDate > 0);
    // Full equality, not just a prefix, shows that the second block has no header line and that
    // nothing follows it.
    CHECK(second.substr(secondDate + 2) == block);
}

TEST_CASE("an installed description reads back the same however often it is rewritten, in either form")
{
    // Texts that the writer must protect: quotes, commas, final backslashes, line ends and empty arguments.
    const std::string outside = "C:\\Dir\\ said \"hi\", twice\r\nnext line\\";
    for (const int binary : {0, 1}) {
        CAPTURE(binary);
        Installation installation;
        // The FILE lines end in empty arguments, and the other lines hold escaped backslashes,
        // quotes and commas inside an argument. Losing or adding one escape or comma would show in
        // the next round.
        testing::WriteBytes(installation.Scratch() / "media\\tools.inb",
                            "INSTALLER VERSION = 32\r\nPRODUCT = Tools\r\n"
                            "NOTE = a \"quoted\" word, and C:\\\\Root\\\\\r\n"
                            "[Main]\r\nCLASS = main\r\nNAME = Tools \\\\ \\$Extras\\$\r\nISTOPLEVEL = YES\r\nINSTALLED "
                            "= YES\r\nACTIONS =\r\n"
                            "FILE 10, d1, a.txt, DEST_DIR, , , ALWAYS, N, \r\n"
                            "FILE 10, d1, b.txt, DEST_DIR, , \r\n"
                            "REGISTER Path, C:\\\\App\\\\, CONFIG_STRING, HKEY_CURRENT_USER, \"Software\\\\A, B\"\r\n"
                            "SET QUOTED, \"one, two\", \"\"\r\n"
                            "END\r\n");
        std::unique_ptr<KVInstalledProduct> product = installation.Installed();
        product->GetServerLocation().SetPath("D:\\kits");
        // Texts from outside are kept in the escaped form that gives them back unchanged when evaluated; written and
        // read, they must still mean the same.
        KVString escaped(outside.c_str());
        // The text is changed in place, so the variable below gets the escaped form while outside
        // keeps the plain text for the comparison.
        EscapeScriptText(escaped);
        product->SetHeaderVariable("TYPED", new KVStringVariable(escaped));

        std::vector<std::string> bodies;
        for (int round = 0; round < 4; ++round) {
            CAPTURE(round);
            REQUIRE(WriteInstalledDescription(*product, binary) == 1);
            // The product read back replaces the one that wrote the file, so each round writes
            // what the round before produced, and a small change would add up.
            product = installation.Find();
            REQUIRE(product);
            KVVariable* typed = nullptr;
            REQUIRE(product->LookupVariable("TYPED", typed));
            KVString meaning;
            CHECK(Text(product->Evaluate(typed->GetText(), meaning)) == outside);
            const KVPackage* main = product->FindPackage("main");
            REQUIRE(main);
            CHECK(Text(main->GetName()) == "Tools \\ $Extras$");
            // Only the date may change from one writing to the next.
            std::string written = testing::ReadBytes(installation.DescriptionPath());
            const std::string date = Text(product->GetInstallDate());
            REQUIRE(!date.empty());
            // The date must not be empty and must occur in the text: erase throws if the search
            // fails. In both forms exactly the date's characters are taken out, so all other bytes
            // are compared.
            written.erase(written.find(date), date.size());
            bodies.push_back(written);
        }
        // An empty last argument keeps its place.
        if (!binary)
            CHECK(bodies[0].find("FILE \"10\",\"d1\",\"b.txt\",\"DEST_DIR\",\"\",\r\n") != std::string::npos);
        // Round 0 was written from the media's product and the later ones from products read back.
        // Equality with round 0 therefore means that the first writing already has its final form.
        for (std::size_t round = 1; round < bodies.size(); ++round)
            CHECK(bodies[round] == bodies[0]);
    }
}
