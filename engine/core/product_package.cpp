/*
 * Turns a product's description file into linked packages and keeps the variables, disks and
 * versions that go with them. OpenDescription finds the file, reads its header and returns a
 * reader standing at the first section. Load takes that reader, creates a package per section,
 * adds those of the list files beside it, links them and has their installed states computed.
 * Packages of several products can share the process-wide Get_PackageList(), so searches here also
 * compare the owner. Problems are recorded by creating KVScriptSyntaxError objects for the reader,
 * from which OpenDescription picks the cause it shows.
 */
#include "engine/core/product_package.h"

#include "engine/core/script/script_file.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_syntax_error.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/error.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/services/files/directory_scanner.h"
#include "foundation/services/files/file_system.h"
#include "gui/framework/window_services.h"

#include <cstring>
#include <memory>

namespace {

// The configuration keeps a product's setup files in a sub-directory of this name.
constexpr const char* kSetUpDirName = "SetUp";

KVString LanguageKey(const KVString& name)
{
    KVString key = GetLanguagePostfix();
    key += " ";
    key += name;
    return key;
}

// Cuts at the last backslash: "c:\kv\SetUp" gives "c:\kv". A path without one, or with its only
// one at the start, gives "." for the current directory.
KVString DirectoryOf(const KVString& path)
{
    const int slash = path.ReverseFind('\\');
    return slash > 0 ? path.Left(static_cast<unsigned short>(slash)) : KVString(".");
}

} // namespace

KVProductPackage::KVProductPackage() = default;

KVProductPackage::KVProductPackage(KVFileDescriptor* description)
{
    SetDescriptionFile(description);
}

KVProductPackage::~KVProductPackage()
{
    KVFileSystem* files = Get_FileSystem();
    if (files) {
        files->DeleteKVDirectory(m_setupDirectory);
        files->DeleteKVFileDescriptor(m_description);
    }
    m_setupDirectory = nullptr;
    m_description = nullptr;
    // Every package of this product goes, not only those at the top: nothing else may find one with its owner gone.
    while (!m_topLevel.IsEmpty())
        delete m_topLevel.GetHead();
    // The search restarts at the head after each deletion, because deleting a package changes the
    // list and could leave a saved position invalid. The loop ends only because a deleted
    // KVPackage leaves Get_PackageList().
    for (;;) {
        KVPackage* own = nullptr;
        if (const KVListLPKVFirst* list = Get_PackageList()) {
            for (KVPosition position = list->GetHeadPosition(); position && !own;) {
                auto* package = static_cast<KVPackage*>(list->GetNext(position));
                if (package->GetOwner() == this)
                    own = package;
            }
        }
        if (!own)
            break;
        // Its parents are this product's too, and are going as well.
        for (KVPosition position = own->GetParentPackages().GetHeadPosition(); position;)
            static_cast<KVPackage*>(own->GetParentPackages().GetNext(position))->GetRequiredPackages().RemoveAll();
        own->GetParentPackages().RemoveAll();
        delete own;
    }
    m_languagePackages.RemoveAll();
}

void KVProductPackage::SetDescriptionFile(KVFileDescriptor* description)
{
    KVFileSystem* files = Get_FileSystem();
    // The product owns its descriptor and deletes the one it replaces. Passing the current
    // descriptor again must not delete it, hence the comparison.
    if (files && m_description != description)
        files->DeleteKVFileDescriptor(m_description);
    m_description = description;
    // A null description keeps the base name, from which FindDescriptionFile can still build a new
    // descriptor.
    if (description)
        m_baseName = description->m_name;
    FindSetupDirectory();
}

