#include "engine/actions/bitmap_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/actions/file_copy.h"
#include "engine/actions/file_details.h"
#include "engine/actions/file_names.h"
#include "engine/core/package.h"
#include "engine/core/setup_context.h"
#include "engine/core/variables/script_scope.h"
#include "engine/wizard/disk.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/services/files/file_system.h"
#include "gui/framework/images/dib.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"
#include "platform/windowing/application.h"
#include "platform/windowing/image_list.h"
#include "platform/windowing/window.h"

#include <memory>

namespace {

enum BitmapArgument : std::int32_t { Disk = 0, Mode = 1, Image = 2, Mask = 3 };
enum DllVersionArgument : std::int32_t { FileVariable = 0, Target = 1, Version = 2 };

KVDirectory* SetupDirectory()
{
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetDirectory(KVSetupDir) : nullptr;
}

// Removal steps delete only what a run could have fetched: a file name, never a path of its own.
void DeleteFromSetupDirectory(const KVString& name, KVSuccess& result)
{
    const KVLent<KVFileDescriptor> file(GetFileInDirectory(SetupDirectory(), name));
    if (!file) {
        result = 0;
        return;
    }
    static_cast<void>(DeleteFileA(file->FullPath()));
}

// A device-dependent bitmap of the file for the window's device context; null when it cannot be read.
HBITMAP LoadBitmapFile(HDC dc, const KVString& path)
{
    HGLOBAL dib = ReadDIBFile(path);
    if (!dib)
        return nullptr;
    HBITMAP bitmap = ConvertDIBToBitmap(dc, dib);
    GlobalFree(dib);
    return bitmap;
}

} // namespace

int CopyBitmapFromDisk(KVSetupAction& action, const KVString& name, const KVString& diskName, KVString& path)
{
    KVPackage* package = action.GetPackage();
    KVDisk* disk = package ? package->FindDisk(diskName) : nullptr;
    KVDirectory* setupDirectory = SetupDirectory();
    if (!disk || !setupDirectory)
        return 0;
    const KVLent<KVFileDescriptor> target(GetFileInDirectory(setupDirectory, name));
    if (!target)
        return 0;
    path = target->FullPath();
    KVString setupPath;
    setupDirectory->GetFullPath(setupPath);

    KVDirectory* folder = disk->Locate(package->GetProductSetupDirectory(), name);
    if (!folder) {
        KVString format = GetMessageText(MSG_COPYING_FILE);
        KVString text;
        text.SPrintf(format, name, path);
        if (KVProgressDialog* progress = Get_ProgressWindow())
            progress->SetText(text);
        folder = disk->Prompt();
        if (!folder)
            return 0;
    }
    KVLent<KVFileDescriptor> found(FindFileIn(folder, name, 1));
    while (!found) {
        disk->ReleaseDirectory();
        folder = disk->Prompt();
        if (!folder)
            break;
        found.reset(FindFileIn(folder, name, 1));
    }
    if (found)
        static_cast<void>(InstallFile(name, found->DirectoryPath(), name, setupPath));
    return 1;
}

int FetchBitmapFile(KVSetupAction& action, const KVString& name, KVString& path, int fromMaster)
{
    if (fromMaster != 1)
        return CopyBitmapFromDisk(
            action, name, action.GetArguments().GetSize() > Disk ? action.GetArguments().GetAt(Disk) : KVString(),
            path);
    const KVSetupContext* context = Get_SetupContext();
    KVDirectory* shared = context ? context->GetSharedDirectory(KVSetupDir) : nullptr;
    const KVLent<KVFileDescriptor> file(GetFileInDirectory(shared, name));
    if (!file)
        return 0;
    path = file->FullPath();
    return 1;
}

