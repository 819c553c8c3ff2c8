#include "engine/actions/block_actions.h"
#include "engine/actions/variable_actions.h"
#include "engine/core/script/script_writer.h"
#include "engine/wizard/progress_dialog.h"
#include "tests/engine/actions/action_fixture.h"

#include <doctest/doctest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ShownProgress : KVProgressDialog {
    ShownProgress()
    {
        SetRange(1000);
        Set_ProgressWindow(this);
    }
    ~ShownProgress() override { Set_ProgressWindow(nullptr); }
};

struct ReadList {
    KVListLPKVFirst list;
    ~ReadList()
    {
        for (KVPosition position = list.GetHeadPosition(); position;)
            delete list.GetNext(position);
    }
    KVSetupAction& At(int index) const
    {
        KVPosition position = list.FindIndex(index);
        REQUIRE(position);
        return *static_cast<KVSetupAction*>(list.GetAt(position));
    }
};

// Reads the action lines that follow an ACTIONS line.
KVSuccess Read(testing::ActionFixture& fixture, const std::string& path, ReadList& actions)
{
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
    REQUIRE(reader);
    KVSuccess result;
    ReadActions(result, actions.list, *reader, &fixture.Package());
    return result;
}

std::vector<std::string> Args(const KVSetupAction& action)
{
    std::vector<std::string> args;
    for (std::int32_t index = 0; index < action.GetArguments().GetSize(); ++index)
        args.push_back(testing::Text(action.GetArguments().GetAt(index)));
    return args;
}

std::vector<std::string> Evaluated(KVPackage& package, const KVSetupAction& action)
{
    std::vector<std::string> args;
    for (std::int32_t index = 0; index < action.GetArguments().GetSize(); ++index) {
        KVString text;
        args.push_back(testing::Text(package.Evaluate(action.GetArguments().GetAt(index), text)));
    }
    return args;
}

std::vector<int> Flags(const KVSetupAction& action)
{
    return {action.m_error,      action.m_install, action.m_remove, action.m_shareMode,
            action.m_masterMode, action.m_full,    action.m_minimal};
}

} // namespace

