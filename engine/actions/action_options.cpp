#include "engine/actions/action_options.h"

#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_writer.h"

namespace {

constexpr KVKeywordCode kDefaultKeywords[KVActionOptions::Count] = {
    KVKeyDefaultError,  KVKeyDefaultInstall, KVKeyDefaultDesinstall, KVKeyDefaultShare,
    KVKeyDefaultMaster, KVKeyDefaultFull,    KVKeyDefaultMinimal,
};

const char* RunModeText(std::int32_t mode)
{
    return mode == KVRunAlways ? "B" : mode == KVRunOnlyWhen ? "Y" : "N";
}

} // namespace

KVActionOptions& KVActionOptions::operator=(const KVActionOptions& other)
{
    Assign(other);
    return *this;
}

void KVActionOptions::Set(Option option, std::int32_t value)
{
    m_values[option] = value;
    m_present[option] = true;
}

void KVActionOptions::Reset()
{
    for (int option = 0; option < Count; ++option) {
        m_values[option] = 0;
        m_present[option] = false;
    }
}

void KVActionOptions::Assign(const KVActionOptions& other)
{
    Reset();
    for (int option = 0; option < Count; ++option) {
        if (other.m_present[option])
            Set(static_cast<Option>(option), other.m_values[option]);
    }
}

void KVActionOptions::WriteAttributes(KVScriptWriter& writer) const
{
    // In the order the package keywords have always been written.
    constexpr Option order[] = {Install, Remove, Error, Full, Minimal, Master, Share};
    for (const Option option : order) {
        if (!m_present[option])
            continue;
        if (IsRunMode(option))
            writer.WriteTextKeyword(kDefaultKeywords[option], RunModeText(m_values[option]));
        else
            writer.WriteYesNoKeyword(kDefaultKeywords[option], m_values[option] != 0 ? KVTrue : KVFalse);
    }
}

std::int32_t ParseYesNo(const char* text)
{
    if (!text)
        return KVRunAlways;
    if (text[0] == 'Y' || text[0] == 'y')
        return KVRunOnlyWhen;
    if (text[0] == 'N' || text[0] == 'n')
        return KVRunOnlyWhenNot;
    return KVRunAlways;
}

std::int32_t ParseYes(const char* text)
{
    return text && (text[0] == 'Y' || text[0] == 'y') ? 1 : 0;
}
