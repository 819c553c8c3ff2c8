/*
 * Checks how message boxes wrap their text, lay out their controls and answer the user. Wrapping
 * and layout are tested as plain calculations with fixed text sizes. The other tests mostly show
 * real modal boxes through WithBox: showing blocks in the box's own message loop, a timer callback
 * in that loop hands the window to the test's action, and the action inspects it with BoxView and
 * posts a click that ends the loop and yields the answer. The action and its timer are held in
 * globals, so only one box can be driven at a time.
 */
#include "gui/framework/message_box.h"

#include "foundation/core/memory.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/window.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Ten pixels a character, thirteen a line.
SIZE FixedWidth(const KVString& text)
{
    return {static_cast<LONG>(text.GetLength()) * 10, 13};
}

// The message is both input and output. WrapMessage puts its line breaks into the KVString it is
// given, and that text is copied back, so a test can compare the separate lines as well as the
// altered message.
std::vector<std::string> Wrapped(std::string& message)
{
    KVString text(message.c_str());
    std::vector<std::string> lines;
    for (const KVString& line : WrapMessage(text, FixedWidth))
        lines.emplace_back(line);
    message = static_cast<const char*>(text);
    return lines;
}

// A timer callback gets no argument of the caller's choosing, so the action reaches ActOnBox
// through this pointer. It refers to WithBox's own parameter and is good only while WithBox runs.
const std::function<void(HWND)>* g_act;
UINT_PTR g_actTimer;

void CALLBACK ActOnBox(HWND, UINT, UINT_PTR, DWORD)
{
    // GetActiveWindow sees only windows of the calling thread, so another program's window is not
    // mistaken for the box. Until the box is active and visible the callback just returns, and the
    // timer tries again 30 ms later.
    const HWND box = GetActiveWindow();
    if (!box || !IsWindowVisible(box))
        return;
    // Stopped before the action runs, so that a later tick cannot run it a second time while the
    // box is still closing.
    KillTimer(nullptr, g_actTimer);
    (*g_act)(box);
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
{
    // Posts the same command that the Escape key produces in a dialog. The timer repeats every ten
    // seconds until WithBox kills it, so a box that ignores one attempt gets another.
    if (const HWND box = GetActiveWindow())
        PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
}

// Runs a box and acts on its window once it is up; the box is closed with Escape should the action leave it open.
int WithBox(const std::function<int()>& show, const std::function<void(HWND)>& act)
{
    g_act = &act;
    // Both timers must exist before show is called, because that call does not return until the
    // box has closed. Without a window, SetTimer chooses the ids itself, so the returned values
    // are needed to stop them.
    g_actTimer = SetTimer(nullptr, 0, 30, ActOnBox);
    const UINT_PTR giveUp = SetTimer(nullptr, 0, 10000, GiveUp);
    const int answer = show();
    // ActOnBox has normally stopped this timer already; killing it here covers a show that
    // returned before any box came up, where it would otherwise tick on into the next test.
    KillTimer(nullptr, g_actTimer);
    KillTimer(nullptr, giveUp);
    return answer;
}

void Click(HWND box, int id)
{
    // Posted rather than sent, so the action finishes first and the box handles the click in its
    // own loop. Checks that follow a Click in an action would still see the open box.
    PostMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0);
}

