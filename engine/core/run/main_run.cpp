/*
 * Carries a run from the parsed options to its end along one of two paths. MainRun copies option
 * flags into the setup context, then either hands over to RunSilently, which selects, runs, saves
 * and reports without a wizard, or shows wizards until a result asks for no further pass. The
 * context is the state they share: a new install gets its default paths there before packages are
 * selected silently or the setup wizard runs. The check report takes its data from the context's
 * variables and removes them as it goes.
 */
#include "engine/core/run/main_run.h"

#include "engine/core/platform_info.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/install_run.h"
#include "engine/core/run/job_status_file.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/script/script_tokens.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/check_report.h"
#include "engine/wizard/setup_wizards.h"
#include "foundation/services/files/file_system.h"

#include <memory>
#include <vector>

namespace {

// A lookup that succeeds but yields a null variable counts as not found. The flag lets callers
// tell a missing variable from one whose text is empty.
KVString VariableText(const KVSetupContext& context, const KVString& name, bool& found)
{
    KVVariable* variable = nullptr;
    found = context.GetVariableValue(name, &variable) && variable;
    return found ? variable->GetText() : KVString();
}

void RunSilently(KVSetupContext& context, const KVSetupOptions& options)
{
    int success = 0;
    if (!options.IsRemove()) {
        // An update keeps the directories it has stored; only a new install takes the default paths.
        if (context.IsNewInstall())
            SetDefaultDirectories();
        // The selection comes first because the run installs what is selected. Unless
        // PrepareInstall returns 1, RunInstall is skipped and success stays 0.
        SelectPackagesForInstall();
        if (PrepareInstall(0) == 1)
            success = RunInstall(0);
    } else if (!context.IsNewInstall()) {
        SelectAllForRemoval();
        // A shared installation's settings lie with its server, which the run was started from.
        if (context.IsShared())
            (void)ReadSecuritySettings(nullptr);
        success = RunRemove();
    } else {
        // The removal that an earlier run was ended in has been finished by the start-up: the job is done.
        success = HasFinishedRemoval();
    }
    // The outcome is told only once what the run changed in the configuration is saved.
    if (SaveAndReleaseConfiguration() == 0)
        success = 0;
    WriteJobStatusFile(success, nullptr);
}

} // namespace

void MainRun()
{
    KVSetupContext* context = Get_SetupContext();
    const KVSetupOptions* options = Get_SetupOptions();
    if (!context || !options)
        return;
    // The options only switch these flags on; a flag already set in the context stays set when its
    // option is absent. This happens before the silent branch because both paths read the context.
    if (options->IsFull())
        context->SetFullSetup(1);
    if (options->IsShared())
        context->SetShared(1);
    if (options->IsMaster())
        context->SetMaster(1);

    if (options->IsSilent()) {
        RunSilently(*context, *options);
        return;
    }
    bool again = false;
    do {
        again = false;
        // Asked afresh on every pass, like the question about the master product, so a change that
        // one wizard makes in the context can bring up a different wizard next.
        if (context->IsNewInstall()) {
            const std::uint16_t result = context->HasMasterProduct() ? RunMasterWizard() : RunSetupWizard();
            const bool custom = !context->IsFullSetup() && !context->IsMinimalSetup();
            // Finishing (1) repeats the loop only for a setup that is neither full nor minimal;
            // KVWizardMasterChosen (4663) repeats it for any setup. Cancelling (2) ends the loop.
            again = (result == KVWizardFinished && custom) || result == KVWizardMasterChosen;
        } else {
            (void)RunUpdateWizard();
        }
    } while (again);
}

std::uint16_t RunSetupWizard()
{
    SetDefaultDirectories();
    SetMasterDefaultDirectories();
    const std::unique_ptr<KVSetupWizard> wizard(new KVSetupWizard);
    return static_cast<std::uint16_t>(wizard->Run());
}

std::uint16_t RunMasterWizard()
{
    const std::unique_ptr<KVMasterWizard> wizard(new KVMasterWizard);
    return static_cast<std::uint16_t>(wizard->Run());
}

