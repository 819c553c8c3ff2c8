/*
 * Drives the command routing with small targets that log what happens to them, and checks the log
 * and the return values. A command goes to the current target and climbs through its parents until
 * one answers. The current target and the command table belong to the whole process, so a test
 * declares its CommandTable first: locals die in reverse order, which removes the targets before
 * the table. Status queries, execution and UI updates share the same chain, so one answer
 * installed in a LoggingTarget can be seen through all three.
 */
#include "gui/framework/command_target.h"

#include "gui/framework/command.h"
#include "gui/framework/window.h"
#include "platform/windowing/window.h"

#include <doctest/doctest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

// A target that writes what happens to it into a shared log.
class LoggingTarget : public KVCommandTarget {
public:
    // Both the name pointer and the log reference are kept, so the log has to be declared before
    // the targets that write to it.
    LoggingTarget(const char* name, std::string& log, KVCommandTarget* parent = nullptr)
        : KVCommandTarget(parent), m_name(name), m_log(log)
    {
    }

    void OnActivate() override { Log("+"); }
    void OnDeactivate() override { Log("-"); }
    void OnSetCurrent() override { Log("set "); }
    void OnKillCurrent() override { Log("kill "); }

    // Claims one id, the one in executes. Anything else goes to the base class, which is how a
    // command given to dialog reaches root in the tests below.
    int Execute(KVCommand* command) override
    {
        if (command && command->GetDefinition()->GetId() == executes) {
            Log("run ");
            return 1;
        }
        return KVCommandTarget::Execute(command);
    }
    // An entry in answers counts as an answer even when it disables the command: the result is 1
    // and the parents are not asked. Without an entry the base class carries the query on.
    int GetStatus(KVCommandStatus* status) override
    {
        const auto found = answers.find(status->GetCommandId());
        if (found == answers.end())
            return KVCommandTarget::GetStatus(status);
        found->second(*status);
        return 1;
    }

    unsigned short executes = 0;
    std::map<unsigned short, std::function<void(KVCommandStatus&)>> answers;

private:
    // Puts a space behind the name, so Log("+") on root appends "+root " and Log("set ") on page
    // appends "set page ". The expected strings therefore end with a space.
    void Log(const char* what) { m_log += std::string(what) + m_name + ' '; }

    const char* m_name;
    std::string& m_log;
};

// The process's command table for one test, with user definitions of the given ids.
class CommandTable {
public:
    explicit CommandTable(std::initializer_list<unsigned short> ids = {})
    {
        CreateCommandTable();
        for (const unsigned short id : ids) {
            auto* definition = new KVUsrCommandDef;
            definition->SetId(id);
            definition->SetMenuText("Menu text");
            definition->SetTipText("Tip text");
            Get_CommandTable()->AddDefinition(definition);
        }
    }
    CommandTable(const CommandTable&) = delete;
    ~CommandTable()
    {
        // Makes nobody current before the table goes, so that no target or window of this test
        // stays current for the next one.
        SetCurrentCommandTarget(nullptr);
        DeleteCommandTable();
    }
};

// Records what a command-UI update sets.
class RecordingCmdUI : public CCmdUI {
public:
    // The fields start at -1 and "unset", values that no setter call here produces, so a test can
    // tell a call with false or 0 from no call at all.
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int state) override { check = state; }
    void SetRadio(bool on) override { radio = on; }
    void SetText(const char* text) override { this->text = text; }

    int enabled = -1, check = -1, radio = -1;
    std::string text = "unset";
};

} // namespace

