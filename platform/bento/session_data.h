// What a session holds: its routines, the memory that they give, the metahandlers by container type and the
// containers now open.
#pragma once

#include "platform/bento/bento.h"

#include <exception>
#include <functional>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bento {

// Memory from the session's routines for the library's own collections; a refusal becomes std::bad_alloc, which no
// call lets out.
class SessionMemory : public std::pmr::memory_resource {
public:
    SessionMemory(CMAllocHandler alloc, CMFreeHandler free) : m_alloc(alloc), m_free(free) {}

    void* Allocate(CMSize size) { return m_alloc(size ? size : 1); }
    void Free(void* block) { m_free(block); }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

    CMAllocHandler m_alloc;
    CMFreeHandler m_free;
};

template <typename Type, typename... Arguments>
Type* New(std::pmr::memory_resource* memory, Arguments&&... arguments)
{
    return std::pmr::polymorphic_allocator<Type>(memory).template new_object<Type>(
        std::forward<Arguments>(arguments)...);
}

template <typename Type>
void Delete(std::pmr::memory_resource* memory, Type* instance)
{
    if (instance)
        std::pmr::polymorphic_allocator<Type>(memory).delete_object(instance);
}

// How many texts the message of an error number takes.
int MessageTextCount(CMError number);

} // namespace bento

struct CMSessionData {
    CMSessionData(CMErrorHandler report, CMAllocHandler alloc, CMFreeHandler free);

    // Passes exactly as many texts as the message of the number takes; a null text is passed as an empty one.
    void Report(CMError number, const char* first = nullptr, const char* second = nullptr) const;

    // Runs a call, reporting a lack of memory as the call's failure.
    template <typename Result, typename Body>
    Result Guarded(Result failure, Body&& body) noexcept
    {
        try {
            return std::invoke(std::forward<Body>(body));
        } catch (const std::exception&) {
            Report(CMError::NoMemory);
            return failure;
        }
    }

    bento::SessionMemory memory;
    CMErrorHandler report;
    std::pmr::map<std::pmr::string, CMMetaHandler, std::less<>> metaHandlers{&memory};
    // In the order of their opening, so that embedded containers come after the containers that hold them.
    std::pmr::vector<CMContainer> open{&memory};
};
