/*
 * Fills, places and shows the start-up dialog once its window exists. The constructor only records
 * the value and picks the template; OnInitDialog does whatever needs a window handle, taking the
 * texts and the picture from resources and the position from the window behind.
 */
#include "engine/wizard/startup_dialog.h"

#include "foundation/core/libraries/resource_module.h"
#include "gui/controls/text_image_controls.h"
#include "gui/framework/images/image.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"
#include "platform/windowing/window.h"

KVStartupDialog::KVStartupDialog(KVCommandTarget* parent, int value) : KVDialog(parent, nullptr, 0, 0), m_value(value)
{
    SetTemplate(DLG_STARTUP);
}

KVStartupDialog::~KVStartupDialog() = default;

int KVStartupDialog::OnInitDialog()
{
    CWnd* wnd = GetWnd();
    if (!wnd)
        return 0;
    const HWND window = wnd->GetSafeHwnd();
    ::SetWindowTextA(window, LoadResourceString(MSG_SETUP_TITLE));
    if (const HWND text = ::GetDlgItem(window, IDC_STARTUP_TEXT))
        ::SetWindowTextA(text, LoadResourceString(MSG_STARTUP_TEXT));
    KVImageCtrl* picture = nullptr;
    // A template without the picture control is accepted: no image is then made.
    if (::GetDlgItem(window, IDC_STARTUP_PICTURE) && GetImageCtrl(picture, IDC_STARTUP_PICTURE)) {
        m_picture = std::make_unique<KVImage>(static_cast<unsigned short>(BMP_STARTUP), 1);
        // The control gets a plain pointer while m_picture keeps the ownership.
        picture->SetImage(m_picture.get(), ImageNatural);
    }

    // Centred on the window behind it, then a quarter of that window's height lower.
    RECT own{}, behind{};
    ::GetWindowRect(window, &own);
    const CWnd* main = MainWindow();
    // Without a usable main window, the primary monitor's work area takes its place.
    if (!main || !main->GetSafeHwnd() || !::GetWindowRect(main->GetSafeHwnd(), &behind))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &behind, 0);
    const LONG width = own.right - own.left, height = own.bottom - own.top;
    const LONG behindHeight = behind.bottom - behind.top;
    const LONG left = behind.left + (behind.right - behind.left - width) / 2;
    // For a window at top 0 with height 800 and a dialog 200 high, this gives 0 + 300 + 200 = 500.
    const LONG top = behind.top + (behindHeight - height) / 2 + behindHeight / 4;
    ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    ::ShowWindow(window, SW_SHOW);
    return 1;
}
