// Views that let a window instance live inside a dialog item: CGUIView draws nothing and takes no input;
// CGUITextView holds a multi-line rich-edit text driven by a text-box window object.
#pragma once

#include "gui/framework/geometry.h"
#include "gui/framework/key_state.h"
#include "gui/framework/window.h"
#include "platform/windowing/controls.h"
#include "platform/windowing/view.h"

#include <cstdint>

// What a view shows: its page size, in pixels or twips, and whether a view shows it.
class KVViewDocument {
public:
    virtual ~KVViewDocument() = default;

    enum : std::uint32_t { kShownByView = 0x4 };

    // 1 when the document says which unit it works in; twips is then 1 for twips, 0 for pixels.
    virtual int GetUnit(int& twips) const
    {
        twips = 0;
        return 0;
    }
    // The document's pixels per inch across and down, for its twips.
    virtual KVSize GetPixelsPerInch() const { return {96, 96}; }

    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    std::uint32_t GetFlags() const { return m_flags; }
    void SetPageSize(const KVSize& size) { m_pageSize = size; }
    const KVSize& GetPageSize() const { return m_pageSize; }

private:
    std::uint32_t m_flags = 0;
    KVSize m_pageSize;
};

// The inert view: it never makes a window, and every message and view operation does nothing.
class CGUIView : public CView {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIView;

    virtual int CreateFor(KVWindow* owner, DWORD style, const RECT& rect, CWnd* parent, unsigned id, void* context);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {}
    void OnActivateView(bool, CView*, CView*) override {}

    KVPoint m_origin;
    KVPoint m_extent;
};

class CGUITextView;

// The window object of a text view: it edits the view's rich-edit text. Its option word says read-only (0x1),
// fixed pitch (0x2) and word wrap (0x4); a right click on the text reaches OnRButtonDown in the text's client
// coordinates. The kind that makes one gives it the form window's own operations. The view owns it and deletes it
// with itself.
class KVTextBox : public KVFormWindow {
public:
    enum : std::uint16_t { kReadOnly = 0x1, kFixedPitch = 0x2, kWordWrap = 0x4 };

    explicit KVTextBox(std::uint16_t options = 0, KVCommandTarget* parent = nullptr) : KVFormWindow(parent, options) {}

    // The view's window exists; the view tells it before its first update.
    virtual void OnViewCreated() {}
    // The text is in place and may be filled.
    virtual void OnViewReady() {}

    void ReplaceSelection(const KVString& text);
    // After "\r\n" with newLine 1; keepSelection 1 leaves the selection where it was.
    void Append(const KVString& text, int newLine, int keepSelection);
    KVString GetText() const;
    // The selected text, through the clipboard; false without a selection.
    int CopySelection(KVString& out);
    // The position of the text from start to the end, -1 when it is not there.
    long Find(const KVString& text, long start, int matchCase, int wholeWord) const;
    long GetLength() const;
    void GetSelection(long& start, long& end) const;
    // A negative start selects the end; positions are clipped to the text.
    void SetSelection(long start, long end);
    void SetReadOnly(int readOnly);
    // Off repaints at once.
    void Freeze(int frozen);
    int CanUndo() const;
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    int CanPaste() const;
    void Clear();

    // Null until the view made its text.
    CRichEditCtrl* GetEdit() const;
    // The view that this text box drives from now on, as its window.
    void BindView(CGUITextView* view);
    // The view is going; the text box keeps its place in the window registry until it goes itself.
    void ForgetView() { m_view = nullptr; }
    CGUITextView* GetView() const { return m_view; }

private:
    CGUITextView* m_view = nullptr;
};

// The text box of a view that carries one more value of its owner's.
class KVTextBoxWithValue : public KVTextBox {
public:
    using KVTextBox::KVTextBox;

    std::int32_t m_value = 0;
};

// The rich-edit child of a text view: a right click goes to the view's owner, not to the edit.
class CGUIViewEdit : public CRichEditCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CGUITextView* m_view = nullptr;
};

// The view of a multi-line rich-edit text. It owns its owner, its edit and its font, and deletes itself when its
// window is gone.
class CGUITextView : public CView {
public:
    CGUITextView();
    ~CGUITextView() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUITextView;

    // Non-zero when the view's window was made.
    virtual int CreateFor(KVTextBox* owner, DWORD style, const RECT& rect, CWnd* parent, unsigned id, void* context);

    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override;
    void OnSize(unsigned type, int cx, int cy) override;
    void OnDraw(CDC*) override {}
    void PostNcDestroy() override { delete this; }

    KVTextBox* GetOwner() const { return m_owner; }
    CRichEditCtrl* GetEdit() const { return m_edit && m_edit->m_hWnd ? m_edit : nullptr; }
    HFONT GetTextFont() const { return m_font; }

    static constexpr unsigned kEditId = 100;

private:
    KVTextBox* m_owner = nullptr;
    CGUIViewEdit* m_edit = nullptr;
    CFont m_font;
};
