/*
 * Fills a check tree with the packages of the products, turns its ticks into the install list and
 * shows per drive how much more room the selection needs. Filling the tree and a tick by the user
 * both end in RebuildInstallList, which walks the tree, marks the packages and has RefreshDrives
 * write the drive rows. The tree's item numbers index m_itemPackages, so the two must be cleared
 * and filled together. A timer renews the drive rows while the page is entered, and is stopped
 * before the install runs.
 */
#include "engine/wizard/pages/components_page.h"

#include "engine/actions/file_names.h"
#include "engine/core/package.h"
#include "engine/core/product_package.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/install_run.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/dialogs/languages_dialog.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/containers/array.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/column_list.h"
#include "gui/controls/text_controls.h"
#include "gui/controls/tree/tree_list_control.h"
#include "gui/framework/images/image.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/window.h"

namespace {

constexpr UINT_PTR kDriveTimer = 4656;
// In milliseconds, so the drive rows are renewed every 10 seconds.
constexpr UINT kDriveTimerPeriod = 10000;
constexpr unsigned short kImageWidth = 16;
constexpr std::uint16_t kPackageCheckOptions = 16;
// Percentages of the list's width, 26 + 37 + 37 = 100, in step with kDriveColumnTitles.
constexpr unsigned short kDriveColumnPercents[] = {26, 37, 37};
constexpr int kDriveColumnTitles[] = {MSG_DRIVE_COLUMN, MSG_FREE_COLUMN, MSG_NEEDED_COLUMN};
// The images of the tree's items: open parents, closed parents and leaves.
enum ItemKind : int { kLeaf = 1, kClosedParent = 2, kOpenParent = 3 };
// Positions in the page's image list, whereas ItemKind names the kind of item that an image is set
// for.
constexpr int kOpenParentImage = 1, kClosedParentImage = 0, kLeafImage = 6;

// Ties the pop to the end of the scope, so that a return on any path gives the cursor back.
struct WaitCursor {
    WaitCursor() { SetWaitCursor(kWaitCursorPush); }
    ~WaitCursor() { SetWaitCursor(kWaitCursorPop); }
};

// The tree rules over the control, which propagates nothing itself.
struct ControlTree {
    KVCheckTreeList& tree;
    std::int32_t FirstChild(std::int32_t item) { return tree.GetFirstChild(item); }
    std::int32_t NextSibling(std::int32_t item) { return tree.GetNextSibling(item); }
    std::int32_t Parent(std::int32_t item) { return tree.GetParentItem(item); }
    int State(std::int32_t item) { return tree.GetCheck(item); }
    void SetState(std::int32_t item, int state) { tree.SetCheck(item, state, 1); }
};

// A timer procedure receives just the window handle, so the page is found again through the
// window's object. The cast gives null when that object is no components page, and the tick is
// dropped.
void CALLBACK DriveTimerTick(HWND window, UINT, UINT_PTR, DWORD)
{
    if (auto* page = dynamic_cast<KVComponentsPage*>(KVWindow::FromCWnd(CWnd::FromHandle(window))))
        page->OnTimer();
}

KVSetupContext& Context()
{
    return *Get_SetupContext();
}

} // namespace

// Sets off what is replaced against what is needed, summed over the entries of one drive;
// entryDrives must hold a drive for each entry of needed. With entries 0 and 2 on drive 0, needed
// 500 and 200, replaced 100 and 300, the sum is 400 - 100 = 300 and drive 0 gets a row. An entry
// whose drive lies outside 0 to driveCount - 1 counts nowhere.
std::vector<KVDriveNeed> DriveNeeds(int driveCount, const std::int32_t* entryDrives, const KVDriveSpace& needed,
                                    const KVDriveSpace& replaced)
{
    std::vector<KVDriveNeed> rows;
    for (int drive = 0; drive < driveCount; ++drive) {
        std::int64_t total = 0;
        for (std::size_t entry = 0; entry < needed.size(); ++entry)
            if (entryDrives[entry] == drive)
                total += std::int64_t(needed[entry]) - std::int64_t(replaced[entry]);
        // A drive that comes out even or gains room is left out, so a row's position is not its
        // drive index.
        if (total > 0)
            rows.push_back({drive, total});
    }
    return rows;
}

