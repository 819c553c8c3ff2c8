#include "gui/framework/print_preview.h"

#include "tests/gui/framework/views_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace {

// Works the next window that the thread shows as its active one, from a timer of the dialog's own loop.
class ActiveWindowStep {
public:
    explicit ActiveWindowStep(std::function<void(HWND)> step) : m_step(std::move(step))
    {
        s_self = this;
        m_timer = SetTimer(nullptr, 0, 60, &ActiveWindowStep::Tick);
    }
    ~ActiveWindowStep()
    {
        KillTimer(nullptr, m_timer);
        s_self = nullptr;
    }
    ActiveWindowStep(const ActiveWindowStep&) = delete;

    bool done = false;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ActiveWindowStep* const self = s_self;
        const HWND window = GetActiveWindow();
        if (!self || self->done || !window || !IsWindowVisible(window))
            return;
        self->done = true;
        self->m_step(window);
    }

    static inline ActiveWindowStep* s_self = nullptr;
    std::function<void(HWND)> m_step;
    UINT_PTR m_timer = 0;
};

} // namespace

TEST_CASE("a click on a page steps the preview's zoom, and the page display ends in the last page")
{
    const struct {
        unsigned state, next;
    } steps[] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& [state, next] : steps)
        CHECK(NextZoomState(state) == next);

    const struct {
        const char* descriptions;
        unsigned page, shown, last;
        const char* text;
    } texts[] = {
        {"Page %u\nPages %u-%u\n", 1, 1, 1, "Page 1 / 1"},
        {"Page %u\nPages %u-%u\n", 3, 2, 10, "Pages 3-4 / 10"},
        {"Page %u", 4, 2, 9, "Page 4 / 9"},
        // Directives other than the page numbers stay as they are.
        {"%s page %u of %u %u %n\n", 2, 1, 5, "%s page 2 of 2 %u %n / 5"},
    };
    for (const auto& [descriptions, page, shown, last, text] : texts) {
        CAPTURE(descriptions);
        CHECK(PreviewPageText(descriptions, page, shown, last) == text);
    }
}

TEST_CASE("the preview zooms in two steps on the clicked page and back out, and its buttons stop at the ends")
{
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_TEXTS_DIALOG);
    auto* preview = static_cast<CGUIPreviewView*>(CGUIPreviewView::classCGUIPreviewView.CreateObject());
    REQUIRE(preview);
    REQUIRE(preview->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{300, 10, 500, 250},
                            CWnd::FromHandle(dialog.Handle()), 300));
    CPrintInfo info;
    info.m_nMaxPage = 1;
    preview->m_pPreviewInfo = &info;
    preview->m_pageInfo[0].rectScreen = {20, 20, 120, 160};
    preview->m_pageInfo[0].sizeZoomOutRatio = {2, 1};
    const LPARAM onPage = MAKELPARAM(50, 60);

    SendMessageA(preview->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, onPage);
    CHECK(preview->m_nZoomState == CPreviewView::ZOOM_MIDDLE);
    CHECK(preview->GetPageText() == "Page 1 / 1");
    // Zoomed in, the view centres on the clicked point of the page.
    RECT client{};
    GetClientRect(preview->m_hWnd, &client);
    CHECK(preview->m_scroll.x == 50 * 2 + 20 - client.right / 2);
    SendMessageA(preview->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, onPage);
    CHECK(preview->m_nZoomState == CPreviewView::ZOOM_IN);
    SendMessageA(preview->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, onPage);
    CHECK(preview->m_nZoomState == CPreviewView::ZOOM_OUT);
    // Off the page nothing changes.
    SendMessageA(preview->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    CHECK(preview->m_nZoomState == CPreviewView::ZOOM_OUT);

    // Zoomed out the page range is the scroll bar's.
    int low = 0, high = 0;
    GetScrollRange(preview->m_hWnd, SB_VERT, &low, &high);
    CHECK(low == 1);
    CHECK(high == 1);

    CHECK(preview->OnCmdMsg(ID_PREVIEW_ZOOMOUT, CN_COMMAND, nullptr, nullptr));
    CHECK(preview->m_nZoomState == CPreviewView::ZOOM_OUT);
    for (int press = 0; press < 3; ++press)
        CHECK(preview->OnCmdMsg(ID_PREVIEW_ZOOMIN, CN_COMMAND, nullptr, nullptr));
    CHECK(preview->m_nZoomState == CPreviewView::ZOOM_IN);
    CHECK(preview->OnCmdMsg(ID_PREVIEW_ZOOMOUT, CN_COMMAND, nullptr, nullptr));
    CHECK(preview->m_nZoomState == CPreviewView::ZOOM_MIDDLE);
    CHECK(preview->OnCmdMsg(ID_PREVIEW_ZOOMOUT, CN_COMMAND, nullptr, nullptr));
    testing::Paint(dialog.Handle());
    testing::Screenshot("print_preview");
    preview->DestroyWindow();
    delete preview;
}

TEST_CASE("the colour chooser starts at the colour and gives the chosen one back in the high bytes")
{
    testing::StartedLayer layer;
    KVColor colour(0x1234, 0x8000, 0xFF00);
    bool helpShown = false;
    {
        const ActiveWindowStep ok([&](HWND chooser) {
            constexpr int kHelpButton = 1038;
            helpShown = IsWindowVisible(GetDlgItem(chooser, kHelpButton)) != 0;
            testing::Screenshot("colour_chooser");
            PostMessageA(chooser, WM_COMMAND, IDOK, 0);
        });
        CHECK(PickColor(colour) == IDOK);
    }
    CHECK(helpShown);
    CHECK(colour == KVColor(0x1200, 0x8000, 0xFF00));

    KVColor kept(0x1234, 0x5678, 0x9ABC);
    {
        const ActiveWindowStep cancel([](HWND chooser) { PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0); });
        CHECK(PickColor(kept) == IDCANCEL);
    }
    CHECK(kept == KVColor(0x1234, 0x5678, 0x9ABC));
}

TEST_CASE("the print dialog starts at page 1")
{
    CGUIPrintDialog print(false);
    CHECK(print.m_pd.nMinPage == 1);
    CHECK(print.IsKindOf(&CPrintDialog::classCPrintDialog));
    CGUIPrintDialog setup(true, PD_ALLPAGES);
    CHECK(setup.m_pd.nMinPage == 1);
    CHECK((setup.m_pd.Flags & PD_PRINTSETUP) != 0);
}
