/*
 * Opens damaged container files and checks that the library refuses a bad table of contents or
 * label, frees its memory and asks for no block out of proportion to the file. Two tests take a
 * file that TwoLevelFile wrote through the library, cut it short or change bytes in it, and read
 * it back with ReadAll. The third builds files with Body and Craft, whose matching CRC lets a
 * contradiction in the table get past the checksum to the checks behind it. Errors and allocations
 * are read from one log, which is reset when a Session starts.
 */
#include "platform/bento/table_of_contents.h"
#include "tests/platform/bento/memory_file.h"

#include <doctest/doctest.h>
#include <random>

using namespace testing::bento;

namespace {

// Both handles are released here; the text stays in the container, where FirstValue finds it again
// under the same two names.
void Put(CMContainer container, const std::string& text)
{
    CMObject object = CMNewObject(container);
    CMValue value = CMNewValue(object, CMRegisterProperty(container, "Value"), CMRegisterType(container, "Text"));
    WriteText(value, text);
    CMReleaseValue(value);
    CMReleaseObject(object);
}

// Answers null when no object has the property. It looks at the first such object alone, so a
// value of the wanted type in a later one goes unnoticed. The object is released here while the
// value stays in use, and the caller has to release that.
CMValue FirstValue(CMContainer container, const char* propertyName, const char* typeName)
{
    CMProperty property = CMRegisterProperty(container, propertyName);
    CMObject object = CMGetNextObjectWithProperty(container, nullptr, property);
    CMValue value = object ? CMUseValue(object, property, CMRegisterType(container, typeName)) : nullptr;
    CMReleaseObject(object);
    return value;
}

// The root holds a value and, in another value, an embedded container that holds one too.
Bytes TwoLevelFile(Session& session)
{
    MemoryFile file;
    CMContainer root = session.Create(file);
    Put(root, "top");
    CMObject object = CMNewObject(root);
    CMValue value = CMNewValue(object, CMRegisterProperty(root, "Sub"), CMRegisterType(root, "Embedded"));
    // The reference stands for the value from here on, so the value and object handles can go
    // while the embedded container is still being written.
    CMContainer sub = CMOpenNewContainer(session, CMCreateRefConForEmbedded(value), kEmbeddedType, kCMAppendUpdates, 1);
    CMReleaseValue(value);
    CMReleaseObject(object);
    Put(sub, "inner");
    // The inner container closes first, since closing it writes into a value of the root, which
    // has to be open for that. The bytes are copied after both closes, when the root's table and
    // label are among them.
    REQUIRE(CMCloseContainer(sub));
    REQUIRE(CMCloseContainer(root));
    return file.bytes;
}

// Reads whatever a damaged file still gives, down to the embedded container; answers whether the root opened.
bool ReadAll(Session& session, MemoryFile& file)
{
    CMContainer root = session.Open(file);
    if (!root)
        return false;
    CMValue top = FirstValue(root, "Value", "Text");
    // The text is read and dropped. Damaged data may give other text, so what counts here is that
    // the read goes through.
    ValueText(top);
    CMReleaseValue(top);
    if (CMValue value = FirstValue(root, "Sub", "Embedded")) {
        CMRefCon ref = CMCreateRefConForEmbedded(value);
        CMReleaseValue(value);
        // Damage inside the embedded container can make this open fail. That does not change the
        // answer, because to the root those bytes are plain data.
        if (CMContainer sub = CMOpenContainer(session, ref, kEmbeddedType, kCMReadOnly)) {
            CMValue inner = FirstValue(sub, "Value", "Text");
            ValueText(inner);
            CMReleaseValue(inner);
            CMCloseContainer(sub);
        }
    }
    CMCloseContainer(root);
    return true;
}

// The label's flags, minor version and buffer size, which a reader does not look at.
bool Unread(std::size_t fileSize, std::size_t at)
{
    // The label holds its magic at 0, flags at 8, major version at 10, minor version at 12, buffer
    // size at 14, table offset at 16 and table size at 20. Bytes 10 and 11 are missing from the
    // test below because a reader does check the major version.
    const std::size_t label = fileSize - kCMLabelSize;
    return at == label + 8 || at == label + 9 || (at >= label + 12 && at < label + 16);
}

// The label ends the file with two big-endian numbers of four bytes, the table's offset and its
// size, so the offset starts 8 bytes before the end. Bytes 00 00 01 2C give 1 << 8 | 0x2C, which
// is 300. The file must hold at least those 8 bytes.
CMSize TableOffset(const Bytes& file)
{
    const std::uint8_t* at = file.data() + file.size() - 8;
    return CMSize(at[0]) << 24 | CMSize(at[1]) << 16 | CMSize(at[2]) << 8 | at[3];
}

// Appends the low bytes of the number, highest first: 0x0102 with size 2 goes in as 01 at shift 8,
// then 02 at shift 0. Higher bits are dropped without notice, and size may not exceed 4, the width
// of the number.
void AddBig(Bytes& bytes, std::uint32_t number, int size = 4)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(number >> shift));
}

