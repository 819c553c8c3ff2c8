// How the archivable containers read and write their contents. A count read from an archive is not trusted: the
// containers take elements one run at a time and stop at the first failure of the stream, keeping what was read.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/streams/archive.h"

#include <cstdint>

namespace containers {

inline bool IsGood(const KVArchiveIn& archive)
{
    return archive.GetState() == 0;
}

// The element count in front of a list or a map, written as a long; a negative one fails the stream.
inline bool ReadSignedCount(KVArchiveIn& archive, std::uint32_t& count)
{
    long value = 0;
    archive >> value;
    if (!IsGood(archive))
        return false;
    if (value < 0) {
        archive.SetState(-1);
        return false;
    }
    count = static_cast<std::uint32_t>(value);
    return true;
}

// The element count in front of an array, written as a long and read back without sign.
inline bool ReadUnsignedCount(KVArchiveIn& archive, std::uint32_t& count)
{
    unsigned long value = 0;
    archive >> value;
    count = value;
    return IsGood(archive);
}

// One instance reference; false when the stream failed during it. A failed read leaves a zero reference, so an
// instance that comes back from one was made by it and is held by no one else: it is deleted here.
inline bool ReadInstance(KVArchiveIn& archive, KVFirst*& object)
{
    KVFirst* read = nullptr;
    archive >> read;
    if (!IsGood(archive)) {
        delete read;
        return false;
    }
    object = read;
    return true;
}

// The archive operator of a class with a record: an instance of another class reads as null.
template <typename Class>
KVArchiveIn& ReadObjectOf(KVArchiveIn& archive, Class*& object, const KVRuntimeClass& record)
{
    object = static_cast<Class*>(archive.ReadObject(&record));
    return archive;
}

} // namespace containers