RECT ClientRectOf(HWND box, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    // A count of 2 maps both corners of the rectangle in one call; the null source window means
    // screen coordinates.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// What a person sees of a box: its visible controls, each inside the client area and none over another.
struct BoxView {
    struct Item {
        int id;
        std::string className, text;
        RECT rect;
        bool enabled;
    };
    std::vector<Item> items;
    RECT client{};
    int defaultId = 0, focusId = 0;
    std::string title;

    // Takes a snapshot that does not follow later changes, so a test builds a new view after each
    // step. It must run on the box's own thread, because GetFocus reports only that thread's
    // focus.
    explicit BoxView(HWND box)
    {
        GetClientRect(box, &client);
        char buffer[1024];
        GetWindowTextA(box, buffer, sizeof buffer);
        title = buffer;
        const auto answer = static_cast<DWORD>(SendMessageA(box, DM_GETDEFID, 0, 0));
        // The low word is a control id only if the high word says that a default exists; otherwise
        // the id is recorded as 0.
        defaultId = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
        focusId = GetDlgCtrlID(GetFocus());
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // Hidden button slots are left out here, so Buttons and CheckLaidOut deal only with
            // what is on screen. The test is also false while the box itself is hidden, and a view
            // taken then would have no items.
            if (!IsWindowVisible(child))
                continue;
            Item item{GetDlgCtrlID(child), "", "", ClientRectOf(box, child), IsWindowEnabled(child) != 0};
            GetClassNameA(child, buffer, sizeof buffer);
            item.className = buffer;
            GetWindowTextA(child, buffer, sizeof buffer);
            item.text = buffer;
            items.push_back(item);
        }
    }

    // The labels in tab order, from the first tab stop on.
    static std::vector<std::string> TabOrder(HWND box)
    {
        std::vector<std::string> labels;
        const HWND first = GetNextDlgTabItem(box, nullptr, false);
        HWND item = first;
        do {
            char text[64];
            GetWindowTextA(item, text, sizeof text);
            labels.emplace_back(text);
            // The search wraps around, so coming back to the first item ends the loop: Yes, No,
            // Cancel, then Yes again gives three labels. The limit of ten stops it if the first
            // item is never met again.
            item = GetNextDlgTabItem(box, item, false);
        } while (item && item != first && labels.size() < 10);
        return labels;
    }

    std::vector<std::string> Buttons() const
    {
        std::vector<std::string> labels;
        for (const Item& item : items)
            if (item.className == "Button")
                labels.push_back(item.text);
        return labels;
    }
    // Matches the class as well as the id, so a text or icon control with the same id is not taken
    // for a button. Returns null for a hidden or absent button; the pointer leads into items and
    // lasts no longer than the view.
    const Item* Find(int id) const
    {
        for (const Item& item : items)
            if (item.id == id && item.className == "Button")
                return &item;
        return nullptr;
    }

    void CheckLaidOut() const
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const RECT& rect = items[i].rect;
            CAPTURE(items[i].text);
            CHECK(rect.left >= 0);
            CHECK(rect.top >= 0);
            CHECK(rect.right <= client.right);
            CHECK(rect.bottom <= client.bottom);
            // Starting at i + 1 compares each pair once and no control with itself. Right and
            // bottom edges are exclusive, so controls that merely touch do not count as
            // overlapping.
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                RECT common;
                CAPTURE(items[j].text);
                CHECK_FALSE(IntersectRect(&common, &rect, &items[j].rect));
            }
        }
    }
};

} // namespace

