#include "engine/core/setup_settings.h"

#include "config/common/configuration_names.h"
#include "config/common/mirror_entry.h"
#include "config/common/registery_section.h"
#include "config/common/root_accessors.h"
#include "engine/actions/file_paths.h"
#include "engine/core/platform_info.h"
#include "engine/core/script/script_file.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/text_file_writer.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace {

constinit KVProcessSlot<KVRegisterySection> g_configRoot;

constexpr const char* kSetupSection = "Setup";
constexpr const char* kSecuritySection = "Security";
constexpr const char* kSettingsFileName = "security";
constexpr const char* kDefaultPrefix = "Default ";
constexpr const char* kShortPrefix = "Short ";

// A profile variable, its initial value and where its location is stored.
struct ProfileRow {
    const char* variable;
    const char* initial;
    const char* field;
};

constexpr std::array<ProfileRow, 7> kProfileVariables{{
    {"KVMAIN_KEY", "Local", "Security Domain"},
    {"KORVEL_LSI", "Local", "Korvel"},
    {"PDAC_LSI", "Local", "Personal Data Account"},
    {"SDAC_LSI", "Local", "Shared Data Account"},
    {"AV_CLIENT_PROFILE", "User", "Installation"},
    {"AV_KVMAIN_KEY", "Local", nullptr},
    {"AV_KORVEL_LSI", "Local", nullptr},
}};
constexpr std::size_t kAccountCount = 4;
constexpr std::size_t kClientProfile = 4;

constexpr const char* kDomainSetupField = "Domain Setup";
constexpr const char* kSourceField = "Source";
constexpr const char* kSilentKey = "Silent";
constexpr const char* kSkipErrorsKey = "Skip Errors";

// The four values that the settings file gives each directory.
enum DirectoryValue : std::size_t { Plain = 0, Default = 1, Short = 2, DefaultShort = 3 };
using DirectoryTexts = std::array<std::array<KVString, kStandardDirectoryCount>, 4>;

const unsigned char* const* SectionNames()
{
    static const unsigned char* const names[kStandardDirectoryCount] = {
        lpLocalKelvoDirSection, lpDocumentDirSection, lpHelpDirSection,    lpLanguageDirSection,
        lpLocalDataDirSection,  lpScriptsDirSection,  lpSetUpDirSection,   lpSharedDataDirSection,
        lpTemplateDirSection,   lpUnivDirSection,     lpUserLibDirSection,
    };
    return names;
}

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, text.data(), static_cast<int>(prefix.size()),
                          prefix.data(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool UsableRoot()
{
    const KVRegisterySection* root = Get_ConfigRoot();
    return root && !root->IsNull();
}

KVSetupContext* Context()
{
    return Get_SetupContext();
}

bool IsWin32s()
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    return platform && platform->IsWin32s();
}

KVStringVariable* TextVariable(const char* name)
{
    KVVariable* variable = nullptr;
    if (!Context() || !Context()->GetVariableValue(name, &variable) || variable->GetKind() != KVVariableText)
        return nullptr;
    return static_cast<KVStringVariable*>(variable);
}

// The sub-section of the root's "General" / "Directories" for a directory, none created.
KVRegisterySection StoredDirectorySection(const char* name)
{
    if (!UsableRoot())
        return {};
    KVRegisterySection general = Get_ConfigRoot()->GetSubSection(lpGeneralSection);
    if (general.IsNull())
        return {};
    KVRegisterySection directories = general.GetSubSection(lpDirectorySection);
    if (directories.IsNull())
        return {};
    return directories.GetSubSection(KVString(name));
}

// The index of a directory's sub-section name, compared without regard to case; -1 for none.
std::int32_t DirectoryIndexOfSection(std::string_view name)
{
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        if (EqualNoCase(name, DirectorySectionName(index)))
            return index;
    return -1;
}