KVComponentsPage::KVComponentsPage() : KVComponentsPage(DLG_PAGE_COMPONENTS) {}

KVComponentsPage::KVComponentsPage(unsigned short pageTemplate) : KVSetupPage(pageTemplate) {}

KVComponentsPage::~KVComponentsPage() = default;

// Null for -1, for a number past the table and for a gap in it, so callers have to test the
// result.
KVPackage* KVComponentsPage::GetItemPackage(std::int32_t item) const
{
    return item >= 0 && item < static_cast<std::int32_t>(m_itemPackages.size()) ? m_itemPackages[item] : nullptr;
}

int KVComponentsPage::BindTree(KVCheckTreeList*& tree, unsigned short item)
{
    if (!GetCheckTreeList(tree, item))
        return 0;
    // Made at the first call and reused for a further tree of the page. The trees get a plain
    // pointer, so m_images must not be replaced while they use it.
    if (!m_images)
        m_images = std::make_unique<KVImageList>(static_cast<unsigned short>(BMP_PACKAGE_IMAGES), kImageWidth);
    tree->SetImageList(m_images.get());
    tree->SetCheckOptions(kPackageCheckOptions);
    SetAllImages(*tree);
    return 1;
}

// Sets the standard image of the three kinds, with -1 in the place where SetPackageImage names a
// single item.
void KVComponentsPage::SetAllImages(KVCheckTreeList& tree)
{
    tree.SetItemImages(kOpenParent, -1, kOpenParentImage, -1);
    tree.SetItemImages(kClosedParent, -1, kClosedParentImage, -1);
    tree.SetItemImages(kLeaf, -1, kLeafImage, -1);
}

void KVComponentsPage::SetPackageImage(KVCheckTreeList& tree, std::int32_t item, const KVPackage& package)
{
    // An index of 0 or less leaves the standard image. Just the leaf image is replaced; the two
    // parent images stay as SetAllImages set them.
    if (package.GetImageIndex() > 0)
        tree.SetItemImages(kLeaf, item, package.GetImageIndex(), -1);
}

int KVComponentsPage::BindDriveList()
{
    if (!GetMCListBox(m_drives, IDC_COMPONENTS_DRIVES))
        return 0;
    KVArrayUShort widths;
    // RefreshDrives writes name, free and needed room to columns 0, 1 and 2, so the order here
    // must match.
    for (int column = 0; column < 3; ++column) {
        m_drives->InsertColumn(GetMessageText(kDriveColumnTitles[column]), column);
        widths.Add(kDriveColumnPercents[column]);
    }
    m_drives->SetColumnWidthsPercent(widths);
    m_drives->SetSelectable(0);
    return 1;
}

int KVComponentsPage::OnInitDialog()
{
    // The chain stops at the first item that fails to bind, and the layout below, which needs the
    // pointers, is then not reached.
    if (!BindText(m_title, IDC_PAGE_TITLE, kTextTitle, MSG_COMPONENTS_TITLE) ||
        !BindTree(m_tree, IDC_COMPONENTS_TREE) ||
        !BindText(m_languagesText, IDC_COMPONENTS_LANGUAGES_NOTE, kTextExplanation, MSG_COMPONENTS_LANGUAGES) ||
        !GetPushButton(m_languages, IDC_COMPONENTS_LANGUAGES, MSG_LANGUAGES_BUTTON) ||
        !BindText(m_spaceText, IDC_COMPONENTS_SPACE, kTextExplanation, MSG_COMPONENTS_SPACE) || !BindDriveList())
        return 0;
    Flow({m_title, m_spaceText, m_tree, m_drives});
    KeepOffset(nullptr, nullptr);
    KeepOffset(m_languagesText, m_languages);
    return 1;
}

void KVComponentsPage::OnEnter(int how)
{
    KVSetupPage::OnEnter(how);
    SetProfileVariables();
    FillTree();
    // FillTree has already written the drive rows once through RebuildInstallList; they are
    // written again after this call so that they rest on the table just built.
    Context().BuildDriveTable();
    RefreshDrives(1);
    SetButton(kWizardNext, kButtonEnabled, GetMessageText(MSG_WIZARD_INSTALL));
    StartTimer();
}

void KVComponentsPage::OnLeave(int)
{
    StopTimer();
}

