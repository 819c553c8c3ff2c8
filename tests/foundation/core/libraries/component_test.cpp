/*
 * Checks how message components are loaded and unloaded, how a library hands out entries, and how
 * providers are registered by key. LoadComponent joins a stem and a language postfix, so "kvimsg"
 * and "en" open kvimsgen, and returns a resource module and a library through two references.
 * UnloadComponent takes both back and clears the references. The tests make a StartedLibrary first
 * and then follow the effects through the process-wide component and module lists.
 */
#include "foundation/core/libraries/component.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/libraries/library_entry.h"
#include "foundation/core/libraries/provider_registry.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/memory.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "tests/fixtures/libraries/kvfixen.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>

using testing::MessageBoxWatcher;
using testing::StartedLibrary;

namespace {

// Stands for a library or a module that a failed call must leave where it was.
KVLibrary* const kUntouchedLibrary = reinterpret_cast<KVLibrary*>(0x10);
KVResourceModule* const kUntouchedModule = reinterpret_cast<KVResourceModule*>(0x20);

} // namespace

TEST_CASE("a component opens its message library in the current language")
{
    const StartedLibrary library;
    KVResourceModule* module = nullptr;
    KVLibrary* component = nullptr;
    REQUIRE(LoadComponent("kvimsg", module, component) == 1);
    REQUIRE(module);
    REQUIRE(component);
    CHECK(module->GetName() == "kvimsgen");
    CHECK(module->GetState() == KVResourceModuleLoaded);
    CHECK(Get_ComponentList()->GetCount() == 1);
    // A library made without modules hands out no entries.
    CHECK(component->GetEntry(3) == nullptr);
    CHECK(component->GetLanguageEntry() == nullptr);

    // LoadResourceString reads from the module set here, so the text has to come from the
    // component just loaded.
    Set_ResourceModule(module);
    CHECK(LoadResourceString(MSG_LANGUAGE_NAME) == "English");

    UnloadComponent(module, component);
    CHECK(module == nullptr);
    CHECK(component == nullptr);
    CHECK(Get_ComponentList()->IsEmpty());
    // Unloading also empties the current-module slot set above, which would otherwise point at a
    // module that is gone.
    CHECK(Get_ResourceModule() == nullptr);
    // Windows no longer knows the module, so the DLL reference itself was given back, not only the
    // object around it.
    CHECK(GetModuleHandleA("kvimsgen") == nullptr);
}

TEST_CASE("a component that cannot be named fails without a box and touches nothing")
{
    // The cases are an empty stem, a joined name of nine characters, one more than kvimsgen, and
    // postfixes that hold path characters.
    const struct {
        const char *stem, *postfix;
    } cases[] = {{"", "en"}, {"kvimsge", "en"}, {"kvimsg", "\\..\\en"}, {"kvimsg", "/en"}, {"kvimsg", "c:"}};
    for (const auto& [stem, postfix] : cases) {
        CAPTURE(stem);
        CAPTURE(postfix);
        // The postfix is given at construction, so each case starts the library afresh.
        const StartedLibrary library(testing::BinDirectory(), postfix);
        const MessageBoxWatcher boxes;
        KVResourceModule* module = kUntouchedModule;
        KVLibrary* component = kUntouchedLibrary;
        CHECK(LoadComponent(stem, module, component) == 0);
        CHECK(OpenComponent(stem) == 0);
        CHECK(module == kUntouchedModule);
        CHECK(component == kUntouchedLibrary);
        CHECK(boxes.Boxes().empty());
        CHECK(Get_ResourceModuleList()->IsEmpty());
    }
    KVResourceModule* module = kUntouchedModule;
    KVLibrary* component = kUntouchedLibrary;
    // The loop's StartedLibrary is gone by now, so these calls, which take a number or nothing
    // instead of a stem, run without one and must still fail quietly.
    CHECK(LoadComponent(1, module, component) == 0);
    CHECK(module == kUntouchedModule);
    CHECK(OpenComponent() == 0);
}

TEST_CASE("a missing component shows the missing-resource box and then the missing-component box")
{
    const StartedLibrary library;
    const MessageBoxWatcher boxes;
    KVResourceModule* module = kUntouchedModule;
    KVLibrary* component = kUntouchedLibrary;
    CHECK(LoadComponent("kvnone", module, component) == 0);
    // Unlike a name that cannot be formed, a module that cannot be opened does write the first
    // reference: it becomes null, while the component keeps its old value.
    CHECK(module == nullptr);
    CHECK(component == kUntouchedLibrary);
    // The size is required, not just checked, because the lines below index both boxes.
    REQUIRE(boxes.Boxes().size() == 2);
    CHECK(boxes.Boxes()[0].title == "Missing or Corrupted Resource");
    CHECK(boxes.Boxes()[1].title == "Initialization Error - Program terminating");
    CHECK(boxes.Boxes()[1].text == "A component is missing. Try to run the installation kit again. \n"
                                   "If the problem persists, please contact your vendor.");
}