int RemoveFetchedBitmaps(const KVString& first, const KVString& second)
{
    const KVSetupContext* context = Get_SetupContext();
    if (context && (context->IsMaster() == 1 || context->HasMasterProduct() == 1))
        return 1;
    if (!first.IsEmpty())
        static_cast<void>(DeleteFileA(first));
    if (!second.IsEmpty())
        static_cast<void>(DeleteFileA(second));
    return 1;
}

KVSuccess KVBitmapAction::DoInstall()
{
    CWnd* window = MainWindow();
    HWND handle = window ? window->GetSafeHwnd() : nullptr;
    HDC dc = handle ? GetDC(handle) : nullptr;
    if (!dc)
        return 1;

    const KVSetupContext* context = Get_SetupContext();
    const int fromMaster = context && context->HasMasterProduct() == 1 ? 1 : 0;
    const bool masked = m_arguments.GetSize() > Mask;
    KVString imagePath;
    KVString maskPath;
    if (!FetchBitmapFile(*this, EvaluatedArgument(m_package, m_arguments, Image), imagePath, fromMaster)) {
        ReleaseDC(handle, dc);
        return 1;
    }
    if (masked && !FetchBitmapFile(*this, EvaluatedArgument(m_package, m_arguments, Mask), maskPath, fromMaster)) {
        RemoveFetchedBitmaps(imagePath, maskPath);
        ReleaseDC(handle, dc);
        return 1;
    }
    unsigned short mode = 0;
    static_cast<void>(Argument(Mode).GetNumber(mode));

    HBITMAP image = LoadBitmapFile(dc, imagePath);
    HBITMAP mask = masked && image ? LoadBitmapFile(dc, maskPath) : nullptr;
    ReleaseDC(handle, dc);
    if (image && (!masked || mask)) {
        BITMAP size{};
        GetObjectA(image, sizeof(size), &size);
        auto list = std::make_unique<CImageList>();
        // The screen's own depth: the default would bring a picture down to 16 colours.
        if (list->Create(size.bmWidth, size.bmHeight, ILC_COLORDDB | (mask ? ILC_MASK : 0u), 1, 0) &&
            list->Add(image, mask) >= 0) {
            // Without a progress window nobody would own the list, so it goes with this scope.
            if (KVProgressDialog* progress = Get_ProgressWindow())
                progress->AddBillboard(list.release(), static_cast<std::int16_t>(mode));
        }
    }
    if (image)
        DeleteObject(image);
    if (mask)
        DeleteObject(mask);
    RemoveFetchedBitmaps(imagePath, maskPath);
    return 1;
}

KVSuccess KVBitmapAction::DoRemove()
{
    const KVSetupContext* context = Get_SetupContext();
    if (!context || context->IsMaster() != 1)
        return 1;
    if (!SetupDirectory())
        return 0;
    KVSuccess result = 1;
    DeleteFromSetupDirectory(EvaluatedArgument(m_package, m_arguments, Image), result);
    if (m_arguments.GetSize() > Mask)
        DeleteFromSetupDirectory(EvaluatedArgument(m_package, m_arguments, Mask), result);
    return result;
}

KVSuccess KVGetDllVersionAction::ParseArguments()
{
    return m_arguments.GetSize() >= 2 ? 1 : 0;
}

KVSuccess KVGetDllVersionAction::Execute()
{
    const KVFileDescriptor* file = FindFileVariable(m_package, Argument(FileVariable));
    if (!file || !Get_FileSystem()->FilePresent(file))
        return 0;
    KVString version;
    if (GetFileVersionText(file->FullPath(), version) != 1)
        return 0;
    // The version comes from outside: escaped, so that a later evaluation gives it back as read. The line keeps it
    // in the same form, as its other texts are.
    EscapeScriptText(version);
    StoreText(m_package, Argument(Target), version);
    SetArgument(m_arguments, Version, version);
    return 1;
}

int KVGetDllVersionAction::Prepare()
{
    if (m_arguments.GetSize() > Version)
        StoreText(m_package, Argument(Target), Argument(Version));
    return 1;
}
