/*
 * Holds the install list and the remove list of a run and answers questions about them. The
 * selection functions clear a list and let the packages enter themselves or leave; the checks for
 * versions, disk space and language then walk the result, and the step counts size the progress
 * display. Both lists share one package map, which is emptied whenever either list is made anew.
 * The functions that ask for a package's state after the run combine a list with the installed
 * state in the current product.
 */
#include "engine/core/run/package_lists.h"

#include "engine/actions/file_names.h"
#include "engine/actions/setup_action.h"
#include "engine/core/product_package.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/install_run.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "gui/framework/message_box.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"

#include <algorithm>
#include <limits>

namespace {

constinit KVProcessSlot<KVListLPKVFirst> g_installList;
constinit KVProcessSlot<KVListLPKVFirst> g_removeList;

// Casts every element to KVPackage, so only lists of packages may be passed; a null list is
// treated as empty. The position moves on before the visit, and the walk cannot be stopped early,
// which is why callers guard their visitors with a result flag.
template <typename Visit>
void ForEachPackage(const KVListLPKVFirst* list, Visit visit)
{
    if (!list)
        return;
    for (KVPosition position = list->GetHeadPosition(); position;)
        visit(*static_cast<KVPackage*>(list->GetNext(position)));
}

KVProductPackage* CurrentProduct()
{
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetProduct() : nullptr;
}

// Reuses an existing list object, so pointers to it stay valid while its content goes. The package
// map is cleared too, even when the other list is still filled, so keys registered in it must be
// entered after the last list is made.
void MakeList(KVProcessSlot<KVListLPKVFirst>& slot)
{
    if (!slot.Get())
        slot.Set(new KVListLPKVFirst);
    if (!Get_PackageMap())
        Set_PackageMap(new KVDictionaryLPKVFirst);
    slot.Get()->RemoveAll();
    Get_PackageMap()->RemoveAll();
}

// The slot of No in a yes/no box.
constexpr int kNoSlot = kMessageButtonCount - 1;

std::uint32_t ClampTo32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

void AddBytesNeeded(KVPackage& package, KVDriveSpace& space, int recompute)
{
    unsigned long counters[kByteCounterCount] = {};
    package.GetBytesNeeded(counters, recompute);
    // Adds in 64 bits and clamps, because a 32-bit sum could wrap to a small number and hide a
    // shortage: 4294967000 + 1000 is stored as 4294967295.
    for (std::int32_t entry = 0; entry < kByteCounterCount; ++entry)
        space[entry] = ClampTo32(std::uint64_t{space[entry]} + counters[entry]);
}

// Anything but Yes stops the install; a silent run has nobody to ask, so a shortage stops it at once.
int AskToGoOnWithoutSpace(const KVString& root, std::uint32_t freeKB, std::uint32_t neededKB)
{
    if (IsSilentRun())
        return 0;
    KVString freeText, neededText, text;
    FormatSize(freeKB, freeText, 1);
    FormatSize(neededKB, neededText, 1);
    text.SPrintf(LoadResourceString(MSG_DISK_SPACE_SHORT), root, freeText, neededText);
    KVYesNoBox box;
    // No is the default button, so that pressing Enter by reflex does not continue without enough
    // space.
    box.SetDefaultButton(kNoSlot);
    return box.Show(text, LoadResourceString(MSG_DISK_SPACE_TITLE), 0) == kButtonYes;
}

} // namespace

KVListLPKVFirst* Get_InstallList()
{
    return g_installList.Get();
}

void Set_InstallList(KVListLPKVFirst* list)
{
    g_installList.Set(list);
}

KVListLPKVFirst* Get_RemoveList()
{
    return g_removeList.Get();
}

void Set_RemoveList(KVListLPKVFirst* list)
{
    g_removeList.Set(list);
}

void MakeInstallList()
{
    MakeList(g_installList);
}

void MakeRemoveList()
{
    MakeList(g_removeList);
}

