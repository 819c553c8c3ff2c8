/*
 * Lets the user tick the languages to install and stores the choice in the setup context.
 * OnInitDialog lists the offered languages and ticks those the context already has. On OK, Accept
 * reads the ticks back, replaces the chosen languages and settles which one is the main language;
 * Notify closes the dialog only if Accept agrees.
 */
#include "engine/wizard/dialogs/languages_dialog.h"

#include "engine/core/run/package_lists.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/libraries/language_context.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/controls/tree/tree_list_control.h"
#include "media/messages/resource_ids.h"

namespace {

// Each ticked language ticks nothing else: the list is flat.
constexpr std::uint16_t kLanguageCheckOptions = 1104;

KVString CurrentLanguage()
{
    const KVLanguageContext* language = Get_LanguageContext();
    return language ? language->GetLongName() : KVString();
}

} // namespace

KVLanguagesDialog::KVLanguagesDialog(KVCommandTarget* owner) : KVDialog(owner, nullptr, 1, 0)
{
    SetTemplate(DLG_LANGUAGES);
}

int KVLanguagesDialog::OnInitDialog()
{
    KVPushButton* ok = nullptr;
    KVPushButton* cancel = nullptr;
    KVStaticText* line = nullptr;
    if (!GetPushButton(ok, IDC_LANGUAGES_OK, MSG_BUTTON_OK) ||
        !GetPushButton(cancel, IDC_LANGUAGES_CANCEL, MSG_BUTTON_CANCEL) ||
        !GetStaticText(line, IDC_LANGUAGES_LINE, MSG_LANGUAGES_LINE) || !GetCheckTreeList(m_tree, IDC_LANGUAGES_TREE))
        return 0;
    CentreOnMainWindow(*this);
    KVWindow::SetText(GetMessageText(MSG_LANGUAGES_TITLE));
    m_tree->SetCheckOptions(kLanguageCheckOptions);
    m_tree->SetFlat(1);
    // The setup context must exist before this dialog is opened, here as well as in Accept.
    KVSetupContext& context = *Get_SetupContext();
    KVArrayKVString& offered = context.GetOfferedLanguages();
    for (int index = 0; index < offered.GetSize(); ++index) {
        const std::int32_t item = m_tree->AddSibling(offered[index], -1);
        m_tree->SetCheck(item, context.HasLanguage(offered[index]) ? 1 : 0, 1);
    }
    SetDefaultId(IDC_LANGUAGES_OK);
    SetEscapeId(IDC_LANGUAGES_CANCEL);
    return 1;
}

bool KVLanguagesDialog::Accept()
{
    KVArrayKVString ticked;
    // The walk starts at -1, the value before the first item, and ends when a negative item comes
    // back.
    for (std::int32_t item = m_tree->GetNextSibling(-1); item >= 0; item = m_tree->GetNextSibling(item))
        if (m_tree->GetCheck(item) == 1) {
            KVString text;
            m_tree->GetItemText(item, text);
            ticked.Add(text);
        }
    // This check stands before any change to the context, so a refused OK leaves the earlier
    // choice intact.
    if (ticked.GetSize() == 0) {
        ShowErrorMessage(GetMessageText(MSG_LANGUAGES_NONE), KVMessageIconError, MSG_SETUP_ERROR_TITLE);
        return false;
    }
    KVSetupContext& context = *Get_SetupContext();
    context.GetChosenLanguages().RemoveAll();
    const KVString current = CurrentLanguage();
    // The language in use stays the main one if it is among the ticked ones. Otherwise the last
    // ticked language takes its place: with English in use and French and German ticked, in that
    // order, German is set.
    context.SetLanguage(current);
    bool hasCurrent = false;
    for (int index = 0; index < ticked.GetSize(); ++index) {
        context.AddChosenLanguage(ticked[index]);
        hasCurrent = hasCurrent || ticked[index].Compare(current) == 0;
    }
    if (!hasCurrent)
        context.SetLanguage(ticked[ticked.GetSize() - 1]);
    // This call needs the new choice in place, so it comes last. The message reads the language
    // from the context afterwards and so names the one then in force.
    if (ChooseInstallLanguage(Get_InstallList(), 1) == 1) {
        KVString text;
        text.SPrintf(GetMessageText(MSG_LANGUAGE_CHANGED), context.GetLanguage());
        ShowErrorMessage(text, KVMessageIconWarning, MSG_SETUP_ERROR_TITLE);
    }
    return true;
}

int KVLanguagesDialog::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    if (notification->GetCode() != kButtonClicked || (item != IDC_LANGUAGES_OK && item != IDC_LANGUAGES_CANCEL))
        return 1;
    // When Accept refuses, the dialog stays open with its ticks, and the user can correct them.
    // Cancel skips Accept and leaves the context as it was.
    if (item == IDC_LANGUAGES_OK && !Accept())
        return 1;
    End(item);
    Destroy();
    return 1;
}
