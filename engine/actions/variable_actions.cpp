#include "engine/actions/variable_actions.h"

#include "engine/core/package.h"
#include "engine/core/product_package.h"
#include "engine/core/setup_context.h"

#include <cstdint>

namespace {

KVString Evaluated(KVPackage* package, const KVString& text)
{
    KVString out;
    return package ? package->Evaluate(text, out) : text;
}

// A text that is no number is 0.
std::int32_t NumberOf(const KVString& text)
{
    long value = 0;
    return text.GetNumber(value) == 1 ? static_cast<std::int32_t>(value) : 0;
}

std::int32_t Compute(std::int32_t a, const KVString& op, std::int32_t b)
{
    // Unsigned arithmetic wraps where signed would overflow.
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    if (op == "-")
        return static_cast<std::int32_t>(ua - ub);
    if (op == "*")
        return static_cast<std::int32_t>(ua * ub);
    if (op == "/") {
        if (b == 0)
            return a;
        if (b == -1)
            return static_cast<std::int32_t>(0u - ua);
        return a / b;
    }
    return static_cast<std::int32_t>(ua + ub);
}

} // namespace

KVSuccess KVSetAction::Execute()
{
    KVString text;
    for (std::int32_t index = 1; index < m_arguments.GetSize(); ++index)
        text += Evaluated(m_package, m_arguments.GetAt(index));
    KVSuccess result = 1;
    StoreValue(result, text);
    return result;
}

void KVSetAction::StoreValue(KVSuccess&, const KVString& text)
{
    if (m_package)
        m_package->SetVariable(Argument(0), new KVStringVariable(text));
}

void KVSetGAction::StoreValue(KVSuccess&, const KVString& text)
{
    if (KVSetupContext* context = Get_SetupContext())
        context->SetVariable(Argument(0), new KVStringVariable(text));
}

void KVSetPAction::StoreValue(KVSuccess&, const KVString& text)
{
    const KVSetupContext* context = Get_SetupContext();
    if (KVProductPackage* product = context ? context->GetProduct() : nullptr)
        product->SetHeaderVariable(Argument(0), new KVStringVariable(text));
}

KVSuccess KVSetNumAction::Execute()
{
    std::int32_t result = NumberOf(Evaluated(m_package, Argument(1)));
    if (m_arguments.GetSize() > 2)
        result = Compute(result, Evaluated(m_package, Argument(2)), NumberOf(Evaluated(m_package, Argument(3))));
    KVString text;
    text.SetNumber(static_cast<long>(result));
    if (m_package)
        m_package->SetVariable(Argument(0), new KVStringVariable(text));
    return 1;
}

KVSuccess KVSubstringAction::Execute()
{
    if (!m_package)
        return 1;
    const KVString text = Evaluated(m_package, Argument(Text));
    const KVString separator = Evaluated(m_package, Argument(Separator));
    const KVString flag = Argument(First);
    const bool first = m_arguments.GetSize() <= First || (!flag.IsEmpty() && (flag[0] == 'Y' || flag[0] == 'y'));

    // Double-byte aware: the hit and the character after it come from the string's own iterator.
    const char* hit = nullptr;
    const char* after = nullptr;
    if (!separator.IsEmpty()) {
        KVStringIterator iterator = text.GetStartIterator();
        while (text.Search(iterator, separator) == 1) {
            hit = iterator.GetPosition();
            ++iterator;
            after = iterator.GetPosition();
            if (first)
                break;
        }
    }
    const char* start = text;
    if (!hit) {
        KVString whole = text;
        EscapeScriptText(whole);
        m_package->SetVariable(Argument(Left), new KVStringVariable(whole));
        m_package->SetVariable(Argument(Right), nullptr);
        return 1;
    }
    KVString left = text.Left(static_cast<unsigned short>(hit - start));
    KVString right = text.Mid(static_cast<unsigned short>(after - start));
    EscapeScriptText(left);
    EscapeScriptText(right);
    m_package->SetVariable(Argument(Left), new KVStringVariable(left));
    m_package->SetVariable(Argument(Right), new KVStringVariable(right));
    return 1;
}

KVSuccess KVUnsetAction::Execute()
{
    const KVString name = Argument(0);
    KVProductPackage* product = m_package ? m_package->GetOwner() : nullptr;
    if (!product && m_package)
        product = dynamic_cast<KVProductPackage*>(m_package);
    KVVariable* found = nullptr;
    if (product && product->GetVariables().Lookup(name, found)) {
        product->GetVariables().Set(name, nullptr);
        return 1;
    }
    if (KVSetupContext* context = Get_SetupContext()) {
        if (context->GetVariableValue(KVVariableSet::Normalised(name), &found))
            context->SetVariable(name, nullptr);
    }
    return 1;
}

KVSuccess KVAbortAction::Execute()
{
    SetRunAborted(true);
    return 0;
}
