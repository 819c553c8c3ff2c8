// The Bento back end: a sub-container named N is an object with the property N + B6 "CP" whose value, of the type
// N + B6 "CT", holds an embedded container; an item named N is an object with the property N + B6 "IP" whose value,
// of the type N + B6 "IT", holds the item's bytes. The k-th element of a name is the k-th object with that property.
// Every container also holds an item named by the byte B9 with its charset header.
//
// The Bento container of an instance is opened lazily by Reopen and closed by FlushSubTree; the instance owns the
// handles it holds.
#pragma once

#include "config/containers/format_container.h"
#include "platform/bento/bento.h"

class KVBentoContainer : public KVFormatContainer {
public:
    // A root over a file in mode 1 or 3.
    KVBentoContainer(const KVFileDescriptor* file, OpenModeForContainer mode, KVBool charsets);
    // A sub-container on the object and value that the parent found or made; both pass to it.
    KVBentoContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                     KVContainer* parent, CMObject object, CMValue value, bool isNew);
    ~KVBentoContainer() override;

    KVContainer* CreateContainer(const KVString& name) override;
    KVItemOfContainer* CreateItem(const KVString& name) override;
    KVContainer* OpenContainer(const KVString& name) override;
    KVItemOfContainer* OpenItem(const KVString& name) override;
    KVSuccess Delete(KVItemOfContainer* item) override;
    KVSuccess Delete(KVContainer* container) override;
    KVSuccess Reopen() override;

    // The open Bento container, or null; Reopen first.
    CMContainer GetBento() const { return m_bento; }

private:
    [[nodiscard]] KVSuccess ListNames(bool containers, KVListKVString* names, std::uint16_t& count) override;
    bool HasOpenStorage() const override { return m_bento != nullptr; }
    // Writes the charset item and closes the Bento container; false when that writing failed.
    bool CloseStorage() override;
    [[nodiscard]] KVSuccess OpenSibling(std::uint16_t number) override;
    [[nodiscard]] KVSuccess ReadHeader() override { return ReadCharsetItem(); }

    // Opens the embedded container on the value; a new one is made when isNew.
    [[nodiscard]] KVSuccess OpenEmbedded(bool isNew);
    // Finds, in the open parent, the object of this container's name and the number, and the value on it.
    bool UseElementValue(std::uint16_t number);
    [[nodiscard]] KVSuccess ReadCharsetItem();
    [[nodiscard]] KVSuccess WriteCharsetItem();
    // Makes the object and the value of the next element of the name, when this container is writable and the name
    // can take one element more; answers them and the element's number.
    [[nodiscard]] KVSuccess NewElementValue(const KVString& name, bool container, std::uint16_t& number,
                                            CMObject& object, CMValue& value);
    std::uint16_t CountObjects(CMProperty property);
    void ShiftDown(const KVString& name, std::uint16_t index, bool containers);

    CMContainer m_bento = nullptr;
    CMObject m_object = nullptr;
    CMValue m_value = nullptr;
    CMProperty m_property = nullptr;
    CMType m_type = nullptr;
};

class KVBentoItemOfContainer : public KVFormatItemOfContainer {
public:
    // The object passes to the item.
    KVBentoItemOfContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                           KVContainer* parent, CMObject object);
    ~KVBentoItemOfContainer() override;

    void Flush() override;

    // Gives up the object, for a deletion; null when none is held.
    CMObject TakeObject();

private:
    bool HasElement() const override { return m_object != nullptr; }
    [[nodiscard]] KVSuccess OpenElement(std::uint16_t number) override;
    KVVirtualInputStream* NewInputStream() override;
    KVVirtualOutputStream* NewOutputStream() override;
    void StreamClosed() override;

    CMObject m_object = nullptr;
    CMProperty m_property = nullptr;
    CMType m_type = nullptr;
};

// The session of the library, started on first need; null when it cannot be.
CMSession GetBentoSession();
void EndBentoSession();
// True, after removing the collected entries, when the last Bento calls reported an error.
bool BentoFailed();
