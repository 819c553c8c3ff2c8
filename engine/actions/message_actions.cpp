#include "engine/actions/message_actions.h"

#include "engine/core/package.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/setup_options.h"
#include "engine/wizard/message_functions.h"
#include "media/messages/resource_ids.h"

namespace {

KVString Evaluated(KVPackage* package, const KVString& text)
{
    KVString out;
    return package ? package->Evaluate(text, out) : text;
}

KVString Joined(KVPackage* package, const KVArrayKVString& arguments, std::int32_t first)
{
    KVString text;
    for (std::int32_t index = first; index < arguments.GetSize(); ++index)
        text += Evaluated(package, arguments.GetAt(index));
    return text;
}

KVString TitleOf(KVPackage* package, const KVString& argument)
{
    const KVString title = Evaluated(package, argument);
    return title.IsEmpty() ? GetMessageText(MSG_SETUP_TITLE) : title;
}

// The slots of the question box, from the left.
constexpr int kYesSlot = 2;
constexpr int kOtherSlot = 3;

} // namespace

int MessageIconOf(const KVString& kind)
{
    switch (KeywordCode(kind)) {
    case KVKeyWarning:
        return KVMessageIconWarning;
    case KVKeyAlert:
        return KVMessageIconError;
    default:
        return KVMessageIconInformation;
    }
}

KVString VariableNameOf(const KVString& argument)
{
    if (argument.IsEmpty() || argument[0] != '$')
        return argument;
    return argument.GetLength() > 2 ? argument.Mid(1, static_cast<unsigned short>(argument.GetLength() - 2))
                                    : KVString();
}

KVSuccess KVMessageBoxAction::Execute()
{
    const KVString title = TitleOf(m_package, Argument(Title));
    const KVString text = Joined(m_package, m_arguments, Text);
    ShowMessage(text, MessageIconOf(Argument(Kind)), title);
    LogActionLine(text);
    return 1;
}

KVSuccess KVConfirmAction::Execute()
{
    const KVString title = TitleOf(m_package, Argument(Title));
    const KVString yesLabel = Evaluated(m_package, Argument(YesLabel));
    const KVString otherLabel = Evaluated(m_package, Argument(OtherLabel));
    const KVString text = Joined(m_package, m_arguments, Text);
    const KVString defaultAnswer = Argument(Default);
    const int defaultSlot = !defaultAnswer.IsEmpty() && defaultAnswer[0] == '1' ? kYesSlot : kOtherSlot;

    bool yes = false;
    if (IsSilentRun()) {
        yes = defaultSlot == kYesSlot;
    } else {
        KVQuestionBox box;
        box.SetIcon(MessageIconOf(Argument(Kind)));
        box.SetDefaultButton(defaultSlot);
        if (!otherLabel.IsEmpty())
            box.SetButtonText(kOtherSlot, otherLabel);
        yes = AskHidingProgress(box, text, yesLabel, title, 0) == kButtonYes;
    }
    if (m_package)
        m_package->SetVariable(VariableNameOf(Argument(Variable)), new KVStringVariable(yes ? "YES" : "NO"));
    return 1;
}

KVSuccess KVGetTextAction::ParseArguments()
{
    if (m_arguments.GetSize() < 4)
        return 0;
    m_variable = VariableNameOf(Argument(Variable));
    m_text = Argument(Default);
    m_entered = false;
    if (Argument(MaxLength).GetNumber(m_maxLength) != 1 || m_maxLength == 0)
        m_maxLength = kLongestText;
    return 1;
}

KVSuccess KVGetTextAction::Execute()
{
    const KVString prompt = Joined(m_package, m_arguments, Prompt);
    KVString value = m_text;
    if (AskInputText(prompt, value, m_maxLength, nullptr) == 1 && value != m_text) {
        m_text = value;
        m_entered = true;
    }
    KVString stored = m_text;
    if (m_entered)
        EscapeScriptText(stored);
    if (m_package)
        m_package->SetVariable(m_variable, new KVStringVariable(stored));
    return 1;
}
