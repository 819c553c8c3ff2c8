#include "foundation/core/memory.h"
#include "foundation/services/files/file_system.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

using testing::DirectoryAt;
using testing::FileAt;
using testing::ReadBytes;
using testing::Text;
using testing::WriteBytes;

TEST_CASE("file factories answer only what the disk allows")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    const testing::ScratchDirectory scratch;
    const auto fresh = FileAt(scratch / "fresh.txt");

    CHECK(KVLent<KVFileRead>(system.CreateKVFileRead(fresh.get())) == nullptr);
    {
        KVLent<KVFileWrite> writer(system.CreateKVFileWrite(fresh.get()));
        REQUIRE(writer);
        CHECK(writer->OpenWriteCreate() == 1);
        CHECK(writer->Write("made", 4) == 4);
    }
    {
        KVLent<KVFileRead> reader(system.CreateKVFileRead(fresh.get()));
        REQUIRE(reader);
        CHECK(reader->Open() == 1);
        CHECK(reader->Size() == 4);
    }
    CHECK(KVLent<KVFile>(system.CreateKVFile(fresh.get())) != nullptr);

    WriteBytes(scratch / "ro.txt", "fixed");
    REQUIRE(SetFileAttributesA((scratch / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    const auto readOnly = FileAt(scratch / "ro.txt");
    CHECK(KVLent<KVFile>(system.CreateKVFile(readOnly.get())) == nullptr);
    CHECK(KVLent<KVFileWrite>(system.CreateKVFileWrite(readOnly.get())) == nullptr);
    CHECK(KVLent<KVFileRead>(system.CreateKVFileRead(readOnly.get())) != nullptr);

    const auto folder = FileAt(scratch.Path());
    CHECK(KVLent<KVFile>(system.CreateKVFile(folder.get())) == nullptr);
    CHECK(KVLent<KVFileWrite>(system.CreateKVFileWrite(folder.get())) == nullptr);
    CHECK(KVLent<KVFileRead>(system.CreateKVFileRead(folder.get())) == nullptr);
    CHECK(system.CreateKVFile(static_cast<const KVFileDescriptor*>(nullptr)) == nullptr);

    // Deleting an open file closes it, so the file can be removed at once.
    KVFile* open = system.CreateKVFile(fresh.get());
    REQUIRE(open->OpenReadWrite() == 1);
    CHECK(system.DeleteKVFile(open) == 1);
    CHECK(system.RemoveFile(fresh.get()) == 1);
    CHECK(system.DeleteKVFile(nullptr) == 1);
}

TEST_CASE("descriptors are built from a directory, a name and the type's extension")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    const struct {
        const char* directory;
        const char* name;
        KVInternalFileType type;
        const char* full;
    } cases[] = {
        {"C:\\data\\", "log", KVFileTypeText, "C:\\data\\log.txt"},
        {"C:\\data", "log", KVFileTypeText, "C:\\data\\log.txt"},
        {"\\", "log", KVFileTypeText, "\\log.txt"},
        {"C:\\", "setup", KVFileTypeNone, "C:\\setup"},
        {"C:\\", "a long name", KVFileTypeNone, "C:\\a long name"},
        // Only directory paths shorten ".\"; a file keeps the directory it was named in.
        {".", "", KVFileTypeText, ".\\.txt"},
        {".", "", KVFileTypeNone, ".\\"},
    };
    for (const auto& [directory, name, type, full] : cases) {
        CAPTURE(directory);
        const KVDirectory in(KVFileDescriptor("", KVFileTypeNone, KVPathName("", directory)));
        const KVLent<KVFileDescriptor> made(system.CreateKVFileDescriptor(&in, name, type));
        REQUIRE(made);
        CHECK(Text(made->FullPath()) == full);
        CHECK(Text(made->m_name) == name);
        CHECK(made->GetType() == type);
    }
    // A type's default directory that nobody registered leaves the name at the root.
    const KVLent<KVFileDescriptor> rooted(system.CreateKVFileDescriptor("notes", KVFileTypeText));
    CHECK(Text(rooted->FullPath()) == "\\notes.txt");

    const KVLent<KVFileDescriptor> joined(system.CreateKVFileDescriptorFromPath("C:\\data", "log", "txt"));
    CHECK(Text(joined->FullPath()) == "C:\\data\\log.txt");
    CHECK(joined->GetType() == KVFileTypeText);
    const KVLent<KVFileDescriptor> bare(system.CreateKVFileDescriptorFromPath("", "log", ""));
    CHECK(Text(bare->FullPath()) == "\\log");
    const KVLent<KVFileDescriptor> based(system.CreateKVFileDescriptorFromPath("C:\\x\\setup", "inb"));
    CHECK(based->GetType() == KVFileTypeInstalledDescription);
    const KVLent<KVFileDescriptor> copy(system.CreateKVFileDescriptor(*based));
    CHECK(*copy == *based);
}

TEST_CASE("directories come only for paths that exist, and one missing level can be made")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    const testing::ScratchDirectory scratch;

    CHECK(system.CreateKVDirectory(KVInternalDirectoryNone) == nullptr);
    CHECK(system.CreateKVDirectory(KVInternalDirectoryHelp) == nullptr);
    const KVLent<KVDirectory> current(system.CreateKVDirectory(KVInternalDirectoryCurrent));
    REQUIRE(current);
    CHECK(current->GetKVFileDescriptor().GetType() == KVFileTypeNone);
    const KVLent<KVDirectory> application(system.CreateKVDirectory(KVInternalDirectoryApplication));
    REQUIRE(application);
    const KVDirectory missing(KVFileDescriptor("", KVFileTypeNone, KVPathName("", (scratch / "gone").c_str())));
    CHECK(SetInternalDirectory(const_cast<KVDirectory*>(&missing), KVInternalDirectoryHelp) == 1);
    CHECK(system.CreateKVDirectory(KVInternalDirectoryHelp) == nullptr);

    const std::string one = scratch / "one";
    CHECK(system.CreateKVDirectoryFromPath(one.c_str(), 0) == nullptr);
    CHECK(system.CreateKVDirectoryFromPath(one.c_str(), 2) == nullptr);
    CHECK(!testing::Exists(one));
    CHECK(system.CreateKVDirectoryFromPath((one + "\\two").c_str(), 1) == nullptr);
    const KVLent<KVDirectory> made(system.CreateKVDirectoryFromPath((one + "\\").c_str(), 1));
    REQUIRE(made);
    CHECK(testing::Exists(one));
    CHECK(Text(made->GetKVFileDescriptor().FullPath()) == one);
    CHECK(made->GetKVFileDescriptor().GetType() == KVFileTypeDirectory);
    const KVLent<KVDirectory> joined(system.CreateKVDirectoryFromPath(scratch.Path().c_str(), "one", 0));
    CHECK(joined);

    const KVLent<KVDirectory> root = DirectoryAt(scratch.Path());
    const KVLent<KVDirectory> again(system.MakeKVDirectory(root.get(), "one"));
    CHECK(again);
    const KVLent<KVDirectory> sub(system.MakeKVDirectory(root.get(), "sub"));
    REQUIRE(sub);
    CHECK(Text(sub->GetKVFileDescriptor().FullPath()) == scratch / "sub");
    CHECK(system.MakeKVDirectory(made.get(), "x\\y") == nullptr);
    CHECK(system.DirectoryExist(root.get(), "sub"));
    CHECK(!system.DirectoryExist(root.get(), "nothing"));
    const KVLent<KVDirectory> found(system.CreateKVDirectory(root.get(), "sub"));
    REQUIRE(found);
    CHECK(Text(found->GetKVFileDescriptor().m_name) == "sub");
    CHECK(system.CreateKVDirectory(root.get(), "nothing") == nullptr);
    CHECK(system.MakeDirectory(root.get(), "third") == 1);
    CHECK(system.MakeDirectory(root.get(), "third") == 0);
    CHECK(system.RemoveSubDirectory(root.get(), "third") == 1);
    CHECK(!testing::Exists(scratch / "third"));

    const KVLent<KVDirectory> copy(system.CreateKVDirectory(*found));
    CHECK(copy->GetKVFileDescriptor() == found->GetKVFileDescriptor());
}

