// Action lines of one test, read from script text into an action list of the fixture's package, with the run's
// steps over them and the variables they leave.
#pragma once

#include "engine/core/package.h"
#include "engine/core/setup_options.h"
#include "foundation/core/libraries/resource_module.h"
#include "platform/windowing/application.h"
#include "tests/engine/actions/action_fixture.h"

#include <doctest/doctest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing {

class ScriptedActions {
public:
    explicit ScriptedActions(ActionFixture& fixture) : m_fixture(fixture) {}
    ScriptedActions(const ScriptedActions&) = delete;
    ~ScriptedActions() { Clear(); }

    // The lines after an ACTIONS line; the result of the read.
    KVSuccess Read(std::initializer_list<const char*> lines, KVListLPKVFirst* into = nullptr)
    {
        std::vector<const char*> all{"ACTIONS ="};
        all.insert(all.end(), lines);
        all.push_back("END");
        std::string bytes;
        for (const char* line : all)
            bytes += std::string(line) + "\r\n";
        const std::string path = m_fixture.Scratch() / "actions.inb";
        WriteBytes(path, bytes);
        const std::unique_ptr<KVScriptFile> reader = m_fixture.Open(path);
        REQUIRE(reader);
        KVSuccess result;
        ReadActions(result, into ? *into : m_list, *reader, &m_fixture.Package());
        return result;
    }

    // The install step of every action in order, stopping at the first 0 as a phase does; 1 when all gave 1.
    int Install()
    {
        for (KVPosition position = m_list.GetHeadPosition(); position;) {
            if (!static_cast<KVSetupAction*>(m_list.GetNext(position))->Install())
                return 0;
        }
        return 1;
    }
    // The remove steps in reverse order; 1 when all gave 1.
    int Remove()
    {
        int all = 1;
        for (KVPosition position = m_list.GetTailPosition(); position;)
            all &= static_cast<KVSetupAction*>(m_list.GetPrev(position))->Remove();
        return all;
    }
    // The prepare step of every action; 1 when all gave 1.
    int Prepare()
    {
        int all = 1;
        for (KVPosition position = m_list.GetHeadPosition(); position;)
            all &= static_cast<KVSetupAction*>(m_list.GetNext(position))->Prepare();
        return all;
    }

    KVSetupAction& At(int index)
    {
        const KVPosition position = m_list.FindIndex(index);
        REQUIRE(position);
        return *static_cast<KVSetupAction*>(m_list.GetAt(position));
    }
    KVListLPKVFirst& List() { return m_list; }
    void Clear()
    {
        for (KVPosition position = m_list.GetHeadPosition(); position;)
            delete m_list.GetNext(position);
        m_list.RemoveAll();
    }

    // The text of a variable as the package sees it; none when it is not defined.
    std::optional<std::string> Variable(const char* name) const
    {
        KVVariable* value = nullptr;
        if (!m_fixture.Package().LookupVariable(KVString(name), value))
            return std::nullopt;
        return Text(value->GetText());
    }
    std::string Evaluated(const char* text) const
    {
        KVString out;
        return Text(m_fixture.Package().Evaluate(KVString(text), out));
    }
    // A directory value in the run's variables.
    void SetDirectory(const char* name, const std::string& path) const
    {
        m_fixture.Context().SetVariable(KVString(name), new KVDirectoryVariable(DirectoryAt(path).release()));
    }

private:
    ActionFixture& m_fixture;
    KVListLPKVFirst m_list;
};

// The English message library as the current one and the window layer's resources, and the run's options with the
// silent switch as given.
struct MessageRun {
    explicit MessageRun(int silent) : m_outer(GetResourceModule()), m_options("")
    {
        m_module = OpenResourceModule("kvimsgen");
        REQUIRE(m_module);
        Set_ResourceModule(m_module);
        SetResourceModule(m_module->GetModule().GetInstance());
        m_options.SetSilent(silent);
        Set_SetupOptions(&m_options);
    }
    MessageRun(const MessageRun&) = delete;
    ~MessageRun()
    {
        Set_SetupOptions(nullptr);
        SetResourceModule(m_outer);
        Set_ResourceModule(nullptr);
        delete m_module;
    }

    HINSTANCE m_outer;
    KVResourceModule* m_module = nullptr;
    KVSetupOptions m_options;
};

} // namespace testing
