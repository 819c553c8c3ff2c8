/*
 * Streams a font as face name, size and flags, in that order; both directions carry the flags as a
 * char, so they must change together.
 */
#include "gui/framework/font.h"

#include "foundation/core/streams/stream.h"

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVFont& font)
{
    return stream << font.GetFaceName() << font.GetSize() << static_cast<char>(font.GetFlags());
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVFont& font)
{
    char flags = 0;
    stream >> font.m_faceName >> font.m_size >> flags;
    font.m_flags = static_cast<unsigned char>(flags);
    return stream;
}
