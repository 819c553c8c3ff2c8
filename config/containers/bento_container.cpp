#include "config/containers/bento_container.h"

#include "config/containers/bento_handlers.h"
#include "config/containers/container_streams.h"
#include "config/containers/ole2_container.h"
#include "foundation/core/error.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr char kContainerType[] = "KVContainer";
constexpr char kEmbeddedType[] = "KVEmbeddedContainer";
// Written as two literals, so that the hexadecimal escape does not swallow the letters.
constexpr char kContainerProperty[] = "\xB6"
                                      "CP";
constexpr char kContainerValueType[] = "\xB6"
                                       "CT";
constexpr char kItemProperty[] = "\xB6"
                                 "IP";
constexpr char kItemValueType[] = "\xB6"
                                  "IT";
constexpr char kCharsetItem[] = "\xB9";
constexpr char kNewItemBytes[] = "KV";
constexpr std::uint16_t kUpdateFlags = kCMAppendUpdates;
constexpr std::uint16_t kFirstGeneration = 1;

CMSession g_session = nullptr;

std::uint16_t UseFlags(KVBool writable)
{
    return writable ? kUpdateFlags : static_cast<std::uint16_t>(kCMReadOnly);
}

std::string Joined(const KVString& name, const char* suffix)
{
    return std::string(static_cast<const char*>(name)) + suffix;
}

// The property and the type of a sub-container's or an item's name.
void RegisterNames(CMContainer container, const KVString& name, bool isContainer, CMProperty& property, CMType& type)
{
    property = CMRegisterProperty(container, Joined(name, isContainer ? kContainerProperty : kItemProperty).c_str());
    type = CMRegisterType(container, Joined(name, isContainer ? kContainerValueType : kItemValueType).c_str());
}

// The n-th object with the property, from 1, as a new handle; null when there are fewer.
CMObject NthObject(CMContainer container, CMProperty property, std::uint16_t n)
{
    CMObject object = nullptr;
    for (std::uint16_t i = 0; i < n; ++i) {
        CMObject next = CMGetNextObjectWithProperty(container, object, property);
        if (object)
            CMReleaseObject(object);
        object = next;
        if (!object)
            return nullptr;
    }
    return object;
}

// A stream of the kind over the object's value, which passes to it.
template <typename Stream>
Stream* NewValueStream(CMObject object, CMProperty property, CMType type)
{
    CMValue value = CMUseValue(object, property, type);
    if (!value) {
        (void)BentoFailed();
        return nullptr;
    }
    auto* stream = new Stream(value);
    if (!stream)
        CMReleaseValue(value);
    return stream;
}

} // namespace

CMSession GetBentoSession()
{
    if (g_session)
        return g_session;
    Get_KVBentoError();
    g_session = CMStartSession(KVsessionRoutinesMetahandler);
    if (g_session && (!CMSetMetaHandler(g_session, kContainerType, KVcontainerMetahandler) ||
                      !CMSetMetaHandler(g_session, kEmbeddedType, CMEmbeddedMetaHandler))) {
        CMEndSession(g_session);
        g_session = nullptr;
    }
    (void)BentoFailed();
    return g_session;
}

void EndBentoSession()
{
    if (g_session)
        CMEndSession(g_session);
    g_session = nullptr;
}

bool BentoFailed()
{
    KVFirst* source = Get_KVBentoError();
    if (!source || source->GetErrorCode() == KVError::kNoError)
        return false;
    while (source->GetErrorCode() != KVError::kNoError)
        source->RemoveError();
    return true;
}

// ---- Containers ----

