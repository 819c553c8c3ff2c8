/*
 * Checks the archive that writes graphs of instances to a stream and builds them again. Classes
 * and instances share one numbering, so a repeated instance is written as a number and a cycle can
 * end. The small classes here register each live instance in a set, which lets a test delete
 * whatever a read produced, even after a failure. The later tests feed in cut-off, damaged and
 * extremely nested bytes, and expect a recorded failure and no lost memory.
 */
#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/memory_stream.h"
#include "tests/foundation/core/streams/stream_bytes.h"

#include <doctest/doctest.h>
#include <random>
#include <set>
#include <vector>

using namespace std::string_literals;
using testing::Load;
using testing::WrittenBytes;

namespace {

// Counts its live instances, so that a test can delete whatever a damaged archive left behind.
class Tracked : public KVFirst {
public:
    Tracked() { Live().insert(this); }
    ~Tracked() override { Live().erase(this); }

    // The set is created on first use, so it exists before the first instance registers itself.
    static std::set<Tracked*>& Live()
    {
        static std::set<Tracked*> live;
        return live;
    }
    static void DeleteAll()
    {
        // Each destructor erases its own entry, which shortens the set and ends the loop. The
        // first element is fetched anew every time because the erased iterator is no longer valid.
        // As nodes do not own their neighbours, nothing is deleted twice.
        while (!Live().empty())
            delete *Live().begin();
    }
};

// A point with two coordinates.
class TestPoint : public Tracked {
    KV_DECLARE_CLASS(TestPoint)
public:
    // Fields carry no names or lengths in the archive, so they must be read in the order in which
    // SerializeOut writes them.
    void SerializeIn(KVArchiveIn& archive) override
    {
        archive >> m_x;
        archive >> m_y;
    }
    void SerializeOut(KVArchiveOut& archive) override
    {
        archive << m_x;
        archive << m_y;
    }

    long m_x = 0;
    long m_y = 0;
};

// A named node that refers to another instance, which it does not own.
class TestNode : public Tracked {
    KV_DECLARE_CLASS(TestNode)
public:
    void SerializeIn(KVArchiveIn& archive) override
    {
        archive >> m_name;
        // Reading this reference may build the next instance, which runs its SerializeIn in turn;
        // a chain of nodes is therefore read by recursion.
        archive >> m_next;
    }
    void SerializeOut(KVArchiveOut& archive) override
    {
        archive << m_name;
        archive << m_next;
    }

    KVString m_name;
    KVFirst* m_next = nullptr;
};

// Has a record but cannot be made by name.
class TestFixed : public Tracked {
    KV_DECLARE_CLASS(TestFixed)
};

KV_IMPLEMENT_CLASS(TestPoint, KVFirst, KVCreateObject<TestPoint>)
KV_IMPLEMENT_CLASS(TestNode, KVFirst, KVCreateObject<TestNode>)
KV_IMPLEMENT_CLASS(TestFixed, KVFirst, nullptr)

TestPoint* Point(long x, long y)
{
    auto* point = new TestPoint;
    point->m_x = x;
    point->m_y = y;
    return point;
}

// A string is stored as a 16-bit length, low byte first, and then its characters. The s suffix
// matters: a plain C string would end at the zero byte.
const std::string kPointName = "\x09\x00TestPoint"s;

} // namespace

TEST_CASE("an archive numbers classes and instances in one sequence")
{
    TestPoint* a = Point(1, 2);
    TestPoint* b = Point(3, 4);
    KVMemory block;
    KVMemoryOutputStream stream(&block);
    {
        KVArchiveOut archive(&stream, 0);
        archive << static_cast<const KVFirst*>(nullptr) << a << a << b;
        CHECK(archive.GetState() == 0);
    }
    // Null is written as 0. The first point announces its class with 0xFFFFFFFF and the name; the
    // class takes number 1 and the point number 2, followed by its two coordinates. The repeated
    // point is just the number 2. The last point refers to class 1 with the top bit set,
    // 0x80000001, and then has its own coordinates.
    CHECK(WrittenBytes(block) == "\x00\x00\x00\x00"
                                 "\xFF\xFF\xFF\xFF"s +
                                     kPointName +
                                     "\x01\x00\x00\x00\x02\x00\x00\x00"
                                     "\x02\x00\x00\x00"
                                     "\x01\x00\x00\x80"
                                     "\x03\x00\x00\x00\x04\x00\x00\x00"s);

    // Moves the position back from the end of the written data, so that reading starts at the
    // first byte.
    block.SetCursor(nullptr);
    KVMemoryInputStream in(&block);
    KVArchiveIn archive(&in, 0);
    // The first variable starts out non-null, so the null found later must have come from the
    // archive.
    KVFirst *none = a, *first = nullptr, *again = nullptr;
    archive >> none >> first >> again;
    KVFirst* second = archive.ReadObject(&TestPoint::classTestPoint);
    CHECK(archive.GetState() == 0);
    CHECK(none == nullptr);
    REQUIRE(first);
    CHECK(first != a);
    CHECK(first->IsKindOf(&TestPoint::classTestPoint));
    CHECK(static_cast<TestPoint*>(first)->m_y == 2);
    CHECK(again == first);
    REQUIRE(second);
    CHECK(static_cast<TestPoint*>(second)->m_x == 3);
    Tracked::DeleteAll();
}

