// Handlers of a container that lives in the bytes of a value of another container.
#include "platform/bento/byte_order.h"
#include "platform/bento/embedded_ref.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace bento;

namespace {

EmbeddedRef* RefOf(CMRefCon refCon)
{
    return static_cast<EmbeddedRef*>(refCon);
}

// The mode is read by its first letter and by a '+' anywhere in it. The reference itself is handed
// back, so the caller's refCon serves every later handler.
CMRefCon Open(CMRefCon refCon, const char* mode)
{
    EmbeddedRef* ref = RefOf(refCon);
    // Cut from its value, or already holding a container.
    if (!ref || !ref->parent || ref->child || !mode)
        return nullptr;
    const bool anew = mode[0] == 'w';
    // Both a new container and one opened for updates change the parent's value, so a parent open
    // for reading refuses here, before any byte is deleted.
    if ((anew || std::strchr(mode, '+')) && !ref->parent->writable) {
        ref->parent->Report(CMError::NotWritable);
        return nullptr;
    }
    if (anew && !CMDeleteValueData(ref->value, 0, CMGetValueSize(ref->value)))
        return nullptr;
    // A reference can be opened again after an earlier use, so the position left from then must
    // not carry over.
    ref->position = 0;
    return ref;
}

// A reference still held by another container stays with it.
void Close(CMRefCon refCon)
{
    CMFreeRefConForEmbedded(refCon);
}

bool Flush(CMRefCon)
{
    // Write passes its bytes straight to the parent's value, so there is nothing held back here to
    // flush.
    return true;
}

bool Seek(CMRefCon refCon, std::int32_t offset, CMSeekMode mode)
{
    EmbeddedRef* ref = RefOf(refCon);
    if (!ref->value)
        return false;
    // The sum is taken in signed 64 bits, so a negative offset cannot wrap. In a value of 100
    // bytes, kCMSeekEnd with -24 gives 76.
    const std::int64_t base = mode == kCMSeekSet ? 0 : mode == kCMSeekEnd ? CMGetValueSize(ref->value) : ref->position;
    const std::int64_t target = base + offset;
    // A target past the end of the value is accepted up to kMaxContainerSize, and a refused seek
    // leaves the position as it was.
    if (target < 0 || target > kMaxContainerSize)
        return false;
    ref->position = static_cast<CMSize>(target);
    return true;
}

CMSize Tell(CMRefCon refCon)
{
    return RefOf(refCon)->position;
}

// The result counts bytes, not elements: 4 elements of 6 bytes read in full give 24. The product
// is formed in 64 bits, so that it is checked before it is narrowed to CMSize.
CMSize Read(CMRefCon refCon, void* buffer, CMSize elementSize, CMSize count)
{
    EmbeddedRef* ref = RefOf(refCon);
    const std::uint64_t size = std::uint64_t(elementSize) * count;
    if (!ref->value || size > kMaxContainerSize)
        return 0;
    const CMSize read = CMReadValueData(ref->value, buffer, ref->position, static_cast<CMSize>(size));
    // Moves by what was really read, so after a short read the position stands just behind the
    // last byte delivered.
    ref->position += read;
    return read;
}

// All or nothing: a refused write gives 0 and leaves the position alone. An empty write also gives
// 0, without reaching the parent.
CMSize Write(CMRefCon refCon, const void* buffer, CMSize elementSize, CMSize count)
{
    EmbeddedRef* ref = RefOf(refCon);
    const std::uint64_t size = std::uint64_t(elementSize) * count;
    if (!ref->value || !size || size > kMaxContainerSize ||
        !CMWriteValueData(ref->value, buffer, ref->position, static_cast<CMSize>(size)))
        return 0;
    ref->position += static_cast<CMSize>(size);
    return static_cast<CMSize>(size);
}

CMSize Size(CMRefCon refCon)
{
    const EmbeddedRef* ref = RefOf(refCon);
    return ref->value ? CMGetValueSize(ref->value) : 0;
}

void ToStored(CMRefCon, void* stored, CMSize size, const void* host)
{
    // Swapping bytes is its own inverse, so ToStored and ToHost share one function and differ only
    // in which side is the destination.
    SwapToOrFromBigEndian(stored, size, host);
}

void ToHost(CMRefCon, void* host, CMSize size, const void* stored)
{
    SwapToOrFromBigEndian(host, size, stored);
}

// The label's fields in their stored order, with their sizes.
template <typename Label, typename Visit>
void ForEachLabelNumber(Label& label, Visit&& visit)
{
    // ReadLabel and WriteLabel both go through this list, so a field added or moved here changes
    // both directions together.
    visit(label.flags);
    visit(label.majorVersion);
    visit(label.minorVersion);
    visit(label.bufferSize);
    visit(label.tocOffset);
    visit(label.tocSize);
}

bool ReadLabel(CMRefCon refCon, CMLabel* label)
{
    EmbeddedRef* ref = RefOf(refCon);
    const CMSize size = Size(refCon);
    std::uint8_t stored[kCMLabelSize];
    // The label is the last kCMLabelSize bytes of the value. Testing the size first keeps the
    // subtraction from wrapping, and also stops a reference cut from its value, whose Size is 0,
    // before the null handle is used.
    if (size < kCMLabelSize || CMReadValueData(ref->value, stored, size - kCMLabelSize, kCMLabelSize) != kCMLabelSize)
        return false;
    // The magic is a run of bytes, not a number, so it is copied without swapping.
    std::memcpy(label->magic, stored, sizeof label->magic);
    const std::uint8_t* from = stored + sizeof label->magic;
    ForEachLabelNumber(*label, [&](auto& number) {
        ToHost(refCon, &number, sizeof number, from);
        from += sizeof number;
    });
    return true;
}

bool WriteLabel(CMRefCon refCon, const CMLabel* label)
{
    EmbeddedRef* ref = RefOf(refCon);
    std::uint8_t stored[kCMLabelSize];
    std::memcpy(stored, label->magic, sizeof label->magic);
    std::uint8_t* to = stored + sizeof label->magic;
    ForEachLabelNumber(*label, [&](const auto& number) {
        ToStored(refCon, to, sizeof number, &number);
        to += sizeof number;
    });
    // The label is appended at the present end of the value, whatever the position is, so it has
    // to be written after all other content. The position does not move.
    return ref->value && CMWriteValueData(ref->value, stored, Size(refCon), kCMLabelSize);
}

const char* Name(CMRefCon refCon)
{
    const EmbeddedRef* ref = RefOf(refCon);
    // The parent's name is used in messages. If the parent is embedded too, its own name handler
    // asks one level further up.
    return ref->parent ? ref->parent->Name() : "";
}

struct Entry {
    const char* operation;
    CMHandlerAddr handler;
};

// The handlers have different signatures but share one table. Whoever looks one up must cast it
// back to its exact type before calling it.
template <typename Handler>
CMHandlerAddr Address(Handler handler)
{
    return reinterpret_cast<CMHandlerAddr>(handler);
}

const Entry kHandlers[] = {
    {kCMOpenOp, Address(&Open)},           {kCMCloseOp, Address(&Close)},
    {kCMFlushOp, Address(&Flush)},         {kCMSeekOp, Address(&Seek)},
    {kCMTellOp, Address(&Tell)},           {kCMReadOp, Address(&Read)},
    {kCMWriteOp, Address(&Write)},         {kCMSizeOp, Address(&Size)},
    {kCMReadLabelOp, Address(&ReadLabel)}, {kCMWriteLabelOp, Address(&WriteLabel)},
    {kCMContainerNameOp, Address(&Name)},  {kCMExtractDataOp, Address(&ToHost)},
    {kCMFormatDataOp, Address(&ToStored)},
};

} // namespace