// Does nothing while a timer runs or without a window, so OnEnter and a failed CanFinish can both
// call it. m_timer is 0 when no timer runs.
void KVComponentsPage::StartTimer()
{
    if (!m_timer && GetWnd() && GetWnd()->m_hWnd)
        m_timer = ::SetTimer(GetWnd()->m_hWnd, kDriveTimer, kDriveTimerPeriod, DriveTimerTick);
}

// Can be called twice, as when CanFinish and then OnLeave stop the timer. The field is cleared
// even if the window is gone and there is nothing to kill.
void KVComponentsPage::StopTimer()
{
    if (m_timer && GetWnd() && GetWnd()->m_hWnd)
        ::KillTimer(GetWnd()->m_hWnd, m_timer);
    m_timer = 0;
}

void KVComponentsPage::OnTimer()
{
    // Passes 0 for recompute: the selection has not changed since the last tick, but the free room
    // is read from the disks again.
    RefreshDrives(0);
}

// The timer stands still during the install. If that does not answer 1 the user stays on the page,
// so the timer is started again.
int KVComponentsPage::CanFinish()
{
    if (PrepareInstall(0) != 1)
        return 0;
    StopTimer();
    if (RunInstall(0) == 1)
        return 1;
    StartTimer();
    return 0;
}

// Adds an item for the package and, by recursion, child items for those it requires; a package
// required by two others appears under both. A negative parent makes a root item. A package that
// is null, not meant for users or unavailable is skipped together with what it requires.
void KVComponentsPage::AddPackage(KVPackage* package, std::int32_t parent)
{
    if (!package || !package->IsUserEntity() || !package->IsAvailable())
        return;
    const KVProductPackage* current = Context().GetProduct();
    int state = package->IsCheckedByDefault() ? kChecked : kUnchecked;
    // Once the context's product has packages, what is installed decides instead of the default: a
    // default package that is not fully installed starts unticked.
    if (current && !const_cast<KVProductPackage*>(current)->GetPackages().IsEmpty()) {
        const KVPackage* installed = current->FindPackage(package->GetClass());
        state = installed && installed->GetInstalledState() == KVFullyInstalled ? kChecked : kUnchecked;
    }
    const std::int32_t item = parent < 0 ? m_tree->AddSibling(package->GetDisplayName(), -1)
                                         : m_tree->AddChild(package->GetDisplayName(), parent);
    if (item < 0)
        return;
    SetPackageImage(*m_tree, item, *package);
    m_tree->SetCheck(item, state, 1);
    // The control chooses the item numbers, so the table grows to fit: item 5 on a table of 3
    // makes it 6 long, with null in the gaps.
    if (static_cast<std::size_t>(item) >= m_itemPackages.size())
        m_itemPackages.resize(static_cast<std::size_t>(item) + 1, nullptr);
    m_itemPackages[static_cast<std::size_t>(item)] = package;
    KVListLPKVFirst& required = package->GetRequiredPackages();
    for (KVPosition at = required.GetHeadPosition(); at;)
        AddPackage(static_cast<KVPackage*>(required.GetNext(at)), item);
    // Comes after the children, whose states decide the item's own: one ticked and one unticked
    // child make it partly checked. An item without children keeps the state set above.
    ControlTree tree{*m_tree};
    ApplyUpwardRule(tree, item);
}

void KVComponentsPage::FillTree()
{
    m_tree->Freeze(1);
    m_tree->DeleteAll();
    // Must go with DeleteAll, or items numbered anew would be paired with packages of the old
    // tree.
    m_itemPackages.clear();
    KVListLPKVFirst& products = Context().GetProductList();
    for (KVPosition at = products.GetHeadPosition(); at;) {
        KVListLPKVFirst& packages = static_cast<KVProductPackage*>(products.GetNext(at))->GetPackages();
        for (KVPosition position = packages.GetHeadPosition(); position;)
            AddPackage(static_cast<KVPackage*>(packages.GetNext(position)), -1);
    }
    m_tree->SetMultiSelect(0);
    for (std::int32_t item = m_tree->GetNextSibling(-1); item >= 0; item = m_tree->GetNextSibling(item))
        if (m_tree->GetFirstChild(item) >= 0)
            m_tree->Expand(item, 0, 0);
    SetAllImages(*m_tree);
    m_tree->Freeze(0);
    RebuildInstallList(1);
    ControlTree tree{*m_tree};
    if (m_tree->GetCount() > 0)
        ApplyUpwardRule(tree, 0);
    // Reads the list that RebuildInstallList has just made, so it has to follow that call; a null
    // list counts as empty.
    SetButtonState(kWizardNext, Get_InstallList() && !Get_InstallList()->IsEmpty() ? kButtonEnabled : kButtonDisabled);
}

