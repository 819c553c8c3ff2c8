/*
 * Checks the tie between a window handle and its C++ instance: when it begins and ends, who
 * destroys the window, and how messages travel from a parent to its controls. Further tests cover
 * run-time class records and the registration of window classes. A recording window notes each
 * message before passing it to the base class, so that the first and last ones can be examined
 * after the window is gone.
 */
#include "platform/windowing/window.h"

#include "platform/windowing/application.h"
#include "platform/windowing/controls.h"
#include "tests/platform/windowing/window_fixture.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// A top-level window that remembers which of its messages it saw.
class Recorder : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int OnCreate(CREATESTRUCTA* create) override
    {
        // Set before the refusal, so that a test can tell a refused creation from one that never
        // got this far.
        created = true;
        // Answering WM_CREATE with -1 makes the system destroy the window, and the creation call
        // then returns null.
        return refuse ? -1 : CWnd::OnCreate(create);
    }

    std::vector<UINT> seen;
    bool created = false, refuse = false;
};

bool CreateTopLevel(CWnd& window)
{
    return window.CreateEx(0, RegisterWindowClass(0, LoadCursorA(nullptr, IDC_ARROW)), "Recorder", WS_OVERLAPPEDWINDOW,
                           CRect(10, 10, 210, 110), nullptr, 0);
}

} // namespace

TEST_CASE("a window is bound to its instance from its first message to its last")
{
    Recorder window;
    REQUIRE(CreateTopLevel(window));
    REQUIRE_FALSE(window.seen.empty());
    // A window with a sizing frame gets this message even before WM_NCCREATE, so a binding made
    // only at WM_NCCREATE would miss it.
    CHECK(window.seen.front() == WM_GETMINMAXINFO);
    CHECK(window.created);
    CHECK(CWnd::FromHandlePermanent(window.m_hWnd) == &window);

    // Copied because the instance has lost its handle by the time the lookup is checked.
    const HWND handle = window.m_hWnd;
    CHECK(window.DestroyWindow());
    CHECK(window.seen.back() == WM_NCDESTROY);
    CHECK_FALSE(window.m_hWnd);
    CHECK(CWnd::FromHandlePermanent(handle) == nullptr);
}

TEST_CASE("a window whose creation is refused leaves no binding behind")
{
    Recorder window;
    window.refuse = true;
    CHECK_FALSE(CreateTopLevel(window));
    CHECK(window.created);
    CHECK_FALSE(window.m_hWnd);
}

TEST_CASE("an instance destroys the window it made and gives back the window it subclassed")
{
    HWND made = nullptr;
    {
        Recorder window;
        REQUIRE(CreateTopLevel(window));
        made = window.m_hWnd;
    }
    // The instance went out of scope without an explicit DestroyWindow, so its destructor must
    // have destroyed the window.
    CHECK_FALSE(IsWindow(made));

    const HWND button =
        CreateWindowExA(0, "BUTTON", "Go on", WS_POPUP, 0, 0, 80, 24, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(button);
    // The button's own window procedure, kept to show that subclassing replaces it and that the
    // end of the instance puts it back.
    const LONG_PTR own = GetWindowLongPtrA(button, GWLP_WNDPROC);
    {
        CButton subclass;
        REQUIRE(subclass.SubclassWindow(button));
        CHECK(GetWindowLongPtrA(button, GWLP_WNDPROC) != own);
        // A window has one instance at a time.
        CButton second;
        CHECK_FALSE(second.SubclassWindow(button));
    }
    // The instance did not create this window, so it leaves it alive and the test destroys it.
    CHECK(IsWindow(button));
    CHECK(GetWindowLongPtrA(button, GWLP_WNDPROC) == own);
    DestroyWindow(button);
}

TEST_CASE("a window that nobody drives gets a temporary instance until the loop is idle")
{
    const HWND plain =
        CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(plain);
    CWnd* const temporary = CWnd::FromHandle(plain);
    REQUIRE(temporary);
    CHECK(CWnd::FromHandlePermanent(plain) == nullptr);
    // Asking again yields the same temporary instance, though the permanent lookup above does not
    // know it.
    CHECK(CWnd::FromHandle(plain) == temporary);
    CHECK(temporary->GetWindowText() == "plain");
    // The pointer in temporary is not used after this call.
    CWnd::DeleteTemporaries();
    CHECK(CWnd::FromHandle(nullptr) == nullptr);
    DestroyWindow(plain);
}

TEST_CASE("a parent's messages about a control are offered to the control first")
{
    // A static text that colours itself: the parent's colour message is answered by the control.
    class OwnColours : public CStatic {
    public:
        bool OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override
        {
            // False leaves the message to the usual handling; true means that the result has been
            // filled in.
            if (message != WM_CTLCOLORSTATIC)
                return false;
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
            *result = reinterpret_cast<LRESULT>(brush.operator HBRUSH());
            return true;
        }
        // A member, because the system paints with the returned brush after the handler has ended;
        // a local one would be deleted by then.
        CBrush brush{RGB(255, 255, 194)};
    };

    Recorder parent;
    REQUIRE(CreateTopLevel(parent));
    OwnColours text;
    REQUIRE(text.Create("coloured", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 5));
    CStatic plain;
    REQUIRE(plain.Create("plain", WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), &parent, 6));

    const CClientDC dc(parent.m_hWnd);
    // Sent by hand in the form the system uses: the device context in wParam and the control's
    // handle in lParam. The control is found through that handle.
    CHECK(parent.SendMessage(WM_CTLCOLORSTATIC, WPARAM(dc.m_hDC), LPARAM(text.m_hWnd)) ==
          reinterpret_cast<LRESULT>(text.brush.operator HBRUSH()));
    CHECK(GetTextColor(dc.m_hDC) == RGB(0, 0, 255));
    // The second control has no answer of its own, so the first one's brush must not turn up for
    // it.
    CHECK(parent.SendMessage(WM_CTLCOLORSTATIC, WPARAM(dc.m_hDC), LPARAM(plain.m_hWnd)) !=
          reinterpret_cast<LRESULT>(text.brush.operator HBRUSH()));
}

TEST_CASE("run-time class records tell kinds apart and make the creatable ones")
{
    CButton button;
    CHECK(button.IsKindOf(&CButton::classCButton));
    CHECK(button.IsKindOf(&CWnd::classCWnd));
    CHECK(button.IsKindOf(&CObject::classCObject));
    CHECK_FALSE(button.IsKindOf(&CEdit::classCEdit));
    CHECK(std::string(button.GetRuntimeClass()->m_className) == "CButton");

    // The caller owns the new object and deletes it through the base class.
    CObject* const made = CEdit::classCEdit.CreateObject();
    REQUIRE(made);
    CHECK(made->IsKindOf(&CEdit::classCEdit));
    delete made;
    // A class that cannot be created at run time yields null instead of an object.
    CHECK(CObject::classCObject.CreateObject() == nullptr);
}

TEST_CASE("a window class of the same looks is registered once")
{
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const char* const first = RegisterWindowClass(CS_DBLCLKS, arrow);
    REQUIRE(first);
    // Compares addresses: the same style and cursor must give back the very same name.
    CHECK(RegisterWindowClass(CS_DBLCLKS, arrow) == first);
    // Compares the text, since two different pointers could still hold equal names. Leaving out
    // the cursor is enough to make another class.
    CHECK(std::string(RegisterWindowClass(CS_DBLCLKS)) != first);
    WNDCLASSA registered{};
    CHECK(GetClassInfoA(GetModuleHandleA(nullptr), first, &registered));
    CHECK(registered.hCursor == arrow);
}
