#include "engine/core/setup_options.h"
#include "foundation/services/files/file_types.h"
#include "tests/foundation/core/libraries/started_library.h"

#include <doctest/doctest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

std::vector<std::string> Tokens(const KVSetupOptions& options)
{
    std::vector<std::string> tokens;
    for (std::uint16_t index = 0; index < options.GetTokenCount(); ++index)
        tokens.emplace_back(options.GetToken(index));
    return tokens;
}

} // namespace

TEST_CASE("the command line splits at blanks and tabs outside quotes, and only the quote characters are dropped")
{
    const testing::StartedLibrary library;
    const struct {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", {}},
        {"  -s\t\t-full  ", {"-s", "-full"}},
        {"-apppath \"C:\\My Media\" -lang en", {"-apppath", "C:\\My Media", "-lang", "en"}},
        {"-d C:\\\"My Dir\"\\App", {"-d", "C:\\My Dir\\App"}},
        {"\"\" x", {"", "x"}},
        {"-d \"C:\\open end", {"-d", "C:\\open end"}},
    };
    for (const auto& [line, tokens] : cases) {
        CAPTURE(line);
        const KVSetupOptions options(line);
        CHECK(Tokens(options) == tokens);
    }
}

TEST_CASE("options are recognised after any leader and in any case, and take the next token as it stands")
{
    const testing::StartedLibrary library;
    for (const char* silent : {"/s", "-SILENT", "\\Silent"}) {
        CAPTURE(silent);
        KVSetupOptions options(silent);
        CHECK(options.ScanOptions() == nullptr);
        CHECK(options.IsSilent() == 1);
    }

    KVSetupOptions options("- word -directory -full /F -skip -remove -share -master -r -addpack A -addpack B "
                           "-removepack C -language fr");
    CHECK(options.ScanOptions() == nullptr);
    CHECK(Text(options.GetDirectory()) == "-full");
    CHECK(options.IsFull() == 1);
    CHECK(options.IsSkip() == 1);
    CHECK(options.IsRemove() == 1);
    CHECK(options.IsShared() == 1);
    CHECK(options.IsMaster() == 1);
    CHECK(options.IsRelease() == 1);
    CHECK(options.IsSilent() == 0);
    CHECK(options.GetPackagesToAdd().GetCount() == 2);
    CHECK(Text(options.GetPackagesToAdd().GetTail()) == "B");
    CHECK(options.GetPackagesToRemove().GetCount() == 1);
    CHECK(Text(options.GetLanguage()) == "fr");

    KVSetupOptions directoryOnly("-directory -full");
    CHECK(directoryOnly.ScanOptions() == nullptr);
    CHECK(directoryOnly.IsFull() == 0);
}

TEST_CASE("the first bad option is reported with its code and upper-cased token, and stops the scan")
{
    const testing::StartedLibrary library;
    const struct {
        const char* line;
        std::int32_t code;
        const char* token;
    } cases[] = {
        {"-s -lang", 100, "-LANG"},  {"-addpack", 101, "-ADDPACK"}, {"-d", 103, "-D"},
        {"-xyz -full", 100, "-XYZ"}, {"-apppath", 103, "-APPPATH"},
    };
    for (const auto& [line, code, token] : cases) {
        CAPTURE(line);
        KVSetupOptions options(line);
        const std::unique_ptr<KVOptionError> error(options.ScanOptions());
        REQUIRE(error);
        CHECK(error->GetCode() == code);
        CHECK(Text(error->GetToken()) == token);
        CHECK(error->GetObject() == &options);
        CHECK(options.IsFull() == 0);
    }
}

TEST_CASE("the application directory becomes the long form of the path after -apppath")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    testing::MakeDirectories(scratch / "Long Media Folder");
    char shortPath[MAX_PATH] = "";
    REQUIRE(GetShortPathNameA((scratch / "Long Media Folder").c_str(), shortPath, MAX_PATH) > 0);

    KVSetupOptions options(("-apppath \"" + std::string(shortPath) + "\" -lang en").c_str());
    CHECK(options.ScanOptions() == nullptr);
    CHECK(Text(GetInternalDirectory(KVInternalDirectoryApplication)) == scratch / "Long Media Folder");
    CHECK(Text(options.GetLanguage()) == "en");

    KVSetupOptions drive("-apppath \"C:\"");
    CHECK(drive.ScanOptions() == nullptr);
    CHECK(Text(GetInternalDirectory(KVInternalDirectoryApplication)) == "C:\\");
}
