#include "bootstrap/command_line.h"
#include "bootstrap/message_file.h"
#include "bootstrap/setup_state.h"
#include "tests/bootstrap/fake_win16_system.h"
#include "tests/support/disk.h"
#include "tests/support/mutator.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <string>

namespace {

std::string SourceFile(const char* name)
{
    char source[MAX_PATH] = "";
    GetEnvironmentVariableA("KV_SOURCE_DIR", source, MAX_PATH);
    std::string path = source;
    std::replace(path.begin(), path.end(), '/', '\\');
    return testing::ReadBytes((path.empty() || path.front() == '\\' ? "Z:" + path : path) + "\\" + name);
}

} // namespace

TEST_CASE("damaged message files load or fail without harm")
{
    ResetSetupState();
    testing::FakeWin16System system;
    testing::ScratchDirectory scratch;
    const std::string shipped = SourceFile("media\\setup.mes");
    REQUIRE_FALSE(shipped.empty());
    testing::WriteBytes(scratch / "kvimsgEN.dll", "library");

    testing::Mutator mutator({shipped}, 20261229);
    const unsigned count = testing::MutationCount(300);
    for (unsigned i = 0; i < count; ++i) {
        CAPTURE(i);
        ResetSetupState();
        testing::WriteBytes(scratch / kMessageFileName, mutator.Next());
        if (LoadMesFile(scratch.Path() + '\\'))
            for (std::size_t msg = 0; msg < kMessageCount; ++msg)
                (void)GetInstallerMessage(static_cast<Msg>(msg));
    }
    MESSAGE(count << " damaged message files loaded");
}

TEST_CASE("damaged launcher command lines are read without harm")
{
    ResetSetupState();
    testing::Mutator mutator({"-lang FR /SILENT", "/LANG en -s \"-apppath C:\\My Media\\\"", "-apppath C:\\SETUP\\ /S"},
                             20261229);
    const unsigned count = testing::MutationCount(2000);
    for (unsigned i = 0; i < count; ++i) {
        const std::string line = mutator.Next();
        CAPTURE(line);
        (void)LanguageSwitch(line);
        (void)SilentSwitch(line);
        (void)AppPathSwitch(line);
        const std::string rest = WithoutLanguageSwitch(line);
        const std::string temp =
            TempCopyCommandLine("C:\\TEMP\\SETUP.EXE", AppPathSwitch(line), LanguageSwitch(line), rest);
        (void)EngineCommandLine("C:\\TEMP\\KITRUN.EXE", temp);
        GetLanguageFromCommandLine(line.c_str());
        GetSilentModeFromCommandLine(line.c_str());
    }
    MESSAGE(count << " damaged command lines read");
}
