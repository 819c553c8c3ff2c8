#include "engine/wizard/pages/choice_pages.h"

#include "engine/core/run/package_lists.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/setup_wizards.h"
#include "foundation/core/libraries/language_context.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/text_controls.h"
#include "media/messages/resource_ids.h"

#include <string>

namespace {

constexpr const char* kClientProfile = "AV_CLIENT_PROFILE";
constexpr const char* kDomainWanted = "AV_KVMAIN_KEY";
constexpr const char* kFilesWanted = "AV_KORVEL_LSI";
constexpr const char* kHasSecurity = "HAS SECURITY";
// The security variables that a master installation shares, with the text that the master choice gives them.
constexpr struct {
    const char* name;
    const char* masterText;
} kMasterSecurity[] = {{"KVMAIN_KEY", "Share"}, {"PDAC_LSI", "Local"}, {"SDAC_LSI", "Share"}, {"KORVEL_LSI", "Share"}};
constexpr const char* kDomain = "KVMAIN_KEY";
constexpr const char* kSecurityFiles[] = {"PDAC_LSI", "SDAC_LSI", "KORVEL_LSI"};

constexpr const char* kTextSuffixes[] = {" TITLE",    " TITLE2",    " DIAMOND",   " CHOICE 1", " CHOICE 2",
                                         " CHOICE 3", " EXPLAIN 1", " EXPLAIN 2", " EXPLAIN 3"};

constexpr KVChoiceLayout kWorkstation{IDC_CHOICE_LINE,
                                      {IDC_CHOICE_1, IDC_CHOICE_2, IDC_CHOICE_3},
                                      IDC_CHOICE_EXPLAIN,
                                      {MSG_WORKSTATION_TITLE, MSG_WORKSTATION_SUBTITLE, MSG_WORKSTATION_LINE,
                                       MSG_WORKSTATION_CHOICE_1, MSG_WORKSTATION_CHOICE_2, 0, MSG_WORKSTATION_EXPLAIN_1,
                                       MSG_WORKSTATION_EXPLAIN_2, 0},
                                      "WORKSTATION"};
constexpr KVChoiceLayout kClientProfileLayout{
    IDC_CHOICE_LINE,
    {IDC_CHOICE_1, IDC_CHOICE_2, IDC_CHOICE_3},
    IDC_CHOICE_EXPLAIN,
    {MSG_PROFILE_TITLE, MSG_PROFILE_SUBTITLE, MSG_PROFILE_LINE, MSG_PROFILE_LOCAL, MSG_PROFILE_SHARED, MSG_PROFILE_USER,
     MSG_PROFILE_LOCAL_EXPLAIN, MSG_PROFILE_SHARED_EXPLAIN, MSG_PROFILE_USER_EXPLAIN},
    "WORKSTATION"};
constexpr KVChoiceLayout kSharedMode{IDC_CHOICE_LINE,
                                     {IDC_CHOICE_1, IDC_CHOICE_2, IDC_CHOICE_3},
                                     IDC_CHOICE_EXPLAIN,
                                     {MSG_WORKSTATION_TITLE, MSG_WORKSTATION_SUBTITLE, MSG_WORKSTATION_LINE,
                                      MSG_SHARED_MODE_CHOICE_1, MSG_SHARED_MODE_CHOICE_2, 0, MSG_SHARED_MODE_EXPLAIN_1,
                                      MSG_SHARED_MODE_EXPLAIN_2, 0},
                                     "WORKSTATION"};
constexpr KVChoiceLayout kSetupType{
    IDC_CHOICE_LINE,
    {IDC_SETUP_TYPE_1, IDC_SETUP_TYPE_2, IDC_SETUP_TYPE_3},
    IDC_CHOICE_EXPLAIN,
    {MSG_SETUP_TYPE_TITLE, MSG_SETUP_TYPE_SUBTITLE, MSG_SETUP_TYPE_LINE, MSG_SETUP_TYPE_FULL, MSG_SETUP_TYPE_MINIMAL,
     MSG_SETUP_TYPE_CUSTOM, MSG_SETUP_TYPE_FULL_EXPLAIN, MSG_SETUP_TYPE_MINIMAL_EXPLAIN, MSG_SETUP_TYPE_CUSTOM_EXPLAIN},
    "SETUP"};
constexpr KVChoiceLayout kDomainLayout{IDC_DOMAIN_LINE,
                                       {IDC_DOMAIN_1, IDC_DOMAIN_2, IDC_DOMAIN_3},
                                       IDC_DOMAIN_EXPLAIN,
                                       {MSG_DOMAIN_TITLE, MSG_DOMAIN_SUBTITLE, MSG_DOMAIN_LINE, MSG_DOMAIN_LOCAL,
                                        MSG_DOMAIN_SHARED, 0, MSG_DOMAIN_LOCAL_EXPLAIN, MSG_DOMAIN_SHARED_EXPLAIN, 0},
                                       nullptr};

KVSetupContext& Context()
{
    return *Get_SetupContext();
}

// Exactly "User", letter case included.
bool IsUserText(const char* variable)
{
    KVString text;
    return GetSetupVariable(variable, text) && text.Compare("User") == 0;
}

KVString CurrentLanguage()
{
    const KVLanguageContext* language = Get_LanguageContext();
    return language ? language->GetLongName() : KVString();
}

} // namespace

