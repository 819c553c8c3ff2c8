// What the section tests of every build share: a fresh root from the build's own test program, and small helpers.
#pragma once

#include "config/common/entry_point_finder.h"
#include "config/common/plateform_reg_info.h"
#include "config/common/registery_section.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/library_start.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file_system.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace testing {

// The empty top section of a configuration root of its own, on a finder that the section owns.
KVRegisterySection FreshTopSection();

inline std::vector<std::string> Texts(const KVListKVString& list)
{
    std::vector<std::string> texts;
    for (KVPosition position = list.GetHeadPosition(); position;)
        texts.emplace_back(list.GetNext(position));
    return texts;
}

inline void Fill(KVListKVString& list, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        list.AddTail(KVString(text.c_str()));
}

inline const unsigned char* Bytes(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// The foundation library, started for the file-system manager that descriptor and directory values go through.
class StartedFoundation {
public:
    StartedFoundation() { REQUIRE(LibraryInitialisations(0, 0) == 1); }
    StartedFoundation(const StartedFoundation&) = delete;
    ~StartedFoundation() { LibraryRelease(); }
};

// A root over another section's storage that says when it is deleted.
class ProbeFinder : public KVRootEntryPointFinder {
public:
    ProbeFinder(bool& deleted, const KVRegisterySection& storage) : m_deleted(deleted), m_storage(storage) {}
    ~ProbeFinder() override { m_deleted = true; }
    KVRegisterySection GetTopSection() override
    {
        return KVRegisterySection(this, m_storage.GetPlateformRegInfo(), KVString());
    }

private:
    bool& m_deleted;
    KVRegisterySection m_storage;
};

// A finder below a root that stands for one of the root's children, and leaves everything else to its parent.
class BranchFinder : public KVEntryPointFinder {
public:
    BranchFinder(KVEntryPointFinder* root, const char* branch) : KVEntryPointFinder(root), m_branch(branch) {}
    KVRegisterySection GetRootSection() override { return GetParentSection().GetSubSection(m_branch); }

private:
    KVString m_branch;
};

} // namespace testing
