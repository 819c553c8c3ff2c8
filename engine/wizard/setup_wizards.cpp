/*
 * Each Run creates its pages through Make, which records ownership in one list and a typed pointer
 * in m_pages, then shows the wizard and deletes the pages. RouteAfterSetupType tests those typed
 * pointers, so the pages that a Run makes also limit the route. GoNext and GoBack keep the step
 * count in line with the moves that succeed. KVSetupWizard puts the question of KeepWizardOpen in
 * front of Cancel, and KVMasterWizard inherits this; KVUpdateWizard does not.
 */
#include "engine/wizard/setup_wizards.h"

#include "engine/core/setup_context.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/pages/choice_pages.h"
#include "engine/wizard/pages/components_page.h"
#include "engine/wizard/pages/directory_pages.h"
#include "engine/wizard/pages/intro_pages.h"
#include "engine/wizard/pages/setup_page.h"
#include "engine/wizard/pages/summary_page.h"
#include "gui/controls/control.h"
#include "media/messages/resource_ids.h"

namespace {

constexpr const char* kClientProfileVariable = "AV_CLIENT_PROFILE";

} // namespace

// Lists the wanted pages first, then drops those without a pointer and keeps the order. A custom
// choice with only securityFiles gives SecurityFiles, Directory, Components; one that is both
// master and custom gives Directory, SharedDirectory, Components, because the security flags count
// only for a custom choice that is not master.
std::vector<KVRoutePage> RouteAfterSetupType(const KVRouteChoice& choice, const KVSetupPages& pages)
{
    std::vector<KVRoutePage> wanted;
    if (choice.master) {
        wanted = {KVRoutePage::Directory, KVRoutePage::SharedDirectory};
    } else if (choice.custom) {
        if (choice.securityDomain)
            wanted.push_back(KVRoutePage::SecurityDomain);
        if (choice.securityFiles)
            wanted.push_back(KVRoutePage::SecurityFiles);
        wanted.push_back(KVRoutePage::Directory);
    } else {
        wanted = {KVRoutePage::Directory};
    }
    if (choice.custom)
        wanted.push_back(KVRoutePage::Components);

    const auto present = [&pages](KVRoutePage page) {
        switch (page) {
        case KVRoutePage::SecurityDomain:
            return pages.securityDomain != nullptr;
        case KVRoutePage::SecurityFiles:
            return pages.securityFiles != nullptr;
        case KVRoutePage::Directory:
            return pages.directory != nullptr;
        case KVRoutePage::SharedDirectory:
            return pages.sharedDirectory != nullptr;
        case KVRoutePage::Components:
            return pages.components != nullptr;
        }
        return false;
    };
    std::vector<KVRoutePage> route;
    for (KVRoutePage page : wanted)
        if (present(page))
            route.push_back(page);
    return route;
}

bool KeepWizardOpen()
{
    // After a commit the answer is false without a question; without a context the question is
    // still asked.
    const KVSetupContext* context = Get_SetupContext();
    if (context && context->IsCommitted())
        return false;
    return AskYesNoByNumber(MSG_WIZARD_CANCEL_QUESTION, MSG_GO_ON, MSG_QUIT_WIZARD);
}

KVSetupWizardBase::KVSetupWizardBase() : KVWizardDialog(KVString()) {}

KVWizardPage* KVSetupWizardBase::GetRoutePage(KVRoutePage page) const
{
    switch (page) {
    case KVRoutePage::SecurityDomain:
        return m_pages.securityDomain;
    case KVRoutePage::SecurityFiles:
        return m_pages.securityFiles;
    case KVRoutePage::Directory:
        return m_pages.directory;
    case KVRoutePage::SharedDirectory:
        return m_pages.sharedDirectory;
    case KVRoutePage::Components:
        return m_pages.components;
    }
    return nullptr;
}

int KVSetupWizardBase::GoNext()
{
    // Counted before the move, so that code run during it reads the new step; a refused move takes
    // the count back.
    ++m_step;
    const int moved = KVWizardDialog::GoNext();
    if (!moved)
        --m_step;
    return moved;
}

int KVSetupWizardBase::GoBack()
{
    --m_step;
    const int moved = KVWizardDialog::GoBack();
    if (!moved)
        ++m_step;
    return moved;
}

template <typename Page>
Page* KVSetupWizardBase::Make(Page*& slot, unsigned short sideImage)
{
    Page* page = new Page;
    if (!page)
        return nullptr;
    // Owned before AddPage, so that DeletePages also frees a page that was refused. The slot is
    // filled only on success; left null, it makes the route pass the page over.
    m_owned.push_back(page);
    if (!AddPage(page, sideImage))
        return nullptr;
    slot = page;
    return page;
}

void KVSetupWizardBase::DeletePages()
{
    for (KVWizardPage* page : m_owned)
        delete page;
    m_owned.clear();
    // The typed pointers are reset as well, since they would otherwise point to deleted pages.
    m_pages = KVSetupPages();
}

short KVSetupWizardBase::RunAndDelete()
{
    const short result = KVWizardDialog::Run();
    DeletePages();
    return result;
}

short KVSetupWizard::Run()
{
    Make(m_pages.intro, BMP_WIZARD_SIDE);
    Make(m_pages.userInfo, BMP_WIZARD_SIDE);
    Make(m_pages.workstation, BMP_WIZARD_SIDE);
    Make(m_pages.clientProfile, BMP_WIZARD_SIDE);
    Make(m_pages.setupProfile, BMP_WIZARD_SIDE);
    Make(m_pages.directory, BMP_WIZARD_SIDE);
    Make(m_pages.sharedDirectory, BMP_WIZARD_SIDE);
    Make(m_pages.components, BMP_WIZARD_SIDE);
    return RunAndDelete();
}

int KVSetupWizard::Notify(KVControlNotification* notification)
{
    // Answering 1 here keeps the click from the base class, which gets it only when the user
    // chooses to quit or the run has committed.
    if (notification->GetControlId() == IDC_WIZARD_CANCEL && notification->GetCode() == kButtonClicked &&
        KeepWizardOpen())
        return 1;
    return KVWizardDialog::Notify(notification);
}

short KVMasterWizard::Run()
{
    KVString profile;
    bool withSharedMode = true;
    // A value other than exactly "User" settles the mode here and leaves the shared-mode page out:
    // "share" in any case sets 1, the rest 0. With "User" or no value the page is made and the
    // context is left as it is.
    if (GetSetupVariable(kClientProfileVariable, profile) && profile.Compare("User") != 0) {
        withSharedMode = false;
        Get_SetupContext()->SetShared(profile.CompareNoCase("Share") == 0 ? 1 : 0);
    }
    Make(m_pages.intro, BMP_WIZARD_SIDE);
    Make(m_pages.userInfo, BMP_WIZARD_SIDE);
    if (withSharedMode)
        Make(m_pages.sharedMode, BMP_WIZARD_SIDE);
    Make(m_pages.setupProfile, BMP_WIZARD_SIDE);
    Make(m_pages.securityDomain, BMP_WIZARD_SIDE);
    Make(m_pages.securityFiles, BMP_WIZARD_SIDE);
    Make(m_pages.directory, BMP_WIZARD_SIDE);
    Make(m_pages.components, BMP_WIZARD_SIDE);
    return RunAndDelete();
}

short KVUpdateWizard::Run()
{
    Make(m_pages.summary, 0);
    return RunAndDelete();
}