// A file of the given data and table body, with the table's CRC and a label that says where the table lies.
Bytes Craft(const Bytes& data, const Bytes& body, std::uint16_t major = kCMMajorVersion, int tableShift = 0)
{
    Bytes file = data;
    file.insert(file.end(), body.begin(), body.end());
    // The CRC is taken over the body as handed in, faults included, so a crafted table passes the
    // checksum and has to be refused for what it says.
    AddBig(file, bento::Crc32(body));
    file.insert(file.end(), std::begin(kCMMagic), std::end(kCMMagic));
    AddBig(file, 0, 2);
    AddBig(file, major, 2);
    AddBig(file, 0, 2);
    AddBig(file, 0, 2);
    // With three bytes of data and a body of 50, the label says offset 3 and size 54, as the size
    // counts the CRC too. A tableShift other than 0 changes what the label says while the bytes
    // stay where they are.
    AddBig(file, static_cast<std::uint32_t>(data.size() + tableShift));
    AddBig(file, static_cast<std::uint32_t>(body.size() + 4));
    return file;
}

struct Name {
    std::uint32_t id;
    // 1 marks a type and 2 a property, as kNames uses them.
    std::uint16_t kind;
    std::string text;
};
// Property and type are ids from the name list. The offset counts from the start of the file,
// where Craft puts the data.
struct Value {
    std::uint32_t property, type, offset, length;
};
struct Object {
    std::uint32_t id;
    std::vector<Value> values;
};

// Writes the table without its CRC and checks nothing, so a test can pass ids out of order or
// ranges outside the data. The counts come from the vectors, so a false count has to be patched in
// afterwards. That works because the body ends with a count of four zero bytes when there are no
// objects, or when the last object has no values.
Bytes Body(std::uint32_t nextId, const std::vector<Name>& names, const std::vector<Object>& objects,
           std::uint32_t generation = 1)
{
    Bytes body;
    AddBig(body, generation);
    AddBig(body, nextId);
    AddBig(body, static_cast<std::uint32_t>(names.size()));
    for (const Name& name : names) {
        AddBig(body, name.id);
        AddBig(body, name.kind, 2);
        AddBig(body, static_cast<std::uint32_t>(name.text.size()), 2);
        body.insert(body.end(), name.text.begin(), name.text.end());
    }
    AddBig(body, static_cast<std::uint32_t>(objects.size()));
    for (const Object& object : objects) {
        AddBig(body, object.id);
        AddBig(body, static_cast<std::uint32_t>(object.values.size()));
        for (const Value& value : object.values)
            for (std::uint32_t number : {value.property, value.type, value.offset, value.length})
                AddBig(body, number);
    }
    return body;
}