KVBentoContainer::KVBentoContainer(const KVFileDescriptor* file, OpenModeForContainer mode, KVBool charsets)
    : KVFormatContainer(file, mode, charsets)
{
    m_currentType = m_targetType = KVContainerBento;
    if (m_failed)
        return;
    const bool exists = StorageExists();
    if (!exists && mode == KVModeReadOnlyInPlace) {
        m_failed = KVTrue;
        Fail(KVContainerErrorOpen);
        return;
    }
    CMSession session = GetBentoSession();
    const CMRefCon ref = session ? KVcreateRefConForMyHandlers(session, StoragePath(), nullptr) : nullptr;
    if (!ref) {
        m_failed = KVTrue;
        Fail(KVContainerErrorGeneral);
        return;
    }
    (void)BentoFailed();
    m_bento = exists ? CMOpenContainer(session, ref, kContainerType, UseFlags(m_writable))
                     : CMOpenNewContainer(session, ref, kContainerType, kUpdateFlags, kFirstGeneration);
    if (BentoFailed() || !m_bento) {
        if (m_bento)
            CMAbortContainer(m_bento);
        m_bento = nullptr;
        m_failed = KVTrue;
        Fail(exists ? KVContainerErrorOpen : KVContainerErrorCreate);
        return;
    }
    if (exists && !ReadCharsetItem()) {
        m_failed = KVTrue;
        Fail(KVContainerErrorForeignContainer);
        return;
    }
    if (!exists)
        m_modified = KVTrue;
    m_index = 1;
}

KVBentoContainer::KVBentoContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                                   KVContainer* parent, CMObject object, CMValue value, bool isNew)
    : KVFormatContainer(writable, name, count, index, parent), m_object(object), m_value(value)
{
    m_currentType = m_targetType = KVContainerBento;
    RegisterNames(static_cast<KVBentoContainer*>(parent)->m_bento, name, true, m_property, m_type);
    if (!OpenEmbedded(isNew))
        m_failed = KVTrue;
}

KVBentoContainer::~KVBentoContainer()
{
    if (!CloseStorage())
        SetWriteFailed();
}

KVSuccess KVBentoContainer::OpenEmbedded(bool isNew)
{
    CMSession session = GetBentoSession();
    const CMRefCon ref = session && m_value ? CMCreateRefConForEmbedded(m_value) : nullptr;
    if (!ref) {
        (void)BentoFailed();
        return Fail(KVContainerErrorGeneral);
    }
    m_bento = isNew ? CMOpenNewContainer(session, ref, kEmbeddedType, kUpdateFlags, kFirstGeneration)
                    : CMOpenContainer(session, ref, kEmbeddedType, UseFlags(m_writable));
    if (BentoFailed() || !m_bento) {
        if (m_bento)
            CMAbortContainer(m_bento);
        m_bento = nullptr;
        return Fail(isNew ? KVContainerErrorCreate : KVContainerErrorOpen);
    }
    return 1;
}

bool KVBentoContainer::CloseStorage()
{
    bool written = true;
    if (m_bento) {
        if (m_writable && m_modified)
            written = WriteCharsetItem() == 1;
        written = CMCloseContainer(m_bento) && written;
        if (BentoFailed())
            written = false;
        m_bento = nullptr;
    }
    if (m_value)
        CMReleaseValue(m_value);
    if (m_object)
        CMReleaseObject(m_object);
    m_value = nullptr;
    m_object = nullptr;
    m_property = nullptr;
    m_type = nullptr;
    return written;
}

KVSuccess KVBentoContainer::ReadCharsetItem()
{
    CMProperty property = nullptr;
    CMType type = nullptr;
    RegisterNames(m_bento, KVString(kCharsetItem), false, property, type);
    CMObject object = property && type ? CMGetNextObjectWithProperty(m_bento, nullptr, property) : nullptr;
    CMValue value = object ? CMUseValue(object, property, type) : nullptr;
    if (object)
        CMReleaseObject(object);
    if (!value) {
        (void)BentoFailed();
        return 0;
    }
    KVBentoInputStream stream(value);
    const KVSuccess read = ReadCharsetHeader(stream);
    (void)BentoFailed();
    return read;
}

