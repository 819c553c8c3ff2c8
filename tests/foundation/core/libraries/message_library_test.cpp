/*
 * Checks message libraries from opening to unloading. A module is opened by name from the language
 * directory, joins a list for the whole library, and gives texts once it is made the current one.
 * The tests follow its states, the message box shown when a file cannot be opened, and the
 * clean-up of the list and of the current module when a module is deleted.
 */
#include "foundation/core/libraries/resource_module.h"

#include "foundation/core/containers/list.h"
#include "media/messages/resource_ids.h"
#include "tests/fixtures/libraries/kvfixen.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>
#include <string>

using testing::MessageBoxWatcher;
using testing::StartedLibrary;

namespace {

// A number that the English message library leaves unused.
constexpr int kNoSuchText = 1;

// GetModuleHandleA does not raise the reference count, so asking here cannot keep a library loaded
// and spoil a later check that it is gone.
bool IsInProcess(const char* name)
{
    return GetModuleHandleA(name) != nullptr;
}

} // namespace

TEST_CASE("the current message library gives its texts by number, empty when it has none")
{
    const StartedLibrary library;
    CHECK(LoadResourceString(MSG_LANGUAGE_NAME).IsEmpty());

    KVResourceModule* module = OpenResourceModule("kvimsgen");
    REQUIRE(module);
    CHECK(module->GetState() == KVResourceModuleLoaded);
    // Opening a module does not select it; the texts stay empty until Set_ResourceModule names it.
    CHECK(LoadResourceString(MSG_LANGUAGE_NAME).IsEmpty());
    Set_ResourceModule(module);
    CHECK(LoadResourceString(MSG_LANGUAGE_NAME) == "English");
    // Only the low 16 bits of the number count.
    CHECK(LoadResourceString(MSG_LANGUAGE_NAME + 0x10000) == "English");
    CHECK(LoadResourceString(kNoSuchText).IsEmpty());
}

TEST_CASE("a long text comes back cut to 255 characters")
{
    const StartedLibrary library(testing::TestsDirectory());
    KVResourceModule* module = OpenResourceModule("kvfixen");
    REQUIRE(module);
    Set_ResourceModule(module);

    // The reference copy is read straight from Windows into a buffer with room for the whole text
    // and its terminator, so the cut seen below comes from LoadResourceString and not from the
    // resource.
    char whole[FIXTURE_LONG_TEXT_LENGTH + 1] = "";
    REQUIRE(LoadStringA(GetModuleHandleA("kvfixen"), FIXTURE_LONG_TEXT, whole, sizeof whole) ==
            FIXTURE_LONG_TEXT_LENGTH);
    const KVString text = LoadResourceString(FIXTURE_LONG_TEXT);
    CHECK(text.GetLength() == 255);
    CHECK(std::string(text) == std::string(whole, 255));
}

TEST_CASE("a message library moves between not loaded, loaded and failed")
{
    const StartedLibrary library(testing::TestsDirectory());
    KVDirectory* directory = GetLanguageDirectory();

    KVResourceModule module(*directory, "kvfixen");
    CHECK(module.GetState() == KVResourceModuleNotLoaded);
    // Closing a module that is not open counts as a failure. The failed state then blocks Open
    // until ResetError clears it, and ResetError answers 1 only when there was a failure to clear.
    CHECK(module.Close() == 0);
    CHECK(module.GetState() == KVResourceModuleFailed);
    CHECK(module.Open() == 0);
    CHECK(module.ResetError() == 1);
    CHECK(module.GetState() == KVResourceModuleNotLoaded);
    CHECK(module.ResetError() == 0);

    CHECK(module.Open() == 1);
    CHECK(module.GetState() == KVResourceModuleLoaded);
    CHECK(IsInProcess("kvfixen"));
    // A second Open is refused without taking another reference on the library, so the single
    // Close that follows is enough to unload it.
    CHECK(module.Open() == 0);
    CHECK(module.Close() == 1);
    CHECK(module.GetState() == KVResourceModuleNotLoaded);
    CHECK_FALSE(IsInProcess("kvfixen"));

    KVResourceModule missing(*directory, "kvnone");
    CHECK(missing.Open() == 0);
    CHECK(missing.GetState() == KVResourceModuleFailed);

    // Without a directory and a name there is nothing to open, so the module is in the failed
    // state from the start.
    const KVResourceModule unnamed;
    CHECK(unnamed.GetState() == KVResourceModuleFailed);
}