TEST_CASE("a long message line breaks at a blank near its middle, and a line without one keeps every character")
{
    const struct {
        const char *message, *shown;
        std::vector<std::string> lines;
    } cases[] = {
        {"Short line", "Short line", {"Short line"}},
        // 60 characters: 600 pixels, broken at the blank before the middle.
        {"aaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         "aaaaaaaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         {"aaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}},
        // No blank before the middle: the next quarter after it.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbb",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbbb",
         {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbb"}},
        // A long path: a line feed goes in at the middle, and nothing of the path is lost.
        {"C:\\Program\\Files\\Kelvora\\Products\\Shared\\Library\\x.dll",
         "C:\\Program\\Files\\Kelvora\\Pr\noducts\\Shared\\Library\\x.dll",
         {"C:\\Program\\Files\\Kelvora\\Pr", "oducts\\Shared\\Library\\x.dll"}},
        {"One\r\nTwo", "One\r\nTwo", {"One", "", "Two"}},
        {"One\n\nTwo\n", "One\n\nTwo\n", {"One", "", "Two", ""}},
    };
    // The first wrapped case has its blank at index 25, before the middle at 30; the second has it
    // at 36, within the quarter from 30 to 45. The path is 54 characters long and is cut after 27.
    // A carriage return and a line feed each end a line, hence the empty string between One and
    // Two, and a final line feed leaves an empty last line.
    for (const auto& [message, shown, lines] : cases) {
        CAPTURE(message);
        std::string text = message;
        CHECK(Wrapped(text) == lines);
        CHECK(text == std::string(shown));
    }
}

TEST_CASE("the box is as wide as its buttons or its text, and hidden slots keep their place")
{
    KVMessageLayoutInput input{};
    input.text = {100, 26};
    input.icon = {32, 32};
    input.minimumButton = {75, 23};
    for (SIZE& button : input.buttons)
        button = {75, 23};

    const KVMessageLayout narrow = LayoutMessageBox(input);
    // The four button slots need 6 + 300 + 24 + 6 = 336 pixels, more than the 173 that icon and
    // text would take, so the buttons set the width. The height is 84 and counts the 32 of the
    // icon, which is taller than the 26 of the text.
    CHECK(narrow.client.cx == 6 + 4 * 75 + 3 * 8 + 6);
    CHECK(narrow.client.cy == 12 + 32 + 11 + 23 + 6);
    CHECK(narrow.buttons[3].right == narrow.client.cx - 6);
    CHECK(narrow.buttons[0].left == 6);
    CHECK(narrow.buttons[1].left == narrow.buttons[0].right + 8);
    CHECK(narrow.text.left == 32 + 29);

    input.text = {600, 13};
    const KVMessageLayout wide = LayoutMessageBox(input);
    // Now the text decides: 673 pixels against 336. The row of buttons keeps to the right edge, so
    // its last slot ends at 667.
    CHECK(wide.client.cx == 12 + 32 + 17 + 600 + 12);
    CHECK(wide.buttons[3].right == wide.client.cx - 6);

    input.details = true;
    const KVMessageLayout details = LayoutMessageBox(input);
    // With details the buttons move from the bottom row to a column at the right: the width grows
    // by 87 to 760 and the height drops by 23 to 61. Slot 3 stands at the top of the column and
    // slot 0 comes under it.
    CHECK(details.client.cx == wide.client.cx + 75 + 12);
    CHECK(details.client.cy == wide.client.cy - 23);
    CHECK(details.buttons[3].right == details.client.cx - 10);
    CHECK(details.buttons[3].top == 5);
    CHECK(details.buttons[0].top == details.buttons[3].bottom + 5);
    CHECK(details.buttons[0].bottom <= details.client.cy);
}

TEST_CASE("each kind of box shows its buttons at the right, with the right default, and answers the kind pressed")
{
    const testing::MessageLibrary library;
    const std::string yes = "&Yes", no = "&No", ok = "OK", cancel = "Cancel";
    const struct {
        const char* name;
        std::function<KVMessageBox*()> make;
        std::vector<std::string> buttons;
        int defaultId, press, answer;
    } cases[] = {
        {"yes-no", [] { return new KVYesNoBox; }, {yes, no}, IDYES, IDNO, kButtonNo},
        {"ok-cancel", [] { return new KVOkCancelBox; }, {ok, cancel}, IDOK, IDOK, kButtonOk},
        {"yes-no-cancel", [] { return new KVYesNoCancelBox; }, {yes, no, cancel}, IDYES, IDYES, kButtonYes},
    };
    // The action clicks a Windows control id such as IDNO, while Show answers with a value of its
    // own kind such as kButtonNo. Default and focus are compared separately, since a dialog can
    // have its focus on another control than its default button.
    for (const auto& [name, make, buttons, defaultId, press, answer] : cases) {
        CAPTURE(name);
        KVMessageBox* const box = make();
        const int pressed = WithBox(
            [&] {
                return box->Show("The folder C:\\Kelvora already holds an installation. Replace it?", "Kelvora Setup",
                                 0);
            },
            [&](HWND window) {
                const BoxView view(window);
                CHECK(view.Buttons() == buttons);
                CHECK(BoxView::TabOrder(window) == buttons);
                CHECK(view.defaultId == defaultId);
                CHECK(view.focusId == defaultId);
                CHECK(view.title == "Kelvora Setup");
                view.CheckLaidOut();
                testing::Screenshot(std::string("message box ") + name);
                Click(window, press);
            });
        CHECK(pressed == answer);
        delete box;
    }
}

TEST_CASE("Escape answers like Cancel, and a button made the cancel button does too")
{
    const testing::MessageLibrary library;
    KVYesNoBox box;
    CHECK(WithBox([&] { return box.Show("Stop the installation?", "Setup", 0); },
                  [](HWND window) { PostMessageA(window, WM_COMMAND, IDCANCEL, 0); }) == kButtonCancel);
    // The first showing has no cancel button, yet the Cancel command must be answered. After this
    // call the button is looked up by the id IDCANCEL and clicked like any other.
    box.SetCancelButton(3);
    CHECK(WithBox([&] { return box.Show("Stop the installation?", "Setup", 0); },
                  [](HWND window) { Click(window, IDCANCEL); }) == kButtonCancel);
}

TEST_CASE("an information box shows OK alone, or OK with a Details button that opens the details once")
{
    const testing::MessageLibrary library;
    SUBCASE("without details")
    {
        KVMessageBox box;
        CHECK(WithBox([&] { return box.ShowInfo("The installation is complete.", "Kelvora Setup", 0, ""); },
                      [](HWND window) {
                          const BoxView view(window);
                          CHECK(view.Buttons() == std::vector<std::string>{"OK"});
                          CHECK(view.defaultId == IDOK);
                          view.CheckLaidOut();
                          testing::Screenshot("message box information");
                          Click(window, IDOK);
                      }) == kButtonOk);
    }
    SUBCASE("with details")
    {
        KVMessageBox box;
        std::string details;
        for (int i = 1; i <= 30; ++i)
            details += "C:\\Kelvora\\Shared\\library" + std::to_string(i) + ".dll could not be registered.\n";
        // The action checks the closed box, opens the details and checks the open box, all within
        // a single showing.
        CHECK(WithBox(
                  [&] {
                      return box.ShowInfo("Some files could not be registered. The products may not start.",
                                          "Kelvora Setup", 0, details.c_str());
                  },
                  [](HWND window) {
                      const BoxView closed(window);
                      CHECK(closed.Buttons() == std::vector<std::string>{"&Details", "OK"});
                      closed.CheckLaidOut();
                      testing::Screenshot("message box details closed");
                      // Sent rather than posted, so the box has finished growing before the next
                      // view is taken. A disabled button ignores clicks, but this command goes
                      // straight to the box, which is how the repeated press below gets past the
                      // disabled button.
                      SendMessageA(window, WM_COMMAND, kDetailsCommand, 0);
                      const BoxView open(window);
                      CHECK(open.client.bottom == closed.client.bottom + kDetailsHeight);
                      CHECK_FALSE(open.Find(kDetailsCommand)->enabled);
                      CHECK(open.focusId == IDOK);
                      const HWND edit = GetDlgItem(window, IDC_MESSAGE_DETAILS);
                      REQUIRE(edit);
                      CHECK(SendMessageA(edit, EM_GETLINECOUNT, 0, 0) >= 30);
                      open.CheckLaidOut();
                      testing::Screenshot("message box details open");
                      // A second press changes nothing.
                      SendMessageA(window, WM_COMMAND, kDetailsCommand, 0);
                      CHECK(BoxView(window).client.bottom == open.client.bottom);
                      Click(window, IDOK);
                  }) == kButtonOk);
    }
}

TEST_CASE("a box that moves its buttons for Details looks the same each time it is shown")
{
    const testing::MessageLibrary library;
    KVYesNoBox box;
    std::vector<std::string> seen[2];
    // The same box object is shown twice. Whatever the first showing moved or relabelled must not
    // build up, or the second list of labels would differ.
    for (auto& buttons : seen)
        CHECK(WithBox([&] { return box.Show("Keep the newer file that is already there?", "Setup", 1); },
                      [&](HWND window) {
                          const BoxView view(window);
                          buttons = view.Buttons();
                          view.CheckLaidOut();
                          CHECK(view.defaultId == IDYES);
                          testing::Screenshot("message box moved for details");
                          Click(window, IDYES);
                      }) == kButtonYes);
    const KVString help = LoadResourceString(MSG_BUTTON_HELP);
    CHECK(seen[0] == std::vector<std::string>{"&Yes", "&No", static_cast<const char*>(help)});
    CHECK(seen[1] == seen[0]);
}

TEST_CASE("a long message wraps and the box grows to hold it")
{
    const testing::MessageLibrary library;
    KVMessageBox box;
    // Only slot 3 stays visible and answers OK; the other three are hidden one by one.
    box.SetButton(3, kButtonOk);
    box.ShowButton(0, 0);
    box.ShowButton(1, 0);
    box.ShowButton(2, 0);
    box.SetIcon(kIconError);
    std::string message = "Setup could not copy the file "
                          "C:\\Kelvora\\Products\\Shared\\Components\\Runtime\\Version4\\kvruntime_library_support.dll "
                          "because another program is using it. Close every program that uses the products of the "
                          "family, then start Setup again.\r\nNothing was changed on this computer.";
    CHECK(WithBox([&] { return box.Show(message.c_str(), "Kelvora Setup", 0); },
                  [](HWND window) {
                      const BoxView view(window);
                      view.CheckLaidOut();
                      const HWND text = GetDlgItem(window, IDC_MESSAGE_TEXT);
                      char shown[1024];
                      GetWindowTextA(text, shown, sizeof shown);
                      // Every character of the path is still there.
                      std::string joined = shown;
                      // The path has no blanks, so a break may fall inside the file name; taking
                      // the line feeds out lets the search find it whole.
                      std::erase(joined, '\n');
                      CHECK(joined.find("kvruntime_library_support.dll") != std::string::npos);
                      // The text fits: drawing it with its own line breaks needs no more room than it has.
                      RECT need{0, 0, 0, 0};
                      const HDC dc = GetDC(text);
                      // A DC from GetDC starts with the system font, so the control's own font is
                      // selected first; otherwise the measurement would be of different letters.
                      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)));
                      // DT_CALCRECT measures without drawing, and DT_NOPREFIX counts an ampersand
                      // as an ordinary character. Word breaking is not asked for, so only the
                      // breaks already in the text make new lines.
                      DrawTextA(dc, shown, -1, &need, DT_CALCRECT | DT_NOPREFIX);
                      ReleaseDC(text, dc);
                      const RECT has = ClientRectOf(window, text);
                      CHECK(need.right <= has.right - has.left);
                      CHECK(need.bottom <= has.bottom - has.top + 23);
                      testing::Screenshot("message box long text");
                      Click(window, IDOK);
                  }) == kButtonOk);
}

