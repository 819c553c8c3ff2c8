// The formatted static text of dialogs and wizard pages: a static item that draws its text in one of seven fixed
// looks (title, plain, bulleted, label and value, bold, plain at the foot of the page, coloured), paints the page's
// background behind itself and takes the height its text needs. All instances share one set of fonts, made by the
// first instance and deleted with the last.
#pragma once

#include "gui/framework/color.h"
#include "platform/windowing/controls.h"

#include <cstdint>

enum KVRichTextKind : std::uint16_t {
    kRichTitle = 0,
    kRichPlain = 1,
    kRichBullet = 2,
    kRichLabelValue = 3,
    kRichBold = 4,
    kRichFoot = 5,
    kRichColoured = 6,
};

// Where a bulleted text starts beside its bullet.
constexpr int kBulletIndent = 17;
constexpr int kBulletDrop = 2;
// The dark blue of titles and labels.
constexpr COLORREF kRichTextBlue = RGB(0, 0, 128);

class CGUIRichText : public CStatic {
public:
    CGUIRichText();
    ~CGUIRichText() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIRichText;

    // 0 for a kind above 6; otherwise the window takes the kind's font and its size.
    virtual int SetKind(unsigned short kind);
    virtual unsigned short GetKind() const { return m_kind; }
    virtual void SetText(const char* text);
    // Only a coloured text takes it; it is redrawn at once.
    virtual void SetColor(const KVColor& colour);
    virtual void AdjustSize();

    COLORREF GetColour() const { return m_colour; }

    void OnPaint() override;
    // The painting fills the whole client area.
    bool OnEraseBkgnd(CDC*) override { return true; }

    // The shared fonts: null while no instance exists.
    static HFONT TitleFont();
    static HFONT NormalFont();
    static HFONT BoldFont();
    // How many instances share the fonts now.
    static int GetInstanceCount();

private:
    HFONT KindFont() const;
    void PaintBackground(CDC& dc, const RECT& client);

    std::uint16_t m_kind = kRichPlain;
    COLORREF m_colour = 0;
};

// Where the label of a label-and-value text ends: after its first colon and the blanks behind it; 0 without a colon.
int LabelLength(const char* text);