KVSuccess KVBentoContainer::WriteCharsetItem()
{
    CMProperty property = nullptr;
    CMType type = nullptr;
    RegisterNames(m_bento, KVString(kCharsetItem), false, property, type);
    if (!property || !type)
        return 0;
    CMObject object = CMGetNextObjectWithProperty(m_bento, nullptr, property);
    if (!object)
        object = CMNewObject(m_bento);
    CMValue value = nullptr;
    if (object) {
        value = CMUseValue(object, property, type);
        if (!value)
            value = CMNewValue(object, property, type);
        CMReleaseObject(object);
    }
    if (!value)
        return 0;
    KVBentoOutputStream stream(value);
    return WriteCharsetHeader(stream) == 1 && stream.GetState() == KVVirtualStream::Good ? 1 : 0;
}

KVSuccess KVBentoContainer::Reopen()
{
    if (m_bento)
        return 1;
    CMSession session = GetBentoSession();
    if (!session)
        return Fail(KVContainerErrorOpen);
    if (!m_parent) {
        const CMRefCon ref = KVcreateRefConForMyHandlers(session, StoragePath(), nullptr);
        if (!ref)
            return Fail(KVContainerErrorGeneral);
        m_bento = CMOpenContainer(session, ref, kContainerType, UseFlags(m_writable));
        if (BentoFailed() || !m_bento) {
            if (m_bento)
                CMAbortContainer(m_bento);
            m_bento = nullptr;
            return Fail(KVContainerErrorOpen);
        }
        return 1;
    }
    if (!m_parent->Reopen())
        return 0;
    if (!UseElementValue(m_index))
        return Fail(KVContainerErrorOpen);
    return OpenEmbedded(false);
}

bool KVBentoContainer::UseElementValue(std::uint16_t number)
{
    CMContainer outer = static_cast<KVBentoContainer*>(m_parent)->m_bento;
    RegisterNames(outer, m_name, true, m_property, m_type);
    if (m_object)
        CMReleaseObject(m_object);
    m_object = m_property ? NthObject(outer, m_property, number) : nullptr;
    m_value = m_object && m_type ? CMUseValue(m_object, m_property, m_type) : nullptr;
    if (!m_value) {
        (void)BentoFailed();
        return false;
    }
    return true;
}

KVSuccess KVBentoContainer::OpenSibling(std::uint16_t number)
{
    if (!UseElementValue(number))
        return 0;
    return OpenEmbedded(false);
}

std::uint16_t KVBentoContainer::CountObjects(CMProperty property)
{
    std::uint16_t count = 0;
    for (CMObject object = CMGetNextObjectWithProperty(m_bento, nullptr, property); object;) {
        ++count;
        CMObject next = CMGetNextObjectWithProperty(m_bento, object, property);
        CMReleaseObject(object);
        object = next;
    }
    return count;
}

KVSuccess KVBentoContainer::NewElementValue(const KVString& name, bool container, std::uint16_t& number,
                                            CMObject& object, CMValue& value)
{
    if (!m_writable)
        return Fail(KVContainerErrorNotWritable);
    if (!Reopen())
        return 0;
    CMProperty property = nullptr;
    CMType type = nullptr;
    RegisterNames(m_bento, name, container, property, type);
    const std::uint16_t count = property ? CountObjects(property) : 0;
    number = static_cast<std::uint16_t>(count + 1);
    // The same names as a compound file, so that every tree converts both ways.
    if (!property || !type || count == 0xFFFF || !IsValidElementName(name, number)) {
        (void)BentoFailed();
        return Fail(KVContainerErrorBadName);
    }
    object = CMNewObject(m_bento);
    value = object ? CMNewValue(object, property, type) : nullptr;
    if (!value) {
        if (object)
            CMDeleteObject(object);
        (void)BentoFailed();
        return Fail(KVContainerErrorGeneral);
    }
    return 1;
}

KVContainer* KVBentoContainer::CreateContainer(const KVString& name)
{
    std::uint16_t number = 0;
    CMObject object = nullptr;
    CMValue value = nullptr;
    if (!NewElementValue(name, true, number, object, value))
        return nullptr;
    auto* child = new KVBentoContainer(m_writable, name, number, number, this, object, value, true);
    if (!child || child->IsFailed()) {
        delete child;
        Fail(KVContainerErrorGeneral);
        return nullptr;
    }
    m_modified = KVTrue;
    child->m_modified = KVTrue;
    return child;
}

