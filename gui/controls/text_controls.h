// Static texts and edits. The edit kinds filter typed characters through their CGUIEdit and can set their text
// without reporting it as the user's change.
#pragma once

#include "gui/controls/control.h"

class CGUIEdit;

class KVStaticText : public KVControl {
    KV_DECLARE_CLASS(KVStaticText)
};

class KVEditText : public KVControl {
    KV_DECLARE_CLASS(KVEditText)
public:
    // Reports code 200 through this control's own target afterwards when notify is 1.
    virtual void SetValue(const KVString& text, int notify);
    virtual void AppendLine(const KVString& text);
    virtual void SetEditable(int editable);
    virtual short GetLimit();
    // -1 means no limit of our own: the system's largest.
    virtual void SetLimit(short limit);
    virtual int GetTextLength();
    virtual int IsMultiLine();
    virtual void Freeze(int frozen);
    virtual void SetAllowedChars(const KVString& characters);
    virtual void SetForbiddenChars(const KVString& characters);
    virtual void SetEditOption(int option);
    virtual void GetSel(short& start, short& end);
    // (-1, -1) selects everything; scroll 1 brings the caret into view.
    virtual void SetSel(short start, short end, int scroll);
    virtual void ReplaceSel(const KVString& text);
    virtual void ScrollToCaret();
    // Takes the selection away, leaving the caret where it is.
    virtual void ClearSelection();
    virtual void SetCaret(short position);
    // The selection's end, repeated in both halves.
    virtual std::uint32_t GetCaret();

protected:
    CGUIEdit* Edit() const;
};

class KVPassEditText : public KVEditText {
    KV_DECLARE_CLASS(KVPassEditText)
};
