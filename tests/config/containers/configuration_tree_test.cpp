/*
 * Exercises the in-memory configuration tree without a file on disk: a FakeLoader hands out an
 * empty root and records saves and unloads in a FakeFile, which the test can inspect or tell to
 * fail. The tests work from the inside outwards, first on the nodes themselves, then through
 * KVRegisterySection objects set on a handle to a node, and last through KVConfigurationManager. A
 * root is given its loader when it is made, and the loader keeps a reference to the FakeFile, so
 * the FakeFile must live as long as the tree does.
 */
#include "config/common/plateform_reg_info.h"
#include "config/common/registery_section.h"
#include "config/containers/configuration_loader.h"
#include "config/containers/configuration_tree.h"
#include "config/containers/tree_section_handle.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// A file that lives only in the test: it counts its saves and can be told to fail them.
struct FakeFile {
    int saves = 0;
    int unloads = 0;
    bool failSaves = false;
};

class FakeLoader : public KVCfgLoader {
public:
    explicit FakeLoader(FakeFile& file) : m_file(file) {}
    KVCfgRootDataSection* LoadConfiguration() override { return new KVCfgRootDataSection(this); }
    KVSuccess SaveConfiguration(KVCfgRootDataSection*) override
    {
        // Counted before the answer is chosen, so failed saves count as well.
        ++m_file.saves;
        return m_file.failSaves ? 0 : 1;
    }
    KVSuccess SaveSubTree(KVCfgDataSection*, KVContainer*) override { return 1; }
    KVSuccess LoadSubTree(KVCfgDataSection*, KVContainer*) override { return 1; }
    KVSuccess UnloadTree(KVCfgRootDataSection*) override { return ++m_file.unloads, 1; }
    KVSuccess UnLoadSubTree(KVCfgDataSection*, KVContainer*) override { return 1; }
    // Two loaders are equal when they refer to the same FakeFile object, whatever it contains; a
    // loader of another class fails the cast and is unequal. The manager's sharing of trees in the
    // last test rests on this.
    KVBool operator==(const KVCfgLoader& other) const override
    {
        const auto* fake = dynamic_cast<const FakeLoader*>(&other);
        return fake && &fake->m_file == &m_file ? KVTrue : KVFalse;
    }

private:
    FakeFile& m_file;
};

// Selects the overloads that take a name as bytes. When a node looks for a field, these want the
// exact name, where a KVString matches in any case.
const unsigned char* Bytes(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

} // namespace

TEST_CASE("fields keep one kind, and names match by the form they are given in")
{
    FakeFile file;
    KVCfgRootDataSection root(new FakeLoader(file));
    CHECK_FALSE(root.IsModified());
    CHECK(root.PutField(KVString("General"), new KVULongDataCtr(1)) != nullptr);
    CHECK(root.IsModified());

    // The name finds the existing General, which holds a number, so a text is refused with null
    // and the 1 stays.
    CHECK(root.PutField(KVString("general"), new KVStringDataCtr(KVString("x"))) == nullptr);
    CHECK(root.FindField(KVString("general"))->GetValue()->GetULong() == 1);
    CHECK(root.PutField(Bytes("General"), new KVULongDataCtr(2)) != nullptr);
    CHECK(root.GetNbField() == 1);
    CHECK(root.FindField(Bytes("general")) == nullptr);
    CHECK(root.GetFieldKind(KVString("GENERAL")) == KVULongDataType);
    CHECK(root.GetFieldKind(Bytes("GENERAL")) == 0);

    // A removal always asks for the exact name.
    CHECK(root.RemoveField(KVString("general")) == 0);
    CHECK(root.RemoveField(KVString("General")) == 1);
    CHECK(root.GetNbField() == 0);

    // AddSubSection does not look for an existing child, so two of the same name stand side by
    // side. A lookup finds the earlier one, and the later one once that is removed.
    KVCfgDataSection* first = root.AddSubSection(KVString("Directories"));
    KVCfgDataSection* second = root.AddSubSection(KVString("Directories"));
    CHECK(root.GetNbSubSection() == 2);
    CHECK(root.FindSubSection(KVString("directories")) == first);
    CHECK(root.RemoveSubSection(first) == 1);
    CHECK(root.FindSubSection(KVString("DIRECTORIES")) == second);
    CHECK(root.RemoveSubSection(first) == 0);
}