std::uint16_t RunUpdateWizard()
{
    const std::unique_ptr<KVUpdateWizard> wizard(new KVUpdateWizard);
    KVSetupContext* context = Get_SetupContext();
    if (context && context->IsShared())
        (void)ReadSecuritySettings(nullptr);
    return static_cast<std::uint16_t>(wizard->Run());
}

void SetDefaultDirectories()
{
    KVSetupContext* context = Get_SetupContext();
    const KVSetupOptions* options = Get_SetupOptions();
    if (!context)
        return;
    KVString path = options ? options->GetDirectory() : KVString();
    if (path.IsEmpty())
        GetDefaultInstallPath(path);
    context->SetDirectory(KVDestDir, nullptr);
    context->SetDirectoryText(KVDestDir, path);
    KVString base = path;
    // Keeps the joint to one backslash: "C:\App" becomes "C:\App\", while a drive root such as
    // "C:\" is used as it is.
    if (base.IsEmpty() || base[base.GetLength() - 1] != '\\')
        base += "\\";
    for (std::int32_t index = 1; index < kStandardDirectoryCount; ++index) {
        KVString name;
        GetDirectoryDefaultName(name, index);
        context->SetDirectoryText(index, base + name);
    }
    // Clears the directory objects once the texts are new, so that none made from an earlier path
    // remains beside them.
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        context->SetDirectory(index, nullptr);
}

void SetMasterDefaultDirectories()
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return;
    KVString path;
    GetDefaultInstallPath(path);
    context->SetDefaultDirectoryText(KVDestDir, path);
    const KVString base = path + "\\";
    for (std::int32_t index = 1; index < kStandardDirectoryCount; ++index) {
        KVString name;
        GetDirectoryDefaultName(name, index);
        context->SetDefaultDirectoryText(index, base + name);
    }
    KVFileSystem* files = Get_FileSystem();
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        const KVString text = context->GetDefaultDirectoryText(index);
        context->SetSharedDirectory(index, files ? files->CreateKVDirectoryFromPath(text, 0) : nullptr);
        // An update keeps the shared and own directory texts it has; only the default texts and
        // the shared directory objects are set again there.
        if (context->IsNewInstall()) {
            context->SetSharedDirectoryText(index, text);
            context->SetDirectoryText(index, text);
        }
    }
}

int CollectCheckItems(KVCheckItemList& items)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 0;
    bool found = false;
    const KVString checks = VariableText(*context, "MW_CHECKS", found);
    if (!found)
        return 0;
    // All names are parsed before any variable is removed, so a parse that fails halfway leaves
    // the variables as they were.
    std::vector<KVString> names;
    short position = 0;
    while (position != -1) {
        KVSuccess success = 1;
        KVString name;
        NextArgument(success, checks, name, position);
        if (!success)
            return 0;
        // An empty last token is the comma that ended the list.
        if (position != -1 || !name.IsEmpty())
            names.push_back(name);
    }
    context->RemoveVariable("MW_CHECKS");
    for (const KVString& name : names) {
        const KVString checkName = KVString("MW_CHECK_") + name;
        const KVString resultName = KVString("MW_RESULT_") + name;
        bool hasText = false, hasResult = false;
        const KVString text = VariableText(*context, checkName, hasText);
        const KVString result = VariableText(*context, resultName, hasResult);
        if (hasText)
            context->RemoveVariable(checkName);
        if (hasResult)
            context->RemoveVariable(resultName);
        // Only the first letter counts: "yes" and "Y" pass, while "no", an empty text or a missing
        // result variable counts as failed. A name listed twice finds its variables already taken
        // the second time and so fails with an empty text.
        const int passed = hasResult && result.GetLength() > 0 && (result[0] == 'y' || result[0] == 'Y');
        items.AddTail(new KVMwCheckItem(name, text, passed));
    }
    return items.IsEmpty() ? 0 : 1;
}

void ShowCheckReport()
{
    KVCheckItemList items;
    if (!CollectCheckItems(items))
        return;
    KVLogFileDialog dialog(&items, nullptr);
    (void)dialog.Run();
    // The list holds plain pointers to items that CollectCheckItems allocated, so they are deleted
    // here, after the dialog has closed. GetNext moves the position on before the item goes.
    for (KVPosition at = items.GetHeadPosition(); at;)
        delete static_cast<KVMwCheckItem*>(items.GetNext(at));
}
