// What the container tests share: the started foundation, descriptors for real files, a small sample tree, and a
// snapshot of a whole tree as text, so that two trees compare with one check.
#pragma once

#include "config/containers/container.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/library_start.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/stream.h"
#include "foundation/services/files/file_system.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testing {

struct StartedLibrary {
    StartedLibrary() { REQUIRE(LibraryInitialisations(0, 0) == 1); }
    StartedLibrary(const StartedLibrary&) = delete;
    ~StartedLibrary()
    {
        ContainerErrorRelease();
        LibraryRelease();
    }
};

inline KVLent<KVFileDescriptor> Descriptor(const std::string& path)
{
    KVLent<KVFileDescriptor> descriptor(Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str())));
    REQUIRE(descriptor);
    return descriptor;
}

inline const char* TypeName(TypeOfContainer type)
{
    return type == KVContainerBento ? "Bento" : type == KVContainerOLE2 ? "compound file" : "detect";
}

// Compound files answer names in their own order, so names are compared sorted.
inline std::vector<std::string> SortedTexts(const KVListKVString& list)
{
    std::vector<std::string> texts;
    for (KVPosition position = list.GetHeadPosition(); position;)
        texts.emplace_back(list.GetNext(position));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Writes one item of the container through its output stream.
inline bool WriteItem(KVContainer* container, const char* name,
                      const std::function<void(KVVirtualOutputStream&)>& write)
{
    KVItemOfContainer* item = container->CreateItem(name);
    if (!item)
        return false;
    KVVirtualOutputStream* stream = item->OpenOutputStream();
    bool good = stream != nullptr;
    if (stream) {
        write(*stream);
        good = stream->GetState() == KVVirtualStream::Good;
        item->CloseOutputStream(stream);
    }
    container->Release(item);
    return good;
}

// The bytes of an item, read whole.
inline std::string ItemBytes(KVItemOfContainer* item)
{
    KVVirtualInputStream* stream = item->OpenInputStream();
    REQUIRE(stream);
    KVMemory memory;
    const bool read = stream->Get(memory) == 1;
    item->CloseInputStream(stream);
    REQUIRE(read);
    return std::string(reinterpret_cast<const char*>(memory.GetHead()), memory.GetSize());
}

// A tree with values of several kinds, same-named items and sub-containers, and a nested level.
inline void WriteSample(KVContainer* root)
{
    REQUIRE(WriteItem(root, "Version", [](KVVirtualOutputStream& s) { s << 7UL; }));
    REQUIRE(WriteItem(root, "Title", [](KVVirtualOutputStream& s) { s << KVString("General"); }));
    REQUIRE(WriteItem(root, "Entry", [](KVVirtualOutputStream& s) { s << KVString("first"); }));
    REQUIRE(WriteItem(root, "Entry", [](KVVirtualOutputStream& s) { s << KVString("second"); }));
    KVContainer* general = root->CreateContainer("General");
    REQUIRE(general);
    REQUIRE(WriteItem(general, "Path", [](KVVirtualOutputStream& s) { s << KVString("C:\\KV") << 2.5; }));
    REQUIRE(root->Release(general) == 1);
    general = root->CreateContainer("General");
    REQUIRE(general);
    KVContainer* deep = general->CreateContainer("Deep");
    REQUIRE(deep);
    KVMemory block;
    REQUIRE(block.CopyIn("\x01\x02\x03", 3) == 1);
    REQUIRE(WriteItem(deep, "Block", [&](KVVirtualOutputStream& s) { s << block << static_cast<short>(-2); }));
    REQUIRE(general->Release(deep) == 1);
    REQUIRE(root->Release(general) == 1);
}

inline std::string Hex(const std::string& bytes)
{
    std::string text;
    char pair[4];
    for (const unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Every element of the tree with its number and, for items, its bytes; names in sorted order.
inline std::string Snapshot(KVContainer* container)
{
    std::string text;
    KVListKVString names;
    REQUIRE(container->GetItemNames(names) == 1);
    for (const std::string& name : SortedTexts(names)) {
        KVItemOfContainer* item = container->OpenItem(name.c_str());
        REQUIRE(item);
        for (;;) {
            text += "item " + name + "#" + std::to_string(item->GetIndex()) + "=" + Hex(ItemBytes(item)) + "\n";
            if (item->GetIndex() >= item->GetCount())
                break;
            REQUIRE(item->GetNextItem() == 1);
        }
        container->Release(item);
    }
    names.RemoveAll();
    REQUIRE(container->GetContainerNames(names) == 1);
    for (const std::string& name : SortedTexts(names)) {
        KVContainer* child = container->OpenContainer(name.c_str());
        REQUIRE(child);
        for (;;) {
            text += "container " + name + "#" + std::to_string(child->GetIndex()) + " {\n" + Snapshot(child) + "}\n";
            if (child->GetIndex() >= child->GetCount())
                break;
            REQUIRE(child->GetNextContainer() == 1);
        }
        container->Release(child);
    }
    return text;
}

// The snapshot of a file opened read-only in place, or "refused".
inline std::string FileSnapshot(const std::string& path, TypeOfContainer type = KVContainerDetect)
{
    const auto file = Descriptor(path);
    KVContainer* root = CreateRootContainer(*file, type, KVModeReadOnlyInPlace, KVFalse);
    if (!root)
        return "refused";
    const std::string text = Snapshot(root);
    ReleaseRootContainer(root);
    return text;
}

inline std::string SampleFile(const std::string& path, TypeOfContainer type)
{
    const auto file = Descriptor(path);
    KVContainer* root = CreateRootContainer(*file, type, KVModeInPlace, KVFalse);
    REQUIRE(root);
    WriteSample(root);
    const std::string snapshot = Snapshot(root);
    REQUIRE(ReleaseRootContainer(root) == 1);
    return snapshot;
}

// The code attached to the per-process container error source, then cleared.
inline std::int32_t SourceError()
{
    KVFirst* source = Get_KVContainerError();
    const std::int32_t code = source->GetErrorCode();
    while (source->GetErrorCode() != -2)
        source->RemoveError();
    return code;
}

} // namespace testing