// Room for the library's own fixed structures in the largest block it may ask for.
constexpr CMSize kStructures = 1024;

// The names take ids 1 and 2, so a table without objects gives 3 as its next id, and one with an
// object 3 gives 4.
const std::vector<Name> kNames = {{1, 2, "P"}, {2, 1, "T"}};
// Three bytes, so a value's offset and length may add up to 3 at most.
const Bytes kData = {'a', 'b', 'c'};

} // namespace

TEST_CASE("no prefix of a container opens")
{
    Session session;
    const Bytes whole = TwoLevelFile(session);
    // Stops one byte short of the whole file, which would open. Starting at 0 also tries the empty
    // file and those too short for a label.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        CAPTURE(size);
        // Without this, an error left from an earlier prefix would satisfy the check that this one
        // reported something.
        session.ClearErrors();
        MemoryFile file;
        file.bytes.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        CHECK_FALSE(ReadAll(session, file));
        CHECK_FALSE(session.Errors().empty());
        // A refused open has to close the file as well, since the caller gets no container through
        // which to do it.
        CHECK_FALSE(file.open);
    }
    // This one check covers the writing of the file and the reading of every prefix, as the log
    // has not been reset in between.
    CHECK(SessionLog::Current().largestBlock <= whole.size() + kStructures);
    CHECK(session.End() == 0);
}

TEST_CASE("a damaged table of contents or label is refused; damaged data only reads differently")
{
    Session session;
    const Bytes whole = TwoLevelFile(session);
    // From here to the end lie the root's table, its CRC and its label. The embedded container
    // lies before it, as data of the root.
    const CMSize table = TableOffset(whole);
    for (unsigned seed = 1; seed <= 400; ++seed) {
        CAPTURE(seed);
        // A failing case can be repeated from the captured seed. The standard fixes the output of
        // mt19937 but not that of the distributions, so another standard library may turn the same
        // seed into other damage.
        std::mt19937 random(seed);
        MemoryFile file;
        file.bytes = whole;
        bool tableHit = false;
        // Hits one to three bytes: seed 3 gives 1, seed 4 gives 2 and seed 5 gives 3.
        for (int count = 1 + seed % 3; count > 0; --count) {
            const auto at = std::uniform_int_distribution<std::size_t>(0, whole.size() - 1)(random);
            // The mask starts at 1 because XOR with 0 would leave the byte unchanged and yet count
            // as a hit.
            file.bytes[at] ^= static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(random));
            tableHit = tableHit || (at >= table && !Unread(whole.size(), at));
        }
        session.ClearErrors();
        // Works in both directions: a hit in the checked bytes must keep the root from opening,
        // and damage elsewhere must not.
        CHECK(ReadAll(session, file) == !tableHit);
        CHECK_FALSE(file.open);
    }
    CHECK(SessionLog::Current().largestBlock <= whole.size() + kStructures);
    CHECK(session.End() == 0);
}

