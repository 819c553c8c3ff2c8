/*
 * Steps a container or item through the numbered elements of one name and opens and closes an
 * item's streams, calling virtual hooks for what depends on the format. The parent is reopened
 * before an element is opened, because the hooks look it up in the parent's open storage. m_index
 * names the element that Reopen returns to.
 */
#include "config/containers/format_container.h"

#include "foundation/core/streams/stream.h"

// ---- Containers ----

KVSuccess KVFormatContainer::GetNextContainer()
{
    if (!CanMoveToNext())
        return 0;
    if (!m_parent->Reopen())
        return 0;
    // The current one is written before the next one is opened.
    if (!CloseStorage()) {
        SetWriteFailed();
        return Fail(KVContainerErrorGeneral);
    }
    // This instance is about to stand for another element, so its change mark moves up to the
    // parent and starts clear.
    if (m_modified) {
        m_parent->SetModified();
        m_modified = KVFalse;
    }
    const auto next = static_cast<std::uint16_t>(m_index + 1);
    if (!OpenSibling(next))
        return 0;
    // Set only once the next element is open: if that fails, the index still names the old one,
    // which Reopen can open again.
    m_index = next;
    if (!ReadHeader())
        return Fail(KVContainerErrorForeignContainer);
    return 1;
}

KVSuccess KVFormatContainer::GetContainerNames(KVListKVString& names)
{
    std::uint16_t count = 0;
    return ListNames(true, &names, count);
}

KVSuccess KVFormatContainer::GetItemNames(KVListKVString& names)
{
    std::uint16_t count = 0;
    return ListNames(false, &names, count);
}

std::uint16_t KVFormatContainer::GetNbContainerNames()
{
    std::uint16_t count = 0;
    // Without a list the names are only counted. A failed listing gives 0, the same as an empty
    // container.
    return ListNames(true, nullptr, count) ? count : 0;
}

std::uint16_t KVFormatContainer::GetNbItemNames()
{
    std::uint16_t count = 0;
    return ListNames(false, nullptr, count) ? count : 0;
}

void KVFormatContainer::FlushSubTree()
{
    if (!HasOpenStorage())
        return;
    FlushChildren();
    if (!CloseStorage())
        SetWriteFailed();
}

// ---- Items ----

KVSuccess KVFormatItemOfContainer::Reopen()
{
    if (HasElement())
        return 1;
    if (!m_parent || !m_parent->Reopen())
        return 0;
    return OpenElement(m_index);
}

KVSuccess KVFormatItemOfContainer::GetNextItem()
{
    if (!CanMoveToNext())
        return 0;
    if (!m_parent->Reopen())
        return 0;
    Flush();
    const auto next = static_cast<std::uint16_t>(m_index + 1);
    if (!OpenElement(next))
        return 0;
    m_index = next;
    return 1;
}

KVVirtualInputStream* KVFormatItemOfContainer::OpenInputStream()
{
    if (!Reopen())
        return nullptr;
    KVVirtualInputStream* plain = NewInputStream();
    if (!plain)
        return nullptr;
    ++m_openStreams;
    return WrapForCharsets(plain);
}

KVVirtualOutputStream* KVFormatItemOfContainer::OpenOutputStream()
{
    if (!m_writable) {
        Fail(KVContainerErrorNotWritable);
        return nullptr;
    }
    if (!Reopen())
        return nullptr;
    KVVirtualOutputStream* stream = NewOutputStream();
    if (!stream)
        return nullptr;
    ++m_openStreams;
    m_modified = KVTrue;
    return stream;
}

void KVFormatItemOfContainer::CloseOutputStream(KVVirtualOutputStream* stream)
{
    if (stream && m_writable)
        DeleteStream(stream);
}

void KVFormatItemOfContainer::CloseInputStream(KVVirtualInputStream* stream)
{
    if (stream)
        DeleteStream(stream);
}

void KVFormatItemOfContainer::DeleteStream(KVVirtualStream* stream)
{
    delete stream;
    // Undoes the increment made when the stream was handed out; StreamClosed runs after the count
    // has dropped.
    --m_openStreams;
    StreamClosed();
}