TEST_CASE("a box without its template is not shown and answers -1")
{
    KVMessageBox box;
    const HINSTANCE outer = GetResourceModule();
    // The test program takes the place of the message library, so the dialog template is not found
    // there. Show returns at once without a message loop, which is why WithBox is not needed.
    SetResourceModule(GetModuleHandleA(nullptr));
    CHECK(box.Show("Nothing to see", "Setup", 0) == -1);
    SetResourceModule(outer);
}

TEST_CASE("showing and closing boxes again and again keeps no counted block")
{
    const testing::MessageLibrary library;
    // Blocks allocated and not yet freed. Only the difference between two readings matters, not
    // the figure itself.
    const auto held = [] { return GetAllocCount() - GetFreeCount(); };
    {
        // One box is shown before counting starts, so that anything set up once and kept does not
        // look like a leak. The inner scope destroys it before the first reading.
        KVYesNoBox warm;
        WithBox([&] { return warm.Show("Warm up", "Setup", 0); }, [](HWND window) { Click(window, IDYES); });
    }
    // Wrappers made for passing handles live until the loop is idle, which depends on timing.
    CWnd::DeleteTemporaries();
    const auto before = held();
    // The third argument alternates between 0 and 1, so both arrangements are shown five times,
    // and every information box opens its details too. One block kept per pass would leave the
    // count ten too high.
    for (int i = 0; i < 10; ++i) {
        KVYesNoBox box;
        WithBox([&] { return box.Show("Replace the file?", "Setup", i % 2); },
                [](HWND window) { Click(window, IDNO); });
        KVMessageBox info;
        WithBox([&] { return info.ShowInfo("Done.", "Setup", 0, "Details of the run"); },
                [](HWND window) {
                    SendMessageA(window, WM_COMMAND, kDetailsCommand, 0);
                    Click(window, IDOK);
                });
    }
    // Repeated so that both readings are taken in the same state; wrappers left over from the last
    // box would otherwise be counted as held.
    CWnd::DeleteTemporaries();
    CHECK(held() == before);
}