// A key of the settings file that names a location or a switch; false when the key is not one of them.
bool TakeAccountKey(const std::string& key, const std::string& value)
{
    KVSetupContext* context = Context();
    if (!context->IsNewInstall() && !context->IsMaster())
        return false;
    const KVString text(value.c_str());
    if (EqualNoCase(key, "Security Domain")) {
        SetProfileVariable("KVMAIN_KEY", text);
        SetProfileVariable("AV_KVMAIN_KEY", text);
    } else if (EqualNoCase(key, "Korvel")) {
        SetProfileVariable("KORVEL_LSI", text);
        SetProfileVariable("AV_KORVEL_LSI", text);
    } else if (EqualNoCase(key, "Personal Data Account")) {
        SetProfileVariable("PDAC_LSI", text);
    } else if (EqualNoCase(key, "Shared Data Account")) {
        SetProfileVariable("SDAC_LSI", text);
    } else if (EqualNoCase(key, "Installation")) {
        SetProfileVariable("AV_CLIENT_PROFILE", text);
    } else if (EqualNoCase(key, kSilentKey) || EqualNoCase(key, kSkipErrorsKey)) {
        KVSetupOptions* options = Get_SetupOptions();
        const int on = !value.empty() && IsYes(value[0]) ? 1 : 0;
        if (options && EqualNoCase(key, kSilentKey))
            options->SetSilent(on);
        else if (options)
            options->SetSkip(on);
    } else {
        return false;
    }
    return true;
}

void TakeDirectoryKey(std::string key, const std::string& value, DirectoryTexts& texts)
{
    bool isDefault = false;
    bool isShort = false;
    if (StartsWithNoCase(key, kDefaultPrefix)) {
        key.erase(0, std::string_view(kDefaultPrefix).size());
        isDefault = true;
    }
    if (StartsWithNoCase(key, kShortPrefix)) {
        key.erase(0, std::string_view(kShortPrefix).size());
        isShort = true;
    }
    const std::int32_t index = DirectoryIndexOfSection(key);
    if (index < 0)
        return;
    const DirectoryValue which = isDefault ? (isShort ? DefaultShort : Default) : (isShort ? Short : Plain);
    texts[which][index] = value.c_str();
}

// Reads the key lines of the settings file into the directory texts; false when it does not load.
bool ReadSettingsFile(KVFileDescriptor* descriptor, DirectoryTexts& texts)
{
    const std::unique_ptr<KVScriptFile> reader(OpenScriptFile(descriptor, 1));
    if (!reader || !reader->Load())
        return false;
    for (; !reader->IsAtEnd(); reader->Next()) {
        KVSuccess read = 0;
        std::int32_t code = 0;
        KVString key, value;
        reader->ReadKeyLine(read, code, key, value);
        if (read != 1)
            continue;
        if (!TakeAccountKey(Text(key), Text(value)))
            TakeDirectoryKey(Text(key), Text(value), texts);
    }
    return true;
}

KVLent<KVFileDescriptor> FindSettingsFile(const KVDirectory* directory)
{
    KVFileSystem* files = Get_FileSystem();
    if (directory) {
        KVLent<KVFileDescriptor> file(files->CreateKVFileDescriptor(directory, kSettingsFileName, KVFileTypeKey));
        return file && files->FilePresent(file.get()) ? std::move(file) : nullptr;
    }
    const KVLent<KVDirectory> application(files->CreateKVDirectory(KVInternalDirectoryApplication));
    if (!application)
        return nullptr;
    KVLent<KVFileDescriptor> file(files->CreateKVFileDescriptor(application.get(), kSettingsFileName, KVFileTypeKey));
    if (file && files->FilePresent(file.get()))
        return file;
    const KVLent<KVDirectory> setup(files->CreateKVDirectory(application.get(), NameText(lpSetUpDirName)));
    if (!setup)
        return nullptr;
    file.reset(files->CreateKVFileDescriptor(setup.get(), kSettingsFileName, KVFileTypeKey));
    return file && files->FilePresent(file.get()) ? std::move(file) : nullptr;
}

KVDirectory* CopyOf(const KVDirectory* directory)
{
    return directory ? Get_FileSystem()->CreateKVDirectory(*directory) : nullptr;
}

KVString FullPathText(const KVDirectory* directory)
{
    KVString path;
    if (!GetDirectoryPath(directory, path))
        path = directory->GetKVFileDescriptor().FullPath();
    return path;
}

