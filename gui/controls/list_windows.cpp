/*
 * Gives standard list and combo boxes their application behaviour: key reports, item images, owner
 * drawing, and linked font and size lists, zoom lists and pattern lists. The bits in m_mode decide
 * which branch a combo takes, and m_current holds its last choice: an item index for a font list,
 * but the number itself for a size or zoom list. User input arrives through OnChildNotify or, for
 * a paste, through the edit subclass; both compare with m_current, store the new value and then
 * call NotifyChoice. FillFonts must run before LinkSizeCombo or SelectFont, which refuse a combo
 * that is not yet a font list.
 */
#include "gui/controls/list_windows.h"

#include "foundation/core/libraries/resource_module.h"
#include "gui/controls/control.h"
#include "gui/framework/font.h"
#include "gui/framework/gui_start.h"
#include "gui/framework/images/image.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

const CRuntimeClass CGUIListBox::classCGUIListBox =
    windowing::CreatableClass<CGUIListBox>("CGUIListBox", &CListBox::classCListBox);
const CRuntimeClass CGUIComboBox::classCGUIComboBox =
    windowing::CreatableClass<CGUIComboBox>("CGUIComboBox", &CComboBox::classCComboBox);
const CRuntimeClass CGUISizeEdit::classCGUISizeEdit =
    windowing::CreatableClass<CGUISizeEdit>("CGUISizeEdit", &CEdit::classCEdit);
const CRuntimeClass CGUIZoomEdit::classCGUIZoomEdit =
    windowing::CreatableClass<CGUIZoomEdit>("CGUIZoomEdit", &CEdit::classCEdit);

const CRuntimeClass* CGUIListBox::GetRuntimeClass() const
{
    return &classCGUIListBox;
}

const CRuntimeClass* CGUIComboBox::GetRuntimeClass() const
{
    return &classCGUIComboBox;
}

const CRuntimeClass* CGUISizeEdit::GetRuntimeClass() const
{
    return &classCGUISizeEdit;
}

const CRuntimeClass* CGUIZoomEdit::GetRuntimeClass() const
{
    return &classCGUIZoomEdit;
}

namespace {

// Offered for faces that are not raster fonts, since these have no drawn heights to list.
constexpr int kScalableSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Eight digits give at most 99999999, which fits an int, so atoi cannot overflow.
constexpr std::size_t kLongestTypedText = 8;
constexpr int kSmallestSize = 3;
constexpr int kLargestSize = 128;
constexpr int kWindows95 = 4;

// The clipboard keys as characters: copy, backspace, paste and cut.
bool IsClipboardOrBack(unsigned character)
{
    return character == 3 || character == 8 || character == 22 || character == 24;
}

std::string EditText(HWND edit)
{
    // GetWindowTextA cuts the text at 63 characters plus the terminator; the empty start value
    // gives an empty string if nothing is copied.
    char text[64] = "";
    ::GetWindowTextA(edit, text, sizeof text);
    return text;
}

bool AllDigits(const std::string& text)
{
    // all_of is true for an empty range, so without the first test an empty text would count as a
    // number and be read as 0.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Printed(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Null when the parent has no permanent window object or that object is not a CGUIComboBox; both
// edit subclasses test for it.
CGUIComboBox* ComboOfEdit(HWND edit)
{
    return dynamic_cast<CGUIComboBox*>(CWnd::FromHandlePermanent(::GetParent(edit)));
}

} // namespace

int SizeFromText(const char* text)
{
    const std::string value = text ? text : "";
    // Blanks are not skipped here, unlike in ZoomFromText: "12" gives 12, but " 8", "10.5" and
    // "-3" give -1.
    if (value.size() > kLongestTypedText || !AllDigits(value))
        return -1;
    return std::atoi(value.c_str());
}

int ZoomFromText(const char* text)
{
    std::string value;
    for (const char* c = text ? text : ""; *c; ++c)
        if (*c != ' ')
            value += *c;
    // One percent sign at most is dropped. "1 50 %" becomes "150" and gives 150, while "150%%"
    // keeps a sign and gives -1.
    if (!value.empty() && value.back() == '%')
        value.pop_back();
    if (value.size() > kLongestTypedText || !AllDigits(value))
        return -1;
    return std::atoi(value.c_str());
}

bool AcceptsSize(int size, int current, bool listed, bool scalable)
{
    // The -1 of an unreadable text fails the lower bound. The current size is refused too, so that
    // it is not reported twice. With 12 current, 13 passes for a scalable face, but for a raster
    // face only if it is listed.
    return size >= kSmallestSize && size <= kLargestSize && size != current && (listed || scalable);
}

bool AcceptsZoom(int value, bool listed, bool freeValues, unsigned minimum, unsigned maximum)
{
    // Must come before the casts below: -1 as unsigned would be a huge number. Unlike AcceptsSize,
    // this function does not refuse the value that is already current.
    if (value < 0)
        return false;
    return listed || (freeValues && unsigned(value) >= minimum && unsigned(value) <= maximum);
}

LRESULT CGUIListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) {
        const HWND self = m_hWnd;
        // The list box handles the key first, so the parent sees the selection as the key left it.
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        // Handling the key may have destroyed the window or given it to another object. The saved
        // handle and a plain pointer comparison find this out without reading a member. Only
        // virtual keys below 0x30, the code of the '0' key, are reported: Enter, Escape, Tab and
        // the arrows are, letters and digits are not.
        if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this && wParam < 0x30)
            ReportKeyToParent(this, static_cast<unsigned>(wParam));
        return result;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

