/*
 * Keeps containers and items in a compound file through the OLE structured storage calls. Storages
 * are opened transacted, so a change lasts only once its storage and each storage above it are
 * committed; CloseStorage and the destructor therefore write the name table first and commit after
 * it. The table stays in memory while a storage is closed, and its counts decide the number of a
 * new element and which one fills the gap after a deletion. A root with a caller's storage works
 * on a temporary file and copies the result back.
 */
#include "config/containers/ole2_container.h"

#include "config/containers/beside_file.h"
#include "config/containers/compound_file_check.h"
#include "config/containers/container_streams.h"
#include "config/containers/save_faults.h"
#include "foundation/core/containers/list.h"
#include "foundation/services/files/file_descriptor.h"
#include "platform/win32/handles.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kContainerSeparator = '|';
constexpr char kItemSeparator = ';';
constexpr unsigned char kOldContainerSeparator = 0xB2;
constexpr unsigned char kOldItemSeparator = 0xB3;
constexpr char kNameTable[] = "Kelvora Reserved";
constexpr char kOldNameTable[] = "\xB9";
constexpr unsigned long kNameTableFormat = 1;
// A compound-file element name holds 31 characters.
constexpr std::size_t kMaxElementName = 31;

constexpr DWORD kCreateRoot = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kOpenRootWritable = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kOpenRootReadOnly = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE;
constexpr DWORD kCreateSubStorage = STGM_CREATE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// Compound files do not support transacted streams, so STGM_TRANSACTED is left out here; stream
// writes belong to the transaction of their storage.
constexpr DWORD kCreateStream = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

DWORD OpenSubStorageFlags(bool writable)
{
    return STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | (writable ? STGM_READWRITE : STGM_READ);
}

DWORD OpenStreamFlags(bool writable)
{
    return STGM_SHARE_EXCLUSIVE | (writable ? STGM_READWRITE : STGM_READ);
}

// Converts from the ANSI code page in two calls, the first only for the length. With -1 that
// length includes the closing zero, which the last resize drops: "ab" gives 3 and ends as 2
// characters. A failed conversion gives an empty string.
std::wstring Wide(const char* text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

std::string Narrow(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(length - 1));
    return narrow;
}

bool IsSharingFailure(HRESULT result)
{
    return result == STG_E_ACCESSDENIED || result == STG_E_SHAREVIOLATION || result == STG_E_LOCKVIOLATION;
}

// Tries the element's name, then its alternative form.
template <typename Call>
HRESULT UnderEitherName(const KVString& name, std::uint16_t number, bool container, Call call)
{
    // Any failure, not just a missing element, leads to the second try, and the caller then gets
    // the second result. Container number 2 of Page is tried as Page|1, then with the byte 0xB2 in
    // place of the bar.
    const HRESULT result = call(Wide(ElementName(name, number, container, false)).c_str());
    return FAILED(result) ? call(Wide(ElementName(name, number, container, true)).c_str()) : result;
}

HRESULT OpenSubStorage(IStorage* parent, const KVString& name, std::uint16_t number, bool writable, IStorage** sub)
{
    *sub = nullptr;
    if (!parent)
        return E_POINTER;
    return UnderEitherName(name, number, true, [&](const wchar_t* element) {
        return parent->OpenStorage(element, nullptr, OpenSubStorageFlags(writable), nullptr, 0, sub);
    });
}

HRESULT OpenItemStream(IStorage* parent, const KVString& name, std::uint16_t number, bool writable, IStream** stream)
{
    *stream = nullptr;
    if (!parent)
        return E_POINTER;
    return UnderEitherName(name, number, false, [&](const wchar_t* element) {
        return parent->OpenStream(element, nullptr, OpenStreamFlags(writable), 0, stream);
    });
}

// The name table under its name, else under its old one.
HRESULT OpenNameTable(IStorage* storage, bool writable, IStream** stream)
{
    const HRESULT result = storage->OpenStream(Wide(kNameTable).c_str(), nullptr, OpenStreamFlags(writable), 0, stream);
    return FAILED(result)
               ? storage->OpenStream(Wide(kOldNameTable).c_str(), nullptr, OpenStreamFlags(writable), 0, stream)
               : result;
}

