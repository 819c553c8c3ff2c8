/*
 * Checks how a trace line travels from KVTrace to the installed channel, and what the result check
 * and the assertion box do. KVTrace first asks the channel whether it wants the line and only then
 * hands over the pieces one by one, closing with an end call. The channel is one global pointer
 * that isn't owned, so a test that sets it must clear it again.
 */
#include "foundation/core/trace.h"

#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>
#include <string>

namespace {

// Writes down every call, and wants lines only when told to.
class RecordingChannel : public KVTraceChannel {
public:
    explicit RecordingChannel(int enabled) : m_enabled(enabled) {}

    int IsEnabled(int module, int subModule, int level) override
    {
        // The three numbers are joined without separators: module 1, submodule 1 and level 2 give
        // "112".
        m_calls += "enabled(" + std::to_string(module) + std::to_string(subModule) + std::to_string(level) + ")";
        return m_enabled;
    }
    void WriteEnd(int, int, int) override { m_calls += "end"; }
    void WriteString(int, int, int, const KVString& text) override { m_calls += "string(" + std::string(text) + ")"; }
    void WriteText(int, int, int, const char* text) override { m_calls += "text(" + std::string(text) + ")"; }
    void WriteValue(int, int, int, long value) override { m_calls += "value(" + std::to_string(value) + ")"; }

    std::string m_calls;

private:
    int m_enabled;
};

void TraceOneLine()
{
    KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Libraries, KVTraceLevel::Warning, "Cannot open ",
            KVString("kvimsgen"), ": ", -7, "\n");
}

} // namespace

TEST_CASE("a trace line reaches only a channel that wants it")
{
    REQUIRE(Get_TraceChannel() == nullptr);
    // With no channel installed the call has to return without doing anything.
    TraceOneLine();

    RecordingChannel refusing(0), wanting(1);
    Set_TraceChannel(&refusing);
    TraceOneLine();
    Set_TraceChannel(&wanting);
    TraceOneLine();
    // Both channels are locals, so the global pointer must be cleared before they go out of scope.
    Set_TraceChannel(nullptr);

    CHECK(refusing.m_calls == "enabled(112)");
    CHECK(wanting.m_calls == "enabled(112)text(Cannot open )string(kvimsgen)text(: )value(-7)text(\n)end");
    KVTraceChannel plain;
    CHECK(plain.IsEnabled(1, 1, 1) == 0);
}

TEST_CASE("a result check hands its result back unchanged")
{
    int value = 0;
    // The first and third calls pass a result equal to the second argument, the others one that
    // differs; value and type come back the same either way.
    CHECK(KVCheckResult(-1, -1, ERROR_ACCESS_DENIED, "fileprim", 10) == -1);
    CHECK(KVCheckResult(7u, 0u, 0, "fileprim", 11) == 7u);
    CHECK(KVCheckResult(INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, 5, "fileprim", 12) == INVALID_HANDLE_VALUE);
    CHECK(KVCheckResult(&value, static_cast<int*>(nullptr), 0, "fileprim", 13) == &value);
}

TEST_CASE("a failed assertion asks whether to go on")
{
    // Answers the box with Yes, so the assertion returns and the test can go on.
    const testing::MessageBoxWatcher boxes(IDYES);
    // 70000 doesn't fit into 16 bits: 70000 - 65536 = 4464.
    KVAssertionFailed("count == 1", "list.cpp", 70000);
    REQUIRE(boxes.Boxes().size() == 1);
    CHECK(boxes.Boxes()[0].title == "KV DEBUG ASSERTION FAILED!");
    // Only the low 16 bits of the line are shown.
    CHECK(boxes.Boxes()[0].text ==
          "KV Assertion Failed For \n\"count == 1\"\nin File: \"list.cpp\"\nat line 4464.\nDo you want to continue?");
}