bool bento::IsEmbeddedOpen(CMOpenHandler open)
{
    // Open is local to this file, so its address marks the containers whose refCon is an
    // EmbeddedRef.
    return open == &Open;
}

bool bento::CloseEmbedded(CMContainer parent, bool write)
{
    bool written = true;
    // The search starts afresh each round, because closing a child can lead to
    // CMFreeRefConForEmbedded, which erases from this vector and would spoil a kept iterator. The
    // loop ends only when no reference has a child left.
    for (;;) {
        const auto open = std::ranges::find_if(parent->embedded, [](const EmbeddedRef* ref) { return ref->child; });
        if (open == parent->embedded.end())
            break;
        const CMContainer child = (*open)->child;
        // The close stands before the && so that it runs even when an earlier child failed to be
        // written.
        if (write)
            written = CMCloseContainer(child) && written;
        else
            CMAbortContainer(child);
    }
    // The value handles go with the container.
    for (EmbeddedRef* ref : parent->embedded) {
        // These references still belong to whoever made them. With both pointers null, Open
        // refuses, Read and Write give 0, and freeing the reference no longer touches the closed
        // parent.
        ref->parent = nullptr;
        ref->value = nullptr;
    }
    parent->embedded.clear();
    return written;
}

CMHandlerAddr CMEmbeddedMetaHandler(const char*, const char* operation)
{
    if (!operation)
        return nullptr;
    const auto found = std::ranges::find_if(
        kHandlers, [&](const Entry& entry) { return std::strcmp(entry.operation, operation) == 0; });
    return found != std::end(kHandlers) ? found->handler : nullptr;
}

// Makes a reference on a value, to be given as refCon when the embedded container is opened. It
// fails with null when the handle is null, its object was deleted or memory runs out.
CMRefCon CMCreateRefConForEmbedded(CMValue parentValue)
{
    if (!parentValue)
        return nullptr;
    const CMContainer parent = parentValue->object->container;
    if (!parent->Resolve(parentValue))
        return nullptr;
    return parent->session->Guarded<CMRefCon>(nullptr, [&] {
        // Room is made first, so that push_back cannot throw once the reference exists and leave
        // it unlisted.
        parent->embedded.reserve(parent->embedded.size() + 1);
        // The reference gets a handle of its own, so it does not depend on how long the caller
        // keeps parentValue.
        const CMValue value = parent->NewValueHandle(parentValue->object, parentValue->property, parentValue->type);
        auto* ref = New<EmbeddedRef>(parent->memory, parent->session, parent, value);
        parent->embedded.push_back(ref);
        return static_cast<CMRefCon>(ref);
    });
}

void CMFreeRefConForEmbedded(CMRefCon refCon)
{
    EmbeddedRef* ref = RefOf(refCon);
    // While a container is open on the reference the call does nothing, since that container still
    // reads and writes through it.
    if (!ref || ref->child)
        return;
    if (ref->parent) {
        std::erase(ref->parent->embedded, ref);
        ref->parent->ReleaseValueHandle(ref->value);
    }
    // The memory goes back through the session, because the parent may have closed before the
    // reference is freed.
    Delete(&ref->session->memory, ref);
}
