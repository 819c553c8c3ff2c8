/*
 * Holds what the parts of a setup share: the standard directories, the products, the script
 * variables and the languages. The current context is reached through one global slot. Directory
 * slots own their objects and give them back to the file system when replaced, while products
 * belong either to the product list or, when not listed, to the current-product slot. The drive
 * table is a snapshot of the directory texts, so it has to be built again after they change.
 */
#include "engine/core/setup_context.h"

#include "engine/actions/file_paths.h"
#include "engine/core/platform_info.h"
#include "engine/core/product_package.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_system.h"

#include <cstring>

namespace {

constinit KVProcessSlot<KVSetupContext> g_setupContext;

// The place of a name is its directory index, used in both directions by the two lookups below, so
// the order must stay in step with the index constants.
constexpr std::array<const char*, kStandardDirectoryCount> kDirectoryNames{
    "DEST_DIR",  "DOCUMENT_DIR",  "HELP_DIR",     "LANGUAGE_DIR", "LOCALDATA_DIR", "SCRIPT_DIR",
    "SETUP_DIR", "SHAREDATA_DIR", "TEMPLATE_DIR", "UNIV_DIR",     "USERLIB_DIR",
};

void GiveBack(KVDirectory* directory)
{
    if (directory)
        Get_FileSystem()->DeleteKVDirectory(directory);
}

// Setting the directory that the slot already holds must not give it back, or the slot would keep
// a dead pointer. Null empties the slot.
KVDirectory* Replace(KVDirectory*& slot, KVDirectory* directory)
{
    if (slot != directory)
        GiveBack(slot);
    slot = directory;
    return directory;
}

} // namespace

KVSetupContext* Get_SetupContext()
{
    return g_setupContext.Get();
}

void Set_SetupContext(KVSetupContext* context)
{
    g_setupContext.Set(context);
}

KVSetupContext::KVSetupContext()
{
    m_languageTable.Add("EnglishEN");
    // Split in two because a hex escape takes in every hex digit after it: in one piece, the a
    // would be read as part of \xE7.
    m_languageTable.Add("Fran\xE7"
                        "aisFR");
}

KVSetupContext::~KVSetupContext()
{
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        Replace(m_directories[index], nullptr);
        Replace(m_sharedDirectories[index], nullptr);
    }
    // Must come before the list is emptied. SetProduct looks the current product up in m_products
    // and leaves a listed one to the loop below; with the list already cleared it would delete
    // that product a second time.
    SetProduct(nullptr);
    for (KVPosition position = m_products.GetHeadPosition(); position;)
        delete m_products.GetNext(position);
    m_products.RemoveAll();
    m_mirrorEntries.DeleteAll();
}

KVProductPackage* KVSetupContext::SetProduct(KVProductPackage* product)
{
    // A listed product outlives being replaced as the current one; an unlisted one is deleted
    // here. To keep a product across a switch, pass it to AddProduct first.
    if (m_product && m_product != product && !m_products.Find(m_product))
        delete m_product;
    m_product = product;
    return product;
}

// The slot takes ownership of the directory. The index is used unchecked and must be from 0 to
// kStandardDirectoryCount - 1.
KVDirectory* KVSetupContext::SetDirectory(std::int32_t index, KVDirectory* directory)
{
    return Replace(m_directories[index], directory);
}

KVDirectory* KVSetupContext::SetSharedDirectory(std::int32_t index, KVDirectory* directory)
{
    return Replace(m_sharedDirectories[index], directory);
}

const char* KVSetupContext::DirectoryNameFromIndex(std::int32_t index)
{
    return index >= 0 && index < kStandardDirectoryCount ? kDirectoryNames[index] : nullptr;
}

std::int32_t KVSetupContext::DirectoryIndexFromName(const char* reference)
{
    // Too short to hold the two dollar signs: nothing to compare.
    if (!reference || std::strlen(reference) < 2)
        return KVDestDir;
    // Drops the first and the last character, so $HELP_DIR$ is compared as HELP_DIR.
    const std::string_view inner(reference + 1, std::strlen(reference) - 2);
    // Starts after DEST_DIR, which is the answer for an unknown name anyway.
    for (std::int32_t index = KVDocumentDir; index < kStandardDirectoryCount; ++index)
        if (std::string_view(kDirectoryNames[index]).starts_with(inner))
            return index;
    if (inner == "SYSTEM_DIR" || inner == "WINDOWS_DIR")
        return kSystemDirectoryEntry;
    return KVDestDir;
}

