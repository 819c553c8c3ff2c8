// The window classes under the list box and combo box kinds. CGUIListBox only reports keys. CGUIComboBox keeps one
// image per item, can make itself owner-drawn, and becomes a font list, a size list linked to a font list, a zoom
// list or a pattern list; it reports a changed choice to its parent as kNotifyComboChoice. A combo owns the edit
// subclass of its edit part, and its image list only when it made that list itself.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/text/string.h"
#include "platform/windowing/controls.h"

#include <cstdint>
#include <vector>

class KVFont;
class KVImageList;

class CGUIListBox : public CListBox {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIListBox;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

enum KVComboMode : std::uint16_t {
    kComboFonts = 0x1,
    kComboSizes = 0x2,
    kComboZoom = 0x4,
    kComboPatterns = 0x8,
    kComboFillingSizes = 0x20,
    kComboScalable = 0x40,
    kComboFreeZoom = 0x80,
    kComboEditImages = 0x100,
    kComboOwnsImages = 0x200,
};

// The edit part of a combo box has this child id.
constexpr int kComboEditId = 1001;

// Subclasses of a size or zoom list's edit part: they pass only digits, a few signs and the clipboard keys.
class CGUISizeEdit : public CEdit {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUISizeEdit;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CGUIZoomEdit : public CEdit {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIZoomEdit;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The rules of typed sizes and zoom values, apart from any window.
// The size written in the text: digits only, at most 8 characters; -1 otherwise.
int SizeFromText(const char* text);
// A zoom text without its blanks and one trailing '%': digits only; -1 otherwise.
int ZoomFromText(const char* text);
bool AcceptsSize(int size, int current, bool listed, bool scalable);
bool AcceptsZoom(int value, bool listed, bool freeValues, unsigned minimum, unsigned maximum);

class CGUIComboBox : public CComboBox {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIComboBox;
    ~CGUIComboBox() override;

    // The new index, or -1 when the combo refused the item.
    int InsertItem(int index, const char* text);
    // -1 deletes every item; false for an index that names no item.
    bool DeleteItem(int index);
    void SetImageList(KVImageList* list, int editImages);
    int SetItemImage(int index, int image);
    short GetItemImage(int index) const;
    bool HasItemImages() const { return m_hasImages; }
    KVImageList* GetImageList() const { return m_images; }
    void MakeOwnerDraw(DWORD styleBits);
    void SetTextColour(COLORREF colour) { m_textColour = colour; }
    COLORREF GetTextColour() const { return m_textColour; }

    void FillFonts();
    int SelectFont(const KVFont& font);
    int LinkSizeCombo(CGUIComboBox* sizes);
    int SetZoomValues(const KVArrayUShort* values, int acceptOthers);
    void SetZoom(int value);
    void MakePatternList();
    void SetPatternColours(COLORREF background, COLORREF foreground);

    // Applies a typed or pasted size or zoom text; the zoom edit resets a refused paste.
    bool ApplySizeText(const char* text);
    bool ApplyZoomText(const char* text);
    void ResetZoomText();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    std::uint16_t m_mode = 0;
    short m_limit = -1;
    KVString m_allowed;
    KVString m_forbidden;
    std::int32_t m_current = -1;
    std::uint16_t m_zoomMinimum = 0;
    std::uint16_t m_zoomMaximum = 0;
    CGUIComboBox* m_linked = nullptr;

private:
    void ChooseFace(int index, bool notify);
    void FillSizes();
    void SelectCurrentSize(bool pickFirst);
    int FindSize(int size) const;
    int FindZoom(int value) const;
    void NotifyChoice();
    void DrawItem(const DRAWITEMSTRUCT& item);
    void DropEditSubclass();

    CEdit* m_edit = nullptr;
    KVImageList* m_images = nullptr;
    std::vector<std::int16_t> m_itemImages;
    bool m_hasImages = false;
    COLORREF m_textColour = 0;
    COLORREF m_patternForeground = 0;
    COLORREF m_patternBackground = 0;
};