TEST_CASE("switching the current target deactivates only what the new chain does not share")
{
    const CommandTable table;
    std::string log;
    // Two branches under one root: page, dialog, root and other, root. Activation runs from the
    // root down to the new target, deactivation from the old target up.
    LoggingTarget root("root", log), dialog("dialog", log, &root), page("page", log, &dialog),
        other("other", log, &root);

    SetCurrentCommandTarget(&page);
    CHECK(log == "+root +dialog +page set page ");

    SUBCASE("an ancestor")
    {
        // The test case runs afresh for every subcase, so page is current here and clearing the
        // log drops the entries of that first switch.
        log.clear();
        SetCurrentCommandTarget(&dialog);
        // Dialog and root are on both chains, so neither gets a "+" or "-"; dialog still gets
        // "set" because it is now the current one.
        CHECK(log == "kill page -page set dialog ");
        CHECK(dialog.IsActive());
        CHECK_FALSE(page.IsActive());
    }
    SUBCASE("a sibling chain")
    {
        log.clear();
        SetCurrentCommandTarget(&other);
        // Root is the nearest shared ancestor: everything below it on the old chain is left before
        // anything on the new chain is entered.
        CHECK(log == "kill page -page -dialog +other set other ");
        CHECK(root.IsActive());
    }
    SUBCASE("a descendant of the current one")
    {
        SetCurrentCommandTarget(&dialog);
        log.clear();
        SetCurrentCommandTarget(&page);
        CHECK(log == "kill dialog +page set page ");
    }
    SUBCASE("nobody")
    {
        log.clear();
        SetCurrentCommandTarget(nullptr);
        CHECK(log == "kill page -page -dialog -root ");
        CHECK(GetCurrentCommandTarget() == nullptr);
    }
    SUBCASE("the current target goes away")
    {
        {
            // The inner block ends the child's life while it is current. Virtual calls made from
            // the base destructor no longer reach LoggingTarget, so the child logs neither "kill"
            // nor "-".
            LoggingTarget child("child", log, &page);
            SetCurrentCommandTarget(&child);
            log.clear();
        }
        // By then the child is a plain target, so only its parent's part shows.
        CHECK(GetCurrentCommandTarget() == &page);
        // Page was active as the child's parent and stays so; it becomes current without a second
        // "+page".
        CHECK(page.IsActive());
        CHECK(log == "set page ");
    }
}

TEST_CASE("without definitions no command runs and no status is answered")
{
    const CommandTable table;
    std::string log;
    LoggingTarget root("root", log);
    root.executes = 5;
    // Root is ready both to run command 5 and to enable it, so the zeros for 5 below come from the
    // empty table and not from a lack of targets.
    root.answers[5] = [](KVCommandStatus& status) { status.SetEnabled(1); };
    SetCurrentCommandTarget(&root);
    for (const unsigned short id : {0, 1, 5, 40840, 0xDFFF}) {
        CAPTURE(id);
        KVCommandStatus status(id);
        CHECK(status.GetCommand() == nullptr);
        CHECK(QueryCommandStatus(status) == 0);
        CHECK(ExecuteCommand(id, 0) == 0);
        // The second argument skips the status check, yet a command without a definition still
        // does not run.
        CHECK(ExecuteCommand(id, 1) == 0);
        CHECK(GetCommandDef(id) == nullptr);
        CHECK(HasCommandDef(id) == 0);
    }
}

TEST_CASE("a command runs when its status is enabled, or through the command it is redirected to")
{
    const CommandTable table{10, 20};
    std::string log;
    LoggingTarget root("root", log), dialog("dialog", log, &root);
    root.executes = 20;
    SetCurrentCommandTarget(&dialog);

    CHECK(ExecuteCommand(20, 0) == 0); // nobody answers its status
    CHECK(ExecuteCommand(20, 1) == 1); // unless the check is skipped
    root.answers[20] = [](KVCommandStatus& status) { status.SetEnabled(0); };
    // An answer is not enough: root now answers for 20, but with the command disabled.
    CHECK(ExecuteCommand(20, 0) == 0);

    SUBCASE("followed: the redirected command's own status refuses it")
    {
        // Command 10 leads to 20, whose answer from above is disabled. Redirects are followed
        // unless told otherwise, so that refusal decides.
        dialog.answers[10] = [](KVCommandStatus& status) { status.SetRedirect(20); };
        CHECK(ExecuteCommand(10, 0) == 0);
    }
    SUBCASE("not followed: it runs whatever its own status says")
    {
        dialog.answers[10] = [](KVCommandStatus& status) {
            status.SetRedirect(20);
            // With following off, the disabled answer for 20 is not consulted. Root executes 20
            // and not 10, so "run root " also proves that the redirect took place.
            status.SetFollowRedirect(0);
        };
        log.clear();
        CHECK(ExecuteCommand(10, 0) == 1);
        CHECK(log == "run root ");
    }
    SUBCASE("redirects that lead back to where they started run nothing")
    {
        // 10 leads to 20 and 20 back to 10. The lookup has to notice the circle and give up with 0
        // instead of going round for ever.
        dialog.answers[10] = [](KVCommandStatus& status) { status.SetRedirect(20); };
        root.answers[20] = [](KVCommandStatus& status) { status.SetRedirect(10); };
        log.clear();
        CHECK(ExecuteCommand(10, 0) == 0);
        CHECK(log.empty());
    }
}

