// The built engine started as the launcher starts it, in runs that end before anything is installed: what a silent
// run leaves in the job-status file, what an interactive one tells the user, and the end message that the launcher
// waits for.
#include "tests/e2e/engine_road.h"
#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"

#include "platform/win32/handles.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>

namespace {

using testing::EngineRun;
using testing::RunEngine;
using testing::StatusFilePath;

// Counts CR LF pairs, not lines of text: "a\r\nb" gives 1, as the unfinished last line has no
// pair.
std::size_t LineCount(const std::string& text)
{
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// A window of the launcher's class that notes the end message and who sent it.
class BroadcastListener {
public:
    BroadcastListener()
    {
        // Registering the same string gives the same message number in every process of the
        // session, so the engine and this window agree on it without a shared constant.
        s_message = RegisterWindowMessageA("Kelvora Setup - Broadcast Message");
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Kelvora Setup - Broadcast Window";
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   windowClass.hInstance, nullptr);
        REQUIRE(m_window);
        // The sender is static and outlives a listener, so it is cleared here; otherwise one noted
        // by an earlier listener would pass for the new run's.
        s_sender.reset();
    }
    BroadcastListener(const BroadcastListener&) = delete;
    ~BroadcastListener() { DestroyWindow(m_window); }

    static std::optional<WPARAM> Sender() { return s_sender; }

private:
    // Runs inside the message loop of RunEngineUntil. A window procedure gets no object pointer,
    // which is why the message number and the sender are static and one listener at a time can be
    // used.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The second test matters when registering failed: s_message is then 0, which is also the
        // number of WM_NULL.
        if (message == s_message && s_message)
            s_sender = wParam;
        return DefWindowProcA(window, message, wParam, lParam);
    }

    static inline UINT s_message = 0;
    static inline std::optional<WPARAM> s_sender;
    HWND m_window = nullptr;
};

} // namespace

TEST_CASE("a silent run that cannot start leaves FAILED in place of an older outcome, and never waits for a box")
{
    testing::ScratchDirectory media;
    const std::string apppath = "-apppath \"" + media.Path() + "\" ";
    // Each row holds the arguments, the CR LF count expected in the status file and a description
    // to look for; with nullptr no description is checked.
    const struct {
        const char* arguments;
        std::size_t lines;
        const char* description;
    } cases[] = {
        {"-lang en -s", 14, nullptr},
        {"-lang xx -s", 20, "Value=\"Cannot load the setup message library\""},
        {"-lang en -s -nosuchoption", 14, nullptr},
        {"-lang en -s -remove", 14, nullptr},
    };
    for (const auto& [arguments, lines, description] : cases) {
        CAPTURE(arguments);
        // An older SUCCESS is planted before each run, so the checks below show that the file was
        // replaced and not added to or left alone.
        testing::WriteBytes(StatusFilePath(), "start component\r\nValue=\"SUCCESS\"\r\n");
        const EngineRun run = RunEngine(apppath + arguments);
        // An exit code means the engine ended by itself. Had it waited for a box, the time limit
        // would have passed and left none.
        REQUIRE(run.exitCode);
        const std::string status = testing::ReadBytes(StatusFilePath());
        CHECK(LineCount(status) == lines);
        CHECK(status.find("Value=\"FAILED\"") != std::string::npos);
        CHECK(status.find("SUCCESS") == std::string::npos);
        if (description)
            CHECK(status.find(description) != std::string::npos);
    }
}

TEST_CASE("the engine tells the launcher that it has ended, also after a failed start")
{
    testing::ScratchDirectory media;
    // The window has to exist before the run starts, since the message is received while RunEngine
    // waits.
    BroadcastListener listener;
    const EngineRun run = RunEngine("-apppath \"" + media.Path() + "\" -lang xx -s");
    REQUIRE(run.exitCode);
    REQUIRE(BroadcastListener::Sender());
    // The end message carries the sender's process id in wParam, which ties it to this run and not
    // to another engine.
    CHECK(*BroadcastListener::Sender() == run.processId);
}

TEST_CASE("an interactive run from media without products says so and ends")
{
    // The scratch directory is left empty, so the engine is pointed at media that hold no product.
    testing::ScratchDirectory media;
    testing::LauncherRun run(testing::BinDirectory() + "\\kitrun.exe", "-apppath \"" + media.Path() + "\" -lang en",
                             media.Path());
    const std::optional<testing::Box> box = run.AnswerBox("engine-no-product");
    REQUIRE(box);
    CHECK(box->title == "Kelvora Setup");
    CHECK(box->text.find("found nothing to install") != std::string::npos);
    CHECK(run.Wait());
}

TEST_CASE("an interactive run asks about a malformed option and ends when the user does not go on")
{
    testing::ScratchDirectory media;
    testing::LauncherRun run(testing::BinDirectory() + "\\kitrun.exe",
                             "-apppath \"" + media.Path() + "\" -lang en -nosuchoption", media.Path());
    const std::optional<testing::Box> box = run.AnswerBox("engine-bad-option", IDCANCEL);
    REQUIRE(box);
    // The option is passed in lower case, but the box is expected to name it in capitals.
    CHECK(box->text.find("-NOSUCHOPTION") != std::string::npos);
    // Without going on there is no further box: the run is skipped.
    CHECK(run.Wait());
}
