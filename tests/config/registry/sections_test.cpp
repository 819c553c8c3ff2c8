// The behaviour that both builds share, run against the registry.
#include "tests/config/common/section_behaviour.h"

#include "config/common/root_finders.h"
#include "platform/win32/win32.h"

KVRegisterySection testing::FreshTopSection()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
    return KVRegisterySection(new KVConfigRootEntryPointFinder);
}

TEST_CASE("sections kept in the registry behave as in every build")
{
    testing::SectionBehaviour();
}