LRESULT CGUISizeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        const auto character = static_cast<unsigned>(wParam);
        // A refused character never reaches the edit. '-' and '.' get through, but SizeFromText
        // then refuses a text that contains them.
        if (!IsClipboardOrBack(character) && character != '-' && character != '.' && !std::isdigit(int(character)))
            return 0;
    }
    const HWND self = m_hWnd;
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    // Typed characters come to the combo as CBN_EDITCHANGE; only a paste is applied from here. If
    // the change notification has already applied the same text, AcceptsSize refuses it as the
    // current size and the parent hears of it once.
    if (message == WM_PASTE && ::IsWindow(self))
        if (CGUIComboBox* combo = ComboOfEdit(self))
            combo->ApplySizeText(EditText(self).c_str());
    return result;
}

LRESULT CGUIZoomEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        const auto character = static_cast<unsigned>(wParam);
        if (!IsClipboardOrBack(character) && character != '%' && character != '-' && character != '.' &&
            !std::isdigit(int(character)))
            return 0;
    }
    const HWND self = m_hWnd;
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    // The base call may have ended the window, and then its parent can no longer be looked up.
    if (!::IsWindow(self))
        return result;
    if (CGUIComboBox* combo = ComboOfEdit(self)) {
        // A refused paste is undone at once. A refused typed text stays while the user is still
        // editing, and leaving the field brings back the current value, for example "100%" after
        // an unfinished "1".
        if (message == WM_PASTE && !combo->ApplyZoomText(EditText(self).c_str()))
            combo->ResetZoomText();
        else if (message == WM_KILLFOCUS)
            combo->ResetZoomText();
    }
    return result;
}

CGUIComboBox::~CGUIComboBox()
{
    // The edit subclass goes first. After a WM_DESTROY it is already gone and this call does
    // nothing.
    DropEditSubclass();
    if (m_mode & kComboOwnsImages)
        delete m_images;
}

void CGUIComboBox::DropEditSubclass()
{
    if (!m_edit)
        return;
    // The edit gets its former window procedure back before the object that was receiving its
    // messages is deleted.
    if (m_edit->m_hWnd)
        m_edit->UnsubclassWindow();
    delete m_edit;
    m_edit = nullptr;
}

int CGUIComboBox::InsertItem(int index, const char* text)
{
    if (index > GetCount())
        return -1;
    // A negative index appends through AddString, which in a sorted combo may place the text
    // elsewhere. The position returned, not the one asked for, is therefore used below.
    const int at = index < 0 ? AddString(text) : InsertString(index, text);
    if (at < 0)
        return -1;
    // Keeps the image array in step with the items; the new item starts with -1, no image. The
    // clamp keeps the iterator within the array if it is shorter than the list.
    if (m_hasImages)
        m_itemImages.insert(m_itemImages.begin() + std::min<std::size_t>(std::size_t(at), m_itemImages.size()), -1);
    return at;
}

