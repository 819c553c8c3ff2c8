/*
 * Drives views through creation, first update, activation and destruction inside a plain popup
 * parent, and a form view through its template and a button click. The diary view notes its events
 * in order, so the tests can compare whole histories instead of single flags. Both tests need the
 * parent window to exist before a view is created in it.
 */
#include "platform/windowing/view.h"

#include "platform/windowing/application.h"
#include "tests/fixtures/libraries/kvfixwin.h"
#include "tests/platform/windowing/window_fixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

class Holder : public CWnd {
public:
    Holder()
    {
        REQUIRE(CreateEx(0, RegisterWindowClass(0), "views", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
};

// A view that writes down what happens to it.
class Diary : public CView {
public:
    void OnDraw(CDC*) override { ++drawn; }
    void OnInitialUpdate() override
    {
        events.push_back("update");
        CView::OnInitialUpdate();
    }
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override
    {
        events.push_back(activate ? "on" : "off");
        // A change of view must never name the same view as both the one that gains and the one
        // that loses.
        CHECK(activated != deactivated);
        CView::OnActivateView(activate, activated, deactivated);
    }

    int drawn = 0;
    std::vector<std::string> events;
};

} // namespace

TEST_CASE("a view draws, takes its first update and is activated one at a time")
{
    Holder holder;
    Diary first, second;
    REQUIRE(first.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 100, 100), &holder, 1));
    REQUIRE(second.Create(nullptr, "", WS_VISIBLE, CRect(100, 0, 200, 100), &holder, 2));

    first.SendInitialUpdate();
    // Paints at once if anything is invalid, without a message loop; the count of 1 also shows
    // that nothing was drawn before.
    first.UpdateWindow();
    CHECK(first.drawn == 1);
    CHECK(first.events == std::vector<std::string>{"update"});

    CView::SetActiveView(&first);
    CHECK(CView::GetActiveView() == &first);
    CHECK(CWnd::GetFocus() == &first);
    // The mouse activates the other view.
    second.SendMessage(WM_MOUSEACTIVATE, WPARAM(holder.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    CHECK(CView::GetActiveView() == &second);
    CHECK(first.events == std::vector<std::string>{"update", "on", "off"});
    // No "update" here, because this view was never sent its initial update.
    CHECK(second.events == std::vector<std::string>{"on"});
    CHECK(CWnd::GetFocus() == &second);

    second.DestroyWindow();
    CHECK(CView::GetActiveView() == nullptr);
    // The diary belongs to the C++ object, which outlives its window, so the last event can still
    // be read.
    CHECK(second.events.back() == "off");
}

TEST_CASE("a form view puts a template's controls into its parent")
{
    // Declared first so that the templates are installed before the form is created and stay so
    // until form and parent are gone.
    const testing::WindowResources resources;
    Holder holder;
    class Form : public CFormView {
    public:
        Form() : CFormView(FIXTURE_PAGE) {}
        bool OnCmdMsg(unsigned id, int code, void* extra, void* info) override
        {
            // Adds 1 only for a click of this one button; other commands and notifications add 0.
            clicked += id == FIXTURE_PAGE_BUTTON && code == BN_CLICKED;
            return CFormView::OnCmdMsg(id, code, extra, info);
        }
        int clicked = 0;
    } form;
    REQUIRE(form.Create(WS_VISIBLE, CRect(10, 20, 300, 200), &holder, 77));
    CHECK(form.GetParent() == &holder);
    CHECK(form.GetDlgCtrlID() == 77);
    // Equal only if the child bit is set and no caption bit is.
    CHECK((form.GetStyle() & (WS_CHILD | WS_CAPTION)) == WS_CHILD);
    CHECK(form.IsWindowVisible());
    // The rectangle comes in screen coordinates and has to be turned into the parent's before it
    // can be compared.
    CRect place = form.GetWindowRect();
    holder.ScreenToClient(&place);
    CHECK(place == CRect(10, 20, 300, 200));

    const HWND button = GetDlgItem(form.m_hWnd, FIXTURE_PAGE_BUTTON);
    REQUIRE(button);
    // The click is handled before this call returns, so no messages need pumping.
    SendMessageA(button, BM_CLICK, 0, 0);
    CHECK(form.clicked == 1);

    class Missing : public CFormView {
    public:
        Missing() : CFormView(9999) {}
    } missing;
    CHECK_FALSE(missing.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &holder, 78));
    CHECK_FALSE(missing.m_hWnd);
}
