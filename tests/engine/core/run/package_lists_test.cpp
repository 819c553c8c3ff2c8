/*
 * Tests how packages get onto the install and remove lists and what is worked out from those
 * lists: disk space, language, step counts, versions and kept keys. The lists are global and do
 * not exist until MakeInstallList or MakeRemoveList is called, so most cases make a list and then
 * select packages into it. Packages are built through the fixture, which owns them, and get their
 * properties through HandleKeyword, as if read from a script. Where a product or record also lists
 * them, that list has to be emptied before the case ends.
 */
#include "engine/core/run/package_lists.h"
#include "engine/core/script/script_file.h"
#include "tests/engine/actions/action_fixture.h"
#include "tests/engine/core/run/run_fixture.h"
#include "tests/foundation/services/files/file_services.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>

namespace {

// Sets the package's default check to NO through its keyword handler. The null reader will do here
// because the whole value is in the argument.
void Uncheck(KVPackage& package)
{
    KVSuccess handled;
    package.HandleKeyword(handled, KVKeyDefaultCheck, "DEFAULT CHECK", "NO", nullptr);
}

// The languages that the package does not offer, as its LANG NO AVAILABLE line gives them.
void SetUnavailable(KVPackage& package, const char* languages)
{
    const testing::ScratchDirectory scratch;
    // The handler for this keyword is given a reader as well, so one is opened on a file with a
    // single blank line, which adds no languages to those in the argument. The scratch directory
    // is declared first and so is destroyed last, after the reader and the descriptor.
    testing::WriteBytes(scratch / "list.inb", "\r\n");
    const auto descriptor = testing::FileAt(scratch / "list.inb");
    const std::unique_ptr<KVScriptFile> reader(OpenScriptFile(descriptor.get(), 0));
    REQUIRE(reader);
    KVSuccess handled;
    package.HandleKeyword(handled, KVKeyLangNoAvailable, "LANG NO AVAILABLE", languages, reader.get());
    REQUIRE(handled == 1);
}

} // namespace