bool CGUIComboBox::DeleteItem(int index)
{
    if (index == -1) {
        ResetContent();
        // m_hasImages stays set, so items inserted later still get their entries.
        m_itemImages.clear();
        return true;
    }
    if (index < 0 || index >= GetCount() || DeleteString(index) == CB_ERR)
        return false;
    // The entries behind the deleted one move up, just as the items do.
    if (m_hasImages && std::size_t(index) < m_itemImages.size())
        m_itemImages.erase(m_itemImages.begin() + index);
    return true;
}

void CGUIComboBox::SetImageList(KVImageList* list, int editImages)
{
    // A font list keeps the images that FillFonts gave it.
    if (m_mode & kComboFonts)
        return;
    // An owned list is freed only when a different one takes its place; passing the same pointer
    // again keeps both the list and its ownership.
    if ((m_mode & kComboOwnsImages) && m_images != list) {
        delete m_images;
        m_mode &= ~kComboOwnsImages;
    }
    // Stored before MakeOwnerDraw, which reads the image height from it to set the height of the
    // rows.
    m_images = list;
    if (list) {
        MakeOwnerDraw(CBS_OWNERDRAWFIXED);
    } else {
        m_itemImages.clear();
        m_hasImages = false;
    }
    if (editImages)
        m_mode |= kComboEditImages;
    else
        m_mode &= ~kComboEditImages;
}

int CGUIComboBox::SetItemImage(int index, int image)
{
    if (!m_images || index < 0 || index >= GetCount())
        return 0;
    // The array is made with the first image, with -1 for the items already there. Until then the
    // combo draws its items without image space.
    if (!m_hasImages) {
        m_itemImages.assign(std::size_t(GetCount()), -1);
        m_hasImages = true;
    }
    m_itemImages.resize(std::size_t(GetCount()), -1);
    m_itemImages[std::size_t(index)] = static_cast<std::int16_t>(image);
    return 1;
}

short CGUIComboBox::GetItemImage(int index) const
{
    if (!m_hasImages || index < 0 || std::size_t(index) >= m_itemImages.size())
        return -1;
    return m_itemImages[std::size_t(index)];
}

// Replaces the window by an owner-drawn one, because a combo box does not take up this style after
// its creation. Place, font, id, z-order and items are carried over, but m_hWnd changes, so a
// handle fetched earlier must not be used afterwards. A combo that is already owner-drawn with
// fixed height is left alone.
void CGUIComboBox::MakeOwnerDraw(DWORD styleBits)
{
    const DWORD oldStyle = GetStyle();
    if (oldStyle & CBS_OWNERDRAWFIXED)
        return;
    const HWND old = m_hWnd;
    const HWND parent = ::GetParent(old);
    // The dropped rectangle is used because the height given at creation includes the list. It
    // comes in screen coordinates and is mapped to those of the parent.
    RECT dropped{};
    ::SendMessageA(old, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&dropped), 2);
    const HFONT font = GetFont();
    const int id = GetDlgCtrlID();
    const HWND after = ::GetWindow(old, GW_HWNDPREV);
    struct Item {
        std::string text;
        DWORD_PTR data;
    };
    // Copied while m_hWnd still names the old window; after the detaching below it can no longer
    // be asked through this object.
    std::vector<Item> items;
    for (int i = 0; i < GetCount(); ++i)
        items.push_back({GetLBText(i), GetItemData(i)});
    const DWORD exStyle = GetExStyle();
    const std::uint16_t keepMode = m_mode;
    // Detaching first keeps the later destruction of the old window from running this object's
    // WM_DESTROY branch, which would cut the link to the partner combo.
    UnsubclassWindow();
    // CBS_HASSTRINGS makes an owner-drawn combo keep its texts, on which GetLBText and the string
    // searches here depend.
    const DWORD style = (oldStyle & ~DWORD(CBS_OWNERDRAWVARIABLE)) | styleBits | CBS_HASSTRINGS | WS_VSCROLL;
    if (!CreateEx(exStyle, "combobox", "", style, dropped, parent, static_cast<UINT_PTR>(id))) {
        // The old window has not been destroyed and still holds its items, so on failure the
        // object simply returns to it.
        SubclassWindow(old);
        return;
    }
    m_mode = keepMode;
    SetFont(font, false);
    ::SetWindowPos(m_hWnd, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TEXTMETRICA metrics{};
    {
        CClientDC dc(m_hWnd);
        const HGDIOBJ before = dc.SelectObject(font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextMetricsA(dc.m_hDC, &metrics);
        dc.SelectObject(before);
    }
    const int character = metrics.tmHeight;
    // Item -1 stands for the edit part, which gets two pixels more than the text height.
    SetItemHeight(-1, character + 2 + (GetPlatformId() < kWindows95 ? 4 : 0));
    const int imageHeight = m_images ? m_images->GetImageHeight() : 0;
    // The rows take the taller of image and text: an image of 16 with text of 13 gives 16.
    SetItemHeight(0, imageHeight >= character ? imageHeight : character);
    for (const Item& item : items) {
        // A sorted combo may return another position than the loop's, so the data goes to the
        // index that was returned.
        const int at = AddString(item.text.c_str());
        if (at >= 0)
            SetItemData(at, item.data);
    }
    ::DestroyWindow(old);
    m_textColour = 0;
    // A colour that the combo's control was given before stays the colour of the items.
    GetItemControlColor(m_hWnd, m_textColour);
}

// The message is sent, not posted, so the parent's handler runs before this returns. Callers must
// therefore store m_current first.
void CGUIComboBox::NotifyChoice()
{
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = static_cast<UINT>(kNotifyComboChoice);
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, LPARAM(&header));
}

