/*
 * A static control that paints its text in one of several kinds, such as title, bullet, label with
 * value, or coloured. The kind decides the font, colours and position; AdjustSize fits the height
 * to the wrapped text, and OnPaint fills the background before drawing over it. All controls share
 * one set of fonts per process, made by the first constructor and deleted by the last destructor.
 */
#include "gui/framework/rich_text.h"

#include "foundation/core/per_process.h"
#include "gui/framework/window_services.h"
#include "gui/framework/wizard/wizard.h"
#include "gui/framework/wizard/wizard_windows.h"
#include "media/messages/resource_ids.h"

#include <cstring>
#include <string>

const CRuntimeClass CGUIRichText::classCGUIRichText =
    windowing::CreatableClass<CGUIRichText>("CGUIRichText", &CStatic::classCStatic);

const CRuntimeClass* CGUIRichText::GetRuntimeClass() const
{
    return &classCGUIRichText;
}

namespace {

struct RichTextFonts {
    HFONT title = nullptr;
    HFONT normal = nullptr;
    HFONT bold = nullptr;
    // Counts the living controls; the fonts go when it falls back to 0.
    int instances = 0;
};

// constinit makes the slot ready before any dynamic initialisation runs.
constinit KVProcessSlot<RichTextFonts> g_fonts;

HFONT MakeFont(int height, int weight)
{
    LOGFONTA font{};
    // A negative height asks for the character height without internal leading; a positive one
    // would mean the whole cell and give smaller letters.
    font.lfHeight = -height;
    font.lfWeight = weight;
    font.lfCharSet = ANSI_CHARSET;
    std::strcpy(font.lfFaceName, "Times New Roman");
    return ::CreateFontIndirectA(&font);
}

// The text of the window, whole.
std::string TextOf(HWND window)
{
    // The extra character is room for the terminating null, which GetWindowTextA writes but does
    // not count; the resize cuts it off again.
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Draws the bullet picture at the top left: its left half is the picture on black, its right half the mask.
void DrawBullet(CDC& dc)
{
    CBitmap bullet;
    if (!bullet.LoadBitmap(BMP_BULLET))
        return;
    const CSize size = bullet.GetSize();
    const int width = size.cx / 2;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    const HGDIOBJ old = memory.SelectObject(bullet);
    // The AND with the mask blackens the bullet's shape and keeps the background where the mask is
    // white. The OR then adds the picture, whose black surroundings change nothing.
    dc.BitBlt(0, 0, width, size.cy, memory, width, 0, SRCAND);
    dc.BitBlt(0, 0, width, size.cy, memory, 0, 0, SRCPAINT);
    // A bitmap cannot be deleted while it is selected into a device context.
    memory.SelectObject(old);
}

} // namespace

// Counts the colon and the blanks and tabs after it: "Name:  Anna" gives 7, so the value starts at
// its first letter. Null or a text without a colon gives 0.
int LabelLength(const char* text)
{
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    if (!colon)
        return 0;
    const char* end = colon + 1;
    while (*end == ' ' || *end == '\t')
        ++end;
    return static_cast<int>(end - text);
}

CGUIRichText::CGUIRichText()
{
    RichTextFonts* fonts = g_fonts.Get();
    if (!fonts) {
        fonts = new RichTextFonts;
        fonts->title = MakeFont(21, FW_DONTCARE);
        fonts->normal = MakeFont(12, FW_NORMAL);
        fonts->bold = MakeFont(12, FW_BOLD);
        g_fonts.Set(fonts);
    }
    ++fonts->instances;
}

CGUIRichText::~CGUIRichText()
{
    RichTextFonts* fonts = g_fonts.Get();
    if (fonts && --fonts->instances == 0) {
        // A window that still shows a shared font must not keep a deleted handle.
        if (m_hWnd)
            ::SendMessageA(m_hWnd, WM_SETFONT, 0, FALSE);
        for (const HFONT font : {fonts->title, fonts->normal, fonts->bold})
            if (font)
                ::DeleteObject(font);
        delete fonts;
        g_fonts.Set(nullptr);
    }
}

// Null while no control lives. The handle belongs to the shared set, so callers must not delete
// it.
HFONT CGUIRichText::TitleFont()
{
    const RichTextFonts* fonts = g_fonts.Get();
    return fonts ? fonts->title : nullptr;
}

HFONT CGUIRichText::NormalFont()
{
    const RichTextFonts* fonts = g_fonts.Get();
    return fonts ? fonts->normal : nullptr;
}

HFONT CGUIRichText::BoldFont()
{
    const RichTextFonts* fonts = g_fonts.Get();
    return fonts ? fonts->bold : nullptr;
}

int CGUIRichText::GetInstanceCount()
{
    const RichTextFonts* fonts = g_fonts.Get();
    return fonts ? fonts->instances : 0;
}

// AdjustSize measures with this font, so a change here must be matched in OnPaint or the height no
// longer suits the text.
HFONT CGUIRichText::KindFont() const
{
    switch (m_kind) {
    case kRichTitle:
        return TitleFont();
    case kRichBullet:
    case kRichLabelValue:
    case kRichBold:
        return BoldFont();
    default:
        return NormalFont();
    }
}

// An unknown kind answers 0 and changes nothing. Before the window exists only the kind is stored.
int CGUIRichText::SetKind(unsigned short kind)
{
    if (kind > kRichColoured)
        return 0;
    m_kind = kind;
    if (m_hWnd) {
        if (kind != kRichColoured)
            SendMessage(WM_SETFONT, WPARAM(KindFont()), FALSE);
        AdjustSize();
    }
    return 1;
}

void CGUIRichText::SetText(const char* text)
{
    SetWindowText(text);
    AdjustSize();
}

void CGUIRichText::SetColor(const KVColor& colour)
{
    // The colour is dropped for any other kind, so SetKind(kRichColoured) has to come first.
    if (m_kind != kRichColoured)
        return;
    m_colour = colour.GetPlatformColor();
    RedrawWindow();
}

// Changes the height and keeps the width, at which the text is wrapped. The coloured kind keeps
// the size it was given.
void CGUIRichText::AdjustSize()
{
    if (!m_hWnd || m_kind == kRichColoured)
        return;
    const std::string text = TextOf(m_hWnd);
    CRect client = GetClientRect();
    RECT measure = client;
    if (measure.bottom < 480)
        measure.bottom = 480;
    // The indent here and the drop added below repeat the offsets at which OnPaint draws the
    // bullet's text.
    if (m_kind == kRichBullet)
        measure.left += kBulletIndent;
    int height = 0;
    {
        CClientDC dc(m_hWnd);
        const HGDIOBJ old = dc.SelectObject(KindFont());
        height =
            dc.DrawText(text.c_str(), static_cast<int>(text.size()), measure, DT_WORDBREAK | DT_NOCLIP | DT_CALCRECT);
        dc.SelectObject(old);
    }
    if (m_kind == kRichBullet)
        height += kBulletDrop;
    // GetWindowRect answers screen coordinates, but MoveWindow places a child in its parent's,
    // hence the mapping of both corners.
    CRect place = GetWindowRect();
    const HWND parent = ::GetParent(m_hWnd);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    int top = place.top;
    if (m_kind == kRichFoot) {
        RECT area{};
        ::GetClientRect(parent, &area);
        // A foot text stands on the parent's bottom edge: 40 high in an area of 300, it starts at
        // 260.
        top = area.bottom - height;
    }
    MoveWindow(place.left, top, place.Width(), height, true);
}

void CGUIRichText::PaintBackground(CDC& dc, const RECT& client)
{
    const HWND parent = ::GetParent(m_hWnd);
    // Only a window that already has a permanent object can be recognised as a wizard page; any
    // other parent takes the path through WM_CTLCOLORSTATIC.
    CWnd* const parentWnd = CWnd::FromHandlePermanent(parent);
    const HBRUSH yellow = KVWizardDialog::BackgroundBrush();
    if (yellow && parentWnd && parentWnd->IsKindOf(&CGUIWizardPageDialog::classCGUIWizardPageDialog)) {
        RECT mine{}, theirs{};
        ::GetWindowRect(m_hWnd, &mine);
        ::GetWindowRect(parent, &theirs);
        int x = (mine.left - theirs.left) % 8, y = (mine.top - theirs.top) % 8;
        if (GetPlatformId() == kPlatformWin32s)
            x = 0, y = 1;
        ::UnrealizeObject(yellow);
        dc.SetBrushOrg(x, y);
        dc.FillRect(client, yellow);
        return;
    }
    // Elsewhere the parent's static colour, so that a new text never lands on the old one.
    HBRUSH brush =
        reinterpret_cast<HBRUSH>(::SendMessageA(parent, WM_CTLCOLORSTATIC, WPARAM(dc.GetSafeHdc()), LPARAM(m_hWnd)));
    // System colour brushes belong to the system, so nothing is deleted afterwards.
    if (!brush)
        brush = ::GetSysColorBrush(COLOR_BTNFACE);
    dc.FillRect(client, brush);
}

void CGUIRichText::OnPaint()
{
    CPaintDC dc(m_hWnd);
    CRect client = GetClientRect();
    // The matching RestoreDC takes the shared fonts out of the context again, whichever case
    // selected them.
    const int saved = dc.SaveDC();
    PaintBackground(dc, client);
    dc.SetBkMode(TRANSPARENT);
    const std::string text = TextOf(m_hWnd);
    const int length = static_cast<int>(text.size());
    switch (m_kind) {
    case kRichTitle:
        dc.SelectObject(TitleFont());
        dc.SetTextColor(kRichTextBlue);
        dc.DrawText(text.c_str(), length, client, DT_WORDBREAK);
        break;
    case kRichBullet: {
        DrawBullet(dc);
        dc.SelectObject(BoldFont());
        dc.SetTextColor(RGB(0, 0, 0));
        // Measured at this width too.
        RECT area{kBulletIndent, kBulletDrop, client.right, client.bottom + kBulletDrop};
        dc.DrawText(text.c_str(), length, area, DT_WORDBREAK);
        break;
    }
    case kRichLabelValue: {
        // One string is drawn in two parts: for "Name: Anna" the first 6 characters in blue, the
        // rest in black from the label's pixel width onwards. Without a label the whole text is
        // drawn in the normal font.
        const int label = LabelLength(text.c_str());
        if (label == 0) {
            dc.SelectObject(NormalFont());
            dc.SetTextColor(RGB(0, 0, 0));
            dc.DrawText(text.c_str(), length, client, DT_WORDBREAK);
            break;
        }
        dc.SelectObject(BoldFont());
        const CSize labelSize = dc.GetTextExtent(text.c_str(), label);
        RECT labelArea = client;
        dc.SetTextColor(kRichTextBlue);
        dc.DrawText(text.c_str(), label, labelArea, DT_WORDBREAK | DT_NOCLIP);
        RECT valueArea{labelSize.cx, 0, client.right, client.bottom};
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(text.c_str() + label, length - label, valueArea, DT_WORDBREAK);
        break;
    }
    case kRichBold:
        dc.SelectObject(BoldFont());
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(text.c_str(), length, client, DT_WORDBREAK);
        break;
    case kRichColoured:
        dc.SelectObject(NormalFont());
        dc.SetTextColor(m_colour);
        dc.DrawText(text.c_str(), length, client, DT_WORDBREAK);
        break;
    // Foot texts are painted here too, since they differ from plain text only in the place
    // AdjustSize gives them.
    default:
        dc.SelectObject(NormalFont());
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(text.c_str(), length, client, DT_WORDBREAK);
        break;
    }
    dc.RestoreDC(saved);
}
