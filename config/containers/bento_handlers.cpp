#include "config/containers/bento_handlers.h"

#include "config/containers/container.h"
#include "config/containers/save_faults.h"
#include "foundation/core/error.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/stream.h"
#include "foundation/services/files/file_system.h"
#include "platform/bento/byte_order.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr char kCannotOpen[] = "Cannot open file";
constexpr char kCannotSeek[] = "Cannot seek for file";
constexpr char kShortLabelRead[] = "Incorrect byte length read while reading label from container !";
constexpr char kShortLabelWrite[] = "Incorrect byte length written while writing label to container!";
constexpr char kErrorPrefix[] = "### Bento Error : ";
constexpr char kReturnParentValueOp[] = "Kelvora:ReturnParentValue";
constexpr char kTargetTypeOp[] = "Kelvora:TargetContainerDynamicValueType";
constexpr char kEofOp[] = "Kelvora:EofStream";
constexpr char kTruncateOp[] = "Kelvora:TruncateStream";
constexpr std::size_t kErrorTextSize = 256;

// The text of the last reported error; it outlives the call that formatted it.
char g_errorText[kErrorTextSize] = "";

KVBentoFileRef* RefOf(CMRefCon refCon)
{
    return static_cast<KVBentoFileRef*>(refCon);
}

template <typename Handler>
CMHandlerAddr Address(Handler* handler)
{
    return reinterpret_cast<CMHandlerAddr>(handler);
}

void Trace(const KVBentoFileRef* ref, const char* format, ...)
{
    if (!ref->m_tracing || !ref->m_trace)
        return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    (void)ref->m_trace->WriteNBytes(line, std::strlen(line));
}

void TraceBytes(const KVBentoFileRef* ref, std::int32_t position, const void* bytes, CMSize count)
{
    if (!ref->m_tracing || !ref->m_trace)
        return;
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    for (CMSize line = 0; line < count; line += 16) {
        Trace(ref, "   %.8lX: ", static_cast<unsigned long>(position + static_cast<std::int32_t>(line)));
        char text[17] = {};
        for (CMSize i = 0; i < 16; ++i) {
            if (line + i < count) {
                Trace(ref, "%.2X", data[line + i]);
                text[i] = data[line + i] >= 32 && data[line + i] <= 126 ? static_cast<char>(data[line + i]) : '.';
            } else {
                Trace(ref, "  ");
                text[i] = ' ';
            }
            if (i % 4 == 3)
                Trace(ref, " ");
        }
        Trace(ref, "%s\n", text);
    }
}

} // namespace

CMRefCon KVcreateRefConForMyHandlers(CMSession session, const KVString& path, KVTargetTypeFunction targetType)
{
    const std::size_t length = std::strlen(path);
    void* block = CMMalloc(session, static_cast<CMSize>(sizeof(KVBentoFileRef) + length + 1));
    if (!block)
        return nullptr;
    auto* ref = static_cast<KVBentoFileRef*>(block);
    *ref = KVBentoFileRef{session, nullptr, nullptr, false, false, 0, 0, -1, targetType, nullptr, -1, false};
    ref->m_path = reinterpret_cast<char*>(ref + 1);
    std::memcpy(ref->m_path, static_cast<const char*>(path), length + 1);
    return ref;
}

void KVsetHandlersTrace(CMRefCon refCon, KVVirtualOutputStream* stream, bool on)
{
    KVBentoFileRef* ref = RefOf(refCon);
    if (!ref)
        return;
    ref->m_trace = stream;
    ref->m_tracing = on && stream;
}

CMHandlerAddr KVcontainerMetahandler(const char*, const char* operation)
{
    static const struct {
        std::string_view operation;
        CMHandlerAddr handler;
    } handlers[] = {
        {kCMOpenOp, Address(&open_Handler)},
        {kCMCloseOp, Address(&close_Handler)},
        {kCMFlushOp, nullptr},
        {kCMSeekOp, Address(&seek_Handler)},
        {kCMTellOp, Address(&tell_Handler)},
        {kCMReadOp, Address(&read_Handler)},
        {kCMWriteOp, Address(&write_Handler)},
        {kEofOp, nullptr},
        {kTruncateOp, nullptr},
        {kCMSizeOp, Address(&containerSize_Handler)},
        {kCMReadLabelOp, Address(&readLabel_Handler)},
        {kCMWriteLabelOp, Address(&writeLabel_Handler)},
        {kReturnParentValueOp, nullptr},
        {kCMContainerNameOp, Address(&returnContainerName_Handler)},
        {kTargetTypeOp, Address(&returnTargetType_Handler)},
        {kCMExtractDataOp, Address(&extractData_Handler)},
        {kCMFormatDataOp, Address(&formatData_Handler)},
    };
    if (!operation)
        return nullptr;
    for (const auto& entry : handlers) {
        if (entry.operation == operation)
            return entry.handler;
    }
    return nullptr;
}

