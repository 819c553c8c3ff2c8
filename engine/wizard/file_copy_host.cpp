#include "engine/wizard/file_copy_host.h"

#include "engine/actions/file_copy.h"
#include "engine/core/package.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/setup_settings.h"
#include "engine/wizard/disk.h"
#include "engine/wizard/file_problem_dialog.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/services/files/file_system.h"
#include "gui/framework/file_dialogs.h"
#include "media/messages/resource_ids.h"

namespace {

// The fall-back source of a package without a product: the media folder that the start-up recorded.
KVDirectory* (*g_mediaFolder)(KVPackage*) = nullptr;

int RunIsSilent()
{
    return IsSilentRun() ? 1 : 0;
}

int RunSkipsErrors()
{
    const KVSetupOptions* options = Get_SetupOptions();
    return options && options->IsSkip() ? 1 : 0;
}

int AskFileProblem(const KVFileProblem& problem)
{
    const std::string offered(problem.offered);
    // The progress behind the question names the file it is about.
    RepaintProgressWindow();
    KVFileProblemDialog dialog(problem.text, problem.code, problem.source, problem.destination,
                               offered.empty() ? nullptr : offered.c_str(), problem.retryLabels, problem.defaultAnswer);
    return dialog.Run();
}

int AskRetry(const KVString& text)
{
    return AskRetryFile(text) ? 1 : 0;
}

int AskDeleteAgain(const KVString& text)
{
    return AskQuestion(text, MSG_TRY_AGAIN, MSG_SKIP_THIS_FILE) ? 1 : 0;
}

void ShowProgressText(const KVString& text)
{
    if (KVProgressDialog* window = Get_ProgressWindow())
        window->SetText(text);
}

void SetFileWarning()
{
    if (KVSetupContext* context = Get_SetupContext())
        context->SetFileWarning(1);
}

KVDisk* DiskOf(KVPackage* package, const KVString& name)
{
    return package && !name.IsEmpty() ? package->FindDisk(name) : nullptr;
}

int HasDisk(KVPackage* package, const KVString& name)
{
    return DiskOf(package, name) ? 1 : 0;
}

// The disk is looked for under the product's folder on the media, then asked for.
int LocateDisk(KVPackage* package, const KVString& name, const KVString& sourceName, const KVString& destinationPath,
               KVString& folder, KVFileDescriptor*& file)
{
    file = nullptr;
    KVDisk* disk = DiskOf(package, name);
    if (!disk)
        return 0;
    KVDirectory* found = disk->Locate(package->GetProductSetupDirectory(), sourceName);
    if (!found) {
        // Where the file is to come from is what the user is asked for; what it is called is known.
        KVString text;
        text.SPrintf(LoadResourceString(MSG_COPYING_FILE), sourceName, destinationPath);
        ShowProgressText(text);
        RepaintProgressWindow();
        found = disk->Prompt();
    }
    if (!found || found->GetFullPath(folder) != 1)
        return 0;
    file = disk->TakeFoundFile();
    return 1;
}

void ForgetDisk(KVPackage* package, const KVString& name)
{
    if (KVDisk* disk = DiskOf(package, name))
        disk->ReleaseDirectory();
}

KVString ChooseFolder(const KVDirectory* initial, const KVString& title)
{
    KVString path;
    if (KVDirectory* chosen = ChooseDirectory(initial, title)) {
        (void)chosen->GetFullPath(path);
        Get_FileSystem()->DeleteKVDirectory(chosen);
    }
    return path;
}

int PromptForDisk(const KVString& prompt, KVString& folder)
{
    KVPromptDialog dialog(prompt, nullptr, nullptr, 1);
    const int end = dialog.Run();
    if (end != KVPromptDialog::kInserted && end != KVPromptDialog::kBrowsed)
        return KVPromptDialog::kCancelled;
    if (KVDirectory* chosen = dialog.TakeValue()) {
        (void)chosen->GetFullPath(folder);
        Get_FileSystem()->DeleteKVDirectory(chosen);
    }
    return end;
}

KVDirectory* ProductSetupDirectory(KVPackage* package)
{
    const KVDirectory* folder = package ? package->GetProductSetupDirectory() : nullptr;
    if (folder)
        return Get_FileSystem()->CreateKVDirectory(*folder);
    return g_mediaFolder ? g_mediaFolder(package) : nullptr;
}

} // namespace

void UseRunFileCopyHost()
{
    ResetFileCopyHost();
    KVFileCopyHost& host = Get_FileCopyHost();
    g_mediaFolder = host.productSetupDirectory;
    host.isSilent = RunIsSilent;
    host.isSkipErrors = RunSkipsErrors;
    host.askFileProblem = AskFileProblem;
    host.askRetryFile = AskRetry;
    host.askDeleteAgain = AskDeleteAgain;
    host.showProgressText = ShowProgressText;
    host.showWaitingProgress = RepaintProgressWindow;
    host.setFileWarning = SetFileWarning;
    host.getSetupSection = GetSetupSection;
    host.hasDisk = HasDisk;
    host.locateDisk = LocateDisk;
    host.forgetDisk = ForgetDisk;
    host.chooseDirectory = ChooseFolder;
    host.promptForDisk = PromptForDisk;
    host.productSetupDirectory = ProductSetupDirectory;
}
