#include "engine/actions/file_test_actions.h"

#include "engine/actions/file_names.h"
#include "engine/core/package.h"
#include "engine/wizard/disk.h"

namespace {

constexpr std::int32_t kFileOpMinimum = 2;
constexpr std::int32_t kFileExistMinimum = 3;

KVString Evaluated(KVPackage* package, const KVString& text)
{
    KVString out;
    return package ? package->Evaluate(text, out) : text;
}

// The directory of a directory variable of the package; null for any other kind or none.
const KVDirectory* DirectoryOf(KVPackage* package, const KVString& name)
{
    KVVariable* value = nullptr;
    if (!package || !package->LookupVariable(name, value) || value->GetKind() != KVVariableDirectory)
        return nullptr;
    return static_cast<const KVDirectoryVariable*>(value)->GetDirectory();
}

KVLent<KVFileDescriptor> FileIn(const KVDirectory* directory, const KVString& name)
{
    KVFileSystem* files = Get_FileSystem();
    if (!directory || !files || name.IsEmpty())
        return nullptr;
    return KVLent<KVFileDescriptor>(files->CreateKVFileDescriptor(directory, name, KVFileTypeNone));
}

} // namespace

KVSuccess KVFileOpAction::ParseArguments()
{
    if (m_arguments.GetSize() < kFileOpMinimum)
        return 0;
    m_fileName = Argument(FileName);
    m_directoryVariable = Argument(DirectoryVariable);
    m_result = Argument(Result);
    return 1;
}

KVSuccess KVFileOpAction::Execute()
{
    const KVString name = Evaluated(m_package, m_fileName);
    const KVDirectory* directory = DirectoryOf(m_package, m_directoryVariable);
    if (!directory)
        directory = DirectoryOf(m_package, KVString("DEST_DIR"));
    const KVLent<KVFileDescriptor> file = FileIn(directory, name);
    if (file)
        Operate(*file);
    return 1;
}

void KVFileOpAction::StoreAnswer(const KVString& text)
{
    if (m_package && !m_result.IsEmpty())
        m_package->SetVariable(m_result, new KVStringVariable(text));
}

void KVFileIsWritableAction::Operate(const KVFileDescriptor& file)
{
    StoreAnswer(Get_FileSystem()->CheckKVFileWrite(&file) ? "YES" : "NO");
}

void KVFileIsReadableAction::Operate(const KVFileDescriptor& file)
{
    StoreAnswer(Get_FileSystem()->CheckKVFileRead(&file) ? "YES" : "NO");
}

void KVFileDeleteAction::Operate(const KVFileDescriptor& file)
{
    static_cast<void>(Get_FileSystem()->RemoveFile(&file));
}

void KVFileGetDateAction::Operate(const KVFileDescriptor&)
{
    StoreAnswer(KVString());
}

void KVFileSetDateAction::Operate(const KVFileDescriptor&)
{
    if (m_arguments.GetSize() > Result)
        static_cast<void>(Evaluated(m_package, m_result));
}

void KVFileGetSizeAction::Operate(const KVFileDescriptor& file)
{
    KVString text("0");
    if (const KVLent<KVFile> reader(Get_FileSystem()->CreateKVFileRead(&file)); reader) {
        const bool opened = reader->OpenRead() == 1;
        text.SetNumber(static_cast<unsigned long>(static_cast<std::uint32_t>(opened ? reader->Size() : -1)));
        if (opened)
            static_cast<void>(reader->Close());
    }
    StoreAnswer(text);
}

KVSuccess KVFileExistAction::ParseArguments()
{
    if (m_arguments.GetSize() < kFileExistMinimum)
        return 0;
    m_place = Argument(Place);
    m_fileName = Argument(FileName);
    m_fileVariable = Argument(FileVariable);
    m_answer = Argument(Answer);
    return 1;
}

KVSuccess KVFileExistAction::Execute()
{
    if (!m_package)
        return 1;
    KVFileSystem* files = Get_FileSystem();
    const KVString name = Evaluated(m_package, m_fileName);
    KVLent<KVFileDescriptor> file;
    KVVariable* value = nullptr;
    if (KVDisk* disk = m_package->FindDisk(m_place)) {
        KVDirectory* folder = disk->Locate(m_package->GetProductSetupDirectory(), name);
        if (!folder)
            folder = disk->Prompt();
        // No disk given: nothing to answer for.
        if (!folder)
            return 1;
        file.reset(GetFileInDirectory(folder, name));
    } else if (m_package->LookupVariable(m_place, value) && value->GetKind() == KVVariableFile) {
        // Every file value owns its descriptor, so this one gets a copy.
        if (const KVFileDescriptor* own = static_cast<const KVFileVariable*>(value)->GetDescriptor(); own && files)
            file.reset(files->CreateKVFileDescriptor(*own));
    } else {
        const KVDirectory* directory = DirectoryOf(m_package, m_place);
        file.reset(GetFileInDirectory(directory ? directory : m_package->GetProductSetupDirectory(), name));
    }
    // A name that no file there can have is answered as a file that is not there.
    const bool present = file && files->FilePresent(file.get());
    if (file && !m_fileVariable.IsEmpty())
        m_package->SetVariable(m_fileVariable, new KVFileVariable(file.release()));
    if (!m_answer.IsEmpty())
        m_package->SetVariable(m_answer, new KVStringVariable(present ? "YES" : "NO"));
    return 1;
}
