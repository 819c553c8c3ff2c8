#include "engine/core/installed_product.h"

#include "engine/core/language_sets.h"
#include "engine/core/platform_info.h"
#include "engine/core/script/script_file.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_writer.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "engine/core/text_file_writer.h"
#include "foundation/services/files/directory_scanner.h"
#include "foundation/services/files/file.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32.h"

#include <memory>

namespace {

constexpr const char* kLogName = "Setup";
constexpr const char* kInstallerVersion = "32";

// The setup directory of the installation being made or updated.
KVDirectory* LocalSetupDirectory()
{
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetDirectory(KVSetupDir) : nullptr;
}

KVInternalFileType LogType()
{
    return RegisterFileExtension("log");
}

KVFileDescriptor* LogDescriptor()
{
    KVFileSystem* files = Get_FileSystem();
    const KVDirectory* directory = LocalSetupDirectory();
    return files && directory ? files->CreateKVFileDescriptor(directory, kLogName, LogType()) : nullptr;
}

void WriteDescription(KVInstalledProduct& product, KVScriptWriter& writer)
{
    const KVSetupContext* context = Get_SetupContext();
    writer.WriteTextKeyword(KVKeyInstallerVersion, kInstallerVersion);
    writer.WriteTextKeyword(KVKeyInstallDate, InstallDateText());
    if (context && context->IsMaster()) {
        writer.WriteYesNoKeyword(KVKeyMaster, KVTrue);
    } else {
        // The installation server is where the run's first product description came from.
        KVSetupContext* run = Get_SetupContext();
        if (run && !run->GetProductList().IsEmpty()) {
            const auto* first = static_cast<const KVProductPackage*>(run->GetProductList().GetHead());
            if (first->GetDescriptionFile())
                product.GetServerLocation().SetFromFile(first->GetDescriptionFile());
        }
        product.GetServerLocation().Write(writer);
    }
    writer.WriteYesNoKeyword(KVKeyShare, context && context->IsShared() ? KVTrue : KVFalse);
    KVArrayKVString names;
    product.GetHeaderVariableNames(names);
    for (std::int32_t index = 0; index < names.GetSize(); ++index) {
        const KVString& name = names.GetAt(index);
        // These two have lines of their own above.
        if (KeywordCode(name) == KVKeyInstallDate || KeywordCode(name) == KVKeyInstallServer)
            continue;
        KVVariable* value = nullptr;
        if (product.GetHeaderVariables().Lookup(name, value) && value)
            writer.WriteKey(name, value->GetText());
    }
    for (KVPosition position = product.GetDisks().GetHeadPosition(); position;)
        static_cast<KVDisk*>(product.GetDisks().GetNext(position))->Write(writer);
    if (const KVListLPKVFirst* list = Get_PackageList()) {
        for (KVPosition position = list->GetHeadPosition(); position;) {
            auto* package = static_cast<KVPackage*>(list->GetNext(position));
            if (package->GetOwner() == &product)
                package->Write(writer);
        }
    }
}

// The first description of the given type in the directory that reads as an installed product: one that names its
// installation server.
std::unique_ptr<KVInstalledProduct> TakeFirstDescription(KVDirectory& directory, KVInternalFileType type)
{
    KVFileSystem* files = Get_FileSystem();
    KVDirectoryScanner scanner(directory);
    scanner.AddTypeFilter(type);
    KVListLPKVFirst found;
    scanner.Scan(found);
    std::unique_ptr<KVInstalledProduct> taken;
    for (KVPosition position = found.GetHeadPosition(); position && !taken;) {
        const auto* entry = static_cast<const KVFileDescriptor*>(found.GetNext(position));
        auto candidate = std::make_unique<KVInstalledProduct>(files->CreateKVFileDescriptor(*entry));
        const std::unique_ptr<KVScriptFile> reader(candidate->OpenDescription());
        if (reader && candidate->GetServerLocation().IsSet() && candidate->Load(*reader) == 1)
            taken = std::move(candidate);
    }
    scanner.ReleaseResults(found);
    return taken;
}

// A run that was ended while it replaced the description, after setting the old one aside and before the new one
// took its name, leaves the old one under its set-aside name. It is still the record of the installation, so it
// gets its name back; a set-aside file that does not read as a description is left alone.
std::unique_ptr<KVInstalledProduct> TakeSetAsideDescription(KVDirectory& directory)
{
    KVFileSystem* files = Get_FileSystem();
    std::unique_ptr<KVInstalledProduct> taken = TakeFirstDescription(directory, SetAsideDescriptionType());
    if (!taken)
        return nullptr;
    KVFileDescriptor* named =
        files->CreateKVFileDescriptor(&directory, taken->GetBaseName(), KVFileTypeInstalledDescription);
    if (!named || files->FilePresent(named) || files->Move(named, taken->GetDescriptionFile()) != 1) {
        files->DeleteKVFileDescriptor(named);
        return nullptr;
    }
    const KVString name = taken->GetBaseName();
    taken->SetDescriptionFile(named);
    taken->SetBaseName(name);
    return taken;
}

// Puts the new description in the old one's place in one step where the platform can, so that there is no moment
// without one. Windows 95 and Win32s cannot; the caller then sets the old one aside first.
bool ReplaceInOneStep(const KVFileDescriptor& description, const KVFileDescriptor& replacement)
{
    using MoveFileEx = BOOL WINAPI(LPCSTR, LPCSTR, DWORD);
    MoveFileEx* move = FindFunction<MoveFileEx>(::GetModuleHandleA("kernel32.dll"), "MoveFileExA");
    return move &&
           move(replacement.FullPath(), description.FullPath(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

} // namespace

KVInternalFileType SetAsideDescriptionType()
{
    return RegisterFileExtension("old");
}

KVString InstallDateText()
{
    KVString text;
    FormatCurrentDateTime(text);
    return text;
}

KVInstalledProduct::KVInstalledProduct(KVFileDescriptor* description) : KVProductPackage(description)
{
    if (!description)
        SetBaseName(kLogName);
    SetInstallerVersion(KVVersionNumber(kInstallerVersion));
}

KVInstalledProduct::~KVInstalledProduct()
{
    CloseInstallLog(*this);
}

void KVInstalledProduct::HandleHeaderKeyword(KVSuccess& result, KVScriptFile& reader, std::int32_t code,
                                             const KVString& key, const KVString& value)
{
    switch (code) {
    case KVKeyInstallDate:
        m_installDate = value;
        result = 1;
        return;
    case KVKeyInstallServer:
        GetServerLocation().SetPath(value);
        result = 1;
        return;
    case KVKeyShare:
        if (KVSetupContext* context = Get_SetupContext())
            context->SetShared(ParseYes(value) ? KVTrue : KVFalse);
        result = 1;
        return;
    default:
        KVProductPackage::HandleHeaderKeyword(result, reader, code, key, value);
        return;
    }
}

KVBool KVInstalledProduct::FindDescriptionFile()
{
    KVFileSystem* files = Get_FileSystem();
    return files && GetDescriptionFile() && files->FilePresent(GetDescriptionFile()) ? KVTrue : KVFalse;
}

void KVInstalledProduct::WriteLogLine(const KVString& text)
{
    static_cast<void>(::WriteLogLine(*this, text));
}

KVInstalledProduct* FindInstalledProduct(KVDirectory* setupDirectory)
{
    KVFileSystem* files = Get_FileSystem();
    if (!files || !setupDirectory)
        return nullptr;
    std::unique_ptr<KVInstalledProduct> taken = TakeFirstDescription(*setupDirectory, KVFileTypeInstalledDescription);
    if (!taken)
        taken = TakeSetAsideDescription(*setupDirectory);
    if (!taken)
        return nullptr;
    if (KVSetupContext* context = Get_SetupContext()) {
        context->GetChosenLanguages().RemoveAll();
        for (KVPosition position = taken->GetLanguagePackages().GetHeadPosition(); position;) {
            auto* package = static_cast<KVPackage*>(taken->GetLanguagePackages().GetNext(position));
            if (!package->GetLanguageName().IsEmpty() && package->GetInstalledState() != KVNothingInstalled)
                context->AddChosenLanguage(package->GetLanguageName());
        }
    }
    return taken.release();
}

KVSuccess OpenInstallLog(KVInstalledProduct& product, const KVString& header)
{
    KVFileSystem* files = Get_FileSystem();
    if (!files)
        return 1;
    if (product.GetDescriptionFile() && !files->FilePresent(product.GetDescriptionFile())) {
        const KVString name = product.GetBaseName();
        product.SetDescriptionFile(nullptr);
        product.SetBaseName(name);
    }
    const KVSetupContext* context = Get_SetupContext();
    if (!context || !context->IsLogEnabled() || product.m_logWriter)
        return 1;
    const KVLent<KVFileDescriptor> descriptor(LogDescriptor());
    if (!descriptor)
        return 1;
    KVFileWrite* file = files->CreateKVFileWrite(descriptor.get());
    if (!file)
        return 1;
    const KVSuccess opened = files->FilePresent(descriptor.get()) ? file->OpenWriteAppend() : file->OpenWriteCreate();
    if (opened != 1) {
        files->DeleteKVFile(file);
        return 1;
    }
    product.m_logFile = file;
    product.m_logWriter = new KVTextFileWriter(file, 0);
    *product.m_logWriter << InstallDateText() << "\r\n";
    if (!header.IsEmpty())
        *product.m_logWriter << header;
    return 1;
}

KVTextFileWriter* WriteLogLine(KVInstalledProduct& product, const KVString& text)
{
    KVTextFileWriter* writer = product.GetLogWriter();
    // The line and its end go out in one write: a run ended between two writes would leave the line open.
    if (writer) {
        KVString line = text;
        line += "\r\n";
        *writer << line;
    }
    return writer;
}

void CloseInstallLog(KVInstalledProduct& product)
{
    if (!product.m_logWriter)
        return;
    *product.m_logWriter << "\r\n\r\n";
    delete product.m_logWriter;
    product.m_logWriter = nullptr;
    if (KVFileSystem* files = Get_FileSystem())
        files->DeleteKVFile(product.m_logFile);
    product.m_logFile = nullptr;
}

KVSuccess WriteInstalledDescription(KVInstalledProduct& product, int binary)
{
    KVFileSystem* files = Get_FileSystem();
    if (!files)
        return 0;
    if (!product.GetDescriptionFile()) {
        const KVDirectory* directory = LocalSetupDirectory();
        KVFileDescriptor* made =
            directory ? files->CreateKVFileDescriptor(directory, product.GetBaseName(), KVFileTypeInstalledDescription)
                      : nullptr;
        if (!made)
            return 0;
        const KVString name = product.GetBaseName();
        product.SetDescriptionFile(made);
        product.SetBaseName(name);
    }
    const KVFileDescriptor* description = product.GetDescriptionFile();
    if (product.GetPackages().IsEmpty()) {
        if (files->FilePresent(description))
            return files->RemoveFile(description);
        return 1;
    }
    const KVLent<KVDirectory> directory(files->CreateParentKVDirectory(description));
    if (!directory)
        return 0;
    const KVLent<KVFileDescriptor> temporary(
        files->CreateKVFileDescriptor(directory.get(), kLogName, KVFileTypeTemporary));
    const KVLent<KVFileDescriptor> previous(
        files->CreateKVFileDescriptor(directory.get(), product.GetBaseName(), SetAsideDescriptionType()));
    if (!temporary || !previous)
        return 0;
    if (files->FilePresent(temporary.get()))
        files->RemoveFile(temporary.get());
    const KVLent<KVFile> file(files->CreateKVFileWrite(temporary.get()));
    if (!file || file->OpenWriteCreate() != 1)
        return 0;
    KVSuccess written;
    {
        std::unique_ptr<KVScriptWriter> writer;
        if (binary)
            writer = std::make_unique<KVBinaryScriptWriter>(file.get());
        else
            writer = std::make_unique<KVTextScriptWriter>(file.get());
        WriteDescription(product, *writer);
        written = writer->Flush();
    }
    // The text writer closes the file itself; the binary one leaves it open.
    const KVSuccess closed = file->GetState() == KVFileStateClosed ? KVSuccess(1) : file->Close();
    // The old record goes only once a whole new one is there to take its place.
    if (written != 1 || closed != 1) {
        files->RemoveFile(temporary.get());
        return 0;
    }
    if (ReplaceInOneStep(*description, *temporary)) {
        // One left by an earlier run that was ended half-way is of no use any more.
        if (files->FilePresent(previous.get()))
            files->RemoveFile(previous.get());
        return 1;
    }
    const bool hadOld = files->FilePresent(description);
    if (hadOld) {
        if (files->FilePresent(previous.get()))
            files->RemoveFile(previous.get());
        if (files->Move(previous.get(), description) != 1) {
            files->RemoveFile(temporary.get());
            return 0;
        }
    }
    if (files->Move(description, temporary.get()) != 1) {
        if (hadOld)
            static_cast<void>(files->Move(description, previous.get()));
        files->RemoveFile(temporary.get());
        return 0;
    }
    if (hadOld)
        files->RemoveFile(previous.get());
    return 1;
}

KVSuccess FinishProduct(KVInstalledProduct& product)
{
    bool removed = true;
    for (KVPosition position = product.GetPackages().GetHeadPosition(); position;) {
        if (static_cast<KVPackage*>(product.GetPackages().GetNext(position))->GetInstalledState() != KVNothingInstalled)
            removed = false;
    }
    CloseInstallLog(product);
    KVFileSystem* files = Get_FileSystem();
    KVSetupContext* context = Get_SetupContext();
    const bool master = context && context->IsMaster();
    if (removed && files) {
        if (const KVLent<KVFileDescriptor> log{LogDescriptor()}; log && files->FilePresent(log.get()))
            files->RemoveFile(log.get());
        if (product.GetDescriptionFile() && files->FilePresent(product.GetDescriptionFile()))
            files->RemoveFile(product.GetDescriptionFile());
        // A master run never stored this machine's settings, so it must not take them away.
        if (!master) {
            RemoveSecuritySection();
            RemoveLanguageSets();
            RemoveSetupSection();
            // The directories go while the record that names them is still there, so that a run ended on the way
            // leaves the next run something to finish the removal with. Where the configuration lives in files of
            // the setup directory, that directory and those above it empty only once the record has gone.
            RemoveEmptyStandardDirectories(false);
            ForgetPreviousInstallation(LocalSetupDirectory());
            RemoveDirectories();
            DeletePreviousDirectoryIni();
        } else {
            // What the removal emptied on the server goes all the same.
            RemoveEmptyStandardDirectories(false);
        }
        return 1;
    }
    if (!context)
        return 1;
    KVDirectory* destination = context->GetDirectory(KVDestDir);
    if (destination && files && files->DirectoryExist(destination) && context->IsNewInstall() && !master) {
        KVString path;
        destination->GetFullPath(path);
        static_cast<void>(WritePreviousDirectoryIni(FullPathOf(path)));
    }
    context->SetNewInstall(0);
    return 1;
}
