// Thin window classes for the system's controls. Each one either makes its control (Create) or subclasses an item of
// a dialog, and its operations are the control's messages.
#pragma once

#include "platform/windowing/window.h"

#include <string>

class CStatic : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCStatic;

    bool Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, unsigned id = 0xFFFF);
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, WPARAM(icon), 0)); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON, 0, 0)); }
};

class CButton : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCButton;

    bool Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    unsigned GetState() const { return static_cast<unsigned>(SendMessage(BM_GETSTATE, 0, 0)); }
    void SetState(bool highlight) { SendMessage(BM_SETSTATE, highlight, 0); }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK, 0, 0)); }
    void SetCheck(int state) { SendMessage(BM_SETCHECK, state, 0); }
    // The button's type and options: the low 16 bits of its window style.
    unsigned GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(unsigned style, bool redraw = true) { SendMessage(BM_SETSTYLE, style, redraw); }
};

class CEdit : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCEdit;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    // The selection: start in the low word, end in the high word.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL, 0, 0)); }
    void GetSel(int& start, int& end) const;
    // A start of -1 takes the selection away.
    void SetSel(int start, int end, bool noScroll = false);
    void ReplaceSel(const char* text, bool canUndo = false) { SendMessage(EM_REPLACESEL, canUndo, LPARAM(text)); }
    void LimitText(int limit) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit), 0); }
    bool SetReadOnly(bool readOnly = true) { return SendMessage(EM_SETREADONLY, readOnly, 0) != 0; }
    void SetPasswordChar(char mark) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(mark), 0); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT, 0, 0)); }
    bool GetModify() const { return SendMessage(EM_GETMODIFY, 0, 0) != 0; }
    void SetModify(bool modified = true) { SendMessage(EM_SETMODIFY, modified, 0); }
    void Clear() { SendMessage(WM_CLEAR, 0, 0); }
    void Copy() { SendMessage(WM_COPY, 0, 0); }
    void Cut() { SendMessage(WM_CUT, 0, 0); }
    void Paste() { SendMessage(WM_PASTE, 0, 0); }
};

// Calls shared by list boxes and combo boxes, whose messages differ only in their numbers.
class CListBox : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCListBox;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    int GetCount() const { return Answer(LB_GETCOUNT); }
    int AddString(const char* text) { return Answer(LB_ADDSTRING, 0, LPARAM(text)); }
    int InsertString(int index, const char* text) { return Answer(LB_INSERTSTRING, index, LPARAM(text)); }
    int DeleteString(int index) { return Answer(LB_DELETESTRING, index); }
    void ResetContent() { SendMessage(LB_RESETCONTENT, 0, 0); }
    int GetCurSel() const { return Answer(LB_GETCURSEL); }
    int SetCurSel(int index) { return Answer(LB_SETCURSEL, index); }
    int GetSel(int index) const { return Answer(LB_GETSEL, index); }
    int SetSel(int index, bool select = true) { return Answer(LB_SETSEL, select, index); }
    int GetSelCount() const { return Answer(LB_GETSELCOUNT); }
    int GetSelItems(int count, int* items) const { return Answer(LB_GETSELITEMS, count, LPARAM(items)); }
    int GetTextLen(int index) const { return Answer(LB_GETTEXTLEN, index); }
    std::string GetText(int index) const;
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index, 0)); }
    int SetItemData(int index, DWORD_PTR data) { return Answer(LB_SETITEMDATA, index, LPARAM(data)); }
    int FindString(int after, const char* text) const { return Answer(LB_FINDSTRING, after, LPARAM(text)); }
    int FindStringExact(int after, const char* text) const { return Answer(LB_FINDSTRINGEXACT, after, LPARAM(text)); }
    int SelectString(int after, const char* text) { return Answer(LB_SELECTSTRING, after, LPARAM(text)); }
    int GetTopIndex() const { return Answer(LB_GETTOPINDEX); }
    int SetTopIndex(int index) { return Answer(LB_SETTOPINDEX, index); }
    int GetItemHeight(int index) const { return Answer(LB_GETITEMHEIGHT, index); }
    int SetItemHeight(int index, int height) { return Answer(LB_SETITEMHEIGHT, index, MAKELPARAM(height, 0)); }
    int GetItemRect(int index, RECT* rect) const { return Answer(LB_GETITEMRECT, index, LPARAM(rect)); }
    int GetCaretIndex() const { return Answer(LB_GETCARETINDEX); }
    int SetCaretIndex(int index, bool scroll = true) { return Answer(LB_SETCARETINDEX, index, scroll); }
    int ItemFromPoint(POINT point, bool& outside) const;

