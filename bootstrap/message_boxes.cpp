#include "bootstrap/message_boxes.h"

#include "bootstrap/message_file.h"
#include "bootstrap/setup_state.h"

namespace {

std::string WithParagraph(const std::string& text, Msg paragraph)
{
    return text + "\n\n" + GetInstallerMessage(paragraph);
}

} // namespace

void DoMessageBox(HINSTANCE, const std::string& lpMsg, bool bWithMsg)
{
    if (gbIsSilent)
        return;
    const std::string text = bWithMsg ? WithParagraph(lpMsg, Msg::ErrorSuffix) : lpMsg;
    MessageBoxA(nullptr, text.c_str(), GetInstallerMessage(Msg::Title).c_str(), MB_ICONHAND);
}

bool AskToContinue(HINSTANCE, const std::string& lpMsg)
{
    if (gbIsSilent)
        return true;
    const std::string text = WithParagraph(lpMsg, Msg::Question);
    return MessageBoxA(nullptr, text.c_str(), GetInstallerMessage(Msg::Title).c_str(), MB_ICONHAND | MB_YESNO) == IDYES;
}

void ShowMessageFileError()
{
    if (!gbIsSilent)
        MessageBoxA(nullptr, "The file \"setup.mes\" cannot be loaded", "Error", MB_ICONHAND);
}
