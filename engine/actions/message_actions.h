// The actions that show a message, ask a question or ask for a text: MESSAGEBOX, CONFIRM and GETTEXT. In a silent
// run nothing is shown: CONFIRM stores the answer of its default button and GETTEXT its current text.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

// title, kind, then the pieces of the text, joined. The text goes into the install log too.
class KVMessageBoxAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Title = 0, Kind = 1, Text = 2 };

    const char* GetKeyword() const override { return KVActionKeyword::MessageBox; }
    KVSuccess Execute() override;
};

// variable, kind, title, Yes label, fourth button's label, default ('1' for Yes), then the pieces of the question.
// The variable gets "YES" or "NO".
class KVConfirmAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Variable = 0, Kind = 1, Title = 2, YesLabel = 3, OtherLabel = 4, Default = 5, Text = 6 };

    const char* GetKeyword() const override { return KVActionKeyword::Confirm; }
    KVSuccess Execute() override;
};

// variable, default text, maximum length, then the pieces of the prompt. The text entered is kept by the action,
// so that a GETTEXT run again offers it; it is stored escaped, as every text from outside the script is, while a
// default left as it was stays as the script wrote it.
class KVGetTextAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Variable = 0, Default = 1, MaxLength = 2, Prompt = 3 };
    static constexpr unsigned short kLongestText = 255;

    const char* GetKeyword() const override { return KVActionKeyword::GetText; }
    KVSuccess ParseArguments() override;
    KVSuccess Execute() override;

private:
    KVString m_variable;
    // As the script wrote it, or as the user typed it.
    KVString m_text;
    unsigned short m_maxLength = kLongestText;
    // Whether the text came from the user rather than from the script.
    bool m_entered = false;
};

// The icon of a kind word: WARNING the warning icon, ALERT the error icon, anything else information.
int MessageIconOf(const KVString& kind);
// $NAME$ without its first and last character, else the text as it stands.
KVString VariableNameOf(const KVString& argument);