TEST_CASE("a command-UI update shows the status that the targets give")
{
    const CommandTable table{30, 31};
    std::string log;
    LoggingTarget root("root", log);
    SetCurrentCommandTarget(&root);

    RecordingCmdUI ui;
    CHECK(UpdateCommandUI(30, CN_UPDATE_COMMAND_UI, &ui, nullptr) == 0); // not answered: the platform handles it
    CHECK(ui.enabled == -1);

    root.answers[30] = [](KVCommandStatus& status) {
        status.SetEnabled(1);
        status.SetCheck(2);
        status.SetText("Status text");
    };
    CHECK(UpdateCommandUI(30, CN_UPDATE_COMMAND_UI, &ui, nullptr) == 1);
    CHECK(ui.enabled == 1);
    CHECK(ui.check == 2);
    CHECK(ui.text == "Status text");

    // The same ui object is used again, so the old 1, 2 and "Status text" must be overwritten. An
    // answer that sets no enabled state leaves the command disabled, and the check state 7 is
    // shown as 0.
    root.answers[30] = [](KVCommandStatus& status) { status.SetCheck(7); };
    CHECK(UpdateCommandUI(30, CN_UPDATE_COMMAND_UI, &ui, nullptr) == 1);
    CHECK(ui.enabled == 0);
    CHECK(ui.check == 0);
    CHECK(ui.text == "Menu text"); // without a status text the definition's

    SUBCASE("a radio command")
    {
        // For this kind the check state goes to SetRadio instead of SetCheck, which is why check
        // keeps its -1.
        GetCommandDef(30)->SetKind(kRadioCommandKind);
        root.answers[30] = [](KVCommandStatus& status) { status.SetCheck(1); };
        RecordingCmdUI radio;
        CHECK(UpdateCommandUI(30, CN_UPDATE_COMMAND_UI, &radio, nullptr) == 1);
        CHECK(radio.radio == 1);
        CHECK(radio.check == -1);
    }
    SUBCASE("a redirected command shows the status of the one it stands for")
    {
        root.answers[30] = [](KVCommandStatus& status) { status.SetRedirect(31); };
        // Command 30 sets nothing but the redirect, so the enabled and checked state seen below
        // must come from 31. The menu text is the same in both definitions.
        root.answers[31] = [](KVCommandStatus& status) {
            status.SetEnabled(1);
            status.SetCheck(1);
        };
        RecordingCmdUI redirected;
        CHECK(UpdateCommandUI(30, CN_UPDATE_COMMAND_UI, &redirected, nullptr) == 1);
        CHECK(redirected.enabled == 1);
        CHECK(redirected.check == 1);
        CHECK(redirected.text == "Menu text");
    }
    SUBCASE("what is not an update of an engine command goes to the platform")
    {
        // Root still answers for 30, so the first two calls are turned away by the other
        // notification code and by the non-null last argument. 0xE000 has no definition in this
        // table. None of the calls may touch the object.
        RecordingCmdUI untouched;
        CHECK(UpdateCommandUI(30, CN_COMMAND, &untouched, nullptr) == 0);
        CHECK(UpdateCommandUI(30, CN_UPDATE_COMMAND_UI, &untouched, &untouched) == 0);
        CHECK(UpdateCommandUI(0xE000, CN_UPDATE_COMMAND_UI, &untouched, nullptr) == 0);
        CHECK(untouched.enabled == -1);
    }
}

TEST_CASE("the help command is available exactly where a window with a help context is on the chain")
{
    const CommandTable table{kHelpCommand};
    KVWindow root(nullptr), inner(&root);
    SetCurrentCommandTarget(&inner);
    // A fresh status object is used for each query, so the second result owes nothing to the
    // first. The context is set on root while inner is current, which shows that the parents are
    // searched.
    KVCommandStatus before(kHelpCommand);
    CHECK(QueryCommandStatus(before) == 0);

    root.SetHelpContext(77);
    KVCommandStatus after(kHelpCommand);
    CHECK(QueryCommandStatus(after) == 1);
    CHECK(after.IsEnabled() == 1);
}

TEST_CASE("a modal dialog keeps the commands of the windows behind it from running")
{
    const CommandTable table{kHelpCommand};
    class Dialog : public KVDialog {
    public:
        using KVDialog::KVDialog;
        int OnInitDialog() override { return 1; }
    };
    KVWindow main(nullptr);
    // The help context on main would make the help command available to both dialogs; what differs
    // between them is the third constructor argument. With 1 the query stops at the dialog and
    // gives 0, with 0 it goes on to main and gives 1.
    main.SetHelpContext(5);
    Dialog modal(&main, &main, 1, 0), modeless(&main, &main, 0, 0);
    for (auto [dialog, answer] : {std::pair{&modal, 0}, std::pair{&modeless, 1}}) {
        SetCurrentCommandTarget(dialog);
        KVCommandStatus status(kHelpCommand);
        CHECK(QueryCommandStatus(status) == answer);
    }
}