void KVProductPackage::FindSetupDirectory()
{
    KVFileSystem* files = Get_FileSystem();
    if (!files)
        return;
    files->DeleteKVDirectory(m_setupDirectory);
    m_setupDirectory = nullptr;
    if (!m_description)
        return;
    KVString holder = DirectoryOf(FullPathOf(m_description->FullPath()));
    // Trims trailing backslashes but stops at three characters, so that a drive root such as "c:\"
    // stays whole.
    while (holder.GetLength() > 3 && holder[holder.GetLength() - 1] == '\\')
        holder = holder.Left(static_cast<unsigned short>(holder.GetLength() - 1));
    const unsigned short length = holder.GetLength();
    const unsigned short tail = static_cast<unsigned short>(std::strlen(kSetUpDirName));
    // A description kept in the SetUp sub-directory belongs to the directory above: "c:\kv\SetUp"
    // leads to "c:\kv". If that directory cannot be created, the holder itself is used below.
    if (length > tail && holder.Right(tail).CompareNoCase(kSetUpDirName) == 0) {
        const KVString above = DirectoryOf(holder);
        m_setupDirectory = files->CreateKVDirectoryFromPath(above, 0);
    }
    if (!m_setupDirectory)
        m_setupDirectory = files->CreateKVDirectoryFromPath(holder, 0);
}

// Scope.

KVBool KVProductPackage::LookupVariable(const KVString& name, KVVariable*& value)
{
    if (name.IsEmpty())
        return KVFalse;
    // The first match wins: a variable of the product hides a header variable of the same name,
    // and both hide one of the setup context.
    if (m_variables.Lookup(name, value) || m_headerVariables.Lookup(name, value))
        return KVTrue;
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetVariableValue(name, &value) : KVFalse;
}

// Tries the plain name and then the key with the language postfix in front, so an entry without a
// language takes precedence. The text is left alone when neither is found.
KVBool KVProductPackage::GetText(const KVString& name, KVString& text)
{
    KVVariable* value = nullptr;
    if (LookupVariable(name, value) && value) {
        text = value->GetText();
        return KVTrue;
    }
    value = nullptr;
    if (LookupVariable(LanguageKey(name), value) && value) {
        text = value->GetText();
        return KVTrue;
    }
    return KVFalse;
}

// Never returns null: an unknown name comes back as its own text. The pointer refers to
// m_foundText, which the next call overwrites, so a caller that needs the text for longer must
// copy it.
const KVString* KVProductPackage::FindText(const KVString& name)
{
    if (!GetText(name, m_foundText))
        m_foundText = name;
    return &m_foundText;
}

// The three lookups by kind use the same search and do not test the kind, so the caller has to
// check what it gets.
KVBool KVProductPackage::LookupVariableOfKind(const KVString& name, KVVariable*& value)
{
    return LookupVariable(name, value);
}

KVBool KVProductPackage::LookupDirectoryVariable(const KVString& name, KVVariable*& value)
{
    return LookupVariable(name, value);
}

KVBool KVProductPackage::LookupFileVariable(const KVString& name, KVVariable*& value)
{
    return LookupVariable(name, value);
}

void KVProductPackage::SetVariable(const KVString& name, KVVariable* value)
{
    m_variables.Set(name, value);
}

void KVProductPackage::SetHeaderVariable(const KVString& name, KVVariable* value)
{
    m_headerVariables.Set(name, value);
}

void KVProductPackage::GetHeaderVariableNames(KVArrayKVString& names) const
{
    m_headerVariables.GetNames(names);
}

// Finding and opening the description.

KVBool KVProductPackage::FindDescriptionFile()
{
    KVFileSystem* files = Get_FileSystem();
    if (!files)
        return KVFalse;
    // The base name alone is tried before the application directory. SetDescriptionFile takes over
    // the descriptor when the file is present; otherwise it is deleted here.
    if (KVFileDescriptor* here = files->CreateKVFileDescriptor(m_baseName, KVFileTypeInstalledDescription)) {
        if (files->FilePresent(here)) {
            SetDescriptionFile(here);
            return KVTrue;
        }
        files->DeleteKVFileDescriptor(here);
    }
    KVFileDescriptor* there =
        files->CreateKVFileDescriptor(KVInternalDirectoryApplication, m_baseName, KVFileTypeInstalledDescription);
    if (!there)
        return KVFalse;
    const KVString name = m_baseName;
    files->DeleteKVFileDescriptor(m_description);
    m_description = there;
    m_baseName = name;
    files->DeleteKVDirectory(m_setupDirectory);
    m_setupDirectory = files->CreateKVDirectory(KVInternalDirectoryApplication);
    // The descriptor stays with the product even if the file is missing. A later OpenDescription
    // then tests this one for presence and does not search again.
    return files->FilePresent(there) ? KVTrue : KVFalse;
}

