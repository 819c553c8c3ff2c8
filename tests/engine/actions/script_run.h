// Action lines of a script run as the engine runs them: read from script text into one list of the fixture's
// package, then installed or removed in order, with the run's variables read back as texts.
#pragma once

#include "engine/core/variables/script_scope.h"
#include "foundation/core/libraries/resource_module.h"
#include "platform/windowing/application.h"
#include "tests/engine/actions/action_fixture.h"

#include <doctest/doctest.h>
#include <initializer_list>
#include <memory>
#include <string>

namespace testing {

class ScriptActions {
public:
    ScriptActions(ActionFixture& fixture, std::initializer_list<const char*> lines)
    {
        static int number = 0;
        std::string bytes = "ACTIONS =\r\n";
        for (const char* line : lines)
            bytes += std::string(line) + "\r\n";
        const std::string path = fixture.Scratch() / ("list" + std::to_string(++number) + ".inb");
        WriteBytes(path, bytes);
        const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
        REQUIRE(reader);
        ReadActions(m_read, m_list, *reader, &fixture.Package());
    }
    ScriptActions(const ScriptActions&) = delete;
    ~ScriptActions()
    {
        for (KVPosition position = m_list.GetHeadPosition(); position;)
            delete m_list.GetNext(position);
    }

    KVSuccess Read() const { return m_read; }
    std::int32_t Count() const { return m_list.GetCount(); }
    KVSetupAction& At(int index) const
    {
        const KVPosition position = m_list.FindIndex(index);
        REQUIRE(position);
        return *static_cast<KVSetupAction*>(m_list.GetAt(position));
    }
    // Each action's install result, in order.
    std::string Install() const
    {
        return Each([](KVSetupAction& action) { return action.Install(); });
    }
    std::string Remove() const
    {
        return Each([](KVSetupAction& action) { return action.Remove(); });
    }
    std::string Prepare() const
    {
        return Each([](KVSetupAction& action) { return action.Prepare(); });
    }
    std::string DoInstall() const
    {
        return Each([](KVSetupAction& action) { return int(action.DoInstall()); });
    }
    std::string DoRemove() const
    {
        return Each([](KVSetupAction& action) { return int(action.DoRemove()); });
    }

private:
    template <typename Step>
    std::string Each(Step step) const
    {
        std::string results;
        for (KVPosition position = m_list.GetHeadPosition(); position;)
            results += std::to_string(step(*static_cast<KVSetupAction*>(m_list.GetNext(position))));
        return results;
    }

    KVListLPKVFirst m_list;
    KVSuccess m_read;
};

// The English message library as the current one and as the window layer's resources, for the texts and boxes of
// messages and log lines.
class MessageTexts {
public:
    MessageTexts() : m_module(OpenResourceModule("kvimsgen")), m_outer(GetResourceModule())
    {
        REQUIRE(m_module);
        Set_ResourceModule(m_module);
        SetResourceModule(m_module->GetModule().GetInstance());
    }
    MessageTexts(const MessageTexts&) = delete;
    ~MessageTexts()
    {
        SetResourceModule(m_outer);
        Set_ResourceModule(nullptr);
        delete m_module;
    }

private:
    KVResourceModule* m_module;
    HINSTANCE m_outer;
};

// The text of a run's variable; "<none>" when there is none.
inline std::string Variable(const char* name)
{
    KVVariable* value = nullptr;
    if (Get_SetupContext()->GetVariableValue(name, &value) != KVTrue || !value)
        return "<none>";
    return Text(value->GetText());
}

// Escaped as a text from outside is, so that it evaluates to itself.
inline void SetText(const char* name, const char* text)
{
    KVString escaped(text);
    EscapeScriptText(escaped);
    Get_SetupContext()->SetVariable(name, new KVStringVariable(escaped));
}

} // namespace testing