void DeleteRunLists()
{
    delete g_installList.Get();
    g_installList.Set(nullptr);
    delete Get_PackageMap();
    Set_PackageMap(nullptr);
    delete g_removeList.Get();
    g_removeList.Set(nullptr);
}

bool IsInList(const KVListLPKVFirst* list, const KVPackage* package)
{
    return list && list->Find(const_cast<KVPackage*>(package));
}

// Selects every package of every product, then takes out those not checked by default. The whole
// selection is repeated when ChooseInstallLanguage returns 1, because the run's language has
// changed; each pass starts from an empty list.
void SelectPackagesForInstall()
{
    SetProfileVariables();
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return;
    do {
        MakeInstallList();
        KVListLPKVFirst products;
        context->CollectProducts(products);
        for (KVPosition position = products.GetHeadPosition(); position;) {
            ForEachPackage(&static_cast<KVProductPackage*>(products.GetNext(position))->GetPackages(),
                           [](KVPackage& package) { package.SelectForInstall(1); });
        }
        // Deselection takes other packages out too, so walk a copy.
        KVListLPKVFirst selected;
        selected.AddTail(Get_InstallList());
        ForEachPackage(&selected, [](KVPackage& package) {
            // An earlier deselection may already have taken this package out, so its presence is
            // checked again in the live list.
            if (!package.IsCheckedByDefault() && IsInList(Get_InstallList(), &package))
                package.DeselectForInstall(1);
        });
    } while (ChooseInstallLanguage(Get_InstallList(), 1) == 1);
}

void SelectAllForRemoval()
{
    MakeRemoveList();
    if (KVProductPackage* product = CurrentProduct())
        ForEachPackage(&product->GetPackages(), [](KVPackage& package) { package.SelectForRemoval(1); });
}

// The complete tree is collected before the first PrepareRemoval call, so the walk runs over a
// separate list and not over the product's own. The result is 1 in every case.
KVSuccess PrepareRemovalOfProduct(KVProductPackage& product)
{
    KVListLPKVFirst tree;
    ForEachPackage(&product.GetPackages(), [&](KVPackage& package) { package.CollectTree(tree); });
    // A package with nothing installed prepares nothing.
    ForEachPackage(&tree, [](KVPackage& package) { package.PrepareRemoval(); });
    return 1;
}

// Looks for the package that will be there after the run. The first match in the install list wins
// over the current product's package of that name, which counts only if its installed state is not
// 0.
KVPackage* FindPackageHereafter(const KVString& name)
{
    KVPackage* found = nullptr;
    ForEachPackage(Get_InstallList(), [&](KVPackage& package) {
        if (!found && package.GetClass() == name)
            found = &package;
    });
    if (found)
        return found;
    KVProductPackage* product = CurrentProduct();
    KVPackage* installed = product ? product->FindPackage(name) : nullptr;
    return installed && installed->GetInstalledState() != 0 ? installed : nullptr;
}

// The state expected after an install: 2 for a package on the install list, otherwise its present
// state, or 0 when the current product has no package of its class.
std::int32_t GetInstallListState(const KVPackage& package)
{
    if (IsInList(Get_InstallList(), &package))
        return 2;
    KVProductPackage* product = CurrentProduct();
    return product && product->FindPackage(package.GetClass()) ? package.GetInstalledState() : 0;
}

// The counterpart for a removal: a package on the remove list, or one whose class the current
// product lacks, gives 0; the others keep their present state.
std::int32_t GetRemoveListState(const KVPackage& package)
{
    KVProductPackage* product = CurrentProduct();
    if (!product || !product->FindPackage(package.GetClass()) || IsInList(Get_RemoveList(), &package))
        return 0;
    return package.GetInstalledState();
}

