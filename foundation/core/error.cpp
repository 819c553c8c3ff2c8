#include "foundation/core/error.h"

#include "foundation/core/first.h"
#include "foundation/core/libraries/library_entry.h"
#include "foundation/core/libraries/provider_registry.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/debug_trace.h"

#include <new>

namespace {

constexpr unsigned short kProcessCapacity = 20;

constinit KVProcessSlot<KVErrorList> g_errorList;

} // namespace

KVString* KVUnknownErrorText = nullptr;

KVErrorList* Get_ErrorList()
{
    return g_errorList.Get();
}

void Set_ErrorList(KVErrorList* list)
{
    g_errorList.Set(list);
}

// ---- KVError ----

KVError::KVError(const KVFirst* source, std::int32_t code, std::uintptr_t providerKey)
    : m_source(source), m_code(code), m_providerKey(providerKey)
{
    if (KVErrorList* list = Get_ErrorList())
        list->AddHead(this);
}

KVError::KVError(const KVFirst* source, const KVError& other) : KVError(source, other.m_code, other.m_providerKey) {}

KVError::~KVError()
{
    if (KVErrorList* list = Get_ErrorList())
        list->Remove(this);
}

KVString KVError::GetErrorText(int module)
{
    KVProviderRegistry* registry = Get_ProviderRegistry();
    if (m_providerKey == 0 || !registry)
        return {};
    // Provider keys are registered as ints.
    const int key = static_cast<int>(m_providerKey);
    KVLibraryEntry* entry = registry->GetLibraryEntry(key, module);
    if (!entry)
        return {};
    KVString text = entry->LoadString(m_code, 1);
    registry->ReleaseLibraryEntry(key, entry);
    return text;
}

void* KVError::operator new(std::size_t size) noexcept
{
    return KVAllocCounted(size);
}

void KVError::operator delete(void* block) noexcept
{
    KVFreeCounted(block);
}

// ---- KVErrorText ----

KVErrorText::KVErrorText(const KVFirst* source, const KVString& text) : KVError(source, kOwnText, 0), m_text(text) {}

KVErrorText::~KVErrorText() = default;

KVString KVErrorText::GetErrorText(int)
{
    return m_text;
}

void KVErrorText::SetErrorText(const KVString& text)
{
    m_text = text;
}

// ---- KVErrorList ----

KVErrorList::KVErrorList(unsigned short capacity) : m_capacity(capacity) {}

KVErrorList::~KVErrorList()
{
    DeleteAll();
}

KVPosition KVErrorList::AddHead(KVError* error)
{
    // The oldest entry is unlinked before it is deleted, so that its destructor finds nothing to take out.
    while (GetCount() >= m_capacity && GetTail())
        delete static_cast<KVError*>(RemoveTail());
    return KVListLPVoid::AddHead(error);
}

void KVErrorList::Remove(KVError* error)
{
    if (KVPosition position = Find(error))
        RemoveAt(position);
}

KVError* KVErrorList::FindError(const KVFirst* source) const
{
    for (KVPosition position = GetHeadPosition(); position;) {
        auto* error = static_cast<KVError*>(GetNext(position));
        if (error && error->GetObject() == source)
            return error;
    }
    return nullptr;
}

std::int32_t KVErrorList::GetErrorCode(const KVFirst* source) const
{
    const KVError* error = FindError(source);
    return error ? error->GetCode() : KVError::kNoError;
}

void KVErrorList::RemoveError(const KVFirst* source)
{
    if (KVError* error = FindError(source))
        DeleteError(error);
}

void KVErrorList::DeleteError(KVError* error)
{
    Remove(error);
    delete error;
}

void KVErrorList::DeleteHead()
{
    delete static_cast<KVError*>(RemoveHead());
}

void KVErrorList::DeleteAll()
{
    // Each entry leaves the list before it is destroyed, so that it does not look for itself in it.
    while (!IsEmpty())
        DeleteHead();
    RemoveAll();
}

// ---- the attached errors of every instance ----

KVFirst::~KVFirst()
{
    if (!m_carriesErrors)
        return;
    if (KVErrorList* list = Get_ErrorList()) {
        while (KVError* error = list->FindError(this))
            list->DeleteError(error);
    }
}

void KVFirst::RemoveError()
{
    if (KVErrorList* list = Get_ErrorList())
        list->RemoveError(this);
}

std::int32_t KVFirst::GetErrorCode() const
{
    const KVErrorList* list = Get_ErrorList();
    return list ? list->GetErrorCode(this) : KVError::kNoError;
}

KVError* KVFirst::GetError() const
{
    const KVErrorList* list = Get_ErrorList();
    return list ? list->FindError(this) : nullptr;
}

// ---- start and stop ----

KVSuccess ErrorInitialisations()
{
    Set_ErrorList(new KVErrorList(kProcessCapacity));
    if (!Get_ErrorList())
        return 0;
    if (!KVUnknownErrorText && !(KVUnknownErrorText = new (std::nothrow) KVString("Unknown Error")))
        return 0;
    Set_DebugTrace(new KVDebugTrace);
    return Get_DebugTrace() ? 1 : 0;
}

void ErrorRelease()
{
    delete KVUnknownErrorText;
    KVUnknownErrorText = nullptr;
    // The slot is cleared first: the list's own destructor asks the process's list for errors of the list itself.
    if (KVErrorList* list = Get_ErrorList()) {
        Set_ErrorList(nullptr);
        delete list;
    }
    Set_ErrorList(nullptr);
}