// A name's count word keeps the number of its sub-containers in the low half and of its items in the high half.
std::uint16_t CountOf(unsigned long word, bool container)
{
    // The word 0x00020003 stands for 3 sub-containers and 2 items.
    return container ? static_cast<std::uint16_t>(word & 0xFFFF) : static_cast<std::uint16_t>(word >> 16);
}

unsigned long WithCount(unsigned long word, bool container, std::uint16_t count)
{
    // Replaces one half and keeps the other: 0x00020003 with an item count of 5 becomes
    // 0x00050003.
    return container ? (word & 0xFFFF0000UL) | count : (word & 0xFFFFUL) | (static_cast<unsigned long>(count) << 16);
}

KVContainerErrorCode CreateFailure(HRESULT result)
{
    return result == STG_E_INVALIDNAME         ? KVContainerErrorBadName
           : result == STG_E_FILEALREADYEXISTS ? KVContainerErrorNameExists
                                               : KVContainerErrorGeneral;
}

} // namespace

// The first element carries no number: for a container called Page, the numbers 1, 2 and 3 give
// Page|, Page|1 and Page|2. ListNames relies on that bare first form.
KVString ElementName(const KVString& name, std::uint16_t number, bool container, bool alternative)
{
    std::string element(static_cast<const char*>(name));
    if (alternative)
        element += static_cast<char>(container ? kOldContainerSeparator : kOldItemSeparator);
    else
        element += container ? kContainerSeparator : kItemSeparator;
    if (number >= 2)
        element += std::to_string(number - 1);
    return KVString(element.c_str());
}

// The suffix counts towards the 31 characters, so a name can be valid for a low number and not for
// a higher one. With 29 single-byte characters, number 10 ends in |9 and makes 31; number 11 ends
// in |10, makes 32 and is refused. The container form serves items too, as both separators are one
// character long.
bool IsValidElementName(const KVString& name, std::uint16_t number)
{
    const std::string text(static_cast<const char*>(name));
    if (text.empty() || text.find_first_of("\\/:!") != std::string::npos)
        return false;
    return Wide(ElementName(name, number, true, false)).size() <= kMaxElementName;
}

// ---- Containers ----

KVOLE2Container::KVOLE2Container(const KVFileDescriptor* file, OpenModeForContainer mode, KVBool charsets)
    : KVFormatContainer(file, mode, charsets)
{
    m_currentType = m_targetType = KVContainerOLE2;
    if (m_failed)
        return;
    const KVString path = StoragePath();
    if (!StorageExists()) {
        // The read-only modes need a file that is already there; the other modes go on to create
        // one.
        if (mode == KVModeReadOnlyCopy || mode == KVModeReadOnlyInPlace) {
            m_failed = KVTrue;
            Fail(KVContainerErrorOpen);
            return;
        }
        const HRESULT created = StgCreateDocfile(Wide(path).c_str(), kCreateRoot, 0, &m_storage);
        if (FAILED(created)) {
            m_failed = KVTrue;
            Fail(IsSharingFailure(created) ? KVContainerErrorAccessDenied : KVContainerErrorCreate);
            return;
        }
        // A new file is written at its first flush, even while it stays empty.
        m_modified = KVTrue;
        m_index = 1;
        return;
    }
    const HRESULT probe = StgIsStorageFile(Wide(path).c_str());
    if (probe != S_OK) {
        m_failed = KVTrue;
        // Only a plain "no" means another format; a locked compound file is still one.
        Fail(probe == S_FALSE          ? KVContainerErrorNotCompoundFile
             : IsSharingFailure(probe) ? KVContainerErrorAccessDenied
                                       : KVContainerErrorOpen);
        return;
    }
    if (!CompoundFileIsSound(path)) {
        m_failed = KVTrue;
        Fail(KVContainerErrorOpen);
        return;
    }
    if (!OpenRootStorage(false)) {
        m_failed = KVTrue;
        return;
    }
    if (!ReadNameTable()) {
        m_failed = KVTrue;
        Fail(KVContainerErrorForeignContainer);
        return;
    }
    m_index = 1;
}

