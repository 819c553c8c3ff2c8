/*
 * Exercises the container library through its public calls on files held in memory, so a test can
 * compare, reopen or cut short what was written. A case makes or opens a container in a Session,
 * which collects the reported errors, works through handles for names, objects and values, and
 * then closes or aborts the container. Closing writes what changed; the tests abort containers
 * they have merely read. Object and value handles are as a rule released one by one, and every
 * case checks that ending the session answers 0.
 */
#include "tests/platform/bento/memory_file.h"

#include <doctest/doctest.h>

using namespace testing::bento;

namespace {

// One object with the property "P" and, of the type "T", the value "KV".
Bytes SmallContainer(Session& session)
{
    MemoryFile file;
    CMContainer container = session.Create(file);
    // Ids are given out in the order of these calls: property 1, type 2, object 3, which makes 4
    // the next one. The exact bytes expected below depend on that order.
    CMProperty property = CMRegisterProperty(container, "P");
    CMType type = CMRegisterType(container, "T");
    CMObject object = CMNewObject(container);
    CMValue value = CMNewValue(object, property, type);
    WriteText(value, "KV");
    CMReleaseValue(value);
    CMReleaseObject(object);
    // The table and the label are written by the close, so the bytes are complete after this call
    // and not before.
    REQUIRE(CMCloseContainer(container));
    return file.bytes;
}

// The texts of the values of one property and type, object by object.
std::vector<std::string> Values(CMContainer container, const char* propertyName, const char* typeName)
{
    std::vector<std::string> texts;
    CMProperty property = CMRegisterProperty(container, propertyName);
    CMType type = CMRegisterType(container, typeName);
    // The search goes on from the current object's handle, so the next object is fetched before
    // this one is released. Each object found must also have a value of the given type, since its
    // text is read without a check.
    for (CMObject object = CMGetNextObjectWithProperty(container, nullptr, property); object;) {
        CMValue value = CMUseValue(object, property, type);
        texts.push_back(ValueText(value));
        CMReleaseValue(value);
        CMObject next = CMGetNextObjectWithProperty(container, object, property);
        CMReleaseObject(object);
        object = next;
    }
    return texts;
}

} // namespace

TEST_CASE("a small container has these bytes")
{
    Session session;
    // The value's two bytes come first, so the table starts at offset 2. Its size is 8 + 4 + 9 + 9
    // + 4 + 8 + 16 + 4 = 62, the checksum included. The label adds 24 bytes at the end, 88 in all.
    // A change in any of these bytes is a change of the file format.
    const Bytes expected = {
        'K',  'V',                                                             // the value
        0,    0,    0,    1,    0,   0,   0,   4,                              // generation, next id
        0,    0,    0,    2,                                                   // two names
        0,    0,    0,    1,    0,   2,   0,   1,    'P',                      // property 1
        0,    0,    0,    2,    0,   1,   0,   1,    'T',                      // type 2
        0,    0,    0,    1,                                                   // one object
        0,    0,    0,    3,    0,   0,   0,   1,                              // object 3 with one value
        0,    0,    0,    1,    0,   0,   0,   2,    0,   0, 0, 0, 0, 0, 0, 2, // property, type, offset, length
        0xC3, 0xEC, 0x37, 0x0F,                                                // CRC-32 of the table
        0x8B, 'K',  'V',  'B',  'E', 'N', 'T', 0x1A,                           // label: magic
        0,    0,    0,    1,    0,   0,   0,   0,                              // flags, major, minor, buffer size
        0,    0,    0,    2,    0,   0,   0,   62,                             // table offset and size
    };
    CHECK(SmallContainer(session) == expected);
    CHECK(session.Errors().empty());
    CHECK(session.End() == 0);
}

TEST_CASE("a container keeps its names, objects and values in their order")
{
    Session session;
    MemoryFile file;
    CMContainer container = session.Create(file);
    CMProperty name = CMRegisterProperty(container, "Name");
    CMProperty other = CMRegisterProperty(container, "Other");
    CMType text = CMRegisterType(container, "Text");
    CMType bytes = CMRegisterType(container, "Bytes");
    // Registering a name again gives the same handle. Properties and types share one set of names,
    // so a type cannot take the name of a property.
    CHECK(CMRegisterProperty(container, "Name") == name);
    CHECK(CMRegisterType(container, "Name") == nullptr);
    CHECK(session.Reported(CMError::NameClash));
    for (const char* content : {"first", "second", "third"}) {
        CMObject object = CMNewObject(container);
        CMValue value = CMNewValue(object, name, text);
        WriteText(value, content);
        CMReleaseValue(value);
        // A value that never gets any bytes still counts as a value: after reopening it is found
        // and reads as an empty text.
        CMReleaseValue(CMNewValue(object, name, bytes));
        // An object holds at most one value for a pair of property and type; the second is refused
        // and the first keeps its text.
        CHECK(CMNewValue(object, name, text) == nullptr);
        CMReleaseObject(object);
    }
    // An object without values; the searches by property pass it over.
    CMReleaseObject(CMNewObject(container));
    CHECK(session.Reported(CMError::ValueExists));
    CHECK(Values(container, "Name", "Text") == std::vector<std::string>{"first", "second", "third"});
    REQUIRE(CMCloseContainer(container));

    // The two errors provoked above are dropped, so the check at the end speaks for the reopened
    // container alone.
    session.ClearErrors();
    container = session.Open(file);
    REQUIRE(container);
    CHECK(Values(container, "Name", "Text") == std::vector<std::string>{"first", "second", "third"});
    CHECK(Values(container, "Name", "Bytes") == std::vector<std::string>{"", "", ""});
    // A property that no value used is not kept.
    std::vector<std::string> properties;
    for (CMProperty property = CMGetNextProperty(container, nullptr); property;
         property = CMGetNextProperty(container, property))
        properties.push_back(CMGetGlobalName(property));
    CHECK(properties == std::vector<std::string>{"Name"});
    // Registering the name anew is allowed in a container opened for reading, but no object
    // carries it.
    CHECK(CMGetNextObjectWithProperty(container, nullptr, CMRegisterProperty(container, "Other")) == nullptr);
    (void)other;
    CMAbortContainer(container);
    CHECK(session.Errors().empty());
    CHECK(session.End() == 0);
}

