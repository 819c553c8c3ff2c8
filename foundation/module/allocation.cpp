// Every module of the system routes its plain allocations through the foundation library's counted heap, so that a
// block made in one module may be freed in another and the library can tell what was left behind.
#include "foundation/core/memory.h"

#include <new>

void* operator new(std::size_t size)
{
    if (void* block = KVAllocCounted(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return KVAllocCounted(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return KVAllocCounted(size ? size : 1);
}

void operator delete(void* block) noexcept
{
    KVFreeCounted(block);
}

void operator delete[](void* block) noexcept
{
    KVFreeCounted(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    KVFreeCounted(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    KVFreeCounted(block);
}
