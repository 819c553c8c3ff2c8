// The engine's runs of a test case under an older Windows, and the platform information that such a run reports.
#pragma once

#include "engine/core/platform_info.h"
#include "tests/support/version_runs.h"

#include <doctest/doctest.h>

namespace testing {

// The platform information of the process, filled from what Wine reports, for as long as it lives.
class ReportedPlatform {
public:
    ReportedPlatform()
    {
        REQUIRE(m_info.Fill() == 1);
        Set_PlatformInfo(&m_info);
    }
    ReportedPlatform(const ReportedPlatform&) = delete;
    ~ReportedPlatform() { Set_PlatformInfo(nullptr); }

    std::uint16_t Kind() const { return m_info.GetKind(); }

private:
    KVPlatformInfo m_info;
};

} // namespace testing
