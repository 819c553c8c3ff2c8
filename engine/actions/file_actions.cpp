#include "engine/actions/file_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/actions/file_copy.h"
#include "engine/actions/file_details.h"
#include "engine/actions/file_names.h"
#include "engine/core/package.h"
#include "engine/core/setup_context.h"
#include "foundation/services/files/file_primitives.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"

#include <string>

namespace {

// False when empty or starting with N or F.
std::int32_t YesNo(const KVString& text)
{
    const char first = text[0];
    return first == 0 || first == 'N' || first == 'n' || first == 'F' || first == 'f' ? 0 : 1;
}

std::int32_t ModeOf(const KVString& word)
{
    if (word.CompareText("NEVER") == 0)
        return KVFileModeNever;
    if (word.CompareText("DATE_OLDER") == 0)
        return KVFileModeDateOlder;
    if (word.CompareText("VERSION_OLDER") == 0)
        return KVFileModeVersionOlder;
    return KVFileModeAlways;
}

KVString Evaluated(KVPackage* package, const KVString& text)
{
    KVString out;
    if (package)
        package->Evaluate(text, out);
    else
        out = text;
    return out;
}

KVString Formatted(unsigned short message, const KVString& a, const KVString& b = KVString())
{
    KVString format;
    LoadMessageText(message, format);
    KVString text;
    text.SPrintf(format, a, b);
    return text;
}

bool VolumeHasLongNames(const KVDirectory* directory)
{
    KVString path;
    if (!directory || directory->GetFullPath(path) != 1)
        return false;
    std::uint16_t maximum = 0;
    std::int32_t caseSensitive = 0;
    return GetVolumeLimits(path, maximum, caseSensitive) == 1 && maximum > 12;
}

// Deletes a file; an access-denied deletion is asked about again unless errors are ignored. 1 when it is gone or
// the user let it be; the system's error otherwise.
bool DeleteAsking(const KVFileDescriptor& file, std::int32_t ignoreErrors, bool silentGivesUp)
{
    KVFileCopyHost& host = Get_FileCopyHost();
    for (;;) {
        if (Get_FileSystem()->RemoveFile(&file) == 1) {
            LogActionLine(Formatted(MSG_FILE_DELETED, file.FullPath()));
            return true;
        }
        if (GetLastError() != ERROR_ACCESS_DENIED || ignoreErrors == 1)
            return false;
        const KVString text = Formatted(MSG_FILE_NOT_DELETED, file.FullPath());
        if (host.isSilent())
            return silentGivesUp;
        if (host.askDeleteAgain(text) != 1)
            return true;
    }
}

} // namespace

KVDirectory* DirectoryOfVariable(KVPackage* package, const KVString& name)
{
    KVVariable* value = nullptr;
    const bool found = package ? package->LookupVariable(name, value) == KVTrue
                               : Get_SetupContext() && Get_SetupContext()->GetVariableValue(name, &value);
    if (!found || !value || value->GetKind() != KVVariableDirectory)
        return nullptr;
    const KVDirectory* directory = static_cast<KVDirectoryVariable*>(value)->GetDirectory();
    return directory ? Get_FileSystem()->CreateKVDirectory(*directory) : nullptr;
}

KVFileAction::~KVFileAction()
{
    SetDestinationFile(nullptr);
}

void KVFileAction::SetDestinationFile(KVFileDescriptor* descriptor)
{
    if (m_destinationFile)
        Get_FileSystem()->DeleteKVFileDescriptor(m_destinationFile);
    m_destinationFile = descriptor;
}

KVSuccess KVFileAction::ParseArguments()
{
    SetDestinationFile(nullptr);
    if (m_arguments.GetSize() < DestinationDirectory + 1)
        return 0;
    unsigned long size = 0;
    KVString sizeText = Argument(Size);
    m_size = sizeText.IsEmpty() || sizeText.GetNumber(size) != 1 ? 0 : static_cast<std::uint32_t>(size);
    m_sourceDirectoryName = Argument(SourceDirectory);
    m_sourceName = Argument(SourceName);
    m_destinationDirectoryName = Argument(DestinationDirectory);
    // The space check finds the drive from a reference between dollar signs; scripts name the variable bare. A
    // name written with dollar signs names no variable, so its file goes to DEST_DIR and is counted there.
    const std::string bare(m_destinationDirectoryName);
    m_destinationReference = bare.empty() ? "" : ("$" + bare + "$").c_str();
    m_destinationName = Argument(DestinationName);
    if (m_destinationName.IsEmpty())
        m_destinationName = m_sourceName;
    m_fileVariable = Argument(FileVariable);
    m_mode = m_arguments.GetSize() > Mode ? ModeOf(Argument(Mode)) : KVFileModeAlways;
    m_shared = YesNo(Argument(Shared));
    m_shortName = Argument(ShortName);
    m_backupByCopy = YesNo(Argument(BackupByCopy));
    m_backupName = Argument(BackupName);
    return 1;
}