bool IsShareText(const KVString& text)
{
    return text.CompareNoCase("Share") == 0;
}

KVChoicePage::KVChoicePage(unsigned short pageTemplate, const KVChoiceLayout& layout)
    : KVSetupPage(pageTemplate), m_layout(layout)
{
}

int KVChoicePage::OnInitDialog()
{
    if (!BindText(m_texts[0], IDC_PAGE_TITLE, kTextTitle) ||
        !BindText(m_texts[1], IDC_PAGE_SUBTITLE, kTextExplanation) ||
        !BindText(m_texts[2], m_layout.line, kTextChoiceLine) ||
        !BindText(m_texts[3], m_layout.explanation, kTextExplanation))
        return 0;
    for (int index = 0; index < 3; ++index)
        if (!GetRadioButton(m_radios[index], m_layout.radios[index]))
            return 0;
    SetChoice(InitialChoice());
    return 1;
}

void KVChoicePage::OnEnter(int how)
{
    KVSetupPage::OnEnter(how);
    KVString texts[9];
    for (int index = 0; index < 9; ++index) {
        if (m_layout.variables) {
            const std::string name = std::string(m_layout.variables) + kTextSuffixes[index];
            texts[index] = ProductTextOrMessage(name.c_str(), m_layout.messages[index]);
        } else if (m_layout.messages[index]) {
            texts[index] = GetMessageText(m_layout.messages[index]);
        }
    }
    for (int index = 0; index < 3; ++index) {
        m_texts[index]->SetText(texts[index]);
        m_radios[index]->SetText(texts[3 + index]);
        m_explanations[index] = texts[6 + index];
    }
    const bool second = OffersSecondChoice(), third = !texts[5].IsEmpty();
    if ((!second && GetChoice() == 2) || (!third && GetChoice() == 3))
        SetChoice(1);
    if (!second)
        m_radios[1]->Show(0);
    if (!third)
        m_radios[2]->Show(0);
    Flow({m_texts[0], m_texts[1], m_texts[2], m_radios[0], second ? m_radios[1] : nullptr,
          third ? m_radios[2] : nullptr, m_texts[3]});
    ShowExplanation();
}

int KVChoicePage::Notify(KVControlNotification* notification)
{
    if (notification->GetCode() == kRadioClicked)
        for (KVRadioButton* radio : m_radios)
            if (notification->GetControlId() == radio->GetItemId())
                ShowExplanation();
    return 1;
}

int KVChoicePage::GetChoice() const
{
    if (m_radios[0] && m_radios[0]->GetCheck())
        return 1;
    if (m_radios[1] && m_radios[1]->GetCheck())
        return 2;
    return 3;
}

void KVChoicePage::SetChoice(int choice)
{
    for (int index = 0; index < 3; ++index)
        m_radios[index]->SetCheck(index + 1 == choice ? 1 : 0);
}

void KVChoicePage::ShowExplanation()
{
    m_texts[3]->SetText(m_explanations[GetChoice() - 1]);
}

KVWorkstationPage::KVWorkstationPage() : KVChoicePage(DLG_PAGE_CHOICE, kWorkstation) {}

KVWorkstationPage::KVWorkstationPage(const KVChoiceLayout& layout) : KVChoicePage(DLG_PAGE_CHOICE, layout) {}

int KVWorkstationPage::InitialChoice()
{
    return Context().IsMaster() ? 2 : 1;
}