TEST_CASE("the parent of a file is its directory, and a rename stays in it")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    const testing::ScratchDirectory scratch;
    WriteBytes(scratch / "a\\old.txt", "contents");
    const auto old = FileAt(scratch / "a\\old.txt");

    const KVLent<KVDirectory> parent(system.CreateParentKVDirectory(old.get()));
    REQUIRE(parent);
    CHECK(Text(parent->GetKVFileDescriptor().FullPath()) == scratch / "a");
    CHECK(Text(parent->GetKVFileDescriptor().m_name) == "a");
    CHECK(Text(parent->GetKVFileDescriptor().DirectoryPath()) == scratch.Path());
    CHECK(system.CreateParentKVDirectory(FileAt(scratch / "none\\f.txt").get()) == nullptr);

    CHECK(system.RenameFile(old.get(), "new") == 1);
    CHECK(ReadBytes(scratch / "a\\new.txt") == "contents");
    CHECK(!testing::Exists(scratch / "a\\old.txt"));
    CHECK(system.RenameFile(old.get(), "again") == 0);

    const struct {
        const char* directory;
        const char* name;
        const char* full;
        const char* parentDirectory;
    } parents[] = {
        {".", "notes", ".", "."},
        {".", "", ".", ".."},
        {"..", "", "..", "..\\.."},
        {"C:", "", "C:\\", "C:"},
    };
    for (const auto& [directory, name, full, parentDirectory] : parents) {
        CAPTURE(directory);
        KVFileSpec spec;
        CHECK(spec.ComputeParent(KVFileDescriptor(name, KVFileTypeNone, KVPathName(directory, ""))));
        CHECK(Text(spec.m_path.m_fullPath) == full);
        CHECK(Text(spec.m_path.m_directoryPath) == parentDirectory);
    }
    KVFileSpec spec;
    CHECK(!spec.ComputeParent(KVFileDescriptor("x", KVFileTypeNone, KVPathName("relative", ""))));
}

