#include "engine/actions/directory_actions.h"

#include "engine/actions/file_paths.h"
#include "engine/core/package.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"

namespace {

KVString Evaluated(KVPackage* package, const KVString& text)
{
    KVString out;
    return package ? package->Evaluate(text, out) : text;
}

KVString FullPathOf(const KVDirectory& directory)
{
    KVString path;
    static_cast<void>(directory.GetFullPath(path));
    return path;
}

KVString Formatted(int message, const KVString& path)
{
    KVString text;
    text.SPrintf(LoadResourceString(message), path);
    return text;
}

const KVDirectory* DirectoryVariable(KVPackage* package, const KVString& name)
{
    KVVariable* value = nullptr;
    if (!package || !package->LookupVariable(name, value) || value->GetKind() != KVVariableDirectory)
        return nullptr;
    return static_cast<const KVDirectoryVariable*>(value)->GetDirectory();
}

// The directory of the variable the name gives, else DEST_DIR's.
const KVDirectory* BaseDirectory(KVPackage* package, const KVString& name)
{
    const KVDirectory* base = DirectoryVariable(package, name);
    return base ? base : DirectoryVariable(package, KVString("DEST_DIR"));
}

void SetDirectoryVariable(KVPackage* package, const KVString& name, KVLent<KVDirectory> directory)
{
    if (package && !name.IsEmpty() && directory)
        package->SetVariable(name, new KVDirectoryVariable(directory.release()));
}

void Log(const KVString& report)
{
    if (!report.IsEmpty())
        LogActionLine(report);
}

} // namespace

KVSuccess KVDirectoryAction::DoInstall()
{
    const KVString name = Evaluated(m_package, Argument(Name));
    KVString report;
    KVLent<KVDirectory> directory(EnsureSubDirectory(BaseDirectory(m_package, Argument(Base)), name, report));
    Log(report);
    if (!directory)
        return 0;
    SetDirectoryVariable(m_package, Argument(Variable), std::move(directory));
    m_arguments.SetAtGrow(Made, name);
    return 1;
}

int KVDirectoryAction::Prepare()
{
    if (m_arguments.GetSize() <= Made)
        return 1;
    const KVDirectory* base = BaseDirectory(m_package, Argument(Base));
    KVFileSystem* files = Get_FileSystem();
    if (!base || !files || !IsSubDirectoryName(Argument(Made)))
        return 0;
    KVLent<KVDirectory> directory(files->CreateKVDirectory(base, Argument(Made)));
    if (!directory)
        return 0;
    SetDirectoryVariable(m_package, Argument(Variable), std::move(directory));
    return 1;
}

KVSuccess KVDirectoryAction::DoRemove()
{
    KVString report;
    RemoveSubDirectoryIfEmpty(BaseDirectory(m_package, Argument(Base)),
                              m_arguments.GetSize() > Made ? Argument(Made) : Argument(Name), report);
    Log(report);
    return 1;
}

KVSuccess KVDirExistAction::ParseArguments()
{
    if (m_arguments.GetSize() < 2)
        return 0;
    m_path = Argument(Path);
    m_base = Argument(Base);
    m_answer = Argument(Answer);
    m_variable = Argument(Variable);
    return 1;
}

KVSuccess KVDirExistAction::Execute()
{
    KVFileSystem* files = Get_FileSystem();
    if (!files)
        return 0;
    const KVString text = Evaluated(m_package, m_path);
    KVLent<KVFileDescriptor> descriptor;
    if (m_base.IsEmpty()) {
        if (!text.IsEmpty())
            descriptor.reset(files->CreateKVFileDescriptorFromPath(text));
    } else if (const KVDirectory* base = BaseDirectory(m_package, m_base)) {
        descriptor.reset(files->CreateKVFileDescriptor(base, text, KVFileTypeDirectory));
        if (!descriptor) {
            KVString path = FullPathOf(*base);
            path += text;
            descriptor.reset(files->CreateKVFileDescriptorFromPath(path));
        }
    }
    const bool exists = descriptor && files->IsDirectory(descriptor.get()) == 1;
    if (m_package && !m_answer.IsEmpty())
        m_package->SetVariable(m_answer, new KVStringVariable(exists ? "YES" : "NO"));
    if (m_variable.IsEmpty())
        return exists ? 1 : 0;
    if (!descriptor)
        return 0;
    const KVLent<KVDirectory> parent(files->CreateParentKVDirectory(descriptor.get()));
    KVLent<KVDirectory> directory(parent ? files->CreateKVDirectory(parent.get(), descriptor->GetName()) : nullptr);
    if (!directory)
        return 0;
    SetDirectoryVariable(m_package, m_variable, std::move(directory));
    return exists ? 1 : 0;
}

KVSuccess KVShareDirAction::DoInstall()
{
    const KVString name = Evaluated(m_package, Argument(Name));
    const KVSetupContext* context = Get_SetupContext();
    KVFileSystem* files = Get_FileSystem();
    KVLent<KVDirectory> directory;
    if (context && context->IsShared()) {
        const KVDirectory* setup = m_package ? m_package->GetProductSetupDirectory() : nullptr;
        if (setup && files && IsSubDirectoryName(name) && files->DirectoryExist(setup, name))
            directory.reset(files->CreateKVDirectory(setup, name));
        if (!directory && m_error == 0) {
            directory.reset(AskForDirectory(name, MSG_ASK_DIRECTORY));
            if (!directory)
                LogActionLine(Formatted(MSG_DIRECTORY_NOT_FOUND, name));
        }
    } else {
        KVString report;
        directory.reset(EnsureSubDirectory(DirectoryVariable(m_package, KVString("DEST_DIR")), name, report));
        Log(report);
    }
    if (!directory)
        return 0;
    SetDirectoryVariable(m_package, Argument(Variable), std::move(directory));
    return 1;
}

int KVShareDirAction::Prepare()
{
    const KVSetupContext* context = Get_SetupContext();
    if (context && context->IsShared()) {
        const std::int32_t error = m_error;
        m_error = 1;
        const KVSuccess found = DoInstall();
        m_error = error;
        return found == 1 ? 1 : 0;
    }
    const KVString name = Evaluated(m_package, Argument(Name));
    const KVDirectory* dest = DirectoryVariable(m_package, KVString("DEST_DIR"));
    KVFileSystem* files = Get_FileSystem();
    if (!dest || !files || !IsSubDirectoryName(name) || !files->DirectoryExist(dest, name))
        return 0;
    SetDirectoryVariable(m_package, Argument(Variable), KVLent<KVDirectory>(files->CreateKVDirectory(dest, name)));
    return 1;
}

KVSuccess KVShareDirAction::DoRemove()
{
    const KVSetupContext* context = Get_SetupContext();
    if (context && context->IsShared())
        return 1;
    KVString report;
    RemoveSubDirectoryIfEmpty(DirectoryVariable(m_package, KVString("DEST_DIR")), Evaluated(m_package, Argument(Name)),
                              report);
    Log(report);
    return 1;
}