int KVWorkstationPage::CanGoNext()
{
    KVSetupContext& context = Context();
    const bool master = GetChoice() == 2;
    context.SetMaster(master ? 1 : 0);
    const KVSetupPages& pages = GetSetupWizard()->GetPages();
    if (master) {
        if (pages.clientProfile)
            SetNextPage(pages.clientProfile);
        if (!m_saved.taken) {
            m_saved.taken = true;
            for (int index = 0; index < 4; ++index)
                m_saved.defined[index] = GetSetupVariable(kMasterSecurity[index].name, m_saved.texts[index]);
        }
        for (const auto& variable : kMasterSecurity)
            SetDefinedVariable(variable.name, variable.masterText);
        KVArrayKVString& offered = context.GetOfferedLanguages();
        for (int index = 0; index < offered.GetSize(); ++index)
            context.AddChosenLanguage(offered[index]);
        return 1;
    }
    if (pages.setupProfile)
        SetNextPage(pages.setupProfile);
    // A standalone installation keeps the security locations that it had before the master choice.
    if (m_saved.taken) {
        for (int index = 0; index < 4; ++index)
            if (m_saved.defined[index])
                SetDefinedVariable(kMasterSecurity[index].name, m_saved.texts[index]);
        m_saved = Saved();
    }
    context.GetChosenLanguages().RemoveAll();
    context.AddChosenLanguage(CurrentLanguage());
    return 1;
}

KVClientProfilePage::KVClientProfilePage() : KVWorkstationPage(kClientProfileLayout) {}

int KVClientProfilePage::InitialChoice()
{
    KVString profile;
    if (!GetSetupVariable(kClientProfile, profile))
        return 1;
    if (IsShareText(profile))
        return 2;
    return profile.CompareNoCase("User") == 0 ? 3 : 1;
}

int KVClientProfilePage::CanGoNext()
{
    static constexpr const char* texts[] = {"Local", "Share", "User"};
    SetDefinedVariable(kClientProfile, texts[GetChoice() - 1]);
    return 1;
}

KVSharedModePage::KVSharedModePage() : KVWorkstationPage(kSharedMode) {}

int KVSharedModePage::InitialChoice()
{
    return Context().IsShared() ? 2 : 1;
}

int KVSharedModePage::CanGoNext()
{
    Context().SetShared(GetChoice() == 2 ? 1 : 0);
    return 1;
}

KVSetupProfilePage::KVSetupProfilePage() : KVChoicePage(DLG_PAGE_SETUP_TYPE, kSetupType) {}

int KVSetupProfilePage::InitialChoice()
{
    if (Context().IsFullSetup())
        return 1;
    return Context().IsMinimalSetup() ? 2 : 3;
}

bool KVSetupProfilePage::OffersSecondChoice()
{
    return !Context().IsShared();
}

int KVSetupProfilePage::CanGoNext()
{
    KVSetupContext& context = Context();
    const int choice = GetChoice();
    context.SetFullSetup(choice == 1 ? 1 : 0);
    context.SetMinimalSetup(choice == 2 ? 1 : 0);

    KVRouteChoice route;
    route.master = context.IsMaster() != 0;
    route.custom = choice == 3;
    if (!route.master && route.custom) {
        route.securityDomain = IsUserText(kDomainWanted);
        route.securityFiles = IsUserText(kFilesWanted);
        KVString hasSecurity;
        if (GetProductText(kHasSecurity, hasSecurity) && (hasSecurity[0] == 'n' || hasSecurity[0] == 'N'))
            route.securityDomain = route.securityFiles = false;
    }
    const KVSetupWizardBase* wizard = GetSetupWizard();
    const std::vector<KVRoutePage> pages = RouteAfterSetupType(route, wizard->GetPages());
    KVWizardPage* before = this;
    for (KVRoutePage kind : pages) {
        KVWizardPage* page = wizard->GetRoutePage(kind);
        before->SetNextPage(page);
        before = page;
    }
    before->SetLastPage(1);
    if (choice != 3)
        SelectPackagesForInstall();
    return 1;
}

KVSecurityDomainPage::KVSecurityDomainPage() : KVChoicePage(DLG_PAGE_DOMAIN, kDomainLayout) {}

int KVSecurityDomainPage::InitialChoice()
{
    KVString text;
    return GetSetupVariable(kDomain, text) && IsShareText(text) ? 2 : 1;
}

int KVSecurityDomainPage::CanGoNext()
{
    SetDefinedVariable(kDomain, GetChoice() == 2 ? "Share" : "Local");
    return 1;
}

KVSecurityFilesPage::KVSecurityFilesPage() : KVSetupPage(DLG_PAGE_SECURITY_FILES) {}

