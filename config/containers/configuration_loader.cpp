#include "config/containers/configuration_loader.h"

#include "config/containers/beside_file.h"
#include "config/containers/configuration_tree.h"
#include "config/containers/container.h"
#include "foundation/core/streams/stream.h"
#include "foundation/services/files/file_system.h"

namespace {

bool Good(const KVVirtualStream& stream)
{
    return stream.GetState() == KVVirtualStream::Good;
}

// Children go back to their parent on every path, the root container to the library.
class ChildContainer {
public:
    ChildContainer(KVContainer* parent, KVContainer* child) : m_parent(parent), m_child(child) {}
    ChildContainer(const ChildContainer&) = delete;
    ~ChildContainer()
    {
        if (m_child)
            static_cast<void>(m_parent->Release(m_child));
    }
    KVContainer* get() const { return m_child; }
    explicit operator bool() const { return m_child != nullptr; }

private:
    KVContainer* m_parent;
    KVContainer* m_child;
};

class ChildItem {
public:
    ChildItem(KVContainer* parent, KVItemOfContainer* item) : m_parent(parent), m_item(item) {}
    ChildItem(const ChildItem&) = delete;
    ~ChildItem()
    {
        if (m_item)
            static_cast<void>(m_parent->Release(m_item));
    }
    KVItemOfContainer* operator->() const { return m_item; }
    explicit operator bool() const { return m_item != nullptr; }

private:
    KVContainer* m_parent;
    KVItemOfContainer* m_item;
};

class RootContainer {
public:
    explicit RootContainer(KVContainer* root) : m_root(root) {}
    RootContainer(const RootContainer&) = delete;
    ~RootContainer() { static_cast<void>(Release()); }
    KVContainer* get() const { return m_root; }
    explicit operator bool() const { return m_root != nullptr; }
    // Commits the file; 0 when that failed.
    [[nodiscard]] KVSuccess Release()
    {
        KVContainer* const root = m_root;
        m_root = nullptr;
        return root ? ReleaseRootContainer(root) : KVSuccess(0);
    }

private:
    KVContainer* m_root;
};

} // namespace

KVCfgCmpdFileLoader::KVCfgCmpdFileLoader(KVFileDescriptor* descriptor) : m_descriptor(descriptor) {}

KVCfgCmpdFileLoader::~KVCfgCmpdFileLoader()
{
    if (m_descriptor)
        static_cast<void>(Get_FileSystem()->DeleteKVFileDescriptor(m_descriptor));
}

KVCfgRootDataSection* KVCfgCmpdFileLoader::LoadConfiguration()
{
    RootContainer container(OpenCmpdFile());
    if (!container)
        return nullptr;
    auto* root = new KVCfgRootDataSection(this);
    if (!root)
        return nullptr;
    if (LoadSubTree(root, container.get()) == 0) {
        static_cast<void>(root->TakeLoader());
        delete root;
        return nullptr;
    }
    root->SetModified(0);
    // Nothing was changed: the release writes nothing back.
    static_cast<void>(container.Release());
    return root;
}

// The file is written anew beside the old one, which it replaces only once it is whole.
KVSuccess KVCfgCmpdFileLoader::SaveConfiguration(KVCfgRootDataSection* root)
{
    if (!root || !m_descriptor)
        return 0;
    return ReplaceThroughBeside(*m_descriptor, [&](const KVFileDescriptor& side) {
        RootContainer container(OpenCmpdFile(&side));
        const bool written = container && SaveSubTree(root, container.get()) == 1;
        return container.Release() == 1 && written;
    });
}

