// The Bento container library. A container holds objects; an object holds values, each under a property and of a
// type, both of them global names of the container; a value holds bytes, which may themselves be a whole container
// embedded in it. A session serves any number of containers.
//
// The library does no input or output and takes no memory of its own: a container reads and writes only through the
// handlers that the metahandler of its container type names, and all memory comes from the session's routines.
// Every failure is reported to the session's error routine, and the call then answers null, 0 or false.
//
// Handles: a session owns its containers, a container its names, objects and values. Objects and values are used
// through handles that the caller releases; a handle on a deleted object is a handle on nothing, and every call with
// it fails. Closing a container first closes the containers embedded in its values, and ends all its handles.
#pragma once

#include <cstdarg>
#include <cstdint>

using CMSize = std::uint32_t;
using CMRefCon = void*;

struct CMSessionData;
struct CMContainerData;
struct CMObjectData;
struct CMValueData;
struct CMTypeData;
struct CMPropertyData;
using CMSession = CMSessionData*;
using CMContainer = CMContainerData*;
using CMObject = CMObjectData*;
using CMValue = CMValueData*;
using CMType = CMTypeData*;
using CMProperty = CMPropertyData*;

// The errors that the library reports. Each message takes the given number of texts.
enum class CMError : std::int32_t {
    NoSessionRoutine = 1,   // routine name
    NoMetahandler = 2,      // container type
    NoHandler = 3,          // operation name, container type
    OpenFailed = 4,         // container name
    BadLabel = 5,           // container name
    BadVersion = 6,         // container name
    BadTableOfContents = 7, // container name
    ReadFailed = 8,         // container name
    WriteFailed = 9,        // container name
    NotWritable = 10,       // container name
    TooLarge = 11,          // container name
    BadName = 12,           // container name
    NameClash = 13,         // name, container name
    ValueExists = 14,       // property name, type name
    DeletedObject = 15,     // container name
    BadOffset = 16,         // container name
    NoMemory = 17,          // (none)
    NullArgument = 18,      // function name
    BadUseFlags = 19,       // container type
    HandlerFailed = 20,     // the handler's own text
    ForeignHandle = 21,     // function name
};

enum CMUseFlags : std::uint16_t {
    kCMReadOnly = 0x0000,
    // Changes are appended to the container when it is closed; what it held before stays where it was.
    kCMAppendUpdates = 0x0004,
};

enum CMSeekMode : std::int32_t {
    kCMSeekSet = 0,
    kCMSeekCurrent = 1,
    kCMSeekEnd = 2,
};

// The 24 bytes at the end of every container, numbers big-endian: the magic bytes, flags, major and minor version,
// a buffer size, and where the table of contents lies. The library writes flags and buffer size as 0 and reads
// neither.
struct CMLabel {
    std::uint8_t magic[8];
    std::uint16_t flags;
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
    std::uint16_t bufferSize;
    CMSize tocOffset;
    CMSize tocSize;
};
inline constexpr CMSize kCMLabelSize = 24;
inline constexpr std::uint8_t kCMMagic[8] = {0x8B, 'K', 'V', 'B', 'E', 'N', 'T', 0x1A};
inline constexpr std::uint16_t kCMMajorVersion = 1;
inline constexpr std::uint16_t kCMMinorVersion = 0;

// Handlers are answered as one plain function type; the library calls each as the type below.
using CMHandlerAddr = void (*)();
// Answers the handler of an operation for a container type, or null. The session routines are asked with a null type.
using CMMetaHandler = CMHandlerAddr (*)(const char* typeName, const char* operation);

// Session routines.
inline constexpr char kCMReportErrorOp[] = "Kelvora:ReportError";
inline constexpr char kCMAllocMemoryOp[] = "Kelvora:AllocMemory";
inline constexpr char kCMFreeMemoryOp[] = "Kelvora:FreeMemory";
// Takes as many texts (const char*) as the message of the number has, and answers the text it made of them.
using CMErrorHandler = const char* (*)(CMError number, ...);
using CMAllocHandler = void* (*)(CMSize size);
using CMFreeHandler = void (*)(void* block);