namespace {

// Shows the wait cursor while it lives.
struct WaitCursor {
    WaitCursor() { SetWaitCursor(kWaitCursorPush); }
    // A copy would pop the cursor without a push of its own.
    WaitCursor(const WaitCursor&) = delete;
    ~WaitCursor() { SetWaitCursor(kWaitCursorPop); }
};

} // namespace

// The caller owns the returned reader. Null comes without a message when no description is
// present, and with one when the file cannot be loaded or its header is refused.
KVScriptFile* KVProductPackage::OpenDescription()
{
    const WaitCursor wait;
    KVFileSystem* files = Get_FileSystem();
    if (!files)
        return nullptr;
    if (m_description ? !files->FilePresent(m_description) : !FindDescriptionFile())
        return nullptr;
    std::unique_ptr<KVScriptFile> reader(OpenScriptFile(m_description, 0));
    KVSuccess header;
    if (reader && reader->Load() == 1)
        ReadHeader(header, *reader);
    if (header == 1)
        return reader.release();
    // The reader's errors go with it, so the product keeps the one that stopped it.
    KVScriptSyntaxError* cause = nullptr;
    if (reader) {
        for (KVPosition position = Get_ErrorList()->GetHeadPosition(); position && !cause;) {
            auto* error = static_cast<KVError*>(Get_ErrorList()->GetNext(position));
            // Errors are matched by the object they were created for. The cast relies on a
            // reader's errors being KVScriptSyntaxError objects.
            if (error->GetObject() == reader.get())
                cause = static_cast<KVScriptSyntaxError*>(error);
        }
    }
    KVScriptSyntaxError* kept = nullptr;
    if (cause) {
        kept = new KVScriptSyntaxError(this, cause->GetCode(), cause->GetLineNumber(), cause->GetFileName());
    } else {
        KVString name;
        m_description->GetFileName(name);
        kept = new KVScriptSyntaxError(this, KVScriptCannotOpen, 0, name);
    }
    ShowErrorMessage(kept->GetErrorText(0), KVMessageIconError, 0);
    return nullptr;
}

// Reading.

void KVProductPackage::ReadHeader(KVSuccess& result, KVScriptFile& reader)
{
    result = 1;
    // Stops at the first section start without reading past it, so ReadPackages can go on with the
    // same reader.
    for (; !reader.IsAtEnd() && !reader.IsSectionStart(); reader.Next()) {
        KVSuccess read;
        std::int32_t code = 0;
        KVString key;
        KVString value;
        reader.ReadKeyLine(read, code, key, value);
        // An unreadable line is recorded but does not fail the header; a keyword refused by
        // HandleHeaderKeyword does.
        if (read != 1) {
            new KVScriptSyntaxError(&reader, KVScriptBadHeaderLine, reader.GetLineNumber(), reader.GetFileName());
            continue;
        }
        KVSuccess handled;
        HandleHeaderKeyword(handled, reader, code, key, value);
        if (handled != 1) {
            result = 0;
            return;
        }
    }
    // The version belongs to the product, so a list file may leave it out once the main
    // description has set it. A main description without one fails here.
    if (!m_installerVersion.IsSet()) {
        KVString name;
        if (m_description)
            m_description->GetFileName(name);
        new KVScriptSyntaxError(&reader, KVScriptInstallerTooNew, 0, name);
        result = 0;
    }
}

void KVProductPackage::HandleHeaderKeyword(KVSuccess& result, KVScriptFile& reader, std::int32_t code,
                                           const KVString& key, const KVString& value)
{
    result = 1;
    switch (code) {
    // The version is compared as text: "31" and "32" pass, "33" is refused.
    case KVKeyInstallerVersion:
        // A refused version must not replace the one in force: the installer version decides how actions run.
        if (std::strcmp(value, "32") > 0) {
            new KVScriptSyntaxError(&reader, KVScriptInstallerTooNew, reader.GetLineNumber(), reader.GetFileName());
            result = 0;
            return;
        }
        m_installerVersion.SetText(value);
        break;
    case KVKeyProduct:
        m_productName = value;
        break;
    case KVKeyPackageFunction:
        m_packageFunction = value;
        break;
    // Recognised but ignored; without these cases the two keys would become header variables in
    // the default branch.
    case KVKeyLibrary:
    case KVKeyShare:
        break;
    case KVKeyMaster:
        m_master = ParseYes(value);
        break;
    case KVKeyDisk: {
        KVArrayKVString items;
        KVSuccess split;
        reader.SplitList(split, items, value);
        auto* disk = new KVDisk(this);
        // A disk entry that SetFromList rejects is dropped, and the header still counts as read.
        if (disk->SetFromList(items) == 1)
            GetDisks().AddTail(disk);
        else
            delete disk;
        break;
    }
    default:
        SetHeaderVariable(key, new KVStringVariable(value));
        break;
    }
}

