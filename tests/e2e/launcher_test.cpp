// The launcher's whole road: from media in a directory with blanks, with the engine's files compressed, through the
// temporary copy and the engine to the clean-up.
#include "tests/e2e/engine_road.h"
#include "tests/e2e/launcher_road.h"

#include <cstring>
#include <doctest/doctest.h>

namespace {

using Tree = std::vector<std::string>;

struct RoadFixture {
    RoadFixture()
    {
        MakeDirectories(temp);
        SetEnvironmentVariableA("TEMP", temp.c_str());
        SetEnvironmentVariableA("KV_ENGINE_RECORD", record.c_str());
        SetEnvironmentVariableA("KV_ENGINE_END", nullptr);
        // What an unquoted command line would start in place of the temporary copy or the engine.
        REQUIRE(CopyFileA((testing::TestsDirectory() + "\\stand_in_engine.exe").c_str(), (scratch / "Temp.exe").c_str(),
                          FALSE));
    }
    // Runs before the members are destroyed, so no launcher or engine should still be using the
    // scratch directory when that goes. A test's own LauncherRun is a local and has gone by then.
    ~RoadFixture()
    {
        testing::WaitUntil(testing::NoLauncherLeft);
        SetEnvironmentVariableA("KV_ENGINE_RECORD", nullptr);
        SetEnvironmentVariableA("KV_ENGINE_END", nullptr);
    }

    static void MakeDirectories(const std::string& path) { testing::MakeDirectories(path); }

    // The declaration order matters: the paths and the media are built from the scratch directory,
    // and all of them exist before the constructor's body uses them.
    testing::ScratchDirectory scratch;
    const std::string temp = scratch / "Temp Dir";
    const std::string record = scratch / "record";
    testing::LauncherMedia media{scratch};
};

// The engine's record: its command line, then one line for each file beside it, with its size.
Tree RecordLines(const std::string& path)
{
    Tree lines;
    const std::string text = testing::ReadBytes(path);
    for (std::size_t at = 0; at < text.size();) {
        // "a\r\nbc\r\n" gives "a" and "bc": after the second line the position is 7, the size, so
        // no empty line follows. A last line without an ending is taken whole, since substr cuts
        // the overlong count at the end of the text.
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

} // namespace

TEST_CASE_FIXTURE(RoadFixture, "a silent run copies, starts the engine, and leaves only the temporary copy")
{
    // Only "hang" needs the test to end the engine. The launcher's own exit code is 0 in all four
    // cases, because that first process ends without waiting for the engine.
    const struct {
        const char* end;
        bool killed;
    } cases[] = {{"broadcast", false}, {"quiet", false}, {"crash", false}, {"hang", true}};
    for (const auto& [end, killed] : cases) {
        INFO(std::string(end));
        // A record from the case before would satisfy the wait below before this case's engine had
        // written its own.
        DeleteFileA(record.c_str());
        SetEnvironmentVariableA("KV_ENGINE_END", end);
        testing::LauncherRun run(media / "setup.exe", "-lang fr /S", scratch.Path());
        // The code itself, so that a failing run says which way it ended.
        const std::optional<DWORD> code = run.Wait();
        CHECK(code.has_value());
        // A missing code has already failed the check above, so it counts as 0 here and is not
        // reported twice.
        CHECK(code.value_or(0) == 0u);
        if (!testing::WaitUntil([&] { return testing::Exists(record); })) {
            // What was left behind tells whether the engine was started at all.
            std::string left;
            for (const std::string& name : testing::ListTree(temp))
                left += ' ' + name;
            FAIL("no record from the engine; in the temporary folder:" << left << "; engines running: "
                                                                       << testing::ProcessesNamed("kitrun.exe").size());
        }
        // This has to come before the wait for NoLauncherLeft, which counts kitrun.exe as well and
        // would run out its time on a hung engine.
        if (killed) {
            for (const DWORD process : testing::ProcessesNamed("kitrun.exe")) {
                const UniqueHandle engine(OpenProcess(PROCESS_TERMINATE, FALSE, process));
                TerminateProcess(engine.Get(), 1);
            }
        }
        CHECK(testing::WaitUntil(testing::NoLauncherLeft));
        // The engine may still be delivering its broadcast; the next case starts only once it has ended.
        CHECK(testing::WaitUntil([] { return testing::ProcessesNamed("kitrun.exe").empty(); }));
        CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});

        const Tree lines = RecordLines(record);
        REQUIRE(!lines.empty());
        // French is not on these media, so the engine gets English and not the user's switch.
        CHECK(lines[0] == "\"" + temp + "\\kitrun.exe\" -apppath \"" + media.Directory() + "\" -lang EN /S");
        // The engine found its files expanded beside it.
        for (const char* name : {"kitbase.dll", "kitreg.dll", "kitrun.exe", "kvimsgEN.dll"}) {
            // The expanded file carries the language in capitals, while the plain file that its
            // size is compared with has a lower-case name.
            const std::string plain = std::string(name) == "kvimsgEN.dll" ? "kvimsgen.dll" : name;
            // With a plain file of 5120 bytes the line would be "kitreg.dll 5120". The size shows
            // that the file was expanded and not just copied under the new name.
            const std::string line = std::string(name) + ' ' + std::to_string(testing::LauncherMedia::PlainSize(plain));
            CHECK_MESSAGE(std::find(lines.begin(), lines.end(), line) != lines.end(), line);
        }
    }
}