KVOLE2Container::KVOLE2Container(OpenModeForContainer mode, KVBool charsets) : KVFormatContainer(mode)
{
    if (!StartOnNewStorage(charsets))
        return;
    // Marks the empty root as changed, so that closing it writes a name table and commits; without
    // a table the file could not be opened again.
    m_modified = KVTrue;
}

KVOLE2Container::KVOLE2Container(IStorage* destination, KVBool charsets) : KVFormatContainer(KVModeWorkingCopy)
{
    if (!StartOnNewStorage(charsets))
        return;
    // Later work touches only this temporary copy; the caller's storage changes when SaveChanges
    // or the destructor copies back.
    if (FAILED(destination->CopyTo(0, nullptr, nullptr, m_storage))) {
        m_failed = KVTrue;
        Fail(KVContainerErrorGeneral);
        return;
    }
    m_destination = destination;
    m_destination->AddRef();
    m_index = 1;
    if (!ReadNameTable()) {
        m_failed = KVTrue;
        Fail(KVContainerErrorForeignContainer);
    }
}

bool KVOLE2Container::StartOnNewStorage(KVBool charsets)
{
    m_charsets = charsets;
    m_currentType = m_targetType = KVContainerOLE2;
    if (m_failed)
        return false;
    if (FAILED(StgCreateDocfile(Wide(StoragePath()).c_str(), kCreateRoot, 0, &m_storage))) {
        m_failed = KVTrue;
        Fail(KVContainerErrorCreate);
        return false;
    }
    return true;
}

// The name table starts empty. That is right for a new sub-storage; for an existing one
// OpenContainer reads the table straight after.
KVOLE2Container::KVOLE2Container(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                                 KVContainer* parent, IStorage* storage)
    : KVFormatContainer(writable, name, count, index, parent), m_storage(storage)
{
    m_currentType = m_targetType = KVContainerOLE2;
}

// The name table goes into the storage first, so that both the copy to the destination and the
// commit include it. A failed step does not stop the next one, but it ends in SetWriteFailed. A
// read-only or unchanged storage is just released.
KVOLE2Container::~KVOLE2Container()
{
    if (m_storage) {
        const bool changed = m_writable && m_modified;
        bool written = !changed || WriteNameTable() == 1;
        if (changed && m_destination && FAILED(m_storage->CopyTo(0, nullptr, nullptr, m_destination))) {
            Fail(KVContainerErrorGeneral);
            written = false;
        }
        if (changed && (ContainerWriteFails() || FAILED(m_storage->Commit(STGC_DEFAULT))))
            written = false;
        m_storage->Release();
        m_storage = nullptr;
        if (!written)
            SetWriteFailed();
    }
    if (m_destination)
        m_destination->Release();
}

KVSuccess KVOLE2Container::OpenRootStorage(bool create)
{
    const std::wstring path = Wide(StoragePath());
    const HRESULT result =
        create ? StgCreateDocfile(path.c_str(), kCreateRoot, 0, &m_storage)
               : StgOpenStorage(path.c_str(), nullptr, m_writable ? kOpenRootWritable : kOpenRootReadOnly, nullptr, 0,
                                &m_storage);
    if (SUCCEEDED(result))
        return 1;
    m_storage = nullptr;
    return Fail(IsSharingFailure(result) ? KVContainerErrorAccessDenied
                : create                 ? KVContainerErrorCreate
                                         : KVContainerErrorOpen);
}

// Goes up to the root by recursion and then opens downwards, since a sub-storage can only be
// opened through its open parent. The name table is not read again, because closing the storage
// leaves it in memory.
KVSuccess KVOLE2Container::Reopen()
{
    if (m_storage)
        return 1;
    if (!m_parent)
        return OpenRootStorage(false);
    auto* parent = static_cast<KVOLE2Container*>(m_parent);
    if (!parent->Reopen())
        return 0;
    if (FAILED(OpenSubStorage(parent->m_storage, m_name, m_index, m_writable, &m_storage)))
        return Fail(KVContainerErrorOpen);
    return 1;
}

