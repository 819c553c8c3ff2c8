/*
 * Shows a modal box whose controls are made by hand when the dialog opens. Run copies the
 * configured slots to the shown ones, shifted if asked, and starts the dialog; OnInitDialog wraps
 * the message, measures text and labels, has LayoutMessageBox place them and creates the controls
 * there. Presses arrive in OnCmdMsg, which opens the details or ends the dialog with a button
 * kind. A showing changes m_shown, never the configured slots.
 */
#include "gui/framework/message_dialog.h"

#include "foundation/core/libraries/resource_module.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr DWORD kSlotStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr int kMargin = 12, kEdge = 6, kButtonGap = 8, kIconGap = 17, kTextGap = 11;

// Indexed directly by KVButtonKind, so the rows must keep that enum's order.
const KVButtonKindInfo kKinds[] = {
    {IDOK, MSG_BUTTON_OK},
    {IDCANCEL, MSG_BUTTON_CANCEL},
    {IDYES, MSG_BUTTON_YES},
    {10, MSG_BUTTON_TRY_AGAIN},
    {IDNO, MSG_BUTTON_NO},
    {11, MSG_BUTTON_CONTINUE},
    {12, MSG_BUTTON_SKIP},
    {13, MSG_BUTTON_SKIP_ALL},
    {IDABORT, MSG_BUTTON_STOP},
    {14, MSG_BUTTON_IGNORE},
    {kDetailsCommand, MSG_BUTTON_HELP},
    {kDetailsCommand, MSG_BUTTON_DETAILS},
};

// An edit control breaks lines only at CR LF.
std::string EditLines(const char* text)
{
    // A CR is added only before an LF that has none, so existing CR LF pairs pass unchanged.
    // Testing for the first character keeps at[-1] inside the text.
    std::string lines;
    for (const char* at = text; *at; ++at) {
        if (*at == '\n' && (at == text || at[-1] != '\r'))
            lines += '\r';
        lines += *at;
    }
    return lines;
}

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

} // namespace

KVButtonKindInfo ButtonKindInfo(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kKinds)) ? kKinds[kind] : KVButtonKindInfo{kNoCommand, 0};
}

// The search ends at kButtonIgnore, so the details command has no answer. IDNO is 7 as a command
// but stands in row 4 and answers 4.
int AnswerOfCommand(unsigned command)
{
    for (int kind = kButtonOk; kind <= kButtonIgnore; ++kind)
        if (kKinds[kind].command == command)
            return kind;
    return kNoAnswer;
}

std::vector<KVString> WrapMessage(KVString& message, const std::function<SIZE(const KVString&)>& measure)
{
    std::vector<KVString> lines;
    std::string rest(message, message.GetLength());
    std::string shown;
    for (;;) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string line = rest.substr(0, end);
        const SIZE size = measure(line.empty() ? KVString(" ") : KVString(line.c_str()));
        // A single character is accepted at any width: its middle is 0, so a break put there would
        // leave it as wide as before and the loop would not end.
        if (size.cx < kWrapWidth || line.size() < 2) {
            lines.emplace_back(line.c_str());
            if (end == std::string::npos) {
                shown += rest;
                break;
            }
            shown += rest.substr(0, end + 1);
            rest.erase(0, end + 1);
            continue;
        }
        // A blank from the middle back to the second character, else in the next quarter after the middle.
        const std::size_t middle = line.size() / 2;
        // The line is the start of rest, so an index found in one holds in the other. For 20
        // characters the search tries 10 down to 1, then 15 down to 11.
        std::size_t found = std::string::npos;
        for (std::size_t at = middle; at >= 1 && found == std::string::npos; --at)
            if (line[at] == ' ')
                found = at;
        for (std::size_t at = middle + line.size() / 4; at > middle && found == std::string::npos; --at)
            if (at < line.size() && line[at] == ' ')
                found = at;
        if (found != std::string::npos)
            rest[found] = '\n';
        else
            rest.insert(middle, 1, '\n');
    }
    message = shown.c_str();
    return lines;
}