std::string WithBackslash(std::string path)
{
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

// The installation a directory belongs to: the folder above it when it is the installation's setup directory.
KVString InstallationRoot(const KVDirectory* directory)
{
    std::string path = Text(FullPathText(directory));
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    const std::size_t cut = path.rfind('\\');
    if (cut != std::string::npos && cut > 2 &&
        EqualNoCase(std::string_view(path).substr(cut + 1), NameText(lpSetUpDirName)))
        path.resize(cut);
    return path.c_str();
}

} // namespace

KVRegisterySection* Get_ConfigRoot()
{
    return g_configRoot.Get();
}

void Set_ConfigRoot(KVRegisterySection* root)
{
    g_configRoot.Set(root);
}

void DeleteConfigRoot()
{
    delete g_configRoot.Get();
    g_configRoot.Set(nullptr);
}

bool IsYes(char ch)
{
    return ch == 'y' || ch == 'Y';
}

bool IsNoAnswer(char ch)
{
    return ch == 'n' || ch == 'N';
}

const char* DirectorySectionName(std::int32_t index)
{
    return index >= 0 && index < kStandardDirectoryCount ? NameText(SectionNames()[index]) : nullptr;
}

bool GetDirectorySection(KVRegisterySection& section)
{
    if (!UsableRoot())
        return false;
    KVRegisterySection general = Get_ConfigRoot()->CreateSubSection(lpGeneralSection);
    if (general.IsNull())
        return false;
    section = general.CreateSubSection(lpDirectorySection);
    return !section.IsNull();
}

bool StoreDirectory(KVRegisterySection& section, const char* name, const KVDirectory* directory)
{
    KVRegisterySection entry = section.CreateSubSection(KVString(name));
    if (entry.IsNull() || !directory)
        return false;
    const std::string path = Text(FullPathText(directory));
    const std::size_t cut = path.find_last_of('\\', path.size() > 1 ? path.size() - 2 : 0);
    std::string last = cut == std::string::npos ? path : path.substr(cut + 1);
    if (!last.empty() && last.back() == '\\')
        last.pop_back();
    const bool named = entry.SetStringValue(lpDirNameField, KVString(last.c_str())).Succeeded();
    return entry.SetKVDirectoryValue(lpDirKVDirectoryField, *directory).Succeeded() && named;
}

bool StoreDirectoryName(KVRegisterySection& section, const char* name, const KVString& text)
{
    KVRegisterySection entry = section.CreateSubSection(KVString(name));
    if (entry.IsNull())
        return false;
    static_cast<void>(entry.SetStringValue(lpDirNameField, text));
    return true;
}

bool ReadDirectory(const char* name, KVDirectory& directory)
{
    const KVRegisterySection entry = StoredDirectorySection(name);
    return !entry.IsNull() && entry.GetKVDirectoryValue(lpDirKVDirectoryField, directory) == 1;
}

bool ReadDirectoryText(const char* name, KVString& text)
{
    const KVRegisterySection entry = StoredDirectorySection(name);
    return !entry.IsNull() && entry.GetKVDirectoryValue(lpDirKVDirectoryField, text) == 1;
}

void RemoveEmptyDirectorySections()
{
    if (!UsableRoot())
        return;
    KVRegisterySection general = Get_ConfigRoot()->GetSubSection(lpGeneralSection);
    if (general.IsNull())
        return;
    const KVRegisterySection directories = general.GetSubSection(lpDirectorySection);
    if (!directories.IsNull() && directories.GetNbField() == 0 && directories.GetNbSubSection() == 0)
        static_cast<void>(general.RemoveSubSection(lpDirectorySection));
    if (general.GetNbField() == 0 && general.GetNbSubSection() == 0)
        static_cast<void>(Get_ConfigRoot()->RemoveSubSection(lpGeneralSection));
}

bool StoreDirectories()
{
    KVSetupContext* context = Context();
    KVRegisterySection section;
    if (!context || !GetDirectorySection(section))
        return false;
    bool stored = true;
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        if (const KVDirectory* directory = context->GetDirectory(index))
            stored = StoreDirectory(section, DirectorySectionName(index), directory) && stored;
    return stored;
}