// Ignores case, as compound files do for element names: with Page in the table, PAGE finds its
// word and key becomes Page. A name not found gives 0 and its own spelling as key. Pass key, not
// the caller's name, to SetCountWord, or one name could get two entries.
unsigned long KVOLE2Container::CountWord(const KVString& name, KVString& key) const
{
    KVString found;
    unsigned long word = 0;
    for (KVPosition at = m_nameTable.GetStartPosition(); at;) {
        m_nameTable.GetNextAssoc(at, found, word);
        if (lstrcmpiA(found, name) == 0) {
            key = found;
            return word;
        }
    }
    key = name;
    return 0;
}

void KVOLE2Container::SetCountWord(const KVString& key, unsigned long word)
{
    if (word == 0)
        m_nameTable.RemoveKey(key);
    else
        m_nameTable.SetAt(key, word);
}

KVSuccess KVOLE2Container::ReadNameTable()
{
    // GetNextContainer uses the same instance for one storage after another, so the counts of the
    // previous one must go.
    m_nameTable.RemoveAll();
    UniqueCom<IStream> stream;
    if (FAILED(OpenNameTable(m_storage, false, stream.Receive())))
        return 0;
    KVOLE2InputStream input(stream.Get());
    if (!ReadCharsetHeader(input))
        return 0;
    unsigned long format = 0;
    unsigned long entries = 0;
    input >> format >> entries;
    // The number of entries comes from the file, so the stream state also ends the loop: if 5 are
    // announced and the data ends after 3, the fourth is not stored and the result is 0.
    for (unsigned long i = 0; i < entries && input.GetState() == KVVirtualStream::Good; ++i) {
        KVString name;
        unsigned long word = 0;
        input >> name >> word;
        if (input.GetState() == KVVirtualStream::Good && name.GetLength() != 0)
            m_nameTable.SetAt(name, word);
    }
    return input.GetState() == KVVirtualStream::Good ? 1 : 0;
}

KVSuccess KVOLE2Container::WriteNameTable()
{
    UniqueCom<IStream> stream;
    // An existing table is written under whichever name it has. A new one is created only when
    // neither name is found; any other failure ends the write.
    HRESULT result = OpenNameTable(m_storage, true, stream.Receive());
    if (result == STG_E_FILENOTFOUND)
        result = m_storage->CreateStream(Wide(kNameTable).c_str(), kCreateStream, 0, 0, stream.Receive());
    if (FAILED(result))
        return 0;
    KVOLE2OutputStream output(stream.Get());
    if (!WriteCharsetHeader(output))
        return 0;
    output << kNameTableFormat << static_cast<unsigned long>(m_nameTable.GetCount());
    KVString name;
    unsigned long word = 0;
    for (KVPosition at = m_nameTable.GetStartPosition(); at;) {
        m_nameTable.GetNextAssoc(at, name, word);
        output << name << word;
    }
    return output.GetState() == KVVirtualStream::Good ? 1 : 0;
}

bool KVOLE2Container::CloseStorage()
{
    if (!m_storage)
        return true;
    bool written = true;
    // An unchanged storage is left as it is, so that reading a file never rewrites it.
    if (m_writable && m_modified) {
        // The table must be in the storage before the commit, or the commit would leave it out.
        // m_modified stays set, as GetNextContainer reads it after this call to mark the parent.
        written = WriteNameTable() == 1;
        if (!m_destination && (ContainerWriteFails() || FAILED(m_storage->Commit(STGC_DEFAULT))))
            written = false;
    }
    // Releasing a transacted storage drops what was not committed. A root with a destination has
    // skipped the commit, so its storage stays open and keeps the changes for SaveChanges to copy.
    if (!m_destination) {
        m_storage->Release();
        m_storage = nullptr;
    }
    return written;
}

