// Drives the built launcher from media laid out in a scratch directory, with the stand-in engine of the tests in
// place of the real one unless a test asks for it, and looks at the boxes, processes and files that it leaves.
#pragma once

#include "platform/win32/handles.h"
#include "tests/support/disk.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing {

// Media in a directory with blanks: the launcher, its message file, and the engine's files compressed.
class LauncherMedia {
public:
    explicit LauncherMedia(const ScratchDirectory& scratch);

    // Puts the real engine, compressed as well, in place of the stand-in, and the sample product beside it.
    void UseRealEngineAndSample() const;
    // The real engine alone, for media whose products a test lays out itself.
    void UseRealEngine() const;

    const std::string& Directory() const { return m_directory; }
    std::string operator/(const std::string& name) const { return m_directory + '\\' + name; }
    // The size of a file that the engine's files were compressed from.
    static std::size_t PlainSize(const std::string& name);

private:
    std::string m_directory;
};

struct Box {
    std::string title, text;
};

// A started launcher; the process is ended when it has not ended by itself.
class LauncherRun {
public:
    LauncherRun(const std::string& program, const std::string& arguments, const std::string& currentDirectory);
    LauncherRun(const LauncherRun&) = delete;
    ~LauncherRun();

    // The next message box of the launcher, read, shown on the screenshot of the given name and answered.
    std::optional<Box> AnswerBox(const std::string& screenshot, int answer = IDOK);
    // The exit code, or none when the launcher did not end in time.
    std::optional<DWORD> Wait();

private:
    UniqueHandle m_process;
    DWORD m_processId = 0;
};

// Waits by polling until the condition holds, at most the given time; says whether it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = 120000);
// The processes of a program file name, such as "kitrun.exe".
std::vector<DWORD> ProcessesNamed(const std::string& name);
// True when no launcher or engine process is left.
bool NoLauncherLeft();

} // namespace testing