TEST_CASE("an instance of another class than expected reads as null, and the archive goes on")
{
    TestPoint* a = Point(1, 2);
    KVMemory block;
    KVMemoryOutputStream stream(&block);
    KVArchiveOut out(&stream, 0);
    out << a << a << 9L;

    block.SetCursor(nullptr);
    KVMemoryInputStream in(&block);
    KVArchiveIn archive(&in, 0);
    // The point is still read in full and keeps its number although it is refused. That is why the
    // second reference is also recognised and refused, and the 9 after it is read from the right
    // place.
    CHECK(archive.ReadObject(&TestNode::classTestNode) == nullptr);
    CHECK(archive.ReadObject(&TestNode::classTestNode) == nullptr);
    long after = 0;
    archive >> after;
    CHECK(after == 9);
    CHECK(archive.GetState() == 0);
    Tracked::DeleteAll();
}

TEST_CASE("after an abort the next reference starts a new numbering")
{
    TestPoint* a = Point(5, 6);
    KVMemory block;
    KVMemoryOutputStream stream(&block);
    KVArchiveOut archive(&stream, 0);
    archive << a;
    const std::string once = WrittenBytes(block);
    archive.Abort();
    archive << a;
    // The class name is written out again as well, so the second copy is byte for byte the first
    // and not a short back reference.
    CHECK(WrittenBytes(block) == once + once);
    Tracked::DeleteAll();
}

TEST_CASE("a header is the version's tag, label and number")
{
    KVMemory block;
    KVMemoryOutputStream stream(&block);
    {
        KVArchiveOut archive(&stream, KVVersion("MIR", "Mirror", 4.0));
        CHECK(archive.GetVersion().GetLabel() == "Mirror");
    }
    // Tag and label are length-prefixed strings, and the number is an 8-byte double with the low
    // byte first: 4.0 is 0x4010000000000000.
    CHECK(WrittenBytes(block) == "\x03\x00MIR\x06\x00Mirror\x00\x00\x00\x00\x00\x00\x10\x40"s);

    block.SetCursor(nullptr);
    KVMemoryInputStream in(&block);
    // The version in the stream replaces the one passed in.
    KVArchiveIn withHeader(&in, KVVersion("other", "", 1.0));
    CHECK(withHeader.GetVersion().GetTag() == "MIR");
    CHECK(withHeader.GetVersion().GetNumber() == 4.0);

    KVArchiveIn without(&in, 0);
    CHECK(without.GetVersion().GetTag() == "UNK-TAG");
    CHECK(without.GetVersion().GetLabel() == "UNK-LABEL");
    CHECK(without.GetVersion().GetNumber() == -1.0);
    CHECK(without.IsValid());
}

TEST_CASE("references that name nothing fail the archive")
{
    const std::string point = "\x01\x00\x00\x00\x02\x00\x00\x00"s;
    // In the last two cases the point takes class number 1 and instance number 2. The reference
    // that follows uses 2 as a class or 1 as an instance, so the number exists but is of the wrong
    // kind.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"an unknown class", "\xFF\xFF\xFF\xFF\x07\x00Unknown"s},
        {"a class named in another case", "\xFF\xFF\xFF\xFF\x09\x00testpoint"s + point},
        {"a class that cannot be made by name", "\xFF\xFF\xFF\xFF\x09\x00TestFixed"s},
        {"an instance not read yet", "\x05\x00\x00\x00"s},
        {"a class number not read yet", "\x02\x00\x00\x80"s},
        {"a class number that holds an instance", "\xFF\xFF\xFF\xFF"s + kPointName + point + "\x02\x00\x00\x80"s},
        {"an instance number that holds a class", "\xFF\xFF\xFF\xFF"s + kPointName + point + "\x01\x00\x00\x00"s},
    };
    for (const auto& [what, bytes] : cases) {
        CAPTURE(what);
        KVMemory block;
        Load(block, bytes);
        KVMemoryInputStream in(&block);
        KVArchiveIn archive(&in, 0);
        KVFirst* last = nullptr;
        // Reads on past the valid point that some cases begin with. A null that came without a
        // failure also ends the loop, and the state check below would catch it.
        while (archive.GetState() == 0 && (last = archive.ReadObject(nullptr)) != nullptr) {
        }
        CHECK(last == nullptr);
        CHECK(archive.GetState() == -1);
        Tracked::DeleteAll();
    }
}