// Does not commit the destination; if that is transacted, the commit is left to its owner. Without
// a destination, or with the storage closed, the base class saves.
KVSuccess KVOLE2Container::SaveChanges()
{
    if (!m_destination || !m_storage)
        return KVFormatContainer::SaveChanges();
    if (FAILED(m_storage->CopyTo(0, nullptr, nullptr, m_destination)))
        return Fail(KVContainerErrorGeneral);
    m_modified = KVFalse;
    return 1;
}

KVSuccess KVOLE2Container::SetFile(const KVFileDescriptor* file, TypeOfContainer type)
{
    // Choosing a file gives up the caller's storage, and from then on CloseStorage commits and
    // releases the working storage again.
    if (m_destination) {
        m_destination->Release();
        m_destination = nullptr;
    }
    return KVContainer::SetFile(file, type);
}

IStorage* KVOLE2Container::WINONLY_GetIStorage()
{
    // The pointer is lent without a reference of its own and is good only until this container
    // releases its storage.
    return Reopen() ? m_storage : nullptr;
}

KVSuccess KVOLE2Container::WINONLY_SetDestIStorage(IStorage* storage)
{
    // Accepts only a root with a working file. SetFile releases an earlier destination before the
    // new one is taken; null is allowed and leaves the root with none.
    if (m_parent || !m_workingFile || !SetFile(nullptr, KVContainerDetect))
        return 0;
    m_destination = storage;
    if (m_destination)
        m_destination->AddRef();
    return 1;
}

IStorage* KVOLE2Container::WINONLY_GetDestIStorage()
{
    return m_destination;
}

// Takes the number after the name's count: with 2 containers called Page the next is number 3,
// stored as Page|2. The table changes only after the element and its instance exist, so a failure
// leaves the counts as they were.
template <typename Instance, typename Element, typename Make>
Instance* KVOLE2Container::NewElement(const KVString& name, bool container, Make make)
{
    if (!m_writable) {
        Fail(KVContainerErrorNotWritable);
        return nullptr;
    }
    KVString key;
    const unsigned long word = CountWord(name, key);
    const std::uint16_t count = CountOf(word, container);
    const auto number = static_cast<std::uint16_t>(count + 1);
    // With a count of 0xFFFF the next number would wrap to 0, so the name is full.
    if (count == 0xFFFF || !IsValidElementName(name, number)) {
        Fail(KVContainerErrorBadName);
        return nullptr;
    }
    if (!Reopen())
        return nullptr;
    Element* element = nullptr;
    const HRESULT result = make(Wide(ElementName(name, number, container, false)).c_str(), &element);
    if (FAILED(result)) {
        Fail(CreateFailure(result));
        return nullptr;
    }
    auto* instance = new Instance(m_writable, name, number, number, this, element);
    if (!instance) {
        element->Release();
        return nullptr;
    }
    SetCountWord(key, WithCount(word, container, number));
    m_modified = KVTrue;
    return instance;
}

KVContainer* KVOLE2Container::CreateContainer(const KVString& name)
{
    auto* child = NewElement<KVOLE2Container, IStorage>(name, true, [&](const wchar_t* element, IStorage** sub) {
        return m_storage->CreateStorage(element, kCreateSubStorage, 0, 0, sub);
    });
    // An unchanged child would be closed without a name table, and OpenContainer refuses a
    // sub-storage that has none.
    if (child)
        child->m_modified = KVTrue;
    return child;
}

KVItemOfContainer* KVOLE2Container::CreateItem(const KVString& name)
{
    return NewElement<KVOLE2ItemOfContainer, IStream>(name, false, [&](const wchar_t* element, IStream** stream) {
        return m_storage->CreateStream(element, kCreateStream, 0, 0, stream);
    });
}

// Opens number 1 and leaves the others to the GetNext calls. An element found in the storage but
// not in the table gets a count of 1, since at least this one exists.
template <typename Instance, typename Element, typename Open>
Instance* KVOLE2Container::OpenFirst(const KVString& name, bool container, Open open)
{
    if (name.GetLength() == 0 || !Reopen())
        return nullptr;
    Element* element = nullptr;
    if (FAILED(open(&element)))
        return nullptr;
    KVString key;
    const std::uint16_t count = CountOf(CountWord(name, key), container);
    auto* instance = new Instance(m_writable, name, count ? count : 1, 1, this, element);
    if (!instance)
        element->Release();
    return instance;
}