void KVProductPackage::ReadPackages(KVSuccess& result, KVScriptFile& reader)
{
    result = 1;
    while (!reader.IsAtEnd()) {
        if (!reader.IsSectionStart()) {
            reader.Next();
            continue;
        }
        // ReadSection has to move the reader past the section, or the loop would meet the same
        // start again. A section that fails ends the reading, while packages made before it stay
        // in the product.
        auto* package = new KVPackage(this);
        KVSuccess read;
        package->ReadSection(read, reader);
        if (read != 1) {
            delete package;
            result = 0;
            return;
        }
        // This is provisional: LinkPackages later takes out packages that are no longer top-level.
        // A package can be in this list and among the language packages at once.
        if (package->IsTopLevel() == 1)
            m_topLevel.AddTail(package);
        if (!package->GetLanguageParent().IsEmpty())
            m_languagePackages.AddTail(package);
    }
}

void KVProductPackage::ReadListFiles(KVScriptFile& reader)
{
    KVFileSystem* files = Get_FileSystem();
    // List files are looked for beside the reader's source if it has one, and otherwise beside the
    // file it reads.
    const KVFileDescriptor* source =
        reader.GetSourceDescriptor() ? reader.GetSourceDescriptor() : reader.GetDescriptor();
    if (!files || !source)
        return;
    const KVLent<KVDirectory> directory(files->CreateParentKVDirectory(source));
    if (!directory)
        return;
    KVDirectoryScanner scanner(*directory);
    scanner.AddTypeFilter(RegisterFileExtension("ls_"));
    scanner.AddTypeFilter(RegisterFileExtension("lst"));
    KVListLPKVFirst found;
    scanner.Scan(found);
    const unsigned short length = m_baseName.GetLength();
    for (KVPosition position = found.GetHeadPosition(); position;) {
        auto* list = static_cast<KVFileDescriptor*>(found.GetNext(position));
        const KVString base = list->m_name;
        // A list belongs to the product if its name begins with the base name, ignoring case: with
        // "kv", both "KV" and "kv1" are read and "my" is not.
        if (base.Left(length).CompareNoCase(m_baseName) != 0)
            continue;
        const std::unique_ptr<KVScriptFile> listReader(OpenScriptFile(list, 0));
        if (!listReader || listReader->Load() != 1)
            continue;
        KVSuccess header;
        // The list's header is applied to this same product, so its entries can replace values
        // from the main description. A list whose header fails is skipped and does not change the
        // result of Load.
        ReadHeader(header, *listReader);
        if (header != 1)
            continue;
        KVSuccess packages;
        ReadPackages(packages, *listReader);
    }
    scanner.ReleaseResults(found);
}

void KVProductPackage::LinkPackages(KVSuccess& result)
{
    result = 1;
    for (KVPosition position = m_topLevel.GetHeadPosition(); position;) {
        KVSuccess linked;
        static_cast<KVPackage*>(m_topLevel.GetNext(position))->LinkRequiredPackages(linked);
    }
    // A second pass is needed because linking a later package can affect an earlier one: with A
    // and B in the list and B requiring A, A can lose its top-level status after the first loop
    // has passed it.
    for (KVPosition position = m_topLevel.GetHeadPosition(); position;) {
        // GetNext moves the position on before RemoveAt drops the entry, so the walk continues
        // from an entry that still exists.
        const KVPosition here = position;
        if (static_cast<KVPackage*>(m_topLevel.GetNext(position))->IsTopLevel() != 1)
            m_topLevel.RemoveAt(here);
    }
    KVSetupContext* context = Get_SetupContext();
    for (KVPosition position = m_languagePackages.GetHeadPosition(); position;) {
        auto* package = static_cast<KVPackage*>(m_languagePackages.GetNext(position));
        KVPackage* parent = FindPackage(package->GetLanguageParent());
        // The link is made on both sides, and just when it closes no cycle, so a walk over
        // required packages can come to an end.
        if (parent && !parent->WouldCloseCycle(package)) {
            parent->AddRequired(package);
            package->AddParent(parent);
        }
        // The language is offered whether or not its parent is part of this product.
        if (context && !package->GetLanguageName().IsEmpty())
            context->AddOfferedLanguage(package->GetLanguageName(), package->GetLanguageCode());
    }
}

