/*
 * Checks that a container can live inside a value of another one, two levels deep, and that reads,
 * updates and failures pass through the levels. Sub finds or makes an embedded container and opens
 * it through a reference to its value, while Put and Get work on root and embedded containers
 * alike. NestedFile combines them into the file that three of the four tests start from. Changes
 * travel outwards on closing, so inner containers close before outer ones, by hand or through the
 * root.
 */
#include "tests/platform/bento/memory_file.h"

#include <doctest/doctest.h>

using namespace testing::bento;

namespace {

// Puts one value of the type "T" into a new object of a container.
void Put(CMContainer container, const char* propertyName, const std::string& text)
{
    // Each call makes a new object, so putting the same property twice leaves two objects and does
    // not replace the first text.
    CMObject object = CMNewObject(container);
    CMValue value = CMNewValue(object, CMRegisterProperty(container, propertyName), CMRegisterType(container, "T"));
    WriteText(value, text);
    CMReleaseValue(value);
    CMReleaseObject(object);
}

std::string Get(CMContainer container, const char* propertyName)
{
    CMProperty property = CMRegisterProperty(container, propertyName);
    CMObject object = CMGetNextObjectWithProperty(container, nullptr, property);
    CMValue value = object ? CMUseValue(object, property, CMRegisterType(container, "T")) : nullptr;
    // The marker keeps a missing value apart from one with empty text. The text is copied out
    // before the value is released.
    std::string text = value ? ValueText(value) : "(none)";
    CMReleaseValue(value);
    CMReleaseObject(object);
    return text;
}

// The container embedded in the value of the first object with the property "Sub", made when there is none.
CMContainer Sub(CMSession session, CMContainer parent, std::uint16_t flags)
{
    CMProperty property = CMRegisterProperty(parent, "Sub");
    CMType type = CMRegisterType(parent, "Embedded");
    CMObject object = CMGetNextObjectWithProperty(parent, nullptr, property);
    // Has to be noted before the object is made below, because object is no longer null after that
    // and the choice of call at the end depends on it.
    const bool anew = !object;
    if (anew)
        CMReleaseValue(CMNewValue(object = CMNewObject(parent), property, type));
    // A value just made was released above and is fetched again here, so both cases go on in the
    // same way with one value to release.
    CMValue value = CMUseValue(object, property, type);
    CMRefCon ref = CMCreateRefConForEmbedded(value);
    CMReleaseValue(value);
    CMReleaseObject(object);
    // A value just made holds no container yet, so it needs the call that creates one. A caller
    // that wants to read must therefore pass a parent that already has a "Sub".
    return anew ? CMOpenNewContainer(session, ref, kEmbeddedType, flags, 1)
                : CMOpenContainer(session, ref, kEmbeddedType, flags);
}

// A file whose root holds "top" and, embedded, a container holding "middle" and another embedded one with "deep".
Bytes NestedFile(Session& session)
{
    MemoryFile file;
    CMContainer root = session.Create(file);
    Put(root, "Value", "top");
    CMContainer middle = Sub(session, root, kCMAppendUpdates);
    Put(middle, "Value", "middle");
    CMContainer deep = Sub(session, middle, kCMAppendUpdates);
    Put(deep, "Value", "deep");
    // Closed from the inside out, because each embedded container is stored in a value of the next
    // one, which has to be open to take it.
    REQUIRE(CMCloseContainer(deep));
    REQUIRE(CMCloseContainer(middle));
    REQUIRE(CMCloseContainer(root));
    return file.bytes;
}

} // namespace

TEST_CASE("containers embedded in values come back from the file")
{
    Session session;
    MemoryFile file;
    file.bytes = NestedFile(session);
    CMContainer root = session.Open(file);
    CMContainer middle = Sub(session, root, kCMReadOnly);
    REQUIRE(middle);
    // Reads at this level pass through two references, from deep to a value of middle and from
    // there to a value of root.
    CMContainer deep = Sub(session, middle, kCMReadOnly);
    REQUIRE(deep);
    CHECK(Get(root, "Value") == "top");
    CHECK(Get(middle, "Value") == "middle");
    CHECK(Get(deep, "Value") == "deep");
    CHECK(CMCloseContainer(deep));
    CHECK(CMCloseContainer(middle));
    CHECK(CMCloseContainer(root));
    // This covers the writing in NestedFile too, as nothing has cleared the errors since the
    // session began.
    CHECK(session.Errors().empty());
    CHECK(session.End() == 0);
}