namespace {

struct FontFill {
    CGUIComboBox* combo;
};

// Called once per family; returning 1 goes on with the next. A face already listed is skipped.
// Image 1 marks TrueType and 0 raster faces, and other kinds keep -1.
int CALLBACK AddFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data)
{
    auto* combo = reinterpret_cast<FontFill*>(data)->combo;
    const char* face = font->lfFaceName;
    if (combo->FindStringExact(-1, face) != CB_ERR)
        return 1;
    const int at = combo->InsertItem(-1, face);
    if (at >= 0) {
        if (type & TRUETYPE_FONTTYPE)
            combo->SetItemImage(at, 1);
        else if (type & RASTER_FONTTYPE)
            combo->SetItemImage(at, 0);
    }
    return 1;
}

int CALLBACK AddSizes(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data)
{
    auto* const sizes = reinterpret_cast<CGUIComboBox*>(data);
    if (!(type & RASTER_FONTTYPE)) {
        // Inserting at explicit positions keeps the sizes in rising order even in a sorted combo.
        // One pass is enough for a scalable face, so the return value 0 ends the enumeration.
        for (int i = 0; i < int(std::size(kScalableSizes)); ++i)
            sizes->InsertItem(i, Printed("%i", kScalableSizes[i]).c_str());
        sizes->m_mode |= kComboScalable;
        return 0;
    }
    // A raster face is listed in the pixel heights it was drawn at.
    const int height = static_cast<int>(font->lfHeight);
    // The leading blank puts one-digit heights before two-digit ones in text order: " 8" sorts
    // before "10". FindSize has to look for this form as well.
    const std::string text = Printed(height >= 0 && height < 10 ? " %i" : "%i", height);
    // A face can report the same height more than once, for instance for several styles; it is
    // listed once.
    if (sizes->FindStringExact(-1, text.c_str()) == CB_ERR)
        sizes->InsertItem(-1, text.c_str());
    sizes->m_mode &= ~kComboScalable;
    return 1;
}

} // namespace

void CGUIComboBox::FillFonts()
{
    // The images must be in place before MakeOwnerDraw, which measures them, and before the
    // enumeration, because SetItemImage refuses a combo without a list.
    m_images = new KVImageList(BMP_FONT_KINDS, 16);
    m_mode |= kComboOwnsImages;
    MakeOwnerDraw(CBS_OWNERDRAWFIXED);
    m_mode &= ~kComboEditImages;
    {
        CClientDC dc(m_hWnd);
        FontFill fill{this};
        ::EnumFontFamiliesA(dc.m_hDC, nullptr, FONTENUMPROCA(AddFace), LPARAM(&fill));
    }
    m_mode |= kComboFonts;
    if (GetCount() > 0) {
        // Selecting from code sends no CBN_SELCHANGE, so m_current is set by hand.
        SetCurSel(0);
        m_current = 0;
    } else {
        m_current = -1;
    }
}

