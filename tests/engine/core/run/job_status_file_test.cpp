/*
 * Checks the job status as text and as a file. JobStatusText turns a success value and an optional
 * description into lines ended by CR LF, and WriteJobStatusFile puts the same text into the
 * Windows directory. The cases split the text with Lines and then look at line counts, at lines by
 * index, or at the whole list. The last case writes to the real Windows directory and has to clean
 * up after itself.
 */
#include "engine/core/run/job_status_file.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// The last line needs its CR LF too: text left over without one fails the REQUIRE instead of
// coming back as a shorter line. "a\r\nb\r\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::string::size_type start = 0; start < text.size();) {
        const std::string::size_type end = text.find("\r\n", start);
        REQUIRE(end != std::string::npos);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string StatusFilePath()
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\kvsetup.mif";
}

} // namespace

TEST_CASE("the job status has a description only when one is given or the run succeeded with 1")
{
    // The 14 lines are the full 20 less the six of the Description attribute, from its "start
    // attribute" to its "End Attribute".
    const struct {
        int success;
        const char* description;
        std::size_t lines;
        const char* status;
        const char* value;
    } cases[] = {
        {1, nullptr, 20, "Value=\"SUCCESS\"", "Value=\"Completed Successfully\""},
        {0, nullptr, 14, "Value=\"FAILED\"", nullptr},
        {0, "Cannot load the setup message library", 20, "Value=\"FAILED\"",
         "Value=\"Cannot load the setup message library\""},
        // Another success value is a success, but not one that completed.
        {2, nullptr, 14, "Value=\"SUCCESS\"", nullptr},
    };
    for (const auto& [success, description, count, status, value] : cases) {
        CAPTURE(success);
        const std::vector<std::string> lines = Lines(static_cast<const char*>(JobStatusText(success, description)));
        // Stops here on a wrong count, because the fixed indexes below would otherwise reach past
        // the end. Index 10 is the value of Status; index 16 is the value of Description, which
        // exists in the 20-line form.
        REQUIRE(lines.size() == count);
        CHECK(lines[10] == status);
        if (value)
            CHECK(lines[16] == value);
        CHECK(lines.back() == "End Component");
    }
}

TEST_CASE("the job status keeps the exact lines that the management tool reads")
{
    const std::vector<std::string> expected = {"start component",
                                               "Name=\"Workstation\"",
                                               "start group",
                                               "Name =\"InstallStatus\"",
                                               "ID=1",
                                               "Class=\"MICROSOFT|JOBSTATUS|1.0\"",
                                               "start attribute",
                                               "Name =\"Status\"",
                                               "ID=1",
                                               "Type=string(16)",
                                               "Value=\"SUCCESS\"",
                                               "End Attribute",
                                               "start attribute",
                                               "Name =\"Description\"",
                                               "ID=2",
                                               "Type=string(128)",
                                               "Value=\"Completed Successfully\"",
                                               "End Attribute",
                                               "End Group",
                                               "End Component"};
    CHECK(Lines(static_cast<const char*>(JobStatusText(1, nullptr))) == expected);
}

TEST_CASE("the job-status file in the Windows directory replaces a longer older one")
{
    const std::string path = StatusFilePath();
    // 4000 bytes are more than the status text has, so an overwrite that did not cut the file
    // would leave x characters at its end and fail the comparison.
    testing::WriteBytes(path, std::string(4000, 'x'));
    WriteJobStatusFile(0, nullptr);
    CHECK(testing::ReadBytes(path) == static_cast<const char*>(JobStatusText(0, nullptr)));
    DeleteFileA(path.c_str());
}
