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
constexpr DWORD kCreateStream = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

DWORD OpenSubStorageFlags(bool writable)
{
    return STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | (writable ? STGM_READWRITE : STGM_READ);
}

DWORD OpenStreamFlags(bool writable)
{
    return STGM_SHARE_EXCLUSIVE | (writable ? STGM_READWRITE : STGM_READ);
}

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

HRESULT OpenSubStorage(IStorage* parent, const KVString& name, std::uint16_t number, bool writable, IStorage** sub)
{
    *sub = nullptr;
    if (!parent)
        return E_POINTER;
    HRESULT result = parent->OpenStorage(Wide(ElementName(name, number, true, false)).c_str(), nullptr,
                                         OpenSubStorageFlags(writable), nullptr, 0, sub);
    if (FAILED(result))
        result = parent->OpenStorage(Wide(ElementName(name, number, true, true)).c_str(), nullptr,
                                     OpenSubStorageFlags(writable), nullptr, 0, sub);
    return result;
}

HRESULT OpenItemStream(IStorage* parent, const KVString& name, std::uint16_t number, bool writable, IStream** stream)
{
    *stream = nullptr;
    if (!parent)
        return E_POINTER;
    HRESULT result = parent->OpenStream(Wide(ElementName(name, number, false, false)).c_str(), nullptr,
                                        OpenStreamFlags(writable), 0, stream);
    if (FAILED(result))
        result = parent->OpenStream(Wide(ElementName(name, number, false, true)).c_str(), nullptr,
                                    OpenStreamFlags(writable), 0, stream);
    return result;
}

} // namespace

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

bool IsValidElementName(const KVString& name, std::uint16_t number)
{
    const std::string text(static_cast<const char*>(name));
    if (text.empty() || text.find_first_of("\\/:!") != std::string::npos)
        return false;
    return Wide(ElementName(name, number, true, false)).size() <= kMaxElementName;
}

// ---- Containers ----

