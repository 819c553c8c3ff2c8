#include "gui/framework/views.h"

#include "gui/framework/command.h"
#include "gui/framework/command_target.h"

#include <algorithm>
#include <cstring>
#include <vector>

const CRuntimeClass CGUIView::classCGUIView = windowing::CreatableClass<CGUIView>("CGUIView", &CView::classCView);
const CRuntimeClass CGUITextView::classCGUITextView =
    windowing::CreatableClass<CGUITextView>("CGUITextView", &CView::classCView);

const CRuntimeClass* CGUIView::GetRuntimeClass() const
{
    return &classCGUIView;
}

const CRuntimeClass* CGUITextView::GetRuntimeClass() const
{
    return &classCGUITextView;
}

int CGUIView::CreateFor(KVWindow*, DWORD, const RECT&, CWnd*, unsigned, void*)
{
    return 1;
}

LRESULT CGUIView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
    case WM_SETCURSOR:
    case WM_QUERYNEWPALETTE:
        return 1;
    case WM_PAINT: {
        // Validates the area so that no further paint is asked for.
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_SYSCOMMAND:
    case WM_DESTROY:
    case WM_PALETTECHANGED:
        return 0;
    default:
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
            return 0;
        return CView::WindowProc(message, wParam, lParam);
    }
}

void KVTextBox::BindView(CGUITextView* view)
{
    m_view = view;
    m_wnd = view;
}

CRichEditCtrl* KVTextBox::GetEdit() const
{
    return m_view ? m_view->GetEdit() : nullptr;
}

namespace {

LRESULT Send(const KVTextBox& box, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    CRichEditCtrl* const edit = box.GetEdit();
    return edit ? edit->SendMessage(message, wParam, lParam) : 0;
}

} // namespace

void KVTextBox::ReplaceSelection(const KVString& text)
{
    Send(*this, EM_REPLACESEL, TRUE, LPARAM(static_cast<const char*>(text)));
}

void KVTextBox::Append(const KVString& text, int newLine, int keepSelection)
{
    CRichEditCtrl* const edit = GetEdit();
    if (!edit)
        return;
    CHARRANGE kept{};
    edit->SendMessage(EM_EXGETSEL, 0, LPARAM(&kept));
    const long end = GetLength();
    CHARRANGE atEnd{end, end};
    edit->SendMessage(EM_EXSETSEL, 0, LPARAM(&atEnd));
    if (newLine)
        edit->SendMessage(EM_REPLACESEL, FALSE, LPARAM("\r\n"));
    edit->SendMessage(EM_REPLACESEL, FALSE, LPARAM(static_cast<const char*>(text)));
    if (keepSelection)
        edit->SendMessage(EM_EXSETSEL, 0, LPARAM(&kept));
}

KVString KVTextBox::GetText() const
{
    CRichEditCtrl* const edit = GetEdit();
    if (!edit)
        return KVString();
    return KVString(edit->GetWindowText().c_str());
}

int KVTextBox::CopySelection(KVString& out)
{
    out = KVString();
    CRichEditCtrl* const edit = GetEdit();
    long start = 0, end = 0;
    GetSelection(start, end);
    if (!edit || start == end)
        return 0;
    edit->SendMessage(WM_COPY);
    if (!::IsClipboardFormatAvailable(CF_TEXT) || !::OpenClipboard(edit->m_hWnd))
        return 0;
    if (const HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const auto* text = static_cast<const char*>(::GlobalLock(data))) {
            out = KVString(text);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return out.GetLength() != 0;
}

long KVTextBox::Find(const KVString& text, long start, int matchCase, int wholeWord) const
{
    FINDTEXTEXA find{};
    find.chrg = {std::max(start, 0L), -1};
    find.lpstrText = static_cast<const char*>(text);
    const WPARAM flags = (matchCase ? FR_MATCHCASE : 0) | (wholeWord ? FR_WHOLEWORD : 0);
    if (!GetEdit())
        return -1;
    return static_cast<long>(Send(*this, EM_FINDTEXTEX, flags, LPARAM(&find)));
}

long KVTextBox::GetLength() const
{
    CRichEditCtrl* const edit = GetEdit();
    return edit ? edit->GetWindowTextLength() : 0;
}

void KVTextBox::GetSelection(long& start, long& end) const
{
    CHARRANGE range{};
    Send(*this, EM_EXGETSEL, 0, LPARAM(&range));
    start = range.cpMin;
    end = range.cpMax;
}

void KVTextBox::SetSelection(long start, long end)
{
    const long length = GetLength();
    if (start < 0)
        start = end = length;
    start = std::min(start, length);
    end = std::clamp(end, 0L, length);
    CHARRANGE range{start, end};
    Send(*this, EM_EXSETSEL, 0, LPARAM(&range));
}

void KVTextBox::SetReadOnly(int readOnly)
{
    Send(*this, EM_SETREADONLY, readOnly != 0);
}

void KVTextBox::Freeze(int frozen)
{
    CRichEditCtrl* const edit = GetEdit();
    if (!edit)
        return;
    edit->SendMessage(WM_SETREDRAW, frozen ? FALSE : TRUE);
    if (!frozen)
        edit->RedrawWindow();
}

int KVTextBox::CanUndo() const
{
    return Send(*this, EM_CANUNDO) != 0;
}

void KVTextBox::Undo()
{
    Send(*this, EM_UNDO);
}

void KVTextBox::Cut()
{
    Send(*this, WM_CUT);
}

void KVTextBox::Copy()
{
    Send(*this, WM_COPY);
}

void KVTextBox::Paste()
{
    Send(*this, WM_PASTE);
}

int KVTextBox::CanPaste() const
{
    return GetEdit() && ::IsClipboardFormatAvailable(CF_TEXT);
}

void KVTextBox::Clear()
{
    Send(*this, WM_CLEAR);
}

LRESULT CGUIViewEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RBUTTONDOWN && m_view && m_view->GetOwner()) {
        const KVKeyState keys(static_cast<unsigned>(wParam));
        m_view->GetOwner()->OnRButtonDown(
            KVPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), keys);
        return 0;
    }
    return CRichEditCtrl::WindowProc(message, wParam, lParam);
}

