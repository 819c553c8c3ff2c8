/*
 * Checks KVDll, which loads a DLL by name, finds its exports and frees it once, and the
 * process-wide chain that links the KVDll objects. An object enters the chain at its head when
 * constructed, loaded or not, and leaves it when deleted; deleting the chain deletes the objects
 * still in it. The tests confirm loading and freeing from outside by asking Windows whether the
 * module is in the process.
 */
#include "foundation/core/libraries/dll.h"

#include "foundation/core/memory.h"
#include "platform/win32/handles.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

using testing::StartedLibrary;

namespace {

constexpr const char* kFixture = "kvfixen.dll";
constexpr int kAnswerExport = 1;

bool IsInProcess(const char* name)
{
    return GetModuleHandleA(name) != nullptr;
}

std::string CurrentDirectory()
{
    // Without a buffer the call returns the size including the closing null. The second call
    // returns the length without it, so resize drops the spare character.
    std::string path(GetCurrentDirectoryA(0, nullptr), '\0');
    path.resize(GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data()));
    return path;
}

int CallAnswer(FARPROC address)
{
    // The step through void (*)() avoids compiler warnings about casting between unlike function
    // types. A missing export gives -1, which cannot be mistaken for the expected 42.
    return address ? reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(address))() : -1;
}

// Makes the current directory the given one while it lives.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const std::string& path) : m_saved(CurrentDirectory())
    {
        REQUIRE(SetCurrentDirectoryA(path.c_str()));
    }
    // Going back matters for the scratch directory too: Windows will not remove a directory while
    // it is a process's current one.
    ~CurrentDirectoryScope() { SetCurrentDirectoryA(m_saved.c_str()); }

private:
    std::string m_saved;
};

} // namespace

TEST_CASE("a loaded library gives its exports by name and by number")
{
    const StartedLibrary library;
    // The second argument decides when loading happens: 1 loads in the constructor, 0 waits for
    // Load.
    KVDll dll(kFixture, 1);
    CHECK(dll.GetLoadState() == KVDllLoaded);
    CHECK(CallAnswer(dll.GetSymbol("FixtureAnswer")) == 42);
    CHECK(CallAnswer(dll.GetSymbolByNumber(kAnswerExport)) == 42);
    CHECK(!dll.GetSymbol("NoSuchExport"));
    CHECK(dll.GetLastError() == ERROR_PROC_NOT_FOUND);

    KVDll missing("kvnone.dll", 1);
    CHECK(missing.GetLoadState() == KVDllNotLoaded);
    CHECK(missing.GetLastError() == ERROR_MOD_NOT_FOUND);
    CHECK(!missing.GetSymbol("FixtureAnswer"));
}

TEST_CASE("a library is freed exactly once, however it was loaded")
{
    const StartedLibrary library;
    SUBCASE("unloaded by hand, then deleted")
    {
        // A reference of our own shows a second free.
        const UniqueLibrary own(LoadLibraryA(kFixture));
        REQUIRE(own);
        auto* dll = new KVDll(kFixture, 1);
        CHECK(dll->Unload() == 1);
        CHECK(!dll->GetSymbol("FixtureAnswer"));
        CHECK(dll->Unload() == 0);
        delete dll;
        // The test's own reference is the last one left after Unload. Had the second Unload or the
        // destructor freed the DLL again, the count would have reached 0 and the module would be
        // gone.
        CHECK(IsInProcess(kFixture));
    }
    SUBCASE("loaded after construction")
    {
        auto* dll = new KVDll(kFixture, 0);
        CHECK_FALSE(IsInProcess(kFixture));
        CHECK(dll->Load() == 1);
        // Loading twice succeeds, yet the single delete below must still take the DLL out of the
        // process.
        CHECK(dll->Load() == 1);
        // The load state still tells what the constructor did, and a later Load does not change
        // it; success shows in Load's own result.
        CHECK(dll->GetLoadState() == KVDllNotLoaded);
        CHECK(CallAnswer(dll->GetSymbol("FixtureAnswer")) == 42);
        delete dll;
    }
    CHECK_FALSE(IsInProcess(kFixture));
}

TEST_CASE("loading leaves the current directory as it was")
{
    const StartedLibrary library;
    const testing::ScratchDirectory scratch;
    std::string deep = scratch.Path();
    while (deep.size() < 300)
        deep += "\\" + std::string(40, 'd');
    // The longest current directory that the system allows.
    deep.resize(MAX_PATH - 2);
    testing::MakeDirectories(deep);

    for (const std::string& path : {scratch.Path(), deep}) {
        CAPTURE(path.size());
        const CurrentDirectoryScope current(path);
        KVDll dll(kFixture, 1);
        CHECK(dll.GetLoadState() == KVDllLoaded);
        // A failed load has to put the current directory back as well.
        KVDll missing("kvnone.dll", 1);
        CHECK(CurrentDirectory() == path);
    }
}

TEST_CASE("the process's chain holds every library and deletes those still in it")
{
    const StartedLibrary library;
    auto* first = new KVDll(kFixture, 1);
    auto* second = new KVDll("kvnone.dll", 0);
    auto* third = new KVDll(kFixture, 1);
    KVDllList* chain = Get_DllList();
    CHECK(chain->GetHead() == third);
    CHECK(third->GetNext() == second);
    CHECK(second->GetNext() == first);

    delete second;
    // Taking out the middle object joins its neighbours, so the chain stays whole.
    CHECK(third->GetNext() == first);
    auto* fourth = new KVDll(kFixture, 0);
    CHECK(chain->GetHead() == fourth);

    const std::uint32_t counted = GetAllocCount() - GetFreeCount();
    // The slot is emptied before the delete, so the process never points at a deleted chain.
    Set_DllList(nullptr);
    delete chain;
    // first and third each hold a reference to the DLL, so it leaves the process only if both were
    // freed.
    CHECK_FALSE(IsInProcess(kFixture));
    CHECK(Get_SavedDirectory() == nullptr);
    // The three names and the saved-directory buffer.
    CHECK(GetAllocCount() - GetFreeCount() == counted - 4);
}
