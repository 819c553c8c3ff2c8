#include "engine/core/installed_product.h"
#include "engine/core/product_package.h"
#include "engine/core/run/package_lists.h"
#include "engine/wizard/pages/components_page.h"
#include "engine/wizard/pages/summary_page.h"
#include "engine/wizard/setup_wizards.h"
#include "gui/controls/tree/tree_list_control.h"
#include "gui/framework/images/image.h"
#include "platform/win32/handles.h"
#include "tests/engine/wizard/wizard_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using testing::WindowSteps;

namespace {

// A wizard of one page, as the new-install wizards end.
class OnePageWizard : public KVSetupWizardBase {
public:
    explicit OnePageWizard(KVWizardPage& page, unsigned short sideImage) { AddPage(&page, sideImage); }
};

// The fixture's packages stay the fixture's: the products let go of them before they are deleted.
struct LetGo {
    std::vector<KVProductPackage*> products;
    ~LetGo()
    {
        for (KVProductPackage* product : products)
            product->GetPackages().RemoveAll();
    }
};

KVPackage& Package(testing::RunFixture& run, const char* name, bool checked, KVProductPackage* owner)
{
    KVPackage& package = run.MakePackage(name, -1, owner);
    KVSuccess handled;
    package.HandleKeyword(handled, KVKeyName, "NAME", name, nullptr);
    package.HandleKeyword(handled, KVKeyDefaultCheck, "DEFAULT CHECK", checked ? "YES" : "NO", nullptr);
    return package;
}

// A required package belongs to the packages that require it, which delete it when the last of them goes.
KVPackage& Required(KVPackage& parent, const char* name, KVProductPackage* owner)
{
    auto* package = new KVPackage(owner);
    package->SetClass(name);
    KVSuccess handled;
    package->HandleKeyword(handled, KVKeyName, "NAME", name, nullptr);
    package->HandleKeyword(handled, KVKeyDefaultCheck, "DEFAULT CHECK", "NO", nullptr);
    parent.AddRequired(package);
    package->AddParent(&parent);
    return *package;
}

HWND Frame(KVWizardDialog& wizard)
{
    return wizard.GetWnd() ? wizard.GetWnd()->m_hWnd : nullptr;
}

// Ticks or unticks an item as a person does from the keyboard: the caret on it, then the space bar.
void Toggle(KVCheckTreeList& tree, std::int32_t item)
{
    tree.SetCaretItem(item);
    SetFocus(tree.GetItem());
    PostMessageA(tree.GetItem(), WM_CHAR, ' ', 0);
}

std::vector<int> States(KVCheckTreeList& tree)
{
    std::vector<int> states;
    for (int item = 0; item < tree.GetCount(); ++item)
        states.push_back(tree.GetCheck(item));
    return states;
}

bool NextEnabled(KVWizardDialog& wizard)
{
    return IsWindowEnabled(GetDlgItem(Frame(wizard), IDC_WIZARD_NEXT)) != 0;
}

WindowSteps::Step OnWizard(KVWizardDialog& wizard, std::function<void()> action)
{
    return [&wizard, action](HWND active) {
        if (active != Frame(wizard))
            return false;
        action();
        return true;
    };
}

// Picks the folder in the system's folder chooser, once it is up, and takes it.
WindowSteps::Step ChooseFolder(KVWizardDialog& wizard, std::string folder)
{
    return [&wizard, folder](HWND active) {
        if (!active || active == Frame(wizard) || testing::IsMessageBox(active))
            return false;
        const std::string name = folder.substr(folder.rfind('\\') + 1);
        if (lstrcmpiA(testing::SelectedFolderName(active).c_str(), name.c_str()) != 0) {
            SendMessageA(active, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
            return false;
        }
        PostMessageA(active, WM_COMMAND, IDOK, 0);
        return true;
    };
}

std::vector<std::string> Texts(KVCheckTreeList& tree)
{
    std::vector<std::string> texts;
    for (int item = 0; item < tree.GetCount(); ++item) {
        KVString text;
        tree.GetItemText(item, text);
        texts.emplace_back(static_cast<const char*>(text));
    }
    return texts;
}

} // namespace

TEST_CASE("the package tree starts from the defaults, carries ticks both ways and selects only what is ticked")
{
    testing::WizardRun run;
    auto* product = new KVProductPackage;
    run.Context().AddProduct(product);
    LetGo letGo{{product}};
    KVPackage& core = Package(run.Run(), "core", true, product);
    KVPackage& tools = Package(run.Run(), "tools", false, product);
    Required(tools, "docs", product);
    Required(tools, "samples", product);
    product->GetPackages().AddTail(&core);
    product->GetPackages().AddTail(&tools);

    KVComponentsPage page;
    OnePageWizard wizard(page, BMP_WIZARD_SIDE);
    std::vector<std::vector<int>> states;
    std::vector<std::string> lists;
    std::vector<bool> next;
    const auto note = [&] {
        states.push_back(States(*page.GetTree()));
        lists.push_back(testing::Classes(Get_InstallList()));
        next.push_back(NextEnabled(wizard));
    };
    const auto toggle = [&](std::int32_t item) {
        return OnWizard(wizard, [&, item] {
            note();
            Toggle(*page.GetTree(), item);
        });
    };
    WindowSteps steps(nullptr, {toggle(1), toggle(2), toggle(3), toggle(0), OnWizard(wizard, [&] {
                                    note();
                                    testing::Screenshot("wizard_components");
                                    wizard.End(2);
                                    wizard.Destroy();
                                })});
    wizard.Run();
    CHECK(steps.Done());
    const std::vector<std::vector<int>> expected{{1, 0, 0, 0}, {1, 1, 1, 1}, {1, 2, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    CHECK(states == expected);
    CHECK(lists == std::vector<std::string>{"core", "core tools docs samples", "core tools samples", "core", ""});
    CHECK(next == std::vector<bool>{true, true, true, true, false});
}

TEST_CASE("the summary page offers Install and Remove once something is ticked, and Exit asks before it leaves")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    auto* media = new KVProductPackage;
    context.AddProduct(media);
    auto* installed = new KVInstalledProduct(nullptr);
    context.SetProduct(installed);
    LetGo letGo{{media, installed}};
    KVPackage& extra = Package(run.Run(), "extra", false, media);
    media->GetPackages().AddTail(&extra);
    KVPackage& old = Package(run.Run(), "old", true, installed);
    old.SetInstalled(KVFullyInstalled);
    installed->GetPackages().AddTail(&old);

    KVUpdateWizard wizard;
    std::vector<bool> install, remove;
    bool cancelShown = true;
    std::string exitLabel;
    const auto buttons = [&] {
        const HWND page = wizard.GetCurrentPage()->GetWnd()->m_hWnd;
        install.push_back(IsWindowEnabled(GetDlgItem(page, IDC_SUMMARY_INSTALL)) != 0);
        remove.push_back(IsWindowEnabled(GetDlgItem(page, IDC_SUMMARY_REMOVE)) != 0);
    };
    const auto summary = [&] { return static_cast<KVSummaryPage*>(wizard.GetCurrentPage()); };
    WindowSteps steps(
        nullptr, {OnWizard(wizard,
                           [&] {
                               buttons();
                               cancelShown = IsWindowVisible(GetDlgItem(Frame(wizard), IDC_WIZARD_CANCEL));
                               exitLabel = testing::WindowText(GetDlgItem(Frame(wizard), IDC_WIZARD_NEXT));
                               Toggle(*summary()->GetTree(), 0);
                           }),
                  OnWizard(wizard,
                           [&] {
                               buttons();
                               Toggle(*summary()->GetRemovalTree(), 0);
                           }),
                  OnWizard(wizard,
                           [&] {
                               buttons();
                               testing::Screenshot("wizard_summary");
                               testing::Click(Frame(wizard), IDC_WIZARD_NEXT);
                           }),
                  testing::AnswerBox(IDYES), OnWizard(wizard, [&] { testing::Click(Frame(wizard), IDC_WIZARD_NEXT); }),
                  testing::AnswerBox(IDNO)});
    CHECK(wizard.Run() == 1);
    CHECK(steps.Done());
    CHECK(install == std::vector<bool>{false, true, true});
    CHECK(remove == std::vector<bool>{false, false, true});
    CHECK_FALSE(cancelShown);
    CHECK(exitLabel == "E&xit");
    CHECK(testing::Classes(Get_RemoveList()) == "old");
}

TEST_CASE("a package that names its picture shows it in the tree; the others show the strip's standard pictures")
{
    testing::WizardRun run;
    auto* product = new KVProductPackage;
    run.Context().AddProduct(product);
    LetGo letGo{{product}};
    KVPackage& core = Package(run.Run(), "core", true, product);
    KVSuccess handled;
    core.HandleKeyword(handled, KVKeyIcon, "ICON", "3", nullptr);
    KVPackage& tools = Package(run.Run(), "tools", true, product);
    product->GetPackages().AddTail(&core);
    product->GetPackages().AddTail(&tools);

    KVComponentsPage page;
    OnePageWizard wizard(page, BMP_WIZARD_SIDE);
    short own = 0, other = 0, standard = 0, overlay = 0;
    WindowSteps steps(nullptr, {OnWizard(wizard, [&] {
                          KVCheckTreeList& tree = *page.GetTree();
                          tree.GetItemImages(1, 0, own, overlay);
                          tree.GetItemImages(1, 1, other, overlay);
                          tree.GetItemImages(1, -1, standard, overlay);
                          wizard.End(2);
                          wizard.Destroy();
                      })});
    wizard.Run();
    CHECK(steps.Done());
    CHECK(own == 3);
    CHECK(other == -1);
    CHECK(standard == 6);
    // Every picture that a tree item may show is in the strip, each with its mask, and in its own colours: the open
    // folder's light yellow and the window's light blue, which a list of sixteen colours turns grey and white.
    KVImageList strip(BMP_PACKAGE_IMAGES, 16);
    CHECK(strip.GetImageList().GetImageCount() == 8);
    const BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
    void* bits = nullptr;
    const UniqueGdi<HBITMAP> canvas(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const UniqueDc dc(CreateCompatibleDC(nullptr));
    SelectObject(dc.Get(), canvas.Get());
    const struct {
        int image;
        COLORREF colour;
    } pictures[] = {{1, RGB(255, 236, 150)}, {6, RGB(120, 160, 230)}};
    for (const auto& [image, colour] : pictures) {
        CAPTURE(image);
        ImageList_Draw(strip.GetImageList(), image, dc.Get(), 0, 0, ILD_NORMAL);
        CHECK(GetPixel(dc.Get(), 8, 10) == colour);
    }
}

TEST_CASE("the summary page takes the products of another kit or another installation, and refuses a folder that "
          "holds neither")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    context.AddProduct(new KVProductPackage);
    const testing::ScratchDirectory scratch;
    const std::string empty = scratch / "empty", kit = scratch / "kit", other = scratch / "other";
    testing::MakeDirectories(empty);
    testing::WriteBytes(kit + "\\kit.inb", "INSTALLER VERSION = 32\r\nPRODUCT = Kit\r\n[Kit]\r\nCLASS = KIT\r\n"
                                           "NAME = Kit package\r\nISTOPLEVEL = YES\r\n");
    testing::WriteBytes(other + "\\SetUp\\Setup.inb",
                        "INSTALLER VERSION = 32\r\nPRODUCT = Other\r\n[Main]\r\nCLASS = OTH\r\nNAME = Other main\r\n"
                        "ISTOPLEVEL = YES\r\nINSTALLED = YES\r\n");

    KVUpdateWizard wizard;
    const auto page = [&]() -> KVSummaryPage& { return *static_cast<KVSummaryPage*>(wizard.GetCurrentPage()); };
    const auto press = [&](int button) {
        return OnWizard(wizard, [&, button] { testing::Click(page().GetWnd()->m_hWnd, button); });
    };
    std::string sourceRefusal, installationRefusal, destination;
    std::vector<std::string> offered, removable;
    int products = 0;
    WindowSteps steps(nullptr, {press(IDC_SUMMARY_OTHER_SOURCE), ChooseFolder(wizard, empty),
                                testing::AnswerBox(IDOK, &sourceRefusal), ChooseFolder(wizard, kit),
                                OnWizard(wizard,
                                         [&] {
                                             offered = Texts(*page().GetTree());
                                             products = context.GetProductList().GetCount();
                                             testing::Click(page().GetWnd()->m_hWnd, IDC_SUMMARY_OTHER_INSTALLATION);
                                         }),
                                ChooseFolder(wizard, empty), testing::AnswerBox(IDOK, &installationRefusal),
                                ChooseFolder(wizard, other), OnWizard(wizard, [&] {
                                    removable = Texts(*page().GetRemovalTree());
                                    destination = testing::WindowText(
                                        GetDlgItem(page().GetWnd()->m_hWnd, IDC_SUMMARY_DESTINATION));
                                    wizard.End(2);
                                    wizard.Destroy();
                                })});
    wizard.Run();
    CHECK(steps.Done());
    CHECK(sourceRefusal.find("found no products to install") != std::string::npos);
    // The kit's products take the place of those that were offered before.
    CHECK(offered == std::vector<std::string>{"Kit package"});
    CHECK(products == 1);
    CHECK(installationRefusal.find("holds no installation that Setup can update") != std::string::npos);
    CHECK(removable == std::vector<std::string>{"Other main"});
    CHECK(lstrcmpiA(destination.c_str(), other.c_str()) == 0);
    KVString path;
    REQUIRE(context.GetDirectory(KVDestDir));
    CHECK(context.GetDirectory(KVDestDir)->GetFullPath(path));
    CHECK(lstrcmpiA(path, (other + "\\").c_str()) * lstrcmpiA(path, other.c_str()) == 0);
}