CGUITextView::CGUITextView() = default;

CGUITextView::~CGUITextView()
{
    m_font.DeleteObject();
    if (m_edit) {
        if (m_edit->m_hWnd)
            m_edit->DestroyWindow();
        delete m_edit;
    }
    if (m_owner) {
        // The owner must not reach for this view while it goes, but it still leaves the registry under it.
        m_owner->ForgetView();
        delete m_owner;
    }
}

int CGUITextView::CreateFor(KVTextBox* owner, DWORD style, const RECT& rect, CWnd* parent, unsigned id, void*)
{
    m_owner = owner;
    if (owner) {
        KVWindow::RegisterWnd(this, owner);
        owner->BindView(this);
    }
    if (!Create(nullptr, "", style, rect, parent, id))
        return 0;
    if (owner)
        owner->OnViewCreated();
    return 1;
}

void CGUITextView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The rich-edit class comes with its library, which stays loaded for the process.
    static const HMODULE library = ::LoadLibraryA("riched32.dll");
    if (!library || m_edit)
        return;
    const std::uint16_t options = m_owner ? m_owner->GetOptions() : 0;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
    if (!(options & KVTextBox::kWordWrap))
        style |= WS_HSCROLL | ES_AUTOHSCROLL;
    m_edit = new CGUIViewEdit;
    m_edit->m_view = this;
    if (!m_edit->Create(style, GetClientRect(), this, kEditId)) {
        delete m_edit;
        m_edit = nullptr;
        return;
    }
    if (options & KVTextBox::kReadOnly)
        m_edit->SetReadOnly(true);
    LOGFONTA font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_RASTER_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    if (options & KVTextBox::kFixedPitch) {
        font.lfPitchAndFamily = FIXED_PITCH;
        std::strcpy(font.lfFaceName, "Courier New");
    } else {
        font.lfPitchAndFamily = VARIABLE_PITCH;
        std::strcpy(font.lfFaceName, "Times New Roman");
    }
    if (m_font.CreateFontIndirect(font))
        m_edit->SetFont(m_font, true);
    if (m_owner)
        m_owner->OnViewReady();
}

void CGUITextView::OnActivateView(bool activate, CView* activated, CView* deactivated)
{
    CView::OnActivateView(activate, activated, deactivated);
    if (activate) {
        if (CRichEditCtrl* const edit = GetEdit())
            edit->SetFocus();
        SetCurrentCommandTarget(m_owner);
    } else {
        SetCurrentCommandTarget(nullptr);
    }
}

bool CGUITextView::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    if (code == CN_UPDATE_COMMAND_UI && UpdateCommandUI(id, code, extra, handlerInfo))
        return true;
    if (code == CN_COMMAND && m_owner)
        if (KVCommand* const command = GetCommand(static_cast<unsigned short>(id));
            command && m_owner->Execute(command) == 1)
            return true;
    return CView::OnCmdMsg(id, code, extra, handlerInfo);
}

void CGUITextView::OnSize(unsigned type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (CRichEditCtrl* const edit = GetEdit()) {
        edit->MoveWindow(0, 0, cx, cy, true);
        edit->SetRect(GetClientRect());
    }
}