namespace {

// A graph with a header, shared and nested instances, a cycle and plain values between the references.
std::string GoodArchive()
{
    auto* tail = new TestNode;
    tail->m_name = "tail";
    tail->m_next = Point(7, 8);
    auto* head = new TestNode;
    head->m_name = "head";
    head->m_next = tail;
    auto* loop = new TestNode;
    loop->m_name = "loop";
    // The node refers to itself, so it needs its number before its contents are written, and
    // likewise when they are read.
    loop->m_next = loop;

    KVMemory block;
    KVMemoryOutputStream stream(&block);
    KVArchiveOut archive(&stream, KVVersion("KV", "test", 1.5));
    // A plain value answers the stream underneath, so the references after it start a new statement.
    archive << head << KVString("between");
    // The tail was already written as the neighbour of the head, so here it becomes a back
    // reference.
    archive << tail << loop << Point(9, 10) << 12L;
    Tracked::DeleteAll();
    return WrittenBytes(block);
}

// Reads back what GoodArchive wrote; false as soon as the archive fails.
bool ReadBack(const std::string& bytes)
{
    KVMemory block;
    Load(block, bytes);
    KVMemoryInputStream in(&block);
    KVArchiveIn archive(&in, KVVersion());
    KVFirst *head = nullptr, *tail = nullptr, *loop = nullptr, *point = nullptr;
    KVString between;
    long last = 0;
    // The reads all run even if an earlier one fails, so a failure has to stay recorded until the
    // state is checked at the end.
    archive >> head;
    archive >> between;
    archive >> tail;
    archive >> loop;
    archive >> point;
    archive >> last;
    Tracked::DeleteAll();
    return archive.GetState() == 0;
}

} // namespace

TEST_CASE("every cut-off archive fails")
{
    const std::string good = GoodArchive();
    // Without this, an archive that never reads back would make all the checks below pass for the
    // wrong reason.
    REQUIRE(ReadBack(good));
    for (std::size_t length = 0; length < good.size(); ++length) {
        CAPTURE(length);
        CHECK_FALSE(ReadBack(good.substr(0, length)));
    }
    CHECK(Tracked::Live().empty());
}

TEST_CASE("a damaged archive is read to its end or fails, without harm")
{
    const std::string good = GoodArchive();
    // The fixed seed gives the same sequence of damage on every run, so a failing round can be
    // repeated.
    std::mt19937 random(20261229);
    int failed = 0;
    const std::uint32_t outstanding = GetAllocCount() - GetFreeCount();
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        // A change may hit a place twice or put the same byte back, so a round can leave the
        // archive intact.
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        if (!ReadBack(bytes))
            ++failed;
    }
    // Most damage shows; a changed coordinate cannot.
    CHECK(failed > 1000);
    CHECK(Tracked::Live().empty());
    CHECK(GetAllocCount() - GetFreeCount() == outstanding);
}

TEST_CASE("nesting deeper than any real archive fails instead of running out of stack")
{
    // Each node names the next one: the first announces its class, the others refer to it.
    std::string bytes = "\xFF\xFF\xFF\xFF\x08\x00TestNode\x00\x00"s;
    // Each round adds 6 bytes: a reference to class 1 and an empty name. The neighbour expected
    // next is the following round's node, so the nesting grows by one level each time.
    for (int i = 0; i < 100000; ++i)
        bytes += "\x01\x00\x00\x80\x00\x00"s;
    KVMemory block;
    Load(block, bytes);
    KVMemoryInputStream in(&block);
    KVArchiveIn archive(&in, 0);
    archive.ReadObject(nullptr);
    CHECK(archive.GetState() == -1);
    // The nodes built before the failure are deleted one by one from the set, so this step does
    // not recurse along the chain.
    Tracked::DeleteAll();
}