TEST_CASE("a table of contents that contradicts itself is refused")
{
    const struct {
        const char* fault;
        Bytes file;
    } cases[] = {
        {"a name count beyond the table", Craft(kData,
                                                [] {
                                                    Bytes body;
                                                    // Generation 1, next id 3, then a name count of
                                                    // 0xFFFFFFFF with four bytes behind it. Reserving
                                                    // memory by that count would show in the check on
                                                    // the largest block.
                                                    for (std::uint32_t number : {1u, 3u, 0xFFFFFFFFu, 0u})
                                                        AddBig(body, number);
                                                    return body;
                                                }())},
        {"an object count beyond the table", Craft(kData,
                                                   [] {
                                                       Bytes body = Body(3, kNames, {});
                                                       // Takes off the object count of 0 that ends the body
                                                       // and puts a false one in its place, with no object
                                                       // behind it.
                                                       body.resize(body.size() - 4);
                                                       AddBig(body, 0x10000000);
                                                       return body;
                                                   }())},
        {"a value count beyond the table", Craft(kData,
                                                 [] {
                                                     Bytes body = Body(4, kNames, {{3, {}}});
                                                     // Replaces the value count of object 3 in the same
                                                     // way. At 16 bytes a value, 0x0FFFFFFF of them would
                                                     // take 0xFFFFFFF0 bytes, a size that still fits in
                                                     // 32 bits.
                                                     body.resize(body.size() - 4);
                                                     AddBig(body, 0x0FFFFFFF);
                                                     return body;
                                                 }())},
        {"names out of order", Craft(kData, Body(3, {{2, 2, "P"}, {1, 1, "T"}}, {}))},
        {"an object with the id of a name", Craft(kData, Body(3, kNames, {{2, {}}}))},
        {"an id from beyond the next one", Craft(kData, Body(3, kNames, {{3, {}}}))},
        {"a name of no known kind", Craft(kData, Body(3, {{1, 2, "P"}, {2, 3, "T"}}, {}))},
        {"an empty name", Craft(kData, Body(3, {{1, 2, ""}, {2, 1, "T"}}, {}))},
        {"a name twice", Craft(kData, Body(3, {{1, 2, "P"}, {2, 1, "P"}}, {}))},
        {"a type as property", Craft(kData, Body(4, kNames, {{3, {{2, 2, 0, 1}}}}))},
        {"a value past the data", Craft(kData, Body(4, kNames, {{3, {{1, 2, 1, 3}}}}))},
        {"a value whose end overflows", Craft(kData, Body(4, kNames, {{3, {{1, 2, 0xFFFFFFFF, 2}}}}))},
        {"two values of one type and property", Craft(kData, Body(4, kNames, {{3, {{1, 2, 0, 1}, {1, 2, 1, 1}}}}))},
        {"a generation too large", Craft(kData, Body(3, kNames, {}, 0x10000))},
        {"bytes after the objects", Craft(kData,
                                          [] {
                                              Bytes body = Body(3, kNames, {});
                                              // The extra byte counts in both the CRC and the
                                              // label's table size, so it shows up only as
                                              // something left over once the objects are read.
                                              body.push_back(0);
                                              return body;
                                          }())},
        {"a table that does not end at the label", Craft(kData, Body(3, kNames, {}), kCMMajorVersion, -1)},
        {"a later major version", Craft(kData, Body(3, kNames, {}), kCMMajorVersion + 1)},
    };
    // Some cases turn on their numbers. With three bytes of data, offset 1 and length 3 end at 4,
    // one too far, while offset 0xFFFFFFFF and length 2 wrap to 1 in 32 bits and would seem to
    // fit. A next id of 3 rules out an object 3. A tableShift of -1 puts the table at 2 with its
    // size unchanged, so it ends one byte before the label.
    for (const auto& [fault, bytes] : cases) {
        CAPTURE(fault);
        // A session for each case starts a fresh log, so the errors and the largest block belong
        // to this case alone.
        Session session;
        MemoryFile file;
        file.bytes = bytes;
        CHECK(session.Open(file) == nullptr);
        CHECK((session.Reported(CMError::BadTableOfContents) || session.Reported(CMError::BadVersion)));
        CHECK(SessionLog::Current().largestBlock <= bytes.size() + kStructures);
        CHECK(session.End() == 0);
    }

    // The same table, sound, opens.
    Session session;
    MemoryFile file;
    // Offset 1 and length 2 pick "bc" out of "abc". That this opens shows that the refusals above
    // come from the faults and not from the way Body and Craft lay out a file.
    file.bytes = Craft(kData, Body(4, kNames, {{3, {{1, 2, 1, 2}}}}));
    CMContainer container = session.Open(file);
    REQUIRE(container);
    CMValue value = FirstValue(container, "P", "T");
    CHECK(ValueText(value) == "bc");
    CMReleaseValue(value);
    CMAbortContainer(container);
}
