// Views: child windows that draw a document's content, and form views made from a dialog template. One view of the
// program is the active one; a view becomes it when the mouse activates it or when it is made so.
#pragma once

#include "platform/windowing/window.h"

class CView : public CWnd {
public:
    ~CView() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCView;

    bool Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    // Tells the view that it is in place and may fill itself; it answers through OnInitialUpdate.
    void SendInitialUpdate() { SendMessage(kInitialUpdateMessage); }
    static CView* GetActiveView();
    // Deactivates the active view, then activates this one; null leaves no view active.
    static void SetActiveView(CView* view);

    virtual void OnDraw(CDC* dc);
    virtual void OnInitialUpdate();
    // The view became active or stopped being it; the base gives an activated view the focus.
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated);
    virtual int OnMouseActivate(CWnd* topLevel, unsigned hitTest, unsigned message);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    static constexpr UINT kInitialUpdateMessage = 0x0364;
};

// A view whose content is a dialog template's controls.
class CFormView : public CView {
public:
    explicit CFormView(unsigned templateId) : m_lpszTemplateName(MAKEINTRESOURCEA(templateId)) {}

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCFormView;

    // Makes the template's dialog a child of the parent, in the given place, with the style's visibility.
    bool Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    bool PreTranslateMessage(MSG* message) override;

    const char* m_lpszTemplateName;

private:
    static INT_PTR CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
