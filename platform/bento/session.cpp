/*
 * Starts and ends sessions and sends their memory and error reports through the routines that the
 * caller's metahandler supplies. CMStartSession fetches the three routines, builds the session in
 * a block from the alloc routine, and lets the session's own collections draw on the same routines
 * through SessionMemory. CMEndSession undoes this in reverse: containers first, then the
 * collections, then the block itself.
 */
#include "platform/bento/session_data.h"

#include <cstddef>
#include <new>

namespace bento {

void* SessionMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    // The alloc routine is told only a size, so stricter alignments are refused, as are sizes that
    // the cast to CMSize would cut short.
    if (alignment > alignof(std::max_align_t) || bytes > CMSize(-1))
        throw std::bad_alloc();
    if (void* block = Allocate(static_cast<CMSize>(bytes)))
        return block;
    throw std::bad_alloc();
}

void SessionMemory::do_deallocate(void* block, std::size_t, std::size_t)
{
    Free(block);
}

} // namespace bento

CMSessionData::CMSessionData(CMErrorHandler reportRoutine, CMAllocHandler alloc, CMFreeHandler free)
    : memory(alloc, free), report(reportRoutine)
{
}

void CMSessionData::Report(CMError number, const char* first, const char* second) const
{
    first = first ? first : "";
    second = second ? second : "";
    // The report routine is variadic and cannot see how many texts arrive, so the call is chosen
    // to match the message.
    switch (bento::MessageTextCount(number)) {
    case 0:
        report(number);
        break;
    case 1:
        report(number, first);
        break;
    default:
        report(number, first, second);
        break;
    }
}

CMSession CMStartSession(CMMetaHandler sessionRoutines)
{
    if (!sessionRoutines)
        return nullptr;
    const auto report = reinterpret_cast<CMErrorHandler>(sessionRoutines(nullptr, kCMReportErrorOp));
    const auto alloc = reinterpret_cast<CMAllocHandler>(sessionRoutines(nullptr, kCMAllocMemoryOp));
    const auto free = reinterpret_cast<CMFreeHandler>(sessionRoutines(nullptr, kCMFreeMemoryOp));
    // Without a report routine there is no way to tell of a failure, so this one ends in null
    // alone. The other failures below are reported.
    if (!report)
        return nullptr;
    if (!alloc || !free) {
        // When both routines are missing, the alloc routine is the one named.
        report(CMError::NoSessionRoutine, alloc ? kCMFreeMemoryOp : kCMAllocMemoryOp);
        return nullptr;
    }
    void* block = alloc(sizeof(CMSessionData));
    if (!block) {
        report(CMError::NoMemory);
        return nullptr;
    }
    return new (block) CMSessionData(report, alloc, free);
}

void CMEndSession(CMSession session)
{
    if (!session)
        return;
    // Going from the back ends embedded containers before those that hold them. The loop relies on
    // each abort taking its container off the list.
    while (!session->open.empty())
        CMAbortContainer(session->open.back());
    // The routines outlive the session that holds them.
    bento::SessionMemory routines = session->memory;
    // The destructor must run before the block is freed, because the collections give back their
    // memory through the session's own member.
    session->~CMSessionData();
    routines.Free(session);
}

bool CMSetMetaHandler(CMSession session, const char* typeName, CMMetaHandler metaHandler)
{
    if (!session)
        return false;
    if (!typeName || !*typeName) {
        session->Report(CMError::NullArgument, "CMSetMetaHandler");
        return false;
    }
    return session->Guarded(false, [&] {
        // A name registered twice keeps the later metahandler. A null one removes the entry, and
        // removing a name that is not there still succeeds.
        if (metaHandler)
            session->metaHandlers.insert_or_assign(std::pmr::string(typeName, &session->memory), metaHandler);
        else if (const auto found = session->metaHandlers.find(std::string_view(typeName));
                 found != session->metaHandlers.end())
            session->metaHandlers.erase(found);
        return true;
    });
}

void* CMMalloc(CMSession session, CMSize size)
{
    if (!session)
        return nullptr;
    // A size of 0 asks the routine for 1 byte, so null here means a refusal.
    void* block = session->memory.Allocate(size);
    if (!block)
        session->Report(CMError::NoMemory);
    return block;
}

void CMFree(CMSession session, void* block)
{
    if (session && block)
        session->memory.Free(block);
}

void CMReportHandlerError(CMSession session, const char* text)
{
    if (session)
        session->Report(CMError::HandlerFailed, text);
}
