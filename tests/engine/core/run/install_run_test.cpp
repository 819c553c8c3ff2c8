/*
 * Runs installs and removals on packages made by the fixture and checks their order, the progress
 * window, the profile variables and what the end of an install stores. The install list, the
 * remove list, the progress window and the abort flag are shared by the whole run, so cases set
 * them up through the engine's own calls and read them back afterwards. Two actions with their own
 * undo step let a case break a removal or look at it from inside. The last case works on the
 * machine's real registry and removes its keys before and after.
 */
#include "config/common/configuration_start.h"
#include "engine/core/run/install_run.h"
#include "engine/core/setup_settings.h"
#include "engine/wizard/progress_dialog.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/window.h"
#include "tests/config/registry/configuration_fixture.h"
#include "tests/engine/actions/action_fixture.h"
#include "tests/engine/core/run/run_fixture.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>

namespace {

// An action whose undoing aborts the run, as ABORT does.
class AbortingAction : public testing::RecordingAction {
public:
    using RecordingAction::RecordingAction;
    // Leaves out the base class's undo, raises the abort flag for the whole run and answers 0, a
    // failure.
    KVSuccess DoRemove() override
    {
        SetRunAborted(true);
        return 0;
    }
};

// Gives the class names in list order with one blank between them, the form used in the sorting
// table; an empty list gives an empty string.
std::string Orders(const KVListLPKVFirst& list)
{
    std::string orders;
    for (KVPosition position = list.GetHeadPosition(); position;) {
        const auto* package = static_cast<const KVPackage*>(list.GetNext(position));
        orders += (orders.empty() ? "" : " ") + testing::Text(package->GetClass());
    }
    return orders;
}

// An action that notes whether the progress window is up while it is undone.
class WindowWatchingAction : public testing::RecordingAction {
public:
    using RecordingAction::RecordingAction;
    // The window has to be looked at from in here, since it is gone again once RunRemove returns.
    // The tests run from left to right, so a missing dialog or window ends them before it is used.
    // The base class then does its recording, which the case reads as m_removes.
    KVSuccess DoRemove() override
    {
        const KVProgressDialog* window = Get_ProgressWindow();
        m_windowShown = window && window->GetWnd() && IsWindowVisible(window->GetWnd()->GetSafeHwnd());
        return RecordingAction::DoRemove();
    }
    bool m_windowShown = false;
};

} // namespace

TEST_CASE("packages are installed from the highest install order and removed from the lowest")
{
    testing::RunFixture fixture;
    const struct {
        const char* input;
        int descending;
        const char* sorted;
    } cases[] = {
        {"five ten unset", 1, "ten five unset"},
        {"five ten unset", 0, "unset five ten"},
        // Equal orders keep their order when descending and come out reversed when ascending.
        {"a b c", 1, "a b c"},
        {"a b c", 0, "c b a"},
    };
    // Names other than the three listed share order 7, which makes a, b and c equal. Unset is -1,
    // so it sorts below every real order here: last in an install, first in a removal.
    const auto order = [](const std::string& name) {
        return name == "five" ? 5 : name == "ten" ? 10 : name == "unset" ? -1 : 7;
    };
    for (const auto& [input, descending, sorted] : cases) {
        CAPTURE(input);
        CAPTURE(descending);
        KVListLPKVFirst list;
        std::string names = input;
        // Steps from name to name by the blanks. In "five ten unset" the names start at 0, 5 and
        // 9; the last one ends at 14, the length, so start becomes 15 and the loop stops.
        for (std::string::size_type start = 0; start < names.size();) {
            std::string::size_type end = names.find(' ', start);
            if (end == std::string::npos)
                end = names.size();
            const std::string name = names.substr(start, end - start);
            list.AddTail(&fixture.MakePackage(name.c_str(), order(name)));
            start = end + 1;
        }
        // The sorted list is a new one that the caller has to delete; the input list is only read
        // for it.
        const std::unique_ptr<KVListLPKVFirst> result(SortPackageList(list, descending));
        CHECK(Orders(*result) == sorted);
    }
}

TEST_CASE("nothing selected fails the install at once")
{
    testing::RunFixture fixture;
    // Fails first with no lists made at all, then below with both lists made but empty.
    CHECK(RunInstall(0) == 0);
    MakeInstallList();
    MakeRemoveList();
    CHECK(RunInstall(1) == 0);
    CHECK(Get_ProgressWindow() == nullptr);
}

TEST_CASE("a removal shows its progress window, and a package that stays keeps its state and fails the run")
{
    testing::RunFixture fixture;
    fixture.Context().SetProduct(new KVInstalledProduct(nullptr));
    // A removal goes from the lowest order up, so gone is undone before stuck aborts the run.
    KVPackage& gone = fixture.MakePackage("gone", 1);
    KVPackage& stuck = fixture.MakePackage("stuck", 2);
    // Its removal fails: its one action aborts the run.
    stuck.GetActionList(KVListActions).AddTail(new AbortingAction(&stuck));
    // The pointer is read again after the run, so the package has to keep its actions when it is
    // removed.
    auto* watching = new WindowWatchingAction(&gone);
    gone.GetActionList(KVListActions).AddTail(watching);
    gone.SetInstalled(KVFullyInstalled);
    stuck.SetInstalled(KVFullyInstalled);
    MakeRemoveList();
    gone.SelectForRemoval(0);
    stuck.SelectForRemoval(0);

    // No install list was made, as in a removal from the start-up; the window shows all the same.
    REQUIRE(Get_InstallList() == nullptr);
    // One package that stays is enough to fail the run, although the other was removed. The remove
    // list is emptied all the same.
    CHECK(RunRemove() == 0);
    CHECK(watching->m_removes == 1);
    CHECK(watching->m_windowShown);
    CHECK(gone.GetInstalledState() == 0);
    CHECK(stuck.GetInstalledState() == 2);
    CHECK(Get_RemoveList()->IsEmpty());
    CHECK(Get_ProgressWindow() == nullptr);
}