int KVSecurityFilesPage::OnInitDialog()
{
    static constexpr unsigned short choices[] = {IDC_SECURITY_FILES_ALL_LOCAL, IDC_SECURITY_FILES_ALL_SHARED,
                                                 IDC_SECURITY_FILES_EACH, IDC_SECURITY_FILES_FOURTH};
    static constexpr int choiceTexts[] = {MSG_SECURITY_FILES_ALL_LOCAL, MSG_SECURITY_FILES_ALL_SHARED,
                                          MSG_SECURITY_FILES_EACH};
    static constexpr struct {
        unsigned short label, shared, local;
        int text;
    } rows[] = {{IDC_SECURITY_FILES_PERSONAL, IDC_SECURITY_FILES_PERSONAL_SHARED, IDC_SECURITY_FILES_PERSONAL_LOCAL,
                 MSG_SECURITY_FILES_PERSONAL_ACCOUNT},
                {IDC_SECURITY_FILES_ACCOUNT, IDC_SECURITY_FILES_ACCOUNT_SHARED, IDC_SECURITY_FILES_ACCOUNT_LOCAL,
                 MSG_SECURITY_FILES_SHARED_ACCOUNT},
                {IDC_SECURITY_FILES_KORVEL, IDC_SECURITY_FILES_KORVEL_SHARED, IDC_SECURITY_FILES_KORVEL_LOCAL,
                 MSG_SECURITY_FILES_KORVEL}};
    if (!BindText(m_texts[0], IDC_PAGE_TITLE, kTextTitle, MSG_SECURITY_FILES_TITLE) ||
        !BindText(m_texts[1], IDC_PAGE_SUBTITLE, kTextExplanation, MSG_SECURITY_FILES_SUBTITLE) ||
        !BindText(m_texts[2], IDC_SECURITY_FILES_LINE, kTextChoiceLine, MSG_SECURITY_FILES_LINE) ||
        !BindText(m_texts[3], IDC_SECURITY_FILES_EXPLAIN, kTextExplanation))
        return 0;
    for (int index = 0; index < 4; ++index)
        if (!GetRadioButton(m_choices[index], choices[index], index < 3 ? choiceTexts[index] : 0))
            return 0;
    m_choices[3]->Show(0);
    m_explanations[AllLocal] = GetMessageText(MSG_SECURITY_FILES_ALL_LOCAL_EXPLAIN);
    m_explanations[AllShared] = GetMessageText(MSG_SECURITY_FILES_ALL_SHARED_EXPLAIN);
    m_explanations[EachFile] = GetMessageText(MSG_SECURITY_FILES_EACH_EXPLAIN);
    int sharedCount = 0;
    for (int index = 0; index < 3; ++index) {
        if (!BindText(m_labels[index], rows[index].label, kTextExplanation, rows[index].text) ||
            !GetRadioButton(m_shared[index], rows[index].shared, MSG_LOCATION_SHARED) ||
            !GetRadioButton(m_local[index], rows[index].local, MSG_LOCATION_LOCAL))
            return 0;
        KVString text;
        const bool shared = GetSetupVariable(kSecurityFiles[index], text) && IsShareText(text);
        sharedCount += shared ? 1 : 0;
        m_shared[index]->SetCheck(shared ? 1 : 0);
        m_local[index]->SetCheck(shared ? 0 : 1);
    }
    const Choice choice = sharedCount == 3 ? AllShared : sharedCount == 0 ? AllLocal : EachFile;
    for (int index = 0; index < 3; ++index)
        m_choices[index]->SetCheck(index == choice ? 1 : 0);
    return 1;
}

void KVSecurityFilesPage::OnEnter(int how)
{
    KVSetupPage::OnEnter(how);
    ShowChoice();
}

KVSecurityFilesPage::Choice KVSecurityFilesPage::GetChoice() const
{
    if (m_choices[AllShared]->GetCheck())
        return AllShared;
    return m_choices[EachFile]->GetCheck() ? EachFile : AllLocal;
}

void KVSecurityFilesPage::ShowChoice()
{
    const Choice choice = GetChoice();
    // The explanation takes the height of its text, so the rows under it are laid out again after it changed.
    m_texts[3]->SetText(m_explanations[choice]);
    Flow({m_texts[0], m_texts[1], m_texts[2], m_choices[0], m_choices[1], m_choices[2], m_texts[3], m_labels[0],
          m_labels[1], m_labels[2]});
    for (int index = 0; index < 3; ++index) {
        Align(1, m_labels[index], m_shared[index]);
        Align(1, m_labels[index], m_local[index]);
        m_labels[index]->Show(choice == EachFile);
        m_shared[index]->Show(choice == EachFile);
        m_local[index]->Show(choice == EachFile);
    }
}

int KVSecurityFilesPage::Notify(KVControlNotification* notification)
{
    if (notification->GetCode() == kRadioClicked)
        for (int index = 0; index < 3; ++index)
            if (notification->GetControlId() == m_choices[index]->GetItemId())
                ShowChoice();
    return 1;
}

int KVSecurityFilesPage::CanGoNext()
{
    const Choice choice = GetChoice();
    for (int index = 0; index < 3; ++index) {
        const bool shared = choice == EachFile ? m_shared[index]->GetCheck() != 0 : choice == AllShared;
        SetDefinedVariable(kSecurityFiles[index], shared ? "Share" : "Local");
    }
    return 1;
}