// All four slots count towards the width, hidden ones too. With buttons of 75 by 23, an icon of 32
// by 32 and text of 200 by 16, the row is 300 + 3 * 8 = 324 wide and the client area max(336, 273)
// = 336 wide and 12 + 32 + 11 + 23 + 6 = 84 high.
KVMessageLayout LayoutMessageBox(const KVMessageLayoutInput& input)
{
    KVMessageLayout layout{};
    long buttonsWidth = 0, tallest = 0;
    for (const SIZE& size : input.buttons) {
        buttonsWidth += size.cx;
        tallest = std::max(tallest, size.cy);
    }
    const long rowWidth = buttonsWidth + (kMessageButtonCount - 1) * kButtonGap;
    layout.client.cx = std::max(kEdge + rowWidth + kEdge, kMargin + input.icon.cx + kIconGap + input.text.cx + kMargin);
    layout.client.cy = kMargin + std::max(input.text.cy, input.icon.cy) + kTextGap + tallest + kEdge;

    // The row is aligned to the right, so spare width falls to its left. In the example above the
    // slots start at 6, 89, 172 and 255.
    long left = layout.client.cx - rowWidth - kEdge;
    const long top = layout.client.cy - input.buttons[0].cy - kEdge;
    for (int i = 0; i < kMessageButtonCount; ++i) {
        layout.buttons[i] = {left, top, left + input.buttons[i].cx, top + input.buttons[i].cy};
        left += input.buttons[i].cx + kButtonGap;
    }
    layout.text = {input.icon.cx + kMargin + kIconGap, kMargin, layout.client.cx,
                   layout.client.cy - input.minimumButton.cy - kMargin};
    layout.icon = {kMargin, kMargin, kMargin + input.icon.cx, kMargin + input.icon.cy};

    if (input.details) {
        // The last slot and the first one stand at the top right, beside the text; the bottom row goes.
        const SIZE last = input.buttons[kMessageButtonCount - 1], first = input.buttons[0];
        // The text keeps its old right edge and the new column starts 2 pixels beyond it: 336
        // grows to 336 + 75 + 12 = 423, and the button starts at 423 - 10 - 75 = 338.
        layout.client.cx += last.cx + kMargin;
        layout.client.cy -= last.cy;
        RECT& right = layout.buttons[kMessageButtonCount - 1];
        right = {layout.client.cx - 10 - last.cx, 5, layout.client.cx - 10, 5 + last.cy};
        layout.buttons[0] = {right.left, right.bottom + 5, right.left + first.cx, right.bottom + 5 + first.cy};
    }
    return layout;
}

// Expects the client size after the dialog has grown. A height of 61 grown to 211 gives an area
// from 71 to 196.
RECT DetailsArea(SIZE client)
{
    return {kMargin, client.cy - 140, client.cx - kMargin, client.cy - 15};
}

void CGUIMessageButton::Reset()
{
    m_style = kSlotStyle;
    m_label.Empty();
    m_command = 0;
    m_size = {};
}

// The size is left out because OnInitDialog measures it anew for each showing.
void CGUIMessageButton::CopyFrom(const CGUIMessageButton& other)
{
    m_style = other.m_style;
    m_label = other.m_label;
    m_command = other.m_command;
}

void CGUIMessageButton::SetKind(int kind)
{
    const KVButtonKindInfo info = ButtonKindInfo(kind);
    m_command = info.command;
    if (info.label)
        m_label = LoadResourceString(info.label);
}

CGUIMessageDialog::CGUIMessageDialog() : CDialog(DLG_MESSAGE_BOX) {}

int CGUIMessageDialog::Run(const KVString& message, const KVString& title, int moveForDetails, const char* details)
{
    // Only the pointer is kept, and OpenDetails reads it while the box is up, so the caller's text
    // must live until DoModal returns.
    m_detailsText = details ? details : "";
    m_detailsShown = 0;
    // The slots are shifted for this showing only, so that a box shown again looks the same.
    for (int i = 0; i < kMessageButtonCount; ++i)
        m_shown[i].CopyFrom(m_buttons[i]);
    if (moveForDetails) {
        // Slots 1 to 3 move one place to the left and slot 0 is dropped for this showing. Reset
        // then clears the style the last slot was copied with before it becomes the details
        // button.
        for (int i = 0; i + 1 < kMessageButtonCount; ++i)
            m_shown[i].CopyFrom(m_buttons[i + 1]);
        m_shown[kMessageButtonCount - 1].Reset();
        m_shown[kMessageButtonCount - 1].SetKind(kButtonDetailsMore);
    }
    m_title = title;
    if (m_title.IsEmpty())
        if (const CWinApp* app = AppObject())
            m_title = app->m_pszAppName;
    m_message = message;
    m_lpszTemplateName = MAKEINTRESOURCEA(DLG_MESSAGE_BOX);
    return static_cast<int>(DoModal());
}

// Needs the dialog's window, whose font it measures with. The prefixes flag must match the
// control: button labels treat an ampersand as a mnemonic mark, while the message is shown with
// SS_NOPREFIX.
SIZE CGUIMessageDialog::MeasureText(const KVString& text, bool prefixes) const
{
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ oldFont = ::SelectObject(dc, GetFont());
    RECT rect{0, 0, 0, 0};
    ::DrawTextA(dc, text, -1, &rect, DT_CALCRECT | DT_SINGLELINE | (prefixes ? 0 : DT_NOPREFIX));
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    return {Width(rect), rect.bottom - rect.top};
}

