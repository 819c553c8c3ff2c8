/*
 * Runs a directory scanner over real files in a scratch directory and compares what it returns
 * with a plain listing of the same directory. Scanned copies the results into Found values and
 * hands the list back to the scanner, so the checks work on plain strings. ReverseListing supplies
 * the expected order, because the system decides how entries are listed. Filters add up on a
 * scanner until RemoveFilters, so a test clears them before it tries the next set.
 */
#include "foundation/core/containers/list.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/directory_scanner.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <string>
#include <vector>

using testing::Text;

namespace {

struct Found {
    std::string name;
    KVInternalFileType type;
    std::string full;
    bool operator==(const Found&) const = default;
};

// Copies each descriptor before ReleaseResults, because the descriptors must not be used after it.
// The list has to be empty afterwards.
std::vector<Found> Scanned(KVDirectoryScanner& scanner)
{
    KVListLPKVFirst results;
    scanner.Scan(results);
    std::vector<Found> found;
    for (KVPosition position = results.GetHeadPosition(); position;) {
        const auto* descriptor = static_cast<const KVFileDescriptor*>(results.GetNext(position));
        found.push_back({Text(descriptor->m_name), descriptor->GetType(), Text(descriptor->FullPath())});
    }
    scanner.ReleaseResults(results);
    CHECK(results.IsEmpty());
    return found;
}

// The entries in the order the system lists them, reversed as a scan returns them.
std::vector<std::string> ReverseListing(const std::string& directory)
{
    KVListKVString names;
    ListDirectory(directory.c_str(), "*.*", 0, 0, names);
    std::vector<std::string> listing;
    // Walking from the tail does the reversing. The entries . and .. are still in this listing, so
    // callers leave them out.
    for (KVPosition position = names.GetTailPosition(); position;)
        listing.push_back(Text(names.GetPrev(position)));
    return listing;
}

std::vector<std::string> Names(const std::vector<Found>& found)
{
    std::vector<std::string> names;
    for (const Found& entry : found)
        names.push_back(entry.name);
    return names;
}

} // namespace

TEST_CASE("a scan returns the entries that a filter accepts, newest filter first, in reverse listing order")
{
    testing::WarmUp();
    // The counters are read before the block and compared after it, when services, directory and
    // scanner are all destroyed.
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        const testing::FileServices services;
        const testing::ScratchDirectory scratch;
        for (const char* name : {"A.TXT", "b.txt", "c.dat", "notes"})
            testing::WriteBytes(scratch / name, name);
        for (const char* name : {"sub", "dir.txt"})
            testing::MakeDirectories(scratch / name);
        const KVLent<KVDirectory> directory = testing::DirectoryAt(scratch.Path());
        KVDirectoryScanner scanner(*directory);
        // Without a filter a scan accepts nothing, rather than everything.
        CHECK(Scanned(scanner).empty());

        std::vector<Found> texts;
        for (const std::string& name : ReverseListing(scratch.Path())) {
            // dir.txt is a directory, yet its name gives it the text type, so the type filter
            // takes it as well.
            if (name == "A.TXT" || name == "b.txt" || name == "dir.txt")
                texts.push_back({name.substr(0, name.find('.')), KVFileTypeText, scratch / name});
        }
        scanner.AddTypeFilter(KVFileTypeText);
        CHECK(Scanned(scanner) == texts);

        scanner.RemoveFilters();
        scanner.AddTypeFilter(KVFileTypeDirectory);
        std::vector<Found> folders;
        // A directory filter selects by what the entry is, but the type reported still comes from
        // the name: none for sub, text for dir.txt. The entries . and .. must not appear.
        for (const std::string& name : ReverseListing(scratch.Path())) {
            if (name == "sub")
                folders.push_back({"sub", KVFileTypeNone, scratch / "sub"});
            if (name == "dir.txt")
                folders.push_back({"dir", KVFileTypeText, scratch / "dir.txt"});
        }
        CHECK(Scanned(scanner) == folders);

        // Text files and sub-directories; dir.txt is both and comes once.
        scanner.RemoveFilters();
        scanner.AddTypeFilter(KVFileTypeText);
        scanner.AddTypeFilter(KVFileTypeDirectory);
        // With two filters the result keeps the order of the listing and is not grouped by filter.
        // For sub, find returns npos and substr keeps the whole name.
        std::vector<std::string> both;
        for (const std::string& name : ReverseListing(scratch.Path())) {
            if (name != "." && name != ".." && name != "c.dat" && name != "notes")
                both.push_back(name.substr(0, name.find('.')));
        }
        CHECK(Names(Scanned(scanner)) == both);

        scanner.RemoveFilters();
        scanner.AddTypeFilter(KVFileTypeNone);
        // A directory without an extension has no type either, so sub comes with notes. Sorting
        // makes the check independent of the scan order.
        std::vector<std::string> bare = Names(Scanned(scanner));
        std::sort(bare.begin(), bare.end());
        CHECK(bare == std::vector<std::string>{"notes", "sub"});
        scanner.RemoveFilters();
        scanner.AddTypeFilter(KVFileTypeAny);
        // Four files and two directories; . and .. are not counted.
        CHECK(Scanned(scanner).size() == 6);
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}

