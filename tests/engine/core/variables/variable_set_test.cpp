#include "engine/core/variables/variable_set.h"
#include "foundation/services/files/file_system.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

namespace {

// A text value that reports its own deletion.
class WatchedVariable : public KVStringVariable {
public:
    WatchedVariable(const char* text, int& deletions) : KVStringVariable(text), m_deletions(deletions) {}
    ~WatchedVariable() override { ++m_deletions; }

private:
    int& m_deletions;
};

KVDirectoryVariable* DirectoryVariable(const std::string& path)
{
    KVDirectory* directory = Get_FileSystem()->CreateKVDirectoryFromPath(KVString(path.c_str()), 0);
    REQUIRE(directory);
    return new KVDirectoryVariable(directory);
}

} // namespace

TEST_CASE("a name between dollar signs and in any case finds the same entry, and the set owns what it holds")
{
    const testing::StartedLibrary library;
    int deletions = 0;
    {
        KVVariableSet set;
        set.Set("$path$", new WatchedVariable("one", deletions));
        KVVariable* found = nullptr;
        for (const char* name : {"PATH", "$PATH$", "Path", "$path$"}) {
            CAPTURE(name);
            found = nullptr;
            REQUIRE(set.Lookup(name, found) == KVTrue);
            CHECK(found->GetText() == "one");
        }

        set.Set("PATH", new WatchedVariable("two", deletions));
        CHECK(deletions == 1);
        set.Set("Path", nullptr);
        CHECK(deletions == 2);
        KVVariable* untouched = found;
        CHECK(set.Lookup("PATH", untouched) == KVFalse);
        CHECK(untouched == found);

        // Remove takes the name as it stands, dollar signs included.
        set.Set("KEPT", new WatchedVariable("kept", deletions));
        set.Remove("$kept$");
        CHECK(set.Lookup("KEPT", untouched) == KVTrue);
        set.Remove("kept");
        CHECK(deletions == 3);

        set.Set("LEFT", new WatchedVariable("left", deletions));
        set.Set("other", new WatchedVariable("other", deletions));
        KVArrayKVString names;
        set.GetNames(names);
        REQUIRE(names.GetSize() == 2);
        CHECK((names.GetAt(0) == "LEFT" || names.GetAt(1) == "LEFT"));
        CHECK((names.GetAt(0) == "OTHER" || names.GetAt(1) == "OTHER"));
    }
    CHECK(deletions == 5);
}

TEST_CASE("operands compare as variables where they name one and as texts where they do not")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    KVVariableSet set;
    set.Set("A", new KVStringVariable("x"));
    set.Set("B", new KVStringVariable("x"));
    set.Set("LOWER", new KVStringVariable("X"));
    set.Set("DIR", DirectoryVariable(scratch.Path()));
    set.Set("SAME", DirectoryVariable(scratch.Path() + "\\."));

    const struct {
        const char *a, *b;
        KVBool equal;
    } cases[] = {
        {"P", "P", KVTrue},      {"P", "Q", KVFalse},     {"A", "B", KVTrue},        {"A", "x", KVTrue},
        {"x", "A", KVTrue},      {"A", "LOWER", KVFalse}, {"DIR", "UNDEF", KVFalse}, {"UNDEF", "DIR", KVFalse},
        {"DIR", "SAME", KVTrue}, {"DIR", "A", KVFalse},
    };
    for (const auto& [a, b, equal] : cases) {
        CAPTURE(a);
        CAPTURE(b);
        CHECK(set.AreEqual(a, b) == equal);
    }
}

TEST_CASE("directory and file values give their full paths")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    SetCurrentDirectoryA(scratch.Path().c_str());

    KVVariable* directory = DirectoryVariable(".");
    KVVariable* file = new KVFileVariable(Get_FileSystem()->CreateKVFileDescriptorFromPath("notes.txt"));
    CHECK(directory->GetKind() == KVVariableDirectory);
    CHECK(file->GetKind() == KVVariableFile);
    CHECK(std::string(directory->GetText()) == scratch.Path());
    CHECK(std::string(file->GetText()) == scratch / "notes.txt");
    CHECK(directory->IsEqual(KVStringVariable(directory->GetText())) == KVFalse);

    SetCurrentDirectoryA(current);
    delete directory;
    delete file;
}
