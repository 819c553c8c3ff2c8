/*
 * Checks the start and release of the whole foundation library. One full run touches the
 * directories, components, libraries and providers, and a second run must then balance its
 * allocations with its frees and leave no global part set. Further tests cover which applications
 * may start while another is active, and releases without a start.
 */
#include "foundation/core/library_start.h"

#include "foundation/core/error.h"
#include "foundation/core/libraries/component.h"
#include "foundation/core/libraries/dll.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/libraries/provider_registry.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/debug_trace.h"
#include "foundation/services/charset/charset_manager.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "media/messages/resource_ids.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/disk.h"
#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>

using testing::MessageBoxWatcher;

namespace {

// True as soon as one of the global parts is still set, so a false result means that the release
// cleared them all.
bool AnyPartLeft()
{
    return Get_ComponentList() || Get_ErrorList() || Get_FileSystem() || Get_LanguageContext() || Get_DllList() ||
           Get_SavedDirectory() || Get_FileTypeRegistry() || Get_ProviderRegistry() || Get_ResourceModuleList() ||
           Get_DebugTrace();
}

// Starts, uses and releases the library as an application does.
void RunOnce()
{
    REQUIRE(LibraryInitialisations(0, 0) == 1);
    Get_LanguageContext()->SetPostfix("en");
    testing::StartedLibrary::SetLanguageDirectory(testing::TestsDirectory());
    // The second directory replaces the first at once, so the run also covers giving a replaced
    // directory back.
    testing::StartedLibrary::SetLanguageDirectory(testing::BinDirectory());
    KVResourceModule* module = nullptr;
    KVLibrary* component = nullptr;
    // The component is named without the language postfix; the postfix set above is \"en\", and
    // the text read back is \"English\".
    REQUIRE(LoadComponent("kvimsg", module, component) == 1);
    Set_ResourceModule(module);
    CHECK(LoadResourceString(MSG_LANGUAGE_NAME) == "English");
    CHECK(OpenComponent("kvimsg") == 1);
    // No pointer is kept here: the object is left for LibraryRelease to clean up along with the
    // other parts.
    new KVDll("kvimsgen.dll", 1);
    KVModuleHandle handle(GetModuleHandleA("kvimsgen"));
    CHECK(Get_ProviderRegistry()->AddProvider(1, &handle) == 1);
    CHECK(Get_ProviderRegistry()->GetLibraryEntry(1, 0));
    LibraryRelease();
}

} // namespace

TEST_CASE("starting, using and releasing the library leaves nothing behind")
{
    // The per-process maps keep their first nodes until the library is unloaded.
    RunOnce();
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    RunOnce();
    // Compares growth, not totals, since earlier tests have moved both counters. The differences
    // are unsigned, so they hold even if a counter wraps round.
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
    CHECK_FALSE(AnyPartLeft());
    CHECK(GetModuleHandleA("kvimsgen") == nullptr);
}

TEST_CASE("a second application of the family is refused unless one of them is application 5")
{
    // The number 0x10005 is treated as application 5, so bit 16 takes no part in the comparison.
    // Two starts of the same application, as in 3 and 3, are refused like two different ones.
    const struct {
        int active, starting;
        bool refused;
    } cases[] = {{0, 3, true}, {3, 3, true}, {0, 5, false}, {5, 0, false}, {0x10005, 0, false}, {0, 0x10005, false}};
    for (const auto& [active, starting, refused] : cases) {
        CAPTURE(active);
        CAPTURE(starting);
        REQUIRE(LibraryInitialisations(active, 0) == 1);
        const MessageBoxWatcher boxes;
        CHECK(LibraryInitialisations(starting, 0) == (refused ? 0 : 1));
        if (refused) {
            REQUIRE(boxes.Boxes().size() == 1);
            CHECK(boxes.Boxes()[0].title == "Error");
            CHECK(boxes.Boxes()[0].text == "Another Kelvora application is running.\nPlease close it and try again.");
            // The first application is still the active one.
            CHECK(LibraryInitialisations(4, 0) == 0);
            CHECK(boxes.Boxes().size() == 2);
        } else {
            CHECK(boxes.Boxes().empty());
        }
        // One release is enough even when both starts were accepted. If application 0 were still
        // active afterwards, the start of application 3 below would be refused.
        LibraryRelease();
        CHECK(LibraryInitialisations(3, 0) == 1);
        LibraryRelease();
    }
}

TEST_CASE("a release finds nothing to do when nothing was started")
{
    LibraryRelease();
    LibraryRelease();
    CHECK_FALSE(AnyPartLeft());
    CHECK(LibraryInitialisations(0, 0) == 1);
    LibraryRelease();
}
