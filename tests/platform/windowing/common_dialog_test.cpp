/*
 * Opens the system's colour and print dialogs modally and ends them without a user. Pressing
 * derives from the dialog class under test, and its OnInitDialog posts the click that lets DoModal
 * return. The cases then check the answer and that the object no longer holds a window.
 */
#include "platform/windowing/color_dialog.h"
#include "platform/windowing/print_dialog.h"

#include "tests/support/message_boxes.h"

#include <doctest/doctest.h>

namespace {

// Presses a button of the system's dialog once its loop runs.
template <typename Dialog>
class Pressing : public Dialog {
public:
    template <typename... Arguments>
    explicit Pressing(int button, Arguments... arguments) : Dialog(arguments...), m_button(button)
    {
    }

    bool OnInitDialog() override
    {
        initialised = true;
        // Posted rather than sent: a sent click would try to end the dialog in the middle of its
        // initialisation.
        this->PostMessage(WM_COMMAND, MAKEWPARAM(m_button, BN_CLICKED), 0);
        return true;
    }

    bool initialised = false;

private:
    int m_button;
};

} // namespace

TEST_CASE("the colour chooser starts on the given colour and answers the button pressed")
{
    const struct {
        int button;
        INT_PTR answer;
    } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
    for (const auto& [button, answer] : cases) {
        CAPTURE(button);
        Pressing<CColorDialog> dialog(button, RGB(10, 20, 30), CC_FULLOPEN);
        CHECK(dialog.DoModal() == answer);
        CHECK(dialog.initialised);
        CHECK_FALSE(dialog.m_hWnd);
        // Nobody changes the selection, so after OK the starting colour must come back. After
        // Cancel the colour is not checked.
        if (answer == IDOK)
            CHECK(dialog.GetColor() == RGB(10, 20, 30));
    }
}

TEST_CASE("the print dialog ends cleanly, with a printer or without one")
{
    // Lives through both passes, because the system may put up a message box of its own when there
    // is no printer.
    const testing::MessageBoxWatcher boxes(IDOK);
    for (const bool setupOnly : {false, true}) {
        CAPTURE(setupOnly);
        Pressing<CPrintDialog> dialog(IDCANCEL, setupOnly);
        CHECK(dialog.m_pd.nMinPage == 1);
        CHECK(dialog.DoModal() == IDCANCEL);
        CHECK_FALSE(dialog.m_hWnd);
    }
}
