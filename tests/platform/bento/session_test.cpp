/*
 * Drives container sessions through refused routines, incomplete file types and exhausted memory,
 * and checks which errors are reported and that references, blocks and files come back. The lookup
 * functions are plain function pointers without user data, so the cases steer them through
 * file-level variables, which must point at a string before a lookup runs. SessionLog::Current()
 * is the shared record of errors, live blocks and the allocation allowance. The case that calls
 * CMStartSession directly resets that record itself before each start.
 */
#include "tests/platform/bento/memory_file.h"

#include <doctest/doctest.h>

using namespace testing::bento;

namespace {

// A file type whose metahandler leaves out one operation and counts how often its references came back.
const char* g_missing = nullptr;
int g_closed = 0;

// The left-out operation is tested first, so it wins over the counting close and over the handlers
// of FileHandlers. A null answer stands for an operation that the type does not have.
CMHandlerAddr Incomplete(const char* type, const char* operation)
{
    if (std::strcmp(operation, g_missing) == 0)
        return nullptr;
    // The unary plus turns the captureless lambda into a plain function pointer; reinterpret_cast
    // could not convert the closure object itself.
    if (std::strcmp(operation, kCMCloseOp) == 0)
        return reinterpret_cast<CMHandlerAddr>(+[](CMRefCon) { ++g_closed; });
    return FileHandlers::Meta(type, operation);
}

const char* g_refused = nullptr;

CMHandlerAddr Routines(const char* type, const char* operation)
{
    return std::strcmp(operation, g_refused) == 0 ? nullptr : SessionLog::Routines(type, operation);
}

} // namespace

TEST_CASE("an error message takes its texts and fits its buffer")
{
    char text[64];
    CHECK(std::string(CMGetErrorString(text, sizeof text, CMError::NameClash, "Name", "file.cfg")) ==
          "The name Name has another kind in the container file.cfg");
    // The size counts the terminator: 10 bytes hold the nine characters of "The handl" and the
    // zero.
    CHECK(std::string(CMGetErrorString(text, 10, CMError::NoHandler, "Kelvora:OpenStream", "KVContainer")) ==
          "The handl");
    CHECK(std::string(CMGetErrorString(text, 12, CMError::HandlerFailed, "Cannot open file")) == "Cannot open");
    // A null text is filled in as an empty one, which leaves two blanks in a row.
    CHECK(std::string(CMGetErrorString(text, sizeof text, CMError::NotWritable, nullptr)) ==
          "The container  is open for reading only");
    CHECK(std::string(CMGetErrorString(text, sizeof text, CMError(99))) == "Error 99");
}

TEST_CASE("a session needs all three routines")
{
    // The report routine is still there in these two passes, so the refusal must arrive in the
    // error log.
    for (const char* refused : {kCMAllocMemoryOp, kCMFreeMemoryOp}) {
        CAPTURE(refused);
        SessionLog::Current() = {};
        g_refused = refused;
        CHECK(CMStartSession(&Routines) == nullptr);
        CHECK(SessionLog::Current().errors == std::vector{CMError::NoSessionRoutine});
    }
    SessionLog::Current() = {};
    // Without the report routine no error can be delivered; what remains to check is the null
    // session and that no block stays allocated.
    g_refused = kCMReportErrorOp;
    CHECK(CMStartSession(&Routines) == nullptr);
    CHECK(SessionLog::Current().liveBlocks == 0);
}

TEST_CASE("a container type needs its metahandler and handlers, and the reference always comes back")
{
    Session session;
    MemoryFile file;
    CHECK(CMOpenContainer(session, &file, "Unknown", kCMReadOnly) == nullptr);
    CHECK(session.Errors() == std::vector{CMError::NoMetahandler});

    CMSetMetaHandler(session, "Incomplete", &Incomplete);
    // Each pass withholds one operation. The close count of 1 shows that the reference had already
    // been made when the gap was found, and that it was given back exactly once.
    for (const char* missing : {kCMSeekOp, kCMReadLabelOp, kCMExtractDataOp, kCMOpenOp}) {
        CAPTURE(missing);
        session.ClearErrors();
        g_missing = missing;
        g_closed = 0;
        CHECK(CMOpenNewContainer(session, &file, "Incomplete", kCMAppendUpdates, 1) == nullptr);
        CHECK(session.Errors() == std::vector{CMError::NoHandler});
        CHECK(g_closed == 1);
    }
    session.ClearErrors();
    g_missing = "";
    g_closed = 0;
    // Refused use flags must give the reference back too, so the count has to rise here as well.
    CHECK(CMOpenContainer(session, &file, "Incomplete", 0x0001) == nullptr);
    CHECK(session.Errors() == std::vector{CMError::BadUseFlags});
    CHECK(g_closed == 1);

    // The open handler refuses a file that is open already.
    session.ClearErrors();
    file.open = true;
    CHECK(session.Create(file) == nullptr);
    CHECK(session.Errors() == std::vector{CMError::OpenFailed});
    CHECK(session.End() == 0);
}

TEST_CASE("a session that runs out of memory fails the call and loses nothing")
{
    // Up to the first count that lets the whole run through.
    bool completed = false;
    // The allowance grows by one per pass, so the failure moves one allocation further into the
    // run each time. The bound of 1000 stops a run that never gets through, and the check after
    // the loop then fails.
    for (long allowed = 0; !completed && allowed < 1000; ++allowed) {
        CAPTURE(allowed);
        Session session;
        // Set after the session has started, so the start itself is not limited.
        SessionLog::Current().allocationsLeft = allowed;
        MemoryFile file;
        if (CMContainer container = session.Create(file)) {
            // Only the containers are tested for null. The handles in between are passed on as
            // they come, so the later calls must cope with whatever a failed one returned.
            CMObject object = CMNewObject(container);
            CMValue value = CMNewValue(object, CMRegisterProperty(container, "P"), CMRegisterType(container, "T"));
            WriteText(value, "some bytes");
            CMRefCon ref = CMCreateRefConForEmbedded(value);
            if (CMContainer sub = CMOpenNewContainer(session, ref, kEmbeddedType, kCMAppendUpdates, 1)) {
                CMObject inner = CMNewObject(sub);
                CMReleaseValue(CMNewValue(inner, CMRegisterProperty(sub, "Q"), CMRegisterType(sub, "T")));
                CMReleaseObject(inner);
                // The embedded container is closed before the value that holds it is released.
                CMCloseContainer(sub);
            }
            CMReleaseValue(value);
            CMReleaseObject(object);
            CMCloseContainer(container);
        }
        // An empty error list is not enough: the file must also have grown beyond its label, which
        // shows that content was written.
        completed = session.Errors().empty() && CMSize(file.bytes.size()) > kCMLabelSize;
        if (!completed)
            CHECK(session.Reported(CMError::NoMemory));
        SessionLog::Current().allocationsLeft = -1;
        CHECK(session.End() == 0);
        CHECK_FALSE(file.open);
    }
    CHECK(completed);
}
