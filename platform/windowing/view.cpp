#include "platform/windowing/view.h"

#include "platform/windowing/application.h"
#include "platform/windowing/dialog.h"

#include <cstring>
#include <vector>

namespace {

CView* g_activeView = nullptr;

} // namespace

const CRuntimeClass CView::classCView = windowing::DescribedClass<CView>("CView", &CWnd::classCWnd);
const CRuntimeClass CFormView::classCFormView = windowing::DescribedClass<CFormView>("CFormView", &CView::classCView);

CView::~CView()
{
    if (g_activeView == this)
        g_activeView = nullptr;
}

const CRuntimeClass* CView::GetRuntimeClass() const
{
    return &classCView;
}

bool CView::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    if (!className)
        className = RegisterWindowClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
    return CreateEx(WS_EX_CLIENTEDGE, className, title, style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

CView* CView::GetActiveView()
{
    return g_activeView;
}

void CView::SetActiveView(CView* view)
{
    CView* const old = g_activeView;
    if (old == view)
        return;
    g_activeView = view;
    if (old)
        old->OnActivateView(false, view, old);
    if (view)
        view->OnActivateView(true, view, old);
}

void CView::OnDraw(CDC*) {}

void CView::OnInitialUpdate()
{
    Invalidate();
}

void CView::OnActivateView(bool activate, CView*, CView*)
{
    if (activate && m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        SetFocus();
}

int CView::OnMouseActivate(CWnd*, unsigned, unsigned)
{
    const int answer = static_cast<int>(Default());
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
        SetActiveView(this);
    return answer;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kInitialUpdateMessage:
        OnInitialUpdate();
        return 0;
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_DESTROY:
        if (g_activeView == this)
            SetActiveView(nullptr);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CView::OnPaint()
{
    CPaintDC dc(m_hWnd);
    OnDraw(&dc);
}

const CRuntimeClass* CFormView::GetRuntimeClass() const
{
    return &classCFormView;
}

INT_PTR CALLBACK CFormView::FormProc(HWND, UINT, WPARAM, LPARAM)
{
    // The view's own window procedure sees every message first; the dialog's handling is the default.
    return false;
}

bool CFormView::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    const HINSTANCE module = GetResourceModule();
    const HRSRC resource = ::FindResourceA(module, m_lpszTemplateName, RT_DIALOG);
    const void* const found = FindDialogTemplate(m_lpszTemplateName);
    if (!resource || !found || !parent)
        return false;
    // A private copy becomes a child without frame; the view shows itself only when asked.
    std::vector<char> copy(static_cast<const char*>(found),
                           static_cast<const char*>(found) + ::SizeofResource(module, resource));
    SetDialogTemplateStyle(copy.data(), (DialogTemplateStyle(copy.data()) &
                                         ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE)) |
                                            WS_CHILD | DS_CONTROL);
    const bool made = CreateThrough([&] {
        return ::CreateDialogIndirectParamA(module, reinterpret_cast<const DLGTEMPLATE*>(copy.data()), parent->m_hWnd,
                                            &CFormView::FormProc, 0);
    });
    if (!made)
        return false;
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(id));
    MoveWindow(rect, false);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return true;
}

bool CFormView::PreTranslateMessage(MSG* message)
{
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return false;
    // Inside a dialog the dialog navigates, its own controls and the view's alike.
    char className[16] = "";
    ::GetClassNameA(GetTopLevelParent()->m_hWnd, className, sizeof className);
    return std::strcmp(className, "#32770") != 0 && ::IsDialogMessageA(m_hWnd, message);
}