KVItemOfContainer* KVBentoContainer::CreateItem(const KVString& name)
{
    std::uint16_t number = 0;
    CMObject object = nullptr;
    CMValue value = nullptr;
    if (!NewElementValue(name, false, number, object, value))
        return nullptr;
    // The value exists before its first write.
    if (!CMWriteValueData(value, kNewItemBytes, 0, 2)) {
        CMReleaseValue(value);
        CMDeleteObject(object);
        (void)BentoFailed();
        Fail(KVContainerErrorGeneral);
        return nullptr;
    }
    CMReleaseValue(value);
    auto* item = new KVBentoItemOfContainer(m_writable, name, number, number, this, object);
    if (!item) {
        CMReleaseObject(object);
        return nullptr;
    }
    m_modified = KVTrue;
    return item;
}

KVContainer* KVBentoContainer::OpenContainer(const KVString& name)
{
    if (name.GetLength() == 0 || !Reopen())
        return nullptr;
    CMProperty property = nullptr;
    CMType type = nullptr;
    RegisterNames(m_bento, name, true, property, type);
    const std::uint16_t count = property ? CountObjects(property) : 0;
    CMObject object = count && type ? NthObject(m_bento, property, 1) : nullptr;
    CMValue value = object ? CMUseValue(object, property, type) : nullptr;
    if (!value) {
        if (object)
            CMReleaseObject(object);
        (void)BentoFailed();
        return nullptr;
    }
    auto* child = new KVBentoContainer(m_writable, name, count, 1, this, object, value, false);
    if (!child)
        return nullptr;
    if (child->IsFailed() || !child->ReadCharsetItem()) {
        child->m_modified = KVFalse;
        delete child;
        Fail(KVContainerErrorForeignContainer);
        return nullptr;
    }
    return child;
}

KVItemOfContainer* KVBentoContainer::OpenItem(const KVString& name)
{
    if (name.GetLength() == 0 || !Reopen())
        return nullptr;
    CMProperty property = CMRegisterProperty(m_bento, Joined(name, kItemProperty).c_str());
    const std::uint16_t count = property ? CountObjects(property) : 0;
    CMObject object = count ? NthObject(m_bento, property, 1) : nullptr;
    if (!object) {
        (void)BentoFailed();
        return nullptr;
    }
    auto* item = new KVBentoItemOfContainer(m_writable, name, count, 1, this, object);
    if (!item)
        CMReleaseObject(object);
    return item;
}

void KVBentoContainer::ShiftDown(const KVString& name, std::uint16_t index, bool containers)
{
    const auto shift = [&](auto* child) {
        if (std::strcmp(child->GetName(), name) != 0)
            return;
        const std::uint16_t at = child->GetIndex();
        const std::uint16_t count = child->GetCount();
        child->Renumber(at > index ? static_cast<std::uint16_t>(at - 1) : at,
                        count > 0 ? static_cast<std::uint16_t>(count - 1) : 0);
    };
    if (containers) {
        for (KVPosition at = m_containers.GetHeadPosition(); at;)
            shift(static_cast<KVBentoContainer*>(m_containers.GetNext(at)));
    } else {
        for (KVPosition at = m_items.GetHeadPosition(); at;)
            shift(static_cast<KVBentoItemOfContainer*>(m_items.GetNext(at)));
    }
}

KVSuccess KVBentoContainer::Delete(KVItemOfContainer* item)
{
    if (!CanDelete(item))
        return 0;
    auto* bentoItem = static_cast<KVBentoItemOfContainer*>(item);
    if (!bentoItem->Reopen())
        return Fail(KVContainerErrorGeneral);
    const KVString name = item->GetName();
    const std::uint16_t index = item->GetIndex();
    CMObject object = bentoItem->TakeObject();
    delete item;
    if (!CMDeleteObject(object)) {
        (void)BentoFailed();
        return Fail(KVContainerErrorGeneral);
    }
    ShiftDown(name, index, false);
    m_modified = KVTrue;
    return 1;
}

