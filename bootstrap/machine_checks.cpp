#include "bootstrap/machine_checks.h"

#include "bootstrap/message_boxes.h"
#include "bootstrap/message_format.h"
#include "bootstrap/profile.h"
#include "platform/win16/win16.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::uint16_t kWindows310 = 0x030A;
constexpr std::int64_t kKilobyte = 1024;

int Major(std::uint16_t version)
{
    return version >> 8;
}

int Minor(std::uint16_t version)
{
    return version & 0xFF;
}

// Windows for Workgroups 3.11 says it is 3.10, but its "user.exe" knows better.
bool IsWorkgroups311(const MachineFacts& facts)
{
    return facts.windowsVersion == kWindows310 && !facts.userFileVersion.starts_with("3.10");
}

int ReadNumber(const std::optional<std::string>& value, int fallback)
{
    int number = 0;
    return value ? (std::sscanf(value->c_str(), "%d", &number), number) : fallback;
}

} // namespace

MachineCheckSettings ReadMachineCheckSettings(const std::string& lpAppliPath)
{
    const std::string file = MessageFilePath(lpAppliPath);
    const auto value = [&](const char* key) { return ReadProfileString(file, kSetupSection, key); };
    MachineCheckSettings settings;

    if (const auto dos = value("Check Dos Version")) {
        settings.dosMajor = settings.dosMinor = 0;
        std::sscanf(dos->c_str(), "%d.%d", &settings.dosMajor, &settings.dosMinor);
    }
    // Only an upper-case N switches the cache check off, as the files on the media have always relied on.
    if (const auto cache = value("Check Disk Cache"))
        settings.diskCache = !(cache->starts_with('0') || cache->starts_with('N'));
    settings.systemResources = ReadNumber(value("Check System Resource"), settings.systemResources);
    // A 16-bit number: larger values are taken as the largest rather than wrapped round.
    settings.availMemory =
        static_cast<std::uint16_t>(std::clamp(ReadNumber(value("Check Avail Memory"), settings.availMemory), 0,
                                              int{std::numeric_limits<std::uint16_t>::max()}));
    return settings;
}

MachineFacts ReadMachineFacts()
{
    win16::System& system = win16::Current();
    MachineFacts facts;
    facts.windowsVersion = system.WindowsVersion();
    facts.userFileVersion = facts.windowsVersion == kWindows310 ? system.UserFileVersion() : std::string();
    facts.dosVersion = system.DosVersion();
    facts.diskCacheAnswers = system.DiskCacheAnswers();
    facts.minFileCache = system.SystemIniString("vcache", "minfilecache");
    facts.freeSystemResources = system.FreeSystemResources();
    facts.freeMemory = system.FreeGlobalMemory();
    return facts;
}

std::vector<MachineProblem> FindMachineProblems(const MachineCheckSettings& settings, const MachineFacts& facts)
{
    std::vector<MachineProblem> problems;
    const int dosMajor = Major(facts.dosVersion), dosMinor = Minor(facts.dosVersion);
    if (settings.dosMajor != 0 &&
        (dosMajor < settings.dosMajor || (dosMajor == settings.dosMajor && dosMinor < settings.dosMinor)))
        problems.push_back({Msg::DosTooOld, {settings.dosMajor, settings.dosMinor, dosMajor, dosMinor}});

    if (settings.diskCache) {
        const bool active = facts.diskCacheAnswers ||
                            (IsWorkgroups311(facts) && std::strtol(facts.minFileCache.c_str(), nullptr, 10) != 0);
        if (!active)
            problems.push_back({Msg::NoDiskCache, {}});
    }
    const auto resources = static_cast<int>(facts.freeSystemResources);
    if (settings.systemResources != 0 && resources < settings.systemResources)
        problems.push_back({Msg::FewResources, {settings.systemResources, resources}});

    const auto memory = static_cast<std::int64_t>(facts.freeMemory / kKilobyte);
    if (settings.availMemory != 0 && memory < settings.availMemory)
        problems.push_back({Msg::LittleMemory, {settings.availMemory, memory}});
    return problems;
}

int CheckWin32s(HINSTANCE hInstance, const std::string& lpAppliPath)
{
    for (const MachineProblem& problem :
         FindMachineProblems(ReadMachineCheckSettings(lpAppliPath), ReadMachineFacts())) {
        const std::vector<MessageArgument> arguments(problem.numbers.begin(), problem.numbers.end());
        if (!AskToContinue(hInstance, FormatMessageText(GetInstallerMessage(problem.question), arguments)))
            return 0;
    }
    return 1;
}
