// The dialog behind the engine's message boxes: up to four push buttons whose labels are texts of the message
// library, an icon, a message wrapped to a width of its own and an optional Details area. The dialog makes its own
// controls on the empty template DLG_MESSAGE_BOX and sizes itself to them. Its rules (wrapping and layout) are plain
// functions over sizes, so that they can be checked without a window.
#pragma once

#include "foundation/core/text/string.h"
#include "platform/windowing/controls.h"
#include "platform/windowing/dialog.h"

#include <cstdint>
#include <functional>
#include <vector>

enum KVButtonKind : int {
    kButtonOk = 0,
    kButtonCancel = 1,
    kButtonYes = 2,
    kButtonTryAgain = 3,
    kButtonNo = 4,
    kButtonContinue = 5,
    kButtonSkip = 6,
    kButtonSkipAll = 7,
    kButtonStop = 8,
    kButtonIgnore = 9,
    kButtonDetailsMore = 10,
    kButtonDetails = 11,
};

// What the box answers when it ends without a button of an answering kind.
constexpr int kNoAnswer = -1;
constexpr int kMessageButtonCount = 4;
// The command that opens the details, and the command of a slot without a kind.
constexpr unsigned kDetailsCommand = 0xE146;
constexpr unsigned kNoCommand = 0xFFFF;

// The command id and label of a button kind; kNoCommand and no label for a kind without one.
struct KVButtonKindInfo {
    unsigned command;
    int label;
};
KVButtonKindInfo ButtonKindInfo(int kind);
// The answer for a command id, or kNoAnswer.
int AnswerOfCommand(unsigned command);

// Wraps a message at a blank near the middle of every line that is kWrapWidth or wider, measuring lines with the
// given function. A line without a blank gets a line feed at its middle. Answers the lines, breaks removed: an
// empty line is measured as one blank.
constexpr int kWrapWidth = 500;
std::vector<KVString> WrapMessage(KVString& message, const std::function<SIZE(const KVString&)>& measure);

struct KVMessageLayoutInput {
    SIZE text;
    SIZE icon;
    SIZE buttons[kMessageButtonCount];
    SIZE minimumButton;
    bool details;
};

// Client coordinates.
struct KVMessageLayout {
    SIZE client;
    RECT buttons[kMessageButtonCount];
    RECT text;
    RECT icon;
};

KVMessageLayout LayoutMessageBox(const KVMessageLayoutInput& input);
// The client area once the details are open: taller by this much, the text area along its bottom.
constexpr int kDetailsHeight = 150;
RECT DetailsArea(SIZE client);

class CGUIMessageButton : public CButton {
public:
    CGUIMessageButton() { Reset(); }

    void Reset();
    // Takes the other slot's style, label and command.
    void CopyFrom(const CGUIMessageButton& other);
    // Makes the slot one of a kind; a kind without a label keeps the label it has.
    void SetKind(int kind);

    DWORD m_style;
    KVString m_label;
    unsigned m_command;
    SIZE m_size{};
};

class CGUIMessageDialog : public CDialog {
public:
    CGUIMessageDialog();

    // Runs the box modally; answers the kind of the button pressed, or -1 when the box cannot be shown.
    int Run(const KVString& message, const KVString& title, int moveForDetails, const char* details);

    CGUIMessageButton& Slot(int index) { return m_buttons[index]; }
    void SetIconKind(int kind) { m_iconKind = kind; }
    int GetIconKind() const { return m_iconKind; }
    // The message as the box shows it, line feeds of the wrapping included.
    const KVString& GetMessage() const { return m_message; }

    bool OnInitDialog() override;
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override;

private:
    void OpenDetails(unsigned pressed);
    SIZE MeasureText(const KVString& text, bool prefixes) const;
    CGUIMessageButton m_buttons[kMessageButtonCount];
    // The slots as this showing has them, and their windows.
    CGUIMessageButton m_shown[kMessageButtonCount];
    CStatic m_text;
    KVString m_message;
    KVString m_title;
    CStatic m_icon;
    int m_iconKind = 0;
    int m_detailsShown = 0;
    CEdit m_details;
    const char* m_detailsText = "";
};
