/*
 * Runs the doctest cases with a crash reporter installed first, then turns a damaged heap or an
 * empty selection into a failure. The selection count reaches main through a listener that stores
 * it in a global when the run ends.
 */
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
    // A vectored handler sees each exception before any catch block does, even ordinary C++
    // throws, so the rest pass in silence.
    if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_ILLEGAL_INSTRUCTION)
        return EXCEPTION_CONTINUE_SEARCH;

    constexpr unsigned kTextSectionStart = 0x1000;
    void* frames[16];
    // Skips one frame, this handler's own.
    for (int i = 0, count = CaptureStackBackTrace(1, std::size(frames), frames, nullptr); i < count; ++i) {
        MEMORY_BASIC_INFORMATION region{};
        char module[MAX_PATH] = "";
        VirtualQuery(frames[i], &region, sizeof region);
        // For code in a loaded module the allocation base is also its module handle.
        GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), module, MAX_PATH);
        const auto offset = static_cast<char*>(frames[i]) - static_cast<char*>(region.AllocationBase);
        // An address 0x1234 above the module's base is printed as 0x234, counted from the start of
        // the section.
        std::printf("fault in %s 0x%x\n", module, static_cast<unsigned>(offset) - kTextSectionStart);
    }
    // The process may die right after this, and buffered output with it.
    std::fflush(stdout);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Remembers how many test cases the filters let through; the context forgets it when the run ends.
int g_selectedTestCases = 0;

// The interface is abstract, so each callback needs a body, though only the end of the run matters
// here.
struct SelectionCounter : doctest::IReporter {
    explicit SelectionCounter(const doctest::ContextOptions&) {}
    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats& stats) override
    {
        g_selectedTestCases = static_cast<int>(stats.numTestCasesPassingFilters);
    }
    void test_case_start(const doctest::TestCaseData&) override {}
    void test_case_reenter(const doctest::TestCaseData&) override {}
    void test_case_end(const doctest::CurrentTestCaseStats&) override {}
    void test_case_exception(const doctest::TestCaseException&) override {}
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData&) override {}
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};

} // namespace

DOCTEST_REGISTER_LISTENER("selection", 0, SelectionCounter);

int main(int argc, char** argv)
{
    AddVectoredExceptionHandler(0, PrintCrashSite);
    doctest::Context context(argc, argv);
    context.setOption("no-intro", true);
    const int result = context.run();
    // Set for runs that only answer a query, such as listing the test cases; the checks below
    // would wrongly fail them.
    if (context.shouldExit())
        return result;

    // A null block checks the whole heap, so damage fails the run even if each test passed.
    if (!HeapValidate(GetProcessHeap(), 0, nullptr)) {
        std::puts("The heap is damaged.");
        return 1;
    }
    // A filter that matches nothing must not pass for a success.
    return g_selectedTestCases == 0 ? 1 : result;
}
