/*
 * Checks how a text number and a module number combine into one resource number, and how an entry
 * then looks that number up in the library of the requested side. A number or side without a text
 * gives an empty string.
 */
#include "foundation/core/libraries/library_entry.h"

#include "tests/fixtures/libraries/kvfixen.h"

#include "platform/win32/handles.h"

#include <doctest/doctest.h>

TEST_CASE("a module number selects a block of 4096 resource numbers")
{
    // Module 17 acts as module 1, so text 5 gives 0x1000 + 5 = 0x1005. The text number itself is
    // not cut to 16 bits: 0x10005 in module 1 gives 0x11005.
    const struct {
        int id, module;
        unsigned number;
    } cases[] = {{5, 0, 5}, {5, 2, 0x2005}, {5, 17, 0x1005}, {0xFFF, 15, 0xFFFF}, {0x10005, 1, 0x11005}};
    for (const auto& [id, module, number] : cases) {
        CAPTURE(id);
        CAPTURE(module);
        CHECK(KVResStringEntry::ResourceNumber(id, module) == number);
    }
}

TEST_CASE("a string entry reads its module's texts from the main or the alternate library")
{
    const UniqueLibrary fixture(LoadLibraryA("kvfixen.dll"));
    REQUIRE(fixture);
    const HINSTANCE instance = fixture.Get();

    KVResStringEntry both(instance, instance, 2);
    CHECK(both.LoadString(FIXTURE_TEXT, 0) == "Text of module 2");
    CHECK(KVResStringEntry(instance, nullptr, 17).LoadString(FIXTURE_TEXT, 0) == "Text of module 1");
    CHECK(both.LoadString(FIXTURE_TEXT + 1, 1).IsEmpty());

    // With this form the last argument picks the one side that the entry serves, and a request for
    // the other side reads as empty.
    KVResStringEntry alternate(instance, 0, 1);
    CHECK(alternate.LoadString(FIXTURE_TEXT, 1) == "Plain text");
    CHECK(alternate.LoadString(FIXTURE_TEXT, 0).IsEmpty());
    KVResStringEntry main(instance, 0, 0);
    CHECK(main.LoadString(FIXTURE_TEXT, 0) == "Plain text");
    CHECK(main.LoadString(FIXTURE_TEXT, 1).IsEmpty());

    CHECK(KVLibraryEntry().LoadString(FIXTURE_TEXT, 0).IsEmpty());
}