int CGUIComboBox::FindSize(int size) const
{
    // Size 8 is looked up as "8" and then, for a raster face, as " 8", the two ways in which
    // AddSizes writes it.
    int found = FindStringExact(-1, Printed("%i", size).c_str());
    if (found == CB_ERR && !(m_mode & kComboScalable))
        found = FindStringExact(-1, Printed(" %i", size).c_str());
    return found == CB_ERR ? -1 : found;
}

void CGUIComboBox::SelectCurrentSize(bool pickFirst)
{
    if (GetCount() == 0)
        return;
    // Keeps the size across a change of face where possible. A listed size is selected again. An
    // unlisted one, such as 13, stays current for a scalable face without a selection, while a
    // raster face falls back to its first height.
    const int found = m_current >= 0 ? FindSize(m_current) : -1;
    if (found >= 0) {
        SetCurSel(found);
    } else if (pickFirst || m_current < 0 || !(m_mode & kComboScalable)) {
        SetCurSel(0);
        m_current = std::atoi(GetLBText(0).c_str());
    }
}

void CGUIComboBox::FillSizes()
{
    CGUIComboBox* sizes = m_linked;
    // Does nothing until this is a font list with a linked size combo and a chosen face.
    if (!(m_mode & kComboFonts) || !sizes || m_current < 0)
        return;
    sizes->DeleteItem(-1);
    // While this bit is set, OnChildNotify does not take a selection change in the size combo for
    // a choice by the user.
    sizes->m_mode |= kComboFillingSizes;
    const std::string face = GetLBText(m_current);
    {
        CClientDC dc(m_hWnd);
        ::EnumFontsA(dc.m_hDC, face.c_str(), FONTENUMPROCA(AddSizes), LPARAM(sizes));
    }
    sizes->SelectCurrentSize(false);
    sizes->m_mode &= ~kComboFillingSizes;
}

void CGUIComboBox::ChooseFace(int index, bool notify)
{
    if (index == m_current)
        return;
    m_current = index;
    // The sizes are refilled before the parent is told, so that its handler finds a size list that
    // belongs to the new face.
    FillSizes();
    if (notify)
        NotifyChoice();
}

// Selects face and size from code without notifying the parent. Returns 0 if the face is not
// listed. If only the size is missing, the size combo keeps what FillSizes left there.
int CGUIComboBox::SelectFont(const KVFont& font)
{
    if (!(m_mode & kComboFonts))
        return 0;
    const int found = FindStringExact(-1, font.GetFaceName());
    if (found == CB_ERR)
        return 0;
    SetCurSel(found);
    m_current = found;
    if (m_linked) {
        FillSizes();
        const int size = m_linked->FindSize(font.GetSize());
        if (size >= 0) {
            m_linked->SetCurSel(size);
            m_linked->m_current = font.GetSize();
        }
    }
    return 1;
}

int CGUIComboBox::LinkSizeCombo(CGUIComboBox* sizes)
{
    if (!(m_mode & kComboFonts))
        return 0;
    // The former partner loses its mode bit, its edit subclass and its pointer back, and so no
    // longer acts as a size list.
    if (m_linked && m_linked != sizes) {
        m_linked->m_mode &= ~kComboSizes;
        m_linked->DropEditSubclass();
        m_linked->m_linked = nullptr;
    }
    m_linked = sizes;
    if (!sizes)
        return 1;
    sizes->m_mode |= kComboSizes;
    // With no size chosen yet, FillSizes below selects the first entry, which is 8 for a scalable
    // face.
    sizes->m_current = -1;
    sizes->m_linked = this;
    if (!sizes->m_edit) {
        // A combo without an edit part has no such child; it is linked all the same, just without
        // a filter for typed characters.
        if (const HWND edit = ::GetDlgItem(sizes->m_hWnd, kComboEditId)) {
            auto* subclass = new CGUISizeEdit;
            if (subclass->SubclassWindow(edit))
                sizes->m_edit = subclass;
            else
                delete subclass;
        }
    }
    FillSizes();
    return 1;
}