KVSuccess KVCfgCmpdFileLoader::SaveSubTree(KVCfgDataSection* node, KVContainer* container)
{
    if (!node || !container)
        return 0;
    if (const KVListLPKVFirst* children = node->GetSubSectionRecords()) {
        for (KVPosition position = children->GetHeadPosition(); position;) {
            auto* child = static_cast<KVCfgDataSection*>(children->GetNext(position));
            const ChildContainer sub(container, container->UseContainer(child->GetName()));
            if (!sub || SaveSubTree(child, sub.get()) == 0)
                return 0;
        }
    }
    if (const KVListLPKVFirst* fields = node->GetFieldRecords()) {
        for (KVPosition position = fields->GetHeadPosition(); position;) {
            const auto* field = static_cast<const KVCfgDataField*>(fields->GetNext(position));
            const ChildItem item(container, container->UseItem(field->GetName()));
            if (!item || !field->GetValue())
                return 0;
            KVVirtualOutputStream* stream = item->OpenOutputStream();
            if (!stream)
                return 0;
            SaveDataCtr(*stream, *field->GetValue());
            const bool good = Good(*stream);
            item->CloseOutputStream(stream);
            if (!good)
                return 0;
        }
    }
    return 1;
}

KVSuccess KVCfgCmpdFileLoader::LoadSubTree(KVCfgDataSection* node, KVContainer* container)
{
    if (!node || !container || container->GetNesting() >= kDeepestContainerNesting)
        return 0;
    KVListKVString containers;
    if (container->GetContainerNames(containers) == 0)
        return 0;
    for (KVPosition position = containers.GetHeadPosition(); position;) {
        const KVString& name = containers.GetNext(position);
        const ChildContainer sub(container, container->OpenContainer(name));
        if (!sub)
            return 0;
        KVCfgDataSection* child = node->AddSubSection(name);
        if (!child || LoadSubTree(child, sub.get()) == 0)
            return 0;
    }

    KVListKVString items;
    if (container->GetItemNames(items) == 0)
        return 0;
    for (KVPosition position = items.GetHeadPosition(); position;) {
        const KVString& name = items.GetNext(position);
        KVDataCtr* value = nullptr;
        {
            const ChildItem item(container, container->OpenItem(name));
            if (!item)
                return 0;
            KVVirtualInputStream* stream = item->OpenInputStream();
            if (!stream)
                return 0;
            value = LoadDataCtr(*stream);
            item->CloseInputStream(stream);
        }
        if (!value || !node->PutField(name, value))
            return 0;
    }
    return 1;
}

KVSuccess KVCfgCmpdFileLoader::UnloadTree(KVCfgRootDataSection* root)
{
    return UnLoadSubTree(root, nullptr);
}

KVSuccess KVCfgCmpdFileLoader::UnLoadSubTree(KVCfgDataSection* node, KVContainer*)
{
    if (!node)
        return 0;
    if (const KVListLPKVFirst* children = node->GetSubSectionRecords()) {
        for (KVPosition position = children->GetHeadPosition(); position;) {
            if (UnLoadSubTree(static_cast<KVCfgDataSection*>(children->GetNext(position)), nullptr) == 0)
                return 0;
        }
    }
    // Taking the tree apart is no change to save.
    const int modified = node->IsModified();
    node->RemoveAll();
    node->SetModified(modified);
    return 1;
}

KVBool KVCfgCmpdFileLoader::operator==(const KVCfgLoader& other) const
{
    const auto* file = dynamic_cast<const KVCfgCmpdFileLoader*>(&other);
    if (!file || !file->m_descriptor || !m_descriptor)
        return KVFalse;
    return *file->m_descriptor == *m_descriptor ? KVTrue : KVFalse;
}

KVContainer* KVCfgOLE2FileLoader::OpenCmpdFile()
{
    return OpenCmpdFile(GetFileDescriptor());
}

KVContainer* KVCfgOLE2FileLoader::OpenCmpdFile(const KVFileDescriptor* descriptor)
{
    return descriptor ? CreateRootContainer(*descriptor, KVContainerOLE2, KVModeInPlace, KVFalse) : nullptr;
}

KVContainer* KVCfgBentoFileLoader::OpenCmpdFile()
{
    return OpenCmpdFile(GetFileDescriptor());
}

KVContainer* KVCfgBentoFileLoader::OpenCmpdFile(const KVFileDescriptor* descriptor)
{
    return descriptor ? CreateRootContainer(*descriptor, KVContainerBento, KVModeInPlace, KVFalse) : nullptr;
}