KVDirectory* KVFileAction::ResolveDestinationDirectory() const
{
    if (KVDirectory* directory = DirectoryOfVariable(m_package, m_destinationDirectoryName))
        return directory;
    return DirectoryOfVariable(m_package, KVString("DEST_DIR"));
}

KVString KVFileAction::DestinationNameOn(const KVDirectory* directory) const
{
    KVString name = Evaluated(m_package, m_destinationName);
    if (IsLongFileName(name) && !VolumeHasLongNames(directory)) {
        KVString shortName = Evaluated(m_package, m_shortName);
        if (shortName.IsEmpty()) {
            shortName = name;
            ShortenFileName(shortName);
        }
        name = shortName;
    }
    return name;
}

unsigned long KVFileAction::GetBytesNeeded()
{
    const KVLent<KVDirectory> directory(DirectoryOfVariable(m_package, m_destinationDirectoryName));
    KVString path;
    if (!directory || directory->GetFullPath(path) != 1)
        return m_size;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += m_destinationName;
    if (path != m_cachedPath) {
        m_cachedSize = GetFileSizeByName(path);
        m_cachedPath = path;
    }
    return m_size > m_cachedSize ? m_size - m_cachedSize : 0;
}

void KVFileAction::GetKey(KVString& key) const
{
    key = GetKeyword();
    key += Evaluated(m_package, m_destinationName);
}

int KVFileAction::Prepare()
{
    const KVLent<KVDirectory> directory(ResolveDestinationDirectory());
    SetDestinationFile(directory ? GetFileInDirectory(directory.get(), DestinationNameOn(directory.get())) : nullptr);
    if (!m_destinationFile)
        return 0;
    return Get_FileSystem()->FilePresent(m_destinationFile) ? 1 : 0;
}

