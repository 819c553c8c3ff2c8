#include "tests/config/containers/container_fixture.h"

#include "platform/win32/win32.h"

#include <doctest/doctest.h>

#include <string>

using namespace testing;

namespace {

const TypeOfContainer kTypes[] = {KVContainerOLE2, KVContainerBento};

bool CanOpenForWriting(const std::string& path)
{
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

// The magic bytes begin the last 24 bytes of a Bento file; a compound file begins with its own signature.
TypeOfContainer FormatOnDisk(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    if (bytes.size() >= 24 && bytes.compare(bytes.size() - 24, 8, "\x8BKVBENT\x1A") == 0)
        return KVContainerBento;
    if (bytes.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") == 0)
        return KVContainerOLE2;
    return KVContainerDetect;
}

} // namespace

TEST_CASE("a tree written in each writable mode reads back whole, in the file's own format")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        for (const OpenModeForContainer mode : {KVModeWorkingCopy, KVModeInPlace}) {
            CAPTURE(TypeName(type));
            CAPTURE(mode);
            const std::string path = scratch / ("tree" + std::to_string(type) + std::to_string(mode) + ".kvc");
            const auto file = Descriptor(path);
            KVContainer* root = CreateRootContainer(*file, type, mode, KVFalse);
            REQUIRE(root);
            CHECK(root->GetMode() == mode);
            CHECK(root->GetType() == type);
            WriteSample(root);
            const std::string written = Snapshot(root);
            REQUIRE(ReleaseRootContainer(root) == 1);
            CHECK(written.find("item Entry#2=") != std::string::npos);
            CHECK(written.find("container Deep#1") != std::string::npos);
            CHECK(FormatOnDisk(path) == type);
            CHECK(FileSnapshot(path, type) == written);
            CHECK(FileSnapshot(path) == written);
        }
    }
}

TEST_CASE("the read-only modes read a tree and never change the file")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        const std::string path = scratch / ("ro" + std::to_string(type) + ".kvc");
        const std::string written = SampleFile(path, type);
        const std::string before = ReadBytes(path);
        const auto file = Descriptor(path);

        KVContainer* copy = CreateRootContainer(*file, type, KVModeReadOnlyCopy, KVFalse);
        REQUIRE(copy);
        CHECK(copy->GetMode() == KVModeReadOnlyCopy);
        CHECK(Snapshot(copy) == written);
        // The copy may change, but a changed copy cannot be flushed, and nothing reaches the file.
        CHECK(WriteItem(copy, "Scratch", [](KVVirtualOutputStream& s) { s << 1L; }));
        CHECK(copy->Flush() == 0);
        CHECK(CanOpenForWriting(path));
        ReleaseRootContainer(copy);
        CHECK(ReadBytes(path) == before);

        KVContainer* inPlace = CreateRootContainer(*file, type, KVModeReadOnlyInPlace, KVFalse);
        REQUIRE(inPlace);
        CHECK(inPlace->GetMode() == KVModeReadOnlyInPlace);
        CHECK(inPlace->IsWritable() == KVFalse);
        CHECK(inPlace->CreateItem("New") == nullptr);
        CHECK(inPlace->CreateContainer("New") == nullptr);
        KVItemOfContainer* item = inPlace->OpenItem("Version");
        REQUIRE(item);
        CHECK(item->OpenOutputStream() == nullptr);
        CHECK(inPlace->Delete(item) == 0);
        CHECK(inPlace->GetErrorCode() == KVContainerErrorNotWritable);
        inPlace->Release(item);
        ReleaseRootContainer(inPlace);
        CHECK(ReadBytes(path) == before);

        const auto missing = Descriptor(scratch / "missing.kvc");
        for (const OpenModeForContainer mode : {KVModeReadOnlyCopy, KVModeReadOnlyInPlace}) {
            CHECK(CreateRootContainer(*missing, type, mode, KVFalse) == nullptr);
            CHECK(SourceError() == KVContainerErrorOpen);
        }
        CHECK_FALSE(Exists(scratch / "missing.kvc"));
    }
}