TEST_CASE("the KB asked for on a drive round the bytes down and add one, and nothing for what is replaced")
{
    // Whole kilobytes plus one: 2048 / 1024 + 1 = 3, and 1023 / 1024 + 1 = 1. Zero and negative
    // sums give 0 without the added one. 5,000,000,000 / 1024 is 4,882,812 and a half, so
    // 4,882,813. 1 << 50 bytes would be 1 << 40 KB, which does not fit and is held at the largest
    // 32-bit value.
    const struct {
        long long bytes;
        std::uint32_t kilobytes;
    } cases[] = {{2048, 3},
                 {1, 1},
                 {1023, 1},
                 {0, 0},
                 {-5000, 0},
                 // Sums beyond 32 bits do not wrap.
                 {5'000'000'000LL, 4'882'813},
                 {1LL << 50, 0xFFFFFFFFu}};
    for (const auto& [bytes, kilobytes] : cases) {
        CAPTURE(bytes);
        CHECK(KilobytesNeeded(bytes) == kilobytes);
    }
}

TEST_CASE("a batch selection takes every package of every product except those not checked by default")
{
    testing::RunFixture fixture;
    auto* product = new KVProductPackage;
    fixture.Context().AddProduct(product);
    KVPackage& core = fixture.MakePackage("core", -1, product);
    KVPackage& extra = fixture.MakePackage("extra", -1, product);
    KVPackage& help = fixture.MakePackage("help", -1, product);
    Uncheck(extra);
    for (KVPackage* package : {&core, &extra, &help})
        product->GetPackages().AddTail(package);

    SelectPackagesForInstall();
    CHECK(testing::Classes(Get_InstallList()) == "core help");

    Uncheck(core);
    Uncheck(help);
    // The second call starts from an empty list: core and help, chosen by the first call, are gone
    // although nothing took them off.
    SelectPackagesForInstall();
    CHECK(Get_InstallList()->IsEmpty());
    // The product's packages are its own; the context deletes the product.
    product->GetPackages().RemoveAll();
}

TEST_CASE("the run's language moves to the first chosen one that every package offers, or stays")
{
    testing::RunFixture fixture;
    KVSetupContext& context = fixture.Context();
    context.SetLanguage("English");
    context.AddChosenLanguage("English");
    context.AddChosenLanguage("Deutsch");
    context.AddChosenLanguage("Italiano");
    KVPackage& first = fixture.MakePackage("first");
    KVPackage& second = fixture.MakePackage("second");
    KVSuccess named;
    // Gives the package a name that differs from its class, to show that the check reports the
    // name.
    second.HandleKeyword(named, KVKeyName, "NAME", "Second part", nullptr);
    SetUnavailable(second, "English");
    // The list has to exist before SelectForInstall can put the packages on it.
    MakeInstallList();
    first.SelectForInstall(0);
    second.SelectForInstall(0);

    KVString missing;
    // English is the run's language, but the second package lacks it. Deutsch comes next among the
    // chosen ones and both offer it, so the language moves there and the result is 0. The package
    // that stood in the way is still named.
    CHECK(CheckInstallLanguage(Get_InstallList(), missing, 0) == 0);
    CHECK(testing::Text(context.GetLanguage()) == "Deutsch");
    CHECK(testing::Text(missing) == "Second part");

    // When no chosen language is offered by all, the check says so and the run's language stays as it was.
    SetUnavailable(first, "Deutsch, Italiano");
    // Now no chosen language is left: the second package lacks English, both lack Deutsch, and the
    // first lacks Italiano.
    SetUnavailable(second, "English, Deutsch");
    CHECK(CheckInstallLanguage(Get_InstallList(), missing, 0) == 1);
    CHECK(testing::Text(context.GetLanguage()) == "Deutsch");
    // Asking again gives the same answer, so a failed check leaves nothing behind that would let
    // the next one pass.
    CHECK(CheckInstallLanguage(Get_InstallList(), missing, 0) == 1);
}

TEST_CASE("a missing list reads as empty and counts no steps")
{
    testing::RunFixture fixture;
    fixture.Context().SetProduct(new KVInstalledProduct(nullptr));
    KVPackage& package = fixture.MakePackage("core");
    // No list has been made yet, so both states are 0, the lookup finds nothing and the counts are
    // 0 rather than a failure.
    CHECK(GetInstallListState(package) == 0);
    CHECK(GetRemoveListState(package) == 0);
    CHECK(FindPackageHereafter("core") == nullptr);
    CHECK(CountInstallSteps() == 0);
    CHECK(CountRemoveSteps() == 0);
    MakeInstallList();
    package.SelectForInstall(0);
    // Being on the list changes the state from 0 to 2, and the package can now be found by its
    // class.
    CHECK(GetInstallListState(package) == 2);
    CHECK(FindPackageHereafter("core") == &package);
}

TEST_CASE("preparing a product's removal prepares the removable actions of its installed packages and those below")
{
    testing::RunFixture fixture;
    auto* product = new KVProductPackage;
    fixture.Context().AddProduct(product);
    KVPackage& top = fixture.MakePackage("top", -1, product);
    KVPackage& below = fixture.MakePackage("below", -1, product);
    KVPackage& absent = fixture.MakePackage("absent", -1, product);
    // The package below is linked to top in both directions but is not added to the product's own
    // list, so its action can be reached only through top.
    top.AddRequired(&below);
    below.AddParent(&top);
    product->GetPackages().AddTail(&top);
    product->GetPackages().AddTail(&absent);
    top.SetInstalled(KVFullyInstalled);
    below.SetInstalled(KVPartlyInstalled);

    // Adds a recording action to the package, with the remove option set or cleared; m_prepares
    // then counts how often it was prepared.
    const auto actionOf = [](KVPackage& package, bool removable) {
        auto* action = new testing::RecordingAction(&package);
        KVActionOptions options;
        options.SetRemove(removable ? 1 : 0);
        action->ApplyOptions(options);
        package.GetActionList(KVListActions).AddTail(action);
        return action;
    };
    testing::RecordingAction* topAction = actionOf(top, true);
    testing::RecordingAction* kept = actionOf(top, false);
    testing::RecordingAction* belowAction = actionOf(below, true);
    testing::RecordingAction* absentAction = actionOf(absent, true);

    CHECK(PrepareRemovalOfProduct(*product) == 1);
    // Prepared once: top and below are both installed, and being partly installed is enough. The
    // action without the remove option and the package that is not installed are passed over.
    CHECK(topAction->m_prepares == 1);
    CHECK(kept->m_prepares == 0);
    CHECK(belowAction->m_prepares == 1);
    CHECK(absentAction->m_prepares == 0);
    // The fixture owns the packages: a link left in place would have the first delete the second.
    top.GetRequiredPackages().RemoveAll();
    below.GetParentPackages().RemoveAll();
    product->GetPackages().RemoveAll();
}

TEST_CASE("a newer installed version stops an install of what the user chose; an older one goes first when it may")
{
    testing::RunFixture fixture;
    auto* record = fixture.Context().SetProduct(new KVInstalledProduct(nullptr));
    // Has the same class as the wanted package below, which is what makes the two versions of one
    // package.
    KVPackage& installed = fixture.MakePackage("core", -1, record);
    record->GetPackages().AddTail(&installed);
    installed.SetInstalled(KVFullyInstalled);
    KVPackage& wanted = fixture.MakePackage("core");
    const auto set = [](KVPackage& package, std::int32_t code, const char* key, const char* value) {
        KVSuccess handled;
        package.HandleKeyword(handled, code, key, value, nullptr);
    };
    set(wanted, KVKeyVersion, "VERSION", "3.0");
    MakeInstallList();
    wanted.SelectForInstall(0);

    // Older: without a remove list nothing is chosen for removal; with one, the old version is.
    set(installed, KVKeyVersion, "VERSION", "2.9");
    // 2.9 is older than 3.0, so the install may go on and the result is 1. CheckVersions does not
    // make a remove list of its own.
    CHECK(CheckVersions(record->GetPackages()) == 1);
    CHECK(Get_RemoveList() == nullptr);
    MakeRemoveList();
    CHECK(CheckVersions(record->GetPackages()) == 1);
    CHECK(testing::Classes(Get_RemoveList()) == "core");
    // Starts a fresh, empty list; otherwise the entry from the check before would hide whether
    // REMOVE EXISTING = NO is obeyed.
    MakeRemoveList();
    set(installed, KVKeyRemoveExisting, "REMOVE EXISTING", "NO");
    CHECK(CheckVersions(record->GetPackages()) == 1);
    CHECK(Get_RemoveList()->IsEmpty());

    // Newer: refused for a package the user chose, let pass for one the user never sees.
    set(installed, KVKeyVersion, "VERSION", "3.0.1");
    // 3.0.1 against 3.0: the third number decides, and the installed version is the newer one.
    CHECK(CheckVersions(record->GetPackages()) == 0);
    set(wanted, KVKeyUserEntity, "USER ENTITY", "NO");
    CHECK(CheckVersions(record->GetPackages()) == 1);
    CHECK(Get_RemoveList()->IsEmpty());

    // The same version is neither.
    set(installed, KVKeyVersion, "VERSION", "3.0");
    set(installed, KVKeyRemoveExisting, "REMOVE EXISTING", "YES");
    // REMOVE EXISTING is back to YES, so the empty list is due to the equal versions and not to
    // the earlier NO.
    CHECK(CheckVersions(record->GetPackages()) == 1);
    CHECK(Get_RemoveList()->IsEmpty());
    // The fixture deletes its packages before the context is destroyed, so the record must not
    // still list them then.
    record->GetPackages().RemoveAll();
}

TEST_CASE("the keys of what stays installed are kept from a removal, and of everything installed from an install")
{
    testing::RunFixture fixture;
    auto* record = fixture.Context().SetProduct(new KVInstalledProduct(nullptr));
    // Makes a package in the given installed state with one action and returns that action's key.
    // The package name is the action's argument, which gives the three packages different keys.
    const auto keyOf = [&](const char* name, std::int32_t state) {
        KVPackage& package = fixture.MakePackage(name, -1, record);
        record->GetPackages().AddTail(&package);
        package.SetInstalled(state);
        auto* action = new testing::RecordingAction(&package);
        KVArrayKVString args;
        args.Add(name);
        static_cast<void>(action->SetArguments(args));
        package.GetActionList(KVListActions).AddTail(action);
        KVString key;
        action->GetKey(key);
        return key;
    };
    const KVString stays = keyOf("stays", KVFullyInstalled);
    const KVString goes = keyOf("goes", KVPartlyInstalled);
    const KVString never = keyOf("never", KVNothingInstalled);
    // Tells whether the key is in the package map; the value stored with it does not matter.
    const auto kept = [](const KVString& key) {
        KVFirst* unused = nullptr;
        return Get_PackageMap()->Lookup(key, unused) == KVTrue;
    };

    MakeRemoveList();
    record->FindPackage("goes")->SelectForRemoval(0);
    // With 0, for a removal: "stays" is installed and not selected, so its key is registered.
    // "goes" is on the remove list and "never" is not installed, so theirs are not.
    RegisterKeptKeys(0);
    CHECK(kept(stays));
    CHECK_FALSE(kept(goes));
    CHECK_FALSE(kept(never));

    MakeInstallList();
    // With 1, for an install, the remove list no longer counts: "goes" is partly installed, and
    // that is enough to keep its key.
    RegisterKeptKeys(1);
    CHECK(kept(stays));
    CHECK(kept(goes));
    CHECK_FALSE(kept(never));
    record->GetPackages().RemoveAll();
}
