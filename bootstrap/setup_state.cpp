#include "bootstrap/setup_state.h"

Platform gplatform = Platform::Windows95;
std::string glpTmpDir;
std::string gMessSection;
bool gbIsSilent = false;
HWND ghWnd = nullptr;
UINT gnMessageID = 0;
std::vector<std::string> glpMessages;

void ResetSetupState()
{
    gplatform = Platform::Windows95;
    glpTmpDir.clear();
    gMessSection.clear();
    gbIsSilent = false;
    ghWnd = nullptr;
    gnMessageID = 0;
    glpMessages.clear();
}