CMHandlerAddr KVsessionRoutinesMetahandler(const char*, const char* operation)
{
    if (!operation)
        return nullptr;
    const std::string_view name(operation);
    if (name == kCMReportErrorOp)
        return Address(&error_Handler);
    if (name == kCMAllocMemoryOp)
        return Address(&alloc_Handler);
    if (name == kCMFreeMemoryOp)
        return Address(&free_Handler);
    return nullptr;
}

CMRefCon open_Handler(CMRefCon refCon, const char* mode)
{
    KVBentoFileRef* ref = RefOf(refCon);
    Trace(ref, "open_Handler(, %s)\n", mode);
    KVFileSystem* fileSystem = Get_FileSystem();
    const KVLent<KVFileDescriptor> descriptor(fileSystem ? fileSystem->CreateKVFileDescriptorFromPath(ref->m_path)
                                                         : nullptr);
    KVFile* file = descriptor ? fileSystem->CreateKVFile(descriptor.get()) : nullptr;
    const std::string_view how(mode ? mode : "");
    bool opened = false;
    if (file && how == "rb") {
        opened = file->OpenRead() == 1;
    } else if (file && how == "rb+") {
        opened = file->OpenReadWrite() == 1;
    } else if (file && how == "wb+") {
        // Made anew, then held for reading as well: a new container reads back what it wrote before it closes.
        opened = file->OpenWriteCreate() == 1 && file->Close() == 1 && file->OpenReadWrite() == 1;
    }
    if (!opened) {
        if (fileSystem)
            fileSystem->DeleteKVFile(file);
        CMReportHandlerError(ref->m_session, kCannotOpen);
        return nullptr;
    }
    ref->m_file = file;
    ref->m_cachedSize = -1;
    ref->m_positioned = false;
    ref->m_sizeAtOpen = how == "rb+" ? file->Size() : -1;
    ref->m_writeFailed = false;
    return ref;
}

