/*
 * Gives the setup pages their caption, their bound texts and their vertical layout, and reads and
 * writes the variables behind them. Run variables come from the setup context, product texts from
 * the head of its product list. On entering a page the caption is worked out anew from the
 * wizard's step, so it follows the step without being stored.
 */
#include "engine/wizard/pages/setup_page.h"

#include "engine/core/product_package.h"
#include "engine/core/setup_context.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/setup_wizards.h"
#include "gui/controls/text_image_controls.h"
#include "media/messages/resource_ids.h"

#include <string>

namespace {

constexpr const char* kCaptionVariable = "WIZARD CAPTION";

// Null when there is no context or its list is empty; GetProductText turns that into false.
KVProductPackage* FirstProduct()
{
    KVSetupContext* context = Get_SetupContext();
    if (!context || context->GetProductList().IsEmpty())
        return nullptr;
    return static_cast<KVProductPackage*>(context->GetProductList().GetHead());
}

} // namespace

// With step 2, "100%% - %l/%u" becomes "100% - 2/%u": only the first directive is replaced. A lone
// % at the end is copied, since the character after it is the terminator.
KVString FormatStepCaption(const KVString& format, long step)
{
    std::string caption;
    bool numbered = false;
    const char* text = format;
    for (std::size_t at = 0; text[at] != '\0'; ++at) {
        const char next = text[at + 1];
        if (text[at] == '%' && next == '%') {
            caption += '%';
            ++at;
        } else if (text[at] == '%' && (next == 'l' || next == 'u') && !numbered) {
            caption += std::to_string(step);
            numbered = true;
            ++at;
        } else {
            caption += text[at];
        }
    }
    return KVString(caption.c_str());
}

// On failure text is left untouched, so a caller may set a default beforehand.
bool GetSetupVariable(const char* name, KVString& text)
{
    KVSetupContext* context = Get_SetupContext();
    KVVariable* variable = nullptr;
    if (!context || !context->GetVariableValue(name, &variable) || !variable)
        return false;
    text = variable->GetText();
    return true;
}

bool SetDefinedVariable(const char* name, const char* text)
{
    KVString old;
    if (!GetSetupVariable(name, old))
        return false;
    Get_SetupContext()->SetVariable(name, new KVStringVariable(text));
    return true;
}

bool GetProductText(const char* name, KVString& text)
{
    KVProductPackage* product = FirstProduct();
    return product && product->GetText(name, text);
}

// The product's text wins; message number 0 means that there is no fallback and gives an empty
// text.
KVString ProductTextOrMessage(const char* name, int message)
{
    KVString text;
    if (GetProductText(name, text))
        return text;
    return message ? GetMessageText(message) : KVString();
}

// The cast is unchecked: these pages must belong to a wizard derived from KVSetupWizardBase.
KVSetupWizardBase* KVSetupPage::GetSetupWizard() const
{
    return static_cast<KVSetupWizardBase*>(GetWizard());
}

void KVSetupPage::UpdateCaption()
{
    const KVSetupWizardBase* wizard = GetSetupWizard();
    const long step = wizard ? wizard->GetStep() : 0;
    if (step == 0) {
        SetText(GetMessageText(MSG_FIRST_CAPTION));
        return;
    }
    KVString format;
    KVSetupContext* context = Get_SetupContext();
    // A product's own caption is used only when it is the single one; with two or more, the first
    // would speak for the others.
    if (!context || context->GetProductList().GetCount() != 1 || !GetProductText(kCaptionVariable, format))
        format = GetMessageText(MSG_STEP_CAPTION);
    SetText(FormatStepCaption(format, step));
}

void KVSetupPage::OnEnter(int)
{
    UpdateCaption();
}

// A missing item leaves out unchanged, and message 0 leaves the text for the caller to set.
int KVSetupPage::BindText(KVStaticText*& out, unsigned short item, int kind, int message)
{
    KVRichText* text = nullptr;
    if (!GetRichText(text, item))
        return 0;
    text->SetKind(static_cast<short>(kind));
    out = text;
    if (message)
        out->SetText(GetMessageText(message));
    return 1;
}

void KVSetupPage::Flow(std::initializer_list<KVControl*> controls)
{
    StackBelow(nullptr);
    for (KVControl* control : controls) {
        if (!control)
            continue;
        control->Show(1);
        StackBelow(control);
    }
}
