#include "engine/wizard/message_functions.h"

#include "engine/core/setup_options.h"
#include "foundation/core/libraries/resource_module.h"

namespace {

bool IsSilentRun()
{
    const KVSetupOptions* options = Get_SetupOptions();
    return options && options->IsSilent();
}

} // namespace

KVString GetMessageText(int number)
{
    return LoadResourceString(number);
}

void ShowMessage(const KVString& text, int icon, const KVString& title)
{
    if (IsSilentRun())
        return;
    KVMessageBox box;
    for (int place = 0; place < 3; ++place)
        box.ShowButton(place, 0);
    box.ShowButton(3, 1);
    box.SetButton(3, kButtonOk);
    box.SetIcon(icon == kIconInformation || icon == kIconWarning ? icon : kIconError);
    static_cast<void>(box.Show(text, title, 0));
}

short AskInputText(const KVString&, KVString&, unsigned short, KVDialog*)
{
    return 1;
}

int AskHidingProgress(KVYesNoBox& box, const KVString& text, const KVString& yesLabel, const KVString& title, int flag)
{
    return box.Ask(text, yesLabel, title, flag);
}
