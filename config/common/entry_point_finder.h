// An entry-point finder knows where one configuration root, or a fixed section under one, begins. Every section
// handed out carries the finder it came from, and the finder keeps the root's storage alive for as long as any
// section or child finder uses it. A finder starts with no users: the first section that takes it owns it.
#pragma once

#include "config/common/registery_section.h"
#include "foundation/core/first.h"

#include <cstdint>

class KVPlateformRegInfo;
class KVString;

class KVEntryPointFinder : public KVFirst {
public:
    // A parent given here is counted until the destructor lets go of it.
    explicit KVEntryPointFinder(KVEntryPointFinder* parent = nullptr);
    ~KVEntryPointFinder() override;

    KVEntryPointFinder(const KVEntryPointFinder&) = delete;
    KVEntryPointFinder& operator=(const KVEntryPointFinder&) = delete;

    // Each default asks the parent, and answers a null section when there is none.
    virtual KVRegisterySection GetTopSection();
    virtual KVRegisterySection GetRootSection();
    virtual KVRegisterySection GetParentSection();
    virtual KVEntryPointFinder* GetParentEntryPointFinder();
    virtual KVRegisterySection UpperFindSection(const KVString& name);
    virtual KVRegisterySection UpperFindSectionForField(const KVString& name);

    void AddUser();
    // True when the caller was the last user and must now delete the finder.
    KVBool RemoveUser();

    // A section over the handle and the finder, named by the parent's name, "#" and the child's name.
    static KVRegisterySection GetSection(KVPlateformRegInfo* handle, const KVString& parentName,
                                         const KVString& childName, KVEntryPointFinder* finder);

private:
    std::uint16_t m_users = 0;
    KVEntryPointFinder* m_parent;
};

// The finder at the top of a root. How the top section is reached is the root's business, and the back end's.
class KVRootEntryPointFinder : public KVEntryPointFinder {
public:
    KVRootEntryPointFinder();
    ~KVRootEntryPointFinder() override;

    KVRegisterySection GetTopSection() override = 0;
    KVRegisterySection GetRootSection() override;
    KVRegisterySection GetParentSection() override;
    KVRegisterySection UpperFindSection(const KVString& name) override;
    KVRegisterySection UpperFindSectionForField(const KVString& name) override;

protected:
    // What the back end holds of the root's storage for as long as the finder lives (kitstore: the loaded tree).
    void* m_storage = nullptr;
};
