/*
 * Forwards calls to the window bound to a dialog item, after checking that the window exists and
 * is of the expected kind. An image control can also destroy its item and put a view in the same
 * place under the same id. From then on Image finds no image window, so the image operations
 * answer 0.
 */
#include "gui/controls/text_image_controls.h"

#include "gui/framework/images/image_ctrl.h"
#include "gui/framework/rich_text.h"
#include "gui/framework/views.h"

KV_IMPLEMENT_CLASS(KVRichText, KVStaticText, KVCreateObject<KVRichText>)
KV_IMPLEMENT_CLASS(KVImageCtrl, KVControl, KVCreateObject<KVImageCtrl>)

namespace {

// The style of the views that take an item's place.
constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

// A text view in a dialog: there is no frame for a click to activate, so the window's default answers.
class CItemTextView : public CGUITextView {
public:
    int OnMouseActivate(CWnd*, unsigned, unsigned) override { return static_cast<int>(Default()); }
};

} // namespace

long PixelsToTwips(long pixels, long pixelsPerInch)
{
    // An inch has 1440 twips: 200 pixels at 96 per inch give 3000. The division drops fractions,
    // and the product must fit a long, which with 32 bits holds up to 1491308 pixels.
    return pixelsPerInch > 0 ? pixels * 1440 / pixelsPerInch : pixels;
}

CGUIRichText* KVRichText::Text() const
{
    CWnd* const window = GetWindow();
    return window && window->m_hWnd && window->IsKindOf(&CGUIRichText::classCGUIRichText)
               ? static_cast<CGUIRichText*>(window)
               : nullptr;
}

void KVRichText::SetText(const KVString& text)
{
    CGUIRichText* const rich = Text();
    if (!rich)
        return;
    // The style is read before hiding, which clears the visible bit; a text that was hidden
    // already stays hidden.
    const bool visible = (rich->GetStyle() & WS_VISIBLE) != 0;
    if (visible)
        rich->ShowWindow(SW_HIDE);
    rich->SetText(static_cast<const char*>(text));
    if (visible)
        rich->ShowWindow(SW_SHOW);
    rich->UpdateWindow();
}

int KVRichText::SetKind(short kind)
{
    CGUIRichText* const rich = Text();
    // A negative kind is refused before the cast, which would turn -1 into 65535.
    if (!rich || kind < 0)
        return 0;
    return rich->SetKind(static_cast<unsigned short>(kind));
}

short KVRichText::GetKind()
{
    const CGUIRichText* const rich = Text();
    return rich ? static_cast<short>(rich->GetKind()) : 0;
}

void KVRichText::SetColor(KVColor colour)
{
    if (CGUIRichText* const rich = Text())
        rich->SetColor(colour);
}

CGUIImageCtrl* KVImageCtrl::Image() const
{
    CWnd* const window = GetWindow();
    return window && window->m_hWnd && window->IsKindOf(&CGUIImageCtrl::classCGUIImageCtrl)
               ? static_cast<CGUIImageCtrl*>(window)
               : nullptr;
}

int KVImageCtrl::SetImage(KVImage* image, int mode)
{
    CGUIImageCtrl* const window = Image();
    if (!window)
        return 0;
    window->SetImage(image, mode);
    return 1;
}

int KVImageCtrl::SetCheckMode(int twoState)
{
    CGUIImageCtrl* const window = Image();
    if (!window)
        return 0;
    window->SetCheckMode(twoState);
    return 1;
}

int KVImageCtrl::SetCheck(int pressed)
{
    CGUIImageCtrl* const window = Image();
    if (!window)
        return 0;
    window->SetCheck(pressed, 0);
    return 1;
}

int KVImageCtrl::GetCheck()
{
    const CGUIImageCtrl* const window = Image();
    return window ? window->GetCheck() : 0;
}

int KVImageCtrl::SetBorder(int edge, int flat)
{
    CGUIImageCtrl* const window = Image();
    if (!window)
        return 0;
    window->SetBorder(edge, flat);
    return 1;
}

bool KVImageCtrl::GiveUpItem(RECT& place, HWND& parent, unsigned& id)
{
    const HWND item = GetItem();
    if (!item)
        return false;
    // Place, parent and id are read while the item still exists, since its handle answers nothing
    // once it is destroyed. Success cannot be undone: a caller that fails later leaves the dialog
    // without the item.
    parent = ::GetParent(item);
    id = static_cast<unsigned>(::GetDlgCtrlID(item));
    ::GetWindowRect(item, &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    // An instance that someone else made stays theirs.
    ReleaseWindow();
    ::DestroyWindow(item);
    return true;
}

int KVImageCtrl::ReplaceByTextView(KVTextBox* source)
{
    RECT place{};
    HWND parent = nullptr;
    unsigned id = 0;
    // The order of the tests matters: a null source returns before GiveUpItem can destroy
    // anything.
    if (!source || !GiveUpItem(place, parent, id))
        return 0;
    auto* view = new CItemTextView;
    if (!view->CreateFor(source, kViewStyle, place, CWnd::FromHandle(parent), id, nullptr)) {
        // Without a window the view never hears of its end.
        delete view;
        return 0;
    }
    view->SendInitialUpdate();
    // The view deletes itself with its window.
    BindWindow(view, 0);
    return 1;
}

int KVImageCtrl::ReplaceByView(KVViewDocument* document)
{
    RECT place{};
    HWND parent = nullptr;
    unsigned id = 0;
    if (!document || !GiveUpItem(place, parent, id))
        return 0;
    auto* view = new CGUIView;
    // The result is only looked at on return. The document is flagged and sized, and the view
    // bound, whether or not the creation succeeded.
    const int made = view->CreateFor(nullptr, kViewStyle, place, CWnd::FromHandle(parent), id, document);
    document->SetFlags(document->GetFlags() | KVViewDocument::kShownByView);
    KVSize size(place.right - place.left, place.bottom - place.top);
    int twips = 0;
    // The page size stays in pixels unless the document answers 1 and a unit other than zero. At
    // 96 pixels per inch, an item of 192 by 96 pixels then becomes a page of 2880 by 1440 twips.
    if (document->GetUnit(twips) == 1 && twips) {
        const KVSize perInch = document->GetPixelsPerInch();
        size = KVSize(PixelsToTwips(size.cx, perInch.cx), PixelsToTwips(size.cy, perInch.cy));
    }
    document->SetPageSize(size);
    // The inert view has no window that would end it, so the control keeps it.
    BindWindow(view, 1);
    return made == 1 ? 1 : 0;
}