TEST_CASE_FIXTURE(RoadFixture,
                  "a new run ends the temporary copy that an earlier run left waiting, and copies all its files")
{
    // The earlier run's engine hangs, so its temporary copy waits.
    SetEnvironmentVariableA("KV_ENGINE_END", "hang");
    testing::LauncherRun earlier(media / "setup.exe", "/S", scratch.Path());
    CHECK(earlier.Wait() == 0u);
    // The record proves that the earlier engine has started. Deleting it afterwards makes the next
    // record the new run's.
    REQUIRE(testing::WaitUntil([&] { return testing::Exists(record); }));
    DeleteFileA(record.c_str());

    // Changes only what processes started from here on inherit; the engine already running goes on
    // hanging.
    SetEnvironmentVariableA("KV_ENGINE_END", "broadcast");
    testing::LauncherRun run(media / "setup.exe", "/S", scratch.Path());
    // The new run's broadcast ends the earlier copy's wait at once. That copy deletes what it can while its engine
    // still holds the rest, and finishes once the engine is gone.
    const bool woken = testing::WaitUntil([] { return !FindWindowA("Kelvora Setup - Broadcast Window", nullptr); });
    for (const DWORD process : testing::ProcessesNamed("kitrun.exe")) {
        const UniqueHandle engine(OpenProcess(PROCESS_TERMINATE, FALSE, process));
        TerminateProcess(engine.Get(), 1);
    }
    // Judged only now that the hung engine is ended: a REQUIRE that threw before would leave it
    // running, and the fixture's destructor would wait its full time for it.
    REQUIRE(woken);
    CHECK(run.Wait() == 0u);
    CHECK(testing::WaitUntil(testing::NoLauncherLeft));
    const Tree lines = RecordLines(record);
    for (const char* name : {"kitbase.dll", "kitreg.dll", "kitrun.exe", "kvimsgEN.dll"}) {
        // The blank after the name keeps a longer file name that merely begins alike from
        // matching. Sizes are not compared here.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(name + std::string(" "));
        });
        CHECK_MESSAGE(found, name);
    }
    CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});
}

TEST_CASE_FIXTURE(RoadFixture, "a new run copies its files only once an earlier copy without a window has finished")
{
    SetEnvironmentVariableA("KV_ENGINE_END", "hang");
    testing::LauncherRun earlier(media / "setup.exe", "/S", scratch.Path());
    CHECK(earlier.Wait() == 0u);
    REQUIRE(testing::WaitUntil([&] { return testing::Exists(record); }));
    DeleteFileA(record.c_str());

    // The earlier copy is told its engine has ended, as the engine tells it, and loses its window; one of its files,
    // still held, keeps its deletion passes going.
    UniqueHandle held(CreateFileA((temp + "\\kitbase.dll").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    // The handle does not share deletion, so kitbase.dll cannot be deleted for as long as it is
    // open.
    REQUIRE(held);
    DWORD_PTR answer = 0;
    // RegisterWindowMessage gives the same number for the same text in every process of the
    // session, so the test can send what the engine would.
    SendMessageTimeoutA(HWND_BROADCAST, RegisterWindowMessageA("Kelvora Setup - Broadcast Message"), 0, 0,
                        SMTO_ABORTIFHUNG, 5000, &answer);
    REQUIRE(testing::WaitUntil([] { return !FindWindowA("Kelvora Setup - Broadcast Window", nullptr); }));
    for (const DWORD process : testing::ProcessesNamed("kitrun.exe")) {
        const UniqueHandle engine(OpenProcess(PROCESS_TERMINATE, FALSE, process));
        TerminateProcess(engine.Get(), 1);
    }
    REQUIRE(testing::WaitUntil([] { return testing::ProcessesNamed("kitrun.exe").empty(); }));
    // Makes sure of the state under test: one temporary copy still runs although its window has
    // gone.
    REQUIRE(testing::ProcessesNamed("~setup.exe").size() == 1);

    // A new run that copied its files now would lose them to the earlier copy's passes, or fail on the held one.
    SetEnvironmentVariableA("KV_ENGINE_END", "broadcast");
    testing::LauncherRun run(media / "setup.exe", "/S", scratch.Path());
    // The wait is meant to run out: after the full three seconds setup.exe must still be there,
    // held back by the earlier copy. Only then is the file released, which lets both go on.
    CHECK_FALSE(testing::WaitUntil([&] { return testing::ProcessesNamed("setup.exe").empty(); }, 3000));
    held.Reset();

    CHECK(run.Wait() == 0u);
    REQUIRE(testing::WaitUntil([&] { return testing::Exists(record); }));
    CHECK(testing::WaitUntil(testing::NoLauncherLeft));
    const Tree lines = RecordLines(record);
    for (const char* name : {"kitbase.dll", "kitreg.dll", "kitrun.exe", "kvimsgEN.dll"}) {
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(name + std::string(" "));
        });
        CHECK_MESSAGE(found, name);
    }
    CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});
}

