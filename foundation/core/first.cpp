#include "foundation/core/first.h"

#include "foundation/core/memory.h"
#include "foundation/core/text/string.h"
#include "platform/win32/win32.h"

namespace {

// Constant-initialised, so that records registered by other libraries during their own start find it ready.
constinit const KVRuntimeClass* g_firstClass = nullptr;

} // namespace

KVRuntimeClass KVFirst::classKVFirst{"KVFirst", sizeof(KVFirst), nullptr, nullptr, nullptr};
static const KVClassInit kvClassInitKVFirst(&KVFirst::classKVFirst);

const KVRuntimeClass* KVRuntimeClass::First()
{
    return g_firstClass;
}

const KVRuntimeClass* KVRuntimeClass::FromName(const KVString& name)
{
    return FromText(name);
}

const KVRuntimeClass* KVRuntimeClass::FromText(const char* name)
{
    for (const KVRuntimeClass* record = g_firstClass; record; record = record->m_nextClass) {
        if (lstrcmpA(record->m_className, name ? name : "") == 0)
            return record;
    }
    return nullptr;
}

KVFirst* KVRuntimeClass::CreateObject() const
{
    return m_createObject ? m_createObject() : nullptr;
}

KVClassInit::KVClassInit(KVRuntimeClass* record)
{
    record->m_nextClass = g_firstClass;
    g_firstClass = record;
}

KVFirst::KVFirst(KVBool carriesErrors) : m_carriesErrors(carriesErrors == KVTrue ? 1 : 0) {}

const KVRuntimeClass* KVFirst::GetRuntimeClass() const
{
    return &classKVFirst;
}

std::int32_t KVFirst::IsKindOf(const KVRuntimeClass* target) const
{
    for (const KVRuntimeClass* record = GetRuntimeClass(); record; record = record->m_baseClass) {
        if (record == target)
            return 1;
    }
    return 0;
}

void KVFirst::SerializeIn(KVArchiveIn&) {}

void KVFirst::SerializeOut(KVArchiveOut&) {}

KVSuccess KVFirst::KVDump(KVVirtualOutputStream&, int)
{
    return 1;
}

void* KVFirst::operator new(std::size_t size) noexcept
{
    return KVHeapAlloc(size);
}

void* KVFirst::operator new(std::size_t, void* where) noexcept
{
    return where;
}

void KVFirst::operator delete(void* block) noexcept
{
    KVHeapFree(block);
}

void KVFirst::operator delete(void*, void*) noexcept {}

bool KVSuccess::Succeeded() const
{
    return m_status == 1;
}

bool KVSuccess::IsStatusTwo() const
{
    return m_status == 2;
}

void KVSuccess::SetSuccess(KVBool on)
{
    m_status = on == KVTrue ? m_status | 1 : 0;
}

void KVSuccess::SetSecondFlag(KVBool on)
{
    m_status = on == KVTrue ? m_status | 2 : 0;
}

void KVSuccess::SetSecondByte(int byte)
{
    const auto status = static_cast<std::uint32_t>(m_status);
    m_status = static_cast<std::int32_t>((status & ~0xFF00u) | (static_cast<std::uint32_t>(byte & 0xFF) << 8));
}

void KVSuccess::SetHighWord(int word)
{
    const auto status = static_cast<std::uint32_t>(m_status);
    m_status = static_cast<std::int32_t>((status & 0xFFFFu) | (static_cast<std::uint32_t>(word & 0xFFFF) << 16));
}

std::uint8_t KVSuccess::GetSecondByte() const
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(m_status) >> 8);
}

std::uint16_t KVSuccess::GetHighWord() const
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(m_status) >> 16);
}

int NormaliseTriState(int value)
{
    return value == 0 || value == 2 ? value : 1;
}

int NormaliseTriStateCopy(int value)
{
    return NormaliseTriState(value);
}
