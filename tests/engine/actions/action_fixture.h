// Actions for one test: the script fixture, the keyword registry, a product with one package, and an action whose
// work the test decides.
#pragma once

#include "engine/actions/action_registry.h"
#include "engine/actions/setup_action.h"
#include "engine/core/product_package.h"
#include "tests/engine/core/script/script_fixture.h"

#include <string>
#include <vector>

namespace testing {

// A product that keeps the lines of its install log.
class LoggedProduct : public KVProductPackage {
public:
    void WriteLogLine(const KVString& text) override { m_log.push_back(Text(text)); }

    std::vector<std::string> m_log;
};

class ActionFixture : public ScriptFixture {
public:
    ActionFixture()
    {
        CreateActionRegistry();
        m_product = new LoggedProduct;
        Context().SetProduct(m_product);
        m_package = new KVPackage(m_product);
    }
    ~ActionFixture()
    {
        delete m_package;
        Context().SetProduct(nullptr);
        ReleaseActionRegistry();
        SetRunAborted(false);
    }

    KVProductPackage& Product() const { return *m_product; }
    KVPackage& Package() const { return *m_package; }
    // What the actions wrote to the install log.
    const std::vector<std::string>& Log() const { return m_product->m_log; }

private:
    LoggedProduct* m_product;
    KVPackage* m_package;
};

// Counts its steps and answers what it is told.
class RecordingAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return "RECORD"; }
    unsigned long GetProgressSteps() override { return m_steps; }
    KVSuccess DoInstall() override
    {
        ++m_installs;
        return m_answer;
    }
    KVSuccess DoRemove() override
    {
        ++m_removes;
        return m_answer;
    }
    int Prepare() override
    {
        ++m_prepares;
        return 1;
    }

    int m_installs = 0;
    int m_removes = 0;
    int m_prepares = 0;
    int m_answer = 1;
    unsigned long m_steps = 1;
};

} // namespace testing
