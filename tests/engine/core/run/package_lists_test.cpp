#include "engine/core/run/package_lists.h"
#include "tests/engine/core/run/run_fixture.h"

#include <doctest/doctest.h>

#include <set>
#include <string>

namespace {

// A package that offers only the languages it is given.
class LanguagePackage : public KVPackage {
public:
    using KVPackage::KVPackage;
    int IsLanguageAvailable(const KVString& language) const override
    {
        return m_languages.count(testing::Text(language)) ? 1 : 0;
    }
    std::set<std::string> m_languages;
};

} // namespace

TEST_CASE("the KB asked for on a drive round the bytes down and add one, and nothing for what is replaced")
{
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
    extra.SetCheckedByDefault(0);
    for (KVPackage* package : {&core, &extra, &help})
        product->GetPackages().AddTail(package);

    SelectPackagesForInstall();
    CHECK(testing::Classes(Get_InstallList()) == "core help");

    core.SetCheckedByDefault(0);
    help.SetCheckedByDefault(0);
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
    auto& first = fixture.MakePackage<LanguagePackage>("first");
    auto& second = fixture.MakePackage<LanguagePackage>("second");
    first.m_languages = {"English", "Italiano", "Deutsch"};
    second.m_languages = {"Italiano", "Deutsch"};
    MakeInstallList();
    first.SelectForInstall(0);
    second.SelectForInstall(0);

    KVString missing;
    CHECK(CheckInstallLanguage(Get_InstallList(), missing, 0) == 0);
    CHECK(testing::Text(context.GetLanguage()) == "Deutsch");
    CHECK(testing::Text(missing) == "second");

    // When no chosen language is offered by all, the check says so and the run's language stays as it was.
    first.m_languages = {"English"};
    second.m_languages = {"Italiano"};
    CHECK(CheckInstallLanguage(Get_InstallList(), missing, 0) == 1);
    CHECK(testing::Text(context.GetLanguage()) == "Deutsch");
    CHECK(CheckInstallLanguage(Get_InstallList(), missing, 0) == 1);
}

TEST_CASE("a missing list reads as empty and counts no steps")
{
    testing::RunFixture fixture;
    fixture.Context().SetProduct(new KVProductPackage);
    KVPackage& package = fixture.MakePackage("core");
    CHECK(GetInstallListState(package) == 0);
    CHECK(GetRemoveListState(package) == 0);
    CHECK(FindPackageHereafter("core") == nullptr);
    CHECK(CountInstallSteps() == 0);
    CHECK(CountRemoveSteps() == 0);
    MakeInstallList();
    package.SelectForInstall(0);
    CHECK(GetInstallListState(package) == 2);
    CHECK(FindPackageHereafter("core") == &package);
}