private:
    int Answer(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
};

class CComboBox : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCComboBox;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    int GetCount() const { return Answer(CB_GETCOUNT); }
    int AddString(const char* text) { return Answer(CB_ADDSTRING, 0, LPARAM(text)); }
    int InsertString(int index, const char* text) { return Answer(CB_INSERTSTRING, index, LPARAM(text)); }
    int DeleteString(int index) { return Answer(CB_DELETESTRING, index); }
    void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
    int GetCurSel() const { return Answer(CB_GETCURSEL); }
    int SetCurSel(int index) { return Answer(CB_SETCURSEL, index); }
    int GetLBTextLen(int index) const { return Answer(CB_GETLBTEXTLEN, index); }
    std::string GetLBText(int index) const;
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, index, 0)); }
    int SetItemData(int index, DWORD_PTR data) { return Answer(CB_SETITEMDATA, index, LPARAM(data)); }
    int FindString(int after, const char* text) const { return Answer(CB_FINDSTRING, after, LPARAM(text)); }
    int FindStringExact(int after, const char* text) const { return Answer(CB_FINDSTRINGEXACT, after, LPARAM(text)); }
    int SelectString(int after, const char* text) { return Answer(CB_SELECTSTRING, after, LPARAM(text)); }
    bool LimitText(int limit) { return Answer(CB_LIMITTEXT, limit) != 0; }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL, 0, 0)); }
    bool SetEditSel(int start, int end) { return Answer(CB_SETEDITSEL, 0, MAKELPARAM(start, end)) != 0; }
    bool GetDroppedState() const { return Answer(CB_GETDROPPEDSTATE) != 0; }
    void ShowDropDown(bool show = true) { SendMessage(CB_SHOWDROPDOWN, show, 0); }
    int GetItemHeight(int index) const { return Answer(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)); }
    int SetItemHeight(int index, int height) { return Answer(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height); }
    int SetDroppedWidth(int width) { return Answer(CB_SETDROPPEDWIDTH, width); }

private:
    int Answer(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
};

class CProgressCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCProgressCtrl;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    // The full 32-bit range; the 16-bit message would cut large counts.
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper) const;
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position), 0)); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS, 0, 0)); }
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta), 0)); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step), 0)); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT, 0, 0)); }
};

class CSpinButtonCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCSpinButtonCtrl;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    void SetRange(int lower, int upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void GetRange(int& lower, int& upper) const;
    int SetPos(int position) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(position, 0))); }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS, 0, 0)); }
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY, 0, 0))); }
};