TEST_CASE("a working copy holds the file against writers and changes it only when saved")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        const std::string path = scratch / ("wc" + std::to_string(type) + ".kvc");
        const std::string written = SampleFile(path, type);
        const std::string before = ReadBytes(path);
        const auto file = Descriptor(path);
        KVContainer* root = CreateRootContainer(*file, type, KVModeWorkingCopy, KVFalse);
        REQUIRE(root);
        CHECK(root->GetMode() == KVModeWorkingCopy);
        CHECK_FALSE(CanOpenForWriting(path));
        REQUIRE(WriteItem(root, "Added", [](KVVirtualOutputStream& s) { s << 42L; }));
        CHECK(ReadBytes(path) == before);
        REQUIRE(root->Flush() == 1);
        CHECK_FALSE(CanOpenForWriting(path));
        CHECK(FormatOnDisk(path) == type);
        REQUIRE(WriteItem(root, "Later", [](KVVirtualOutputStream& s) { s << 43L; }));
        const std::string flushed = ReadBytes(path);
        REQUIRE(ReleaseRootContainer(root) == 1);
        CHECK(CanOpenForWriting(path));
        CHECK(ReadBytes(path) != flushed);
        const std::string after = FileSnapshot(path);
        CHECK(after.find("item Added#1=2a000000") != std::string::npos);
        CHECK(after.find("item Later#1=2b000000") != std::string::npos);
    }
}

TEST_CASE("same-named elements are numbered, walked in order, and stay dense when one is deleted")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        const std::string path = scratch / ("same" + std::to_string(type) + ".kvc");
        const auto file = Descriptor(path);
        KVContainer* root = CreateRootContainer(*file, type, KVModeInPlace, KVFalse);
        REQUIRE(root);
        for (const char* value : {"one", "two", "three"}) {
            KVContainer* child = root->CreateContainer("General");
            REQUIRE(child);
            REQUIRE(WriteItem(child, "Value", [&](KVVirtualOutputStream& s) { s << KVString(value); }));
            root->Release(child);
            REQUIRE(WriteItem(root, "Name", [&](KVVirtualOutputStream& s) { s << KVString(value); }));
        }
        KVListKVString names;
        REQUIRE(root->GetContainerNames(names) == 1);
        CHECK(SortedTexts(names) == std::vector<std::string>{"General"});
        names.RemoveAll();
        REQUIRE(root->GetItemNames(names) == 1);
        CHECK(SortedTexts(names) == std::vector<std::string>{"Name"});
        CHECK(root->GetNbContainerNames() == 1);
        CHECK(root->GetNbItemNames() == 1);

        KVItemOfContainer* first = root->OpenItem("Name");
        REQUIRE(first);
        CHECK(first->GetCount() == 3);
        // No move while a stream is open.
        KVVirtualInputStream* open = first->OpenInputStream();
        CHECK(first->GetNextItem() == 0);
        CHECK(first->GetErrorCode() == KVContainerErrorStreamOpen);
        first->CloseInputStream(open);
        REQUIRE(root->Delete(first) == 1);
        KVContainer* firstChild = root->OpenContainer("General");
        REQUIRE(firstChild);
        REQUIRE(root->Delete(firstChild) == 1);
        REQUIRE(ReleaseRootContainer(root) == 1);

        const std::string after = FileSnapshot(path);
        CHECK(after.find("item Name#2=") != std::string::npos);
        CHECK(after.find("item Name#3=") == std::string::npos);
        CHECK(after.find("container General#2") != std::string::npos);
        CHECK(after.find("container General#3") == std::string::npos);
        CHECK(after.find(Hex(std::string("\x03\x00one", 5))) == std::string::npos);
        CHECK(after.find(Hex(std::string("\x03\x00two", 5))) != std::string::npos);
        CHECK(after.find(Hex(std::string("\x05\x00three", 7))) != std::string::npos);
    }
}

