// The list box and combo box kinds. The combo kinds share one window class, CGUIComboBox; the font, zoom and
// pattern lists fill themselves when bound, and are built on the edit combo although their class records name the
// plain combo as their base.
#pragma once

#include "foundation/core/containers/array.h"
#include "gui/controls/control.h"

class CGUIComboBox;
class CListBox;
class KVFont;
class KVImageList;

class KVListBox : public KVControl {
    KV_DECLARE_CLASS(KVListBox)
public:
    virtual KVBool SelectStrings(const KVArrayKVString& texts, int select);
    virtual KVBool SelectString(const KVString& text, int select);
    virtual KVBool SelectIndexes(const KVArraySLong& indexes, int select);
    virtual KVBool SelectIndex(int index, int select);
    virtual KVBool GetSelectedStrings(KVArrayKVString& texts);
    virtual KVBool GetSelectedString(KVString& text);
    virtual KVBool GetSelectedIndexes(KVArraySLong& indexes);
    virtual KVBool GetSelectedIndex(int& index);
    virtual void DeselectAll();
    virtual void SelectAll();
    virtual KVBool IsStringSelected(const KVString& text);
    virtual KVBool IsSelected(int index);
    virtual int GetCount();
    virtual int GetSelCount();
    virtual DWORD GetStyle();
    // Multiple or extended selection.
    virtual int IsMultiSelect();
    virtual void SetSorted(int sorted);
    virtual int IsSorted();
    // Appends when the index is -1 or the list is sorted; the new index or -1.
    virtual int InsertString(const KVString& text, int index);
    virtual void AddStrings(const KVArrayKVString& texts);
    virtual KVBool DeleteString(int index);
    virtual KVBool RemoveString(const KVString& text);
    virtual void ResetContent();
    // The first item with the data.
    virtual KVBool FindItemData(std::intptr_t value, int& index);
    virtual KVBool FindString(const KVString& text, int& index);
    virtual KVBool GetString(int index, KVString& text);
    virtual int ScrollToString(const KVString& text);
    virtual void SetTopIndex(int index);
    virtual KVBool SetItemData(int index, std::intptr_t value);
    virtual std::intptr_t GetItemData(int index);
    // 1 stops redrawing; anything else redraws again, at once.
    virtual void Freeze(int frozen);

private:
    CListBox* List() const;
};

class KVComboBox : public KVControl {
    KV_DECLARE_CLASS(KVComboBox)
public:
    void SetDefaultColor() override;
    void SetColor(KVColor colour) override;

    virtual KVBool SelectString(const KVString& text);
    virtual KVBool SelectIndex(int index);
    virtual KVBool GetSelectedString(KVString& text);
    virtual KVBool GetSelectedIndex(int& index);
    virtual void ClearSelection();
    virtual int GetCount();
    virtual int HasSelection();
    virtual void SetSorted(int sorted);
    virtual int IsSorted();
    virtual int InsertString(const KVString& text, int index);
    virtual int AddString(const KVString& text);
    virtual void AddStrings(const KVArrayKVString& texts);
    virtual KVBool DeleteString(int index);
    virtual KVBool RemoveString(const KVString& text);
    virtual void ResetContent();
    // The last item with the data.
    virtual KVBool FindItemData(std::intptr_t value, int& index);
    virtual KVBool FindString(const KVString& text, int& index);
    virtual KVBool GetString(int index, KVString& text);
    virtual KVBool FindStringMatchCase(const KVString& text, int& index);
    virtual KVBool SetItemData(int index, std::intptr_t value);
    virtual std::intptr_t GetItemData(int index);
    virtual KVBool ReplaceString(int index, const KVString& text);
    // The list stays the caller's and must outlive the control's window.
    virtual void SetImageList(KVImageList* list, int editImages);
    virtual int SetItemImage(int index, int image);
    virtual short GetItemImage(int index);
    virtual void AdjustDroppedWidth();

protected:
    CGUIComboBox* Combo() const;
};

class KVEditComboBox : public KVComboBox {
    KV_DECLARE_CLASS(KVEditComboBox)
public:
    virtual short GetLimit();
    // -1: no limit of our own.
    virtual void SetLimit(short limit);
    virtual void SetAllowedChars(const KVString& characters);
    virtual void SetForbiddenChars(const KVString& characters);
};

class KVFontsComboBox : public KVEditComboBox {
    KV_DECLARE_CLASS(KVFontsComboBox)
public:
    void OnAttach() override;

    virtual KVBool SelectFont(const KVFont& font);
    virtual KVBool GetFont(KVFont& font);
    virtual KVBool GetFaceName(KVString& face);
    virtual KVBool GetFontSize(unsigned short& size);
    // A control of any combo kind lists the sizes; null unlinks.
    virtual int SetSizeComboBox(KVControl* sizes);
};

class KVZoomComboBox : public KVEditComboBox {
    KV_DECLARE_CLASS(KVZoomComboBox)
public:
    void OnAttach() override;

    virtual int SetZoomValues(const KVArrayUShort& values, int acceptOthers);
    virtual void SetZoomRange(unsigned short minimum, unsigned short maximum);
    virtual void SetZoom(int value);
    virtual unsigned short GetZoom();
};

class KVPatternComboBox : public KVEditComboBox {
    KV_DECLARE_CLASS(KVPatternComboBox)
public:
    void OnAttach() override;

    virtual KVBool SetPattern(const int& pattern);
    // 0 when nothing is selected.
    virtual KVBool GetPattern(int& pattern);
    virtual void SetPatternColors(KVColor background, KVColor foreground);
};