// The report-style list view of the multi-column lists.
class CListCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCListCtrl;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    int GetItemCount() const { return Answer(LVM_GETITEMCOUNT); }
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    bool DeleteColumn(int column) { return Answer(LVM_DELETECOLUMN, static_cast<WPARAM>(column)) != 0; }
    int GetColumnWidth(int column) const { return Answer(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)); }
    bool SetColumnWidth(int column, int width)
    {
        return Answer(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)) != 0;
    }
    int InsertItem(const LVITEMA& item) { return Answer(LVM_INSERTITEMA, 0, LPARAM(&item)); }
    int InsertItem(int index, const char* text, int image = -1);
    bool DeleteItem(int index) { return Answer(LVM_DELETEITEM, static_cast<WPARAM>(index)) != 0; }
    bool DeleteAllItems() { return Answer(LVM_DELETEALLITEMS) != 0; }
    bool GetItem(LVITEMA& item) const { return Answer(LVM_GETITEMA, 0, LPARAM(&item)) != 0; }
    bool SetItem(const LVITEMA& item) { return Answer(LVM_SETITEMA, 0, LPARAM(&item)) != 0; }
    bool SetItemText(int index, int column, const char* text);
    std::string GetItemText(int index, int column) const;
    bool SetItemState(int index, unsigned state, unsigned mask);
    unsigned GetItemState(int index, unsigned mask) const
    {
        return static_cast<unsigned>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    bool SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int GetNextItem(int start, unsigned flags) const
    {
        return Answer(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0));
    }
    int GetSelectedCount() const { return Answer(LVM_GETSELECTEDCOUNT); }
    bool EnsureVisible(int index, bool partialOk)
    {
        return Answer(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk) != 0;
    }
    int HitTest(LVHITTESTINFO& info) const { return Answer(LVM_HITTEST, 0, LPARAM(&info)); }
    int SubItemHitTest(LVHITTESTINFO& info) const { return Answer(LVM_SUBITEMHITTEST, 0, LPARAM(&info)); }
    HIMAGELIST SetImageList(HIMAGELIST list, int kind)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), LPARAM(list)));
    }
    DWORD SetExtendedStyle(DWORD style)
    {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
    }
    int GetTopIndex() const { return Answer(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return Answer(LVM_GETCOUNTPERPAGE); }
    bool GetItemRect(int index, RECT* rect, int code) const;
    bool RedrawItems(int first, int last) { return Answer(LVM_REDRAWITEMS, first, last) != 0; }

private:
    int Answer(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
};

// A tooltip for the tools of one window; the window relays its mouse messages to it.
class CToolTipCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCToolTipCtrl;

    bool Create(CWnd* owner, DWORD style = 0);
    void Activate(bool active) { SendMessage(TTM_ACTIVATE, active, 0); }
    // A tool that is a window, or an area of the owner's client area when rect is given.
    bool AddTool(CWnd* tool, const char* text, const RECT* rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* tool, UINT_PTR id = 0);
    void UpdateTipText(const char* text, CWnd* tool, UINT_PTR id = 0);
    void RelayEvent(MSG* message) { SendMessage(TTM_RELAYEVENT, 0, LPARAM(message)); }
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT, 0, 0)); }

private:
    TOOLINFOA ToolInfo(CWnd* tool, const char* text, const RECT* rect, UINT_PTR id) const;
};

// The rich-edit control of the formatted texts and text views; its library is loaded by whoever uses it.
class CRichEditCtrl : public CWnd {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCRichEditCtrl;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void ReplaceSel(const char* text, bool canUndo = false) { SendMessage(EM_REPLACESEL, canUndo, LPARAM(text)); }
    void LimitText(int limit) { SendMessage(EM_EXLIMITTEXT, 0, limit); }
    bool SetReadOnly(bool readOnly = true) { return SendMessage(EM_SETREADONLY, readOnly, 0) != 0; }
    int GetTextLength() const { return GetWindowTextLength(); }
    COLORREF SetBackgroundColor(bool system, COLORREF colour)
    {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, system, static_cast<LPARAM>(colour)));
    }
    bool SetDefaultCharFormat(CHARFORMATA& format)
    {
        return SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&format)) != 0;
    }
    bool SetSelectionCharFormat(CHARFORMATA& format)
    {
        return SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&format)) != 0;
    }
    DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, LPARAM(mask))); }
    // The formatting rectangle inside the client area.
    void SetRect(const RECT& rect) { SendMessage(EM_SETRECT, 0, LPARAM(&rect)); }
    void LineScroll(int lines, int columns = 0) { SendMessage(EM_LINESCROLL, columns, lines); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT, 0, 0)); }
};