TEST_CASE("names that a compound file cannot hold are refused and the tree stays savable")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        const std::string path = scratch / ("names" + std::to_string(type) + ".kvc");
        const auto file = Descriptor(path);
        KVContainer* root = CreateRootContainer(*file, type, KVModeWorkingCopy, KVFalse);
        REQUIRE(root);
        for (const char* name : {"", "a\\b", "a/b", "a:b", "wow!", "abcdefghijklmnopqrstuvwxyzabcde"}) {
            CAPTURE(std::string(name));
            CHECK(root->CreateItem(name) == nullptr);
            CHECK(root->CreateContainer(name) == nullptr);
            CHECK(root->GetErrorCode() == KVContainerErrorBadName);
        }
        REQUIRE(WriteItem(root, "abcdefghijklmnopqrstuvwxyzabcd", [](KVVirtualOutputStream& s) { s << 1L; }));
        REQUIRE(ReleaseRootContainer(root) == 1);
        CHECK(FileSnapshot(path).find("item abcdefghijklmnopqrstuvwxyzabcd#1=01000000") != std::string::npos);
    }
}

TEST_CASE("a name that differs only in case does not replace the element already there")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string path = scratch / "case.kvc";
    const auto file = Descriptor(path);
    KVContainer* root = CreateRootContainer(*file, KVContainerOLE2, KVModeInPlace, KVFalse);
    REQUIRE(root);
    REQUIRE(WriteItem(root, "General", [](KVVirtualOutputStream& s) { s << 1L; }));
    REQUIRE(WriteItem(root, "general", [](KVVirtualOutputStream& s) { s << 2L; }));
    REQUIRE(ReleaseRootContainer(root) == 1);
    const std::string after = FileSnapshot(path);
    CHECK(after.find("#1=01000000") != std::string::npos);
    CHECK(after.find("#2=02000000") != std::string::npos);
}

TEST_CASE("detection, deletion of foreign children and the use of names")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const auto missing = Descriptor(scratch / "none.kvc");
    CHECK(CreateRootContainer(*missing, KVContainerDetect, KVModeInPlace, KVFalse) == nullptr);
    CHECK(SourceError() == KVContainerErrorOpen);

    const std::string bentoPath = scratch / "b.kvc";
    const std::string written = SampleFile(bentoPath, KVContainerBento);
    const auto bento = Descriptor(bentoPath);
    KVContainer* inPlace = CreateRootContainer(*bento, KVContainerDetect, KVModeInPlace, KVFalse);
    REQUIRE(inPlace);
    CHECK(inPlace->GetType() == KVContainerBento);
    CHECK(inPlace->WINONLY_GetIStorage() == nullptr);
    ReleaseRootContainer(inPlace);

    // Through a compound-file working copy, saved back as Bento; an untouched copy writes nothing.
    const std::string untouched = ReadBytes(bentoPath);
    KVContainer* reader = CreateRootContainer(*bento, KVContainerDetect, KVModeWorkingCopy, KVFalse);
    REQUIRE(reader);
    CHECK(Snapshot(reader) == written);
    REQUIRE(ReleaseRootContainer(reader) == 1);
    CHECK(ReadBytes(bentoPath) == untouched);
    KVContainer* copy = CreateRootContainer(*bento, KVContainerDetect, KVModeWorkingCopy, KVFalse);
    REQUIRE(copy);
    CHECK(copy->GetType() == KVContainerBento);
    CHECK(copy->GetMode() == KVModeWorkingCopy);
    CHECK(copy->WINONLY_GetIStorage() != nullptr);
    KVContainer* other = copy->UseContainer("General");
    REQUIRE(other);
    CHECK(other->GetCount() == 2);
    KVContainer* fresh = copy->UseContainer("Fresh");
    REQUIRE(fresh);
    CHECK(fresh->GetIndex() == 1);
    KVItemOfContainer* foreignItem = other->UseItem("Path");
    REQUIRE(foreignItem);
    CHECK(copy->Delete(foreignItem) == 0);
    CHECK(copy->GetErrorCode() == KVContainerErrorForeignItem);
    CHECK(fresh->Delete(other) == 0);
    CHECK(fresh->GetErrorCode() == KVContainerErrorForeignContainer);
    other->Release(foreignItem);
    REQUIRE(WriteItem(fresh, "Mark", [](KVVirtualOutputStream& s) { s << 9L; }));
    copy->Release(fresh);
    copy->Release(other);
    REQUIRE(ReleaseRootContainer(copy) == 1);
    CHECK(FormatOnDisk(bentoPath) == KVContainerBento);
    const std::string after = FileSnapshot(bentoPath, KVContainerBento);
    CHECK(after.find("container Fresh#1 {\nitem Mark#1=09000000\n}") != std::string::npos);

    // The one without a file takes one later.
    KVContainer* loose = CreateRootContainer(KVContainerOLE2, KVFalse);
    REQUIRE(loose);
    REQUIRE(WriteItem(loose, "Loose", [](KVVirtualOutputStream& s) { s << 5L; }));
    CHECK(loose->Flush() == 0);
    const auto target = Descriptor(scratch / "loose.kvc");
    // Without the lock the changes could never reach the file, so a file held elsewhere is refused.
    WriteBytes(scratch / "loose.kvc", "held");
    const HANDLE held = CreateFileA((scratch / "loose.kvc").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);
    CHECK(loose->SetFile(target.get(), KVContainerDetect) == 0);
    CHECK(loose->GetErrorCode() == KVContainerErrorAccessDenied);
    CloseHandle(held);
    REQUIRE(loose->SetFile(target.get(), KVContainerDetect) == 1);
    REQUIRE(ReleaseRootContainer(loose) == 1);
    CHECK(FileSnapshot(scratch / "loose.kvc") == "item Loose#1=05000000\n");
}

