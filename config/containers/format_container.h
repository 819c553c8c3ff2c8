// What the two file formats do alike. A container moves to the next sub-container of its name, lists its names and
// flushes its own storage in the same steps whatever the format; an item reopens, moves on and hands out its streams
// in the same steps too. Each format supplies only how it opens, reads and lets go of the storage of one element.
#pragma once

#include "config/containers/container.h"

#include <cstdint>

class KVVirtualStream;

class KVFormatContainer : public KVContainer {
public:
    KVSuccess GetNextContainer() override;
    KVSuccess GetContainerNames(KVListKVString& names) override;
    KVSuccess GetItemNames(KVListKVString& names) override;
    std::uint16_t GetNbContainerNames() override;
    std::uint16_t GetNbItemNames() override;
    void FlushSubTree() override;

protected:
    using KVContainer::KVContainer;

    // Lists (when given a list) and counts the distinct names of the sub-containers or of the items.
    [[nodiscard]] virtual KVSuccess ListNames(bool containers, KVListKVString* names, std::uint16_t& count) = 0;
    virtual bool HasOpenStorage() const = 0;
    // Writes and lets go of the own storage; false when writing it failed.
    virtual bool CloseStorage() = 0;
    // Opens, in the open parent, the storage of the element of this container's name and the number.
    [[nodiscard]] virtual KVSuccess OpenSibling(std::uint16_t number) = 0;
    // Reads what a storage keeps before its elements.
    [[nodiscard]] virtual KVSuccess ReadHeader() = 0;
};

class KVFormatItemOfContainer : public KVItemOfContainer {
public:
    KVSuccess GetNextItem() override;
    KVVirtualInputStream* OpenInputStream() override;
    KVVirtualOutputStream* OpenOutputStream() override;
    void CloseOutputStream(KVVirtualOutputStream* stream) override;
    void CloseInputStream(KVVirtualInputStream* stream) override;
    KVSuccess Reopen() override;

protected:
    using KVItemOfContainer::KVItemOfContainer;

    virtual bool HasElement() const = 0;
    // Finds, in the open parent, the element of this item's name and the number.
    [[nodiscard]] virtual KVSuccess OpenElement(std::uint16_t number) = 0;
    // The plain streams over the element, after Reopen; null when they cannot be had.
    virtual KVVirtualInputStream* NewInputStream() = 0;
    virtual KVVirtualOutputStream* NewOutputStream() = 0;
    // After one of the item's streams was deleted.
    virtual void StreamClosed() {}

private:
    void DeleteStream(KVVirtualStream* stream);
};