KVContainer* KVOLE2Container::OpenContainer(const KVString& name)
{
    auto* child = OpenFirst<KVOLE2Container, IStorage>(
        name, true, [&](IStorage** sub) { return OpenSubStorage(m_storage, name, 1, m_writable, sub); });
    if (child && !child->ReadNameTable()) {
        Release(child);
        Fail(KVContainerErrorForeignContainer);
        return nullptr;
    }
    return child;
}

KVItemOfContainer* KVOLE2Container::OpenItem(const KVString& name)
{
    return OpenFirst<KVOLE2ItemOfContainer, IStream>(
        name, false, [&](IStream** stream) { return OpenItemStream(m_storage, name, 1, m_writable, stream); });
}

// Relies on GetNextContainer having reopened the parent and closed the current storage, so that no
// open pointer is overwritten. A failure leaves m_storage null and sets no error code.
KVSuccess KVOLE2Container::OpenSibling(std::uint16_t number)
{
    const auto* parent = static_cast<KVOLE2Container*>(m_parent);
    return SUCCEEDED(OpenSubStorage(parent->m_storage, m_name, number, m_writable, &m_storage)) ? 1 : 0;
}

// Keeps the numbers of a name free of gaps. With 3 items called Page, deleting number 1 destroys
// "Page;" and renames "Page;2" to "Page;", which leaves numbers 1 and 2. Deleting number 3 needs
// no rename.
KVSuccess KVOLE2Container::DeleteElement(const KVString& name, std::uint16_t number, bool container)
{
    if (name.GetLength() == 0)
        return Fail(KVContainerErrorGeneral);
    KVString key;
    const unsigned long word = CountWord(name, key);
    const std::uint16_t count = CountOf(word, container);
    if (FAILED(UnderEitherName(name, number, container,
                               [&](const wchar_t* element) { return m_storage->DestroyElement(element); })))
        return Fail(KVContainerErrorGeneral);
    if (count > 1 && number < count) {
        const std::wstring place = Wide(ElementName(name, number, container, false));
        if (FAILED(UnderEitherName(name, count, container, [&](const wchar_t* element) {
                return m_storage->RenameElement(element, place.c_str());
            })))
            return Fail(KVContainerErrorGeneral);
    }
    // A name without an entry has a count of 0, which stays 0 rather than wrapping to 65535.
    SetCountWord(key, WithCount(word, container, count ? static_cast<std::uint16_t>(count - 1) : 0));
    m_modified = KVTrue;
    return 1;
}

KVSuccess KVOLE2Container::Delete(KVItemOfContainer* item)
{
    if (!CanDelete(item))
        return 0;
    // Name and number are copied before the item is freed. Deleting it first also releases its
    // stream before the element is destroyed. The caller's pointer is dead even if DeleteElement
    // then fails.
    const KVString name = item->GetName();
    const std::uint16_t number = item->GetIndex();
    delete item;
    return DeleteElement(name, number, false);
}

KVSuccess KVOLE2Container::Delete(KVContainer* container)
{
    if (!CanDelete(container))
        return 0;
    const KVString name = container->GetName();
    const std::uint16_t number = container->GetIndex();
    delete container;
    return DeleteElement(name, number, true);
}