TEST_CASE("removing a directory deletes its files, and only a directory left empty goes with its instance")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    const testing::ScratchDirectory scratch;
    WriteBytes(scratch / "full\\a.txt", "a");
    testing::MakeDirectories(scratch / "full\\inner");
    WriteBytes(scratch / "flat\\b.txt", "b");

    KVDirectory* full = system.CreateKVDirectoryFromPath((scratch / "full").c_str(), 0);
    REQUIRE(full);
    CHECK(system.RemoveKVDirectory(full) == 0);
    CHECK(!testing::Exists(scratch / "full\\a.txt"));
    CHECK(testing::Exists(scratch / "full\\inner"));
    CHECK(system.DirectoryExist(full));
    CHECK(system.DeleteKVDirectory(full) == 1);

    KVDirectory* flat = system.CreateKVDirectoryFromPath((scratch / "flat\\").c_str(), 0);
    REQUIRE(flat);
    CHECK(system.RemoveKVDirectory(flat) == 1);
    CHECK(!testing::Exists(scratch / "flat"));
    CHECK(system.RemoveKVDirectory(nullptr) == 0);
}

TEST_CASE("temporary names are free, untyped and not reused while taken")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    const KVLent<KVFileDescriptor> first(system.CreateTempFileDescriptor());
    REQUIRE(first);
    CHECK(first->GetType() == KVFileTypeNone);
    CHECK(first->m_name.GetLength() <= 8);
    CHECK(!testing::Exists(Text(first->FullPath())));
    WriteBytes(Text(first->FullPath()), "taken");
    const KVLent<KVFileDescriptor> second(system.CreateTempFileDescriptor());
    REQUIRE(second);
    CHECK(*second != *first);
    CHECK(ReadBytes(Text(first->FullPath())) == "taken");
    CHECK(system.RemoveFile(first.get()) == 1);
}

TEST_CASE("well-known files are found through their directory and type")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    const KVLent<KVFileDescriptor> configuration(system.CreateKVFileDescriptorFromId(KVInternalFileConfiguration));
    REQUIRE(configuration);
    CHECK(Text(configuration->FullPath()) ==
          Text(GetInternalDirectory(KVInternalDirectoryApplication)) + "\\kvconfig.mir");
    CHECK(system.CreateKVFileDescriptorFromId(KVInternalFileQueryDocument) == nullptr);
    // Its directory is not registered.
    CHECK(system.CreateKVFileDescriptorFromId(KVInternalFileCharset) == nullptr);
    CHECK(system.CreateKVFileReadFromId(KVInternalFileCharset) == nullptr);
}

TEST_CASE("every instance the manager lends comes back without a leak")
{
    testing::WarmUp();
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        const testing::FileServices services;
        KVFileSystem& system = services.System();
        const testing::ScratchDirectory scratch;
        WriteBytes(scratch / "f.txt", "f");
        const KVLent<KVDirectory> root = DirectoryAt(scratch.Path());
        for (int round = 0; round < 3; ++round) {
            KVLent<KVFileRead>(system.CreateKVFileRead(root.get(), "f", KVFileTypeText));
            KVLent<KVFileWrite>(system.CreateKVFileWrite(root.get(), "g", KVFileTypeText));
            KVLent<KVFileDescriptor>(system.CreateTempFileDescriptor());
            KVLent<KVDirectory>(system.MakeKVDirectory(root.get(), "d"));
            CHECK(system.RenameFile(FileAt(scratch / "f.txt").get(), "h") == 1);
            CHECK(system.RenameFile(FileAt(scratch / "h.txt").get(), "f") == 1);
        }
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}