void LoadDirectories()
{
    KVSetupContext* context = Context();
    if (!context)
        return;
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        KVString text;
        KVDirectory stored;
        if (ReadDirectory(DirectorySectionName(index), stored)) {
            if (KVDirectory* directory = context->SetDirectory(index, CopyOf(&stored)))
                text = FullPathText(directory);
        } else if (!ReadDirectoryText(DirectorySectionName(index), text)) {
            text.Empty();
        }
        context->SetDirectoryText(index, text);
        context->SetSharedDirectoryText(index, text);
    }
    SetDirectoryVariables();
}

void RemoveDirectories()
{
    RemoveEmptyStandardDirectories(true);
}

void RemoveEmptyStandardDirectories(bool forget)
{
    KVSetupContext* context = Context();
    if (!context)
        return;
    KVString root;
    if (const KVDirectory* destination = context->GetDirectory(KVDestDir))
        root = FullPathText(destination);
    NormalizeToRoot(root);
    for (std::int32_t index = kStandardDirectoryCount - 1; index >= 0; --index) {
        const char* name = KVSetupContext::DirectoryNameFromIndex(index);
        KVVariable* variable = nullptr;
        if (context->GetVariableValue(name, &variable) && variable->GetKind() == KVVariableDirectory) {
            const KVDirectory* directory = static_cast<KVDirectoryVariable*>(variable)->GetDirectory();
            KVString drive = directory ? FullPathText(directory) : KVString();
            NormalizeToRoot(drive);
            // The variable owns its directory, and the removal gives back what it is handed.
            if (directory && drive == root) {
                KVString report;
                RemoveEmptyDirectory(CopyOf(directory), report);
            }
        }
        if (forget) {
            context->RemoveVariable(name);
            context->SetDirectory(index, nullptr);
        }
    }
    if (forget)
        RemoveEmptyDirectorySections();
}

int ResolveDirectories(KVString& report)
{
    KVSetupContext* context = Context();
    if (!context)
        return 0;
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        const KVString& text =
            context->IsShared() ? context->GetSharedDirectoryText(index) : context->GetDirectoryText(index);
        KVString line;
        KVDirectory* directory = EnsureDirectory(text, line);
        report += line;
        if (!directory)
            return 0;
        context->SetDirectory(index, directory);
    }
    SetDirectoryVariables();
    return 1;
}

void SetDirectoryVariables()
{
    KVSetupContext* context = Context();
    if (!context)
        return;
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        if (KVDirectory* copy = CopyOf(context->GetDirectory(index)))
            context->SetVariable(KVSetupContext::DirectoryNameFromIndex(index), new KVDirectoryVariable(copy));
}

void GetDirectoryDefaultName(KVString& name, std::int32_t index)
{
    static const unsigned char* const names[kStandardDirectoryCount] = {
        nullptr,        lpDocumentDirName,   lpHelpDirName,     nullptr,       lpLocalDataDirName, lpScriptsDirName,
        lpSetUpDirName, lpSharedDataDirName, lpTemplateDirName, lpUnivDirName, lpUserLibDirName,
    };
    if (index == KVLanguageDir)
        name = GetLanguageDirName();
    else if (index > 0 && index < kStandardDirectoryCount)
        name = NameText(names[index]);
    else
        GetDefaultInstallPath(name);
}

KVRegisterySection* GetSetupSection(int create)
{
    if (!UsableRoot())
        return nullptr;
    KVRegisterySection section = create == 1 ? Get_ConfigRoot()->CreateSubSection(KVString(kSetupSection))
                                             : Get_ConfigRoot()->GetSubSection(KVString(kSetupSection));
    return section.IsNull() ? nullptr : new KVRegisterySection(section);
}

void RemoveSetupSection()
{
    KVRegisterySection root = KVCfg_GetRootSection();
    if (!root.IsNull())
        static_cast<void>(root.RemoveSubSection(KVString(kSetupSection)));
}

void InitProfileVariables()
{
    KVSetupContext* context = Context();
    if (!context)
        return;
    for (const ProfileRow& row : kProfileVariables)
        context->SetVariable(row.variable, new KVStringVariable(row.initial));
    if (!UsableRoot())
        return;
    const KVRegisterySection security = Get_ConfigRoot()->GetSubSection(KVString(kSecuritySection));
    if (security.IsNull())
        return;
    for (std::size_t account = 0; account < kAccountCount; ++account) {
        KVString value;
        if (security.GetStringValue(KVString(kProfileVariables[account].field), value))
            if (KVStringVariable* variable = TextVariable(kProfileVariables[account].variable))
                SetProfileValue(*variable, value);
    }
}

