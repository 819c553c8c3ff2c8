// A session whose containers live in byte vectors, with the errors it reported and the memory it gave out.
#pragma once

#include "platform/bento/bento.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace testing::bento {

using Bytes = std::vector<std::uint8_t>;

// The file behind one container. Writes fail once the file would hold more than writeLimit bytes.
struct MemoryFile {
    Bytes bytes;
    // May lie beyond the end of the bytes: Read then gives 0, and Write fills the gap with zeros.
    std::size_t position = 0;
    // Set by Open and cleared by Close, so a test can tell whether the library let go of the file.
    bool open = false;
    std::size_t writeLimit = SIZE_MAX;
    std::string name = "memory";
};

// Reverses the bytes of a number: on a host that keeps the low byte first, 0x0102 lies as 02 01
// and comes out as 01 02. Reversing twice gives the number back, so the function also serves for
// reading, with the host's variable as the target. The two ranges must not overlap, or bytes
// already overwritten would be read.
inline void StoreBig(void* stored, CMSize size, const void* host)
{
    auto* to = static_cast<std::uint8_t*>(stored);
    const auto* from = static_cast<const std::uint8_t*>(host);
    for (CMSize i = 0; i < size; ++i)
        to[i] = from[size - 1 - i];
}

// File operations on a MemoryFile, which the library gets by name through Meta. They are static
// and find their file through the reference, so they keep no state of their own.
struct FileHandlers {
    // The cast is unchecked. It holds because Session::Open and Session::Create pass the address
    // of a MemoryFile.
    static MemoryFile& File(CMRefCon ref) { return *static_cast<MemoryFile*>(ref); }

    // Refuses a file that is already open with null. The first letter of the mode decides: 'w'
    // empties the file, other modes keep its bytes.
    static CMRefCon Open(CMRefCon ref, const char* mode)
    {
        MemoryFile& file = File(ref);
        if (file.open)
            return nullptr;
        if (mode[0] == 'w')
            file.bytes.clear();
        file.position = 0;
        file.open = true;
        return ref;
    }
    static void Close(CMRefCon ref) { File(ref).open = false; }
    static bool Seek(CMRefCon ref, std::int32_t offset, CMSeekMode mode)
    {
        MemoryFile& file = File(ref);
        // The base is signed and wide, so steps back from the end work: 100 bytes, kCMSeekEnd and
        // -24 give 76. A target before the start is refused and leaves the position alone; one
        // past the end is allowed.
        const long long base = mode == kCMSeekSet ? 0 : mode == kCMSeekEnd ? file.bytes.size() : file.position;
        if (base + offset < 0)
            return false;
        file.position = static_cast<std::size_t>(base + offset);
        return true;
    }
    static CMSize Tell(CMRefCon ref) { return static_cast<CMSize>(File(ref).position); }
    // Answers in bytes, whatever the element size: 2 elements of 4 bytes with 5 bytes left give 5.
    static CMSize Read(CMRefCon ref, void* buffer, CMSize elementSize, CMSize count)
    {
        MemoryFile& file = File(ref);
        const std::size_t size = std::size_t(elementSize) * count;
        const std::size_t available = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
        const std::size_t read = size < available ? size : available;
        // Leaves before memcpy, as the data pointer of an empty vector may be null.
        if (!read)
            return 0;
        std::memcpy(buffer, file.bytes.data() + file.position, read);
        file.position += read;
        return static_cast<CMSize>(read);
    }
    // Stores what fits below writeLimit and answers that number of bytes: at position 90 with a
    // limit of 100, a write of 20 is cut to 10 and the next one gets 0.
    static CMSize Write(CMRefCon ref, const void* buffer, CMSize elementSize, CMSize count)
    {
        MemoryFile& file = File(ref);
        std::size_t size = std::size_t(elementSize) * count;
        if (file.position + size > file.writeLimit)
            size = file.position < file.writeLimit ? file.writeLimit - file.position : 0;
        if (!size)
            return 0;
        // Grows the file only when the write reaches past its end, so overwriting in the middle
        // keeps what follows.
        if (file.bytes.size() < file.position + size)
            file.bytes.resize(file.position + size);
        std::memcpy(file.bytes.data() + file.position, buffer, size);
        file.position += size;
        return static_cast<CMSize>(size);
    }
    static CMSize Size(CMRefCon ref) { return static_cast<CMSize>(File(ref).bytes.size()); }
    // Takes the label from the end of the file without moving the position. It fails only when the
    // file is too short to hold one; the magic and the numbers are passed on unjudged.
    static bool ReadLabel(CMRefCon ref, CMLabel* label)
    {
        MemoryFile& file = File(ref);
        if (file.bytes.size() < kCMLabelSize)
            return false;
        const std::uint8_t* at = file.bytes.data() + file.bytes.size() - kCMLabelSize;
        std::memcpy(label->magic, at, 8);
        StoreBig(&label->flags, 2, at + 8);
        StoreBig(&label->majorVersion, 2, at + 10);
        StoreBig(&label->minorVersion, 2, at + 12);
        StoreBig(&label->bufferSize, 2, at + 14);
        StoreBig(&label->tocOffset, 4, at + 16);
        StoreBig(&label->tocSize, 4, at + 20);
        return true;
    }
    static bool WriteLabel(CMRefCon ref, const CMLabel* label)
    {
        // The fields are laid out by hand at the offsets ReadLabel uses, so padding in CMLabel has
        // no effect on the file. The two functions have to change together.
        std::uint8_t stored[kCMLabelSize];
        std::memcpy(stored, label->magic, 8);
        StoreBig(stored + 8, 2, &label->flags);
        StoreBig(stored + 10, 2, &label->majorVersion);
        StoreBig(stored + 12, 2, &label->minorVersion);
        StoreBig(stored + 14, 2, &label->bufferSize);
        StoreBig(stored + 16, 4, &label->tocOffset);
        StoreBig(stored + 20, 4, &label->tocSize);
        // The label goes behind the last byte wherever the position was, since ReadLabel looks for
        // it there. It passes through Write, so writeLimit can cut it short, which makes the
        // answer false.
        File(ref).position = File(ref).bytes.size();
        return Write(ref, stored, 1, kCMLabelSize) == kCMLabelSize;
    }
    static const char* Name(CMRefCon ref) { return File(ref).name.c_str(); }
    static void Extract(CMRefCon, void* host, CMSize size, const void* stored) { StoreBig(host, size, stored); }
    static void Format(CMRefCon, void* stored, CMSize size, const void* host) { StoreBig(stored, size, host); }

