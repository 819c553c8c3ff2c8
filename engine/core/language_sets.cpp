/*
 * Keeps the language record of an installation in the configuration tree. Saving starts with a
 * removal, then reopens the settings section and writes the run's language into it, plus one
 * sub-section for each chosen language that passes the offer test. Both directions take the chosen
 * languages from the setup context, and removal works from the leaves upwards. Results of single
 * writes and removals are dropped, so a field that fails does not stop the rest.
 */
#include "engine/core/language_sets.h"

#include "config/common/configuration_names.h"
#include "config/common/registery_section.h"
#include "config/common/root_accessors.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "foundation/core/containers/list.h"

namespace {

void WriteLanguage(KVRegisterySection& section, const KVString& language)
{
    // Without a setup context the code stays empty, and the entry gets the id 0 and an empty short
    // name.
    KVString code;
    if (const KVSetupContext* context = Get_SetupContext())
        static_cast<void>(context->GetLanguageCode(language, code));
    static_cast<void>(section.SetLongValue(lpLangIDField, LanguageIdOf(code)));
    static_cast<void>(section.SetStringValue(lpShortNameField, code));
}

} // namespace

unsigned long LanguageIdOf(const KVString& code)
{
    // A one-letter code reads its terminating NUL as the second letter.
    if (code.IsEmpty())
        return 0;
    // Bytes are read as unsigned so that a letter above 127 cannot turn negative in the sum. "FR"
    // gives 70 * 256 + 82 = 18002.
    const auto* text = reinterpret_cast<const unsigned char*>(static_cast<const char*>(code));
    return text[0] * 256ul + text[1];
}

bool OpenLanguageSettings(KVRegisterySection& section, int preferences)
{
    KVRegisterySection root;
    if (preferences == 1) {
        root = KVPrf_GetRootSection();
    } else {
        if (!Get_ConfigRoot())
            return false;
        root = *Get_ConfigRoot();
    }
    if (root.IsNull())
        return false;
    KVRegisterySection general = root.CreateSubSection(lpGeneralSection);
    if (general.IsNull())
        return false;
    section = general.CreateSubSection(lpLangSetSection);
    return !section.IsNull();
}

void SaveLanguageSets(const KVListLPKVFirst* packages)
{
    SaveLanguageSets(packages, PackagesOfferLanguage);
}

void SaveLanguageSets(const KVListLPKVFirst* packages, KVLanguageOfferTest offers)
{
    // Must come before the section is opened: the removal drops the whole settings section, so one
    // opened earlier would refer to a removed entry.
    RemoveLanguageSets();
    KVSetupContext* context = Get_SetupContext();
    KVRegisterySection settings;
    if (!context || !OpenLanguageSettings(settings, 0))
        return;
    const KVArrayKVString& chosen = context->GetChosenLanguages();
    for (std::int32_t index = 0; index < chosen.GetSize(); ++index) {
        const KVString& language = chosen.GetData()[index];
        KVString missing;
        // A null package list or a null test filters nothing, and each chosen language is
        // recorded.
        if (packages && offers && !offers(*packages, language, missing))
            continue;
        KVRegisterySection entry = settings.CreateSubSection(language);
        if (!entry.IsNull())
            WriteLanguage(entry, language);
    }
    WriteLanguage(settings, context->GetLanguage());
    // Only the run's own language needs its long name as a field; the others carry it as the name
    // of their sub-section.
    static_cast<void>(settings.SetStringValue(lpLongNameField, context->GetLanguage()));
}

void RemoveLanguageSets()
{
    const KVRegisterySection* root = Get_ConfigRoot();
    if (!root || root->IsNull())
        return;
    KVRegisterySection general = root->GetSubSection(lpGeneralSection);
    if (general.IsNull())
        return;
    KVRegisterySection settings = general.GetSubSection(lpLangSetSection);
    if (settings.IsNull())
        return;
    if (KVSetupContext* context = Get_SetupContext()) {
        const KVArrayKVString& chosen = context->GetChosenLanguages();
        for (std::int32_t index = 0; index < chosen.GetSize(); ++index) {
            const KVString& language = chosen.GetData()[index];
            KVRegisterySection entry = settings.GetSubSection(language);
            if (entry.IsNull())
                continue;
            static_cast<void>(entry.RemoveField(lpLangIDField));
            static_cast<void>(entry.RemoveField(lpShortNameField));
            static_cast<void>(settings.RemoveSubSection(language));
        }
    }
    static_cast<void>(settings.RemoveField(lpLangIDField));
    static_cast<void>(settings.RemoveField(lpShortNameField));
    static_cast<void>(settings.RemoveField(lpLongNameField));
    static_cast<void>(general.RemoveSubSection(lpLangSetSection));
    // The general section is shared with other settings, so it goes only once it holds neither
    // fields nor sub-sections.
    if (general.GetNbField() == 0 && general.GetNbSubSection() == 0) {
        KVRegisterySection top = *root;
        static_cast<void>(top.RemoveSubSection(lpGeneralSection));
    }
}