// Directories on the same root share one entry. If the first three texts reduce to roots X, Y and
// X, m_driveRoots starts with X, Y and m_directoryDrives with 0, 1, 0. The entry past the standard
// directories is the system directory; without platform information its root starts from an empty
// text.
void KVSetupContext::BuildDriveTable()
{
    m_driveRoots.RemoveAll();
    const KVPlatformInfo* platform = Get_PlatformInfo();
    for (std::int32_t entry = 0; entry <= kSystemDirectoryEntry; ++entry) {
        KVString root;
        if (entry < kStandardDirectoryCount)
            root = m_directoryTexts[entry];
        else if (platform)
            root = platform->GetSystemDirectory();
        NormalizeToRoot(root);
        std::int32_t found = m_driveRoots.FindIndex(root);
        if (found < 0)
            found = m_driveRoots.Add(root);
        m_directoryDrives[entry] = found;
    }
}

// Takes ownership. Null and repeated products are ignored; a product listed twice would be deleted
// twice by the destructor.
void KVSetupContext::AddProduct(KVFirst* product)
{
    if (product && !m_products.Find(product))
        m_products.AddTail(product);
}

// Appends to the caller's list without clearing it. The products still belong to this context, so
// the caller must not delete them.
void KVSetupContext::CollectProducts(KVListLPKVFirst& products) const
{
    for (KVPosition position = m_products.GetHeadPosition(); position;)
        products.AddTail(m_products.GetNext(position));
}

void KVSetupContext::SetVariable(const KVString& name, KVVariable* value)
{
    m_variables.Set(name, value);
}

// The value pointer may be null when the caller just asks whether the variable exists. When the
// answer is KVFalse, *value is left untouched.
KVBool KVSetupContext::GetVariableValue(const KVString& name, KVVariable** value) const
{
    KVVariable* found = nullptr;
    if (name.IsEmpty() || !m_variables.Lookup(name, found))
        return KVFalse;
    if (value)
        *value = found;
    return KVTrue;
}

void KVSetupContext::RemoveVariable(const KVString& name)
{
    m_variables.Remove(name);
}

void KVSetupContext::SetLanguageFromLibrary()
{
    // Without a language context m_language keeps what it had.
    if (const KVLanguageContext* language = Get_LanguageContext())
        m_language = language->GetLongName();
}

void KVSetupContext::AddChosenLanguage(const KVString& name)
{
    if (m_chosenLanguages.FindIndex(name) < 0)
        m_chosenLanguages.Add(name);
}

KVBool KVSetupContext::HasLanguage(const KVString& name) const
{
    return m_chosenLanguages.FindIndex(name) >= 0 ? KVTrue : KVFalse;
}

void KVSetupContext::RemoveChosenLanguage(const KVString& name)
{
    const std::int32_t index = m_chosenLanguages.FindIndex(name);
    if (index >= 0)
        m_chosenLanguages.RemoveAt(index);
}

void KVSetupContext::AddOfferedLanguage(const KVString& name, const KVString& code)
{
    if (m_offeredLanguages.FindIndex(name) >= 0)
        return;
    m_offeredLanguages.Add(name);
    m_languageTable.Add(name + code);
}

// An entry is a name with its code joined on, so the name is compared with the front of it:
// English finds EnglishEN. The first entry that begins with the name wins.
std::int32_t KVSetupContext::FindLanguageEntry(const KVString& name) const
{
    for (std::int32_t index = 0; index < m_languageTable.GetSize(); ++index) {
        const KVString& entry = m_languageTable.GetData()[index];
        if (entry.GetLength() >= name.GetLength() && entry.NEqual(name, name.GetLength()))
            return index;
    }
    return -1;
}

KVBool KVSetupContext::GetLanguageCode(const KVString& name, KVString& code) const
{
    const std::int32_t index = FindLanguageEntry(name);
    if (index < 0)
        return KVFalse;
    // Relies on codes of exactly two characters: EnglishEN gives EN.
    code = m_languageTable.GetAt(index).Right(2);
    return KVTrue;
}

void KVSetupContext::SetLanguageCode(const KVString& name, const KVString& code)
{
    const std::int32_t index = FindLanguageEntry(name);
    if (index < 0)
        m_languageTable.Add(name + code);
    else
        m_languageTable.SetAt(index, name + code);
}