TEST_CASE("a run that removes and installs shows one range with the button off until the removal is done")
{
    testing::RunFixture fixture;
    MakeInstallList();
    MakeRemoveList();
    ShowProgress(7, 0, MSG_INSTALLING);
    KVProgressDialog* window = Get_ProgressWindow();
    REQUIRE(window);
    CHECK(window->GetRange() == 7);
    REQUIRE(window->GetWnd());
    const HWND dialog = window->GetWnd()->GetSafeHwnd();
    CHECK_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PROGRESS_CANCEL)));
    // Starts empty so that a failed read compares as an empty text.
    char text[256] = "";
    GetDlgItemTextA(dialog, IDC_PROGRESS_TEXT, text, sizeof text);
    CHECK(std::string(text) == "Installing the selected components...");
    CHECK(fixture.Context().IsProgressShown());
    // Cancel is called on the object itself, past the disabled button. The window can still be
    // closed once after it; the second close finds none and answers 0.
    window->Cancel();
    CHECK(CloseProgress() == 1);
    CHECK(Get_ProgressWindow() == nullptr);
    CHECK(CloseProgress() == 0);
}

TEST_CASE("the profile variables say what kind of run this is, and the user's texts stay as typed")
{
    testing::RunFixture fixture;
    KVSetupContext& context = fixture.Context();
    context.SetNewInstall(1);
    context.SetFullSetup(0);
    // The value contains the very variable it is stored under. If replaced text were evaluated
    // again, $USER$ would be expanded inside itself; the single dollar sign in the organization
    // must likewise stay.
    context.SetUserName("C:\\Users\\$USER$");
    context.SetOrganization("50$ & more");
    SetProfileVariables();
    CHECK(fixture.Variable("WPROFILE") == "STANDALONE");
    CHECK(fixture.Variable("SPROFILE") == "CUSTOM");
    CHECK(fixture.Variable("SILENT INSTALL") == "YES");

    KVPackage& package = fixture.MakePackage("any");
    KVString evaluated;
    CHECK(testing::Text(package.Evaluate("$USER$", evaluated)) == "C:\\Users\\$USER$");
    CHECK(testing::Text(package.Evaluate("$ORGANIZATION$", evaluated)) == "50$ & more");

    // The full setup flag is still 0 from above, so UPDATE here shows that an update takes
    // precedence over CUSTOM.
    context.SetNewInstall(0);
    context.SetMaster(1);
    SetProfileVariables();
    CHECK(fixture.Variable("WPROFILE") == "MASTER");
    CHECK(fixture.Variable("SPROFILE") == "UPDATE");
}

TEST_CASE("an install whose directories the configuration refuses to store fails, its security section stored")
{
    for (const bool refused : {false, true}) {
        CAPTURE(refused);
        testing::RunFixture fixture;
        const testing::ScratchDirectory scratch;
        // Made beforehand because the product's record, stored.inb after its base name, is written
        // into it.
        testing::MakeDirectories(scratch / "SetUp");
        KVSetupContext& context = fixture.Context();
        context.SetDirectory(KVDestDir, testing::DirectoryAt(scratch.Path()).release());
        context.SetDirectory(KVSetupDir, testing::DirectoryAt(scratch / "SetUp").release());
        auto* record = context.SetProduct(new KVInstalledProduct(nullptr));
        record->SetBaseName("stored");
        KVPackage& package = fixture.MakePackage("core", -1, record);
        KVSuccess handled;
        package.HandleKeyword(handled, KVKeyIsTopLevel, "ISTOPLEVEL", "YES", nullptr);
        record->GetPackages().AddTail(&package);
        package.SetInstalled(KVFullyInstalled);
        InitProfileVariables();

        // Each pass must start without keys from the one before. The configuration is then started
        // before its root section is asked for.
        testing::RemoveFamilyKeys();
        static_cast<void>(ConfigurationInitialisations(0));
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
        // A key kept only in memory takes no lasting key under it: no directory's entry can be made there.
        if (refused) {
            // The volatile option counts only when the call creates the key; an existing key would
            // merely be opened and keep its kind.
            HKEY key = nullptr;
            REQUIRE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kelvora\\Kelvo Configuration\\General\\Directories",
                                    0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                    nullptr) == ERROR_SUCCESS);
            // Closing the handle does not delete the key, so it still blocks the entries during
            // EndOfInstall.
            RegCloseKey(key);
        }

        CHECK(EndOfInstall() == (refused ? 0 : 1));
        // Checked in both passes: refused directories fail the result but stop neither the record
        // nor the Security section from being written.
        CHECK(testing::Exists(scratch / "SetUp\\stored.inb"));
        KVString installation;
        CHECK(Get_ConfigRoot()
                  ->GetSubSection(KVString("Security"))
                  .GetStringValue(KVString("Installation"), installation) == 1);
        CHECK(testing::Text(installation) == "Local");
        // Taken down in the reverse order of the start: the root section goes while the
        // configuration is still up. The keys would outlast the process, so they are removed last.
        DeleteConfigRoot();
        ConfigurationRelease();
        testing::RemoveFamilyKeys();
    }
}
