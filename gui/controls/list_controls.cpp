#include "gui/controls/list_controls.h"

#include "gui/controls/list_windows.h"
#include "gui/framework/font.h"
#include "gui/framework/images/image.h"

#include <algorithm>
#include <string>

KV_IMPLEMENT_CLASS(KVListBox, KVControl, KVCreateObject<KVListBox>)
KV_IMPLEMENT_CLASS(KVComboBox, KVControl, KVCreateObject<KVComboBox>)
KV_IMPLEMENT_CLASS(KVEditComboBox, KVComboBox, KVCreateObject<KVEditComboBox>)
// The special lists name the plain combo as their base, so they are no kind of edit combo.
KV_IMPLEMENT_CLASS(KVFontsComboBox, KVComboBox, KVCreateObject<KVFontsComboBox>)
KV_IMPLEMENT_CLASS(KVZoomComboBox, KVComboBox, KVCreateObject<KVZoomComboBox>)
KV_IMPLEMENT_CLASS(KVPatternComboBox, KVComboBox, KVCreateObject<KVPatternComboBox>)

namespace {

KVString Text(const std::string& text)
{
    return KVString(text.c_str());
}

} // namespace

CListBox* KVListBox::List() const
{
    return static_cast<CListBox*>(GetWindow());
}

int KVListBox::IsMultiSelect()
{
    return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

KVBool KVListBox::SelectStrings(const KVArrayKVString& texts, int select)
{
    KVBool all = KVTrue;
    for (std::int32_t i = 0; i < texts.GetSize(); ++i) {
        const int found = List()->FindStringExact(-1, texts.GetAt(i));
        if (found == LB_ERR || List()->SetSel(found, select != 0) == LB_ERR)
            all = KVFalse;
    }
    return all;
}

KVBool KVListBox::SelectString(const KVString& text, int select)
{
    if (!IsMultiSelect() && !select) {
        List()->SetCurSel(-1);
        return KVTrue;
    }
    const int found = List()->FindStringExact(-1, text);
    if (found == LB_ERR)
        return KVFalse;
    const int answer = IsMultiSelect() ? List()->SetSel(found, select != 0) : List()->SetCurSel(found);
    return answer == LB_ERR ? KVFalse : KVTrue;
}

KVBool KVListBox::SelectIndexes(const KVArraySLong& indexes, int select)
{
    KVBool all = KVTrue;
    for (std::int32_t i = 0; i < indexes.GetSize(); ++i)
        if (List()->SetSel(static_cast<int>(indexes.GetAt(i)), select != 0) == LB_ERR)
            all = KVFalse;
    return all;
}

KVBool KVListBox::SelectIndex(int index, int select)
{
    int answer = 0;
    if (IsMultiSelect())
        answer = List()->SetSel(index, select != 0);
    else
        answer = List()->SetCurSel(select ? index : -1);
    // Clearing a single selection answers LB_ERR although it worked.
    return answer == LB_ERR && (select || IsMultiSelect()) ? KVFalse : KVTrue;
}

KVBool KVListBox::GetSelectedStrings(KVArrayKVString& texts)
{
    texts.RemoveAll();
    const int count = List()->GetCount();
    if (count == LB_ERR)
        return KVFalse;
    for (int i = 0; i < count; ++i) {
        if (List()->GetSel(i) <= 0)
            continue;
        if (List()->GetTextLen(i) == LB_ERR)
            return KVFalse;
        texts.Add(Text(List()->GetText(i)));
    }
    return KVTrue;
}

KVBool KVListBox::GetSelectedString(KVString& text)
{
    int index = List()->GetCurSel();
    // A multiple-selection list answers its caret's item, which need not be selected; then the first selected one.
    if (IsMultiSelect() && (index == LB_ERR || List()->GetSel(index) <= 0) && !GetSelectedIndex(index))
        index = LB_ERR;
    if (index < 0) {
        text = KVString();
        return KVFalse;
    }
    text = Text(List()->GetText(index));
    return KVTrue;
}

KVBool KVListBox::GetSelectedIndexes(KVArraySLong& indexes)
{
    indexes.RemoveAll();
    const int count = List()->GetCount();
    if (count == LB_ERR)
        return KVFalse;
    for (int i = 0; i < count; ++i)
        if (List()->GetSel(i) > 0)
            indexes.Add(i);
    return KVTrue;
}

KVBool KVListBox::GetSelectedIndex(int& index)
{
    index = -1;
    if (IsMultiSelect()) {
        int first = -1;
        if (List()->GetSelItems(1, &first) == 1)
            index = first;
    } else {
        const int current = List()->GetCurSel();
        index = current == LB_ERR ? -1 : current;
    }
    return index >= 0 ? KVTrue : KVFalse;
}

void KVListBox::DeselectAll()
{
    List()->SetSel(-1, false);
}

void KVListBox::SelectAll()
{
    List()->SetSel(-1, true);
}

KVBool KVListBox::IsStringSelected(const KVString& text)
{
    const int found = List()->FindStringExact(-1, text);
    return found != LB_ERR && List()->GetSel(found) > 0 ? KVTrue : KVFalse;
}

KVBool KVListBox::IsSelected(int index)
{
    return List()->GetSel(index) > 0 ? KVTrue : KVFalse;
}

int KVListBox::GetCount()
{
    return List()->GetCount();
}

int KVListBox::GetSelCount()
{
    return List()->GetSelCount();
}

DWORD KVListBox::GetStyle()
{
    return static_cast<DWORD>(::GetWindowLongPtrA(GetItem(), GWL_STYLE));
}

void KVListBox::SetSorted(int sorted)
{
    const DWORD before = GetStyle();
    const DWORD after = sorted ? before | LBS_SORT : before & ~DWORD(LBS_SORT);
    if (after != before) {
        ::SetWindowLongPtrA(GetItem(), GWL_STYLE, static_cast<LONG_PTR>(after));
        ::InvalidateRect(GetItem(), nullptr, true);
    }
}

int KVListBox::IsSorted()
{
    return (GetStyle() & LBS_SORT) ? 1 : 0;
}

int KVListBox::InsertString(const KVString& text, int index)
{
    const int at = index == -1 || IsSorted() ? List()->AddString(text) : List()->InsertString(index, text);
    return at < 0 ? -1 : at;
}

void KVListBox::AddStrings(const KVArrayKVString& texts)
{
    for (std::int32_t i = 0; i < texts.GetSize(); ++i)
        List()->AddString(texts.GetAt(i));
}

KVBool KVListBox::DeleteString(int index)
{
    return List()->DeleteString(index) == LB_ERR ? KVFalse : KVTrue;
}

KVBool KVListBox::RemoveString(const KVString& text)
{
    int index = -1;
    return FindString(text, index) ? DeleteString(index) : KVFalse;
}

void KVListBox::ResetContent()
{
    List()->ResetContent();
}

KVBool KVListBox::FindItemData(std::intptr_t value, int& index)
{
    const int count = List()->GetCount();
    for (int i = 0; i < count; ++i) {
        const auto data = static_cast<std::intptr_t>(List()->GetItemData(i));
        if (data != LB_ERR && data == value) {
            index = i;
            return KVTrue;
        }
    }
    index = -1;
    return KVFalse;
}

KVBool KVListBox::FindString(const KVString& text, int& index)
{
    const int found = List()->FindStringExact(-1, text);
    index = found == LB_ERR ? -1 : found;
    return index >= 0 ? KVTrue : KVFalse;
}

KVBool KVListBox::GetString(int index, KVString& text)
{
    if (List()->GetTextLen(index) == LB_ERR) {
        text = KVString();
        return KVFalse;
    }
    text = Text(List()->GetText(index));
    return KVTrue;
}

int KVListBox::ScrollToString(const KVString& text)
{
    int index = -1;
    if (!FindString(text, index))
        return -1;
    return List()->SetTopIndex(index);
}

void KVListBox::SetTopIndex(int index)
{
    List()->SetTopIndex(index);
}

KVBool KVListBox::SetItemData(int index, std::intptr_t value)
{
    return List()->SetItemData(index, static_cast<DWORD_PTR>(value)) == LB_ERR ? KVFalse : KVTrue;
}

std::intptr_t KVListBox::GetItemData(int index)
{
    const auto data = static_cast<std::intptr_t>(List()->GetItemData(index));
    return data == LB_ERR ? 0 : data;
}

void KVListBox::Freeze(int frozen)
{
    ::SendMessageA(GetItem(), WM_SETREDRAW, frozen == 1 ? FALSE : TRUE, 0);
    if (frozen != 1)
        ::InvalidateRect(GetItem(), nullptr, true);
}

CGUIComboBox* KVComboBox::Combo() const
{
    return static_cast<CGUIComboBox*>(GetWindow());
}

void KVComboBox::SetDefaultColor()
{
    Combo()->SetTextColour(0);
    KVControl::SetDefaultColor();
}

void KVComboBox::SetColor(KVColor colour)
{
    Combo()->SetTextColour(colour.GetPlatformColor());
    KVControl::SetColor(colour);
}

KVBool KVComboBox::SelectString(const KVString& text)
{
    const int found = Combo()->FindStringExact(-1, text);
    if (found == CB_ERR)
        return KVFalse;
    return Combo()->SetCurSel(found) == CB_ERR ? KVFalse : KVTrue;
}

KVBool KVComboBox::SelectIndex(int index)
{
    return Combo()->SetCurSel(index) == CB_ERR ? KVFalse : KVTrue;
}

KVBool KVComboBox::GetSelectedString(KVString& text)
{
    const int selected = Combo()->GetCurSel();
    if (selected == CB_ERR) {
        text = KVString();
        return KVFalse;
    }
    text = Text(Combo()->GetLBText(selected));
    return KVTrue;
}

KVBool KVComboBox::GetSelectedIndex(int& index)
{
    const int selected = Combo()->GetCurSel();
    index = selected == CB_ERR ? -1 : selected;
    return index >= 0 ? KVTrue : KVFalse;
}

void KVComboBox::ClearSelection()
{
    Combo()->SetCurSel(-1);
}

int KVComboBox::GetCount()
{
    return Combo()->GetCount();
}

int KVComboBox::HasSelection()
{
    return Combo()->GetCurSel() != -1 ? 1 : 0;
}

void KVComboBox::SetSorted(int sorted)
{
    const DWORD before = Combo()->GetStyle();
    const DWORD after = sorted == 1 ? before | CBS_SORT : before & ~DWORD(CBS_SORT);
    if (after != before) {
        ::SetWindowLongPtrA(GetItem(), GWL_STYLE, static_cast<LONG_PTR>(after));
        ::InvalidateRect(GetItem(), nullptr, true);
    }
}

int KVComboBox::IsSorted()
{
    return (Combo()->GetStyle() & CBS_SORT) ? 1 : 0;
}

int KVComboBox::InsertString(const KVString& text, int index)
{
    return Combo()->InsertItem(index < 0 ? -1 : index, text);
}

int KVComboBox::AddString(const KVString& text)
{
    return Combo()->InsertItem(-1, text);
}

void KVComboBox::AddStrings(const KVArrayKVString& texts)
{
    for (std::int32_t i = 0; i < texts.GetSize(); ++i)
        Combo()->InsertItem(-1, texts.GetAt(i));
}

KVBool KVComboBox::DeleteString(int index)
{
    // -1 would empty the whole list here.
    if (index < 0)
        return KVFalse;
    return Combo()->DeleteItem(index) ? KVTrue : KVFalse;
}

KVBool KVComboBox::RemoveString(const KVString& text)
{
    int index = -1;
    return FindString(text, index) ? DeleteString(index) : KVFalse;
}

void KVComboBox::ResetContent()
{
    Combo()->DeleteItem(-1);
}

KVBool KVComboBox::FindItemData(std::intptr_t value, int& index)
{
    for (int i = Combo()->GetCount() - 1; i >= 0; --i) {
        const auto data = static_cast<std::intptr_t>(Combo()->GetItemData(i));
        if (data != CB_ERR && data == value) {
            index = i;
            return KVTrue;
        }
    }
    index = -1;
    return KVFalse;
}

KVBool KVComboBox::FindString(const KVString& text, int& index)
{
    const int found = Combo()->FindStringExact(-1, text);
    index = found == CB_ERR ? -1 : found;
    return index >= 0 ? KVTrue : KVFalse;
}

KVBool KVComboBox::GetString(int index, KVString& text)
{
    if (Combo()->GetLBTextLen(index) == CB_ERR) {
        text = KVString();
        return KVFalse;
    }
    text = Text(Combo()->GetLBText(index));
    return KVTrue;
}

KVBool KVComboBox::FindStringMatchCase(const KVString& text, int& index)
{
    for (int i = Combo()->GetCount() - 1; i >= 0; --i) {
        if (Text(Combo()->GetLBText(i)).Compare(text) == 0) {
            index = i;
            return KVTrue;
        }
    }
    index = -1;
    return KVFalse;
}

KVBool KVComboBox::SetItemData(int index, std::intptr_t value)
{
    return Combo()->SetItemData(index, static_cast<DWORD_PTR>(value)) == CB_ERR ? KVFalse : KVTrue;
}

std::intptr_t KVComboBox::GetItemData(int index)
{
    const auto data = static_cast<std::intptr_t>(Combo()->GetItemData(index));
    return data == CB_ERR ? 0 : data;
}

KVBool KVComboBox::ReplaceString(int index, const KVString& text)
{
    if (index < 0 || index >= Combo()->GetCount())
        return KVFalse;
    if (Combo()->InsertItem(index, text) != index)
        return KVFalse;
    Combo()->DeleteItem(index + 1);
    return KVTrue;
}

void KVComboBox::SetImageList(KVImageList* list, int editImages)
{
    Combo()->SetImageList(list, editImages == 1);
}

int KVComboBox::SetItemImage(int index, int image)
{
    return Combo()->SetItemImage(index, image);
}

short KVComboBox::GetItemImage(int index)
{
    return Combo()->GetItemImage(index);
}

void KVComboBox::AdjustDroppedWidth()
{
    CGUIComboBox* combo = Combo();
    CClientDC dc(combo->m_hWnd);
    const HFONT font = combo->GetFont();
    const HGDIOBJ before = font ? dc.SelectObject(font) : nullptr;
    int widest = 0;
    bool anyImage = false;
    const int count = combo->GetCount();
    for (int i = 0; i < count; ++i) {
        const std::string text = combo->GetLBText(i);
        widest = std::max<int>(widest, dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx);
        anyImage = anyImage || combo->GetItemImage(i) >= 0;
    }
    if (before)
        dc.SelectObject(before);
    if (anyImage && combo->GetImageList()) {
        IMAGEINFO info{};
        if (combo->GetImageList()->GetImageList().GetImageInfo(0, &info))
            widest += info.rcImage.right - info.rcImage.left + 4;
    }
    widest += 6;
    RECT dropped{};
    combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    if (dropped.bottom - dropped.top < combo->GetItemHeight(0) * count)
        widest += ::GetSystemMetrics(SM_CXVSCROLL);
    combo->SetDroppedWidth(widest);
}

short KVEditComboBox::GetLimit()
{
    return Combo()->m_limit;
}

void KVEditComboBox::SetLimit(short limit)
{
    Combo()->m_limit = limit;
    Combo()->LimitText(limit == -1 ? 0 : limit);
}

void KVEditComboBox::SetAllowedChars(const KVString& characters)
{
    Combo()->m_allowed = characters;
}

void KVEditComboBox::SetForbiddenChars(const KVString& characters)
{
    Combo()->m_forbidden = characters;
}

void KVFontsComboBox::OnAttach()
{
    Combo()->FillFonts();
}

KVBool KVFontsComboBox::SelectFont(const KVFont& font)
{
    return Combo()->SelectFont(font) ? KVTrue : KVFalse;
}

KVBool KVFontsComboBox::GetFont(KVFont& font)
{
    KVString face;
    if (!GetFaceName(face))
        return KVFalse;
    unsigned short size = 0;
    if (!GetFontSize(size))
        size = font.GetSize();
    font = KVFont(face, size, font.GetFlags());
    return KVTrue;
}

KVBool KVFontsComboBox::GetFaceName(KVString& face)
{
    const CGUIComboBox* combo = Combo();
    if (!(combo->m_mode & kComboFonts) || combo->m_current < 0) {
        face = KVString();
        return KVFalse;
    }
    face = Text(combo->GetLBText(combo->m_current));
    return KVTrue;
}

KVBool KVFontsComboBox::GetFontSize(unsigned short& size)
{
    const CGUIComboBox* combo = Combo();
    const CGUIComboBox* sizes = nullptr;
    if (combo->m_mode & kComboFonts)
        sizes = combo->m_linked;
    else if (combo->m_mode & kComboSizes)
        sizes = combo;
    if (!sizes || sizes->m_current < 0)
        return KVFalse;
    size = static_cast<unsigned short>(sizes->m_current);
    return KVTrue;
}

int KVFontsComboBox::SetSizeComboBox(KVControl* sizes)
{
    auto* window = sizes ? dynamic_cast<CGUIComboBox*>(sizes->GetWindow()) : nullptr;
    if (sizes && !window)
        return 0;
    return Combo()->LinkSizeCombo(window);
}

void KVZoomComboBox::OnAttach()
{
    KVArrayUShort values;
    for (const unsigned short value : {10, 25, 50, 75, 100, 150, 200, 300, 400})
        values.Add(value);
    Combo()->SetZoomValues(&values, 1);
}

int KVZoomComboBox::SetZoomValues(const KVArrayUShort& values, int acceptOthers)
{
    return Combo()->SetZoomValues(&values, acceptOthers);
}

void KVZoomComboBox::SetZoomRange(unsigned short minimum, unsigned short maximum)
{
    CGUIComboBox* combo = Combo();
    if ((combo->m_mode & kComboZoom) && minimum < maximum) {
        combo->m_zoomMinimum = minimum;
        combo->m_zoomMaximum = maximum;
    }
}

void KVZoomComboBox::SetZoom(int value)
{
    Combo()->SetZoom(value);
}

unsigned short KVZoomComboBox::GetZoom()
{
    const CGUIComboBox* combo = Combo();
    return (combo->m_mode & kComboZoom) ? static_cast<unsigned short>(combo->m_current) : 0;
}

void KVPatternComboBox::OnAttach()
{
    Combo()->MakePatternList();
}

KVBool KVPatternComboBox::SetPattern(const int& pattern)
{
    return SelectIndex(pattern - 1);
}

KVBool KVPatternComboBox::GetPattern(int& pattern)
{
    int index = -1;
    const KVBool found = GetSelectedIndex(index);
    pattern = index + 1;
    return found;
}

void KVPatternComboBox::SetPatternColors(KVColor background, KVColor foreground)
{
    Combo()->SetPatternColours(background.GetPlatformColor(), foreground.GetPlatformColor());
}