TEST_CASE("the bytes of a value are written, read, replaced and removed in place")
{
    Session session;
    MemoryFile file;
    CMContainer container = session.Create(file);
    CMObject object = CMNewObject(container);
    CMValue value = CMNewValue(object, CMRegisterProperty(container, "P"), CMRegisterType(container, "T"));
    // Writing "XY" at 2 overwrites and gives "abXYef". Writing "gh" at 6, exactly the size,
    // extends it to "abXYefgh".
    CHECK(WriteText(value, "abcdef"));
    CHECK(WriteText(value, "XY", 2));
    CHECK(WriteText(value, "gh", 6));
    CHECK(ValueText(value) == "abXYefgh");
    char part[8] = {};
    // Eight bytes are asked for from offset 5 of 8, so the 3 that are left are read. The array
    // starts as zeros, which ends the text after them.
    CHECK(CMReadValueData(value, part, 5, 8) == 3);
    CHECK(std::string(part) == "fgh");
    CHECK(CMReadValueData(value, part, 8, 1) == 0);
    // Removing 3 bytes from offset 1 closes the gap and leaves "aefgh". The next removal asks for
    // 100 bytes from offset 3 and stops at the end, leaving "aef".
    CHECK(CMDeleteValueData(value, 1, 3));
    CHECK(ValueText(value) == "aefgh");
    CHECK(CMDeleteValueData(value, 3, 100));
    CHECK(ValueText(value) == "aef");

    session.ClearErrors();
    // The value is now 3 bytes long. Offset 3 would still append, but 4 would leave a hole and is
    // refused, for the write and for the removal alike.
    CHECK_FALSE(WriteText(value, "z", 4));
    CHECK_FALSE(CMDeleteValueData(value, 4, 1));
    CHECK(session.Errors() == std::vector{CMError::BadOffset, CMError::BadOffset});
    CMReleaseValue(value);
    CMReleaseObject(object);
    CHECK(CMCloseContainer(container));
    CHECK(session.End() == 0);
}

TEST_CASE("deleting an object leaves the later ones in order and ends the handles on it")
{
    Session session;
    MemoryFile file;
    CMContainer container = session.Create(file);
    CMProperty property = CMRegisterProperty(container, "Item");
    CMType type = CMRegisterType(container, "Bytes");
    CMObject objects[3];
    for (int i = 0; i < 3; ++i) {
        objects[i] = CMNewObject(container);
        CMValue value = CMNewValue(objects[i], property, type);
        WriteText(value, std::string(1, char('1' + i)));
        CMReleaseValue(value);
    }
    // A second handle on the first object's value, taken before the object is deleted and used
    // after it.
    CMValue held = CMUseValue(objects[0], property, type);
    REQUIRE(CMDeleteObject(objects[0]));
    CHECK(Values(container, "Item", "Bytes") == std::vector<std::string>{"2", "3"});

    // The value handle outlived its object: every call fails, none reads freed memory.
    char byte = 0;
    CHECK(CMGetValueSize(held) == 0);
    CHECK(CMReadValueData(held, &byte, 0, 1) == 0);
    CHECK_FALSE(WriteText(held, "x"));
    CHECK(session.Reported(CMError::DeletedObject));
    // The dead value handle is still released like any other, while objects[0] is not released
    // after its deletion.
    CMReleaseValue(held);
    CMReleaseObject(objects[1]);
    CMReleaseObject(objects[2]);
    REQUIRE(CMCloseContainer(container));

    // Read back from the file, to show that the deletion and the order were written and not just
    // kept in memory.
    container = session.Open(file);
    CHECK(Values(container, "Item", "Bytes") == std::vector<std::string>{"2", "3"});
    CMAbortContainer(container);
    CHECK(session.End() == 0);
}