// Container handlers. All but the flush and the name are required.
inline constexpr char kCMOpenOp[] = "Kelvora:OpenStream";
inline constexpr char kCMCloseOp[] = "Kelvora:CloseStream";
inline constexpr char kCMFlushOp[] = "Kelvora:FlushStream";
inline constexpr char kCMSeekOp[] = "Kelvora:SetPosStream";
inline constexpr char kCMTellOp[] = "Kelvora:GetPosStream";
inline constexpr char kCMReadOp[] = "Kelvora:ReadStream";
inline constexpr char kCMWriteOp[] = "Kelvora:WriteStream";
inline constexpr char kCMSizeOp[] = "Kelvora:SizeStream";
inline constexpr char kCMReadLabelOp[] = "Kelvora:ReadLabel";
inline constexpr char kCMWriteLabelOp[] = "Kelvora:WriteLabel";
inline constexpr char kCMContainerNameOp[] = "Kelvora:ReturnContainerName";
inline constexpr char kCMExtractDataOp[] = "Kelvora:ExtractData";
inline constexpr char kCMFormatDataOp[] = "Kelvora:FormatData";
// Mode "rb" reads, "rb+" reads and writes, "wb+" makes the container anew for reading and writing. Answers the
// reference for the other handlers, or null. The close handler gets the answered reference, or the one given to the
// open handler when that answered null.
using CMOpenHandler = CMRefCon (*)(CMRefCon refCon, const char* mode);
using CMCloseHandler = void (*)(CMRefCon refCon);
using CMFlushHandler = bool (*)(CMRefCon refCon);
using CMSeekHandler = bool (*)(CMRefCon refCon, std::int32_t offset, CMSeekMode mode);
using CMTellHandler = CMSize (*)(CMRefCon refCon);
// Answer the number of bytes moved.
using CMReadHandler = CMSize (*)(CMRefCon refCon, void* buffer, CMSize elementSize, CMSize count);
using CMWriteHandler = CMSize (*)(CMRefCon refCon, const void* buffer, CMSize elementSize, CMSize count);
using CMSizeHandler = CMSize (*)(CMRefCon refCon);
// The label from the last 24 bytes, and the label appended at the end.
using CMReadLabelHandler = bool (*)(CMRefCon refCon, CMLabel* label);
using CMWriteLabelHandler = bool (*)(CMRefCon refCon, const CMLabel* label);
using CMContainerNameHandler = const char* (*)(CMRefCon refCon);
// A stored number of 1, 2 or 4 bytes into the host's form, and back.
using CMExtractDataHandler = void (*)(CMRefCon refCon, void* host, CMSize size, const void* stored);
using CMFormatDataHandler = void (*)(CMRefCon refCon, void* stored, CMSize size, const void* host);

// Sessions. The session routines must answer all three routines.
CMSession CMStartSession(CMMetaHandler sessionRoutines);
// Closes the containers still open without writing them.
void CMEndSession(CMSession session);
bool CMSetMetaHandler(CMSession session, const char* typeName, CMMetaHandler metaHandler);
void* CMMalloc(CMSession session, CMSize size);
void CMFree(CMSession session, void* block);
// For handlers: reports their own failure through the session's error routine.
void CMReportHandlerError(CMSession session, const char* text);

// Containers embedded in a value: register this metahandler for their type and open them on a reference made for the
// value. The reference holds its own use of the value until the container made on it gives it back; one that was
// never given to an open is freed with CMFreeRefConForEmbedded.
CMHandlerAddr CMEmbeddedMetaHandler(const char* typeName, const char* operation);
CMRefCon CMCreateRefConForEmbedded(CMValue parentValue);
void CMFreeRefConForEmbedded(CMRefCon refCon);

// Containers. The reference passes to the library, which gives it back through the close handler of the type when
// the container closes or fails to open; only when the type has no metahandler or no close handler does the caller
// keep it.
CMContainer CMOpenContainer(CMSession session, CMRefCon refCon, const char* typeName, std::uint16_t useFlags);
CMContainer CMOpenNewContainer(CMSession session, CMRefCon refCon, const char* typeName, std::uint16_t useFlags,
                               std::uint16_t generation);
// Writes what changed, then closes. Answers false when the writing failed; the container is closed all the same.
bool CMCloseContainer(CMContainer container);
// Closes without writing anything.
void CMAbortContainer(CMContainer container);

// Global names: registering a name again answers the same type or property.
CMType CMRegisterType(CMContainer container, const char* name);
CMProperty CMRegisterProperty(CMContainer container, const char* name);
const char* CMGetGlobalName(CMType type);
const char* CMGetGlobalName(CMProperty property);
// The properties in the order of their registration; null starts, null ends.
CMProperty CMGetNextProperty(CMContainer container, CMProperty current);

// Objects, in the order of their creation.
CMObject CMNewObject(CMContainer container);
// The next object after current (null: the first) that has a value under the property, as a new handle; null at
// the end.
CMObject CMGetNextObjectWithProperty(CMContainer container, CMObject current, CMProperty property);
// Deletes the object with all its values and releases this handle.
bool CMDeleteObject(CMObject object);
void CMReleaseObject(CMObject object);

// Values. An object has at most one value of each type under each property.
CMValue CMNewValue(CMObject object, CMProperty property, CMType type);
// The value of that type under that property, or null when the object has none.
CMValue CMUseValue(CMObject object, CMProperty property, CMType type);
void CMReleaseValue(CMValue value);
CMSize CMGetValueSize(CMValue value);
// Answers the number of bytes read, 0 at or after the end.
CMSize CMReadValueData(CMValue value, void* buffer, CMSize offset, CMSize maxSize);
// Writes over or beyond the end; the offset must not lie past the end.
bool CMWriteValueData(CMValue value, const void* buffer, CMSize offset, CMSize size);
// Removes bytes from the offset, which must not lie past the end; what the size asks for beyond the end is ignored.
bool CMDeleteValueData(CMValue value, CMSize offset, CMSize size);

// The message of an error with its texts, cut to fit the buffer, which it answers.
const char* CMVGetErrorString(char* buffer, CMSize size, CMError number, va_list texts);
const char* CMGetErrorString(char* buffer, CMSize size, CMError number, ...);