TEST_CASE("a pattern must match the whole upper-cased base name")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    for (const char* name : {"REPORT.rep", "rep1.txt", "MYREP.rep", "rep"})
        testing::WriteBytes(scratch / name, name);
    const KVLent<KVDirectory> directory = testing::DirectoryAt(scratch.Path());
    KVDirectoryScanner scanner(*directory);

    // The lower-case pattern accepts both REPORT and rep. MYREP is refused because the match would
    // start at its third character.
    scanner.AddPatternFilter("rep.*");
    std::vector<std::string> names = Names(Scanned(scanner));
    std::sort(names.begin(), names.end());
    CHECK(names == std::vector<std::string>{"REPORT", "rep", "rep1"});

    scanner.RemoveFilters();
    // Type and pattern must both hold: rep1 fits the pattern but is text, MYREP has the type but
    // not the pattern, and rep has nothing left for .+ to match.
    scanner.AddFilter(KVFileTypeRep, "REP.+");
    CHECK(Names(Scanned(scanner)) == std::vector<std::string>{"REPORT"});
}

TEST_CASE("a pattern accepts a name when any match covers all of it, not only the first")
{
    const testing::FileServices services;
    // XAB fails because its match starts at the second character, AXBY because no match reaches
    // the Y. A star with nothing before it to repeat accepts nothing here.
    const struct {
        std::string pattern, base;
        bool accepted;
    } cases[] = {
        {"A.*B", "AXBYB", true}, // the shortest match ends at the first B
        {"A.*B", "AXBY", false},  {"A.*B", "XAB", false},   {"^REP", "REP", true},   {"REP$", "REP", true},
        {"REP\\$", "REP$", true}, {"REP\\$", "REP", false}, {"[0-9]+", "123", true}, {"*X", "X", false},
    };
    for (const auto& [pattern, base, accepted] : cases) {
        CAPTURE(pattern);
        CAPTURE(base);
        const KVScanFilter filter{KVString(pattern.c_str())};
        CHECK(filter.PatternMatches(base.c_str()) == accepted);
    }
}

TEST_CASE("an entry that is all extension stays inside the scanned directory")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    // Nothing else creates inner, so the test relies on WriteBytes to do it.
    testing::WriteBytes(scratch / "inner\\.cfg", "hidden");
    const KVLent<KVDirectory> directory = testing::DirectoryAt(scratch / "inner");
    KVDirectoryScanner scanner(*directory);
    scanner.AddTypeFilter(KVFileTypeConfiguration);
    const std::vector<Found> found = Scanned(scanner);
    // Stops the test here if the count is wrong, since the next lines index the first element.
    REQUIRE(found.size() == 1);
    CHECK(found[0].full == scratch / "inner\\.cfg");
    CHECK(found[0].type == KVFileTypeConfiguration);
    // Everything from the dot on is extension, which leaves an empty name. The full path must
    // still contain inner and the extension.
    CHECK(found[0].name == "");
}