// Goes by the elements in the storage, not by the name table. Only a first element ends in a bare
// separator, so Page| counts and Page|1 does not.
KVSuccess KVOLE2Container::ListNames(bool containers, KVListKVString* names, std::uint16_t& count)
{
    count = 0;
    if (!Reopen())
        return 0;
    UniqueCom<IEnumSTATSTG> elements;
    if (FAILED(m_storage->EnumElements(0, nullptr, 0, elements.Receive())))
        return 0;
    STATSTG stat{};
    ULONG fetched = 0;
    while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        const std::string name = stat.pwcsName ? Narrow(stat.pwcsName) : std::string();
        // The enumerator allocates each name and its caller must free it; doing so before the
        // checks covers the skipped elements too.
        CoTaskMemFree(stat.pwcsName);
        if (stat.type != static_cast<DWORD>(containers ? STGTY_STORAGE : STGTY_STREAM) || name.size() < 2 ||
            name == kNameTable || name == kOldNameTable)
            continue;
        // The old separators lie above 0x7F and would be negative in a signed char, so 0xB2 would
        // never compare equal without the cast.
        const auto last = static_cast<unsigned char>(name.back());
        const bool first = containers ? last == kContainerSeparator || last == kOldContainerSeparator
                                      : last == kItemSeparator || last == kOldItemSeparator;
        if (!first)
            continue;
        ++count;
        if (names)
            names->AddTail(KVString(name.substr(0, name.size() - 1).c_str()));
    }
    return 1;
}

// ---- Items ----

KVOLE2ItemOfContainer::KVOLE2ItemOfContainer(KVBool writable, const KVString& name, std::uint16_t count,
                                             std::uint16_t index, KVContainer* parent, IStream* stream)
    : KVFormatItemOfContainer(writable, name, count, index, parent), m_stream(stream)
{
    if (parent)
        m_parentStorage = static_cast<KVOLE2Container*>(parent)->GetStorage();
}

KVOLE2ItemOfContainer::~KVOLE2ItemOfContainer()
{
    CloseStream();
}

void KVOLE2ItemOfContainer::CloseStream()
{
    if (m_stream)
        m_stream->Release();
    m_stream = nullptr;
}

// Overwrites m_stream, so it must be null on entry: Reopen comes here only without a stream, and
// GetNextItem flushes first. The parent's pointer is fetched again because the parent may have
// closed and reopened its storage.
KVSuccess KVOLE2ItemOfContainer::OpenElement(std::uint16_t number)
{
    m_parentStorage = static_cast<KVOLE2Container*>(m_parent)->GetStorage();
    return SUCCEEDED(OpenItemStream(m_parentStorage, m_name, number, m_writable, &m_stream)) ? 1 : 0;
}

KVVirtualInputStream* KVOLE2ItemOfContainer::NewInputStream()
{
    return new KVOLE2InputStream(m_stream);
}

KVVirtualOutputStream* KVOLE2ItemOfContainer::NewOutputStream()
{
    return new KVOLE2OutputStream(m_stream);
}

IStream* KVOLE2ItemOfContainer::WINONLY_GetIStream()
{
    return Reopen() ? m_stream : nullptr;
}

// Also forgets the parent's pointer, which goes stale once the parent releases its storage. The
// next Reopen gets both back.
void KVOLE2ItemOfContainer::Flush()
{
    CloseStream();
    m_parentStorage = nullptr;
    KVItemOfContainer::Flush();
}

// ---- Copies ----

KVSuccess FileCopyTo(const KVFileDescriptor& target, const KVFileDescriptor& source)
{
    const std::wstring from = Wide(source.FullPath());
    // Fills the file beside the target and returns true only for a complete copy. The new file is
    // transacted, so it holds the copied elements only after the commit, and a failure in either
    // step returns false.
    return ReplaceThroughBeside(target, [&](const KVFileDescriptor& beside) {
        UniqueCom<IStorage> copy;
        if (FAILED(StgCreateDocfile(Wide(beside.FullPath()).c_str(), kCreateRoot, 0, copy.Receive())))
            return false;
        UniqueCom<IStorage> original;
        if (FAILED(StgOpenStorage(from.c_str(), nullptr, kOpenRootReadOnly, nullptr, 0, original.Receive()))) {
            (void)copy->Commit(STGC_DEFAULT);
            return false;
        }
        const bool copied = SUCCEEDED(original->CopyTo(0, nullptr, nullptr, copy.Get())) && !ContainerWriteFails();
        return copied && SUCCEEDED(copy->Commit(STGC_DEFAULT)) && !ContainerWriteFails();
    });
}