TEST_CASE_FIXTURE(RoadFixture, "a failure shows its box, or nothing when silent, and leaves no copies")
{
    const std::string longText(3000, 'x');
    // Directives that would read missing arguments or write to memory if the text went to printf
    // as it is. The box expected below shows the first three arguments in the places of %s, %d and
    // %ls, while %n and %p stay as written.
    const std::string stray = "%s %d %n %p %ls %.999999s %999999d %";
    // The short file has a title of its own, yet "Error" is expected: a message file with too few
    // entries counts as one that cannot be loaded, and none of its texts are used.
    const struct {
        const char* name;
        std::string messageFile; // empty to keep the media's
        const char* missing;     // a file taken off the media
        const char* title;
        std::string textStart;
    } cases[] = {
        {"no message file", "none", nullptr, "Error", "The file \"setup.mes\" cannot be loaded"},
        {"a short message file", "[Setup]\r\nLanguage=EN\r\n[EN]\r\nTitle=Setup\r\nOld=old\r\n", nullptr, "Error",
         "The file \"setup.mes\" cannot be loaded"},
        {"a file not copied", "", "kitbase.dl_", "Kelvora Setup", "Setup could not copy kitbase.dl_ into " + temp},
        {"stray directives in the box",
         [&] {
             // All fourteen messages hold the same text, so whichever the launcher takes for the
             // title or the box has the directives in it.
             std::string file = "[Setup]\r\nLanguage=EN\r\n[EN]\r\n";
             for (int i = 0; i < 14; ++i)
                 file += "m" + std::to_string(i) + "=" + stray + "\r\n";
             return file;
         }(),
         "kitbase.dl_", stray.c_str(), "kitbase.dl_ " + temp + " %n %p 65536 %.999999s"},
    };
    // The cases share one set of media, and their order matters: the message file is set anew for
    // each run, but kitbase.dl_ stays away once the third case has deleted it. The first two cases
    // run with it in place.
    for (const auto& c : cases) {
        for (const bool silent : {false, true}) {
            const std::string name = std::string(c.name) + (silent ? " silently" : "");
            INFO(name);
            if (c.messageFile == "none")
                DeleteFileA((media / "setup.mes").c_str());
            else if (!c.messageFile.empty())
                testing::WriteBytes(media / "setup.mes", c.messageFile);
            else
                CopyFileA((testing::BinDirectory() + "\\setup.mes").c_str(), (media / "setup.mes").c_str(), FALSE);
            // In the later rounds the file has already gone and the call fails, which changes
            // nothing.
            if (c.missing)
                DeleteFileA((media / c.missing).c_str());

            testing::LauncherRun run(media / "setup.exe", silent ? "/S" : "", scratch.Path());
            if (!silent) {
                const std::optional<testing::Box> box = run.AnswerBox("launcher " + std::string(c.name));
                REQUIRE(box);
                CHECK(box->title == c.title);
                // Only the beginning is compared, so the launcher may add more after it.
                CHECK_MESSAGE(box->text.starts_with(c.textStart), box->text);
            }
            // This also proves the silence: a box that nobody answers would keep the launcher
            // running until Wait gave up and returned no code.
            CHECK(run.Wait() == 1u);
            // Unlike after a good run, not even ~setup.exe may stay.
            CHECK(testing::ListTree(temp).empty());
        }
    }
}

