#include "engine/core/variables/script_scope.h"
#include "engine/core/variables/variable_set.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <map>
#include <string>

namespace {

// A scope over one variable set and a table of texts for names that are no variables.
class TestScope : public KVScriptScope {
public:
    KVBool GetText(const KVString& name, KVString& text) override
    {
        const KVString* found = FindText(name);
        if (found)
            text = *found;
        return found ? KVTrue : KVFalse;
    }
    const KVString* FindText(const KVString& name) override
    {
        const auto found = m_texts.find(std::string(name));
        return found == m_texts.end() ? nullptr : &found->second;
    }
    KVBool LookupVariable(const KVString& name, KVVariable*& value) override
    {
        return name.IsEmpty() ? KVFalse : m_variables.Lookup(name, value);
    }

    std::string Evaluated(const char* text)
    {
        KVString out("left over");
        return std::string(Evaluate(text, out));
    }

    KVVariableSet m_variables;
    std::map<std::string, KVString> m_texts;
};

} // namespace

TEST_CASE("escapes, references and texts evaluate in one pass")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    TestScope scope;
    scope.m_variables.Set("X", new KVStringVariable("$Y$"));
    scope.m_variables.Set("Y", new KVStringVariable("y"));
    scope.m_variables.Set("MESSAGE", new KVStringVariable("variable"));
    scope.m_variables.Set("ESCAPED", new KVStringVariable("\\$Y\\$"));
    scope.m_variables.Set("DIR", new KVDirectoryVariable(Get_FileSystem()->CreateKVDirectoryFromPath(
                                     KVString((scratch.Path() + "\\$Y$").c_str()), 1)));
    scope.m_texts["NAMED"] = "[$Y$]";
    scope.m_texts["lower"] = "found by its own case";

    const std::string directory = scratch.Path() + "\\$Y$";
    const struct {
        const char* text;
        std::string evaluated;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"\\$", "$"},
        {"a\\\\b", "a\\b"},
        {"\\x\\n\\r\\t", "x\n\r\t"},
        {"ends in \\", "ends in "},
        {"one $ only", "one $ only"},
        {"a$$b", "ab"},
        {"[$X$]", "[y]"},
        {"[$x$]", "[y]"},
        {"$ESCAPED$", "$Y$"},
        {"$DIR$", directory},
        {"$NAMED$", "[y]"},
        {"$lower$", "found by its own case"},
        {"$LOWER$", ""},
        {"$UNKNOWN$!", "!"},
        {"$MESSAGE$", "variable"},
        {"$Mes4500$", ""},
        {"$MES70000$", ""},
    };
    for (const auto& [text, evaluated] : cases) {
        CAPTURE(text);
        CHECK(scope.Evaluated(text) == evaluated);
    }
}

TEST_CASE("a message reference is MES and a number, and its text is not evaluated")
{
    const testing::StartedLibrary library;
    KVResourceModule* module = OpenResourceModule("kvimsgen");
    REQUIRE(module);
    Set_ResourceModule(module);
    TestScope scope;
    scope.m_variables.Set("MES4500", new KVStringVariable("not a message"));
    scope.m_variables.Set("MESSAGE", new KVStringVariable("$MES4500$"));

    const struct {
        const char *text, *evaluated;
    } cases[] = {
        {"$MES4500$", "English"}, {"$MES 4500 $", "English"},
        {"$MESSAGE$", "English"}, {"$Mes4500$", "not a message"},
        {"$MES45x$", ""},         {"$MES$", ""},
        {"$MES65536$", ""},       {"<$MES4500$>", "<English>"},
    };
    for (const auto& [text, evaluated] : cases) {
        CAPTURE(text);
        CHECK(scope.Evaluated(text) == evaluated);
    }
    Set_ResourceModule(nullptr);
    delete module;
}

TEST_CASE("references that lead back to themselves end")
{
    TestScope scope;
    scope.m_variables.Set("SELF", new KVStringVariable("<$SELF$>"));
    scope.m_variables.Set("A", new KVStringVariable("a$B$"));
    scope.m_variables.Set("B", new KVStringVariable("b$A$"));
    scope.m_texts["LOOP"] = "$LOOP$.";
    // Each level refers twice to the next: without a budget this would take for ever.
    for (int level = 0; level < 40; ++level) {
        const std::string next = "$L" + std::to_string(level + 1) + "$";
        scope.m_variables.Set(("L" + std::to_string(level)).c_str(), new KVStringVariable((next + next).c_str()));
    }

    CHECK(scope.Evaluated("$SELF$") == "<>");
    CHECK(scope.Evaluated("$A$|$A$") == "ab|ab");
    CHECK(scope.Evaluated("$LOOP$") == ".");
    CHECK(scope.Evaluated("$L0$").empty());
}

TEST_CASE("an escaped outside text evaluates back to itself")
{
    TestScope scope;
    scope.m_variables.Set("Y", new KVStringVariable("y"));
    for (const char* text :
         {"", "C:\\Program Files\\", "$Y$", "\\$Y\\$", "a$$b", "\\\\server\\share", "$MES4500$", "100 $ and \\n"}) {
        CAPTURE(text);
        KVString escaped(text);
        EscapeScriptText(escaped);
        CHECK(scope.Evaluated(escaped) == text);
    }
}