bool CGUIMessageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Wrapping comes first, since it puts line feeds into m_message and the text height is the sum
    // of the wrapped lines.
    const std::vector<KVString> lines =
        WrapMessage(m_message, [this](const KVString& line) { return MeasureText(line, false); });
    KVMessageLayoutInput input{};
    for (const KVString& line : lines) {
        const SIZE size = MeasureText(line.IsEmpty() ? KVString(" ") : line, false);
        input.text.cx = std::max(input.text.cx, size.cx);
        input.text.cy += size.cy;
    }
    RECT minimum{0, 0, 50, 14};
    MapDialogRect(&minimum);
    input.minimumButton = {Width(minimum), minimum.bottom - minimum.top};
    for (int i = 0; i < kMessageButtonCount; ++i) {
        const SIZE label = MeasureText(m_shown[i].m_label, true);
        m_shown[i].m_size = {std::max(input.minimumButton.cx, label.cx + 12),
                             std::max(input.minimumButton.cy, label.cy + 12)};
        input.buttons[i] = m_shown[i].m_size;
    }
    input.icon = {::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)};
    input.details = m_detailsText[0] != '\0';
    const KVMessageLayout layout = LayoutMessageBox(input);

    const DWORD style = GetStyle(), exStyle = GetExStyle();
    // The layout gives a client size, to which caption and borders are added here. Centring has to
    // wait for the final size.
    RECT frame{0, 0, layout.client.cx, layout.client.cy};
    ::AdjustWindowRectEx(&frame, style, false, exStyle);
    SetWindowPos(nullptr, 0, 0, Width(frame), frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();

    const HFONT font = GetFont();
    // The default style is taken off at creation and given back to one button below, so that two
    // slots carrying it cannot both look like the default. The last visible one wins.
    CGUIMessageButton* defaultButton = nullptr;
    for (int i = 0; i < kMessageButtonCount; ++i) {
        CGUIMessageButton& slot = m_shown[i];
        slot.Create(slot.m_label, slot.m_style & ~DWORD(BS_DEFPUSHBUTTON), layout.buttons[i], this, slot.m_command);
        slot.SetFont(font);
        if ((slot.m_style & BS_DEFPUSHBUTTON) && (slot.m_style & WS_VISIBLE))
            defaultButton = &slot;
    }
    m_text.Create(m_message, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, layout.text, this, IDC_MESSAGE_TEXT);
    m_text.SetFont(font);
    SetWindowText(m_title);
    const char* const icons[] = {IDI_ASTERISK, IDI_EXCLAMATION, IDI_HAND};
    m_icon.Create("Icon", WS_CHILD | WS_VISIBLE | SS_ICON, layout.icon, this);
    // Any kind other than 0 and 1 gets IDI_HAND. These are shared system icons, which must not be
    // destroyed.
    m_icon.SetIcon(::LoadIconA(nullptr, icons[m_iconKind == 0 ? 0 : m_iconKind == 1 ? 1 : 2]));
    if (defaultButton) {
        SetDefID(defaultButton->m_command);
        defaultButton->SetButtonStyle(BS_DEFPUSHBUTTON);
        defaultButton->SetFocus();
    }
    // False tells the dialog manager to leave the focus where it was put above.
    return false;
}

bool CGUIMessageDialog::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    if (code != CN_COMMAND || extra)
        return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
    if (id == kDetailsCommand) {
        OpenDetails(id);
        return true;
    }
    // The dialog ends with a kind, not a command id: IDOK is 1 as an id, which callers would read
    // as Cancel. Commands without an answer are used up here and leave the box open.
    if (const int answer = AnswerOfCommand(id); answer != kNoAnswer)
        EndDialog(answer);
    return true;
}

void CGUIMessageDialog::OpenDetails(unsigned pressed)
{
    if (m_detailsShown)
        return;
    m_detailsShown = 1;
    // The Details button that was pressed has done its work; the focus goes to the right-most button, or to the
    // default one when the right-most is that Details button.
    const HWND focus = ::GetFocus();
    HWND pressedWindow = focus && ::GetDlgCtrlID(focus) == static_cast<int>(pressed) ? focus : nullptr;
    for (CGUIMessageButton& slot : m_shown)
        if (!pressedWindow && slot.m_command == pressed && slot.IsWindowVisible())
            pressedWindow = slot.m_hWnd;
    const CGUIMessageButton& last = m_shown[kMessageButtonCount - 1];
    HWND target = last.m_hWnd;
    if (target == pressedWindow || !::IsWindowVisible(target))
        target = ::GetDlgItem(m_hWnd, static_cast<int>(GetDefID()));
    // The focus must move before the button is disabled, because a disabled window that keeps the
    // focus leaves the keyboard dead. WM_NEXTDLGCTL updates the default button's border as well,
    // which SetFocus alone does not.
    if (target && target != pressedWindow)
        SendMessage(WM_NEXTDLGCTL, WPARAM(target), 1);
    if (pressedWindow)
        ::EnableWindow(pressedWindow, false);

    const CRect window = GetWindowRect();
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + kDetailsHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Read after the window has grown, as DetailsArea counts upwards from the new bottom.
    const CRect client = GetClientRect();
    m_details.CreateEx(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, "edit", EditLines(m_detailsText).c_str(),
                       WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE,
                       DetailsArea({client.Width(), client.Height()}), m_hWnd, IDC_MESSAGE_DETAILS);
    m_details.SetFont(GetFont());
}