TEST_CASE("a node keeps typed values itself, and every write, a replacement too, marks the tree")
{
    FakeFile file;
    KVCfgRootDataSection root(new FakeLoader(file));
    KVCfgDataSection* general = root.AddSubSection(KVString("General"));
    REQUIRE(general->SetLongValue(KVString("RMV ON"), 1) == 1);
    root.SetModified(0);
    CHECK(general->SetLongValue(Bytes("RMV ON"), 2) == 1);
    CHECK(root.IsModified());

    unsigned long number = 0;
    CHECK(general->GetLongValue(KVString("rmv on"), number) == 1);
    CHECK(number == 2);
    number = 9;
    CHECK(general->GetLongValue(Bytes("rmv on"), number) == 0);
    CHECK(number == 9);
    CHECK(general->SetStringValue(KVString("RMV ON"), KVString("x")) == 0);
    // Reading a number as another kind of number succeeds and gives 0, while writing another kind
    // is refused. An answer of 1 therefore does not prove that the field is of the kind asked for.
    CHECK(general->GetLongBigEndianValue(KVString("RMV ON"), number) == 1);
    CHECK(number == 0);

    const unsigned char stored[20] = {1, 2, 3};
    REQUIRE(general->SetBinaryValue(KVString("Stamp"), stored, sizeof stored) == 1);
    unsigned char buffer[32] = {};
    unsigned long size = 16;
    CHECK(general->GetBinaryValue(KVString("Stamp"), buffer, size) == 0);
    CHECK(size == 20);
    size = sizeof buffer;
    CHECK(general->GetBinaryValue(Bytes("Stamp"), buffer, size) == 1);
    CHECK(size == 20);
    CHECK(buffer[2] == 3);
    CHECK(general->GetUnknownValue(KVString("Stamp"), buffer, sizeof buffer) == 0);

    KVListKVString texts;
    texts.AddTail(KVString("a"));
    texts.AddTail(KVString("b"));
    REQUIRE(general->SetListStringValue(KVString("Names"), texts) == 1);
    KVListKVString read;
    // The read replaces what the list holds: the old text goes, and the count is 2, not 3.
    read.AddTail(KVString("old"));
    CHECK(general->GetListStringValue(KVString("names"), read) == 1);
    CHECK(read.GetCount() == 2);
    CHECK(general->GetFieldKind(KVString("Names")) == KVListStringDataType);
    CHECK(general->SetLongValue(KVString("a/b"), 1) == 0);
    CHECK(general->GetNbField() == 3);
}

TEST_CASE("a section on a removed node is null, and no longer reaches the node")
{
    FakeFile file;
    KVCfgRootDataSection root(new FakeLoader(file));
    KVCfgDataSection* help = root.AddSubSection(KVString("General"))->AddSubSection(KVString("Help"));
    const KVRegisterySection section(nullptr, NewHandleOn(help), KVString("#General#Help"));
    KVRegisterySection top(nullptr, NewHandleOn(&root), KVString());
    REQUIRE(section.GetPlateformRegInfo()->SetLongValue("Value", KVNameMatch::AnyCase, 1) == 1);

    // Removing General takes Help with it, although section still has a handle on that node. The
    // handle has to notice, or the calls below would reach a node that is gone.
    CHECK(top.RemoveSubSection("General") == 1);
    CHECK(section.IsNull());
    unsigned long value = 7;
    CHECK(section.GetLongValue("Value", value) == 0);
    CHECK(value == 7);
    CHECK(section.GetSubSection("Help").IsNull());
}