KVOLE2Container::KVOLE2Container(const KVFileDescriptor* file, OpenModeForContainer mode, KVBool charsets)
    : KVContainer(file, mode, charsets)
{
    m_currentType = m_targetType = KVContainerOLE2;
    if (m_failed)
        return;
    const KVString path = StoragePath();
    if (!StorageExists()) {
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

KVOLE2Container::KVOLE2Container(OpenModeForContainer mode, KVBool charsets) : KVContainer(mode)
{
    m_charsets = charsets;
    m_currentType = m_targetType = KVContainerOLE2;
    if (m_failed)
        return;
    if (FAILED(StgCreateDocfile(Wide(StoragePath()).c_str(), kCreateRoot, 0, &m_storage))) {
        m_failed = KVTrue;
        Fail(KVContainerErrorCreate);
        return;
    }
    m_modified = KVTrue;
}

KVOLE2Container::KVOLE2Container(IStorage* destination, KVBool charsets) : KVContainer(KVModeWorkingCopy)
{
    m_charsets = charsets;
    m_currentType = m_targetType = KVContainerOLE2;
    if (m_failed)
        return;
    if (FAILED(StgCreateDocfile(Wide(StoragePath()).c_str(), kCreateRoot, 0, &m_storage))) {
        m_failed = KVTrue;
        Fail(KVContainerErrorCreate);
        return;
    }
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

KVOLE2Container::KVOLE2Container(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                                 KVContainer* parent, IStorage* storage)
    : KVContainer(writable, name, count, index, parent), m_storage(storage)
{
    m_currentType = m_targetType = KVContainerOLE2;
}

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
    m_nameTable.RemoveAll();
    UniqueCom<IStream> stream;
    if (FAILED(m_storage->OpenStream(Wide(kNameTable).c_str(), nullptr, OpenStreamFlags(false), 0, stream.Receive())) &&
        FAILED(
            m_storage->OpenStream(Wide(kOldNameTable).c_str(), nullptr, OpenStreamFlags(false), 0, stream.Receive())))
        return 0;
    KVOLE2InputStream input(stream.Get());
    if (!ReadCharsetHeader(input))
        return 0;
    unsigned long format = 0;
    unsigned long entries = 0;
    input >> format >> entries;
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
    HRESULT result =
        m_storage->OpenStream(Wide(kNameTable).c_str(), nullptr, OpenStreamFlags(true), 0, stream.Receive());
    if (FAILED(result))
        result =
            m_storage->OpenStream(Wide(kOldNameTable).c_str(), nullptr, OpenStreamFlags(true), 0, stream.Receive());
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
        written = WriteNameTable() == 1;
        if (!m_destination && (ContainerWriteFails() || FAILED(m_storage->Commit(STGC_DEFAULT))))
            written = false;
    }
    if (!m_destination) {
        m_storage->Release();
        m_storage = nullptr;
    }
    return written;
}

void KVOLE2Container::FlushSubTree()
{
    if (!m_storage)
        return;
    FlushChildren();
    if (!CloseStorage())
        SetWriteFailed();
}

KVSuccess KVOLE2Container::Flush()
{
    if (!m_destination || !m_storage)
        return KVContainer::Flush();
    if (m_parent)
        return 1;
    if (HasOpenStream())
        return 0;
    FlushSubTree();
    if (m_writeFailed) {
        m_writeFailed = KVFalse;
        return Fail(KVContainerErrorGeneral);
    }
    if (m_modified) {
        if (FAILED(m_storage->CopyTo(0, nullptr, nullptr, m_destination)))
            return Fail(KVContainerErrorGeneral);
        m_modified = KVFalse;
    }
    return 1;
}

KVSuccess KVOLE2Container::SetFile(const KVFileDescriptor* file, TypeOfContainer type)
{
    if (m_destination) {
        m_destination->Release();
        m_destination = nullptr;
    }
    return KVContainer::SetFile(file, type);
}

IStorage* KVOLE2Container::WINONLY_GetIStorage()
{
    return Reopen() ? m_storage : nullptr;
}

KVSuccess KVOLE2Container::WINONLY_SetDestIStorage(IStorage* storage)
{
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

KVContainer* KVOLE2Container::CreateContainer(const KVString& name)
{
    if (!m_writable) {
        Fail(KVContainerErrorNotWritable);
        return nullptr;
    }
    KVString key;
    const unsigned long word = CountWord(name, key);
    const auto count = static_cast<std::uint16_t>(word & 0xFFFF);
    if (count == 0xFFFF || !IsValidElementName(name, static_cast<std::uint16_t>(count + 1))) {
        Fail(KVContainerErrorBadName);
        return nullptr;
    }
    if (!Reopen())
        return nullptr;
    const auto number = static_cast<std::uint16_t>(count + 1);
    IStorage* sub = nullptr;
    const HRESULT result =
        m_storage->CreateStorage(Wide(ElementName(name, number, true, false)).c_str(), kCreateSubStorage, 0, 0, &sub);
    if (FAILED(result)) {
        Fail(result == STG_E_INVALIDNAME         ? KVContainerErrorBadName
             : result == STG_E_FILEALREADYEXISTS ? KVContainerErrorNameExists
                                                 : KVContainerErrorGeneral);
        return nullptr;
    }
    auto* child = new KVOLE2Container(m_writable, name, number, number, this, sub);
    if (!child) {
        sub->Release();
        return nullptr;
    }
    SetCountWord(key, (word & 0xFFFF0000UL) | number);
    m_modified = KVTrue;
    child->m_modified = KVTrue;
    return child;
}

KVItemOfContainer* KVOLE2Container::CreateItem(const KVString& name)
{
    if (!m_writable) {
        Fail(KVContainerErrorNotWritable);
        return nullptr;
    }
    KVString key;
    const unsigned long word = CountWord(name, key);
    const auto count = static_cast<std::uint16_t>(word >> 16);
    if (count == 0xFFFF || !IsValidElementName(name, static_cast<std::uint16_t>(count + 1))) {
        Fail(KVContainerErrorBadName);
        return nullptr;
    }
    if (!Reopen())
        return nullptr;
    const auto number = static_cast<std::uint16_t>(count + 1);
    IStream* stream = nullptr;
    const HRESULT result =
        m_storage->CreateStream(Wide(ElementName(name, number, false, false)).c_str(), kCreateStream, 0, 0, &stream);
    if (FAILED(result)) {
        Fail(result == STG_E_INVALIDNAME         ? KVContainerErrorBadName
             : result == STG_E_FILEALREADYEXISTS ? KVContainerErrorNameExists
                                                 : KVContainerErrorGeneral);
        return nullptr;
    }
    auto* item = new KVOLE2ItemOfContainer(m_writable, name, number, number, this, stream);
    if (!item) {
        stream->Release();
        return nullptr;
    }
    SetCountWord(key, (word & 0xFFFFUL) | (static_cast<unsigned long>(number) << 16));
    m_modified = KVTrue;
    return item;
}

KVContainer* KVOLE2Container::OpenContainer(const KVString& name)
{
    if (name.GetLength() == 0 || !Reopen())
        return nullptr;
    IStorage* sub = nullptr;
    if (FAILED(OpenSubStorage(m_storage, name, 1, m_writable, &sub)))
        return nullptr;
    KVString key;
    const auto count = static_cast<std::uint16_t>(CountWord(name, key) & 0xFFFF);
    auto* child = new KVOLE2Container(m_writable, name, count ? count : 1, 1, this, sub);
    if (!child) {
        sub->Release();
        return nullptr;
    }
    if (!child->ReadNameTable()) {
        Release(child);
        Fail(KVContainerErrorForeignContainer);
        return nullptr;
    }
    return child;
}

KVItemOfContainer* KVOLE2Container::OpenItem(const KVString& name)
{
    if (name.GetLength() == 0 || !Reopen())
        return nullptr;
    IStream* stream = nullptr;
    if (FAILED(OpenItemStream(m_storage, name, 1, m_writable, &stream)))
        return nullptr;
    KVString key;
    const auto count = static_cast<std::uint16_t>(CountWord(name, key) >> 16);
    auto* item = new KVOLE2ItemOfContainer(m_writable, name, count ? count : 1, 1, this, stream);
    if (!item)
        stream->Release();
    return item;
}

KVSuccess KVOLE2Container::GetNextContainer()
{
    if (!CanMoveToNext())
        return 0;
    auto* parent = static_cast<KVOLE2Container*>(m_parent);
    if (!parent->Reopen())
        return 0;
    // The current sub-storage keeps its changes and its own name table.
    if (m_storage && !CloseStorage()) {
        SetWriteFailed();
        return Fail(KVContainerErrorGeneral);
    }
    if (m_modified) {
        parent->SetModified();
        m_modified = KVFalse;
    }
    const auto next = static_cast<std::uint16_t>(m_index + 1);
    if (FAILED(OpenSubStorage(parent->m_storage, m_name, next, m_writable, &m_storage)))
        return 0;
    m_index = next;
    if (!ReadNameTable())
        return Fail(KVContainerErrorForeignContainer);
    return 1;
}

KVSuccess KVOLE2Container::DeleteElement(const KVString& name, std::uint16_t number, bool container)
{
    if (name.GetLength() == 0)
        return Fail(KVContainerErrorGeneral);
    KVString key;
    const unsigned long word = CountWord(name, key);
    const std::uint16_t count =
        container ? static_cast<std::uint16_t>(word & 0xFFFF) : static_cast<std::uint16_t>(word >> 16);
    if (FAILED(m_storage->DestroyElement(Wide(ElementName(name, number, container, false)).c_str())) &&
        FAILED(m_storage->DestroyElement(Wide(ElementName(name, number, container, true)).c_str())))
        return Fail(KVContainerErrorGeneral);
    if (count > 1 && number < count) {
        const std::wstring place = Wide(ElementName(name, number, container, false));
        if (FAILED(m_storage->RenameElement(Wide(ElementName(name, count, container, false)).c_str(), place.c_str())) &&
            FAILED(m_storage->RenameElement(Wide(ElementName(name, count, container, true)).c_str(), place.c_str())))
            return Fail(KVContainerErrorGeneral);
    }
    const std::uint16_t left = count ? static_cast<std::uint16_t>(count - 1) : 0;
    SetCountWord(key, container ? (word & 0xFFFF0000UL) | left
                                : (word & 0xFFFFUL) | (static_cast<unsigned long>(left) << 16));
    m_modified = KVTrue;
    return 1;
}

KVSuccess KVOLE2Container::Delete(KVItemOfContainer* item)
{
    if (!CanDelete(item))
        return 0;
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

KVSuccess KVOLE2Container::EnumerateNames(bool containers, KVListKVString* names, std::uint16_t& count)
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
        CoTaskMemFree(stat.pwcsName);
        if (stat.type != static_cast<DWORD>(containers ? STGTY_STORAGE : STGTY_STREAM) || name.size() < 2 ||
            name == kNameTable || name == kOldNameTable)
            continue;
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

KVSuccess KVOLE2Container::GetContainerNames(KVListKVString& names)
{
    std::uint16_t count = 0;
    return EnumerateNames(true, &names, count);
}

KVSuccess KVOLE2Container::GetItemNames(KVListKVString& names)
{
    std::uint16_t count = 0;
    return EnumerateNames(false, &names, count);
}

std::uint16_t KVOLE2Container::GetNbContainerNames()
{
    std::uint16_t count = 0;
    return EnumerateNames(true, nullptr, count) ? count : 0;
}

std::uint16_t KVOLE2Container::GetNbItemNames()
{
    std::uint16_t count = 0;
    return EnumerateNames(false, nullptr, count) ? count : 0;
}

// ---- Items ----

KVOLE2ItemOfContainer::KVOLE2ItemOfContainer(KVBool writable, const KVString& name, std::uint16_t count,
                                             std::uint16_t index, KVContainer* parent, IStream* stream)
    : KVItemOfContainer(writable, name, count, index, parent), m_stream(stream)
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

KVSuccess KVOLE2ItemOfContainer::Reopen()
{
    if (m_stream)
        return 1;
    auto* parent = static_cast<KVOLE2Container*>(m_parent);
    if (!parent || !parent->Reopen())
        return 0;
    m_parentStorage = parent->GetStorage();
    return SUCCEEDED(OpenItemStream(m_parentStorage, m_name, m_index, m_writable, &m_stream)) ? 1 : 0;
}

KVSuccess KVOLE2ItemOfContainer::GetNextItem()
{
    if (!CanMoveToNext())
        return 0;
    auto* parent = static_cast<KVOLE2Container*>(m_parent);
    if (!parent->Reopen())
        return 0;
    CloseStream();
    Flush();
    m_parentStorage = parent->GetStorage();
    const auto next = static_cast<std::uint16_t>(m_index + 1);
    if (FAILED(OpenItemStream(m_parentStorage, m_name, next, m_writable, &m_stream)))
        return 0;
    m_index = next;
    return 1;
}

KVVirtualInputStream* KVOLE2ItemOfContainer::OpenInputStream()
{
    if (!Reopen())
        return nullptr;
    auto* plain = new KVOLE2InputStream(m_stream);
    if (!plain)
        return nullptr;
    ++m_openStreams;
    return WrapForCharsets(plain);
}

KVVirtualOutputStream* KVOLE2ItemOfContainer::OpenOutputStream()
{
    if (!m_writable) {
        Fail(KVContainerErrorNotWritable);
        return nullptr;
    }
    if (!Reopen())
        return nullptr;
    auto* stream = new KVOLE2OutputStream(m_stream);
    if (!stream)
        return nullptr;
    ++m_openStreams;
    m_modified = KVTrue;
    return stream;
}

void KVOLE2ItemOfContainer::CloseInputStream(KVVirtualInputStream* stream)
{
    if (!stream)
        return;
    delete stream;
    --m_openStreams;
}

void KVOLE2ItemOfContainer::CloseOutputStream(KVVirtualOutputStream* stream)
{
    if (!stream || !m_writable)
        return;
    delete stream;
    --m_openStreams;
}

IStream* KVOLE2ItemOfContainer::WINONLY_GetIStream()
{
    return Reopen() ? m_stream : nullptr;
}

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