TEST_CASE("converting keeps the tree, a copy to the file's own type is its bytes, and no type rebuilds it")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string written = SampleFile(scratch / "a.kvc", KVContainerOLE2);
    const auto ole2 = Descriptor(scratch / "a.kvc");
    const auto bento = Descriptor(scratch / "b.kvc");
    const auto back = Descriptor(scratch / "c.kvc");
    REQUIRE(FileConvert(*bento, *ole2, KVContainerBento) == 1);
    CHECK(FormatOnDisk(scratch / "b.kvc") == KVContainerBento);
    CHECK(FileSnapshot(scratch / "b.kvc") == written);
    REQUIRE(FileConvert(*back, *bento, KVContainerOLE2) == 1);
    CHECK(FormatOnDisk(scratch / "c.kvc") == KVContainerOLE2);
    CHECK(FileSnapshot(scratch / "c.kvc") == written);

    const auto same = Descriptor(scratch / "d.kvc");
    REQUIRE(FileConvert(*same, *bento, KVContainerBento) == 1);
    CHECK(ReadBytes(scratch / "d.kvc") == ReadBytes(scratch / "b.kvc"));
    // The space that a deleted item leaves in a compound file is not carried into the rebuilt one.
    {
        KVContainer* root = CreateRootContainer(*ole2, KVContainerOLE2, KVModeInPlace, KVFalse);
        REQUIRE(root);
        const std::string large(100000, 'x');
        REQUIRE(WriteItem(root, "Large", [&](KVVirtualOutputStream& s) {
            static_cast<void>(s.WriteNBytes(large.data(), static_cast<unsigned long>(large.size())));
        }));
        REQUIRE(ReleaseRootContainer(root) == 1);
        root = CreateRootContainer(*ole2, KVContainerOLE2, KVModeInPlace, KVFalse);
        REQUIRE(root);
        KVItemOfContainer* item = root->OpenItem("Large");
        REQUIRE(item);
        REQUIRE(root->Delete(item) == 1);
        REQUIRE(ReleaseRootContainer(root) == 1);
    }
    REQUIRE(FileSnapshot(scratch / "a.kvc") == written);
    const auto rebuilt = Descriptor(scratch / "r.kvc");
    REQUIRE(FileConvert(*rebuilt, *ole2, KVContainerDetect) == 1);
    CHECK(FormatOnDisk(scratch / "r.kvc") == KVContainerOLE2);
    CHECK(FileSnapshot(scratch / "r.kvc") == written);
    CHECK(ReadBytes(scratch / "r.kvc").size() < ReadBytes(scratch / "a.kvc").size());
    const auto copied = Descriptor(scratch / "e.kvc");
    REQUIRE(FileCopyTo(*copied, *ole2) == 1);
    CHECK(FileSnapshot(scratch / "e.kvc") == written);

    const auto nothing = Descriptor(scratch / "nothing.kvc");
    CHECK(FileConvert(*back, *nothing, KVContainerOLE2) == 0);
    CHECK(FileSnapshot(scratch / "c.kvc") == written);
}
