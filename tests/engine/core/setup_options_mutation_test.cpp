#include "engine/core/setup_options.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/mutator.h"

#include <doctest/doctest.h>
#include <memory>
#include <string>

TEST_CASE("damaged engine command lines are scanned without harm")
{
    const testing::StartedLibrary library;
    testing::Mutator mutator({"-s -full -d \"C:\\My Dir\\App\" -language fr",
                              "-apppath \"C:\\My Media\" -lang en -addpack A -addpack B -removepack C",
                              "/F -skip -remove -share -master -r \\Silent -d C:\\\"My Dir\"\\App",
                              "\"\" x -d \"C:\\open"},
                             20261229);
    const unsigned count = testing::MutationCount(2000);
    for (unsigned i = 0; i < count; ++i) {
        const std::string line = mutator.Next();
        CAPTURE(line);
        KVSetupOptions options(line.c_str());
        const std::unique_ptr<KVOptionError> error(options.ScanOptions());
        for (std::uint16_t index = 0; index < options.GetTokenCount(); ++index)
            (void)options.GetToken(index);
    }
    MESSAGE(count << " damaged command lines scanned");
}
