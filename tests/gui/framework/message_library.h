// What the window-layer tests share: the foundation library started with the English message library as the
// current one and as the layer's resource module, for the time of a test.
#pragma once

#include "foundation/core/libraries/resource_module.h"
#include "platform/windowing/application.h"
#include "tests/foundation/core/libraries/started_library.h"

#include <doctest/doctest.h>

namespace testing {

class MessageLibrary {
public:
    MessageLibrary() : m_outer(GetResourceModule())
    {
        m_module = OpenResourceModule("kvimsgen");
        REQUIRE(m_module);
        Set_ResourceModule(m_module);
        SetResourceModule(m_module->GetModule().GetInstance());
    }
    MessageLibrary(const MessageLibrary&) = delete;
    ~MessageLibrary()
    {
        SetResourceModule(m_outer);
        Set_ResourceModule(nullptr);
        delete m_module;
    }

private:
    StartedLibrary m_library;
    HINSTANCE m_outer;
    KVResourceModule* m_module = nullptr;
};

} // namespace testing