TEST_CASE("a change deep inside reaches the file when the containers close")
{
    Session session;
    MemoryFile file;
    file.bytes = NestedFile(session);

    // doctest runs the test case once for each SUBCASE, from the top, so both ways of closing
    // start from a fresh file and both go through the checks at the end.
    SUBCASE("closed one by one")
    {
        CMContainer root = session.Open(file, kCMAppendUpdates);
        CMContainer middle = Sub(session, root, kCMAppendUpdates);
        CMContainer deep = Sub(session, middle, kCMAppendUpdates);
        Put(deep, "Added", "later");
        CHECK(CMCloseContainer(deep));
        CHECK(CMCloseContainer(middle));
        CHECK(CMCloseContainer(root));
    }
    SUBCASE("closing the root closes the embedded ones first")
    {
        CMContainer root = session.Open(file, kCMAppendUpdates);
        // No handle to the middle container is kept, which leaves closing it to the root.
        CMContainer deep = Sub(session, Sub(session, root, kCMAppendUpdates), kCMAppendUpdates);
        Put(deep, "Added", "later");
        CHECK(CMCloseContainer(root));
    }

    // Opened again so that the texts come from the stored bytes and not from containers still in
    // memory.
    CMContainer root = session.Open(file);
    CMContainer deep = Sub(session, Sub(session, root, kCMReadOnly), kCMReadOnly);
    CHECK(Get(deep, "Value") == "deep");
    CHECK(Get(deep, "Added") == "later");
    // Both embedded containers are still open here, so the End of 0 below requires that aborting
    // the root frees them as well.
    CMAbortContainer(root);
    CHECK(session.Errors().empty());
    CHECK(session.End() == 0);
}

TEST_CASE("an embedded container cannot change a container opened for reading")
{
    Session session;
    MemoryFile file;
    file.bytes = NestedFile(session);
    CMContainer root = session.Open(file);
    // The file already has a "Sub", so this opens an existing container and asks for updates that
    // the root, opened for reading, cannot take.
    CHECK(Sub(session, root, kCMAppendUpdates) == nullptr);
    CHECK(session.Reported(CMError::NotWritable));
    CMAbortContainer(root);
    CHECK(session.End() == 0);
}

TEST_CASE("a reference outlives neither its value's object nor its container")
{
    Session session;
    MemoryFile file;
    CMContainer root = session.Create(file);
    CMProperty property = CMRegisterProperty(root, "Sub");
    CMType type = CMRegisterType(root, "Embedded");
    CMObject object = CMNewObject(root);
    CMValue value = CMNewValue(object, property, type);
    // Two references to one value: the first goes to an open, the second is kept unused until the
    // root has closed.
    CMRefCon opened = CMCreateRefConForEmbedded(value);
    CMRefCon unused = CMCreateRefConForEmbedded(value);
    // One never given to an open is freed by hand.
    CMFreeRefConForEmbedded(CMCreateRefConForEmbedded(value));
    CMContainer sub = CMOpenNewContainer(session, opened, kEmbeddedType, kCMAppendUpdates, 1);
    REQUIRE(sub);
    // A second container on the same reference is refused.
    CHECK(CMOpenContainer(session, opened, kEmbeddedType, kCMReadOnly) == nullptr);
    CMReleaseValue(value);

    // With its object gone, the embedded container can no longer write itself.
    REQUIRE(CMDeleteObject(object));
    // Cleared so that DeletedObject has to come from the close that follows.
    session.ClearErrors();
    CHECK_FALSE(CMCloseContainer(sub));
    CHECK(session.Reported(CMError::DeletedObject));

    // A reference that no container took is cut when its container closes; an open then fails and gives it back.
    CHECK(CMCloseContainer(root));
    CHECK(CMOpenContainer(session, unused, kEmbeddedType, kCMReadOnly) == nullptr);
    // Zero here covers the three ways a reference ended: with its container, by hand and in a
    // failed open.
    CHECK(session.End() == 0);
}
