// What evaluates the texts of setup scripts: a product or a package. Evaluation replaces backslash escapes, variable
// references written $NAME$ and message references written $MES<number>$; the scope decides what a name means.
#pragma once

#include "engine/core/variables/variable.h"

#include <string>

class KVScriptScope : public KVFirst {
public:
    // The text of a message of the current message library.
    virtual KVString GetMessage(unsigned short number);
    // 1 when the scope has a text for the name, stored in the output.
    virtual KVBool GetText(const KVString& name, KVString& text) = 0;
    // The text that stands for a name that is no variable, or null. It stays the scope's.
    virtual const KVString* FindText(const KVString& name) = 0;
    virtual KVBool LookupVariable(const KVString& name, KVVariable*& value) = 0;
    virtual KVString& Evaluate(const KVString& text, KVString& out);

private:
    // One level of Evaluate, into a buffer that grows as a standard string does rather than a character at a
    // time; the names whose texts are being evaluated are on the stack.
    void EvaluateInto(const KVString& text, std::string& out, class KVReferenceStack& stack);
};

// Protects a text taken from outside, so that Evaluate gives it back unchanged.
void EscapeScriptText(KVString& text);
