#include "engine/core/setup_context.h"

#include "engine/core/product_package.h"
#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVSetupContext> g_setupContext;

} // namespace

KVSetupContext* Get_SetupContext()
{
    return g_setupContext.Get();
}

void Set_SetupContext(KVSetupContext* context)
{
    g_setupContext.Set(context);
}

KVSetupContext::KVSetupContext()
{
    m_languageTable.Add("EnglishEN");
    m_languageTable.Add("Fran\xE7"
                        "aisFR");
}

KVSetupContext::~KVSetupContext()
{
    delete m_product;
}

void KVSetupContext::SetProduct(KVProductPackage* product)
{
    if (product != m_product)
        delete m_product;
    m_product = product;
}

void KVSetupContext::SetVariable(const KVString& name, KVVariable* value)
{
    m_variables.Set(name, value);
}

KVBool KVSetupContext::GetVariableValue(const KVString& name, KVVariable** value) const
{
    KVVariable* found = nullptr;
    if (name.IsEmpty() || !m_variables.Lookup(name, found))
        return KVFalse;
    if (value)
        *value = found;
    return KVTrue;
}

void KVSetupContext::RemoveVariable(const KVString& name)
{
    m_variables.Remove(name);
}

void KVSetupContext::AddChosenLanguage(const KVString& name)
{
    if (m_chosenLanguages.FindIndex(name) < 0)
        m_chosenLanguages.Add(name);
}

void KVSetupContext::AddOfferedLanguage(const KVString& name, const KVString& code)
{
    if (m_offeredLanguages.FindIndex(name) >= 0)
        return;
    m_offeredLanguages.Add(name);
    m_languageTable.Add(name + code);
}

std::int32_t KVSetupContext::FindLanguageEntry(const KVString& name) const
{
    for (std::int32_t index = 0; index < m_languageTable.GetSize(); ++index) {
        const KVString& entry = m_languageTable.GetData()[index];
        if (entry.GetLength() >= name.GetLength() && entry.NEqual(name, name.GetLength()))
            return index;
    }
    return -1;
}

KVBool KVSetupContext::GetLanguageCode(const KVString& name, KVString& code) const
{
    const std::int32_t index = FindLanguageEntry(name);
    if (index < 0)
        return KVFalse;
    code = m_languageTable.GetAt(index).Right(2);
    return KVTrue;
}

void KVSetupContext::SetLanguageCode(const KVString& name, const KVString& code)
{
    const std::int32_t index = FindLanguageEntry(name);
    if (index < 0)
        m_languageTable.Add(name + code);
    else
        m_languageTable.SetAt(index, name + code);
}
