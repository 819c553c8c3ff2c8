// The engine's message boxes, questions and its two small requests. Each takes its texts by message number, titles
// its box with the setup's title unless told otherwise, and keeps the progress window hidden while the box is up.
// ShowMessage, ShowErrorMessage, AskForDirectory and AskInputText show nothing in a silent run; the questions show
// in every run, so that callers that can run silently test the silent flag before they ask.
#pragma once

#include "foundation/core/text/string.h"
#include "gui/framework/message_box.h"
#include "gui/framework/window.h"

class KVDialog;
class KVDirectory;
class KVEditText;
class KVStaticText;

enum KVMessageIcon : int {
    KVMessageIconInformation = 0,
    KVMessageIconWarning = 1,
    KVMessageIconError = 2,
};

class KVSetupMessageBox : public KVMessageBox {};
class KVProgressInfoBox : public KVSetupMessageBox {};
class KVProgressMessageBox : public KVMessageBox {};
class KVQuestionBox : public KVYesNoBox {};

// A new text; empty when no message library is loaded.
KVString GetMessageText(int number);

// Icon 0 information, 1 warning, anything else error.
void ShowMessage(const KVString& text, int icon, const KVString& title);
// A title number of 0 stands for the setup's title.
void ShowErrorMessage(const KVString& text, int icon, int title);
// True for Yes.
bool AskQuestion(const KVString& text, int yesLabel, int noLabel);
bool AskQuestion(const KVString& text, const KVString& yesLabel, const KVString& noLabel);
bool AskYesNoByNumber(int question, int yesLabel, int noLabel);
// Yes goes on without the file; No tries it again.
bool AskRetryFile(const KVString& text);
// The directory chosen for the message formatted with the default path, or null; the caller gives it back to the
// file-system manager.
KVDirectory* AskForDirectory(const KVString& defaultPath, int message);
// 1 for OK, 2 for Cancel; in a silent run 1 with the value as it was.
short AskInputText(const KVString& prompt, KVString& value, unsigned short limit, KVDialog* owner);

int AskHidingProgress(KVYesNoBox& box, const KVString& text, const KVString& yesLabel, const KVString& title, int flag);
int ShowHidingProgress(KVMessageBox& box, const KVString& text, const KVString& title, int flag);
int ShowInfoHidingProgress(KVMessageBox& box, const KVString& text, const KVString& title, int flag);

// Asks for a directory: Cancel answers no directory, Browse opens the folder chooser and answers the folder chosen.
class KVAskDirectoryDialog : public KVDialog {
public:
    KVAskDirectoryDialog(const KVString& defaultPath, const KVString& text);
    ~KVAskDirectoryDialog() override;

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;
    // Hands the chosen directory over; null unless one was chosen.
    KVDirectory* TakeDirectory();

private:
    KVString m_defaultPath;
    KVString m_text;
    KVDirectory* m_directory = nullptr;
};

// Asks for one line of text.
class KVInputDialog : public KVDialog {
public:
    KVInputDialog(const KVString& prompt, const KVString& value, unsigned short limit, KVCommandTarget* parent);

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;
    const KVString& GetValue() const { return m_value; }

private:
    KVString m_prompt;
    KVString m_value;
    std::uint16_t m_limit;
    KVEditText* m_edit = nullptr;
};

// Centres a dialog on the application's main window, when there is one.
void CentreOnMainWindow(KVDialog& dialog);
