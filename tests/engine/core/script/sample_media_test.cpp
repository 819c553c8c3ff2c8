// The sample product on the media must stay readable: every description and list file is read the way the engine
// reads it, and every fault that the engine would report, or pass over in silence, is named with its file and line.
#include "engine/actions/action_registry.h"
#include "engine/actions/setup_action.h"
#include "engine/core/script/script_keywords.h"
#include "tests/engine/actions/action_fixture.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The sample's own folder in the source tree, which the test run names in KV_SOURCE_DIR.
std::string SampleDirectory()
{
    // The buffer starts out empty, so an unset variable gives an empty path and no stray bytes.
    char source[MAX_PATH] = "";
    GetEnvironmentVariableA("KV_SOURCE_DIR", source, MAX_PATH);
    std::string path = source;
    std::replace(path.begin(), path.end(), '/', '\\');
    // A path that starts with a backslash has no drive and is put on Z:, so /home/kv becomes
    // Z:\home\kv\media\sample, while C:/kv becomes C:\kv\media\sample. The test for an empty path
    // comes first because front() must not be called on an empty string.
    return (path.empty() || path.front() == '\\' ? "Z:" + path : path) + "\\media\\sample";
}

// Gives full paths in sorted order, since the order of a directory search depends on the file
// system and the faults should come out in the same order on each run.
std::vector<std::string> FilesIn(const std::string& directory, const char* pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((directory + '\\' + pattern).c_str(), &found);
    // A folder that does not exist and a pattern that matches nothing both end here with an empty
    // list. No fault arises from that, so the tests also check the number of files.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(directory + '\\' + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

constexpr std::int32_t kMessages[] = {KVKeyMessages, KVKeyEnglishMessages, KVKeyFrenchMessages, KVKeyGermanMessages};
// After a line with one of these keys come action lines up to END, which ReadActionList takes from
// the same reader.
constexpr std::int32_t kActionLists[] = {KVKeyInitActions, KVKeyBeforeActions,    KVKeyAfterActions,
                                         KVKeyActions,     KVKeyAvailPackActions, KVKeyInitRemoveActions};

// Taking the array by reference lets the compiler deduce its length, so a key can be added to a
// list without touching a count.
template <std::size_t N>
bool OneOf(std::int32_t code, const std::int32_t (&codes)[N])
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// Reads descriptions and list files of one folder as the engine does, and collects what is wrong with them.
class MediaCheck {
public:
    // All the work is done here. The files are read first and the sets compared afterwards,
    // because a PACKAGE line may name a class that stands further down or in another file.
    MediaCheck(testing::ActionFixture& fixture, const std::string& directory)
        : m_fixture(fixture), m_directory(directory)
    {
        for (const char* pattern : {"*.inb", "*.lst"})
            for (const std::string& path : FilesIn(directory, pattern))
                ReadFile(path);
        for (const std::string& linked : m_linked)
            if (!m_classes.contains(linked))
                m_faults.push_back("PACKAGE names the class " + linked + ", which no package has");
        // The other direction of the check above. A link from any package is enough; the links are
        // not followed from a top-level package downwards.
        for (const std::string& name : m_classes)
            if (!m_topLevel.contains(name) && !m_linked.contains(name))
                m_faults.push_back("the package " + name + " is neither top-level nor named by a PACKAGE line");
        // FILE and BITMAP names share one set, so a name counts as present when either folder has
        // it.
        for (const std::string& name : m_sources)
            if (!testing::Exists(directory + "\\files\\" + name) && !testing::Exists(directory + "\\pictures\\" + name))
                m_faults.push_back("the media lack the file " + name);
    }

    const std::vector<std::string>& Faults() const { return m_faults; }
    int Files() const { return m_files; }
    int Packages() const { return static_cast<int>(m_classes.size()); }
    // Gives 0 for a keyword that was not met; operator[] would add an entry and cannot be called
    // on a const map.
    int Uses(const std::string& keyword) const { return m_keywords.contains(keyword) ? m_keywords.at(keyword) : 0; }

private:
    // Takes file and line from where the reader stands, so it must be called before the reader
    // moves on.
    void Fault(const KVScriptFile& reader, const std::string& what)
    {
        m_faults.push_back(testing::Text(reader.GetFileName()) + ':' + std::to_string(reader.GetLineNumber()) + ": " +
                           what);
    }

    void ReadFile(const std::string& path)
    {
        ++m_files;
        const std::unique_ptr<KVScriptFile> reader = m_fixture.Open(path);
        if (!reader || m_fixture.Loaded() != 1) {
            m_faults.push_back(path + ": cannot be read");
            return;
        }
        // The header is all that stands before the first section start. Only there is the
        // installer version looked for; the same key inside a section does not count.
        bool header = true;
        std::string version;
        for (; !reader->IsAtEnd(); reader->Next()) {
            if (reader->IsSectionStart()) {
                header = false;
                // Closes the section before this one. At the first section start nothing has been
                // gathered yet, so the call changes nothing.
                EndSection();
                continue;
            }
            KVSuccess read;
            std::int32_t code = 0;
            KVString key, value;
            reader->ReadKeyLine(read, code, key, value);
            if (read != 1) {
                Fault(*reader, "not a KEY = VALUE line");
                continue;
            }
            if (header) {
                if (code == KVKeyInstallerVersion)
                    version = testing::Text(value);
                continue;
            }
            if (code == KVKeyClass) {
                m_class = testing::Text(value);
                // The set lives as long as the check, so a class that appears again in another
                // file is found as well.
                if (!m_classes.insert(m_class).second)
                    Fault(*reader, "a second package of the class " + m_class);
            }
            // Only remembered here and used in EndSection, so ISTOPLEVEL may stand before or after
            // CLASS. The length is tested first, and an empty value means no.
            if (code == KVKeyIsTopLevel)
                m_isTopLevel = value.GetLength() > 0 && (value[0] == 'Y' || value[0] == 'y');
            // The call moves the reader and leaves it on the last line it used, normally END, from
            // which the loop's own Next steps on.
            if (OneOf(code, kActionLists))
                ReadActionList(*reader, 0);
            if (OneOf(code, kMessages))
                while (reader->Next() && !reader->IsSectionStart()) {
                    reader->ReadKeyLine(read, code, key, value);
                    if (read != 1 || code == KVKeyEnd)
                        break;
                }
        }
        // No section start follows the last section, so without this call its top-level mark would
        // be lost and its package reported as unreachable.
        EndSection();
        if (version.empty() || version > "32")
            m_faults.push_back(path + ": INSTALLER VERSION is missing or above 32");
        // GetNext returns the entry at the position and moves the position on. Only errors whose
        // object is this reader are taken, and the unchecked cast rests on those being syntax
        // errors.
        for (KVPosition position = Get_ErrorList()->GetHeadPosition(); position;) {
            const auto* error = static_cast<KVError*>(Get_ErrorList()->GetNext(position));
            if (error->GetObject() == reader.get()) {
                const auto* syntax = static_cast<const KVScriptSyntaxError*>(error);
                m_faults.push_back(testing::Text(syntax->GetFileName()) + ':' +
                                   std::to_string(syntax->GetLineNumber()) + ": syntax error " +
                                   std::to_string(syntax->GetCode()));
            }
        }
        // The reader is freed on return and a later one may get the same address, so errors left
        // in the list could be counted against the wrong file.
        Get_ErrorList()->DeleteAll();
    }

    void EndSection()
    {
        if (m_isTopLevel)
            m_topLevel.insert(m_class);
        m_class.clear();
        m_isTopLevel = false;
    }

    // Up to its END; the lines of a block action up to theirs.
    void ReadActionList(KVScriptFile& reader, int depth)
    {
        const KVActionRegistry* registry = Get_ActionRegistry();
        while (reader.Next()) {
            if (reader.IsSectionStart()) {
                // One step back, because the loop in ReadFile calls Next before it looks at a
                // line; without it the section start would be skipped and two sections would run
                // together.
                reader.Previous();
                break;
            }
            KVString keyword;
            KVActionOptions options;
            KVArrayKVString args;
            const KVSuccess read = reader.ReadActionLine(keyword, options, args);
            // Tested before the registry is asked, so END needs no action of its own. In a nested
            // call it closes the block and the caller goes on with the line after it.
            if (reader.IsEnd(keyword))
                return;
            // Made only to try the keyword and its arguments; the action is freed at the end of
            // each turn and never run.
            const std::unique_ptr<KVSetupAction> action(registry->CreateAction(keyword, &m_fixture.Package()));
            if (!action) {
                Fault(reader, "no action has the keyword " + testing::Text(keyword));
                continue;
            }
            // Counted before the arguments are checked, so a refused line still counts as a use of
            // the keyword.
            ++m_keywords[testing::Text(keyword)];
            // When the line itself could not be read, SetArguments is not called; both failures
            // give the same fault.
            if (read != 1 || action->SetArguments(args) != 1) {
                Fault(reader, "the arguments are malformed or refused");
                continue;
            }
            const std::string name = testing::Text(keyword);
            if (name == "PACKAGE")
                m_linked.insert(testing::Text(args[0]));
            // The name on the disk is the third argument of both.
            if ((name == "FILE" || name == "BITMAP") && args.GetSize() > 2)
                m_sources.insert(testing::Text(args[2]));
            if (action->IsBlock())
                ReadActionList(reader, depth + 1);
        }
        // Reached only when a section start or the end of the file comes before END. Each open
        // level reports for itself, so an open block in an open list gives two faults.
        Fault(reader, depth == 0 ? "a list of actions without its END" : "a block without its END");
    }

    // Held by reference, so the fixture must outlive the check.
    testing::ActionFixture& m_fixture;
    std::string m_directory;
    std::vector<std::string> m_faults;
    int m_files = 0;
    // These sets gather over all files, whereas m_class and m_isTopLevel below belong to the
    // current section and are reset by EndSection.
    std::set<std::string> m_classes, m_topLevel, m_linked, m_sources;
    std::string m_class;
    bool m_isTopLevel = false;
    std::map<std::string, int> m_keywords;
};

} // namespace

