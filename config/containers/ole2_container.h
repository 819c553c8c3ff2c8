// The compound-file back end: a container is a storage, a sub-container a sub-storage and an item a stream. A
// storage cannot hold two elements of one name, so each element's name is the caller's name, a separator and a
// number, and each storage keeps a small name table that counts the elements of every name. Every working copy is a
// compound file, whatever type its file is saved as.
//
// Storages and streams are opened lazily by Reopen and let go of by the flushes; the instance owns what it holds.
#pragma once

#include "config/containers/format_container.h"
#include "foundation/core/containers/map.h"

class KVOLE2Container : public KVFormatContainer {
public:
    // A root over a file, in the mode.
    KVOLE2Container(const KVFileDescriptor* file, OpenModeForContainer mode, KVBool charsets);
    // A root without a file, on a new temporary compound file.
    KVOLE2Container(OpenModeForContainer mode, KVBool charsets);
    // A root on a temporary copy of the caller's storage, which stays the caller's and receives the copy back.
    KVOLE2Container(IStorage* destination, KVBool charsets);
    // A sub-container whose sub-storage the parent has already opened or created; the storage passes to it.
    KVOLE2Container(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                    KVContainer* parent, IStorage* storage);
    ~KVOLE2Container() override;

    KVContainer* CreateContainer(const KVString& name) override;
    KVItemOfContainer* CreateItem(const KVString& name) override;
    KVContainer* OpenContainer(const KVString& name) override;
    KVItemOfContainer* OpenItem(const KVString& name) override;
    KVSuccess Delete(KVItemOfContainer* item) override;
    KVSuccess Delete(KVContainer* container) override;
    KVSuccess Reopen() override;
    IStorage* WINONLY_GetIStorage() override;
    KVSuccess WINONLY_SetDestIStorage(IStorage* storage) override;
    IStorage* WINONLY_GetDestIStorage() override;
    KVSuccess SetFile(const KVFileDescriptor* file, TypeOfContainer type) override;

    // The open storage, or null; Reopen first.
    IStorage* GetStorage() const { return m_storage; }

private:
    // A root on the caller's storage saves by copying itself back into it.
    [[nodiscard]] KVSuccess SaveChanges() override;
    [[nodiscard]] KVSuccess ListNames(bool containers, KVListKVString* names, std::uint16_t& count) override;
    bool HasOpenStorage() const override { return m_storage != nullptr; }
    // Commits and lets go of the own storage; false when the name table or the commit could not be written.
    bool CloseStorage() override;
    [[nodiscard]] KVSuccess OpenSibling(std::uint16_t number) override;
    [[nodiscard]] KVSuccess ReadHeader() override { return ReadNameTable(); }

    // The start of a root without a file of its own: a new compound file at its temporary path.
    bool StartOnNewStorage(KVBool charsets);
    // Opens or creates the root's compound file with the root's flags.
    [[nodiscard]] KVSuccess OpenRootStorage(bool create);
    // The count word of a name, found without regard to case, and the name under which the table keeps it.
    unsigned long CountWord(const KVString& name, KVString& key) const;
    void SetCountWord(const KVString& key, unsigned long word);
    [[nodiscard]] KVSuccess ReadNameTable();
    [[nodiscard]] KVSuccess WriteNameTable();
    // Makes the sub-storage or stream of the next element of the name, and the instance that takes it.
    template <typename Instance, typename Element, typename Make>
    Instance* NewElement(const KVString& name, bool container, Make make);
    // The first element of the name, opened by the call, with the count that the name table keeps for it.
    template <typename Instance, typename Element, typename Open>
    Instance* OpenFirst(const KVString& name, bool container, Open open);
    // Destroys the element of the name and number and moves the last of that name into its place.
    [[nodiscard]] KVSuccess DeleteElement(const KVString& name, std::uint16_t number, bool container);

    IStorage* m_storage = nullptr;
    IStorage* m_destination = nullptr;
    KVDictionaryULong m_nameTable;
};

class KVOLE2ItemOfContainer : public KVFormatItemOfContainer {
public:
    // The stream passes to the item.
    KVOLE2ItemOfContainer(KVBool writable, const KVString& name, std::uint16_t count, std::uint16_t index,
                          KVContainer* parent, IStream* stream);
    ~KVOLE2ItemOfContainer() override;

    IStream* WINONLY_GetIStream() override;
    void Flush() override;

private:
    bool HasElement() const override { return m_stream != nullptr; }
    [[nodiscard]] KVSuccess OpenElement(std::uint16_t number) override;
    KVVirtualInputStream* NewInputStream() override;
    KVVirtualOutputStream* NewOutputStream() override;
    void CloseStream();

    IStorage* m_parentStorage = nullptr;
    IStream* m_stream = nullptr;
};

// The element names inside a storage: the caller's name, the separator, and the number k - 1 from the second on.
// The alternative form has the old separator byte instead.
KVString ElementName(const KVString& name, std::uint16_t number, bool container, bool alternative);
// Only these names fit into a compound file: 1 to 30 bytes before the separator and its number, none of \ / : !
bool IsValidElementName(const KVString& name, std::uint16_t number);
