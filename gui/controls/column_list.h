// The multi-column list: a report-style list view driven through CGUIListView. Cells are addressed as (column,
// row); their texts are set directly or asked for on demand with code 1007. Rows sort by the texts of a column,
// selection changes can be locked, and the column widths are kept in a preference section as one text value. The
// control never owns the image list that it shows: the KVImageList does.
#pragma once

#include "foundation/core/containers/array.h"
#include "gui/controls/control.h"
#include "platform/windowing/controls.h"

#include <string>
#include <vector>

class KVImageList;
class KVRegisterySection;

// The widths of a percentage split of the client width; one for each percentage, at most one per column. The last
// column takes what remains when that is less than a tenth more than its share.
std::vector<int> PercentColumnWidths(const std::vector<unsigned short>& percentages, int clientWidth, int columns);
// The stored form of the widths: decimal, separated by commas.
std::string JoinColumnWidths(const std::vector<int>& widths);
// A stored width: decimal digits that fit 16 bits.
bool ColumnWidthFromText(const std::string& text, unsigned short& width);
// The name of the stored widths of the list with that control id.
std::string ColumnWidthsName(unsigned short controlId);

enum KVListViewFlag : unsigned {
    kListViewSelectable = 0x1,
    kListViewSortedAscending = 0x2,
};

class CGUIListView : public CListCtrl {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIListView;

    void DeselectAllItems();
    void FocusFirstSelected();
    // The cell under the mouse cursor; false when there is none.
    bool HitTestCell(int& row, int& column) const;
    bool CellAt(POINT point, int& row, int& column) const;
    void SetFlag(unsigned flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool HasFlag(unsigned flag) const { return (m_flags & flag) != 0; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    unsigned m_flags = kListViewSelectable;
};

// The value that SetItem and GetItem exchange.
class KVMCListItem : public KVFirst {
public:
    enum Flag : std::uint16_t { TextValid = 0x1, DataValid = 0x2 };

    KVMCListItem() : KVFirst(KVTrue) {}

    void SetText(const KVString& text)
    {
        m_text = text;
        m_flags |= TextValid;
    }
    KVBool GetText(KVString& text) const;
    void SetImage(short image) { m_image = image; }
    short GetImage() const { return m_image; }
    void SetData(std::intptr_t data)
    {
        m_data = data;
        m_flags |= DataValid;
    }
    KVBool GetData(std::intptr_t& data) const;
    void Clear();
    void Copy(const KVMCListItem& other);

private:
    std::uint16_t m_flags = 0;
    KVString m_text;
    short m_image = -1;
    std::intptr_t m_data = 0;
};

class KVMCListBox : public KVControl {
    KV_DECLARE_CLASS(KVMCListBox)
public:
    // A list view bound for the first time shows its selection without the focus and lets go of a shared image
    // list; SetImageList shares the one it is given again.
    void OnAttach() override;

    virtual void SetSelectable(int selectable);
    virtual KVBool SelectStrings(const KVArrayKVString& texts, int column, int select);
    virtual KVBool SelectString(const KVString& text, int column, int select);
    virtual KVBool SelectIndexes(const KVArraySLong& rows, int select);
    virtual KVBool SelectIndex(int row, int select);
    virtual KVBool GetSelectedStrings(KVArrayKVString& texts, int column);
    virtual KVBool GetSelectedString(KVString& text, int column);
    virtual KVBool GetSelectedIndexes(KVArraySLong& rows);
    virtual KVBool GetSelectedIndex(int& row);
    virtual void DeselectAll();
    virtual void SelectAll();
    virtual KVBool IsStringSelected(const KVString& text, int column, int matchCase);
    virtual KVBool IsSelected(int row);
    virtual int GetCount();
    virtual int GetSelCount();
    virtual void SetMultiSelect(int multiple);
    virtual int IsMultiSelect();
    virtual void SetSortColumn(int column, int ascending);
    virtual void SetSorted(int sorted);
    virtual int IsSorted();
    virtual void SortByColumn(int column, int ascending);
    virtual void ToggleSort(int column);
    // Whether the next ToggleSort sorts ascending.
    virtual int IsSortAscending();
    virtual int InsertItem(int row);
    virtual KVBool RemoveString(const KVString& text, int column);
    virtual KVBool DeleteItem(int row);
    virtual void DeleteAllItems();
    virtual KVBool FindString(int column, const KVString& text, int& row);
    virtual KVBool GetItemText(int column, int row, KVString& text);
    virtual KVBool SetItem(int column, int row, const KVMCListItem& item);
    virtual KVBool GetItem(int column, int row, KVMCListItem& item);
    virtual KVBool SetItemText(int column, int row, const KVString& text);
    virtual void SetItemTextCallback(int column, int row);
    virtual KVBool GetCellText(int column, int row, KVString& text);
    virtual KVBool SetItemImage(int column, int row, int image);
    virtual short GetItemImage(int column, int row);
    virtual void EnsureStringVisible(const KVString& text, int column);
    virtual void EnsureVisible(int row);
    virtual void Freeze(int frozen);
    // The list stays the caller's and must outlive the control's window.
    virtual int SetImageList(KVImageList* list, int kind);
    virtual int InsertColumn(const char* title, int index);
    virtual void InsertColumns(const KVArrayKVString& titles, int first);
    virtual KVBool DeleteColumnByTitle(const KVString& title);
    virtual KVBool DeleteColumn(int index);
    virtual void DeleteAllColumns();
    virtual short GetColumnWidth(int index);
    virtual KVBool SetColumnWidth(int index, unsigned short width);
    virtual int SetColumnWidthsPercent(const KVArrayUShort& percentages);
    virtual unsigned short GetColumnCount();
    virtual int SaveColumnWidths(KVRegisterySection section);
    virtual int RestoreColumnWidths(KVRegisterySection section);
    virtual KVBool SetColumnText(int index, const KVString& title);
    virtual KVBool GetColumnText(int index, KVString& title);
    virtual int FindColumn(const KVString& title);
    virtual KVBool SetItemData(int column, int row, std::intptr_t value);
    virtual std::intptr_t GetItemData(int column, int row);

private:
    CGUIListView* View() const;
    // The first row whose cell equals the text without regard to case; -1 for none.
    int RowOf(const KVString& text, int column) const;
    bool HasSingleSelection();
};