KVSuccess KVFileAction::DoInstall()
{
    KVFileCopyHost& host = Get_FileCopyHost();
    KVFileSystem* files = Get_FileSystem();
    const KVString sourceName = Evaluated(m_package, m_sourceName);
    const KVString backupName = Evaluated(m_package, m_backupName);

    const KVLent<KVDirectory> destinationDirectory(ResolveDestinationDirectory());
    if (!destinationDirectory)
        return 0;
    KVString destinationDirectoryPath;
    destinationDirectory->GetFullPath(destinationDirectoryPath);
    const KVString destinationName = DestinationNameOn(destinationDirectory.get());
    SetDestinationFile(GetFileInDirectory(destinationDirectory.get(), destinationName));
    if (!m_destinationFile)
        return 0;
    const KVString destinationPath = m_destinationFile->FullPath();

    // The source: on a disk that the package declares, else in a directory variable or the product's folder.
    KVLent<KVFileDescriptor> source;
    if (host.hasDisk(m_package, m_sourceDirectoryName)) {
        for (;;) {
            KVString folder;
            KVFileDescriptor* found = nullptr;
            if (host.locateDisk(m_package, m_sourceDirectoryName, sourceName, destinationPath, folder, found)) {
                if (found) {
                    source.reset(found);
                    break;
                }
                const KVLent<KVDirectory> disk(files->CreateKVDirectoryFromPath(folder, 0));
                source.reset(disk ? FindFileIn(disk.get(), sourceName, 1) : nullptr);
                if (source)
                    break;
                host.forgetDisk(m_package, m_sourceDirectoryName);
                continue;
            }
            int answer = KVAnswerStop;
            if (host.isSilent()) {
                answer = host.isSkipErrors() == 1 ? KVAnswerSkip : KVAnswerStop;
            } else {
                KVFileProblem problem;
                problem.text = Formatted(MSG_FILE_NOT_COPIED, destinationPath);
                problem.code = VIF_CANNOTREADSRC;
                problem.destination = destinationPath;
                problem.retryLabels = 1;
                problem.defaultAnswer = KVAnswerAccept;
                answer = host.askFileProblem(problem);
            }
            if (answer == KVAnswerAccept)
                continue;
            if (answer == KVAnswerStop)
                return 0;
            host.setFileWarning();
            return 1;
        }
    } else {
        KVLent<KVDirectory> folder(DirectoryOfVariable(m_package, m_sourceDirectoryName));
        if (!folder)
            folder.reset(host.productSetupDirectory(m_package));
        source.reset(folder ? GetFileInDirectory(folder.get(), sourceName) : nullptr);
        if (!source)
            return 0;
    }

    // What is there already: kept under NEVER, else backed up when asked. Only these two ask whether it is there: a
    // file that is not there costs a search of its whole directory, for every file of a new installation.
    KVLent<KVFileDescriptor> backup;
    bool renamed = false;
    if ((m_mode == KVFileModeNever || !backupName.IsEmpty()) && files->FilePresent(m_destinationFile)) {
        if (m_mode == KVFileModeNever) {
            if (m_shared)
                AddSharedDllCount(destinationPath, +1);
            return 1;
        }
        if (!backupName.IsEmpty()) {
            backup.reset(files->CreateKVFileDescriptorFromPath(destinationDirectoryPath, backupName, KVString()));
            // A name that no backup can be made under must not let the file be overwritten.
            if (!backup || IsSameFile(backup.get(), m_destinationFile))
                return 0;
            if (m_backupByCopy) {
                if (files->Copy(backup.get(), m_destinationFile) != 1)
                    return 0;
            } else {
                files->RemoveFile(backup.get());
                if (!MoveFileA(destinationPath, backup->FullPath()))
                    return 0;
                renamed = true;
            }
            LogActionLine(Formatted(MSG_FILE_COPIED, destinationPath, backupName));
        }
    }

    if (!m_fileVariable.IsEmpty()) {
        if (KVFileDescriptor* copy = files->CreateKVFileDescriptor(*m_destinationFile))
            StoreVariable(m_package, m_fileVariable, new KVFileVariable(copy));
    }

    host.showProgressText(Formatted(MSG_COPYING_FILE, source->FullPath(), destinationPath));
    const KVSuccess result =
        InstallFile(sourceName, source->DirectoryPath(), destinationName, destinationDirectoryPath);
    // A file renamed away comes back when no new one took its place.
    if (renamed && !files->FilePresent(m_destinationFile))
        static_cast<void>(MoveFileA(backup->FullPath(), destinationPath));

    SelfRegisterFile(destinationPath);
    if (m_shared)
        AddSharedDllCount(destinationPath, +1);
    // What the file now takes is measured when it is next asked for.
    m_cachedPath.Empty();
    m_cachedSize = 0;
    return result;
}

KVSuccess KVFileAction::DoRemove()
{
    if (!m_destinationFile)
        return 1;
    const KVString path = m_destinationFile->FullPath();
    if (m_shared) {
        AddSharedDllCount(path, -1);
        return 1;
    }
    Get_FileCopyHost().showProgressText(Formatted(MSG_DELETING_FILE, path));
    if (DeleteAsking(*m_destinationFile, m_error, true)) {
        m_cachedPath.Empty();
        m_cachedSize = 0;
    }
    return 1;
}

void KVFileAction::CopyFrom(const KVSetupAction& other)
{
    KVSetupAction::CopyFrom(other);
    const auto* file = dynamic_cast<const KVFileAction*>(&other);
    SetDestinationFile(
        file && file->m_destinationFile ? Get_FileSystem()->CreateKVFileDescriptor(*file->m_destinationFile) : nullptr);
}

KVSuccess KVDeleteFileAction::Execute()
{
    KVLent<KVDirectory> directory(DirectoryOfVariable(m_package, Argument(0)));
    if (!directory)
        directory.reset(DirectoryOfVariable(m_package, KVString("DEST_DIR")));
    if (!directory)
        return 1;
    const KVLent<KVFileDescriptor> file(GetFileInDirectory(directory.get(), Evaluated(m_package, Argument(1))));
    if (!file || !Get_FileSystem()->FilePresent(file.get()))
        return 1;
    return DeleteAsking(*file, m_error, true) ? 1 : 0;
}