// Enters in the package map the keys of installed packages that will still be present after the
// run. A nonzero installForm judges that by the install list, zero by the remove list. Call it
// after the lists are made, since making one empties the map.
void RegisterKeptKeys(int installForm)
{
    KVProductPackage* product = CurrentProduct();
    KVDictionaryLPKVFirst* map = Get_PackageMap();
    if (!product || !map)
        return;
    // Only top packages that are installed contribute their trees; a tree whose top has state 0 is
    // left out as a whole.
    KVListLPKVFirst kept;
    ForEachPackage(&product->GetPackages(), [&](KVPackage& package) {
        if (package.GetInstalledState() != 0)
            package.CollectTree(kept);
    });
    ForEachPackage(&kept, [&](KVPackage& package) {
        const std::int32_t state = installForm ? GetInstallListState(package) : GetRemoveListState(package);
        if (state == 0)
            return;
        KVListLPKVFirst& actions = package.GetActionList(KVListActions);
        for (KVPosition position = actions.GetHeadPosition(); position;)
            static_cast<KVSetupAction*>(actions.GetNext(position))->RegisterKey(*map);
    });
}

int CheckVersions(KVListLPKVFirst& packages)
{
    int result = 1;
    ForEachPackage(Get_InstallList(), [&](KVPackage& installing) {
        ForEachPackage(&packages, [&](KVPackage& top) {
            // Once a conflict has been reported, the remaining pairs are skipped, so the user sees
            // one message at most.
            if (!result)
                return;
            KVPackage* present = top.FindByClass(installing.GetClass());
            if (!present)
                return;
            const KVVersionNumber& have = present->GetVersion();
            const KVVersionNumber& want = installing.GetVersion();
            if (have != want && KVVersionNumber::IsGreaterOrEqual(have, want)) {
                if (installing.IsUserEntity()) {
                    KVString text;
                    text.SPrintf(LoadResourceString(MSG_NEWER_VERSION_INSTALLED), installing.GetClass(),
                                 installing.GetClass());
                    ShowErrorMessage(text, KVMessageIconError, 0);
                    result = 0;
                }
            } else if (have != want && present->IsRemoveExisting() && Get_RemoveList()) {
                present->SelectForRemoval(0);
            }
        });
    });
    return result;
}

// Fills two totals per directory entry: what the install list needs, and what the installed
// packages of the same classes occupy now. Without a current product the second stays at zero, so
// nothing is offset.
void ComputeDriveSpace(KVDriveSpace& needed, KVDriveSpace& replaced, int recompute)
{
    needed.fill(0);
    replaced.fill(0);
    ForEachPackage(Get_InstallList(), [&](KVPackage& package) { AddBytesNeeded(package, needed, recompute); });
    KVProductPackage* product = CurrentProduct();
    if (!product || product->GetPackages().IsEmpty())
        return;
    ForEachPackage(Get_InstallList(), [&](KVPackage& installing) {
        ForEachPackage(&product->GetPackages(), [&](KVPackage& top) {
            KVPackage* present = top.FindByClass(installing.GetClass());
            if (present && present->GetInstalledState() != 0)
                AddBytesNeeded(*present, replaced, recompute);
        });
    });
}

// Rounds up by always adding one: 1 byte gives 1 KB, and 1024 bytes give 2. Zero or a negative
// difference gives 0, meaning that no space has to be checked.
std::uint32_t KilobytesNeeded(std::int64_t bytes)
{
    return bytes > 0 ? ClampTo32(static_cast<std::uint64_t>(bytes) / 1024 + 1) : 0;
}