void KVProductPackage::ComputeStates()
{
    for (const KVListLPKVFirst* list : {&m_topLevel, &m_languagePackages}) {
        for (KVPosition position = list->GetHeadPosition(); position;)
            static_cast<KVPackage*>(list->GetNext(position))->ComputeInstalledState();
    }
}

KVSuccess KVProductPackage::Load(KVScriptFile& reader)
{
    const WaitCursor wait;
    KVSuccess packages;
    ReadPackages(packages, reader);
    // List files are read before linking, because a language package may name a parent that comes
    // from another file.
    ReadListFiles(reader);
    KVSuccess linked;
    LinkPackages(linked);
    ComputeStates();
    // A server that is already set is kept; the description file supplies one otherwise.
    if (!m_server.IsSet())
        m_server.SetFromFile(m_description);
    return packages == 1 && linked == 1 ? 1 : 0;
}

// Packages.

KVPackage* KVProductPackage::FindPackage(const KVString& packageClass) const
{
    const KVListLPKVFirst* list = Get_PackageList();
    if (!list)
        return nullptr;
    for (KVPosition position = list->GetHeadPosition(); position;) {
        auto* package = static_cast<KVPackage*>(list->GetNext(position));
        if (package->GetOwner() == this && package->GetClass() == packageClass)
            return package;
    }
    return nullptr;
}

// Returns the product's own package, not the argument: an existing one of the same class, brought
// up to date, or a new copy. The result is linked to the parent when one is given and no cycle
// would arise.
KVPackage* KVProductPackage::MergePackage(KVPackage& package, KVPackage* parent)
{
    KVPackage* existing = nullptr;
    if (const KVListLPKVFirst* list = Get_PackageList()) {
        for (KVPosition position = list->GetHeadPosition(); position && !existing;) {
            auto* candidate = static_cast<KVPackage*>(list->GetNext(position));
            // The argument is excluded, so a package this product already owns is not taken for
            // its own match.
            if (candidate != &package && candidate->GetOwner() == this && candidate->GetClass() == package.GetClass())
                existing = candidate;
        }
    }
    if (existing) {
        // The test is for inequality, so an older version leads to UpdateFrom just as a newer one
        // does. Equal versions take over the installed state and, if actions have run, the
        // actions.
        if (existing->GetVersion() != package.GetVersion()) {
            existing->UpdateFrom(package, 0);
        } else {
            existing->SetInstalled(package.GetInstalledState());
            // What this run installed is known only by the arguments its actions recorded; removal needs them.
            if (package.HasRunActions())
                existing->ReplaceActions(package);
        }
        if (parent && !parent->WouldCloseCycle(existing)) {
            existing->AddParent(parent);
            parent->AddRequired(existing);
        }
        return existing;
    }
    auto* copy = new KVPackage(this, package);
    // Without a parent, or when the link would close a cycle, the copy joins the top level if it
    // qualifies.
    if (parent && !parent->WouldCloseCycle(copy)) {
        copy->AddParent(parent);
        parent->AddRequired(copy);
    } else if (copy->IsTopLevel() == 1) {
        m_topLevel.AddTail(copy);
    }
    if (!copy->GetLanguageParent().IsEmpty())
        m_languagePackages.AddTail(copy);
    return copy;
}

// An empty or unknown parent class gives a null parent, so the package is still merged but gets no
// new parent link.
KVPackage* KVProductPackage::MergePackageUnder(KVPackage& package, const KVString& parentClass)
{
    return MergePackage(package, parentClass.IsEmpty() ? nullptr : FindPackage(parentClass));
}

void KVProductPackage::WriteLogLine(const KVString&) {}