bool CGUIComboBox::ApplySizeText(const char* text)
{
    if (!(m_mode & kComboSizes))
        return false;
    const int size = SizeFromText(text);
    const int listed = size >= 0 ? FindSize(size) : -1;
    if (!AcceptsSize(size, m_current, listed >= 0, m_mode & kComboScalable))
        return false;
    if (listed >= 0) {
        // SetCurSel rewrites the edit text and its selection. Putting the old selection back lets
        // typing go on: after "12" is found in the list, a further "0" still makes "120".
        const DWORD selection = GetEditSel();
        SetCurSel(listed);
        SetEditSel(LOWORD(selection), HIWORD(selection));
    }
    m_current = size;
    NotifyChoice();
    return true;
}

int CGUIComboBox::FindZoom(int value) const
{
    const int found = FindStringExact(-1, Printed("%i%%", value).c_str());
    return found == CB_ERR ? -1 : found;
}

int CGUIComboBox::SetZoomValues(const KVArrayUShort* values, int acceptOthers)
{
    // A combo that lists fonts or sizes cannot become a zoom list as well, since m_current has
    // another meaning there.
    if (m_mode & (kComboFonts | kComboSizes))
        return 0;
    m_mode |= kComboZoom;
    if (acceptOthers)
        m_mode |= kComboFreeZoom;
    else
        m_mode &= ~kComboFreeZoom;
    // Leaves room for four digits and the percent sign, as in "1000%".
    LimitText(5);
    if (!m_edit) {
        if (const HWND edit = ::GetDlgItem(m_hWnd, kComboEditId)) {
            auto* subclass = new CGUIZoomEdit;
            if (subclass->SubclassWindow(edit))
                m_edit = subclass;
            else
                delete subclass;
        }
    }
    DeleteItem(-1);
    if (!values || values->GetSize() == 0) {
        m_current = 0;
        return 1;
    }
    unsigned minimum = 50000;
    unsigned maximum = 0;
    // Going backwards and inserting at the front keeps the order of the array: 50, 100, 200 is
    // inserted as 200, 100, 50 and listed as 50, 100, 200. The limits become 50 and 200, between
    // which a free value is accepted.
    for (std::int32_t i = values->GetSize() - 1; i >= 0; --i) {
        const unsigned value = values->GetAt(i);
        InsertItem(0, Printed("%i%%", int(value)).c_str());
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    m_zoomMinimum = static_cast<std::uint16_t>(minimum);
    m_zoomMaximum = static_cast<std::uint16_t>(maximum);
    // Starts at 100 if that is listed, otherwise at the first value.
    const int hundred = FindZoom(100);
    SetCurSel(hundred >= 0 ? hundred : 0);
    m_current = hundred >= 0 ? 100 : values->GetAt(0);
    return 1;
}

void CGUIComboBox::SetZoom(int value)
{
    if (!(m_mode & kComboZoom))
        return;
    // The value is not checked against the limits, and one that is not listed is shown as text
    // only. NotifyChoice is not called.
    const int listed = FindZoom(value);
    if (listed >= 0)
        SetCurSel(listed);
    else
        SetWindowText(Printed("%i%%", value).c_str());
    m_current = value;
}

bool CGUIComboBox::ApplyZoomText(const char* text)
{
    if (!(m_mode & kComboZoom))
        return false;
    const int value = ZoomFromText(text);
    const int listed = value >= 0 ? FindZoom(value) : -1;
    if (!AcceptsZoom(value, listed >= 0, m_mode & kComboFreeZoom, m_zoomMinimum, m_zoomMaximum))
        return false;
    if (listed >= 0) {
        SetCurSel(listed);
        // Puts the caret before the percent sign, so that the next digit extends the number: for
        // "150%" it goes to 3.
        const int caret = static_cast<int>(GetLBText(listed).size()) - 1;
        SetEditSel(caret, caret);
    }
    // Typing the current value again still counts as accepted, but is not reported.
    if (value != m_current) {
        m_current = value;
        NotifyChoice();
    }
    return true;
}

void CGUIComboBox::ResetZoomText()
{
    if (m_mode & kComboZoom)
        SetWindowText(Printed("%i%%", m_current).c_str());
}

void CGUIComboBox::MakePatternList()
{
    MakeOwnerDraw(CBS_OWNERDRAWFIXED);
    m_mode |= kComboPatterns;
    m_patternForeground = ::GetSysColor(COLOR_WINDOWTEXT);
    m_patternBackground = ::GetSysColor(COLOR_WINDOW);
    // The names follow the order of the brushes.
    constexpr int kOrder[] = {1028, 1029, 1035, 1034, 1033, 1032, 1031, 1030, 1036, 1037,
                              1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047};
    // The check covers only the two ends of the table. DrawItem uses an item's index as its brush
    // index, so the order between them must match the brushes too, and the combo must not sort its
    // items.
    static_assert(kOrder[0] == MSG_PATTERN_FIRST && kOrder[19] == MSG_PATTERN_LAST);
    for (const int message : kOrder)
        InsertItem(-1, LoadResourceString(message));
}

void CGUIComboBox::SetPatternColours(COLORREF background, COLORREF foreground)
{
    m_patternBackground = background;
    m_patternForeground = foreground;
    // Marks the combo for redrawing and has it painted at once, not when the queue next runs
    // empty.
    Invalidate(true);
    UpdateWindow();
}

LRESULT CGUIComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        // The edit part and the dropped list ask the combo, not the dialog, which knows them by no control.
        const LRESULT brush = CComboBox::WindowProc(message, wParam, lParam);
        // Set after the base call, so that the item colour replaces whatever text colour was set
        // there.
        if (COLORREF colour = 0; GetItemControlColor(m_hWnd, colour))
            ::SetTextColor(reinterpret_cast<HDC>(wParam), colour);
        return brush;
    }
    default:
        break;
    }
    // The edit part still exists at this point, because a parent gets WM_DESTROY before its
    // children, so the subclass can be taken off. Both ends of the link are cleared so that the
    // partner is not left with a pointer to this combo.
    if (message == WM_DESTROY) {
        DropEditSubclass();
        if (m_linked && m_linked->m_linked == this)
            m_linked->m_linked = nullptr;
        m_linked = nullptr;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

bool CGUIComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (result)
            *result = TRUE;
        return true;
    case WM_COMPAREITEM: {
        const auto& compare = *reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        const std::string first = GetLBText(static_cast<int>(compare.itemID1));
        const std::string second = GetLBText(static_cast<int>(compare.itemID2));
        if (result)
            *result = ::lstrcmpA(first.c_str(), second.c_str());
        return true;
    }
    case WM_COMMAND:
        break;
    default:
        return CComboBox::OnChildNotify(message, wParam, lParam, result);
    }
    const int code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        const int selected = GetCurSel();
        if (m_mode & kComboFonts) {
            if (selected >= 0)
                ChooseFace(selected, true);
        } else if ((m_mode & kComboSizes) && !(m_mode & kComboFillingSizes)) {
            // No selection counts as -1. For raster sizes atoi skips the leading blank, so " 8"
            // gives 8.
            const int size = selected >= 0 ? std::atoi(GetLBText(selected).c_str()) : -1;
            if (size != m_current) {
                m_current = size;
                NotifyChoice();
            }
        } else if (m_mode & kComboZoom) {
            if (selected >= 0) {
                std::string text = GetLBText(selected);
                if (!text.empty())
                    text.pop_back();
                const int value = std::atoi(text.c_str());
                if (value != m_current) {
                    m_current = value;
                    NotifyChoice();
                }
            }
        }
    } else if (code == CBN_EDITCHANGE) {
        const std::string text = GetWindowText();
        if (m_mode & kComboFonts) {
            const DWORD selection = GetEditSel();
            // The end of the selection is taken as the end of what the user typed. After "Ar" this
            // is 2, and the first face that begins with "Ar" is looked up.
            const int typed = std::min<int>(HIWORD(selection), int(text.size()));
            const std::string prefix = text.substr(0, std::size_t(typed));
            const int found = prefix.empty() ? CB_ERR : FindString(-1, prefix.c_str());
            if (found != CB_ERR) {
                SetCurSel(found);
                // Selects the completed rest, such as "ial" of "Arial", so that the next typed
                // character replaces it.
                SetEditSel(typed, -1);
                ChooseFace(found, true);
                if (result)
                    *result = 0;
                return true;
            }
        } else if (m_mode & kComboSizes) {
            ApplySizeText(text.c_str());
        } else if (m_mode & kComboZoom) {
            ApplyZoomText(text.c_str());
        }
    }
    return false;
}