TEST_CASE("names that a container file cannot hold are refused, and the tree stays as it was")
{
    FakeFile file;
    KVCfgRootDataSection root(new FakeLoader(file));
    KVRegisterySection top(nullptr, NewHandleOn(&root), KVString());
    // The last name has 31 characters and is refused, while the one of 30 characters below is
    // accepted, so 30 is the longest allowed. The others are the empty name and names with a
    // backslash, slash, colon or exclamation mark.
    const char* const refused[] = {"", "a\\b", "a/b", "C:", "Now!", "A name of thirty-one characters"};
    for (const char* name : refused) {
        CAPTURE(name);
        CHECK(top.CreateSubSection(name).IsNull());
        CHECK(top.SetLongValue(name, 1) == 0);
        CHECK(top.SetStringValue(Bytes(name), "x") == 0);
    }
    CHECK(root.GetNbSubSection() == 0);
    CHECK(root.GetNbField() == 0);
    CHECK_FALSE(top.CreateSubSection("A name of thirty characters...").IsNull());
}

TEST_CASE("a list read of a field of another kind fails and leaves the list")
{
    FakeFile file;
    KVCfgRootDataSection root(new FakeLoader(file));
    KVRegisterySection top(nullptr, NewHandleOn(&root), KVString());
    REQUIRE(top.SetLongValue("Number", 3) == 1);
    KVListKVString list;
    list.AddTail(KVString("kept"));
    CHECK(top.GetListStringValue("Number", list) == 0);
    CHECK(list.GetCount() == 1);

    // The other reads answer zero or empty, and a write of another kind keeps the number.
    KVString text("kept");
    CHECK(top.GetStringValue("Number", text) == 1);
    CHECK(text.IsEmpty());
    CHECK(top.SetStringValue("Number", "x") == 0);
    unsigned long number = 0;
    CHECK(top.GetLongValue("Number", number) == 1);
    CHECK(number == 3);
    CHECK(top.GetFieldType("Number") == KVFieldLong);
    CHECK(top.SetLongLittleEndianValue("Little", 1) == 1);
    // KVFieldAbsent does not always mean that there is no field: this one was just written with
    // success.
    CHECK(top.GetFieldType("Little") == KVFieldAbsent);
}

TEST_CASE("the manager shares a tree per file and saves it when it is released")
{
    KVConfigurationManager manager;
    FakeFile file, other;
    KVCfgRootDataSection* root = manager.LoadTree(new FakeLoader(file));
    REQUIRE(root);
    CHECK(manager.LoadTree(new FakeLoader(file)) == root);
    CHECK(root->GetUserCount() == 2);
    KVCfgRootDataSection* second = manager.LoadTree(new FakeLoader(other));
    CHECK(second != root);
    // An unmodified tree is released without a save, even when the release asks for one.
    CHECK(manager.ReleaseTree(second, 1) == 1);
    CHECK(other.saves == 0);

    SUBCASE("a modified tree is written at each release that asks, and kept while it has users")
    {
        root->SetModified(1);
        // Two users hold the tree. The first release writes the change and clears the mark; the
        // second finds nothing to save and, being the last, unloads the tree.
        CHECK(manager.ReleaseTree(root, 1) == 1);
        CHECK(file.saves == 1);
        CHECK_FALSE(root->IsModified());
        CHECK(root->GetUserCount() == 1);
        CHECK(manager.ReleaseTree(root, 1) == 1);
        CHECK(file.saves == 1);
        CHECK(file.unloads == 1);
    }
    SUBCASE("a failed save is answered, kept modified for the next release, and the tree still goes")
    {
        file.failSaves = true;
        root->SetModified(1);
        // The failed release still takes one user away but keeps the mark, so SaveIfModified can
        // try again. With the second failed release the saves add up to three: one failed, one
        // good, one failed.
        CHECK(manager.ReleaseTree(root, 1) == 0);
        CHECK(root->IsModified());
        file.failSaves = false;
        CHECK(root->SaveIfModified() == 1);
        CHECK_FALSE(root->IsModified());
        root->SetModified(1);
        file.failSaves = true;
        CHECK(manager.ReleaseTree(root, 1) == 0);
        CHECK(file.saves == 3);
        // Released all the same: the file loads afresh.
        KVCfgRootDataSection* again = manager.LoadTree(new FakeLoader(file));
        REQUIRE(again);
        CHECK(again->GetUserCount() == 1);
        // This release does not ask for a save, and it answers 1 although failSaves is still set.
        CHECK(manager.ReleaseTree(again, 0) == 1);
    }
}