KVSuccess KVBentoContainer::Delete(KVContainer* container)
{
    if (!CanDelete(container))
        return 0;
    auto* child = static_cast<KVBentoContainer*>(container);
    if (!child->Reopen())
        return Fail(KVContainerErrorGeneral);
    const KVString name = child->GetName();
    const std::uint16_t index = child->GetIndex();
    // Nothing of the child is written any more: its object goes with everything in it.
    CMObject object = std::exchange(child->m_object, nullptr);
    CMAbortContainer(std::exchange(child->m_bento, nullptr));
    child->m_modified = KVFalse;
    delete child;
    if (!CMDeleteObject(object)) {
        (void)BentoFailed();
        return Fail(KVContainerErrorGeneral);
    }
    ShiftDown(name, index, true);
    m_modified = KVTrue;
    return 1;
}

KVSuccess KVBentoContainer::ListNames(bool containers, KVListKVString* names, std::uint16_t& count)
{
    count = 0;
    if (!Reopen())
        return 0;
    const char* suffix = containers ? kContainerProperty : kItemProperty;
    const std::size_t suffixLength = std::strlen(suffix);
    for (CMProperty property = CMGetNextProperty(m_bento, nullptr); property;
         property = CMGetNextProperty(m_bento, property)) {
        const char* global = CMGetGlobalName(property);
        const std::size_t length = global ? std::strlen(global) : 0;
        if (length <= suffixLength || std::memcmp(global + length - suffixLength, suffix, suffixLength) != 0)
            continue;
        const std::string name(global, length - suffixLength);
        if (name == kCharsetItem)
            continue;
        // A name whose objects were all deleted is gone.
        CMObject object = CMGetNextObjectWithProperty(m_bento, nullptr, property);
        if (!object)
            continue;
        CMReleaseObject(object);
        ++count;
        if (names)
            names->AddTail(KVString(name.c_str()));
    }
    (void)BentoFailed();
    return 1;
}

// ---- Items ----

KVBentoItemOfContainer::KVBentoItemOfContainer(KVBool writable, const KVString& name, std::uint16_t count,
                                               std::uint16_t index, KVContainer* parent, CMObject object)
    : KVFormatItemOfContainer(writable, name, count, index, parent), m_object(object)
{
    RegisterNames(static_cast<KVBentoContainer*>(parent)->GetBento(), name, false, m_property, m_type);
}

KVBentoItemOfContainer::~KVBentoItemOfContainer()
{
    if (m_object)
        CMReleaseObject(m_object);
}

CMObject KVBentoItemOfContainer::TakeObject()
{
    return std::exchange(m_object, nullptr);
}

KVSuccess KVBentoItemOfContainer::OpenElement(std::uint16_t number)
{
    CMContainer outer = static_cast<KVBentoContainer*>(m_parent)->GetBento();
    RegisterNames(outer, m_name, false, m_property, m_type);
    m_object = m_property ? NthObject(outer, m_property, number) : nullptr;
    if (!m_object) {
        (void)BentoFailed();
        return 0;
    }
    return 1;
}

KVVirtualInputStream* KVBentoItemOfContainer::NewInputStream()
{
    return NewValueStream<KVBentoInputStream>(m_object, m_property, m_type);
}

KVVirtualOutputStream* KVBentoItemOfContainer::NewOutputStream()
{
    return NewValueStream<KVBentoOutputStream>(m_object, m_property, m_type);
}

void KVBentoItemOfContainer::StreamClosed()
{
    (void)BentoFailed();
}

void KVBentoItemOfContainer::Flush()
{
    if (m_object)
        CMReleaseObject(m_object);
    m_object = nullptr;
    m_property = nullptr;
    m_type = nullptr;
    KVItemOfContainer::Flush();
}
