#include "foundation/services/files/file_types.h"

#include "foundation/core/containers/array.h"
#include "foundation/core/containers/map.h"
#include "foundation/core/memory.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_descriptor.h"
#include "foundation/services/files/path_text.h"

#include <new>
#include <string>

KV_IMPLEMENT_CLASS(KVFileTypeRegistry, KVFirst, nullptr)

namespace {

constinit KVProcessSlot<KVFileTypeRegistry> g_registry;
constinit KVProcessSlot<KVArrayKVString> g_extensions;
constinit KVProcessSlot<KVMapULongLPVoid> g_directories;

struct TypeRow {
    KVInternalFileType type;
    const char* extension; // null: the type has none, and GetExtension fails
    KVInternalDirectoryId directory;
};

constexpr TypeRow kTypes[] = {
    {KVFileTypeNone, "", KVInternalDirectoryDefault},
    {KVFileTypeDirectory, nullptr, KVInternalDirectoryDefault},
    {KVFileTypeTemporary, "tmp", KVInternalDirectoryDefault},
    {KVFileTypeLibrary, "dll", KVInternalDirectoryDefault},
    {KVFileTypeUnv, "unv", KVInternalDirectoryUniverses},
    {KVFileTypeUdo, "udo", KVInternalDirectoryDefault},
    {KVFileTypeCpr, "cpr", KVInternalDirectoryDocuments},
    {KVFileTypeRes, "res", KVInternalDirectoryTemplates},
    {KVFileTypeRet, "ret", KVInternalDirectoryTemplates},
    {KVFileTypeCpt, "cpt", KVInternalDirectoryTemplates},
    {KVFileTypeBst, "bst", KVInternalDirectoryTemplates},
    {KVFileTypeRss, "rss", KVInternalDirectoryWork},
    {KVFileTypeUserLibrary, "dll", KVInternalDirectoryUserLibrary},
    {KVFileTypeConfiguration, "cfg", KVInternalDirectorySetUp},
    {KVFileTypePreferences, "prf", KVInternalDirectoryPreferences},
    {KVFileTypeHelp, "hlp", KVInternalDirectoryHelp},
    {KVFileTypeXpm, "xpm", KVInternalDirectoryLanguage},
    {KVFileTypeStr, "str", KVInternalDirectorySharedData},
    {KVFileTypeLov, "lov", KVInternalDirectoryUniverses},
    {KVFileTypeInstalledDescription, "inb", KVInternalDirectorySetUp},
    {KVFileTypeScript, "spt", KVInternalDirectoryScripts},
    {KVFileTypeRep, "rep", KVInternalDirectoryDocuments},
    {KVFileTypePrm, "prm", KVInternalDirectoryDefault},
    {KVFileTypeSxv, "sxv", KVInternalDirectoryDefault},
    {KVFileTypeProgram, "exe", KVInternalDirectoryDefault},
    {KVFileTypeZep, "zep", KVInternalDirectoryQueryDocuments},
    {KVFileTypeDbd, "dbd", KVInternalDirectoryDefault},
    {KVFileTypeLocalSecurity, "lsi", KVInternalDirectoryLocalData},
    {KVFileTypeLocalSecurity2, "lsi", KVInternalDirectoryLocalData},
    {KVFileTypeData, "dat", KVInternalDirectoryApplication},
    {KVFileTypeText, "txt", KVInternalDirectoryDefault},
    {KVFileTypeIni, "ini", KVInternalDirectoryDefault},
    {KVFileTypeMessages, "msg", KVInternalDirectoryDefault},
    {KVFileTypeNbr, "nbr", KVInternalDirectoryDefault},
    {KVFileTypeResourceScript, "rc", KVInternalDirectoryLanguage},
    {KVFileTypeKey, "key", KVInternalDirectoryDefault},
    {KVFileTypeDsc, "dsc", KVInternalDirectoryDefault},
    {KVFileTypeSxs, "sxs", KVInternalDirectoryDefault},
    {KVFileTypeProductSecurity, "lsi", KVInternalDirectoryDefault},
    {KVFileTypePersonalAccount, "lsi", KVInternalDirectoryDefault},
    {KVFileTypeSharedAccount, "lsi", KVInternalDirectoryDefault},
    {KVFileTypeMirror, "mir", KVInternalDirectoryDefault},
    {KVFileTypeReq, "req", KVInternalDirectoryDefault},
    {KVFileTypeAsc, "asc", KVInternalDirectoryDefault},
    {KVFileTypeNumberedE, nullptr, KVInternalDirectoryDefault},
    {KVFileTypeNumberedG, nullptr, KVInternalDirectoryDefault},
    {KVFileTypeNumberedM, nullptr, KVInternalDirectoryDefault},
    {KVFileTypePrc, "prc", KVInternalDirectoryDefault},
    {KVFileTypeMac, "mac", KVInternalDirectoryDefault},
    {KVFileTypeVar, "var", KVInternalDirectoryDefault},
    {KVFileTypeSecurity1, nullptr, KVInternalDirectoryDocuments},
    {KVFileTypeSecurity2, nullptr, KVInternalDirectoryDocuments},
    {KVFileTypeSecurity3, nullptr, KVInternalDirectoryDocuments},
    {KVFileTypeSpreadsheet, "xls", KVInternalDirectoryDefault},
    {KVFileTypeWorksheet, "wk", KVInternalDirectoryDefault},
    {KVFileTypeCvs, "cvs", KVInternalDirectoryDefault},
    {KVFileTypeDatabase, "dbf", KVInternalDirectoryDefault},
    {KVFileTypeSylk, "slk", KVInternalDirectoryDefault},
    {KVFileTypeDocument, "doc", KVInternalDirectoryDefault},
    {KVFileTypeWordProcessor, "wp5", KVInternalDirectoryDefault},
};

// The extensions that name their type, in the order they are tried. A type of 51 ends the search there: those
// extensions are shared by several types, so none of them is chosen.
struct ExtensionRow {
    const char* extension;
    KVInternalFileType type;
};

constexpr ExtensionRow kExtensions[] = {
    {"tmp", KVFileTypeTemporary},     {"dll", KVFileTypeNone},
    {"unv", KVFileTypeUnv},           {"udo", KVFileTypeUdo},
    {"rep", KVFileTypeRep},           {"prm", KVFileTypePrm},
    {"sxv", KVFileTypeSxv},           {"exe", KVFileTypeProgram},
    {"cpr", KVFileTypeCpr},           {"res", KVFileTypeRes},
    {"ret", KVFileTypeRet},           {"cpt", KVFileTypeCpt},
    {"bst", KVFileTypeBst},           {"rss", KVFileTypeRss},
    {"ssi", KVFileTypeNone},          {"lsi", KVFileTypeNone},
    {"cfg", KVFileTypeConfiguration}, {"prf", KVFileTypePreferences},
    {"hlp", KVFileTypeHelp},          {"str", KVFileTypeStr},
    {"lov", KVFileTypeLov},           {"inb", KVFileTypeInstalledDescription},
    {"spt", KVFileTypeScript},        {"zep", KVFileTypeZep},
    {"dbd", KVFileTypeDbd},           {"dat", KVFileTypeData},
    {"txt", KVFileTypeText},          {"ini", KVFileTypeIni},
    {"msg", KVFileTypeMessages},      {"nbr", KVFileTypeNbr},
    {"rc", KVFileTypeResourceScript}, {"key", KVFileTypeKey},
    {"dsc", KVFileTypeDsc},           {"sxs", KVFileTypeSxs},
    {"req", KVFileTypeReq},           {"prc", KVFileTypePrc},
    {"mac", KVFileTypeMac},           {"var", KVFileTypeVar},
    {"xls", KVFileTypeSpreadsheet},   {"cvs", KVFileTypeCvs},
    {"dbf", KVFileTypeDatabase},      {"slk", KVFileTypeSylk},
    {"doc", KVFileTypeDocument},      {"wp5", KVFileTypeWordProcessor},
    {"mir", KVFileTypeMirror},
};

enum class Placement { Default, Fixed, MainKey, Product, PersonalAccount, SharedAccount };

struct InternalFileRow {
    KVInternalFileId id;
    const char* name;
    KVInternalDirectoryId directory;
    Placement placement;
    KVInternalFileType type;
};

constexpr InternalFileRow kInternalFiles[] = {
    {KVInternalFileWorkKorvel, "wkorvel", KVInternalDirectoryDefault, Placement::Fixed, KVFileTypeText},
    {KVInternalFileWorkErrors, "wkorerr", KVInternalDirectoryDefault, Placement::Fixed, KVFileTypeText},
    {KVInternalFileKorvel, "korvel", KVInternalDirectoryDefault, Placement::Fixed, KVFileTypeIni},
    {KVInternalFileCharset, "charset", KVInternalDirectoryUserLibrary, Placement::Fixed, KVFileTypeData},
    {KVInternalFileUser, "user", KVInternalDirectoryUserLibrary, Placement::Fixed, KVFileTypeKey},
    {KVInternalFileDictionary, "dict", KVInternalDirectoryUserLibrary, Placement::Fixed, KVFileTypeKey},
    {KVInternalFileGegen, "gegen", KVInternalDirectoryApplication, Placement::Fixed, KVFileTypePreferences},
    {KVInternalFileGegenUser, "gegen user", KVInternalDirectoryApplication, Placement::Fixed, KVFileTypePreferences},
    {KVInternalFileMainKey, "KVMain", KVInternalDirectoryLocalData, Placement::MainKey, KVFileTypeKey},
    {KVInternalFileDefault, "default", KVInternalDirectoryTemplates, Placement::Fixed, KVFileTypeRet},
    {KVInternalFileStrategy, "strategy", KVInternalDirectoryApplication, Placement::Fixed, KVFileTypeText},
    {KVInternalFileProduct, "Korvel", KVInternalDirectoryLocalData, Placement::Product, KVFileTypeProductSecurity},
    {KVInternalFilePersonalAccount, "pdac", KVInternalDirectoryLocalData, Placement::PersonalAccount,
     KVFileTypePersonalAccount},
    {KVInternalFileSharedAccount, "sdac", KVInternalDirectoryLocalData, Placement::SharedAccount,
     KVFileTypeSharedAccount},
    {KVInternalFileSecondKey, "KVSecond", KVInternalDirectoryLocalData, Placement::MainKey, KVFileTypeKey},
    {KVInternalFileConfiguration, "kvconfig", KVInternalDirectoryApplication, Placement::Fixed, KVFileTypeMirror},
    {KVInternalFileSecurityStore, "Kvss", KVInternalDirectoryLocalData, Placement::MainKey, KVFileTypeKey},
    {KVInternalFileQueryDocument, nullptr, KVInternalDirectoryQueryDocuments, Placement::Fixed, KVFileTypeNone},
};

const TypeRow* FindType(KVInternalFileType type)
{
    for (const TypeRow& row : kTypes) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

const InternalFileRow* FindInternalFile(KVInternalFileId id)
{
    for (const InternalFileRow& row : kInternalFiles) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// Numbered files: e, g or m followed by two lower-case letters or digits at the end of the extension.
KVInternalFileType NumberedType(std::string_view extension)
{
    if (extension.size() < 3)
        return KVFileTypeNone;
    const std::string_view tail = extension.substr(extension.size() - 3);
    const auto letterOrDigit = [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z'); };
    if (!letterOrDigit(tail[1]) || !letterOrDigit(tail[2]))
        return KVFileTypeNone;
    switch (tail[0]) {
    case 'e':
        return KVFileTypeNumberedE;
    case 'g':
        return KVFileTypeNumberedG;
    case 'm':
        return KVFileTypeNumberedM;
    default:
        return KVFileTypeNone;
    }
}

KVString* PathOf(KVInternalDirectoryId id)
{
    KVMapULongLPVoid* table = g_directories.Get();
    void* path = nullptr;
    if (!table || !table->Lookup(static_cast<unsigned long>(id), path))
        return nullptr;
    return static_cast<KVString*>(path);
}

void FreePath(void* path)
{
    if (path) {
        static_cast<KVString*>(path)->~KVString();
        KVFreeCounted(path);
    }
}

// Registers a copy of the text for the id, freeing a path it had.
KVSuccess Register(KVInternalDirectoryId id, const KVString& text)
{
    KVMapULongLPVoid* table = g_directories.Get();
    if (!table)
        return 0;
    void* block = KVAllocCounted(sizeof(KVString));
    if (!block)
        return 0;
    auto* path = new (block) KVString(text);
    void* earlier = nullptr;
    if (table->Lookup(static_cast<unsigned long>(id), earlier))
        FreePath(earlier);
    table->SetAt(static_cast<unsigned long>(id), path);
    return 1;
}

std::string ModulePath(HMODULE module)
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return path.substr(0, length);
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

} // namespace

KVFileTypeRegistry::KVFileTypeRegistry()
{
    if (!g_extensions.Get())
        g_extensions.Set(new KVArrayKVString);
}

KVFileTypeRegistry::~KVFileTypeRegistry()
{
    delete g_extensions.Get();
    g_extensions.Set(nullptr);
}

KVSuccess KVFileTypeRegistry::GetExtension(KVString& extension, KVInternalFileType type) const
{
    const char* text = nullptr;
    if (type >= KVFileTypeFirstRegistered) {
        const KVArrayKVString* extensions = g_extensions.Get();
        const std::int32_t index = type - KVFileTypeFirstRegistered;
        if (extensions && index < extensions->GetSize()) {
            extension = extensions->GetAt(index);
            return 1;
        }
    } else if (const TypeRow* row = FindType(type)) {
        text = row->extension;
        const auto shared = [&](std::int32_t flag) { return flag ? "ssi" : "lsi"; };
        if (type == KVFileTypeProductSecurity)
            text = shared(m_productFileFlag);
        else if (type == KVFileTypePersonalAccount)
            text = shared(m_personalAccountFlag);
        else if (type == KVFileTypeSharedAccount)
            text = shared(m_sharedAccountFlag);
    }
    if (!text) {
        extension = "";
        return 0;
    }
    extension = text;
    return 1;
}

KVInternalFileType KVFileTypeRegistry::GetFileType(const KVString& extension) const
{
    std::string lower(kvfiles::View(extension));
    if (!lower.empty())
        CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    for (const ExtensionRow& row : kExtensions) {
        if (lower == row.extension)
            return row.type;
    }
    if (const KVInternalFileType numbered = NumberedType(lower); numbered != KVFileTypeNone)
        return numbered;
    if (const KVArrayKVString* extensions = g_extensions.Get()) {
        for (std::int32_t index = 0; index < extensions->GetSize(); ++index) {
            if (kvfiles::View(extensions->GetData()[index]) == lower)
                return static_cast<KVInternalFileType>(KVFileTypeFirstRegistered + index);
        }
    }
    return KVFileTypeNone;
}

KVInternalDirectoryId KVFileTypeRegistry::GetDefaultDirectory(KVInternalFileType type) const
{
    const TypeRow* row = FindType(type);
    return row ? row->directory : KVInternalDirectoryDefault;
}

KVSuccess KVFileTypeRegistry::GetTypeFileName(KVString& name, KVInternalFileType type) const
{
    if (type == 1) {
        name = "tmp";
        return 1;
    }
    if (type == KVFileTypeSecurity1 || type == KVFileTypeSecurity2 || type == KVFileTypeSecurity3) {
        name = "security";
        return 1;
    }
    return 0;
}

KVSuccess KVFileTypeRegistry::GetInternalFileName(KVString& name, KVInternalFileId id) const
{
    const InternalFileRow* row = FindInternalFile(id);
    if (!row || !row->name)
        return 0;
    name = row->name;
    return 1;
}

KVInternalDirectoryId KVFileTypeRegistry::GetInternalFileDirectory(KVInternalFileId id) const
{
    const InternalFileRow* row = FindInternalFile(id);
    if (!row)
        return KVInternalDirectoryDefault;
    const auto placed = [&](std::int32_t flag) {
        return flag ? KVInternalDirectorySharedData : KVInternalDirectoryLocalData;
    };
    switch (row->placement) {
    case Placement::MainKey:
        return placed(m_securityDomainFlag);
    case Placement::Product:
        return placed(m_productFileFlag);
    case Placement::PersonalAccount:
        return placed(m_personalAccountFlag);
    case Placement::SharedAccount:
        return placed(m_sharedAccountFlag);
    default:
        return row->directory;
    }
}

KVInternalFileType KVFileTypeRegistry::GetInternalFileType(KVInternalFileId id) const
{
    const InternalFileRow* row = FindInternalFile(id);
    return row ? row->type : KVFileTypeNone;
}

KVFileTypeRegistry* Get_FileTypeRegistry()
{
    return g_registry.Get();
}

void Set_FileTypeRegistry(KVFileTypeRegistry* registry)
{
    g_registry.Set(registry);
}

KVArrayKVString* Get_ExtensionArray()
{
    return g_extensions.Get();
}

void Set_ExtensionArray(KVArrayKVString* extensions)
{
    g_extensions.Set(extensions);
}

KVInternalFileType RegisterFileExtension(const KVString& extension)
{
    KVArrayKVString* extensions = g_extensions.Get();
    if (!extensions)
        return KVFileTypeNone;
    std::int32_t index = extensions->FindIndex(extension);
    if (index < 0)
        index = extensions->Add(extension);
    return static_cast<KVInternalFileType>(KVFileTypeFirstRegistered + index);
}

KVMapULongLPVoid* Get_DirectoryTable()
{
    return g_directories.Get();
}

void Set_DirectoryTable(KVMapULongLPVoid* table)
{
    g_directories.Set(table);
}

KVSuccess DirectoryTableInitialisations(int)
{
    auto* table = new KVMapULongLPVoid;
    if (!table)
        return 0;
    g_directories.Set(table);
    if (!Register(KVInternalDirectoryNone, KVString()) || !Register(KVInternalDirectoryCurrent, KVString(".")))
        return 0;
    const std::string module = ModulePath(Get_DllInstance());
    const std::size_t cut = module.rfind('\\');
    if (cut == std::string::npos)
        return 0;
    return Register(KVInternalDirectoryApplication, kvfiles::Text(std::string_view(module).substr(0, cut)));
}

void DirectoryTableRelease()
{
    KVMapULongLPVoid* table = g_directories.Get();
    if (!table)
        return;
    for (KVPosition position = table->GetStartPosition(); position;) {
        unsigned long id = 0;
        void* path = nullptr;
        table->GetNextAssoc(position, id, path);
        FreePath(path);
    }
    delete table;
    g_directories.Set(nullptr);
}

KVString GetInternalDirectory(KVInternalDirectoryId id)
{
    if (const KVString* path = PathOf(id))
        return *path;
    if (const KVString* empty = PathOf(KVInternalDirectoryNone))
        return *empty;
    return KVString();
}

KVSuccess SetInternalDirectory(KVDirectory* directory, KVInternalDirectoryId id)
{
    if (!directory || PathOf(id))
        return 0;
    return Register(id, directory->GetKVFileDescriptor().FullPath());
}

KVSuccess ReplaceInternalDirectory(KVDirectory* directory, KVInternalDirectoryId id)
{
    if (!directory)
        return 0;
    return Register(id, directory->GetKVFileDescriptor().FullPath());
}

KVSuccess SetInternalSubDirectory(const KVString& name, KVInternalDirectoryId id)
{
    switch (id) {
    case KVInternalDirectoryPreferences:
        return 1;
    case KVInternalDirectoryProduct:
        if (const KVString* application = PathOf(KVInternalDirectoryApplication))
            return Register(id, KVString(*application));
        return 0;
    case KVInternalDirectorySetUp:
    case KVInternalDirectoryWork:
    case KVInternalDirectoryScripts:
    case KVInternalDirectoryLocalData:
        if (const KVString* product = PathOf(KVInternalDirectoryProduct))
            return Register(id, kvfiles::Text(kvfiles::JoinPath(kvfiles::View(*product), kvfiles::View(name))));
        return 0;
    default:
        return 0;
    }
}