TEST_CASE_FIXTURE(RoadFixture, "over-long messages and keys make a sound run")
{
    std::string file = "[Setup]\r\nLanguage=EN\r\n[EN]\r\n";
    // Each line is a key of over 200 characters and a value of 3007, and the forty together make
    // more than 128,000 bytes. The letters start again after z, so entry 26 is filled with 'a'
    // like entry 0.
    for (int i = 0; i < 40; ++i)
        file += std::string(200, 'k') + std::to_string(i) + "=" + std::string(3000, 'a' + i % 26) + " %s %lu\r\n";
    testing::WriteBytes(media / "setup.mes", file);
    SetEnvironmentVariableA("KV_ENGINE_END", "broadcast");

    // Not silent, and no box is answered: one that appeared would hold the launcher until the wait
    // for its code failed.
    testing::LauncherRun run(media / "setup.exe", "", scratch.Path());
    CHECK(run.Wait() == 0u);
    CHECK(testing::WaitUntil(testing::NoLauncherLeft));
    CHECK(testing::Exists(record));
    CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});
}

TEST_CASE_FIXTURE(RoadFixture, "each Windows gets its own copy table")
{
    // Wine tells the program of this name that it runs on the Windows asked for.
    constexpr const char* kAppDefaults = "Software\\Wine\\AppDefaults\\setup.exe";
    // The library's name on the target is kitreg.dll in all three cases, so only the recorded size
    // tells which plain file it came from.
    const struct {
        const char* version;
        const char* registryLibrary; // the plain file that became kitreg.dll
    } cases[] = {{"win31", "kitstore.dll"}, {"win95", "kitreg.dll"}, {"nt40", "kitreg.dll"}};
    for (const auto& [version, registryLibrary] : cases) {
        INFO(std::string(version));
        UniqueKey key;
        REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, kAppDefaults, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                                nullptr) == ERROR_SUCCESS);
        // The length of a REG_SZ value includes the terminating zero, hence the one added.
        RegSetValueExA(key.Get(), "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                       static_cast<DWORD>(std::strlen(version) + 1));
        DeleteFileA(record.c_str());

        testing::LauncherRun run(media / "setup.exe", "/S", scratch.Path());
        CHECK(run.Wait() == 0u);
        CHECK(testing::WaitUntil(testing::NoLauncherLeft));
        CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});
        const Tree lines = RecordLines(record);
        const std::string line = "kitreg.dll " + std::to_string(testing::LauncherMedia::PlainSize(registryLibrary));
        CHECK_MESSAGE(std::find(lines.begin(), lines.end(), line) != lines.end(), line);
        // The setting is in the user's registry and outlives the fixture, so it is taken away
        // before another setup.exe starts.
        RegDeleteValueA(key.Get(), "Version");
    }
}

TEST_CASE_FIXTURE(RoadFixture, "a silent run through the real engine installs the sample and removes it again")
{
    media.UseRealEngineAndSample();
    const std::string destination = scratch / "Sample Dest";
    const std::string sample = media.Directory() + "\\files\\";

    // The options follow "/S" directly, so each caller begins them with a blank.
    const auto runSilently = [&](const std::string& options) {
        // Without this, the success of the installation could pass for that of the removal.
        DeleteFileA(testing::StatusFilePath().c_str());
        testing::LauncherRun run(media / "setup.exe", "/S" + options, scratch.Path());
        CHECK(run.Wait() == 0u);
        CHECK(testing::WaitUntil(testing::NoLauncherLeft));
        CHECK(testing::JobStatus() == "SUCCESS");
        CHECK(testing::ListTree(temp) == Tree{"~setup.exe"});
    };

    runSilently(" -d \"" + destination + "\"");
    for (const char* file : {"readme.txt", "sample.ini", "UserDocs\\guide.txt"}) {
        // The sample's files lie in one folder on the media, whatever folder they are installed
        // to: "UserDocs\guide.txt" has its backslash at 8, which gives "guide.txt". For
        // "readme.txt" rfind returns npos, and adding one wraps to 0, so the whole name is kept.
        const std::string name = std::string(file).substr(std::string(file).rfind('\\') + 1);
        CHECK_MESSAGE(testing::ReadBytes(destination + '\\' + file) == testing::ReadBytes(sample + name), file);
    }
    CHECK(testing::Exists(destination + "\\SetUp\\Setup.inb"));
    CHECK(testing::ReadString(HKEY_CURRENT_USER, "Software\\Kelvora\\Sample", "InstallDir") == destination);

    // No destination is given, so the engine has to find the installation by what the first run
    // left behind.
    runSilently(" -remove");
    CHECK_FALSE(testing::Exists(destination));
    CHECK_FALSE(testing::KeyExists(HKEY_CURRENT_USER, "Software\\Kelvora\\Sample"));
}
