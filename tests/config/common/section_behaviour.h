// How a configuration section behaves towards its callers, whichever back end keeps it. Each build's test program
// runs this from one test case of its own, with its own FreshTopSection; what differs between the builds is tested
// beside each back end.
#pragma once

#include "tests/config/common/section_fixture.h"

namespace testing {

// Must be called from inside a running test case: doctest starts that case again from the top for
// each innermost subcase, so nothing carries over from one subcase to the next. Each declares its
// StartedFoundation first, which makes it the last to be destroyed, after the sections and finders
// that were made while the library was up.
inline void SectionBehaviour()
{
    SUBCASE("a null section answers as an absent one")
    {
        const StartedFoundation foundation;
        KVRegisterySection null;
        CHECK(null.IsNull());
        CHECK(null.GetName().IsEmpty());
        CHECK(null.GetSubSection("General").IsNull());
        CHECK(null.CreateSubSection("General").IsNull());
        CHECK(null.CreateSubSection(Bytes("General")).IsNull());
        CHECK(null.RemoveSubSection("General") == 0);
        CHECK(null.GetNbSubSection() == 0);
        CHECK(null.GetNbField() == 0);
        KVListKVString names;
        Fill(names, {"kept"});
        null.GetSubSectionList(names);
        null.GetFieldList(names);
        CHECK(Texts(names) == std::vector<std::string>{"kept"});
        CHECK(null.GetTopSection().IsNull());
        CHECK(null.UpperFindSection("General").IsNull());
        CHECK(null.UpperFindSectionForField("Name").IsNull());
        CHECK(null.DeepFindSection("General").IsNull());
        CHECK(null.DeepFindSectionForField("Name").IsNull());
        CHECK(null.GetFieldType("Name") == KVFieldAbsent);

        // Both outputs start with a recognisable value; finding 7 and "kept" at the end proves
        // that the refused reads wrote nothing.
        unsigned long number = 7;
        KVString text("kept");
        CHECK(null.SetLongValue("Name", 1) == 0);
        CHECK(null.SetStringValue(Bytes("Name"), "x") == 0);
        CHECK(null.GetLongValue("Name", number) == 0);
        CHECK(null.GetStringValue(Bytes("Name"), text) == 0);
        CHECK(null.RemoveField("Name") == 0);
        CHECK(number == 7);
        CHECK(std::string(text) == "kept");
    }
    SUBCASE("copies share the finder, and the last of them deletes it")
    {
        const StartedFoundation foundation;
        bool deleted = false;
        {
            KVRegisterySection second;
            {
                // ProbeFinder sets the flag through a reference when it is destroyed, so the flag
                // lives outside this block. Nobody deletes the finder by hand; the sections that
                // hold it decide how long it lives.
                const KVRegisterySection first(new ProbeFinder(deleted, FreshTopSection()));
                REQUIRE_FALSE(first.IsNull());
                const KVRegisterySection copy(first);
                second = copy;
            }
            CHECK_FALSE(deleted);
            // Here second is the last holder. An assignment that let go of the finder before
            // taking hold of it again would delete it, and the calls below would use freed memory.
            second = second;
            CHECK(second.GetEntryPointFinder() != nullptr);
            CHECK(second.SetLongValue("Count", 3) == 1);
            unsigned long count = 0;
            CHECK(second.GetLongValue("Count", count) == 1);
            CHECK(count == 3);

            // A child holds the finder as well.
            const KVRegisterySection child = second.CreateSubSection("Child");
            // Assigning a null section drops the hold of second and leaves child as the sole
            // holder. The child can still reach the top through the finder and is counted there.
            second = KVRegisterySection();
            CHECK_FALSE(deleted);
            CHECK_FALSE(child.IsNull());
            CHECK(child.GetTopSection().GetNbSubSection() == 1);
        }
        CHECK(deleted);
    }
    SUBCASE("a child is named by the path from the top, and made only once")
    {
        const StartedFoundation foundation;
        KVRegisterySection top = FreshTopSection();
        REQUIRE_FALSE(top.IsNull());
        CHECK(std::string(top.GetName()).empty());

        KVRegisterySection general = top.CreateSubSection("General");
        KVRegisterySection directories = general.CreateSubSection(Bytes("Directories"));
        CHECK(std::string(general.GetName()) == "#General");
        CHECK(std::string(directories.GetName()) == "#General#Directories");
        CHECK(general.GetEntryPointFinder() == top.GetEntryPointFinder());

        // Written through one section and read below through others obtained anew, which shows
        // that creating General a second time opens the existing section with its contents instead
        // of an empty twin.
        CHECK(directories.SetStringValue("Name", "UserLibs") == 1);
        const KVRegisterySection again = top.CreateSubSection("General");
        CHECK(top.GetNbSubSection() == 1);
        KVString name;
        CHECK(again.GetSubSection("Directories").GetStringValue("Name", name) == 1);
        CHECK(std::string(name) == "UserLibs");

        // Children are found whatever the case of the name.
        CHECK_FALSE(top.GetSubSection("general").IsNull());
        CHECK_FALSE(top.GetSubSection(Bytes("GENERAL")).IsNull());
        CHECK(top.GetSubSection("Missing").IsNull());
        CHECK(top.GetNbSubSection() == 1);
    }
    SUBCASE("removing a sub-section takes everything below it")
    {
        const StartedFoundation foundation;
        KVRegisterySection top = FreshTopSection();
        KVRegisterySection branch = top.CreateSubSection("Language Settings");
        // The branch gets values two levels down, so the single removal below has to go through
        // descendants that are not empty. Kept shows that the removal stays within the branch.
        CHECK(branch.CreateSubSection("English").CreateSubSection("Help").SetLongValue("LanguageId", 1) == 1);
        CHECK(branch.CreateSubSection("French").SetStringValue("ShortName", "FR") == 1);
        CHECK(top.CreateSubSection("Kept").SetLongValue("Value", 1) == 1);

        CHECK(top.RemoveSubSection("Language Settings") == 1);
        CHECK(top.GetSubSection("Language Settings").IsNull());
        CHECK(top.GetNbSubSection() == 1);
        CHECK(top.RemoveSubSection("Language Settings") == 0);
        CHECK(top.RemoveSubSection(Bytes("Missing")) == 0);
    }
    SUBCASE("each kind of value reads back what was written")
    {
        const StartedFoundation foundation;
        const ScratchDirectory scratch;
        // The top section is a temporary that is gone after this line; the child's own hold on the
        // finder keeps the root usable. The nested subcases run one at a time, each on a new
        // Values section.
        KVRegisterySection section = FreshTopSection().CreateSubSection("Values");

        SUBCASE("numbers")
        {
            CHECK(section.SetLongValue("Plain", 0xFFFFFFFFul) == 1);
            // The four bytes differ from one another, so a write and a read that disagreed on byte
            // order would give 0x04030201. The kind of Little is left out of the checks below; the
            // container tree answers KVFieldAbsent for such a field.
            CHECK(section.SetLongLittleEndianValue(Bytes("Little"), 0x01020304ul) == 1);
            CHECK(section.SetLongBigEndianValue("Big", 0x01020304ul) == 1);
            unsigned long plain = 0, little = 0, big = 0;
            CHECK(section.GetLongValue("Plain", plain) == 1);
            CHECK(section.GetLongLittleEndianValue(Bytes("Little"), little) == 1);
            CHECK(section.GetLongBigEndianValue("Big", big) == 1);
            CHECK(plain == 0xFFFFFFFFul);
            CHECK(little == 0x01020304ul);
            CHECK(big == 0x01020304ul);
            CHECK(section.GetFieldType("Plain") == KVFieldLong);
            CHECK(section.GetFieldType("Big") == KVFieldLongBigEndian);
        }
        SUBCASE("texts and lists of texts")
        {
            CHECK(section.SetStringValue("Empty", "") == 1);
            CHECK(section.SetStringValue(Bytes("Text"), "C:\\Kelvora") == 1);
            KVString empty("x"), text;
            CHECK(section.GetStringValue("Empty", empty) == 1);
            CHECK(section.GetStringValue(Bytes("Text"), text) == 1);
            CHECK(empty.IsEmpty());
            CHECK(std::string(text) == "C:\\Kelvora");
            CHECK(section.GetFieldType("Text") == KVFieldString);

            // No text at all must come back as an empty list, and an empty text in front must not
            // be taken for the end of the list. Each round writes over the same field, so
            // replacing a list is covered as well.
            const std::vector<std::vector<std::string>> lists = {{}, {"", "x"}, {"English", "French", "German"}};
            for (const std::vector<std::string>& texts : lists) {
                CAPTURE(texts.size());
                KVListKVString written, read;
                Fill(written, texts);
                CHECK(section.SetListStringValue("List", written) == 1);
                CHECK(section.GetListStringValue("List", read) == 1);
                CHECK(Texts(read) == texts);
            }
            CHECK(section.GetFieldType("List") == KVFieldListString);
        }
        SUBCASE("bytes")
        {
            const unsigned char stored[] = {0, 1, 2, 0xFF, 0};
            CHECK(section.SetBinaryValue("Binary", stored, sizeof stored) == 1);
            CHECK(section.SetUnknownValue("Unknown", stored, sizeof stored) == 1);
            unsigned char binary[8] = {}, unknown[8] = {};
            // The size goes in as the room in the buffer, 8, and comes out as the length of the
            // value, 5. GetUnknownValue reports no length; it refuses a buffer that is too small,
            // such as 4 for these 5 bytes.
            unsigned long size = sizeof binary;
            CHECK(section.GetBinaryValue("Binary", binary, size) == 1);
            CHECK(size == sizeof stored);
            CHECK(std::memcmp(binary, stored, sizeof stored) == 0);
            CHECK(section.GetUnknownValue("Unknown", unknown, sizeof unknown) == 1);
            CHECK(std::memcmp(unknown, stored, sizeof stored) == 0);
            CHECK(section.GetUnknownValue("Unknown", unknown, 4) == 0);
            CHECK(section.GetFieldType("Binary") == KVFieldBinary);
            CHECK(section.GetFieldType("Unknown") == KVFieldUnknown);

            KVMemory block, read;
            REQUIRE(block.CopyIn("\x00\x01\x02", 3) == 1);
            CHECK(section.SetKVMemoryValue("Block", block) == 1);
            CHECK(section.GetKVMemoryValue("Block", read) == 1);
            CHECK(read.GetSize() == 3);
            CHECK(read.Compare("\x00\x01\x02", 3, read.GetHead()) == 0);
            // The three bytes from the call before are still in read, so a size of 0 afterwards
            // shows that reading an empty block replaces the old content.
            CHECK(section.SetKVMemoryValue("Nothing", KVMemory()) == 1);
            CHECK(section.GetKVMemoryValue("Nothing", read) == 1);
            CHECK(read.GetSize() == 0);
        }
        SUBCASE("file descriptors and directories")
        {
            const KVLent<KVFileDescriptor> file(
                Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString((scratch / "kvsetup.log").c_str())));
            REQUIRE(file);
            CHECK(section.SetKVFileDescValue("File", *file) == 1);
            KVFileDescriptor readFile;
            CHECK(section.GetKVFileDescValue("File", readFile) == 1);
            CHECK(readFile == *file);

            // The directory has to exist, because a directory value reads back as a KVDirectory
            // only while the directory is on disk.
            MakeDirectories(scratch / "Help");
            const KVLent<KVDirectory> help = DirectoryAt(scratch / "Help");
            REQUIRE(help);
            CHECK(section.SetKVDirectoryValue("Directory", *help) == 1);
            KVDirectory readHelp;
            KVString path;
            CHECK(section.GetKVDirectoryValue("Directory", readHelp) == 1);
            CHECK(readHelp.GetKVFileDescriptor() == help->GetKVFileDescriptor());
            CHECK(section.GetKVDirectoryValue("Directory", path) == 1);
            CHECK(std::string(path) == scratch / "Help");
        }
    }
    SUBCASE("a read of an absent field fails and leaves its output as it was")
    {
        const StartedFoundation foundation;
        const KVRegisterySection section = FreshTopSection();
        unsigned long number = 7, size = 4;
        unsigned char bytes[4] = {9, 9, 9, 9};
        KVString text("kept");
        KVListKVString list;
        Fill(list, {"kept"});
        KVMemory block;
        REQUIRE(block.CopyIn("k", 1) == 1);
        KVDirectory directory;
        directory.m_descriptor.m_name = "kept";

        // The calls capture the outputs by reference and share some of them, so the checks after
        // the loop cover all ten reads together. The captured name tells which call answered
        // anything but 0.
        const struct {
            const char* read;
            std::function<KVSuccess()> call;
        } reads[] = {
            {"long", [&] { return section.GetLongValue("Missing", number); }},
            {"little-endian", [&] { return section.GetLongLittleEndianValue(Bytes("Missing"), number); }},
            {"big-endian", [&] { return section.GetLongBigEndianValue("Missing", number); }},
            {"string", [&] { return section.GetStringValue(Bytes("Missing"), text); }},
            {"list", [&] { return section.GetListStringValue("Missing", list); }},
            {"binary", [&] { return section.GetBinaryValue("Missing", bytes, size); }},
            {"unknown", [&] { return section.GetUnknownValue("Missing", bytes, sizeof bytes); }},
            {"memory", [&] { return section.GetKVMemoryValue("Missing", block); }},
            {"directory", [&] { return section.GetKVDirectoryValue("Missing", directory); }},
            {"directory path", [&] { return section.GetKVDirectoryValue("Missing", text); }},
        };
        for (const auto& [read, call] : reads) {
            CAPTURE(read);
            CHECK(call() == 0);
        }
        CHECK(number == 7);
        // An absent field leaves the size alone, whereas a buffer that is too small has it set to
        // the stored length. A caller can tell the two failures apart by this.
        CHECK(size == 4);
        CHECK(bytes[0] == 9);
        CHECK(std::string(text) == "kept");
        CHECK(Texts(list) == std::vector<std::string>{"kept"});
        CHECK(block.GetSize() == 1);
        CHECK(std::string(directory.m_descriptor.m_name) == "kept");
        CHECK(section.GetFieldType("Missing") == KVFieldAbsent);
        CHECK(FreshTopSection().RemoveField("Missing") == 0);
    }
    SUBCASE("a binary read copies only into a buffer that holds it, and reports the stored size")
    {
        const StartedFoundation foundation;
        KVRegisterySection section = FreshTopSection();
        unsigned char stored[20];
        for (unsigned char i = 0; i < sizeof stored; ++i)
            stored[i] = i;
        REQUIRE(section.SetBinaryValue("Dialog Rect", stored, sizeof stored) == 1);

        unsigned char small[16] = {}, large[32] = {};
        unsigned long size = sizeof small;
        // 16 bytes of room do not hold 20: the call fails, sets the size to 20 and copies nothing.
        // Byte 1 is a telling one to look at because its stored value is 1, whereas byte 0 is
        // stored as 0 and would look untouched either way.
        CHECK(section.GetBinaryValue("Dialog Rect", small, size) == 0);
        CHECK(size == 20);
        CHECK(small[1] == 0);
        // With no buffer and a size of 0 the call serves to ask for the length. It still answers
        // 0, so a caller has to go by the size and not by the result.
        size = 0;
        CHECK(section.GetBinaryValue("Dialog Rect", nullptr, size) == 0);
        CHECK(size == 20);
        // The previous call overwrote the size, so it must be set to the room in the new buffer,
        // 32, before it is used again. It comes back as 20, and byte 20, the first one past the
        // value, stays 0.
        size = sizeof large;
        CHECK(section.GetBinaryValue("Dialog Rect", large, size) == 1);
        CHECK(size == 20);
        CHECK(std::memcmp(large, stored, sizeof stored) == 0);
        CHECK(large[20] == 0);
    }
    SUBCASE("a directory that is gone no longer reads as a directory, but its path still does")
    {
        const StartedFoundation foundation;
        const ScratchDirectory scratch;
        KVRegisterySection section = FreshTopSection();
        MakeDirectories(scratch / "Scripts");
        {
            // This KVLent goes out of scope before the directory is removed, so the reads below
            // have the stored field to go by and not this object.
            const KVLent<KVDirectory> scripts = DirectoryAt(scratch / "Scripts");
            REQUIRE(scripts);
            REQUIRE(section.SetKVDirectoryValue("Directory", *scripts) == 1);
        }
        RemoveTree(scratch / "Scripts");

        KVDirectory directory;
        KVString path;
        CHECK(section.GetKVDirectoryValue("Directory", directory) == 0);
        CHECK(section.GetKVDirectoryValue(Bytes("Directory"), path) == 1);
        CHECK(std::string(path) == scratch / "Scripts");
    }
    SUBCASE("name lists and counts append to what the caller holds")
    {
        const StartedFoundation foundation;
        KVRegisterySection section = FreshTopSection();
        // The names are in alphabetical order as well as in order of creation, so the expected
        // lists hold for a back end that keeps either order.
        CHECK(section.SetLongValue("A Number", 1) == 1);
        CHECK(section.SetStringValue("B Text", "b") == 1);
        CHECK(section.CreateSubSection("A Child").SetLongValue("Value", 1) == 1);
        CHECK(section.CreateSubSection("B Child").SetLongValue("Value", 2) == 1);
        CHECK(section.GetNbField() == 2);
        CHECK(section.GetNbSubSection() == 2);

        KVListKVString fields, children;
        Fill(fields, {"held"});
        Fill(children, {"held"});
        section.GetFieldList(fields);
        section.GetSubSectionList(children);
        CHECK(Texts(fields) == std::vector<std::string>{"held", "A Number", "B Text"});
        CHECK(Texts(children) == std::vector<std::string>{"held", "A Child", "B Child"});

        CHECK(section.RemoveField(Bytes("A Number")) == 1);
        CHECK(section.GetNbField() == 1);
        CHECK(section.RemoveField("A Number") == 0);
    }
    SUBCASE("searches up through the finder and down through the children")
    {
        const StartedFoundation foundation;
        KVRegisterySection top = FreshTopSection();
        REQUIRE(top.SetLongValue("TimeStamp", 1) == 1);
        // TimeStamp is 1 on the top and 2 on B Branch. Help lies below Deep in A Branch, and
        // directly below B Branch. Each search thus has two possible answers, and the one it gives
        // shows the order it looks in.
        KVRegisterySection first = top.CreateSubSection("A Branch");
        KVRegisterySection second = top.CreateSubSection("B Branch");
        REQUIRE(first.CreateSubSection("Deep").CreateSubSection("Help").SetStringValue("Name", "first") == 1);
        REQUIRE(second.CreateSubSection("Help").SetStringValue("Name", "second") == 1);
        REQUIRE(second.SetLongValue("TimeStamp", 2) == 1);

        SUBCASE("up: the root answers for a field, even where the asking section has one too")
        {
            // The finder of second is that of the root, so the TimeStamp of 2 on second itself is
            // passed over and the answer is the top, whose name is empty.
            CHECK(std::string(second.UpperFindSectionForField("TimeStamp").GetName()).empty());
            CHECK(second.UpperFindSectionForField("Missing").IsNull());
            CHECK(std::string(second.UpperFindSection("Help").GetName()) == "#B Branch#Help");
            CHECK(std::string(second.UpperFindSection("A Branch").GetName()) == "#A Branch");
            // The section search reaches children of the asking section and children of the top,
            // but goes no deeper: Deep lies two levels below the top.
            CHECK(second.UpperFindSection("Deep").IsNull());
        }
        SUBCASE("up from a finder below the root: each finder asks its parent in turn")
        {
            REQUIRE(top.SetLongValue("Top Only", 1) == 1);
            bool deleted = false;
            // The section is made from a BranchFinder alone, whose root section is B Branch in the
            // storage of top. Its parent, the ProbeFinder, writes to the flag when destroyed, so
            // the flag is declared first and outlives both.
            const KVRegisterySection branch(new BranchFinder(new ProbeFinder(deleted, top), "B Branch"));
            CHECK(std::string(branch.GetName()) == "#B Branch");
            // TimeStamp now comes from B Branch and not from the top, since the finder asks its
            // own root section before its parent. Top Only is missing there, so the question
            // passes on and the top answers.
            CHECK(std::string(branch.UpperFindSectionForField("TimeStamp").GetName()) == "#B Branch");
            CHECK(std::string(branch.UpperFindSectionForField("Top Only").GetName()).empty());
            CHECK(branch.UpperFindSectionForField("Missing").IsNull());
            CHECK(std::string(branch.UpperFindSection("A Branch").GetName()) == "#A Branch");
            CHECK(branch.UpperFindSection("Deep").IsNull());
        }
        SUBCASE("down: depth first, the earlier branch first")
        {
            // The Help directly under B Branch is nearer to the top, but A Branch is searched to
            // its full depth first, so the deeper one wins. Asked of second, the search stays
            // below that section.
            CHECK(std::string(top.DeepFindSection("Help").GetName()) == "#A Branch#Deep#Help");
            CHECK(std::string(second.DeepFindSection("Help").GetName()) == "#B Branch#Help");
            CHECK(top.DeepFindSection("Missing").IsNull());
            CHECK(std::string(top.DeepFindSectionForField("Name").GetName()) == "#A Branch#Deep#Help");
            // The asking section is examined before its children, so the top's own TimeStamp is
            // found ahead of the one on B Branch.
            CHECK(std::string(top.DeepFindSectionForField("TimeStamp").GetName()).empty());
            CHECK(top.DeepFindSectionForField("Missing").IsNull());
        }
    }
}

} // namespace testing