TEST_CASE("whether an action runs follows its flags, the setup type and the installation")
{
    testing::ActionFixture fixture;
    KVSetupContext& context = fixture.Context();
    testing::RecordingAction action(&fixture.Package());
    CHECK(Flags(action) == std::vector<int>{0, 1, 1, KVRunOnlyWhenNot, KVRunAlways, 1, 1});

    const struct {
        const char* name;
        int install, remove, full, minimal, share, master;
        bool fullSetup, minimalSetup, shared, masterRun;
        int canInstall, canRemove;
    } cases[] = {
        {"defaults", 1, 1, 1, 1, 2, 0, false, false, false, false, 1, 1},
        {"defaults in a shared installation", 1, 1, 1, 1, 2, 0, false, false, true, false, 0, 0},
        {"share B in a shared installation", 1, 1, 1, 1, 0, 0, false, false, true, false, 1, 1},
        {"only shared, not shared", 1, 1, 1, 1, 1, 0, false, false, false, false, 0, 0},
        {"install N", 0, 1, 1, 1, 2, 0, false, false, false, false, 0, 1},
        {"remove N", 1, 0, 1, 1, 2, 0, false, false, false, false, 1, 0},
        {"FULL N in a FULL setup", 1, 1, 0, 1, 2, 0, true, false, false, false, 0, 1},
        {"FULL N in a custom setup", 1, 1, 0, 1, 2, 0, false, false, false, false, 1, 1},
        {"MINIMAL N in a MINIMAL setup", 1, 1, 1, 0, 2, 0, false, true, false, false, 0, 1},
        {"only master, in a master run", 1, 1, 1, 1, 2, 1, false, false, false, true, 1, 1},
        {"only master, elsewhere", 1, 1, 1, 1, 2, 1, false, false, false, false, 0, 0},
        {"never master, in a master run", 1, 1, 1, 1, 2, 2, false, false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        action.m_install = c.install;
        action.m_remove = c.remove;
        action.m_full = c.full;
        action.m_minimal = c.minimal;
        action.m_shareMode = c.share;
        action.m_masterMode = c.master;
        context.SetFullSetup(c.fullSetup ? KVTrue : KVFalse);
        context.SetMinimalSetup(c.minimalSetup ? KVTrue : KVFalse);
        context.SetShared(c.shared ? KVTrue : KVFalse);
        context.SetMaster(c.masterRun ? KVTrue : KVFalse);
        CHECK(action.CanInstall() == c.canInstall);
        CHECK(action.CanRemove() == c.canRemove);
    }
}

TEST_CASE("install and remove steps: progress, cancellation, the error flag and ABORT")
{
    testing::ActionFixture fixture;
    ShownProgress progress;
    testing::RecordingAction action(&fixture.Package());
    action.m_steps = 50;

    SUBCASE("a step that works advances by its steps")
    {
        progress.SetPosition(10);
        CHECK(action.Install() == 1);
        CHECK(progress.GetPosition() == 60);
        CHECK(action.Remove() == 1);
        CHECK(progress.GetPosition() == 61);
        CHECK((action.m_installs == 1 && action.m_removes == 1));
    }
    SUBCASE("a failing step fails the install unless the error flag is set; removal ignores it")
    {
        action.m_answer = 0;
        CHECK(action.Install() == 0);
        action.m_error = 1;
        CHECK(action.Install() == 1);
        CHECK(action.Remove() == 1);
    }
    SUBCASE("an action that does not apply succeeds without running or advancing, but removal advances")
    {
        action.m_install = 0;
        action.m_remove = 0;
        action.m_answer = 0;
        CHECK(action.Install() == 1);
        CHECK(progress.GetPosition() == 0);
        CHECK(action.Remove() == 1);
        CHECK(progress.GetPosition() == 1);
        CHECK((action.m_installs == 0 && action.m_removes == 0));
    }
    SUBCASE("a cancelled run stops every step, whatever the error flag says")
    {
        action.m_error = 1;
        progress.Cancel();
        CHECK(action.Install() == 0);
        CHECK(action.Remove() == 0);
        CHECK((action.m_installs == 0 && action.m_removes == 0));
    }
    SUBCASE("after ABORT every remove step still works but fails")
    {
        KVAbortAction abort(&fixture.Package());
        CHECK(abort.Install() == 0);
        CHECK(IsRunAborted());
        CHECK(action.Remove() == 0);
        CHECK(action.m_removes == 1);
        CHECK(action.Install() == 1);
    }
}

TEST_CASE("FULL N in a product of installer version 32 swaps the install and remove work")
{
    testing::ActionFixture fixture;
    testing::RecordingAction action(&fixture.Package());
    action.m_full = 0;
    fixture.Context().SetFullSetup(0);
    fixture.Product().SetInstallerVersion(KVVersionNumber("31"));
    CHECK(action.Install() == 1);
    CHECK((action.m_installs == 1 && action.m_removes == 0));

    fixture.Product().SetInstallerVersion(KVVersionNumber("32"));
    CHECK(action.Install() == 1);
    CHECK(action.Remove() == 1);
    CHECK((action.m_installs == 2 && action.m_removes == 1));
}

TEST_CASE("an action's key names its keyword and arguments; work that is never kept back has none")
{
    testing::ActionFixture fixture;
    const KVActionRegistry& registry = *Get_ActionRegistry();
    struct Line {
        const char* keyword;
        std::vector<const char*> args;
        const char* key;
    };
    const Line lines[] = {
        {"DIRECTORY", {"DEST_DIR", "Data"}, "DIRECTORY28DEST_DIR4Data"},
        {"REGISTER", {}, "REGISTER0"},
        {"MESSAGEBOX", {"INFO", "hello"}, ""},
        {"IF", {"EQUAL", "a", "b"}, ""},
    };
    for (const auto& [keyword, args, key] : lines) {
        CAPTURE(keyword);
        const std::unique_ptr<KVSetupAction> action(registry.CreateAction(keyword, &fixture.Package()));
        REQUIRE(action);
        KVArrayKVString texts;
        for (const char* arg : args)
            texts.Add(arg);
        REQUIRE(action->SetArguments(texts) == 1);
        KVString got;
        action->GetKey(got);
        CHECK(testing::Text(got) == key);
        KVDictionaryLPKVFirst keys;
        action->RegisterKey(keys);
        CHECK(keys.GetCount() == (*key ? 1 : 0));
    }
}

TEST_CASE("reading an action list")
{
    testing::ActionFixture fixture;
    ReadList actions;

    SUBCASE("defaults, package defaults and line options, unknown keywords skipped, up to END")
    {
        fixture.Package().GetDefaultOptions().SetShare(0);
        fixture.Package().GetDefaultOptions().SetError(1);
        const std::string path = fixture.Write(
            "list.inb", {"ACTIONS =", "SET a, b", "FROBNICATE x", "set(N,,,,Y) c", "end", "SET not, read"});
        CHECK(Read(fixture, path, actions) == 1);
        REQUIRE(actions.list.GetCount() == 2);
        CHECK(std::string(actions.At(0).GetKeyword()) == "SET");
        CHECK(Args(actions.At(0)) == std::vector<std::string>{"a", "b"});
        CHECK(Flags(actions.At(0)) == std::vector<int>{1, 1, 1, 0, 0, 1, 1});
        CHECK(Flags(actions.At(1)) == std::vector<int>{0, 1, 1, 0, 1, 1, 1});
    }
    SUBCASE("a section start ends the list and is read again")
    {
        const std::string path = fixture.Write("list.inb", {"ACTIONS =", "SET a", "[next]", "NAME = x"});
        const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
        KVSuccess result;
        ReadActions(result, actions.list, *reader, &fixture.Package());
        CHECK(result == 1);
        CHECK(actions.list.GetCount() == 1);
        REQUIRE(reader->Next());
        CHECK(reader->IsSectionStart());
    }
    SUBCASE("a block reads its inner lines up to its own END")
    {
        const std::string path = fixture.Write("list.inb", {"ACTIONS =", "IF EQUAL, a, b", "SET x, 1", "IF DEFINED, y",
                                                            "ABORT", "END", "END", "SET z, 2", "END"});
        CHECK(Read(fixture, path, actions) == 1);
        REQUIRE(actions.list.GetCount() == 2);
        KVListLPKVFirst* inner = actions.At(0).GetSubActions();
        REQUIRE(inner);
        CHECK(inner->GetCount() == 2);
        CHECK(std::string(actions.At(1).GetKeyword()) == "SET");
    }
    SUBCASE("refused or malformed arguments attach error 130 with the line and fail the read")
    {
        const struct {
            const char* name;
            std::vector<const char*> lines;
            long line;
        } cases[] = {
            {"a condition IF does not know", {"ACTIONS =", "SET a", "IF ALWAYS, x", "END"}, 3},
            {"an inner line of a block", {"ACTIONS =", "IF DEFINED, x", "SET a", "IF EQUAL, a", "END", "END"}, 4},
            {"an argument without its closing quote", {"ACTIONS =", "SET a, \"b", "END"}, 2},
            {"a FILE line without its destination directory", {"ACTIONS =", "SET a", "FILE 10, d, a.txt", "END"}, 3},
        };
        for (const auto& [name, lines, line] : cases) {
            CAPTURE(name);
            std::string bytes;
            for (const char* text : lines)
                bytes += std::string(text) + "\r\n";
            const std::string path = fixture.Scratch() / "bad.inb";
            testing::WriteBytes(path, bytes);
            const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
            ReadList read;
            KVSuccess result;
            ReadActions(result, read.list, *reader, &fixture.Package());
            CHECK(result == 0);
            const auto* error = static_cast<KVScriptSyntaxError*>(Get_ErrorList()->FindError(reader.get()));
            REQUIRE(error);
            CHECK(error->GetCode() == 130);
            CHECK(error->GetLineNumber() == line);
            CHECK(error->GetFileName() == KVString(path.c_str()));
            Get_ErrorList()->DeleteAll();
        }
    }
}

TEST_CASE("an action list reads back equal after being written, in either form")
{
    testing::ActionFixture fixture;
    // Outside texts that a writer must protect: a final backslash, quotes, a line end, empty arguments.
    const std::string path =
        fixture.Write("source.inb", {"ACTIONS =", "DIRECTORY \"C:\\\\Program Files\\\\\", Data",
                                     "SET(Y,N,,B,N,N,) a, \"say \\\"hi\\\"\"", "SHAREDIR(,,,N) x",
                                     "FILE a, b, c, \"\", \"\"", "IF DEFINED, v", "SET \"\", ,", "END", "END"});
    ReadList firstRead;
    REQUIRE(Read(fixture, path, firstRead) == 1);
    REQUIRE(firstRead.list.GetCount() == 5);
    // Values that arrive from outside after reading.
    KVArrayKVString outside;
    for (const char* text : {"two\r\nlines", "C:\\odd\\", "bare \" quote"}) {
        KVString escaped(text);
        EscapeScriptText(escaped);
        outside.Add(escaped);
    }
    REQUIRE(firstRead.At(1).SetArguments(outside) == 1);

    const auto write = [&](const ReadList& actions, bool binary) {
        const std::string written = fixture.Scratch() / (binary ? "written.bin" : "written.inb");
        KVLent<KVFileDescriptor> descriptor = testing::FileAt(written);
        KVLent<KVFile> file(Get_FileSystem()->CreateKVFile(descriptor.get()));
        REQUIRE((file && file->OpenWriteCreate() == 1));
        {
            std::unique_ptr<KVScriptWriter> writer;
            if (binary)
                writer = std::make_unique<KVBinaryScriptWriter>(file.get());
            else
                writer = std::make_unique<KVTextScriptWriter>(file.get());
            writer->WriteTextKeyword(KVKeyActions, "");
            for (KVPosition position = actions.list.GetHeadPosition(); position;)
                static_cast<KVSetupAction*>(actions.list.GetNext(position))->Write(*writer);
            writer->WriteSectionEnd();
            CHECK(writer->Flush() == 1);
        }
        file->Close();
        return written;
    };
    // The texts may be written differently, but they evaluate the same.
    const auto same = [&](KVSetupAction& a, KVSetupAction& b) {
        CHECK(std::string(a.GetKeyword()) == b.GetKeyword());
        CHECK(Evaluated(fixture.Package(), a) == Evaluated(fixture.Package(), b));
        CHECK(Flags(a) == Flags(b));
        CHECK(a.IsBlock() == b.IsBlock());
        if (a.IsBlock() && b.IsBlock())
            CHECK(a.GetSubActions()->GetCount() == b.GetSubActions()->GetCount());
    };
    for (const bool binary : {false, true}) {
        CAPTURE(binary);
        ReadList once;
        const std::string first = write(firstRead, binary);
        REQUIRE(Read(fixture, first, once) == 1);
        ReadList twice;
        const std::string bytes = testing::ReadBytes(first);
        const std::string second = write(once, binary);
        CHECK(testing::ReadBytes(second) == bytes);
        REQUIRE(Read(fixture, second, twice) == 1);
        REQUIRE(once.list.GetCount() == firstRead.list.GetCount());
        REQUIRE(twice.list.GetCount() == firstRead.list.GetCount());
        for (int index = 0; index < firstRead.list.GetCount(); ++index) {
            CAPTURE(index);
            same(firstRead.At(index), once.At(index));
            CHECK(Args(once.At(index)) == Args(twice.At(index)));
        }
        CHECK(Evaluated(fixture.Package(), once.At(1)) ==
              std::vector<std::string>{"two\r\nlines", "C:\\odd\\", "bare \" quote"});
        CHECK(Args(*static_cast<KVSetupAction*>(once.At(4).GetSubActions()->GetHead())) ==
              std::vector<std::string>{"", ""});
    }
}
