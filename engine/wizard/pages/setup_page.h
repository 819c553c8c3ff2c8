// The base of every page of the setup wizards: the caption that shows the wizard's step, the page's texts bound with
// their kind of look, and the flow that places a page's items one under the other. Also the setup variables and the
// product texts that the pages read and write.
#pragma once

#include "foundation/core/text/string.h"
#include "gui/framework/wizard/wizard.h"

#include <initializer_list>

class KVSetupWizardBase;
class KVStaticText;

// The kinds of text on a page: title, second title and explanation, the line above a set of choices, the
// introduction's paragraphs, a directory shown on its own.
enum KVPageTextKind : int {
    kTextTitle = 0,
    kTextExplanation = 1,
    kTextChoiceLine = 2,
    kTextParagraph = 3,
    kTextDirectory = 4,
};

class KVSetupPage : public KVWizardPage {
public:
    explicit KVSetupPage(unsigned short pageTemplate) : KVWizardPage(pageTemplate) {}

    // The wizard's caption for the current step.
    virtual void UpdateCaption();
    void OnEnter(int how) override;

protected:
    KVSetupWizardBase* GetSetupWizard() const;
    // Binds a text item with its kind and, when the message number is not 0, its text; 0 when the item is missing.
    int BindText(KVStaticText*& out, unsigned short item, int kind, int message = 0);
    // Shows the controls and places them one under the other in the order given; a null entry is skipped.
    void Flow(std::initializer_list<KVControl*> controls);
};

// The caption of a step: the first %l or %u of the format takes the step number, %% stands for a percent sign and
// any other directive stays as it is written, so that a description's own caption cannot read a wrong argument.
KVString FormatStepCaption(const KVString& format, long step);

// The text of a variable of the run; false when it is not defined.
bool GetSetupVariable(const char* name, KVString& text);
// Gives a variable of the run a new text, only when it is defined; true when it was.
bool SetDefinedVariable(const char* name, const char* text);
// The text of a variable of the first product found; false when there is no product or it does not define it.
bool GetProductText(const char* name, KVString& text);
// The text of the message, or of the first product's variable when it defines one.
KVString ProductTextOrMessage(const char* name, int message);
