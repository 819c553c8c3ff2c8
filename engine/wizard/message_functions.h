// The engine's message boxes and questions, titled with the setup's title unless told otherwise. ShowMessage and
// AskInputText show nothing in a silent run; the questions show in every run, so that callers that can run silently
// test the silent flag before they ask.
#pragma once

#include "foundation/core/text/string.h"
#include "gui/framework/message_box.h"

class KVDialog;

enum KVMessageIcon : int {
    KVMessageIconInformation = 0,
    KVMessageIconWarning = 1,
    KVMessageIconError = 2,
};

class KVQuestionBox : public KVYesNoBox {};

// A new text; empty when no message library is loaded.
KVString GetMessageText(int number);
// Icon 0 information, 1 warning, anything else error.
void ShowMessage(const KVString& text, int icon, const KVString& title);
// 1 for OK, 2 for Cancel; in a silent run 1 with the value as it was. The input dialog comes with the wizard's
// dialogs; until then nothing is asked and the value stays.
short AskInputText(const KVString& prompt, KVString& value, unsigned short limit, KVDialog* owner);
// The box's answer: the kind of the button pressed.
int AskHidingProgress(KVYesNoBox& box, const KVString& text, const KVString& yesLabel, const KVString& title, int flag);
