// How container files are replaced by their saves, copies and conversions: under names that an 8.3 file system
// holds, never over a write-protected file, and on Win32s as everywhere else.
#include "tests/config/containers/container_fixture.h"

#include "config/containers/beside_file.h"
#include "config/containers/configuration_loader.h"
#include "config/containers/configuration_tree.h"
#include "foundation/services/files/file_descriptor.h"
#include "platform/win32/win32.h"
#include "tests/support/version_runs.h"

#include <functional>

using namespace testing;

namespace {

// The ways a container file is replaced, each onto the target from a source file that holds the sample tree. The
// hook runs once the replacement has the target in hand and before it writes.
using Hook = std::function<void()>;
// Each entry calls the hook exactly once, just ahead of the step that replaces the file, and hands
// back that step's result, which the tests compare with 1 for done and 0 for refused. Both table
// tests run every entry, so a new way of replacing a file is covered by adding it here. An entry
// that left out the hook would never see the target turned read-only.
struct Replacement {
    const char* what;
    std::function<KVSuccess(const std::string& target, const std::string& source, const Hook& before)> replace;
};

const Replacement kReplacements[] = {
    {"a compound-file copy",
     [](const std::string& target, const std::string& source, const Hook& before) {
         // The copy is a single call with no point inside it to stop at, so the hook runs right
         // before it. The next two entries do the same.
         before();
         return FileCopyTo(*Descriptor(target), *Descriptor(source));
     }},
    {"a plain copy of the same type",
     [](const std::string& target, const std::string& source, const Hook& before) {
         before();
         // The source is already an OLE2 container, so asking for that type again changes nothing
         // in kind; the entry below asks for Bento and so has to change the type.
         return FileConvert(*Descriptor(target), *Descriptor(source), KVContainerOLE2);
     }},
    {"a conversion",
     [](const std::string& target, const std::string& source, const Hook& before) {
         before();
         return FileConvert(*Descriptor(target), *Descriptor(source), KVContainerBento);
     }},
    {"a save through a working copy",
     [](const std::string& target, const std::string&, const Hook& before) {
         KVContainer* root = CreateRootContainer(*Descriptor(target), KVContainerOLE2, KVModeWorkingCopy, KVFalse);
         REQUIRE(root);
         REQUIRE(WriteItem(root, "Added", [](KVVirtualOutputStream& s) { s << 42L; }));
         // The change is already in the working copy and the root is still open here, so whatever
         // the hook does to the target is first met by the release, whose result is the answer.
         before();
         return ReleaseRootContainer(root);
     }},
    {"a configuration save",
     [](const std::string& target, const std::string&, const Hook& before) {
         // The loader is kept in a pointer because it is needed twice: the root is built on it,
         // and the save is then asked of it directly so that its answer can be returned.
         auto* loader =
             new KVCfgOLE2FileLoader(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(target.c_str())));
         KVCfgRootDataSection root(loader);
         REQUIRE(root.AddSubSection("General")->PutField(KVString("RMV ON"), new KVULongDataCtr(1)));
         before();
         return loader->SaveConfiguration(&root);
     }},
};

} // namespace

TEST_CASE("a replacement writes beside the file under the file's own name, with one character of its extension changed")
{
    // The last character of the extension becomes "~" for the file written beside and "!" for the
    // one set aside, so "cfg" gives "cf~" and "cf!" and grows no longer. A name that already ends
    // in the wanted character takes another, "$" or "#", or the result would be the file itself. A
    // name without an extension gets one of a single character, and the dot in the directory
    // "KV.D" does not count as one.
    const struct {
        const char *path, *beside, *aside;
    } cases[] = {
        {"C:\\KV\\SetUp\\kvconfig.cfg", "C:\\KV\\SetUp\\kvconfig.cf~", "C:\\KV\\SetUp\\kvconfig.cf!"},
        {"C:\\KV\\kvuser.p", "C:\\KV\\kvuser.~", "C:\\KV\\kvuser.!"},
        {"C:\\KV.D\\readme", "C:\\KV.D\\readme.~", "C:\\KV.D\\readme.!"},
        {"C:\\KV\\old.cf~", "C:\\KV\\old.cf$", "C:\\KV\\old.cf!"},
        {"C:\\KV\\old.cf!", "C:\\KV\\old.cf~", "C:\\KV\\old.cf#"},
    };
    for (const auto& [path, beside, aside] : cases) {
        CAPTURE(path);
        CHECK(BesideName(path) == beside);
        CHECK(AsideName(path) == aside);
    }
}

// Left out of an ordinary run, because the platform check below holds only in a process that is
// told it runs on Win32s. The test that follows asks for this one by its title, so the two strings
// must change together.
TEST_CASE("every replacement onto a file with an extension works on Win32s" * doctest::skip())
{
    const StartedLibrary library;
    REQUIRE(GetPlatform() == KVPlatformWin32s);
    const ScratchDirectory scratch;
    const std::string sample = SampleFile(scratch / "source.cfg", KVContainerOLE2);
    for (const auto& [what, replace] : kReplacements) {
        const std::string replacement = what;
        CAPTURE(replacement);
        const std::string target = scratch / "kvconfig.cfg";
        // Every round starts from a fresh copy, so that each replacement meets an existing target
        // and not the result of the one before.
        REQUIRE(CopyFileA((scratch / "source.cfg").c_str(), target.c_str(), FALSE));
        CHECK(replace(target, scratch / "source.cfg", [] {}) == 1);
        CHECK(FileSnapshot(target) != "refused");
        // The exact list shows that no file under a beside or aside name is left over, and that
        // the target is back under its own name.
        CHECK(ListTree(scratch.Path()) == std::vector<std::string>{"kvconfig.cfg", "source.cfg"});
        DeleteFileA(target.c_str());
    }
}

TEST_CASE("a process that Wine reports Win32s to replaces files with extensions")
{
    CHECK(RunOnWindows("win31", "every replacement onto a file with an extension works on Win32s") == 0);
}

TEST_CASE("a write-protected file is refused by every replacement and stays as it was")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    SampleFile(scratch / "source.kvc", KVContainerOLE2);
    for (const auto& [what, replace] : kReplacements) {
        const std::string replacement = what;
        CAPTURE(replacement);
        const std::string target = scratch / "target.kvc";
        REQUIRE(CopyFileA((scratch / "source.kvc").c_str(), target.c_str(), FALSE));
        const std::string before = ReadBytes(target);
        // The attribute is set from the hook and not before the call, because the save entries
        // must first open the target and make their change while it can still be written.
        CHECK(replace(target, scratch / "source.kvc",
                      [&] { REQUIRE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY)); }) == 0);
        CHECK(ReadBytes(target) == before);
        // The attribute must also survive: a replacement that cleared it to get at the file would
        // be caught here even if the bytes were the same.
        CHECK((GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
        CHECK(ListTree(scratch.Path()) == std::vector<std::string>{"source.kvc", "target.kvc"});
        // Windows does not delete a read-only file, nor copy over one, so without this the next
        // round could not set up its target.
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(target.c_str());
        static_cast<void>(SourceError());
    }
}
