// Loaders read a configuration file into a tree, write a modified tree back and take a tree apart when it is
// dropped. A file is a container file: the top section is the root container, each sub-section a sub-container of
// its section's container, and each field an item whose stream holds the value's kind and then the value.
#pragma once

#include "foundation/core/first.h"

class KVCfgDataSection;
class KVCfgRootDataSection;
class KVContainer;
class KVFileDescriptor;

class KVCfgLoader : public KVFirst {
public:
    virtual KVCfgRootDataSection* LoadConfiguration() = 0;
    [[nodiscard]] virtual KVSuccess SaveConfiguration(KVCfgRootDataSection* root) = 0;
    [[nodiscard]] virtual KVSuccess SaveSubTree(KVCfgDataSection* node, KVContainer* container) = 0;
    [[nodiscard]] virtual KVSuccess LoadSubTree(KVCfgDataSection* node, KVContainer* container) = 0;
    virtual KVSuccess UnloadTree(KVCfgRootDataSection* root) = 0;
    virtual KVSuccess UnLoadSubTree(KVCfgDataSection* node, KVContainer* container) = 0;
    // The same file.
    virtual KVBool operator==(const KVCfgLoader& other) const = 0;
};

// A loader over one container file, whose descriptor it owns.
class KVCfgCmpdFileLoader : public KVCfgLoader {
public:
    explicit KVCfgCmpdFileLoader(KVFileDescriptor* descriptor);
    ~KVCfgCmpdFileLoader() override;
    KVCfgCmpdFileLoader(const KVCfgCmpdFileLoader&) = delete;
    KVCfgCmpdFileLoader& operator=(const KVCfgCmpdFileLoader&) = delete;

    KVCfgRootDataSection* LoadConfiguration() override;
    // Writes the tree beside the file and puts it in the file's place only once it was written whole, so that a
    // failure leaves the previous file as it was.
    [[nodiscard]] KVSuccess SaveConfiguration(KVCfgRootDataSection* root) override;
    [[nodiscard]] KVSuccess SaveSubTree(KVCfgDataSection* node, KVContainer* container) override;
    [[nodiscard]] KVSuccess LoadSubTree(KVCfgDataSection* node, KVContainer* container) override;
    KVSuccess UnloadTree(KVCfgRootDataSection* root) override;
    KVSuccess UnLoadSubTree(KVCfgDataSection* node, KVContainer* container) override;
    KVBool operator==(const KVCfgLoader& other) const override;

    // The root container of the file, created when it does not exist; none when it cannot be opened.
    virtual KVContainer* OpenCmpdFile() = 0;
    const KVFileDescriptor* GetFileDescriptor() const { return m_descriptor; }

protected:
    // The root container of another file of the same format.
    virtual KVContainer* OpenCmpdFile(const KVFileDescriptor* descriptor) = 0;

private:
    KVFileDescriptor* m_descriptor;
};

class KVCfgOLE2FileLoader : public KVCfgCmpdFileLoader {
public:
    using KVCfgCmpdFileLoader::KVCfgCmpdFileLoader;
    KVContainer* OpenCmpdFile() override;

protected:
    KVContainer* OpenCmpdFile(const KVFileDescriptor* descriptor) override;
};

class KVCfgBentoFileLoader : public KVCfgCmpdFileLoader {
public:
    using KVCfgCmpdFileLoader::KVCfgCmpdFileLoader;
    KVContainer* OpenCmpdFile() override;

protected:
    KVContainer* OpenCmpdFile(const KVFileDescriptor* descriptor) override;
};