TEST_CASE("a container opened for updates appends its changes and keeps what it held")
{
    Session session;
    MemoryFile file;
    // The case runs again from the top for each subcase, so each starts with a fresh copy of the
    // small container.
    file.bytes = SmallContainer(session);
    const Bytes before = file.bytes;

    SUBCASE("nothing changed, nothing is written")
    {
        CMContainer container = session.Open(file, kCMAppendUpdates);
        // Reading registers both names again. As they exist already, this does not count as a
        // change, and the close leaves the file as it was.
        CHECK(Values(container, "P", "T") == std::vector<std::string>{"KV"});
        CHECK(CMCloseContainer(container));
        CHECK(file.bytes == before);
    }
    SUBCASE("a change is appended")
    {
        CMContainer container = session.Open(file, kCMAppendUpdates);
        CMProperty property = CMRegisterProperty(container, "P");
        CMType type = CMRegisterType(container, "T");
        CMObject object = CMGetNextObjectWithProperty(container, nullptr, property);
        CMValue value = CMUseValue(object, property, type);
        // Offset 2 is the size of "KV", so this appends and gives "KV!".
        CHECK(WriteText(value, "!", 2));
        CMReleaseValue(value);
        CMReleaseObject(object);
        object = CMNewObject(container);
        value = CMNewValue(object, property, type);
        WriteText(value, "new");
        CMReleaseValue(value);
        CMReleaseObject(object);
        CHECK(CMCloseContainer(container));

        // Everything the old file held, its table and label included, stays in place at the front.
        // The update lies behind it, and a reader that opens the file afterwards sees the new
        // state.
        CHECK(Bytes(file.bytes.begin(), file.bytes.begin() + before.size()) == before);
        container = session.Open(file);
        CHECK(Values(container, "P", "T") == std::vector<std::string>{"KV!", "new"});
        CMAbortContainer(container);
    }
    CHECK(session.Errors().empty());
    CHECK(session.End() == 0);
}

TEST_CASE("a container opened for reading refuses every change")
{
    Session session;
    MemoryFile file;
    file.bytes = SmallContainer(session);
    const Bytes before = file.bytes;
    CMContainer container = session.Open(file);
    CMProperty property = CMRegisterProperty(container, "P");
    CMType type = CMRegisterType(container, "T");
    CMObject object = CMGetNextObjectWithProperty(container, nullptr, property);
    CMValue value = CMUseValue(object, property, type);

    // Five refused calls give five errors. Registering the type "U" on the way adds none, since
    // registering a name is not refused here.
    CHECK(CMNewObject(container) == nullptr);
    CHECK(CMNewValue(object, property, CMRegisterType(container, "U")) == nullptr);
    CHECK_FALSE(WriteText(value, "x"));
    CHECK_FALSE(CMDeleteValueData(value, 0, 1));
    CHECK_FALSE(CMDeleteObject(object));
    CHECK(session.Errors() == std::vector<CMError>(5, CMError::NotWritable));
    CHECK(ValueText(value) == "KV");
    CMReleaseValue(value);
    CMReleaseObject(object);
    CHECK(CMCloseContainer(container));
    CHECK(file.bytes == before);
    CHECK(session.End() == 0);
}

TEST_CASE("a write that fails makes the close fail")
{
    Session session;
    const Bytes whole = SmallContainer(session);
    // The whole file has 88 bytes. The limits stop the writing before the first byte, inside the
    // two-byte value, inside the table, which runs from 2 to 64, and one byte short of the label's
    // end.
    for (std::size_t limit : {std::size_t(0), std::size_t(1), std::size_t(40), whole.size() - 1}) {
        CAPTURE(limit);
        session.ClearErrors();
        MemoryFile file;
        file.writeLimit = limit;
        CMContainer container = session.Create(file);
        CMObject object = CMNewObject(container);
        CMValue value = CMNewValue(object, CMRegisterProperty(container, "P"), CMRegisterType(container, "T"));
        WriteText(value, "KV");
        CHECK_FALSE(CMCloseContainer(container));
        CHECK(session.Reported(CMError::WriteFailed));
        // A close that fails must still let go of the file.
        CHECK_FALSE(file.open);
    }
    CHECK(session.End() == 0);
}

TEST_CASE("handles of another container are refused")
{
    Session session;
    MemoryFile one, two;
    CMContainer first = session.Create(one);
    CMContainer second = session.Create(two);
    CMObject object = CMNewObject(first);
    // The object and the type belong to the first container and the property to the second; one
    // foreign handle is enough for a refusal.
    CHECK(CMNewValue(object, CMRegisterProperty(second, "P"), CMRegisterType(first, "T")) == nullptr);
    // Here the search runs in the second container but is to start from an object of the first.
    CHECK(CMGetNextObjectWithProperty(second, object, CMRegisterProperty(second, "P")) == nullptr);
    CHECK(session.Errors() == std::vector{CMError::ForeignHandle, CMError::ForeignHandle});
    CMReleaseObject(object);
    // Ending the session closes what is still open, writing nothing.
    CHECK(session.End() == 0);
    CHECK(one.bytes.empty());
    CHECK_FALSE(one.open);
    CHECK_FALSE(two.open);
}
