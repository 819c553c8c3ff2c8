/*
 * Checks the language context across the library's life: outside a started library the getters
 * answer null, 0 or empty, and a fixture object starts and releases the library by its scope. Heap
 * counts then show that the context owns the directory it is given.
 */
#include "foundation/core/libraries/language_context.h"

#include "foundation/core/memory.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

TEST_CASE("the language context exists while the library is started")
{
    CHECK(Get_LanguageContext() == nullptr);
    CHECK(GetLanguageId() == 0);
    CHECK(GetLanguagePostfix().IsEmpty());
    CHECK(GetLanguageDirectory() == nullptr);
    {
        const testing::StartedLibrary library("", "fr");
        KVLanguageContext* context = Get_LanguageContext();
        REQUIRE(context);
        context->SetId(12);
        context->SetLongName("French");
        CHECK(GetLanguageId() == 12);
        CHECK(GetLanguagePostfix() == "fr");
        CHECK(GetLanguageLongName() == "French");
        CHECK(GetLanguageDirectory() == nullptr);
    }
    CHECK(Get_LanguageContext() == nullptr);
}

TEST_CASE("a new language directory gives the previous one back")
{
    const testing::StartedLibrary library("");
    const testing::ScratchDirectory scratch;
    KVLanguageContext* context = Get_LanguageContext();
    testing::StartedLibrary::SetLanguageDirectory(testing::BinDirectory());
    KVDirectory* first = context->GetDirectory();
    REQUIRE(first);

    // Taken while one directory is held and compared while its successor for the same path is
    // held, so a directory that was not given back would show as a difference.
    const std::uint32_t counted = GetAllocCount() - GetFreeCount();
    testing::StartedLibrary::SetLanguageDirectory(scratch.Path());
    {
        KVString path;
        context->GetDirectory()->GetFullPath(path);
        CHECK(path == scratch.Path().c_str());
    }
    // Setting the directory that is already held must not release it, since it stays in use until
    // the next replacement.
    context->SetDirectory(context->GetDirectory());
    testing::StartedLibrary::SetLanguageDirectory(testing::BinDirectory());
    CHECK(GetAllocCount() - GetFreeCount() == counted);
}
