#include "gui/framework/rich_text.h"

#include "gui/controls/text_image_controls.h"
#include "gui/framework/views.h"
#include "tests/gui/framework/views_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <string>

namespace {

int HeightOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

// Counts the client pixels of exactly that colour left and right of a column.
struct Split {
    int left = 0, right = 0;
};

Split CountColour(HWND window, COLORREF colour, int column)
{
    RECT client{};
    GetClientRect(window, &client);
    Split split;
    const HDC dc = GetDC(window);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (GetPixel(dc, x, y) == colour)
                ++(x < column ? split.left : split.right);
    ReleaseDC(window, dc);
    return split;
}

int LabelWidth(const char* text)
{
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, CGUIRichText::BoldFont());
    SIZE size{};
    GetTextExtentPoint32A(dc, text, LabelLength(text), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

} // namespace

TEST_CASE("the label of a label-and-value text ends after its first colon and the blanks behind it")
{
    const struct {
        const char* text;
        int length;
    } cases[] = {{"Folder: C:\\Kelvora", 8}, {"Space:   12 MB: free", 9}, {"No colon here", 0}, {":", 1}, {"", 0}};
    for (const auto& [text, length] : cases) {
        CAPTURE(text);
        CHECK(LabelLength(text) == length);
    }
}

TEST_CASE("rich texts take their kind's look and the height that their text needs")
{
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_TEXTS_DIALOG);
    KVRichText* title = nullptr;
    KVRichText* plain = nullptr;
    KVRichText* bullet = nullptr;
    KVRichText* label = nullptr;
    KVRichText* bold = nullptr;
    KVRichText* coloured = nullptr;
    REQUIRE(dialog.GetRichText(title, VIEWS_TITLE) == 1);
    REQUIRE(dialog.GetRichText(plain, VIEWS_PLAIN) == 1);
    REQUIRE(dialog.GetRichText(bullet, VIEWS_BULLET) == 1);
    REQUIRE(dialog.GetRichText(label, VIEWS_LABEL) == 1);
    REQUIRE(dialog.GetRichText(bold, VIEWS_BOLD) == 1);
    REQUIRE(dialog.GetRichText(coloured, VIEWS_COLOURED) == 1);
    CHECK(plain->GetKind() == kRichPlain);

    // Kinds beyond the seven are refused and change nothing.
    CHECK(title->SetKind(kRichTitle) == 1);
    CHECK(title->SetKind(7) == 0);
    CHECK(title->SetKind(-1) == 0);
    CHECK(title->GetKind() == kRichTitle);
    title->SetText(KVString("Welcome to Kelvora Setup"));
    CHECK(reinterpret_cast<HFONT>(SendMessageA(dialog.Item(VIEWS_TITLE), WM_GETFONT, 0, 0)) ==
          CGUIRichText::TitleFont());

    // A long text grows the item, a short one shrinks it again.
    plain->SetText(KVString("Short."));
    const int oneLine = HeightOf(dialog.Item(VIEWS_PLAIN));
    plain->SetText(KVString("Setup copies the programs you choose onto this computer, records what it did so that it "
                            "can update or remove them later, and tells you when it has finished."));
    const int several = HeightOf(dialog.Item(VIEWS_PLAIN));
    CHECK(several > 2 * oneLine);
    plain->SetText(KVString("Short."));
    CHECK(HeightOf(dialog.Item(VIEWS_PLAIN)) == oneLine);

    // The bulleted text is measured beside its bullet and drawn a little lower.
    CHECK(bullet->SetKind(kRichBullet) == 1);
    bullet->SetText(KVString("The programs"));
    CHECK(HeightOf(dialog.Item(VIEWS_BULLET)) == oneLine + kBulletDrop);

    // The label up to its colon is blue, the value black; without a colon everything is black.
    CHECK(label->SetKind(kRichLabelValue) == 1);
    const char* text = "Folder: C:\\Kelvora";
    label->SetText(KVString(text));
    bold->SetKind(kRichBold);
    bold->SetText(KVString("Nothing here is blue"));
    testing::Paint(dialog.Handle());
    const int column = LabelWidth(text);
    const Split blue = CountColour(dialog.Item(VIEWS_LABEL), kRichTextBlue, column);
    const Split black = CountColour(dialog.Item(VIEWS_LABEL), RGB(0, 0, 0), column);
    CHECK(blue.left > 0);
    CHECK(blue.right == 0);
    CHECK(black.right > 0);
    label->SetText(KVString("Nothing to split"));
    testing::Paint(dialog.Handle());
    const Split none = CountColour(dialog.Item(VIEWS_LABEL), kRichTextBlue, 0);
    CHECK(none.right == 0);

    // Only the coloured kind takes a colour.
    bullet->SetColor(KVColor(0xFF00, 0, 0));
    CHECK(static_cast<CGUIRichText*>(bullet->GetWindow())->GetColour() == 0);
    CHECK(coloured->SetKind(kRichColoured) == 1);
    coloured->SetText(KVString("Red text wraps onto as many lines as it needs"));
    coloured->SetColor(KVColor(0xFF00, 0, 0));
    CHECK(static_cast<CGUIRichText*>(coloured->GetWindow())->GetColour() == RGB(0xFF, 0, 0));
    testing::Paint(dialog.Handle());
    CHECK(CountColour(dialog.Item(VIEWS_COLOURED), RGB(0xFF, 0, 0), 0).right > 0);
    label->SetText(KVString(text));
    testing::Screenshot("rich_texts");

    // The foot text sits on the bottom edge of its dialog.
    KVRichText* foot = nullptr;
    REQUIRE(dialog.GetRichText(foot, VIEWS_BOLD) == 1);
    CHECK(foot->SetKind(kRichFoot) == 1);
    foot->SetText(KVString("Press Next to go on."));
    RECT place{}, area{};
    GetWindowRect(dialog.Item(VIEWS_BOLD), &place);
    MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&place), 2);
    GetClientRect(dialog.Handle(), &area);
    CHECK(place.bottom == area.bottom);
    CHECK(place.bottom - place.top == oneLine);

    // A hidden text stays hidden while it changes; a shown one shows again.
    coloured->Show(0);
    coloured->SetText(KVString("Still hidden"));
    CHECK_FALSE(IsWindowVisible(dialog.Item(VIEWS_COLOURED)));
    plain->SetText(KVString("Shown"));
    CHECK(IsWindowVisible(dialog.Item(VIEWS_PLAIN)));
}

TEST_CASE("the shared fonts live from the first rich text to the last")
{
    testing::StartedLayer layer;
    CHECK(CGUIRichText::GetInstanceCount() == 0);
    CHECK(CGUIRichText::NormalFont() == nullptr);
    {
        testing::FixtureDialog dialog(VIEWS_TEXTS_DIALOG);
        KVRichText* first = nullptr;
        KVRichText* second = nullptr;
        REQUIRE(dialog.GetRichText(first, VIEWS_PLAIN) == 1);
        REQUIRE(dialog.GetRichText(second, VIEWS_BOLD) == 1);
        CHECK(CGUIRichText::GetInstanceCount() == 2);
        CHECK(CGUIRichText::BoldFont() != nullptr);
    }
    CHECK(CGUIRichText::GetInstanceCount() == 0);
    CHECK(CGUIRichText::BoldFont() == nullptr);
    testing::FixtureDialog again(VIEWS_TEXTS_DIALOG);
    KVRichText* text = nullptr;
    REQUIRE(again.GetRichText(text, VIEWS_PLAIN) == 1);
    CHECK(CGUIRichText::NormalFont() != nullptr);
}
