#include "foundation/core/libraries/library_entry.h"

#include "foundation/core/libraries/resource_module.h"

namespace {

constexpr int kTextBufferSize = 256;

// One buffer for every entry of the library: a text is copied out before the next read.
char g_text[kTextBufferSize];

HINSTANCE InstanceOf(const KVModuleHandle* holder)
{
    return holder ? holder->GetInstance() : nullptr;
}

} // namespace

KVString KVLibraryEntry::LoadString(int, int)
{
    return KVString();
}

KVResStringEntry::KVResStringEntry(HINSTANCE main, HINSTANCE alternate, int module)
    : m_alternate(alternate), m_main(main), m_module(module)
{
}

KVResStringEntry::KVResStringEntry(HINSTANCE instance, int module, int intoAlternate)
    : m_alternate(intoAlternate ? instance : nullptr), m_main(intoAlternate ? nullptr : instance), m_module(module)
{
}

unsigned KVResStringEntry::ResourceNumber(int id, int module)
{
    return static_cast<unsigned>(id) | static_cast<std::uint16_t>(static_cast<unsigned>(module) << 12);
}

KVString KVResStringEntry::LoadString(int id, int useAlternate)
{
    const HINSTANCE instance = useAlternate ? m_alternate : m_main;
    if (!instance)
        return KVString();
    if (LoadStringA(instance, ResourceNumber(id, m_module), g_text, kTextBufferSize) == 0)
        return KVString();
    return KVString(g_text);
}

KVResStringEntry* CreateResStringEntry(int module, const KVModuleHandle* main, const KVModuleHandle* alternate)
{
    return new KVResStringEntry(InstanceOf(main), InstanceOf(alternate), module);
}

void ResourceStringsInit() {}