// Sums the net need per drive, asks about each shortage, and lets the packages run their own
// initial checks only when no drive has stopped the install. Without a context the result is 0.
int CheckDiskSpace(KVListLPKVFirst& packages)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 0;
    context->BuildDriveTable();
    KVDriveSpace needed, replaced;
    ComputeDriveSpace(needed, replaced, 1);
    KVArrayKVString& roots = context->GetDriveRoots();
    for (std::int32_t drive = 0; drive < roots.GetSize(); ++drive) {
        std::int64_t bytes = 0;
        for (std::int32_t entry = 0; entry < kByteCounterCount; ++entry) {
            // Several directories can lie on one drive, so their differences are added up. They
            // are signed 64-bit values because replaced files may outweigh new ones: 5000 needed
            // and 3000 replaced leave 2000 bytes, checked as 2 KB.
            if (context->GetDirectoryDrive(entry) == drive)
                bytes += std::int64_t{needed[entry]} - std::int64_t{replaced[entry]};
        }
        const std::uint32_t neededKB = KilobytesNeeded(bytes);
        if (!neededKB)
            continue;
        KVString root = roots[drive];
        root += "\\";
        std::uint32_t freeKB = 0;
        // A drive whose free space cannot be read is passed over and does not stop the install.
        if (GetDiskFreeKB(root, freeKB) && freeKB < neededKB && !AskToGoOnWithoutSpace(root, freeKB, neededKB))
            return 0;
    }
    int result = 1;
    ForEachPackage(&packages, [&](KVPackage& package) {
        if (result && !package.CheckInitActions())
            result = 0;
    });
    return result;
}

unsigned long CountInstallSteps()
{
    unsigned long steps = 0;
    ForEachPackage(Get_InstallList(), [&](KVPackage& package) { steps += package.GetProgressSteps(); });
    return steps;
}

unsigned long CountRemoveSteps()
{
    unsigned long steps = 0;
    ForEachPackage(Get_RemoveList(), [&](KVPackage& package) { steps += package.GetRemoveSteps(); });
    return steps;
}

// Stops asking at the first package without the language and puts its display name in missing,
// which is otherwise left untouched. An empty list offers every language.
int PackagesOfferLanguage(const KVListLPKVFirst& packages, const KVString& language, KVString& missing)
{
    int offered = 1;
    ForEachPackage(&packages, [&](KVPackage& package) {
        if (offered && !package.IsLanguageAvailable(language)) {
            missing = package.GetDisplayName();
            offered = 0;
        }
    });
    return offered;
}

// Tries the languages in order: the engine's own, the run's current one, those chosen, and last
// those offered. A result of 1 means either that nothing fitted and no change was allowed, or that
// a newly offered language was set and the selection must be redone.
int CheckInstallLanguage(const KVListLPKVFirst* packages, KVString& missing, int allowChange)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 0;
    const KVListLPKVFirst none;
    const KVListLPKVFirst& list = packages ? *packages : none;
    KVString ignored;
    const KVString& own = GetLanguageLongName();
    // The own language replaces the current one only if the context has it and all listed packages
    // offer it.
    if (own != context->GetLanguage() && context->HasLanguage(own) && PackagesOfferLanguage(list, own, ignored))
        context->SetLanguage(own);
    // Only this call fills the caller's missing, so it names a package lacking the run's language
    // even when a chosen language then fits and the result is 0.
    if (PackagesOfferLanguage(list, context->GetLanguage(), missing))
        return 0;

    KVArrayKVString& chosen = context->GetChosenLanguages();
    for (std::int32_t i = 0; i < chosen.GetSize(); ++i) {
        if (PackagesOfferLanguage(list, chosen[i], ignored)) {
            context->SetLanguage(chosen[i]);
            return 0;
        }
    }
    if (!allowChange)
        return 1;
    KVArrayKVString& offered = context->GetOfferedLanguages();
    for (std::int32_t i = 0; i < offered.GetSize(); ++i) {
        if (PackagesOfferLanguage(list, offered[i], ignored)) {
            const KVString found = offered[i];
            // The language is also added to the chosen ones, so the next check can find it there.
            context->AddChosenLanguage(found);
            context->SetLanguage(found);
            return 1;
        }
    }
    // Nothing offered by all: the run's language stays, so that the next check still fails.
    return 0;
}

int ChooseInstallLanguage(const KVListLPKVFirst* packages, int allowChange)
{
    KVString missing;
    return CheckInstallLanguage(packages, missing, allowChange);
}