void CGUIComboBox::DrawItem(const DRAWITEMSTRUCT& item)
{
    // An empty combo asks for item -1 to be drawn, and there is no text to show for it.
    if (item.itemID == UINT(-1))
        return;
    CDC dc(item.hDC);
    const int index = static_cast<int>(item.itemID);
    const bool editPart = item.itemState & ODS_COMBOBOXEDIT;
    const bool disabled = !IsWindowEnabled();
    const bool selected = item.itemState & ODS_SELECTED;
    // The edit part shows an image only if SetImageList was told so; the rows of the dropped list
    // do whenever item images exist.
    const bool drawImages = m_images && m_hasImages && (!editPart || (m_mode & kComboEditImages));
    COLORREF background = ::GetSysColor(COLOR_WINDOW);
    COLORREF text = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_textColour;
    if (selected) {
        background = ::GetSysColor(COLOR_HIGHLIGHT);
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (disabled && GetPlatformId() >= kWindows95) {
        background = ::GetSysColor(COLOR_BTNFACE);
    }
    const HBRUSH fill = ::CreateSolidBrush(background);
    dc.FillRect(item.rcItem, fill);
    ::DeleteObject(fill);
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);
    int x = item.rcItem.left;
    if (m_mode & kComboPatterns) {
        const int unit = LOWORD(::GetDialogBaseUnits());
        HPALETTE palette = nullptr;
        COLORREF foreground = m_patternForeground;
        COLORREF patternBack = m_patternBackground;
        if ((dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) && dc.GetDeviceCaps(SIZEPALETTE) == 256) {
            palette = ::SelectPalette(dc.m_hDC, GetSharedPalette(), FALSE);
            ::RealizePalette(dc.m_hDC);
            // This is the flag that PALETTERGB sets: GDI then takes the nearest colour of the
            // selected palette instead of a dithered one.
            foreground |= 0x02000000;
            patternBack |= 0x02000000;
        }
        // With a base unit of 8 the sample is 8 * 11 / 4 = 22 pixels wide, from left + 3 to left +
        // 25, and the label starts at left + 33.
        const RECT sample{item.rcItem.left + 3, item.rcItem.top + 2, item.rcItem.left + 3 + unit * 11 / 4,
                          item.rcItem.bottom - 2};
        const KVPatternBrushSet* brushes = GetPatternBrushes(kPatternSetOne);
        if (brushes && index < brushes->GetCount()) {
            // A monochrome pattern brush is painted in the text and background colours of the DC.
            // They are set for the fill and put back afterwards, since the label needs the item's
            // own colours.
            const COLORREF oldText = dc.SetTextColor(foreground);
            const COLORREF oldBack = dc.SetBkColor(patternBack);
            const int oldMode = dc.SetBkMode(OPAQUE);
            dc.FillRect(sample, brushes->brushes[std::size_t(index)]);
            dc.SetBkMode(oldMode);
            dc.SetBkColor(oldBack);
            dc.SetTextColor(oldText);
        } else {
            // Without its brush a sample is only framed.
            ::FrameRect(dc.m_hDC, &sample, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        }
        if (palette)
            ::SelectPalette(dc.m_hDC, palette, FALSE);
        x = sample.right + unit;
    }
    int y = item.rcItem.top;
    const short image = drawImages ? GetItemImage(index) : -1;
    // Rows of the dropped list are indented even without an image of their own, so that the labels
    // line up. The width comes from the first image of the list.
    if (image >= 0 || (drawImages && !editPart)) {
        IMAGEINFO info{};
        const CImageList& list = m_images->GetImageList();
        int width = 0;
        int height = 0;
        if (list.GetImageInfo(0, &info)) {
            width = info.rcImage.right - info.rcImage.left;
            height = info.rcImage.bottom - info.rcImage.top;
        }
        if (image >= 0)
            list.Draw(dc.m_hDC, image, POINT{x + 1, item.rcItem.top}, ILD_TRANSPARENT);
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc.m_hDC, &metrics);
        // Centres the label beside a taller image, one pixel higher: an image of 32 and text of 13
        // give 19 / 2 - 1 = 8.
        if (height > metrics.tmHeight)
            y += (height - metrics.tmHeight) / 2 - 1;
        x += width + 4;
    }
    const std::string label = GetLBText(index);
    dc.TextOut(x, y, label.c_str(), static_cast<int>(label.size()));
    // The DC came with the draw message and is not this method's to delete, so the wrapper gives
    // it up before it goes out of scope.
    dc.Detach();
}
