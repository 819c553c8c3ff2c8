#include "engine/core/variables/script_scope.h"

#include "engine/core/variables/variable_set.h"
#include "foundation/core/libraries/resource_module.h"

#include <algorithm>
#include <optional>
#include <vector>

// The names whose texts are being evaluated, innermost last. A reference back to one of them would never end, and
// one beyond the depth limit or the budget of one evaluation could take for ever; such a reference adds nothing.
class KVReferenceStack {
public:
    static constexpr std::size_t kDepthLimit = 32;
    static constexpr unsigned long kBudget = 65536;

    bool Enter(const KVString& name)
    {
        const KVString key = KVVariableSet::Normalised(name);
        if (m_names.size() >= kDepthLimit || m_entered == kBudget)
            return false;
        ++m_entered;
        for (const KVString& open : m_names) {
            if (open == key)
                return false;
        }
        m_names.push_back(key);
        return true;
    }
    void Leave() { m_names.pop_back(); }

private:
    std::vector<KVString> m_names;
    unsigned long m_entered = 0;
};

namespace {

// The message number of a reference: MES, then a decimal number up to 65535, blanks around it allowed.
std::optional<unsigned short> MessageNumber(const KVString& name)
{
    if (name.GetLength() < 3 || !name.NEqual("MES", 3))
        return std::nullopt;
    const char* text = static_cast<const char*>(name) + 3;
    const char* end = static_cast<const char*>(name) + name.GetLength();
    while (text < end && *text == ' ')
        ++text;
    while (end > text && end[-1] == ' ')
        --end;
    if (text == end)
        return std::nullopt;
    unsigned long number = 0;
    for (; text < end; ++text) {
        if (*text < '0' || *text > '9')
            return std::nullopt;
        number = number * 10 + static_cast<unsigned long>(*text - '0');
        if (number > 65535)
            return std::nullopt;
    }
    return static_cast<unsigned short>(number);
}

void Append(std::string& out, const KVString& text)
{
    out.append(static_cast<const char*>(text), text.GetLength());
}

} // namespace

KVString KVScriptScope::GetMessage(unsigned short number)
{
    return LoadResourceString(number);
}

KVString& KVScriptScope::Evaluate(const KVString& text, KVString& out)
{
    out.Empty();
    KVReferenceStack stack;
    std::string evaluated;
    EvaluateInto(text, evaluated, stack);
    evaluated.resize(std::min<std::size_t>(evaluated.size(), KVString::MaxLength));
    if (!evaluated.empty())
        out = KVString(evaluated.data(), static_cast<unsigned short>(evaluated.size()));
    return out;
}

void KVScriptScope::EvaluateInto(const KVString& text, std::string& out, KVReferenceStack& stack)
{
    const unsigned short length = text.GetLength();
    for (unsigned short i = 0; i < length && out.size() < KVString::MaxLength; ++i) {
        const char ch = text[i];
        if (ch == '\\') {
            // A backslash at the very end escapes nothing and is dropped.
            if (++i == length)
                break;
            switch (const char next = text[i]) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                out += next;
                break;
            }
            continue;
        }
        if (ch != '$') {
            out += ch;
            continue;
        }
        unsigned short close = i + 1;
        while (close < length && text[close] != '$')
            ++close;
        if (close == length) {
            out += ch;
            continue;
        }
        const KVString name = text.Mid(static_cast<unsigned short>(i + 1), static_cast<unsigned short>(close - i - 1));
        i = close;
        if (const std::optional<unsigned short> number = MessageNumber(name)) {
            Append(out, GetMessage(*number));
            continue;
        }
        KVVariable* value = nullptr;
        if (LookupVariable(name, value) && value) {
            if (value->GetKind() != KVVariableText) {
                Append(out, value->GetText());
            } else if (stack.Enter(name)) {
                EvaluateInto(value->GetText(), out, stack);
                stack.Leave();
            }
            continue;
        }
        if (const KVString* found = FindText(name)) {
            // A copy: evaluating may change what the scope keeps.
            const KVString foundText = *found;
            if (stack.Enter(name)) {
                EvaluateInto(foundText, out, stack);
                stack.Leave();
            }
        }
    }
}

void EscapeScriptText(KVString& text)
{
    text.Replace("\\", "\\\\");
    text.Replace("$", "\\$");
}