bool StoreSecuritySection()
{
    if (!UsableRoot() || !Context())
        return false;
    KVRegisterySection security = Get_ConfigRoot()->CreateSubSection(KVString(kSecuritySection));
    if (security.IsNull())
        return false;
    bool written = true;
    const auto write = [&](const char* field, const char* value) {
        written = security.SetStringValue(KVString(field), value).Succeeded() && written;
    };
    for (std::size_t account = 0; account < kAccountCount; ++account) {
        std::string_view word = ClientProfileWord(kProfileVariables[account].variable);
        if (word == "User")
            word = "Local";
        write(kProfileVariables[account].field, word.data());
    }
    write("Installation", Context()->IsShared() ? "Shared" : "Local");
    write(kSourceField, Context()->HasMasterProduct() ? "Master" : "Local");
    write(kDomainSetupField, ClientProfileWord(kProfileVariables[kClientProfile].variable));
    return written;
}

bool StoreInstallationSettings()
{
    const bool directories = StoreDirectories();
    return StoreSecuritySection() && directories;
}

void RemoveSecuritySection()
{
    if (UsableRoot())
        static_cast<void>(Get_ConfigRoot()->RemoveSubSection(KVString(kSecuritySection)));
}

const char* ClientProfileWord(const char* variableName)
{
    const KVStringVariable* variable = TextVariable(variableName);
    if (!variable)
        return "Local";
    if (variable->Text().CompareNoCase("Share") == 0)
        return "Shared";
    if (variable->Text().CompareNoCase("User") == 0)
        return "User";
    return "Local";
}

void SetProfileVariable(const char* variableName, const KVString& text)
{
    KVSetupContext* context = Context();
    if (!context)
        return;
    KVStringVariable* variable = TextVariable(variableName);
    if (!variable) {
        variable = new KVStringVariable("User");
        context->SetVariable(variableName, variable);
    }
    SetProfileValue(*variable, text);
}

void SetProfileValue(KVStringVariable& variable, const KVString& text)
{
    const char first = text.IsEmpty() ? '\0' : text[0];
    variable.SetText(first == 'S' ? "Share" : first == 'U' ? "User" : "Local");
}

bool WriteSecuritySettings()
{
    KVSetupContext* context = Context();
    if (!context || !context->GetDirectory(KVSetupDir))
        return false;
    KVFileSystem* files = Get_FileSystem();
    const KVLent<KVFile> file(
        files->CreateKVFileWrite(context->GetDirectory(KVSetupDir), kSettingsFileName, KVFileTypeKey));
    if (!file || !file->OpenWriteCreate())
        return false;
    KVTextFileWriter writer(file.get(), 0);
    for (std::size_t account = 0; account <= kClientProfile; ++account)
        writer << kProfileVariables[account].field << " = " << ClientProfileWord(kProfileVariables[account].variable)
               << "\r\n";
    writer << "\r\n";
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        writer << kDefaultPrefix << DirectorySectionName(index) << " = " << context->GetDefaultDirectoryText(index)
               << "\r\n";
    if (!IsWin32s()) {
        writer << "\r\n";
        for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
            KVString shortened = context->GetDefaultDirectoryText(index);
            MakeShortPath(shortened);
            writer << kDefaultPrefix << kShortPrefix << DirectorySectionName(index) << " = " << shortened << "\r\n";
        }
        writer << "\r\n";
        for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
            const KVString& local = context->GetDirectoryText(index);
            char buffer[MAX_PATH] = "";
            const DWORD length = local.IsEmpty() ? 0 : GetShortPathNameA(local, buffer, MAX_PATH);
            const KVString shortened = length > 0 && length < MAX_PATH ? KVString(buffer) : local;
            writer << kShortPrefix << DirectorySectionName(index) << " = " << shortened << "\r\n";
        }
    }
    writer << "\r\n";
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        writer << DirectorySectionName(index) << " = " << context->GetDirectoryText(index) << "\r\n";
    return writer.Flush() == 1 && writer.GetState() == KVVirtualStream::Good;
}

