// Action lines of one test, read from script text into an action list of the fixture's package, with the run's
// steps over them and the variables they leave, read as the package sees them.
#pragma once

#include "engine/core/package.h"
#include "engine/core/setup_options.h"
#include "engine/core/variables/script_scope.h"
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

class ScriptActions {
public:
    explicit ScriptActions(ActionFixture& fixture) : m_fixture(fixture) {}
    // Reads the lines at once; Read() answers how that went.
    ScriptActions(ActionFixture& fixture, std::initializer_list<const char*> lines) : m_fixture(fixture)
    {
        m_read = Read(lines);
    }
    ScriptActions(const ScriptActions&) = delete;
    ~ScriptActions() { Clear(); }

    // The lines after an ACTIONS line, up to an END of their own; the result of the read.
    KVSuccess Read(std::initializer_list<const char*> lines, KVListLPKVFirst* into = nullptr)
    {
        static int number = 0;
        std::string bytes = "ACTIONS =\r\n";
        for (const char* line : lines)
            bytes += std::string(line) + "\r\n";
        bytes += "END\r\n";
        const std::string path = m_fixture.Scratch() / ("list" + std::to_string(++number) + ".inb");
        WriteBytes(path, bytes);
        const std::unique_ptr<KVScriptFile> reader = m_fixture.Open(path);
        REQUIRE(reader);
        KVSuccess result;
        ReadActions(result, into ? *into : m_list, *reader, &m_fixture.Package());
        return result;
    }
    // The result of the read that the constructor made.
    KVSuccess Read() const { return m_read; }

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

    // Each action's result of one step, in list order, as digits.
    std::string EachInstall() const
    {
        return Each([](KVSetupAction& action) { return action.Install(); });
    }
    std::string EachRemove() const
    {
        return Each([](KVSetupAction& action) { return action.Remove(); });
    }
    std::string EachPrepare() const
    {
        return Each([](KVSetupAction& action) { return action.Prepare(); });
    }
    std::string EachDoInstall() const
    {
        return Each([](KVSetupAction& action) { return int(action.DoInstall()); });
    }
    std::string EachDoRemove() const
    {
        return Each([](KVSetupAction& action) { return int(action.DoRemove()); });
    }

    std::int32_t Count() const { return m_list.GetCount(); }
    KVSetupAction& At(int index) const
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
        if (!m_fixture.Package().LookupVariable(KVString(name), value) || !value)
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
    template <typename Step>
    std::string Each(Step step) const
    {
        std::string results;
        for (KVPosition position = m_list.GetHeadPosition(); position;)
            results += std::to_string(step(*static_cast<KVSetupAction*>(m_list.GetNext(position))));
        return results;
    }

    ActionFixture& m_fixture;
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

// The message texts, and the run's options with the silent switch as given.
struct MessageRun {
    explicit MessageRun(int silent) : m_options("")
    {
        m_options.SetSilent(silent);
        Set_SetupOptions(&m_options);
    }
    MessageRun(const MessageRun&) = delete;
    ~MessageRun() { Set_SetupOptions(nullptr); }

    MessageTexts m_texts;
    KVSetupOptions m_options;
};

// The text of a variable as the packages of the product being installed see it; "<none>" when there is none.
inline std::string Variable(const char* name)
{
    KVVariable* value = nullptr;
    const KVSetupContext* context = Get_SetupContext();
    KVProductPackage* product = context ? context->GetProduct() : nullptr;
    const KVBool found =
        product ? product->LookupVariable(name, value) : (context ? context->GetVariableValue(name, &value) : KVFalse);
    if (found != KVTrue || !value)
        return "<none>";
    return Text(value->GetText());
}

// Escaped as a text from outside is, so that it evaluates to itself; in the run's variables.
inline void SetText(const char* name, const char* text)
{
    KVString escaped(text);
    EscapeScriptText(escaped);
    Get_SetupContext()->SetVariable(name, new KVStringVariable(escaped));
}

} // namespace testing