    // The casts hide the signatures from the compiler, so each function has to match what the
    // library calls for that operation. An operation missing from the table gets null.
    static CMHandlerAddr Meta(const char*, const char* operation)
    {
        const struct {
            const char* name;
            CMHandlerAddr handler;
        } table[] = {
            {kCMOpenOp, reinterpret_cast<CMHandlerAddr>(&Open)},
            {kCMCloseOp, reinterpret_cast<CMHandlerAddr>(&Close)},
            {kCMSeekOp, reinterpret_cast<CMHandlerAddr>(&Seek)},
            {kCMTellOp, reinterpret_cast<CMHandlerAddr>(&Tell)},
            {kCMReadOp, reinterpret_cast<CMHandlerAddr>(&Read)},
            {kCMWriteOp, reinterpret_cast<CMHandlerAddr>(&Write)},
            {kCMSizeOp, reinterpret_cast<CMHandlerAddr>(&Size)},
            {kCMReadLabelOp, reinterpret_cast<CMHandlerAddr>(&ReadLabel)},
            {kCMWriteLabelOp, reinterpret_cast<CMHandlerAddr>(&WriteLabel)},
            {kCMContainerNameOp, reinterpret_cast<CMHandlerAddr>(&Name)},
            {kCMExtractDataOp, reinterpret_cast<CMHandlerAddr>(&Extract)},
            {kCMFormatDataOp, reinterpret_cast<CMHandlerAddr>(&Format)},
        };
        for (const auto& entry : table)
            if (std::strcmp(entry.name, operation) == 0)
                return entry.handler;
        return nullptr;
    }
};

// What the session routines saw. One session at a time.
struct SessionLog {
    std::vector<CMError> errors;
    std::vector<std::string> messages;
    // Raised by Alloc and lowered by Free, so what remains after the session's end is the number
    // of leaked blocks.
    long liveBlocks = 0;
    // Counts granted requests only; a refused one leaves it as it was.
    CMSize largestBlock = 0;
    // Once this falls to 0 every allocation is refused; below 0 none is.
    long allocationsLeft = -1;