// Makes a fresh install list and marks the ticked packages in it. While m_followLanguage is 1, an
// answer of 1 from ChooseInstallLanguage starts another round with a new list; otherwise one round
// is enough.
void KVComponentsPage::RebuildInstallList(int recompute)
{
    ControlTree tree{*m_tree};
    do {
        MakeInstallList();
        WalkSelection(tree, m_tree->GetNextSibling(-1), [this](std::int32_t item, int withRequired) {
            if (KVPackage* package = GetItemPackage(item))
                package->SelectForInstall(withRequired);
        });
    } while (m_followLanguage == 1 && ChooseInstallLanguage(Get_InstallList(), 1) == 1);
    RefreshDrives(recompute);
}

void KVComponentsPage::RefreshDrives(int recompute)
{
    const WaitCursor wait;
    KVSetupContext& context = Context();
    KVDriveSpace needed, replaced;
    ComputeDriveSpace(needed, replaced, recompute);
    m_drives->DeleteAllItems();
    KVArrayKVString& roots = context.GetDriveRoots();
    // The drive of each counter entry's directory, as an index into roots, which is what
    // DriveNeeds compares with.
    std::int32_t drives[kByteCounterCount];
    for (std::int32_t entry = 0; entry < kByteCounterCount; ++entry)
        drives[entry] = context.GetDirectoryDrive(entry);
    // Counted apart from the drive index: needs on drives 0 and 2 fill rows 0 and 1.
    int row = 0;
    for (const KVDriveNeed& need : DriveNeeds(roots.GetSize(), drives, needed, replaced)) {
        const KVString& root = roots[need.drive];
        // A root that begins with a backslash, as a network path does, is shown as it stands;
        // others go through the drive format. The free column stays empty when the free room
        // cannot be read.
        KVString name, free, wanted;
        if (root.GetLength() > 0 && root[0] == '\\')
            name = root;
        else
            name.SPrintf(GetMessageText(MSG_DRIVE_NAME), root);
        std::uint32_t freeKB = 0;
        if (GetDiskFreeKB(root + "\\", freeKB))
            FormatSize(freeKB, free, 1);
        FormatSize(KilobytesNeeded(need.bytes), wanted, 1);
        m_drives->InsertItem(row);
        m_drives->SetItemText(0, row, name);
        m_drives->SetItemText(1, row, free);
        m_drives->SetItemText(2, row, wanted);
        ++row;
    }
}

void KVComponentsPage::OnPackageCheckChanged(std::int32_t item)
{
    ControlTree tree{*m_tree};
    // While this is set, Notify passes over check changes of the tree, so those made by the
    // downward rule do not start this method again.
    m_guard = 1;
    ApplyDownwardRule(tree, item, m_tree->GetCheck(item));
    m_guard = 0;
    if (KVWizardDialog* wizard = GetWizard(); wizard && wizard->GetWnd())
        ::RedrawWindow(wizard->GetWnd()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    SetAllImages(*m_tree);
    if (item > 0)
        ApplyUpwardRule(tree, m_tree->GetParentItem(item));
    // Comes last, because the walk reads the states that both rules have settled.
    RebuildInstallList(0);
}

int KVComponentsPage::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    const int code = notification->GetCode();
    if (item == IDC_COMPONENTS_LANGUAGES && code == kButtonClicked) {
        KVLanguagesDialog dialog(this);
        if (dialog.Run() == 1)
            RebuildInstallList(1);
    } else if (item == IDC_COMPONENTS_TREE && code == kTreeCheckChanged && m_guard == 0) {
        OnPackageCheckChanged(notification->GetValue());
        // The call above has rebuilt the list, so unticking the last package disables the button
        // at once.
        SetButtonState(kWizardNext,
                       Get_InstallList() && !Get_InstallList()->IsEmpty() ? kButtonEnabled : kButtonDisabled);
    }
    return 1;
}
