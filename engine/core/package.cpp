/*
 * Implements a package of a product: it is filled from a script section, linked to the packages it
 * requires, selected for installation or removal, run through its action lists and written back as
 * a section. Packages form a graph without cycles, in which the required list points down and the
 * parent list points up, and both sides must be kept in step. Each package registers itself in the
 * process-wide package list, which linking and destruction search. Linking follows reading,
 * because it looks for PACKAGE actions among those read. Texts, variables and disks that a package
 * lacks are sought in its first parent or its owner.
 */
#include "engine/core/package.h"

#include "engine/actions/action_registry.h"
#include "engine/actions/setup_action.h"
#include "engine/core/platform_info.h"
#include "engine/core/product_package.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/script/script_file.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_syntax_error.h"
#include "engine/core/script/script_writer.h"
#include "engine/core/setup_context.h"
#include "engine/core/variables/variable_set.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/win32.h"

#include <vector>

namespace {

constinit KVProcessSlot<KVListLPKVFirst> g_packageList;
constinit KVProcessSlot<KVDictionaryLPKVFirst> g_packageMap;

std::int32_t Yes(const KVString& value)
{
    return ParseYes(value);
}

// The list's entries as they stand, so that a walk survives entries leaving the list.
template <typename Element>
std::vector<Element*> Entries(const KVListLPKVFirst& list)
{
    std::vector<Element*> entries;
    for (KVPosition position = list.GetHeadPosition(); position;)
        entries.push_back(static_cast<Element*>(list.GetNext(position)));
    return entries;
}

// An entry that is not in the list is no error, so destructors can call this without knowing which
// lists hold the object. The entry itself is not deleted.
void Remove(KVListLPKVFirst& list, const KVFirst* entry)
{
    if (const KVPosition position = list.Find(const_cast<KVFirst*>(entry)))
        list.RemoveAt(position);
}

void DeleteAll(KVListLPKVFirst& list)
{
    // Each entry leaves the list before it is deleted, so a destructor that looks at the list
    // never meets its own object there.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void Split(KVScriptFile& reader, KVArrayKVString& items, const KVString& value)
{
    KVSuccess split;
    reader.SplitList(split, items, value);
}

KVString Escaped(KVString text)
{
    // The text is taken by value, so the caller's field keeps its unescaped form.
    EscapeScriptText(text);
    return text;
}

bool IsCancelled()
{
    KVProgressDialog* progress = Get_ProgressWindow();
    return progress && progress->IsCancelled();
}

} // namespace

KVListLPKVFirst* Get_PackageList()
{
    return g_packageList.Get();
}

void Set_PackageList(KVListLPKVFirst* list)
{
    g_packageList.Set(list);
}

KVDictionaryLPKVFirst* Get_PackageMap()
{
    return g_packageMap.Get();
}

void Set_PackageMap(KVDictionaryLPKVFirst* map)
{
    g_packageMap.Set(map);
}

// Server locations.

void KVServerLocation::SetPath(const KVString& path)
{
    m_path = path;
    // Trailing backslashes go, but three characters are kept so that a drive root stays a root:
    // "C:\KIT\" becomes "C:\KIT", while "C:\" is left alone.
    while (m_path.GetLength() > 3 && m_path[m_path.GetLength() - 1] == '\\')
        m_path = m_path.Left(static_cast<unsigned short>(m_path.GetLength() - 1));
}

void KVServerLocation::SetFromFile(const KVFileDescriptor* descriptor)
{
    if (!descriptor)
        return;
    KVString path = FullPathOf(descriptor->FullPath());
    const int slash = path.ReverseFind('\\');
    // Cuts the file name off: "D:\KIT\SETUP.INF" gives "D:\KIT". A path with no backslash, or with
    // its only one in front, is kept whole.
    m_path = slash > 0 ? path.Left(static_cast<unsigned short>(slash)) : path;
}

KVDirectory* KVServerLocation::GetDirectory() const
{
    KVFileSystem* files = Get_FileSystem();
    // Null both when there is no file system and when no location has been set, so callers have to
    // test the result.
    return files && IsSet() ? files->CreateKVDirectoryFromPath(m_path, 0) : nullptr;
}

void KVServerLocation::Write(KVScriptWriter& writer) const
{
    writer.WriteTextKeyword(KVKeyInstallServer, m_path);
}

// Setup items.

KVSetupItem::~KVSetupItem()
{
    DeleteDisks();
}

void KVSetupItem::DeleteDisks()
{
    DeleteAll(m_disks);
}

// Packages: construction and scope.

KVPackage::KVPackage(KVProductPackage* owner) : m_owner(owner)
{
    // A package starts with its owner's server location; a Server line in its section may replace
    // it later, and Write leaves the location out while the two are the same.
    if (owner)
        m_server.Assign(owner->GetServerLocation());
    // Registration happens only if the package list exists at this moment. A package made without
    // it is not found by LinkRequiredPackages.
    if (KVListLPKVFirst* list = Get_PackageList())
        list->AddTail(this);
}

KVPackage::KVPackage(KVProductPackage* owner, KVPackage& other) : KVPackage(owner)
{
    // A forced update on a fresh package copies the description, disks, messages and actions, and
    // has the owner merge the required packages. The installed state is not among the copied
    // fields.
    UpdateFrom(other, 1);
}

KVPackage::~KVPackage()
{
    KVListLPKVFirst* list = Get_PackageList();
    // Releasing a required package deletes it when this was its last parent. The walk uses a copy
    // of the list, and membership in the package list is checked first, so that a package already
    // gone is not touched through a stale pointer.
    for (KVPackage* required : Entries<KVPackage>(m_required)) {
        if (list && list->Find(required))
            required->ReleaseParent(this);
    }
    m_required.RemoveAll();
    if (list)
        Remove(*list, this);
    // The owner and the parents hold plain pointers to this package, so it has to leave their
    // lists before its memory goes.
    if (m_owner) {
        Remove(m_owner->GetPackages(), this);
        Remove(m_owner->GetLanguagePackages(), this);
    }
    for (KVPackage* parent : Entries<KVPackage>(m_parents))
        Remove(parent->m_required, this);
    DeleteActions();
    EmptyMessages();
}

KVBool KVPackage::GetText(const KVString& name, KVString& text)
{
    // When nothing is found the caller's text is left as it was.
    const KVString* found = FindText(name);
    if (!found)
        return KVFalse;
    text = *found;
    return KVTrue;
}

const KVString* KVPackage::FindText(const KVString& name)
{
    // The key is the language postfix, a blank and the normalised name, all in capitals.
    // ReadMessages capitalises its keys for the same reason; a key stored in another case would
    // never be found.
    KVString key = GetLanguagePostfix();
    key += " ";
    key += KVVariableSet::Normalised(name);
    key.MakeUpper();
    KVFirst* message = nullptr;
    if (m_messages.Lookup(key, message) && message)
        return &static_cast<KVStringVariable*>(message)->Text();
    // Only the first parent is asked, and its answer is final: the owner is reached from the
    // topmost package of that chain. The returned pointer refers to the stored message and is good
    // only until that message is replaced or emptied.
    if (!m_parents.IsEmpty())
        return static_cast<KVPackage*>(m_parents.GetHead())->FindText(name);
    return m_owner ? m_owner->FindText(name) : nullptr;
}

KVBool KVPackage::LookupVariable(const KVString& name, KVVariable*& value)
{
    // The owner decides alone when there is one; the setup context is asked only for a package
    // that stands by itself.
    if (m_owner)
        return m_owner->LookupVariable(name, value);
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetVariableValue(name, &value) : KVFalse;
}

void KVPackage::SetVariable(const KVString& name, KVVariable* value)
{
    // The value is handed over by the caller in either case. Without an owner there is nowhere to
    // keep it, so it is deleted here and must not be used after the call.
    if (m_owner)
        m_owner->SetVariable(name, value);
    else
        delete value;
}

KVBool KVPackage::LookupVariableOfKind(const KVString& name, KVVariable*& value)
{
    return m_owner ? m_owner->LookupVariableOfKind(name, value) : LookupVariable(name, value);
}

KVBool KVPackage::LookupDirectoryVariable(const KVString& name, KVVariable*& value)
{
    return m_owner ? m_owner->LookupDirectoryVariable(name, value) : LookupVariable(name, value);
}

KVBool KVPackage::LookupFileVariable(const KVString& name, KVVariable*& value)
{
    return m_owner ? m_owner->LookupFileVariable(name, value) : LookupVariable(name, value);
}

KVDisk* KVPackage::FindDisk(const KVString& firstText)
{
    // The search goes from the package's own disks to its first parent's and then to the owner's,
    // so a disk described closer to the package hides one with the same first text further up.
    for (KVDisk* disk : Entries<KVDisk>(GetDisks())) {
        if (disk->GetFirstText() == firstText)
            return disk;
    }
    if (!m_parents.IsEmpty()) {
        if (KVDisk* disk = static_cast<KVPackage*>(m_parents.GetHead())->FindDisk(firstText))
            return disk;
    }
    if (m_owner) {
        for (KVDisk* disk : Entries<KVDisk>(m_owner->GetDisks())) {
            if (disk->GetFirstText() == firstText)
                return disk;
        }
    }
    return nullptr;
}

// Reading.

void KVPackage::ReadSection(KVSuccess& result, KVScriptFile& reader)
{
    // Expects the reader on the line that starts the section and leaves it on the start of the
    // next section or at the end of the script. A section with no lines after its start is valid
    // and succeeds.
    result = 1;
    if (!reader.Next())
        return;
    while (!reader.IsAtEnd() && !reader.IsSectionStart()) {
        KVSuccess read;
        std::int32_t code = 0;
        KVString key;
        KVString value;
        reader.ReadKeyLine(read, code, key, value);
        if (read != 1) {
            new KVScriptSyntaxError(&reader, KVScriptNotAKeyLine, reader.GetLineNumber(), reader.GetFileName());
            result = 0;
            return;
        }
        KVSuccess handled;
        // The keyword may open a block of actions, messages or constraints, in which case the
        // reader moves on during this call. Such a block must leave it on its own last line,
        // because the Next below steps to the following one.
        HandleKeyword(handled, code, key, value, &reader);
        if (handled != 1) {
            new KVScriptSyntaxError(&reader, KVScriptKeywordRefused, reader.GetLineNumber(), reader.GetFileName());
            result = 0;
            return;
        }
        if (!reader.Next())
            return;
    }
}

void KVPackage::ReadMessages(KVScriptFile& reader)
{
    while (reader.Next()) {
        if (reader.IsSectionStart()) {
            // The section start belongs to the caller. Stepping back makes the caller's Next land
            // on it again; otherwise the following section would lose its first line.
            reader.Previous();
            return;
        }
        KVSuccess read;
        std::int32_t code = 0;
        KVString key;
        KVString value;
        reader.ReadKeyLine(read, code, key, value);
        if (read != 1 || code == KVKeyEnd)
            return;
        key.MakeUpper();
        KVFirst* old = nullptr;
        // A name given twice keeps its last text, and the earlier one is deleted because the map
        // only holds pointers.
        if (m_messages.Lookup(key, old))
            delete old;
        m_messages.SetAt(key, new KVStringVariable(value));
    }
}

void KVPackage::StoreLanguage(const KVString& value, KVScriptFile* reader)
{
    KVArrayKVString items;
    const KVProductPackage* product = m_owner;
    // For a package version up to this one, under an installer version containing that text, the
    // value is a single name and is not split at separators. The version is the one read so far,
    // so a Version line has an effect here only if it stands before the Language line.
    const bool whole = m_version.IsAtMost("4.0.2.121") && product && product->GetInstallerVersion().HasText("29");
    if (reader && !whole)
        Split(*reader, items, value);
    else
        items.Add(value);
    m_languageName = items.GetSize() > 0 ? items.GetAt(0) : KVString();
    if (items.GetSize() >= 2) {
        m_languageCode = items.GetAt(1);
        return;
    }
    // The bytes are compared as unsigned; as signed characters, values above 0x7F would be
    // negative and could not equal these constants.
    const unsigned char* name = reinterpret_cast<const unsigned char*>(static_cast<const char*>(m_languageName));
    if (m_languageName.GetLength() >= 2 && name[0] == 0x93 && name[1] == 0xFA) {
        m_languageCode = "JP";
        return;
    }
    // Without a code in the script, the first two letters of the name serve in capitals: "French"
    // gives "FR". "ES" is turned into "SP", so a name starting with "Es" and the name "Spanish"
    // end up with the same code.
    m_languageCode = m_languageName.Left(2);
    m_languageCode.MakeUpper();
    if (m_languageCode == "ES")
        m_languageCode = "SP";
}

void KVPackage::HandleKeyword(KVSuccess& result, std::int32_t code, const KVString& key, const KVString& value,
                              KVScriptFile* reader)
{
    // Success is the default, and only a constraint or action block can refuse. With a null
    // reader, the keywords that need the script, such as server, disk, messages and actions, are
    // passed over without an error.
    result = 1;
    KVString evaluated;
    switch (code) {
    case KVKeyLibrary:
        m_library = value;
        LoadLibraryA(value);
        break;
    case KVKeyConstraints:
        // The constraint lines are parsed and dropped; the block is walked so that its lines are
        // not taken for keywords of the section.
        while (reader && reader->Next()) {
            if (reader->IsSectionStart()) {
                reader->Previous();
                break;
            }
            KVString keyword;
            KVActionOptions options;
            KVArrayKVString args;
            const KVSuccess read = reader->ReadActionLine(keyword, options, args);
            // The end line is tested before the read result, so that it closes the block whether
            // or not it reads as an action line.
            if (reader->IsEnd(keyword))
                break;
            if (read != 1) {
                result = 0;
                break;
            }
        }
        break;
    case KVKeyServer:
        if (reader)
            m_server.SetPath(value);
        break;
    case KVKeyDisk:
        if (reader) {
            KVArrayKVString items;
            Split(*reader, items, value);
            auto* disk = new KVDisk(this);
            // The package takes over only a disk that accepted its items. A refused one is
            // deleted, and the line still counts as handled.
            if (disk->SetFromList(items) == 1)
                GetDisks().AddTail(disk);
            else
                delete disk;
        }
        break;
    case KVKeyName:
        // Name and version are evaluated here and the result is stored, not the expression, which
        // is why Write has to escape them.
        m_name = Evaluate(value, evaluated);
        break;
    case KVKeyClass:
        m_class = value;
        break;
    case KVKeyVersion:
        m_version.SetText(Evaluate(value, evaluated));
        break;
    case KVKeyInfos:
        m_infos = value;
        break;
    case KVKeyUserEntity:
        m_userEntity = Yes(value);
        break;
    case KVKeyRemoveExisting:
        m_removeExisting = Yes(value);
        break;
    case KVKeyAppendExisting:
        m_appendExisting = Yes(value);
        break;
    case KVKeyUpdateVersion:
        m_updateVersion = Yes(value);
        break;
    case KVKeyIsTopLevel:
        m_topLevel = Yes(value);
        break;
    case KVKeyDefaultCheck:
        m_defaultCheck = Yes(value);
        break;
    case KVKeyAdditionalDisk:
        // Set to 0 first so that the value of an earlier line does not serve as the starting point
        // for a number that cannot be read.
        m_additionalDisk = 0;
        static_cast<void>(value.GetNumber(m_additionalDisk));
        break;
    case KVKeyInitActions:
    case KVKeyBeforeActions:
    case KVKeyAfterActions:
    case KVKeyActions:
    case KVKeyAvailPackActions:
    case KVKeyInitRemoveActions:
        if (reader) {
            // The table is indexed by the distance from KVKeyInitActions, so its order must follow
            // the keyword codes: the after actions, two further on, take entry 2. The init-remove
            // keyword is handled apart and has no entry.
            const std::int32_t kinds[] = {KVListInitActions, KVListBeforeActions, KVListAfterActions, KVListActions,
                                          KVListAvailPackActions};
            const std::int32_t kind =
                code == KVKeyInitRemoveActions ? KVListInitRemoveActions : kinds[code - KVKeyInitActions];
            ReadActions(result, GetActionList(kind), *reader, this);
        }
        break;
    case KVKeyShare:
        // Either answer narrows the package to one kind of installation. Only a missing line
        // leaves it open to both, which is also why Write gives no line for KVShareAny.
        m_share = Yes(value) ? KVShareOnlyShared : KVShareOnlyStandalone;
        break;
    case KVKeyMessages:
    case KVKeyEnglishMessages:
    case KVKeyFrenchMessages:
    case KVKeyGermanMessages:
        if (reader)
            ReadMessages(*reader);
        break;
    case KVKeyInstalled:
        // The script knows just yes and no. A partly installed package is written as yes, and
        // ComputeInstalledState works out the difference again from the required packages.
        m_installed = Yes(value) ? KVFullyInstalled : KVNothingInstalled;
        break;
    case KVKeyLanguage:
        StoreLanguage(value, reader);
        break;
    case KVKeyLangParent:
        m_languageParent = value;
        break;
    case KVKeyIcon:
        m_icon = 0;
        static_cast<void>(value.GetNumber(m_icon));
        break;
    case KVKeyInstallOrder: {
        long order = 0;
        static_cast<void>(value.GetNumber(order));
        m_installOrder = static_cast<std::int32_t>(order);
        break;
    }
    case KVKeyVirtual:
        m_virtual = value;
        break;
    case KVKeyDefaultError:
        m_defaultOptions.SetError(Yes(value));
        break;
    case KVKeyDefaultInstall:
        m_defaultOptions.SetInstall(Yes(value));
        break;
    case KVKeyDefaultDesinstall:
        m_defaultOptions.SetRemove(Yes(value));
        break;
    case KVKeyDefaultFull:
        m_defaultOptions.SetFull(Yes(value));
        break;
    case KVKeyDefaultMinimal:
        m_defaultOptions.SetMinimal(Yes(value));
        break;
    case KVKeyDefaultShare:
        m_defaultOptions.SetShare(ParseYesNo(value));
        break;
    case KVKeyDefaultMaster:
        m_defaultOptions.SetMaster(ParseYesNo(value));
        break;
    case KVKeyWin32s:
    case KVKeyWin95:
    case KVKeyWinNT:
    case KVKeyWinNT4: {
        // Each system has one bit, counted from KVKeyWin32s: KVKeyWinNT, two codes further, gives
        // 1 << 2 = 4. The four codes must stay consecutive and in the order Write uses. Yes sets
        // the bit and no clears it, leaving the others.
        const auto bit = static_cast<std::uint16_t>(1u << (code - KVKeyWin32s));
        m_systems = static_cast<std::uint16_t>(Yes(value) ? m_systems | bit : m_systems & ~bit);
        break;
    }
    case KVKeyAllSystem:
        // Replaces all the bits at once, so single system lines have an effect only when they come
        // after this one.
        m_systems = Yes(value) ? KVSystemAll : 0;
        break;
    case KVKeyLangNoAvailable:
        if (reader) {
            m_unavailableLanguages.RemoveAll();
            Split(*reader, m_unavailableLanguages, value);
        }
        break;
    default:
        // A keyword not handled above is no error: it becomes a variable of the owner under its
        // own name. The new value belongs to SetVariable from here on.
        SetVariable(key, new KVStringVariable(value));
        break;
    }
}

// Writing.

void KVPackage::Write(KVScriptWriter& writer)
{
    const KVSetupContext* context = Get_SetupContext();
    // On a master run the packages that are not installed are left out of the description
    // altogether.
    if (context && context->IsMaster() && m_installed == KVNothingInstalled)
        return;
    writer.WriteSectionStart();
    if (!m_class.IsEmpty())
        writer.WriteTextKeyword(KVKeyClass, m_class);
    // Both are evaluated when read, so they are written in the form that evaluates to what they hold.
    if (!m_name.IsEmpty())
        writer.WriteTextKeyword(KVKeyName, Escaped(m_name));
    if (m_version.IsSet())
        writer.WriteTextKeyword(KVKeyVersion, Escaped(m_version.GetText()));
    if (!m_infos.IsEmpty())
        writer.WriteTextKeyword(KVKeyInfos, m_infos);
    // Most fields are written only when they differ from the value that needs no line. Changing
    // such a value elsewhere would change the meaning of descriptions already written.
    if (m_topLevel == 1)
        writer.WriteYesNoKeyword(KVKeyIsTopLevel, KVTrue);
    if (m_share != KVShareAny)
        writer.WriteYesNoKeyword(KVKeyShare, m_share == KVShareOnlyShared ? KVTrue : KVFalse);
    if (m_defaultCheck == 0)
        writer.WriteYesNoKeyword(KVKeyDefaultCheck, KVFalse);
    if (!m_virtual.IsEmpty())
        writer.WriteTextKeyword(KVKeyVirtual, m_virtual);
    if (m_icon > 0)
        writer.WriteNumberKeyword(KVKeyIcon, static_cast<unsigned long>(m_icon));
    // Here -1 stands for no order. Zero is a real order and is written, unlike the icon, where
    // zero counts as none.
    if (m_installOrder != -1) {
        KVString order;
        order.SetNumber(static_cast<long>(m_installOrder));
        writer.WriteTextKeyword(KVKeyInstallOrder, order);
    }
    if (!m_languageName.IsEmpty()) {
        KVArrayKVString language;
        language.Add(m_languageName);
        language.Add(m_languageCode);
        writer.WriteListKeyword(KVKeyLanguage, language);
    }
    if (!m_languageParent.IsEmpty())
        writer.WriteTextKeyword(KVKeyLangParent, m_languageParent);
    // Written in both cases, so that a description states the installed state of each package it
    // contains.
    writer.WriteYesNoKeyword(KVKeyInstalled, m_installed != KVNothingInstalled ? KVTrue : KVFalse);
    if (m_userEntity == 0)
        writer.WriteYesNoKeyword(KVKeyUserEntity, KVFalse);
    if (m_removeExisting == 0)
        writer.WriteYesNoKeyword(KVKeyRemoveExisting, KVFalse);
    if (m_appendExisting == 1)
        writer.WriteYesNoKeyword(KVKeyAppendExisting, KVTrue);
    if (m_updateVersion == 0)
        writer.WriteYesNoKeyword(KVKeyUpdateVersion, KVFalse);
    if (m_additionalDisk != 0)
        writer.WriteNumberKeyword(KVKeyAdditionalDisk, m_additionalDisk);
    if (m_systems != KVSystemAll) {
        const std::int32_t codes[] = {KVKeyWin32s, KVKeyWin95, KVKeyWinNT, KVKeyWinNT4};
        for (int bit = 0; bit < 4; ++bit) {
            // Only the excluded systems are named. With bit 1 cleared, the single line written is
            // a no for KVKeyWin95.
            if ((m_systems & (1u << bit)) == 0)
                writer.WriteYesNoKeyword(codes[bit], KVFalse);
        }
    }
    if (m_unavailableLanguages.GetSize() > 0)
        writer.WriteListKeyword(KVKeyLangNoAvailable, m_unavailableLanguages);
    if (m_server.IsSet() && (!m_owner || !m_server.IsSame(m_owner->GetServerLocation())))
        m_server.Write(writer);
    for (KVDisk* disk : Entries<KVDisk>(GetDisks()))
        disk->Write(writer);
    if (!m_messages.IsEmpty()) {
        writer.WriteTextKeyword(KVKeyMessages, KVString());
        for (KVPosition position = m_messages.GetStartPosition(); position;) {
            KVString key;
            KVFirst* text = nullptr;
            m_messages.GetNextAssoc(position, key, text);
            // The stored keys already contain the language postfix and the name, so they go out as
            // they are and ReadMessages can take them back unchanged.
            writer.WriteKey(key, static_cast<KVStringVariable*>(text)->Text());
        }
        writer.WriteSectionEnd();
    }
    const struct {
        std::int32_t code;
        std::int32_t kind;
    } lists[] = {{KVKeyAvailPackActions, KVListAvailPackActions},   {KVKeyInitActions, KVListInitActions},
                 {KVKeyInitRemoveActions, KVListInitRemoveActions}, {KVKeyBeforeActions, KVListBeforeActions},
                 {KVKeyAfterActions, KVListAfterActions},           {KVKeyActions, KVListActions}};
    // Empty lists get no block. Each block is closed by a section end, which is what stops the
    // reading of a block before the next keyword.
    for (const auto& [code, kind] : lists) {
        KVListLPKVFirst& list = GetActionList(kind);
        if (list.IsEmpty())
            continue;
        writer.WriteTextKeyword(code, KVString());
        for (KVSetupAction* action : Entries<KVSetupAction>(list))
            action->Write(writer);
        writer.WriteSectionEnd();
    }
}

// Identity.

KVListLPKVFirst& KVPackage::GetActionList(std::int32_t kind)
{
    switch (kind) {
    case KVListBeforeActions:
        return m_beforeActions;
    case KVListAfterActions:
        return m_afterActions;
    case KVListAvailPackActions:
        return m_availPackActions;
    case KVListInitActions:
        return m_initActions;
    case KVListInitRemoveActions:
        return m_initRemoveActions;
    // Any other kind means the main actions. A new kind therefore needs its own case, or the loops
    // over the kinds would copy the main list twice.
    default:
        return m_actions;
    }
}

KVString KVPackage::GetDisplayName()
{
    // A name beginning with "$" refers to a message and is looked up in the language in use. If no
    // text is found, the name is shown as it stands, with its "$".
    if (m_name.GetLength() > 0 && m_name[0] == '$') {
        if (const KVString* text = FindText(m_name))
            return *text;
    }
    return m_name;
}

KVDirectory* KVPackage::GetProductSetupDirectory() const
{
    return m_owner ? m_owner->GetSetupDirectory() : nullptr;
}

KVPackage* KVPackage::FindByClass(const KVString& packageClass)
{
    if (m_class == packageClass)
        return this;
    // Depth first, with the package itself before those it requires, so the first match in that
    // order wins. The walk ends because linking admits no cycles.
    for (KVPackage* required : Entries<KVPackage>(m_required)) {
        if (KVPackage* found = required->FindByClass(packageClass))
            return found;
    }
    return nullptr;
}

KVBool KVPackage::IsLanguageAvailable(const KVString& language) const
{
    return m_unavailableLanguages.FindIndex(language) >= 0 ? KVFalse : KVTrue;
}

// Relations.

void KVPackage::AddRequired(KVPackage* package)
{
    // Sets one side of the link only; the caller must also call AddParent on the other package. A
    // package required twice is entered once, so a single removal is enough to undo the link.
    if (!m_required.Find(package))
        m_required.AddTail(package);
}

void KVPackage::AddParent(KVPackage* package)
{
    if (!m_parents.Find(package))
        m_parents.AddTail(package);
}

void KVPackage::RemoveParent(KVPackage* package)
{
    Remove(m_parents, package);
}

void KVPackage::ReleaseParent(KVPackage* package)
{
    RemoveParent(package);
    // The package lives as long as one parent requires it. After this call the object may be gone,
    // and a caller must not use it again.
    if (m_parents.IsEmpty())
        delete this;
}

bool KVPackage::IsAncestorOrSelf(const KVPackage* package) const
{
    if (package == this)
        return true;
    for (const KVPackage* parent : Entries<KVPackage>(m_parents)) {
        if (parent->IsAncestorOrSelf(package))
            return true;
    }
    return false;
}

bool KVPackage::WouldCloseCycle(const KVPackage* required) const
{
    // Linking is refused when the required package is this one or lies above it. If A requires B
    // and B names A, then A is found among B's ancestors and the second link is not made.
    return IsAncestorOrSelf(required);
}

void KVPackage::LinkRequiredPackages(KVSuccess& result)
{
    result = 1;
    const KVListLPKVFirst* list = Get_PackageList();
    if (!list)
        return;
    // The links come from the PACKAGE actions of the main list, whose first argument is the class
    // wanted. A class is matched only within the same owner, and the first package of that class
    // is taken. One that is not found is skipped, and the result remains 1.
    for (KVSetupAction* action : Entries<KVSetupAction>(m_actions)) {
        if (KVString(action->GetKeyword()) != "PACKAGE" || action->GetArguments().GetSize() == 0)
            continue;
        const KVString& wanted = action->GetArguments().GetAt(0);
        KVPackage* found = nullptr;
        for (KVPackage* package : Entries<KVPackage>(*list)) {
            if (package->m_owner == m_owner && package->m_class == wanted) {
                found = package;
                break;
            }
        }
        // A package that names itself or one that contains it would make every walk of the tree endless.
        if (!found || WouldCloseCycle(found))
            continue;
        AddRequired(found);
        // Must precede the recursive call: the cycle test there climbs the parent lists and would
        // miss this link if it were not yet entered.
        found->AddParent(this);
        // A package required by another is no longer offered at the top level, even if its section
        // said so.
        found->m_topLevel = 0;
        KVSuccess inner;
        found->LinkRequiredPackages(inner);
    }
}

std::int32_t KVPackage::ComputeInstalledState()
{
    bool something = m_installed != KVNothingInstalled;
    bool lacking = false;
    for (KVPackage* required : Entries<KVPackage>(m_required)) {
        // The state is computed before the skip below, so packages hidden from the user or
        // unavailable are brought up to date too, though they do not influence this one.
        const std::int32_t state = required->ComputeInstalledState();
        if (!required->IsUserEntity() || !required->IsAvailable())
            continue;
        something = something || state != KVNothingInstalled;
        lacking = lacking || state != KVFullyInstalled;
    }
    // With one required package fully installed and another not, something and lacking are both
    // true and the state is partly installed. A package not marked itself becomes fully installed
    // when it has counted required packages and all of them are.
    if (something && lacking)
        m_installed = KVPartlyInstalled;
    else
        m_installed = something ? KVFullyInstalled : KVNothingInstalled;
    return m_installed;
}

void KVPackage::CollectTree(KVListLPKVFirst& list)
{
    // The list also serves as the record of what was visited, so a package required by several
    // others appears once, at its first place.
    if (list.Find(this))
        return;
    list.AddTail(this);
    for (KVPackage* required : Entries<KVPackage>(m_required))
        required->CollectTree(list);
}

// Selection.

void KVPackage::SelectForInstall(int recurse)
{
    KVListLPKVFirst* list = Get_InstallList();
    // An unavailable package ends its branch: what it requires is not selected through it, though
    // another parent may still select it.
    if (!list || !IsAvailable())
        return;
    if (!list->Find(this))
        list->AddTail(this);
    if (recurse) {
        for (KVPackage* required : Entries<KVPackage>(m_required))
            required->SelectForInstall(1);
    }
}

void KVPackage::DeselectForInstall(int recurse)
{
    if (KVListLPKVFirst* list = Get_InstallList())
        DeselectFrom(*list, recurse);
}

void KVPackage::SelectForRemoval(int recurse)
{
    KVListLPKVFirst* list = Get_RemoveList();
    if (!list || m_installed == KVNothingInstalled)
        return;
    // The package enters the list before its required ones are examined, since the test below
    // looks for this very entry among their parents.
    if (!list->Find(this))
        list->AddTail(this);
    if (!recurse)
        return;
    for (KVPackage* required : Entries<KVPackage>(m_required)) {
        // A required package goes only if each of its parents is either not installed or going as
        // well. If A and B are installed and both require C, selecting A leaves C alone; selecting
        // B afterwards adds C.
        bool parentsGo = true;
        for (const KVPackage* parent : Entries<KVPackage>(required->m_parents))
            parentsGo =
                parentsGo && (parent->m_installed == KVNothingInstalled || list->Find(const_cast<KVPackage*>(parent)));
        if (parentsGo)
            required->SelectForRemoval(1);
    }
}

void KVPackage::DeselectForRemoval(int recurse)
{
    if (KVListLPKVFirst* list = Get_RemoveList())
        DeselectFrom(*list, recurse);
}

void KVPackage::DeselectFrom(KVListLPKVFirst& list, int recurse)
{
    const KVPosition position = list.Find(this);
    // A package that is not selected ends the recursion, which keeps the calls down to required
    // packages and up to parents from answering each other without end.
    if (!position)
        return;
    // Removed before either walk, so that this package no longer counts as selected when its
    // relatives are tested.
    list.RemoveAt(position);
    if (recurse) {
        // A required package stays while any other package that requires it is still selected.
        for (KVPackage* required : Entries<KVPackage>(m_required)) {
            bool parentSelected = false;
            for (KVPackage* parent : Entries<KVPackage>(required->m_parents))
                parentSelected = parentSelected || list.Find(parent);
            if (!parentSelected)
                required->DeselectFrom(list, 1);
        }
    }
    // A parent loses its selection when no other visible and available package it requires is
    // still selected. If P requires X and Y, dropping X keeps P and dropping Y next removes it.
    // The parent is dropped without recursion, so its remaining required packages keep their
    // selection.
    for (KVPackage* parent : Entries<KVPackage>(m_parents)) {
        bool otherSelected = false;
        for (KVPackage* sibling : Entries<KVPackage>(parent->m_required)) {
            otherSelected = otherSelected || (sibling != this && sibling->IsUserEntity() && sibling->IsAvailable() &&
                                              list.Find(sibling));
        }
        if (!otherSelected)
            parent->DeselectFrom(list, 0);
    }
}

// Running.

KVBool KVPackage::IsAvailable()
{
    const KVSetupContext* context = Get_SetupContext();
    // A language package is available only if its language was chosen for this run; without a
    // setup context that cannot be told and the answer is no.
    if (!m_languageName.IsEmpty()) {
        if (!context || const_cast<KVSetupContext*>(context)->GetChosenLanguages().FindIndex(m_languageName) < 0)
            return KVFalse;
    }
    // A master run skips the system and sharing tests. Without a context both are made, and the
    // run counts as standalone.
    if (!context || !context->IsMaster()) {
        const KVPlatformInfo* platform = Get_PlatformInfo();
        if (platform && (platform->GetKind() & m_systems) == 0)
            return KVFalse;
        const bool shared = context && context->IsShared();
        if ((m_share == KVShareOnlyShared && !shared) || (m_share == KVShareOnlyStandalone && shared))
            return KVFalse;
    }
    // These actions work as conditions, and one that fails makes the package unavailable. They run
    // again on each call that gets this far, and this method is called from selection, counting
    // and running alike, so they must bear repetition.
    for (KVSetupAction* action : Entries<KVSetupAction>(m_availPackActions)) {
        if (!action->Install())
            return KVFalse;
    }
    return KVTrue;
}

KVBool KVPackage::CheckInitActions()
{
    for (KVSetupAction* action : Entries<KVSetupAction>(m_initActions)) {
        // The first refusal ends the check, and the actions after it are not run.
        if (!action->Install())
            return KVFalse;
    }
    return KVTrue;
}

KVBool KVPackage::CheckInitRemoveActions()
{
    // Cleared before the first action so that an abort left over from an earlier step does not
    // carry into this check.
    SetRunAborted(false);
    for (KVSetupAction* action : Entries<KVSetupAction>(m_initRemoveActions)) {
        if (!action->Remove())
            return KVFalse;
    }
    return KVTrue;
}

void KVPackage::RunBeforeActions(KVSuccess& result)
{
    result = 1;
    for (KVSetupAction* action : Entries<KVSetupAction>(m_beforeActions)) {
        // A failure stops the list at once. Actions that already ran are not undone here.
        if (!action->Install()) {
            result = 0;
            return;
        }
    }
}

void KVPackage::RunActions(KVSuccess& result)
{
    // Reset first, so that it is true only after a complete run. It separates a package that was
    // skipped as unavailable from one that was installed, since both give the result 1.
    m_actionsRan = KVFalse;
    // A cancelled run must not count the package as installed, available or not.
    if (IsCancelled()) {
        result = 0;
        return;
    }
    result = 1;
    if (!IsAvailable())
        return;
    for (KVSetupAction* action : Entries<KVSetupAction>(m_actions)) {
        // On failure the method returns before the installed state is touched, so the package
        // keeps the state it had.
        if (!action->Install()) {
            result = 0;
            return;
        }
    }
    m_installed = KVFullyInstalled;
    m_actionsRan = KVTrue;
}

void KVPackage::RunAfterActions(KVSuccess& result)
{
    result = 1;
    // Neither availability nor m_actionsRan is consulted here; whether these actions are due is up
    // to the caller.
    for (KVSetupAction* action : Entries<KVSetupAction>(m_afterActions)) {
        if (!action->Install()) {
            result = 0;
            return;
        }
    }
}

void KVPackage::PrepareRemoval()
{
    if (m_installed == KVNothingInstalled)
        return;
    for (KVSetupAction* action : Entries<KVSetupAction>(m_actions)) {
        // Preparing changes neither the installed state nor the list. Actions that cannot be
        // removed are passed over.
        if (action->CanRemove())
            action->Prepare();
    }
}

void KVPackage::RemoveBeforeActions(KVSuccess& result)
{
    // Failures are ignored and the result is 1 in any case, so a single action cannot block the
    // removal. RemoveAfterActions does the same, whereas RemoveActions stops at a failure.
    for (KVSetupAction* action : Entries<KVSetupAction>(m_beforeActions))
        static_cast<void>(action->Remove());
    result = 1;
}

void KVPackage::RemoveActions(KVSuccess& result)
{
    result = 1;
    if (m_installed == KVNothingInstalled)
        return;
    const KVDictionaryLPKVFirst* kept = Get_PackageMap();
    KVProgressDialog* progress = Get_ProgressWindow();
    // Runs from the last action to the first, the reverse of RunActions, so that what was
    // installed on top of something else goes first. GetPrev moves the position on before the
    // action is removed.
    for (KVPosition position = m_actions.GetTailPosition(); position;) {
        auto* action = static_cast<KVSetupAction*>(m_actions.GetPrev(position));
        if (progress && progress->IsCancelled()) {
            // Cancelling leaves the actions handled so far removed and the rest in place. The
            // installed state is not changed by this method.
            result = 0;
            return;
        }
        KVString key;
        action->GetKey(key);
        KVFirst* unused = nullptr;
        // An action whose key is in the package map is kept. Actions with an empty key cannot be
        // matched and are removed.
        if (!key.IsEmpty() && kept && kept->Lookup(key, unused)) {
            // A kept action still counts as a step, because GetRemoveSteps counts each action of
            // the list; without it the progress would fall short of its end.
            if (progress)
                progress->Step(1);
            continue;
        }
        if (!action->Remove()) {
            result = 0;
            return;
        }
    }
}

void KVPackage::RemoveAfterActions(KVSuccess& result)
{
    for (KVSetupAction* action : Entries<KVSetupAction>(m_afterActions))
        static_cast<void>(action->Remove());
    result = 1;
}

void KVPackage::GetBytesNeeded(unsigned long (&counters)[kByteCounterCount], int recompute)
{
    // The needs are added to the caller's counters, which are not cleared here, so that several
    // packages can be summed. An unavailable package adds nothing.
    if (!IsAvailable())
        return;
    // The package's own counts are kept after the first calculation. A caller that changed
    // something the sizes depend on must pass a nonzero recompute, or it gets the earlier figures.
    if (recompute || !m_bytesComputed) {
        for (unsigned long& counter : m_counters)
            counter = 0;
        for (const KVListLPKVFirst* list : {&m_actions, &m_beforeActions, &m_afterActions}) {
            for (KVSetupAction* action : Entries<KVSetupAction>(*list)) {
                if (!action->CanInstall())
                    continue;
                const unsigned long bytes = action->GetBytesNeeded();
                const char* destination = action->GetDestDirName();
                if (bytes == 0)
                    continue;
                // The destination name chooses the counter, and a null name is treated as an empty
                // one.
                const std::int32_t index = KVSetupContext::DirectoryIndexFromName(destination ? destination : "");
                // Counted as the drives are: a sum past 32 bits stays at the largest count.
                const unsigned long long sum = static_cast<unsigned long long>(m_counters[index]) + bytes;
                m_counters[index] = sum > 0xFFFFFFFFull ? 0xFFFFFFFFul : static_cast<unsigned long>(sum);
            }
        }
        m_bytesComputed = 1;
    }
    for (std::int32_t index = 0; index < kByteCounterCount; ++index) {
        // Limited again, as the total over packages can overflow even when each package fits:
        // 0xFFFFFF00 + 0x200 exceeds 32 bits and is counted as 0xFFFFFFFF instead of wrapping
        // round to 0x100.
        const unsigned long long sum = static_cast<unsigned long long>(counters[index]) + m_counters[index];
        counters[index] = sum > 0xFFFFFFFFull ? 0xFFFFFFFFul : static_cast<unsigned long>(sum);
    }
}

unsigned long KVPackage::GetProgressSteps()
{
    if (!IsAvailable())
        return 0;
    unsigned long steps = 0;
    // Covers the same three lists and the same CanInstall test as GetBytesNeeded. The init and
    // availability actions are conditions and take no steps.
    for (const KVListLPKVFirst* list : {&m_actions, &m_beforeActions, &m_afterActions}) {
        for (KVSetupAction* action : Entries<KVSetupAction>(*list)) {
            if (action->CanInstall())
                steps += action->GetProgressSteps();
        }
    }
    return steps;
}

unsigned long KVPackage::GetRemoveSteps() const
{
    // One step per main action, whether it is removed or kept in the end. Before and after actions
    // are not counted.
    return m_installed != KVNothingInstalled ? static_cast<unsigned long>(m_actions.GetCount()) : 0;
}

// Merging.

void KVPackage::DeleteActions()
{
    // Relies on the list kinds being consecutive numbers from KVListActions to
    // KVListInitRemoveActions. A kind outside this range would be neither deleted nor copied.
    for (std::int32_t kind = KVListActions; kind <= KVListInitRemoveActions; ++kind)
        DeleteAll(GetActionList(kind));
}

void KVPackage::EmptyMessages()
{
    static_cast<void>(m_messages.DeleteAll());
}

void KVPackage::CopyActions(KVListLPKVFirst& destination, const KVListLPKVFirst& source)
{
    const KVActionRegistry* registry = Get_ActionRegistry();
    if (!registry)
        return;
    for (KVSetupAction* action : Entries<KVSetupAction>(source)) {
        // The registry makes a new action of the same keyword, so both packages own separate
        // objects. A keyword it makes no action for is left out of the copy.
        KVSetupAction* copy = registry->CreateAction(action->GetKeyword(), this);
        if (!copy)
            continue;
        copy->Clone(*action);
        // Comes after Clone, so the copy belongs to this package whatever Clone took over from the
        // source.
        copy->SetPackage(this);
        destination.AddTail(copy);
    }
}

void KVPackage::ReplaceActions(KVPackage& other)
{
    // Without this test the deletion below would empty the very lists that are to be copied.
    if (&other == this)
        return;
    DeleteActions();
    for (std::int32_t kind = KVListActions; kind <= KVListInitRemoveActions; ++kind)
        CopyActions(GetActionList(kind), other.GetActionList(kind));
}

void KVPackage::UpdateFrom(KVPackage& other, int force)
{
    if (&other == this)
        return;
    // Three outcomes: a forced update, or a newcomer that removes the existing one, replaces
    // everything listed here; one that only appends skips to the copying below; one that does
    // neither changes nothing. The flags of the other package decide, not those of this one.
    if (force == 1 || other.m_removeExisting == 1) {
        m_class = other.m_class;
        m_version = other.m_version;
        m_name = other.m_name;
        m_infos = other.m_infos;
        m_userEntity = other.m_userEntity;
        m_share = other.m_share;
        m_additionalDisk = other.m_additionalDisk;
        m_removeExisting = other.m_removeExisting;
        m_appendExisting = other.m_appendExisting;
        m_updateVersion = other.m_updateVersion;
        m_systems = other.m_systems;
        m_topLevel = other.m_topLevel;
        m_server.Assign(other.m_server);
        m_defaultCheck = other.m_defaultCheck;
        m_installOrder = other.m_installOrder;
        m_virtual = other.m_virtual;
        m_languageName = other.m_languageName;
        m_languageCode = other.m_languageCode;
        m_languageParent = other.m_languageParent;
        m_library = other.m_library;
        m_icon = other.m_icon;
        m_defaultOptions.Assign(other.m_defaultOptions);
        m_unavailableLanguages.RemoveAll();
        for (std::int32_t index = 0; index < other.m_unavailableLanguages.GetSize(); ++index)
            m_unavailableLanguages.Add(other.m_unavailableLanguages.GetAt(index));
        DeleteDisks();
        DeleteActions();
        EmptyMessages();
        for (KVPackage* required : Entries<KVPackage>(m_required)) {
            // Taken out of the list before the release, because ReleaseParent may delete the
            // package and would leave a dangling entry behind.
            Remove(m_required, required);
            required->ReleaseParent(this);
        }
        m_required.RemoveAll();
    } else if (other.m_appendExisting == 0) {
        return;
    }
    // From here on replacing and appending share the code. After a replacement the disks, messages
    // and actions are empty; when appending, the new disks and actions follow the existing ones,
    // without a check for duplicates.
    for (KVDisk* disk : Entries<KVDisk>(other.GetDisks()))
        GetDisks().AddTail(new KVDisk(this, *disk));
    for (KVPosition position = other.m_messages.GetStartPosition(); position;) {
        KVString key;
        KVFirst* text = nullptr;
        other.m_messages.GetNextAssoc(position, key, text);
        KVFirst* old = nullptr;
        // A message present in both packages takes the other's text, while messages found only
        // here stay.
        if (m_messages.Lookup(key, old))
            delete old;
        m_messages.SetAt(key, new KVStringVariable(static_cast<KVStringVariable*>(text)->Text()));
    }
    for (std::int32_t kind = KVListActions; kind <= KVListInitRemoveActions; ++kind)
        CopyActions(GetActionList(kind), other.GetActionList(kind));
    // Required packages are merged through the owner, with this package passed along with each. A
    // package without an owner therefore takes over no required packages.
    if (m_owner) {
        for (KVPackage* required : Entries<KVPackage>(other.m_required))
            m_owner->MergePackage(*required, this);
    }
}