    // The routines get no pointer to a session, so they reach the log through this one static
    // object. A second session would reset it and mix its counts with those of the first.
    static SessionLog& Current()
    {
        static SessionLog log;
        return log;
    }

    // Returns a static buffer that the next report overwrites, which is why messages keeps copies.
    static const char* Report(CMError number, ...)
    {
        static char text[256];
        va_list texts;
        va_start(texts, number);
        CMVGetErrorString(text, sizeof text, number, texts);
        va_end(texts);
        Current().errors.push_back(number);
        Current().messages.push_back(text);
        return text;
    }
    static void* Alloc(CMSize size)
    {
        // With allocationsLeft at 2, two requests are granted and the third is refused. Testing
        // for 0 before counting down keeps the counter from falling below 0, where nothing would
        // be refused any more.
        if (Current().allocationsLeft == 0)
            return nullptr;
        if (Current().allocationsLeft > 0)
            --Current().allocationsLeft;
        ++Current().liveBlocks;
        if (size > Current().largestBlock)
            Current().largestBlock = size;
        return std::malloc(size);
    }
    static void Free(void* block)
    {
        --Current().liveBlocks;
        std::free(block);
    }
    static CMHandlerAddr Routines(const char*, const char* operation)
    {
        if (std::strcmp(operation, kCMReportErrorOp) == 0)
            return reinterpret_cast<CMHandlerAddr>(&Report);
        if (std::strcmp(operation, kCMAllocMemoryOp) == 0)
            return reinterpret_cast<CMHandlerAddr>(&Alloc);
        if (std::strcmp(operation, kCMFreeMemoryOp) == 0)
            return reinterpret_cast<CMHandlerAddr>(&Free);
        return nullptr;
    }
};

inline constexpr char kFileType[] = "MemoryFile";
inline constexpr char kEmbeddedType[] = "Embedded";

// A session with the memory file type and the embedded type registered; ending it checks that nothing was left.
class Session {
public:
    Session()
    {
        // Cleared before the session starts, so that blocks taken by CMStartSession are counted.
        SessionLog::Current() = {};
        m_session = CMStartSession(&SessionLog::Routines);
        CMSetMetaHandler(m_session, kFileType, &FileHandlers::Meta);
        CMSetMetaHandler(m_session, kEmbeddedType, &CMEmbeddedMetaHandler);
    }
    ~Session()
    {
        if (m_session)
            CMEndSession(m_session);
    }
    // Ends the session and answers how many blocks of its memory were never freed.
    long End()
    {
        // The exchange leaves null behind, so the destructor does not end the session a second
        // time. The count is read after the end, once the session has freed its own blocks; the
        // log is static and still there.
        CMEndSession(std::exchange(m_session, nullptr));
        return SessionLog::Current().liveBlocks;
    }
    // A copy would end the same session twice.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    operator CMSession() const { return m_session; }
    const std::vector<CMError>& Errors() const { return SessionLog::Current().errors; }
    bool Reported(CMError error) const
    {
        for (CMError seen : Errors())
            if (seen == error)
                return true;
        return false;
    }
    // Leaves messages and the memory counters as they are, so the checks on leaks and block size
    // still cover the whole session.
    void ClearErrors() { SessionLog::Current().errors.clear(); }

    CMContainer Open(MemoryFile& file, std::uint16_t flags = kCMReadOnly)
    {
        // The library gets the file's address, so the file must stay in place until the container
        // is closed or aborted.
        return CMOpenContainer(m_session, &file, kFileType, flags);
    }
    CMContainer Create(MemoryFile& file)
    {
        return CMOpenNewContainer(m_session, &file, kFileType, kCMAppendUpdates, 1);
    }

private:
    CMSession m_session;
};

// The whole bytes of a value.
inline std::string ValueText(CMValue value)
{
    std::string text(CMGetValueSize(value), '\0');
    // Shrinks the text to the bytes really read, so a short read gives a shorter string without
    // trailing zeros.
    text.resize(CMReadValueData(value, text.data(), 0, static_cast<CMSize>(text.size())));
    return text;
}

inline bool WriteText(CMValue value, const std::string& text, CMSize offset = 0)
{
    // The length comes from the string, so a zero byte inside the text is written like the others.
    return CMWriteValueData(value, text.data(), offset, static_cast<CMSize>(text.size()));
}

} // namespace testing::bento