int ReadSecuritySettings(const KVDirectory* directory)
{
    KVSetupContext* context = Context();
    if (!context)
        return 0;
    const KVLent<KVFileDescriptor> file = FindSettingsFile(directory);
    if (!file)
        return 0;
    DirectoryTexts texts;
    // A file that does not load leaves everything as it was, as a missing one does.
    if (!ReadSettingsFile(file.get(), texts))
        return 0;

    KVString root;
    if (GetFileDescriptorPath(file.get(), root) && StripLastPathPart(root))
        StripLastPathPart(root);

    if (IsWin32s())
        for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
            if (!texts[DefaultShort][index].IsEmpty())
                texts[Default][index] = texts[DefaultShort][index];
            if (!texts[Short][index].IsEmpty())
                texts[Plain][index] = texts[Short][index];
        }

    // The plain paths were written on the master; they are moved to where the settings file was found.
    const std::string oldRoot = WithBackslash(Text(texts[Plain][KVDestDir]));
    for (std::int32_t index = 1; index < kStandardDirectoryCount; ++index) {
        const std::string path = Text(texts[Plain][index]);
        if (StartsWithNoCase(path, oldRoot))
            texts[Plain][index] = (Text(root) + path.substr(oldRoot.size())).c_str();
    }
    texts[Plain][KVDestDir] = root;

    const bool takeOver = context->IsNewInstall() || context->IsMaster();
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        if (takeOver) {
            context->SetDirectoryText(index, texts[Default][index]);
            context->SetSharedDirectoryText(index, texts[Plain][index]);
        }
        context->SetSharedDirectory(index, GetDirectory(texts[Plain][index], 0));
    }
    if (takeOver)
        for (const std::int32_t index : {KVSetupDir, KVDestDir, KVLocalDataDir, KVDocumentDir, KVScriptDir, KVUnivDir})
            context->SetSharedDirectoryText(index, texts[Default][index]);

    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        if (context->GetSharedDirectory(index))
            continue;
        if (context->SetSharedDirectory(index, AskForDirectory(texts[Plain][index], MSG_ASK_DIRECTORY)))
            continue;
        if (!context->GetSharedDirectory(KVDestDir))
            return 0;
        context->SetSharedDirectory(index, CopyOf(context->GetSharedDirectory(KVDestDir)));
    }
    return 1;
}

void ApplySharedSettings(const KVDirectory* directory)
{
    KVSetupContext* context = Context();
    if (!context)
        return;
    const int found = ReadSecuritySettings(directory);
    // Without settings the installation taken over keeps its own place, with the usual names below it.
    const KVString base = !found && directory ? InstallationRoot(directory) : KVString();
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        context->SetDirectoryText(index, context->GetDefaultDirectoryText(index));
        if (const KVDirectory* shared = context->GetSharedDirectory(index)) {
            KVDirectory* local = context->SetDirectory(index, CopyOf(shared));
            if (local)
                context->SetDirectoryText(index, FullPathText(local));
        } else {
            context->SetDirectory(index, nullptr);
            KVString name;
            if (!base.IsEmpty() && index == KVDestDir) {
                name = base;
            } else {
                GetDirectoryDefaultName(name, index);
                if (!base.IsEmpty())
                    name = (WithBackslash(Text(base)) + Text(name)).c_str();
            }
            context->SetDirectoryText(index, name);
        }
        context->SetSharedDirectory(index, nullptr);
    }
}

void UseMasterInstallation(const KVDirectory* directory)
{
    KVSetupContext* context = Context();
    if (!context)
        return;
    context->SetNewInstall(0);
    context->SetMaster(1);
    context->SetShared(0);
    ApplySharedSettings(directory);
    SetDirectoryVariables();
    context->GetMirrorEntries().DeleteAll();

    const KVDirectory* destination = context->GetDirectory(KVDestDir);
    KVString name;
    if (!destination || !Get_FileTypeRegistry() ||
        !Get_FileTypeRegistry()->GetInternalFileName(name, KVInternalFileConfiguration))
        return;
    const KVLent<KVFileRead> file(Get_FileSystem()->CreateKVFileRead(destination, name, KVFileTypeMirror));
    if (file && file->OpenRead()) {
        static_cast<void>(LoadMirrorFile(file.get(), context->GetMirrorEntries()));
        file->Close();
    }
}