TEST_CASE("the sample media read without a fault and show what the sample is for")
{
    testing::ActionFixture fixture;
    const MediaCheck check(fixture, SampleDirectory());
    // FAIL_CHECK lets the test go on, so one run shows all the faults.
    for (const std::string& fault : check.Faults())
        FAIL_CHECK(fault);
    // The fixed counts keep the test from passing on an empty or wrong folder, where nothing is
    // read and nothing can be at fault. They must be changed along with the sample.
    CHECK(check.Files() == 2);
    CHECK(check.Packages() == 4);
    for (const std::string keyword : {"PACKAGE", "FILE", "REGISTER", "PROGRAMGROUP", "BITMAP"}) {
        CAPTURE(keyword);
        CHECK(check.Uses(keyword) > 0);
    }
}

TEST_CASE("the check of the media names each kind of fault")
{
    // Each case holds the lines of one script and a part of the message it must cause. The header
    // case, for example, gives a fault that ends in "p.inb:2: not a KEY = VALUE line", of which
    // only the middle is looked for.
    const struct {
        const char* name;
        std::initializer_list<const char*> lines;
        const char* fault;
    } cases[] = {
        {"a header line without equals sign", {"INSTALLER VERSION = 32", "PRODUCT"}, "not a KEY = VALUE"},
        {"no installer version", {"PRODUCT = P", "[p]", "CLASS = P", "ISTOPLEVEL = YES"}, "INSTALLER VERSION"},
        {"a missing include", {"#include gone.inc", "INSTALLER VERSION = 32"}, "syntax error 111"},
        {"an unknown keyword",
         {"INSTALLER VERSION = 32", "[p]", "CLASS = P", "ISTOPLEVEL = YES", "ACTIONS =", "FIEL 1, d, a, DEST_DIR",
          "END"},
         "no action has the keyword FIEL"},
        {"a FILE with two arguments",
         {"INSTALLER VERSION = 32", "[p]", "CLASS = P", "ISTOPLEVEL = YES", "ACTIONS =", "FILE 1, d", "END"},
         "malformed or refused"},
        {"an unclosed quote",
         {"INSTALLER VERSION = 32", "[p]", "CLASS = P", "ISTOPLEVEL = YES", "ACTIONS =", "SET A, \"b", "END"},
         "malformed or refused"},
        {"a list without END",
         {"INSTALLER VERSION = 32", "[p]", "CLASS = P", "ISTOPLEVEL = YES", "ACTIONS ="},
         "without its END"},
        {"a link to no package",
         {"INSTALLER VERSION = 32", "[p]", "CLASS = P", "ISTOPLEVEL = YES", "ACTIONS =", "PACKAGE Q", "END"},
         "class Q, which no package has"},
        {"a package that nothing reaches",
         {"INSTALLER VERSION = 32", "[p]", "CLASS = P", "ISTOPLEVEL = YES", "[q]", "CLASS = Q"},
         "Q is neither top-level"},
        {"a file that the media lack",
         {"INSTALLER VERSION = 32", "[p]", "CLASS = P", "ISTOPLEVEL = YES",
          "ACTIONS =", "FILE 1, d, gone.txt, DEST_DIR", "END"},
         "lack the file gone.txt"},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        testing::ActionFixture fixture;
        fixture.Write("p.inb", c.lines);
        const MediaCheck check(fixture, fixture.Scratch().Path());
        // Had the file not been read, a missing fault would say nothing about the check.
        REQUIRE(check.Files() == 1);
        const std::vector<std::string>& faults = check.Faults();
        std::string found;
        for (const std::string& fault : faults)
            found += fault + "; ";
        CAPTURE(found);
        // One matching fault is enough; a script may cause others besides, and these are shown
        // through found when the case fails.
        CHECK(std::any_of(faults.begin(), faults.end(),
                          [&](const std::string& fault) { return fault.find(c.fault) != std::string::npos; }));
    }
}
