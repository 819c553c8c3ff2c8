/*
 * Builds the introduction and the page that asks for the user's name and organisation. Each page
 * binds its dialog items, gives up with 0 when one is missing, and then stacks them in reading
 * order. The second page fills its edits from the setup context, or through ReadRegistryText when
 * the context has neither text, and writes them back to the context when the user goes on.
 */
#include "engine/wizard/pages/intro_pages.h"

#include "engine/core/platform_info.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "gui/controls/text_controls.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"

#include <vector>

namespace {

constexpr const char* kOwnerKeyNT = "Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kOwnerKey = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr DWORD kLongestValue = 65535;

} // namespace

// The first query asks for the type and size alone, the second reads the bytes. If the value grows
// in between, the second query fails and the result is empty. A REG_EXPAND_SZ value is refused
// like any other type that is not REG_SZ.
KVString ReadRegistryText(HKEY key, const char* name)
{
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0 ||
        size > kLongestValue)
        return KVString();
    // With "Ann" stored without a terminator, size is 3, the buffer has 4 bytes and the terminator
    // goes to index 3. A successful second query reports no more than the size it was given, so
    // that index stays in range.
    std::vector<char> bytes(size + 1, '\0');
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return KVString();
    // The value may lack its terminator; the extra byte supplies one.
    bytes[size] = '\0';
    return KVString(bytes.data());
}

KVIntroPage::KVIntroPage() : KVSetupPage(DLG_PAGE_INTRO) {}

int KVIntroPage::OnInitDialog()
{
    const struct {
        unsigned short item;
        int kind, message;
    } texts[] = {
        {IDC_PAGE_TITLE, kTextTitle, MSG_INTRO_TITLE},        {IDC_PAGE_SUBTITLE, kTextExplanation, MSG_INTRO_SUBTITLE},
        {IDC_INTRO_TEXT_1, kTextParagraph, MSG_INTRO_TEXT_1}, {IDC_INTRO_TEXT_2, kTextParagraph, MSG_INTRO_TEXT_2},
        {IDC_INTRO_TEXT_3, kTextParagraph, MSG_INTRO_TEXT_3}, {IDC_INTRO_TEXT_4, kTextParagraph, MSG_INTRO_TEXT_4}};
    // The slots are filled in the order of the table, which is also the order in which Flow stacks
    // them.
    int index = 0;
    for (const auto& text : texts)
        if (!BindText(m_texts[index++], text.item, text.kind, text.message))
            return 0;
    Flow({m_texts[0], m_texts[1], m_texts[2], m_texts[3], m_texts[4], m_texts[5]});
    return 1;
}

KVUserInfoPage::KVUserInfoPage() : KVSetupPage(DLG_PAGE_USER) {}

int KVUserInfoPage::OnInitDialog()
{
    if (!BindText(m_texts[0], IDC_PAGE_TITLE, kTextTitle, MSG_USER_TITLE) ||
        !BindText(m_texts[1], IDC_PAGE_SUBTITLE, kTextExplanation, MSG_USER_SUBTITLE) ||
        !BindText(m_texts[2], IDC_USER_NAME_LABEL, kTextChoiceLine, MSG_USER_NAME_LABEL) ||
        !GetEditText(m_name, IDC_USER_NAME) ||
        !BindText(m_texts[3], IDC_USER_ORGANIZATION_LABEL, kTextChoiceLine, MSG_USER_ORGANIZATION_LABEL) ||
        !GetEditText(m_organization, IDC_USER_ORGANIZATION) ||
        !BindText(m_texts[4], IDC_USER_NOTE, kTextExplanation, MSG_USER_NOTE))
        return 0;
    Flow({m_texts[0], m_texts[1], m_texts[2], m_name, m_texts[3], m_organization, m_texts[4]});

    KVSetupContext* context = Get_SetupContext();
    KVString name = context ? context->GetUserName() : KVString();
    KVString organization = context ? context->GetOrganization() : KVString();
    // The registry is asked only when both texts are empty; a name stored without an organisation
    // is shown as it is.
    if (name.IsEmpty() && organization.IsEmpty()) {
        const KVPlatformInfo* platform = Get_PlatformInfo();
        HKEY opened = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, platform && platform->IsWindowsNT() ? kOwnerKeyNT : kOwnerKey, 0,
                            KEY_READ, &opened) == ERROR_SUCCESS) {
            const UniqueKey key(opened);
            name = ReadRegistryText(key.Get(), "RegisteredOwner");
            organization = ReadRegistryText(key.Get(), "RegisteredOrganization");
        }
    }
    m_name->SetValue(name, 0);
    m_organization->SetValue(organization, 0);
    return 1;
}

void KVUserInfoPage::OnEnter(int how)
{
    KVSetupPage::OnEnter(how);
    m_name->SetFocus();
}

// One of the two texts is enough to go on. The context is written only after this check, so a
// refused attempt leaves its old values in place.
int KVUserInfoPage::CanGoNext()
{
    KVString name, organization;
    m_name->GetText(name);
    m_organization->GetText(organization);
    if (name.IsEmpty() && organization.IsEmpty()) {
        ShowErrorMessage(GetMessageText(MSG_USER_MISSING), KVMessageIconError, MSG_ERROR_TITLE);
        m_name->SetFocus();
        return 0;
    }
    KVSetupContext* context = Get_SetupContext();
    context->SetUserName(name);
    context->SetOrganization(organization);
    return 1;
}
