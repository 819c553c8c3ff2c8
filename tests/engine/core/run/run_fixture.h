// What a run of the engine needs in place for a test: the foundation library with the English message library, the
// command-line options, the keyword registry with its list of all packages, and a setup context. Packages made for a
// test belong to it.
#pragma once

#include "engine/actions/action_registry.h"
#include "engine/actions/setup_action.h"
#include "engine/core/installed_product.h"
#include "engine/core/package.h"
#include "engine/core/product_package.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/foundation/services/files/file_services.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing {

class RunFixture {
public:
    explicit RunFixture(const char* commandLine = "-s")
    {
        KVSuccess loaded = 0;
        LoadMessageLibrary(loaded);
        REQUIRE(loaded == 1);
        Set_SetupOptions(new KVSetupOptions(commandLine));
        delete Get_SetupOptions()->ScanOptions();
        CreateActionRegistry();
        Set_SetupContext(&m_context);
    }
    RunFixture(const RunFixture&) = delete;
    ~RunFixture()
    {
        DeleteRunLists();
        Set_SetupContext(nullptr);
        m_packages.clear();
        ReleaseActionRegistry();
        SetRunAborted(false);
        delete Get_SetupOptions();
        Set_SetupOptions(nullptr);
        ReleaseMessageLibrary();
    }

    KVSetupContext& Context() { return m_context; }

    // A package of the given class and install order, kept by the fixture.
    template <typename Package = KVPackage>
    Package& MakePackage(const char* name, std::int32_t order = -1, KVProductPackage* owner = nullptr)
    {
        auto package = std::make_unique<Package>(owner);
        package->SetClass(name);
        KVSuccess handled;
        package->HandleKeyword(handled, KVKeyInstallOrder, "INSTALL ORDER", std::to_string(order).c_str(), nullptr);
        Package& made = *package;
        m_packages.push_back(std::move(package));
        return made;
    }

    std::string Variable(const char* name)
    {
        KVVariable* variable = nullptr;
        return m_context.GetVariableValue(name, &variable) ? Text(variable->GetText()) : "(none)";
    }

private:
    StartedLibrary m_library;
    std::vector<std::unique_ptr<KVPackage>> m_packages;
    KVSetupContext m_context;
};

inline std::string Classes(const KVListLPKVFirst* list)
{
    std::string names;
    if (!list)
        return names;
    for (KVPosition position = list->GetHeadPosition(); position;)
        names += (names.empty() ? "" : " ") + Text(static_cast<KVPackage*>(list->GetNext(position))->GetClass());
    return names;
}

} // namespace testing
