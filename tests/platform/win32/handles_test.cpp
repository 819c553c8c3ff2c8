/*
 * Checks who closes a handle by opening a file with share mode 0: a second open fails for as long
 * as the first handle is still held.
 */
#include "platform/win32/handles.h"

#include "tests/support/disk.h"

#include <doctest/doctest.h>

TEST_CASE("a handle is closed once, by its last owner")
{
    const testing::ScratchDirectory scratch;
    const std::string path = scratch / "locked";
    const auto open = [&] {
        return UniqueHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr));
    };

    UniqueHandle last;
    {
        UniqueHandle first = open();
        REQUIRE(bool(first));
        // The move leaves first empty, so its destructor at the end of the block closes nothing.
        last = std::move(first);
    }
    CHECK_FALSE(bool(open()));
    last.Reset();
    CHECK(bool(open()));
}