TEST_CASE("a module of a well-known directory lies in the directory that the manager finds")
{
    const StartedLibrary library;
    // The foundation library's own directory holds the English message library.
    KVResourceModule beside(KVInternalDirectoryApplication, "kvimsgen");
    CHECK(beside.Open() == 1);
    KVResourceModule nowhere(KVInternalDirectoryNone, "kvimsgen");
    CHECK(nowhere.Open() == 0);
}

TEST_CASE("a message library that cannot be opened is reported once and forgotten")
{
    SUBCASE("without a language directory nothing is shown")
    {
        const StartedLibrary library("");
        const MessageBoxWatcher boxes;
        CHECK(OpenResourceModule("kvimsgen") == nullptr);
        CHECK(boxes.Boxes().empty());
    }
    SUBCASE("a missing file shows the missing-resource box")
    {
        const StartedLibrary library;
        // Counted before the attempt, because a module that fails to open must not stay in the
        // list.
        const int modules = Get_ResourceModuleList()->GetCount();
        const MessageBoxWatcher boxes;
        CHECK(OpenResourceModule("kvnone") == nullptr);
        REQUIRE(boxes.Boxes().size() == 1);
        CHECK(boxes.Boxes()[0].title == "Missing or Corrupted Resource");
        CHECK(boxes.Boxes()[0].text ==
              "A resource component is missing or is corrupted.\n\nTry to run the installation kit again. \n"
              "If the problem persists, please contact your vendor.\n\nFile Information:\n\tFile Name: kvnone");
        CHECK(Get_ResourceModuleList()->GetCount() == modules);
    }
}

TEST_CASE("the current message library is forgotten when its module goes")
{
    const StartedLibrary library;
    // doctest runs the test case anew for each subcase, so both start with a freshly started
    // library, and the checks after the subcases run for both.
    SUBCASE("deleted by its owner")
    {
        KVResourceModule* module = OpenResourceModule("kvimsgen");
        REQUIRE(module);
        Set_ResourceModule(module);
        // Deleting the module must also clear the current-module pointer, or the lookup at the end
        // would go through a deleted object.
        delete module;
    }
    SUBCASE("deleted with the list")
    {
        Set_ResourceModule(OpenResourceModule("kvimsgen"));
        REQUIRE(Get_ResourceModule());
        // Tearing down the list deletes the modules in it. The list is then set up again, so the
        // fixture's release finds one as usual.
        ResourceModulesTerm();
        ResourceModulesInit();
    }
    CHECK(Get_ResourceModule() == nullptr);
    CHECK(LoadResourceString(MSG_LANGUAGE_NAME).IsEmpty());
}

TEST_CASE("tearing the list down frees every library still loaded")
{
    const StartedLibrary library(testing::TestsDirectory());
    REQUIRE(OpenResourceModule("kvfixen"));
    // The two libraries lie in different directories, so the language directory is switched
    // between the opens. The module already loaded is not affected.
    StartedLibrary::SetLanguageDirectory(testing::BinDirectory());
    KVResourceModule* kept = OpenResourceModule("kvimsgen");
    REQUIRE(kept);
    // A deleted module takes itself off the list: three were opened, one is deleted, and the count
    // below is 2. It also means the teardown does not delete it a second time.
    delete kept;
    REQUIRE(OpenResourceModule("kvimsgen"));
    CHECK(Get_ResourceModuleList()->GetCount() == 2);

    // The fixture still calls LibraryRelease after this, so the release has to cope with a list
    // that is already gone.
    ResourceModulesTerm();
    CHECK(Get_ResourceModuleList() == nullptr);
    CHECK(Get_ResourceModuleListClosing() == 0);
    CHECK_FALSE(IsInProcess("kvfixen"));
    CHECK_FALSE(IsInProcess("kvimsgen"));
}