TEST_CASE("an opened component stays in the process's lists")
{
    const StartedLibrary library;
    CHECK(OpenComponent("kvimsg") == 1);
    CHECK(Get_ComponentList()->GetCount() == 1);
    REQUIRE(Get_ResourceModuleList()->GetCount() == 1);
    CHECK(GetModuleHandleA("kvimsgen") != nullptr);

    // Its library holds the entry of the current language from the start.
    auto* component = static_cast<KVLibrary*>(Get_ComponentList()->GetHead());
    KVLibraryEntry* entry = component->GetLanguageEntry();
    CHECK(entry);
    CHECK(component->GetLanguageEntry() == entry);

    // The module was never unloaded by hand, so ResourceModulesTerm has to close it.
    // ResourceModulesInit then sets the modules up again while library is still alive.
    ResourceModulesTerm();
    CHECK(GetModuleHandleA("kvimsgen") == nullptr);
    ResourceModulesInit();
}

TEST_CASE("a library keeps one entry per module number and deletes them with itself")
{
    const StartedLibrary library;
    const UniqueLibrary fixture(LoadLibraryA("kvfixen.dll"));
    REQUIRE(fixture);
    // The holder is built on the handle that fixture owns, and being declared later it is
    // destroyed first.
    KVModuleHandle holder(fixture.Get());

    KVLibrary* component = CreateLibrary(&holder, nullptr);
    REQUIRE(component);
    // This is the net number of live allocations before the first entry is made; the same figure
    // must return once the library and its entries are deleted.
    const std::uint32_t counted = GetAllocCount() - GetFreeCount();
    CHECK(Get_ComponentList()->GetCount() == 1);
    KVLibraryEntry* entry = component->GetEntry(2);
    REQUIRE(entry);
    // A second request gives the same object, so callers asking for one module number share its
    // entry.
    CHECK(component->GetEntry(2) == entry);
    CHECK(entry->LoadString(FIXTURE_TEXT, 0) == "Text of module 2");
    CHECK(entry->LoadString(FIXTURE_TEXT, 1) == "Text of module 2");
    component->ReleaseEntry(entry);
    CHECK(component->GetEntry(1) != entry);
    delete component;
    CHECK(Get_ComponentList()->IsEmpty());
    CHECK(GetAllocCount() - GetFreeCount() == counted);

    // A library without modules still answers, with entries that read nothing.
    KVLibrary bare;
    KVLibraryEntry* empty = bare.GetEntry(2);
    REQUIRE(empty);
    CHECK(empty->LoadString(FIXTURE_TEXT, 0).IsEmpty());
}

TEST_CASE("a provider key names one library")
{
    const StartedLibrary library;
    const UniqueLibrary fixture(LoadLibraryA("kvfixen.dll"));
    REQUIRE(fixture);
    KVModuleHandle first(fixture.Get()), second;
    KVProviderRegistry* providers = Get_ProviderRegistry();
    REQUIRE(providers);

    CHECK(providers->GetLibraryEntry(7, 1) == nullptr);
    CHECK(providers->AddProvider(7, &first) == 1);
    // Key 7 is taken, so the second registration is refused and the first stays. The text read
    // below proves it, because second was made without a module.
    CHECK(providers->AddProvider(7, &second, &second) == 0);
    KVLibraryEntry* entry = providers->GetLibraryEntry(7, 1);
    REQUIRE(entry);
    CHECK(entry->LoadString(FIXTURE_TEXT, 1) == "Text of module 1");
    // The entry goes back under the key it was fetched with.
    providers->ReleaseLibraryEntry(7, entry);
    // Provider libraries are not components.
    CHECK(Get_ComponentList()->IsEmpty());
}

TEST_CASE("unloading a component clears both references")
{
    const StartedLibrary library;
    KVResourceModule* module = nullptr;
    // A library made from two null modules still joins the component list, so unloading has
    // something to remove.
    KVLibrary* component = CreateLibrary(nullptr, nullptr);
    // Either reference may be null: here there is only a library to unload, and further down only
    // a module.
    UnloadComponent(module, component);
    CHECK(component == nullptr);
    CHECK(Get_ComponentList()->IsEmpty());

    module = OpenResourceModule("kvimsgen");
    REQUIRE(module);
    UnloadComponent(module, component);
    CHECK(module == nullptr);
    CHECK(Get_ResourceModuleList()->IsEmpty());
}
