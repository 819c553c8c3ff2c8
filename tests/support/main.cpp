#include "platform/win32/win32.h"

#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <cstdio>
#include <iterator>

namespace {

// Says where a crash happened, as offsets into each module that addr2line understands with "-j .text".
LONG WINAPI PrintCrashSite(EXCEPTION_POINTERS* exception)
{
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_ILLEGAL_INSTRUCTION)
        return EXCEPTION_CONTINUE_SEARCH;

    constexpr unsigned kTextSectionStart = 0x1000;
    void* frames[16];
    for (int i = 0, count = CaptureStackBackTrace(1, std::size(frames), frames, nullptr); i < count; ++i) {
        MEMORY_BASIC_INFORMATION region{};
        char module[MAX_PATH] = "";
        VirtualQuery(frames[i], &region, sizeof region);
        GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), module, MAX_PATH);
        const auto offset = static_cast<char*>(frames[i]) - static_cast<char*>(region.AllocationBase);
        std::printf("fault in %s 0x%x\n", module, static_cast<unsigned>(offset) - kTextSectionStart);
    }
    std::fflush(stdout);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

int main(int argc, char** argv)
{
    AddVectoredExceptionHandler(0, PrintCrashSite);
    doctest::Context context(argc, argv);
    context.setOption("no-intro", true);
    const int result = context.run();
    if (context.shouldExit())
        return result;

    if (!HeapValidate(GetProcessHeap(), 0, nullptr)) {
        std::puts("The heap is damaged.");
        return 1;
    }
    // A filter that matches nothing must not pass for a success.
    return doctest::detail::g_cs->numTestCasesPassingFilters == 0 ? 1 : result;
}