void close_Handler(CMRefCon refCon)
{
    KVBentoFileRef* ref = RefOf(refCon);
    if (!ref)
        return;
    Trace(ref, "close_Handler()\n");
    if (ref->m_file) {
        if (KVFileSystem* fileSystem = Get_FileSystem())
            fileSystem->DeleteKVFile(ref->m_file);
        ref->m_file = nullptr;
        // An update that could not be written whole is taken back, so that the file ends in its old label again.
        if (ref->m_writeFailed && ref->m_sizeAtOpen >= 0) {
            const HANDLE handle = CreateFileA(ref->m_path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                if (SetFilePointer(handle, ref->m_sizeAtOpen, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER)
                    SetEndOfFile(handle);
                CloseHandle(handle);
            }
        }
    }
    CMFree(ref->m_session, ref);
}

bool seek_Handler(CMRefCon refCon, std::int32_t offset, CMSeekMode mode)
{
    KVBentoFileRef* ref = RefOf(refCon);
    if (!ref->m_file) {
        CMReportHandlerError(ref->m_session, kCannotSeek);
        return false;
    }
    std::int32_t at = -1;
    if (mode == kCMSeekSet)
        at = ref->m_file->SeekFromStart(offset);
    else if (mode == kCMSeekEnd)
        at = ref->m_file->SeekFromEnd(offset);
    else
        at = ref->m_file->SeekFromCurrent(offset);
    ref->m_lastSeekMode = mode;
    ref->m_lastPosition = at;
    ref->m_positioned = at != -1;
    return at != -1;
}

CMSize tell_Handler(CMRefCon refCon)
{
    KVBentoFileRef* ref = RefOf(refCon);
    const std::int32_t position = ref->m_file ? ref->m_file->GetPosition() : -1;
    Trace(ref, "tell_Handler() --> 0x%.8lX = %ld\n", static_cast<unsigned long>(position), static_cast<long>(position));
    return position < 0 ? 0 : static_cast<CMSize>(position);
}

CMSize read_Handler(CMRefCon refCon, void* buffer, CMSize elementSize, CMSize count)
{
    KVBentoFileRef* ref = RefOf(refCon);
    if (!ref->m_file || elementSize == 0 || count > 0x7FFFFFFFu / elementSize)
        return 0;
    const std::int32_t position = ref->m_file->GetPosition();
    const CMSize read = ref->m_file->Read(buffer, elementSize * count);
    Trace(ref, "read_Handler(, %ld, %ld) --> %ld\n", static_cast<long>(elementSize), static_cast<long>(count),
          static_cast<long>(read));
    TraceBytes(ref, position, buffer, read);
    return read;
}

CMSize write_Handler(CMRefCon refCon, const void* buffer, CMSize elementSize, CMSize count)
{
    KVBentoFileRef* ref = RefOf(refCon);
    if (!ref->m_file || count == 0 || elementSize == 0 || count > 0x7FFFFFFFu / elementSize)
        return 0;
    const std::int32_t position = ref->m_file->GetPosition();
    const CMSize written = ContainerWriteFails() ? 0 : ref->m_file->Write(buffer, elementSize * count);
    if (written != elementSize * count)
        ref->m_writeFailed = true;
    ref->m_cachedSize = -1;
    Trace(ref, "write_Handler(, %ld, %ld) --> %ld\n", static_cast<long>(elementSize), static_cast<long>(count),
          static_cast<long>(written));
    TraceBytes(ref, position, buffer, written);
    return written;
}

CMSize containerSize_Handler(CMRefCon refCon)
{
    KVBentoFileRef* ref = RefOf(refCon);
    if (!ref->m_file)
        return 0;
    // Read once; a write makes it be read again.
    if (ref->m_cachedSize < 0)
        ref->m_cachedSize = ref->m_file->Size();
    return ref->m_cachedSize < 0 ? 0 : static_cast<CMSize>(ref->m_cachedSize);
}

namespace {

template <typename Label, typename Visit>
void ForEachLabelNumber(Label& label, Visit&& visit)
{
    visit(label.flags);
    visit(label.majorVersion);
    visit(label.minorVersion);
    visit(label.bufferSize);
    visit(label.tocOffset);
    visit(label.tocSize);
}

} // namespace

bool readLabel_Handler(CMRefCon refCon, CMLabel* label)
{
    KVBentoFileRef* ref = RefOf(refCon);
    std::uint8_t stored[kCMLabelSize];
    const CMSize size = containerSize_Handler(refCon);
    if (!ref->m_file || size < kCMLabelSize ||
        ref->m_file->SeekFromStart(static_cast<std::int32_t>(size - kCMLabelSize)) == -1 ||
        ref->m_file->Read(stored, kCMLabelSize) != kCMLabelSize) {
        CMReportHandlerError(ref->m_session, kShortLabelRead);
        return false;
    }
    std::memcpy(label->magic, stored, sizeof label->magic);
    const std::uint8_t* from = stored + sizeof label->magic;
    ForEachLabelNumber(*label, [&](auto& number) {
        bento::SwapToOrFromBigEndian(&number, sizeof number, from);
        from += sizeof number;
    });
    return true;
}

bool writeLabel_Handler(CMRefCon refCon, const CMLabel* label)
{
    KVBentoFileRef* ref = RefOf(refCon);
    std::uint8_t stored[kCMLabelSize];
    std::memcpy(stored, label->magic, sizeof label->magic);
    std::uint8_t* to = stored + sizeof label->magic;
    ForEachLabelNumber(*label, [&](const auto& number) {
        bento::SwapToOrFromBigEndian(to, sizeof number, &number);
        to += sizeof number;
    });
    if (!ref->m_file || ref->m_file->SeekToEnd() == -1 ||
        write_Handler(refCon, stored, 1, kCMLabelSize) != kCMLabelSize) {
        CMReportHandlerError(ref->m_session, kShortLabelWrite);
        return false;
    }
    return true;
}

const char* returnContainerName_Handler(CMRefCon refCon)
{
    return RefOf(refCon)->m_path;
}

const char* returnTargetType_Handler(CMRefCon refCon)
{
    const KVBentoFileRef* ref = RefOf(refCon);
    return ref->m_targetType ? ref->m_targetType(refCon) : nullptr;
}

void extractData_Handler(CMRefCon, void* host, CMSize size, const void* stored)
{
    if (size == 1 || size == 2 || size == 4)
        bento::SwapToOrFromBigEndian(host, size, stored);
}

void formatData_Handler(CMRefCon, void* stored, CMSize size, const void* host)
{
    if (size == 1 || size == 2 || size == 4)
        bento::SwapToOrFromBigEndian(stored, size, host);
}

const char* error_Handler(CMError number, ...)
{
    KVFirst* source = Get_KVBentoError();
    if (!source)
        return g_errorText;
    source->RemoveError();
    new KVError(source, static_cast<std::int32_t>(number), 0);
    char message[kErrorTextSize];
    va_list texts;
    va_start(texts, number);
    CMVGetErrorString(message, sizeof message, number, texts);
    va_end(texts);
    std::snprintf(g_errorText, sizeof g_errorText, "%s%s", kErrorPrefix, message);
    return g_errorText;
}

void* alloc_Handler(CMSize size)
{
    return KVHeapAlloc(size);
}

void free_Handler(void* block)
{
    KVHeapFree(block);
}

const char* GetLastBentoErrorText()
{
    return g_errorText;
}
