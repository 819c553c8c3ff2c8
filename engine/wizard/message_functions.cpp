#include "engine/wizard/message_functions.h"

#include "engine/core/setup_options.h"
#include "foundation/core/libraries/resource_module.h"
#include "gui/framework/message_box.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"

namespace {

bool IsSilentRun()
{
    const KVSetupOptions* options = Get_SetupOptions();
    return options && options->IsSilent();
}

UINT IconStyle(KVMessageIcon icon)
{
    switch (icon) {
    case KVMessageIconInformation:
        return MB_ICONINFORMATION;
    case KVMessageIconWarning:
        return MB_ICONWARNING;
    case KVMessageIconError:
        return MB_ICONERROR;
    }
    return MB_ICONINFORMATION;
}

} // namespace

void ShowErrorMessage(const char* text, KVMessageIcon icon, int title)
{
    if (IsSilentRun())
        return;
    const KVString caption = LoadResourceString(title ? title : MSG_SETUP_TITLE);
    MessageBoxA(GetActiveWindow(), text, caption, MB_OK | MB_TASKMODAL | IconStyle(icon));
}

// The folder chooser belongs to the wizard; until it is there no directory can be given.
KVDirectory* AskForDirectory(const char*, int)
{
    return nullptr;
}

bool AskQuestion(const char* text, unsigned short yesLabel, unsigned short otherLabel)
{
    if (IsSilentRun())
        return false;
    KVYesNoBox box;
    box.SetButtonText(2, LoadResourceString(yesLabel));
    box.SetButtonText(3, LoadResourceString(otherLabel));
    return box.Show(KVString(text), LoadResourceString(MSG_SETUP_TITLE), 0) == kButtonYes;
}

bool AskYesNoByNumber(unsigned short question, unsigned short yesLabel, unsigned short otherLabel)
{
    return AskQuestion(LoadResourceString(question), yesLabel, otherLabel);
}
