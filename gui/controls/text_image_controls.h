// The formatted static text and the image control of dialogs and pages. A rich text forwards to its CGUIRichText;
// an image control to its CGUIImageCtrl, and it can give its item up for a view, which it then drives instead.
#pragma once

#include "gui/controls/text_controls.h"

class CGUIImageCtrl;
class CGUIRichText;
class KVImage;
class KVTextBox;
class KVViewDocument;

class KVRichText : public KVStaticText {
    KV_DECLARE_CLASS(KVRichText)
public:
    // A visible text is hidden while it changes, so that it shows at its new size at once.
    void SetText(const KVString& text) override;
    // Kinds 0 to 6; 0 for any other.
    virtual int SetKind(short kind);
    virtual short GetKind();
    // The colour of a coloured text; other kinds ignore it.
    void SetColor(KVColor colour) override;

private:
    CGUIRichText* Text() const;
};

class KVImageCtrl : public KVControl {
    KV_DECLARE_CLASS(KVImageCtrl)
public:
    // The image stays the caller's. Every image operation answers 0 and does nothing once the item is a view.
    virtual int SetImage(KVImage* image, int mode);
    // The item becomes an inert view of the document, which then knows its page size.
    virtual int ReplaceByView(KVViewDocument* document);
    // The item becomes a text view driven by the text box, which the view then owns.
    virtual int ReplaceByTextView(KVTextBox* source);
    virtual int SetCheckMode(int twoState);
    virtual int SetCheck(int pressed);
    virtual int GetCheck();
    virtual int SetBorder(int edge, int flat);

private:
    CGUIImageCtrl* Image() const;
    // The item's place and parent, with the item and its instance gone; false without an item.
    bool GiveUpItem(RECT& place, HWND& parent, unsigned& id);
};

// Where a view's page of pixels lies in twips.
long PixelsToTwips(long pixels, long pixelsPerInch);
