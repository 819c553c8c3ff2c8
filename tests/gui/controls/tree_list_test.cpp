/*
 * Drives the tree list controls in a real dialog from the fixture library, through window messages
 * and through the controls' own functions. The dialog records each notification that climbs to it,
 * so a case acts on a row and then checks both the list's state and what the page was told.
 * Helpers turn an item and a part of its row into a point, fill a list with a fixed tree of eight
 * items and log label-editing callbacks. The cases cover mouse, keys, ids, dragging, editing, the
 * tooltip, scrolling, images and the text dump, and end with a screenshot.
 */
#include "gui/controls/tree/tree_label_editor.h"
#include "gui/controls/tree/tree_list_control.h"
#include "gui/controls/tree/tree_tooltip.h"
#include "gui/framework/gui_start.h"
#include "gui/framework/images/image.h"
#include "gui/framework/window.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "tests/fixtures/libraries/kvfixtree.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The tree dialog of the fixture library, modeless, recording the codes that climb to it with their values.
class TreeDialog : public KVDialog {
public:
    TreeDialog() : KVDialog(nullptr, nullptr, 0, 0), m_library(LoadLibraryA("kvfixtree.dll"))
    {
        REQUIRE(bool(m_library));
        KVSuccess started(0);
        GUIInitialisations(started);
        const HINSTANCE outer = GetResourceModule();
        // The template is looked up in the resource module, so the library stands in for it while
        // the dialog is made. The outer module is put back before the result is checked, so that a
        // failure does not leave the switch behind.
        SetResourceModule(m_library.Get());
        SetTemplate(TREE_DIALOG);
        const int run = Run();
        SetResourceModule(outer);
        REQUIRE(run == 0);
        REQUIRE(GetCheckTreeList(tree, TREE_LIST) == 1);
        REQUIRE(GetTreeList(second, TREE_SECOND) == 1);
        window = tree->TreeWindow();
        REQUIRE(window);
    }
    // Pairs with the initialisation in the constructor. The body runs before the members are
    // destroyed, so the library is still held at this point.
    ~TreeDialog() override { GUIRelease(); }

    int OnInitDialog() override { return 1; }
    int Notify(KVControlNotification* notification) override
    {
        codes.push_back({notification->GetControlId(), notification->GetCode(), notification->GetValue()});
        // What a page reads while it handles a press.
        if (notification->GetCode() == kTreeButtonDown && tree) {
            hitPart = tree->GetLastHitPart();
            // The item goes while the list is still in the middle of its press, so the list must
            // cope with an index that means another item, or none, on return.
            if (deleteOnPress)
                tree->DeleteItem(notification->GetValue(), 1);
        }
        return 1;
    }
    // Counts the notifications of one control, the first list unless another is named.
    int Count(std::int32_t code, unsigned short item = TREE_LIST) const
    {
        int count = 0;
        for (const auto& [id, c, value] : codes)
            count += id == item && c == code;
        return count;
    }
    // The value of the last notification of the code, -2 when none came.
    std::int32_t LastValue(std::int32_t code) const
    {
        // Searches from the newest back and does not look at the control. The fallback is -2
        // because -1 is a real value, sent for a press below the last item.
        for (auto at = codes.rbegin(); at != codes.rend(); ++at)
            if (std::get<1>(*at) == code)
                return std::get<2>(*at);
        return -2;
    }
    HWND Item(int id) const { return GetDlgItem(GetWnd()->m_hWnd, id); }

    // Points on the parts of an item's row, in the tree list's client coordinates.
    POINT On(int index, int part) const
    {
        // The row must be on screen, as RowRect is empty for one that is not. The offsets lead a
        // few pixels into the part, and a part other than the button or the check box gives a
        // point on the text.
        const KVTreeRowGeometry row = window->RowGeometry(index);
        const RECT rect = window->RowRect(index);
        const int y = (rect.top + rect.bottom) / 2;
        switch (part) {
        case kHitButton:
            return {row.start + 6, y};
        case kHitCheck:
            return {row.check + 6, y};
        default:
            return {row.text + 3, y};
        }
    }
    void Send(UINT message, POINT point, unsigned keys = 0)
    {
        // SendMessage returns after the window has handled the message, so a test can check the
        // results on the next line without a message loop.
        SendMessageA(window->m_hWnd, message, keys, MAKELPARAM(point.x, point.y));
    }
    void Click(int index, int part)
    {
        Send(WM_LBUTTONDOWN, On(index, part), MK_LBUTTON);
        // The point is worked out again for the release, since the press may have changed the
        // rows.
        Send(WM_LBUTTONUP, On(index, part));
    }
    void Key(unsigned key) { SendMessageA(window->m_hWnd, WM_KEYDOWN, key, 0); }
    void Char(unsigned character) { SendMessageA(window->m_hWnd, WM_CHAR, character, 0); }

    std::vector<std::tuple<unsigned short, std::int32_t, std::int32_t>> codes;
    KVCheckTreeList* tree = nullptr;
    KVTreeList* second = nullptr;
    int hitPart = -1;
    bool deleteOnPress = false;
    CGUITreeList* window = nullptr;

private:
    testing::MessageLibrary m_messages;
    UniqueLibrary m_library;
};

std::string Str(const KVString& text)
{
    return static_cast<const char*>(text);
}

std::string Text(KVTreeList* list, std::int32_t item)
{
    KVString text;
    list->GetItemText(item, text);
    return Str(text);
}

// Fills a list with a tree of three levels: 0 Programs (1 Editor, 2 Viewer), 3 Documents (4 Samples (5 Letters)),
// 6 Fonts, 7 Quick start.
void Fill(KVTreeList* list)
{
    // The returned references can be kept while the list is filled, in index mode too: each item
    // goes in behind those already there, so 0 and 3 stay right. Documents lands at 3, behind the
    // two children of Programs.
    const std::int32_t programs = list->AddSibling(KVString("Programs"), -1);
    list->AddChild(KVString("Editor"), programs);
    list->AddChild(KVString("Viewer"), programs);
    const std::int32_t documents = list->AddSibling(KVString("Documents"), programs);
    const std::int32_t samples = list->AddChild(KVString("Samples"), documents);
    list->AddChild(KVString("Letters"), samples);
    list->AddSibling(KVString("Fonts"), documents);
    list->AddSibling(KVString("Quick start"), -1);
}

// Sets or clears the modifier keys that the tree list reads.
void Modifiers(bool control, bool shift)
{
    BYTE keys[256] = {};
    // The table is read first so that the other keys keep their state. The bit 0x80 marks a key as
    // down. The setting lasts until it is changed, so a test must clear it after its clicks.
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

std::string Read(const std::string& path)
{
    // Opened as binary so that the \r\n line ends reach the comparison unchanged.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

HWND ShownTooltip()
{
    const HWND popup = FindWindowA(kTooltipWindowClass, nullptr);
    // The popup's window may exist while hidden, so finding it is not enough.
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

// A label-editing callback with a log. The number registered with it picks what it refuses: 1 the
// start, 2 typed digits, 3 the storing, and 0 nothing. The log is static because the callback has
// no object to write to, so it lasts across test cases and must be cleared before use.
struct LabelEditLog {
    static short Callback(KVControl*, int item, int code, std::intptr_t value, std::int32_t refuse)
    {
        calls.push_back({item, code});
        if (code == kLabelEditStarting)
            return static_cast<short>(refuse != 1);
        if (code == kLabelEditCharacter)
            return static_cast<short>(!(refuse == 2 && value >= '0' && value <= '9'));
        if (code == kLabelEditStoring)
            return static_cast<short>(refuse != 3);
        if (code == kLabelEditEnded)
            lastChanged = static_cast<std::int32_t>(value);
        return 1;
    }
    static inline std::vector<std::pair<int, int>> calls;
    static inline std::int32_t lastChanged = -1;
};

void Type(HWND edit, const char* text)
{
    // Characters go in at the editor's caret or over its selection. The cast to unsigned char
    // keeps codes above 127 from turning into negative values.
    for (const char* c = text; *c; ++c)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
}

} // namespace

TEST_CASE("clicks, double clicks, checks and focus reach the page as tree-list codes with the item")
{
    TreeDialog dialog;
    Fill(dialog.tree);
    dialog.tree->SetCheckOptions(0x450);
    // The focus starts on another control, so that the first click on the list has to bring it
    // over and report it.
    SetFocus(dialog.Item(TREE_NOTE));

    dialog.Click(3, kHitText);
    CHECK(dialog.Count(kTreeFocusGained) == 1);
    CHECK(dialog.LastValue(kTreeButtonDown) == 3);
    CHECK(dialog.LastValue(kTreeSelectionChanged) == 3);
    CHECK(dialog.hitPart == 3);
    // A selected item answers 0x8 and not 1, so the result may be tested for being nonzero but not
    // compared with 1.
    CHECK(dialog.tree->IsSelected(3) == 0x8);

    // On the button, a double click toggles like a press and is not reported as a double click.
    dialog.codes.clear();
    dialog.Send(WM_LBUTTONDBLCLK, dialog.On(3, kHitButton));
    CHECK(dialog.tree->GetItemState(3) == 3);
    CHECK(dialog.LastValue(kTreeItemOpened) == 3);
    CHECK(dialog.Count(kTreeDoubleClicked) == 0);
    // On the text a double click both toggles the item and is reported, unlike on the button.
    dialog.Send(WM_LBUTTONDBLCLK, dialog.On(3, kHitText));
    CHECK(dialog.tree->GetItemState(3) == 2);
    CHECK(dialog.LastValue(kTreeItemClosed) == 3);
    CHECK(dialog.LastValue(kTreeDoubleClicked) == 3);

    // A click on a check box checks the subtree and reports the item; the control's SetCheck never reports.
    dialog.codes.clear();
    dialog.Click(3, kHitCheck);
    CHECK(dialog.hitPart == 4);
    // Letters at 5 is hidden under the closed Samples and is checked all the same: the mark goes
    // by the tree and not by what is on screen.
    for (const int item : {3, 4, 5})
        CHECK(dialog.tree->GetCheck(item) == 1);
    CHECK(dialog.LastValue(kTreeCheckChanged) == 3);
    const int reported = dialog.Count(kTreeCheckChanged);
    CHECK(dialog.tree->SetCheck(4, 0, 0));
    CHECK(dialog.tree->GetCheck(5) == 0);
    // State 2, partly checked, belongs to the item alone and is not passed on, so Editor stays
    // unchecked, while the 0 set on Samples did reach Letters.
    CHECK(dialog.tree->SetCheck(0, 2, 1));
    CHECK(dialog.tree->GetCheck(1) == 0);
    CHECK(dialog.Count(kTreeCheckChanged) == reported);
    // Space toggles the caret item's check, partly checked to checked.
    dialog.tree->SetCaretItem(0);
    dialog.Char(' ');
    CHECK(dialog.tree->GetCheck(0) == 1);
    CHECK(dialog.tree->GetCheck(2) == 1);
    CHECK(dialog.Count(kTreeCheckChanged) > reported);
    // An unknown item answers 2, the same number as a partly checked one.
    CHECK(dialog.tree->GetCheck(40) == 2);

    dialog.codes.clear();
    // The right button names the item but leaves the selection as it is.
    dialog.Send(WM_RBUTTONDOWN, dialog.On(6, kHitText));
    CHECK(dialog.LastValue(kTreeRightButtonDown) == 6);
    CHECK(dialog.Count(kTreeSelectionChanged) == 0);
    dialog.Click(7, kHitText);
    // The point lies below the last row, where the press is still reported, with -1 as the item.
    dialog.Send(WM_LBUTTONDOWN, {2, 500}, MK_LBUTTON);
    CHECK(dialog.LastValue(kTreeButtonDown) == -1);
    SetFocus(dialog.Item(TREE_NOTE));
    CHECK(dialog.Count(kTreeFocusLost) == 1);

    // A page that deletes the pressed item while it handles the press: the click selects nothing in its place.
    dialog.deleteOnPress = true;
    // Clears the selection left by the clicks above, so that the count of 0 below can only come
    // from this click.
    dialog.tree->DeselectAll();
    // Fonts goes during the press and Quick start takes index 6. The list must not go on to select
    // whatever now stands at the old index.
    dialog.Click(6, kHitText);
    CHECK(dialog.tree->GetCount() == 7);
    CHECK(dialog.tree->GetSelCount() == 0);
    // A double click on a check box presses it too.
    REQUIRE(dialog.tree->GetCheck(6) == 0);
    // Documents goes with its two descendants, 7 - 3 = 4 items, and Quick start moves to index 3.
    // It must not receive the check meant for the deleted item.
    dialog.Send(WM_LBUTTONDBLCLK, dialog.On(3, kHitCheck));
    CHECK(dialog.tree->GetCount() == 4);
    CHECK(Text(dialog.tree, 3) == "Quick start");
    CHECK(dialog.tree->GetCheck(3) == 0);
}

TEST_CASE("keys move the caret and the selection, open and close items and find items by their first letter")
{
    TreeDialog dialog;
    Fill(dialog.tree);
    // Twelve more items make twenty, so the last index is 19, with enough rows for the page and
    // end keys.
    for (int i = 0; i < 12; ++i)
        dialog.tree->AddSibling(KVString(("Extra " + std::to_string(i)).c_str()), -1);
    SetFocus(dialog.Item(TREE_LIST));
    std::int32_t selected = -1;

    const struct {
        // The rows build on one another and must stay in this order: the item opened by the first
        // Right is the one whose child the second enters and which the last Left closes. The
        // indexes count hidden items, so Down from 0 goes to 3 while Programs is closed.
        const char* name;
        unsigned key;
        int from, to;
    } moves[] = {
        {"down to the next shown item", VK_DOWN, 0, 3},
        {"up to the previous shown item", VK_UP, 3, 0},
        {"right opens a closed parent", VK_RIGHT, 0, 0},
        {"right again goes to the first child", VK_RIGHT, 0, 1},
        {"left goes to the parent", VK_LEFT, 1, 0},
        {"left closes an open parent", VK_LEFT, 0, 0},
        {"end to the last shown item", VK_END, 0, 19},
        {"home to the first item", VK_HOME, 19, 0},
        {"page down near the end lands on the last shown item", VK_NEXT, 15, 19},
    };
    for (const auto& [name, key, from, to] : moves) {
        CAPTURE(name);
        dialog.tree->SetCaretItem(from);
        dialog.Key(key);
        // A selection is expected after each key. Where the caret stays in place, at 0, an earlier
        // key has already selected the item.
        CHECK(dialog.tree->GetSelectedIndex(selected) == (from != to || to == 0));
        CHECK(dialog.window->Model().GetCaret() == to);
    }
    CHECK(dialog.Count(kTreeKeyReported) == 9);
    CHECK(dialog.tree->GetItemState(0) == 2);
    CHECK(dialog.LastValue(kTreeItemClosed) == 0);

    // Letters select the next item that starts with them in upper case; lower-case q edits only where editing is
    // allowed.
    dialog.tree->SetCaretItem(0);
    // Only the typed letter is turned into upper case, not the item's text, so f does not find
    // "fonts" and the caret stays.
    dialog.tree->SetItemText(6, KVString("fonts"));
    dialog.Char('f');
    CHECK(dialog.window->Model().GetCaret() == 0);
    dialog.tree->SetItemText(6, KVString("Fonts"));
    dialog.Char('f');
    CHECK(dialog.window->Model().GetCaret() == 6);
    // While editing is not allowed, q is a letter like others and finds Quick start. Once it is,
    // the small q starts the editor and the capital Q still searches.
    dialog.Char('q');
    CHECK(dialog.window->Model().GetCaret() == 7);
    dialog.tree->SetCaretItem(0);
    dialog.tree->EnableLabelEdit(1, 40, 0);
    dialog.Char('Q');
    CHECK(dialog.window->Model().GetCaret() == 7);
    CHECK((dialog.window->GetTreeStyle() & kTreeEditing) == 0);
    dialog.Char('q');
    CHECK((dialog.window->GetTreeStyle() & kTreeEditing) != 0);
    CHECK(IsWindowVisible(dialog.window->GetEditor()->m_hWnd));
    // '+' and '-' open and close.
    SetFocus(dialog.Item(TREE_LIST));
    dialog.tree->SetCaretItem(3);
    dialog.Char('+');
    CHECK(dialog.tree->GetItemState(3) == 3);
    dialog.Char('-');
    CHECK(dialog.tree->GetItemState(3) == 2);
}

TEST_CASE("shift and control clicks select ranges and toggle items in a multiple-selection list")
{
    TreeDialog dialog;
    Fill(dialog.tree);
    dialog.tree->SetMultiSelect(1);
    // Opened so that Editor and Viewer have rows to click on, while Documents stays closed with
    // two hidden items.
    dialog.tree->Expand(0, 0, 0);
    // This plain click sets the anchor at 1. The shift click then selects 1 to 6, and the control
    // click takes 3 out again.
    dialog.Click(1, kHitText);
    Modifiers(false, true);
    dialog.Click(6, kHitText);
    Modifiers(true, false);
    dialog.Click(3, kHitText);
    Modifiers(false, false);
    KVArraySLong items;
    // An entry put in beforehand shows that the call appends to the array and does not empty it.
    items.Add(99);
    CHECK(dialog.tree->GetSelectedIndexes(items));
    std::vector<int> got;
    for (int i = 0; i < items.GetSize(); ++i)
        got.push_back(items.GetAt(i));
    // A range goes by position, through the hidden items of a closed parent too.
    CHECK(got == std::vector<int>{99, 1, 2, 4, 5, 6});
    // A plain click on a selected item selects it alone once the button comes up.
    dialog.Send(WM_LBUTTONDOWN, dialog.On(2, kHitText), MK_LBUTTON);
    CHECK(dialog.tree->GetSelCount() == 5);
    dialog.Send(WM_LBUTTONUP, dialog.On(2, kHitText));
    CHECK(dialog.tree->GetSelCount() == 1);
    CHECK(dialog.tree->IsSelected(2));
}

TEST_CASE("the control selects by text and list, sorts by text and checks what it is given")
{
    TreeDialog dialog;
    KVTreeList* list = dialog.tree;
    // Without an item there is no parent for a child, but a sibling of -1 becomes the first
    // top-level item.
    CHECK(list->AddEmptyChild(-1) == -1);
    CHECK(list->AddEmptySibling(-1) == 0);
    CHECK(Text(list, 0).empty());
    // Removes the trial item so that Fill's indexes begin at 0.
    list->DeleteAll();
    Fill(list);

    // A text that no item has selects nothing, in either mode.
    for (const int multiple : {0, 1}) {
        CAPTURE(multiple);
        list->SetMultiSelect(multiple);
        list->DeselectAll();
        CHECK_FALSE(list->SelectString(KVString("Missing"), 1, 0));
        CHECK(list->GetSelCount() == 0);
        KVArrayKVString texts;
        texts.Add(KVString("Fonts"));
        texts.Add(KVString("Missing"));
        // One text is known and one is not: the call answers false, yet Fonts is selected. A false
        // result therefore does not mean that nothing changed.
        CHECK_FALSE(list->SelectStrings(texts, 1, 0));
        CHECK(list->GetSelCount() == 1);
        CHECK(list->SelectString(KVString("Fonts"), 0, 0));
        CHECK(list->GetSelCount() == 0);
    }
    KVArraySLong indexes;
    indexes.Add(0);
    indexes.Add(6);
    // Several items can be selected here because the last round of the loop left multiple
    // selection on.
    CHECK(list->SelectIndexes(indexes, 1, 1));
    indexes.Add(60);
    CHECK_FALSE(list->SelectIndexes(indexes, 1, 1));
    KVArrayKVString selected;
    // The array keeps what it held: after "kept" come Programs and Fonts, three entries in all.
    selected.Add(KVString("kept"));
    CHECK(list->GetSelectedStrings(selected));
    CHECK(selected.GetSize() == 3);
    CHECK(Str(selected.GetAt(2)) == "Fonts");
    KVString first;
    CHECK(list->GetSelectedString(first));
    CHECK(Str(first) == "Programs");
    // Programs is selected, as the check above shows, so 0 is its index here and not a denial.
    CHECK(list->IsStringSelected(KVString("Programs")) == 0);
    list->SelectAll();
    CHECK(list->GetSelCount() == 8);

    // Sorting compares character codes: upper case first.
    const std::int32_t parent = list->AddSibling(KVString("Sorted"), -1);
    for (const char* text : {"a", "B", "c"})
        list->AddChild(KVString(text), parent);
    // The last argument is the direction: 1 gives B, a, c and 0 the reverse, with c first.
    CHECK(list->SortChildrenByText(parent, 1));
    CHECK(Text(list, list->GetFirstChild(parent)) == "B");
    CHECK(Text(list, list->GetNextSibling(list->GetFirstChild(parent))) == "a");
    CHECK(list->SortChildrenByText(parent, 0));
    CHECK(Text(list, list->GetFirstChild(parent)) == "c");

    KVString untouched("kept");
    // For an unknown item the answer is -1 and the caller's text is left as it was. Otherwise the
    // answer is the length, 8 for "Programs".
    CHECK(list->GetItemText(99, untouched) == -1);
    CHECK(Str(untouched) == "kept");
    CHECK(list->GetItemText(0, untouched) == 8);

    list->EnableLabelEdit(1, 300, 0);
    // A limit of 300 comes back as 44, which is 300 - 256, so a limit above 255 does not hold as
    // given.
    CHECK(dialog.window->GetEditLimit() == 44);
    // Flat takes away the lines and the buttons together, and turning it off brings both back.
    list->SetFlat(1);
    CHECK((dialog.window->GetTreeStyle() & (kTreeLines | kTreeButtons)) == 0);
    list->SetFlat(0);
    CHECK((dialog.window->GetTreeStyle() & (kTreeLines | kTreeButtons)) == (kTreeLines | kTreeButtons));
    CHECK(list->SetItemStyle(1, 0x13));
    CHECK(list->GetItemStyle(1) == 0x13);
    CHECK(list->IsItemShown(1) == 0);
    // Letters lies two levels down under closed parents, and making it visible opens them.
    CHECK(list->EnsureItemVisible(5, 1));
    CHECK(list->IsItemShown(5) == 1);
    std::int32_t found = -1;
    list->SetItemData(5, 77);
    CHECK(list->FindItemData(77, found));
    CHECK(found == 5);
    CHECK((dialog.tree->GetWindowStyle() & WS_CHILD) != 0);
}

TEST_CASE("in id mode every reference is an id, and a deleted id is no longer found")
{
    TreeDialog dialog;
    KVTreeList* list = dialog.second;
    list->SetIndexMode(0);
    // Ids count by creation and not by position: a gets 0 and b gets 1, although b stands before
    // a.
    const std::int32_t a = list->AddSibling(KVString("a"), -1);
    const std::int32_t b = list->InsertBefore(KVString("b"), a);
    const std::int32_t c = list->AddChild(KVString("c"), a);
    CHECK(std::vector<int>{a, b, c} == std::vector<int>{0, 1, 2});
    CHECK(list->GetNextSibling(b) == a);
    CHECK(list->GetParentItem(c) == a);
    // The sort gives the sorted items new ids, so a is stale from here on and the item must be
    // found again by walking from -1.
    CHECK(list->SortChildrenByText(-1, 1));
    const std::int32_t top = list->GetNextSibling(-1);
    CHECK(Text(list, top) == "a");
    CHECK(top != a);
    CHECK(Text(list, list->GetFirstChild(top)) == "c");
    CHECK(list->DeleteItem(top, 1));
    // State 0 is the answer for an id that no item has, as distinct from 1 to 3 for existing ones.
    CHECK(list->GetItemState(top) == 0);
    CHECK_FALSE(list->SelectItem(top, 1, 1));
    const std::int32_t kept = list->GetNextSibling(-1);
    CHECK(list->SelectItem(kept, 1, 1));
    // The page is told the id.
    CHECK(dialog.LastValue(kTreeSelectionChanged) == kept);
}

TEST_CASE("invalid items and empty lists answer nothing found and change nothing")
{
    TreeDialog dialog;
    for (const bool filled : {false, true}) {
        CAPTURE(filled);
        KVCheckTreeList* list = dialog.tree;
        list->DeleteAll();
        if (filled)
            Fill(list);
        const int count = list->GetCount();
        // 8 is one past the last of the eight items, the nearest wrong index. -1 is not among the
        // values because it stands for the top level in several of these calls.
        for (const std::int32_t bad : {-2, 8, 1000}) {
            CAPTURE(bad);
            short image = 5, overlay = 5;
            CHECK(list->AddChild(KVString("x"), bad) == -1);
            // None of the refused calls may alter the tree, which the count at the end of the loop
            // confirms for each bad value.
            CHECK(list->InsertBefore(KVString("x"), bad) == -1);
            CHECK(list->AddSibling(KVString("x"), bad) == -1);
            CHECK_FALSE(list->DeleteItem(bad, 1));
            CHECK_FALSE(list->DeleteChildren(bad));
            CHECK_FALSE(list->Expand(bad, 0, 1));
            CHECK_FALSE(list->Collapse(bad));
            CHECK_FALSE(list->EnsureItemVisible(bad, 1));
            CHECK_FALSE(list->SetItemText(bad, KVString("x")));
            CHECK_FALSE(list->SetItemImages(1, bad, 0, 0));
            CHECK_FALSE(list->GetItemImages(1, bad, image, overlay));
            CHECK_FALSE(list->SelectItem(bad, 1, 1));
            CHECK_FALSE(list->CopySubtree(bad, 0, 1));
            CHECK_FALSE(list->MoveItem(0, bad, 0));
            CHECK_FALSE(list->SortChildren(nullptr, bad, 0));
            CHECK(list->GetParentItem(bad) == -1);
            CHECK(list->GetFirstChild(bad) == -1);
            CHECK(list->GetNextItem(bad) == -1);
            CHECK(list->GetItemData(bad) == 0);
            CHECK(list->GetCheck(bad) == 2);
            CHECK(list->IsSelected(bad) == 0);
            CHECK(list->GetChildCount(bad, 1) == 0);
            CHECK(list->GetCount() == count);
        }
        std::int32_t item = 3;
        // With nothing selected the item is set to -1, so the old 3 cannot be mistaken for an
        // answer.
        CHECK(list->GetSelectedIndex(item) == KVFalse);
        CHECK(item == -1);
        // Sorting the top level counts as done even when the list is empty.
        CHECK(list->SortChildrenByText(-1, 1));
        // Keys, a press below the rows and a mouse move go to the window itself, which has to
        // manage without a caret or an item under the pointer.
        dialog.Key(VK_DOWN);
        dialog.Char('z');
        dialog.Send(WM_LBUTTONDOWN, {5, 300}, MK_LBUTTON);
        dialog.Send(WM_MOUSEMOVE, {50, 300});
        CHECK(list->GetCount() == count);
    }
    // Category 7 does not exist, so the call is refused even with -1, an item that a valid
    // category accepts.
    CHECK(dialog.tree->GetItemImages(7, -1, *std::make_unique<short>(), *std::make_unique<short>()) == KVFalse);
}

TEST_CASE("a drag starts only with the options that allow the selection, and drops need the list's consent")
{
    // By these rows, 0x1 allows one item, 0x3 also several that stand next to each other, and 0x5
    // several with gaps. So 2, 3, 4 pass with 0x3 and 2, 3, 5 do not. 0x40 alone allows no drag.
    const struct {
        std::uint16_t options;
        std::vector<int> selected;
        bool allowed;
    } rules[] = {
        {0x0, {1}, false},       {0x1, {1}, true},       {0x1, {1, 2}, false}, {0x3, {2, 3, 4}, true},
        {0x3, {2, 3, 5}, false}, {0x5, {2, 3, 5}, true}, {0x40, {1}, false},   {0x2, {}, true},
    };
    for (const auto& [options, selected, allowed] : rules) {
        CAPTURE(options);
        KVArraySLong items;
        for (const int i : selected)
            items.Add(i);
        CHECK(MayDragSelection(options, items) == allowed);
    }

    TreeDialog dialog;
    KVTreeList* list = dialog.tree;
    for (int i = 0; i < 6; ++i)
        list->AddSibling(KVString(("Item " + std::to_string(i)).c_str()), -1);
    list->SetMultiSelect(1);
    // The selection has a gap at 4, which is what makes the two option values below differ.
    for (const int i : {2, 3, 5})
        list->SelectItem(i, 1, 0);
    // A refused drag goes on to the page like any other notification.
    list->SetDragOptions(0x3);
    dialog.window->BeginDrag(2);
    CHECK(dialog.Count(kTreeDragStarted) == 1);
    // Now the gap is allowed, so the list handles the drag itself and the page's count stays at 1.
    list->SetDragOptions(0x5);
    dialog.window->BeginDrag(2);
    CHECK(dialog.Count(kTreeDragStarted) == 1);
    CHECK(list->GetSelCount() == 3);
    // The owner's callback may cancel it.
    static int begun = 0;
    list->SetEventCallback(
        [](KVControl*, int event, void* data, void*, int*, std::int32_t) {
            begun += event == kDragBegins && data != nullptr;
            // An answer of 0 to the beginning of the drag cancels it. The drag object then no
            // longer exists for the list, so its current data is null.
            return 0;
        },
        0);
    dialog.window->BeginDrag(2);
    CHECK(begun == 1);
    CHECK(list->GetCurrentDragData() == nullptr);

    // Drops: refused without 0x40 or the list's own format, then by the callbacks.
    KVTreeListDragInfo info;
    info.carriesTreeFormat = true;
    // The list has no 0x40 yet, so it refuses the drop even though the source and the format are
    // right.
    info.source = dialog.second;
    CHECK(list->DragOver(info) == 0);
    CHECK(list->Drop(info) == 0);
    list->SetEventCallback(nullptr, 0);
    list->SetDragOptions(0x41);
    // A drag from another list answers 2 and one from the list itself 1. Hovering needs no
    // callback, but without one the drop below is refused.
    CHECK(list->DragOver(info) == 2);
    info.source = list;
    CHECK(list->DragOver(info) == 1);
    info.carriesTreeFormat = false;
    CHECK(list->DragOver(info) == 0);
    info.carriesTreeFormat = true;
    CHECK(list->Drop(info) == 0);

    static std::vector<int> events;
    events.clear();
    const KVControlEventCallback record = [](KVControl*, int event, void*, void*, int* result, std::int32_t answer) {
        events.push_back(event);
        // Passes on the answer the list proposes where it gives one, and otherwise returns the
        // number registered with the callback. Registering 7 or 0 thus makes the list accept or
        // refuse.
        return result ? *result : answer;
    };
    list->SetEventCallback(record, 7);
    dialog.second->SetEventCallback(record, 0);
    info.source = dialog.second;
    info.hasPoint = true;
    info.point = dialog.On(1, kHitText);
    // The callback's own answer, 7, comes back from the list unchanged. Hovering also marks the
    // item under the pointer, and leaving removes the mark without a further event.
    CHECK(list->DragOver(info) == 7);
    CHECK(list->GetDropItem() == 1);
    CHECK(dialog.window->Model().Item(1)->Has(kItemDropHighlight));
    list->DragLeave();
    CHECK(list->GetDropItem() == -1);
    CHECK(list->Drop(info) == 7);
    // The target is asked first and then the source is told that its items were dropped.
    CHECK(events == std::vector<int>{kDragOver, kDragDrop, kDragDropped});
    list->SetEventCallback(record, 0);
    events.clear();
    // The target's callback answers 0 and refuses, so the source hears nothing.
    CHECK(list->Drop(info) == 0);
    CHECK(events == std::vector<int>{kDragDrop});
}

// A drag object as a drag loop would fill it: it keeps the data of one format and the cursor.
class CarriedObject : public KVTreeListDragObject {
public:
    using KVTreeListDragObject::KVTreeListDragObject;
    // The bytes are copied, so the caller's buffer may go away. Data for a second format replaces
    // the first.
    int SetData(std::uint32_t format, std::uint32_t size, const void* data) override
    {
        m_format = format;
        m_data.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
        return 1;
    }
    int HasFormat(std::uint32_t format, int) override
    {
        // Answers with the size of the data, or -1 for a format it does not hold; it is not a yes
        // or no.
        return format == m_format ? static_cast<int>(m_data.size()) : -1;
    }
    int GetData(std::uint32_t format, void* out) override
    {
        if (format != m_format)
            return 0;
        // Writes the full stored size, so the caller's buffer must have room for it.
        std::memcpy(out, m_data.data(), m_data.size());
        return 1;
    }
    int GetCurrentPoint(KVPoint& point) override
    {
        // Without a point set the caller's value is left alone, though the answer is still 1.
        if (m_hasPoint)
            point = m_point;
        return 1;
    }
    void At(HWND window, POINT client)
    {
        // The cursor is kept in screen coordinates, so one object can be passed to either list.
        ClientToScreen(window, &client);
        m_point = KVPoint(client.x, client.y);
        m_hasPoint = true;
    }

private:
    std::uint32_t m_format = 0;
    std::vector<char> m_data;
    KVPoint m_point;
    bool m_hasPoint = false;
};

TEST_CASE("a drag is made for the list's drag source, and its drop target takes the list's own format only")
{
    TreeDialog dialog;
    Fill(dialog.tree);
    Fill(dialog.second);
    KVTreeList* source = dialog.tree;
    KVTreeList* target = dialog.second;
    CHECK(source->GetDragSource().GetOwner() == source);
    CHECK(target->GetDropTarget().GetOwner() == target);

    // The drag that starts is one of the source's drag source, and carries nothing to the other list.
    static KVTreeListDragObject* seen = nullptr;
    static KVDragSource* seenSource = nullptr;
    source->SetEventCallback(
        [](KVControl* control, int event, void* data, void*, int*, std::int32_t) {
            if (event == kDragBegins) {
                // The pointer is good only while the drag runs. Later it is compared with null but
                // not followed.
                seen = static_cast<KVTreeListDragObject*>(data);
                seenSource = &static_cast<KVTreeList*>(control)->GetDragSource();
                CHECK(seen == static_cast<KVTreeList*>(control)->GetCurrentDragData());
                CHECK(seen->IsFromSource() == 1);
            }
            return 1;
        },
        0);
    source->SelectItem(1, 1, 0);
    source->SetDragOptions(0x1);
    // The target accepts drops, so the unchanged counts below are not due to its options.
    target->SetDragOptions(0x41);
    dialog.window->BeginDrag(1);
    CHECK(seen != nullptr);
    CHECK(seenSource == &source->GetDragSource());
    CHECK(source->GetCurrentDragData() == nullptr);
    CHECK(dialog.Count(kTreeDragStarted) == 0);
    CHECK(source->GetCount() == 8);
    CHECK(target->GetCount() == 8);

    // An object that keeps no data is refused: it does not carry the list's format.
    KVTreeListDragObject inert(&source->GetDragSource());
    // The data of this format is the address of the source list, so what is handed over is the
    // address of a pointer variable.
    KVTreeList* const named = source;
    inert.SetData(kTreeDragFormat, kTreeDragFormatSize, &named);
    CHECK(target->GetDropTarget().OnDragOver(&inert, 0) == 0);
    CHECK(target->GetDropTarget().OnDrop(&inert, 0, 0) == 0);

    // One that keeps it is tracked over the list under its cursor and dropped there.
    static std::vector<std::tuple<KVControl*, int, std::intptr_t>> events;
    events.clear();
    const KVControlEventCallback record = [](KVControl* control, int event, void*, void* item, int*, std::int32_t) {
        // The fourth argument carries the item as a number in a pointer, so it is converted back
        // and not followed.
        events.push_back({control, event, reinterpret_cast<std::intptr_t>(item)});
        return 2;
    };
    CarriedObject carried(&source->GetDragSource());
    carried.SetData(kTreeDragFormat, kTreeDragFormatSize, &named);
    // Puts the cursor on the text of row 3 of the target, halfway down the row.
    carried.At(target->TreeWindow()->m_hWnd,
               POINT{target->TreeWindow()->RowGeometry(3).text + 3,
                     (target->TreeWindow()->RowRect(3).top + target->TreeWindow()->RowRect(3).bottom) / 2});
    CHECK(target->GetDropTarget().OnDragOver(&carried, 0) == 2);
    CHECK(target->GetDropItem() == 3);
    target->GetDropTarget().OnDragLeave(&carried, 0);
    CHECK(target->GetDropItem() == -1);
    // The list's own drag over itself answers a move.
    CHECK(source->GetDragOptions() == 0x1);
    // The source could start drags but not take drops until 0x40 is added.
    source->SetDragOptions(0x41);
    CHECK(source->GetDropTarget().OnDragOver(&carried, 0) == 1);
    source->GetDropTarget().OnDragLeave(&carried, 0);

    source->SetEventCallback(record, 0);
    target->SetEventCallback(record, 0);
    CHECK(target->GetDropTarget().OnDragOver(&carried, 0) == 2);
    CHECK(target->GetDropTarget().OnDrop(&carried, 0, 0) == 2);
    const std::vector<std::tuple<KVControl*, int, std::intptr_t>> expected = {
        {target, kDragOver, 3}, {target, kDragDrop, 3}, {source, kDragDropped, 3}};
    CHECK(events == expected);
    // The events were answered with consent, but the drop itself inserted nothing: moving or
    // copying the items is left to the callbacks.
    CHECK(target->GetCount() == 8);
}

TEST_CASE("the label editor stores a changed text on Enter or when the focus leaves, and never on Escape")
{
    TreeDialog dialog;
    Fill(dialog.tree);
    KVTreeList* list = dialog.tree;
    list->SetLabelEditCallback(&LabelEditLog::Callback, 0);
    CHECK_FALSE(list->EditLabel(6));
    list->EnableLabelEdit(1, 64, 0);
    // The same editor window serves each edit in turn, so the pointer can be kept for the whole
    // test and its visibility tells whether an edit is going on.
    CTreeListEdit* editor = dialog.window->GetEditor();
    REQUIRE(editor);

    // Unchanged: nothing stored, no 1308, and the callback hears that nothing changed.
    LabelEditLog::calls.clear();
    CHECK(list->EditLabel(6));
    CHECK(IsWindowVisible(editor->m_hWnd));
    CHECK(dialog.window->Model().Item(6)->Has(kItemEditing));
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    CHECK_FALSE(IsWindowVisible(editor->m_hWnd));
    CHECK(dialog.Count(kTreeTextChanged) == 0);
    CHECK(LabelEditLog::lastChanged == 0);
    // The log begins with code 0 for the start and closes with code 4 for the end, both for item
    // 6.
    CHECK(LabelEditLog::calls.front() == std::pair{6, 0});
    CHECK(LabelEditLog::calls.back() == std::pair{6, 4});

    list->EditLabel(6);
    // Selects the whole text so that what is typed replaces it and is not added to it.
    SendMessageA(editor->m_hWnd, EM_SETSEL, 0, -1);
    Type(editor->m_hWnd, "Faces");
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    CHECK(Text(list, 6) == "Faces");
    CHECK(dialog.LastValue(kTreeTextChanged) == 6);
    CHECK(LabelEditLog::lastChanged == 1);

    // Escape abandons the text.
    list->EditLabel(6);
    Type(editor->m_hWnd, "Lost");
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    CHECK(Text(list, 6) == "Faces");
    CHECK(dialog.Count(kTreeTextChanged) == 1);
    CHECK(LabelEditLog::lastChanged == 0);

    // Losing the focus commits.
    list->EditLabel(6);
    SendMessageA(editor->m_hWnd, EM_SETSEL, 0, -1);
    Type(editor->m_hWnd, "Type");
    SetFocus(dialog.Item(TREE_NOTE));
    CHECK(Text(list, 6) == "Type");
    CHECK(dialog.Count(kTreeTextChanged) == 2);

    // Digits refused by the callback cannot be typed; Backspace still works.
    list->SetLabelEditCallback(&LabelEditLog::Callback, 2);
    list->EditLabel(6);
    SendMessageA(editor->m_hWnd, EM_SETSEL, 0, -1);
    // The digits are dropped, leaving abc; the backspace takes the c and d follows, which gives
    // abd. The backspace arrives as a character too, but the callback refuses digits only.
    Type(editor->m_hWnd, "a1b2c\bd");
    CHECK(editor->GetWindowText() == "abd");
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    // A refused text keeps the editor open with the user's text.
    list->SetLabelEditCallback(&LabelEditLog::Callback, 3);
    list->EditLabel(6);
    SendMessageA(editor->m_hWnd, EM_SETSEL, 0, -1);
    Type(editor->m_hWnd, "abd");
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    CHECK(IsWindowVisible(editor->m_hWnd));
    CHECK(editor->GetWindowText() == "abd");
    // After a refusal the editor is still open, so it has to be closed without storing before the
    // next part.
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    CHECK(Text(list, 6) == "Type");

    // A refused start, and grey items only where the list allows them.
    list->SetLabelEditCallback(&LabelEditLog::Callback, 1);
    list->EditLabel(6);
    CHECK_FALSE(IsWindowVisible(editor->m_hWnd));
    list->SetLabelEditCallback(nullptr, 0);
    // Style 0x10 makes the item grey. The editor opens for it only after the last argument of
    // EnableLabelEdit is 1.
    list->SetItemStyle(6, 0x10);
    list->EditLabel(6);
    CHECK_FALSE(IsWindowVisible(editor->m_hWnd));
    list->EnableLabelEdit(1, 64, 1);
    list->EditLabel(6);
    CHECK(IsWindowVisible(editor->m_hWnd));
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);

    // An italic item is edited upright, in the same weight.
    list->SetItemStyle(6, 0x3);
    list->EditLabel(6);
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(editor->m_hWnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    CHECK(font.lfItalic == 0);
    CHECK(font.lfWeight == FW_BOLD);
    // A change of the tree ends editing without storing.
    Type(editor->m_hWnd, "x");
    // The new item goes to the end and does not touch item 6, yet it closes the editor and the
    // typed x is lost.
    list->AddSibling(KVString("New"), -1);
    CHECK_FALSE(IsWindowVisible(editor->m_hWnd));
    CHECK(Text(list, 6) == "Type");

    // An owner that deletes the item while it is asked, before editing or before the text is stored: no edit
    // starts, and the text goes nowhere.
    const KVLabelEditCallback deleting = [](KVControl* control, int item, int code, std::intptr_t, std::int32_t at) {
        // The registered number is the code at which the item is deleted. The callback agrees to
        // each question, so only the missing item can stop the edit.
        if (code == at)
            static_cast<KVTreeList*>(control)->DeleteItem(item, 1);
        return short{1};
    };
    list->SetLabelEditCallback(deleting, kLabelEditStarting);
    // The call answers true although no editor opens. Quick start is gone, 9 - 1 = 8 items, and
    // New has moved up to 7.
    CHECK(list->EditLabel(7));
    CHECK_FALSE(IsWindowVisible(editor->m_hWnd));
    CHECK((dialog.window->GetTreeStyle() & kTreeEditing) == 0);
    CHECK(list->GetCount() == 8);
    CHECK(Text(list, 7) == "New");
    list->SetLabelEditCallback(deleting, kLabelEditStoring);
    CHECK(list->EditLabel(6));
    SendMessageA(editor->m_hWnd, EM_SETSEL, 0, -1);
    Type(editor->m_hWnd, "Gone");
    SendMessageA(editor->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    CHECK_FALSE(IsWindowVisible(editor->m_hWnd));
    CHECK(list->GetCount() == 7);
    // New has taken the deleted item's index and keeps its own text: "Gone" must not be written to
    // whatever now stands at 6.
    CHECK(Text(list, 6) == "New");
    CHECK(dialog.Count(kTreeTextChanged) == 2);
}

TEST_CASE("a text cut off by the list's edge shows the tooltip on hover; one that fits does not")
{
    TreeDialog dialog;
    KVTreeList* list = dialog.tree;
    list->AddSibling(KVString("Short"), -1);
    list->AddSibling(KVString("A description far too long for the width of this list"), -1);
    const HWND active = GetActiveWindow();

    dialog.Send(WM_MOUSEMOVE, dialog.On(0, kHitText));
    CHECK(ShownTooltip() == nullptr);
    dialog.Send(WM_MOUSEMOVE, dialog.On(1, kHitText));
    HWND popup = ShownTooltip();
    REQUIRE(popup);
    // The popup must not take the activation from the dialog, but it does take the mouse capture,
    // which lets it see the pointer leave.
    CHECK(GetActiveWindow() == active);
    CHECK(GetCapture() == popup);
    HWND above = GetTopWindow(nullptr);
    // Walks down from the topmost window and stops at whichever of the two comes first, which
    // shows that the popup lies above the dialog.
    while (above && above != popup && above != dialog.GetWnd()->m_hWnd)
        above = GetWindow(above, GW_HWNDNEXT);
    CHECK(above == popup);
    RECT rect{};
    GetWindowRect(popup, &rect);
    CHECK(rect.right - rect.left > dialog.window->GetClientRect().Width());
    // It paints the whole text over the window colour.
    RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const HDC dc = GetDC(popup);
    int dark = 0;
    for (int x = 0; x < rect.right - rect.left; ++x)
        for (int y = 0; y < rect.bottom - rect.top; ++y)
            dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
    const COLORREF corner = GetPixel(dc, 0, 0);
    ReleaseDC(popup, dc);
    // More than 50 black pixels show that text was drawn, without depending on exact glyph shapes.
    CHECK(dark > 50);
    CHECK(corner == GetSysColor(COLOR_WINDOW));

    // A right click on the popup is the list's, for the item under it.
    POINT inside{4, 4};
    SendMessageA(popup, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(inside.x, inside.y));
    CHECK(dialog.LastValue(kTreeRightButtonDown) == 1);
    // With the button down, a move of a pixel or two stays a click; farther it is a drag, which the list refuses
    // for two items with these options and the page then hears of.
    dialog.tree->SetMultiSelect(1);
    dialog.tree->SelectItem(0, 1, 0);
    dialog.tree->SelectItem(1, 1, 0);
    dialog.tree->SetDragOptions(0x1);
    const POINT pressed = dialog.On(1, kHitText);
    dialog.window->OnLeftButtonDown(0, pressed);
    dialog.Send(WM_MOUSEMOVE, dialog.On(1, kHitText));
    popup = ShownTooltip();
    REQUIRE(popup);
    POINT close = pressed;
    // The press was made in the list's coordinates, and the popup needs the same point in its own
    // to measure the distance from it.
    MapWindowPoints(dialog.window->m_hWnd, popup, &close, 1);
    SendMessageA(popup, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(close.x + 1, close.y + 1));
    CHECK(ShownTooltip() == popup);
    CHECK(dialog.Count(kTreeDragStarted) == 0);
    // Nine pixels from the press count as a drag, one does not. Two selected items are too many
    // for option 0x1, so the page gets the notification.
    SendMessageA(popup, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(close.x + 9, close.y));
    CHECK(ShownTooltip() == nullptr);
    CHECK(dialog.Count(kTreeDragStarted) == 1);
    dialog.tree->SetDragOptions(0);
    dialog.window->OnLeftButtonUp(0, pressed);
    // Going over the short item first makes the next move a new hover, which brings the popup
    // back.
    dialog.Send(WM_MOUSEMOVE, dialog.On(0, kHitText));
    dialog.Send(WM_MOUSEMOVE, dialog.On(1, kHitText));
    popup = ShownTooltip();
    REQUIRE(popup);

    // Leaving the popup after being in it closes it.
    SendMessageA(popup, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    SendMessageA(popup, WM_MOUSEMOVE, 0, MAKELPARAM(-400, -400));
    CHECK(ShownTooltip() == nullptr);

    // Scrolled so that the short text is cut on the left, it shows too.
    SendMessageA(dialog.window->m_hWnd, WM_HSCROLL, SB_THUMBTRACK | (40 << 16), 0);
    CHECK(dialog.window->GetHorizontalPosition() == 40);
    dialog.Send(WM_MOUSEMOVE, dialog.On(0, kHitText));
    CHECK(ShownTooltip() != nullptr);
    // The popup must not outlive a change of the tree, since its item may have moved or gone.
    list->DeleteItem(1, 1);
    CHECK(ShownTooltip() == nullptr);

    // The rectangle is moved and not resized: 700 to 900 on a screen 800 wide shifts left by 100
    // to 600 to 800, and 590 to 610 on a height of 600 goes up by 10. One that fits stays as it
    // is.
    const struct {
        RECT rect, placed;
    } places[] = {
        {{-10, 5, 90, 25}, {0, 5, 100, 25}},    {{700, 5, 900, 25}, {600, 5, 800, 25}},
        {{10, -3, 110, 17}, {10, 0, 110, 20}},  {{10, 590, 110, 610}, {10, 580, 110, 600}},
        {{10, 10, 110, 30}, {10, 10, 110, 30}},
    };
    for (const auto& [given, placed] : places) {
        CAPTURE(given.left);
        const RECT got = PlaceOnScreen(given, 800, 600);
        // RECT has no comparison of its own, so its four edges are compared as tuples.
        CHECK(std::tie(got.left, got.top, got.right, got.bottom) ==
              std::tie(placed.left, placed.top, placed.right, placed.bottom));
    }
}

TEST_CASE("the rows scroll by shown items, and the rows on screen stay when items change above them")
{
    TreeDialog dialog;
    KVTreeList* list = dialog.tree;
    for (int i = 0; i < 30; ++i)
        list->AddSibling(KVString(("Row " + std::to_string(i)).c_str()), -1);
    list->AddChild(KVString("Hidden"), 1);
    // The division counts whole rows only; a partly visible row at the bottom is left out.
    const int rows = dialog.window->GetClientRect().Height() / dialog.window->GetRowHeight();
    REQUIRE(rows > 2);
    REQUIRE(rows < 20);

    // Index 2 is the hidden child, so row k stands at index k + 1 from row 2 on.
    CHECK(list->SetTopItem(10));
    CHECK(Text(list, list->GetTopItem()) == "Row 9");
    // The scroll bar counts shown items: ten items come before index 10, and one of them is
    // hidden.
    CHECK(GetScrollPos(dialog.window->m_hWnd, SB_VERT) == 9);
    SendMessageA(dialog.window->m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    CHECK(Text(list, list->GetTopItem()) == "Row 10");
    CHECK(list->EnsureItemVisible(3, 0));
    CHECK(list->GetTopItem() == 3);
    // Brought up from below, the item becomes the last row that starts on screen.
    const std::int32_t below = 3 + rows + 2;
    CHECK(list->EnsureItemVisible(below, 0));
    CHECK(list->GetTopItem() > 3);
    const RECT last = dialog.window->RowRect(below), next = dialog.window->RowRect(below + 1);
    CHECK_FALSE(IsRectEmpty(&last));
    CHECK(IsRectEmpty(&next));
    SendMessageA(dialog.window->m_hWnd, WM_VSCROLL, SB_BOTTOM, 0);
    // The 30 shown items leave 30 - rows above the last full page, so scrolling stops with the
    // window filled.
    CHECK(dialog.window->Model().ShownBefore(list->GetTopItem()) == 30 - rows);
    SendMessageA(dialog.window->m_hWnd, WM_VSCROLL, SB_TOP, 0);
    CHECK(list->GetTopItem() == 0);

    // Opening, inserting and closing above the top item keep the same rows on screen.
    list->SetTopItem(10);
    // The opened child adds a row above the top, so the position goes from 9 to 10 while the same
    // row stays on top.
    list->Expand(1, 0, 0);
    CHECK(Text(list, list->GetTopItem()) == "Row 9");
    CHECK(GetScrollPos(dialog.window->m_hWnd, SB_VERT) == 10);
    list->InsertBefore(KVString("New"), 0);
    CHECK(Text(list, list->GetTopItem()) == "Row 9");
    // New at the front has moved the opened parent from 1 to 2. The position was raised to 11 by
    // New and falls back to 10 when the child is hidden.
    list->Collapse(2);
    CHECK(Text(list, list->GetTopItem()) == "Row 9");
    CHECK(GetScrollPos(dialog.window->m_hWnd, SB_VERT) == 10);
    // Deleting the top item makes the next shown one the top.
    list->DeleteItem(list->GetTopItem(), 1);
    CHECK(Text(list, list->GetTopItem()) == "Row 10");
    // Page Up from the top scrolls a page back.
    list->SetCaretItem(list->GetTopItem());
    dialog.Key(VK_PRIOR);
    // The caret moves a page up, and the list scrolls just far enough to make it the new top row.
    CHECK(list->GetTopItem() == dialog.window->Model().GetCaret());
}

TEST_CASE("item images open their column until another image list replaces them, and a new font re-measures rows")
{
    TreeDialog dialog;
    KVTreeList* list = dialog.tree;
    Fill(list);
    KVImageList marks(BMP_TREE_MARKS, 14), others(BMP_TREE_MARKS, 14);
    REQUIRE(list->SetImageList(&marks) == 1);
    const int textBefore = dialog.window->RowGeometry(6).text;
    CHECK(list->SetItemImages(kImageLeaf, 6, 2, 4));
    // The images are 14 wide and the column adds 3, so the text moves right by 17.
    CHECK(dialog.window->RowGeometry(6).text == textBefore + 17);
    CHECK(list->SetItemImages(kImageClosedParent, -1, 1, -1));
    CHECK(dialog.window->RowGeometry(0).text == dialog.window->RowGeometry(0).image + 17);
    short image = 0, overlay = 0;
    CHECK(list->GetItemImages(kImageLeaf, 6, image, overlay));
    CHECK(std::pair(image, overlay) == std::pair<short, short>(2, 4));
    // Setting the same list again keeps the images given to items. A different list clears them,
    // even one made from the same bitmap, and closes the column.
    list->SetImageList(&marks);
    CHECK(list->GetItemImages(kImageLeaf, 6, image, overlay));
    CHECK(image == 2);
    list->SetImageList(&others);
    CHECK(list->GetItemImages(kImageLeaf, 6, image, overlay));
    CHECK(std::pair(image, overlay) == std::pair<short, short>(-1, -1));
    CHECK(dialog.window->RowGeometry(6).text == textBefore);

    LOGFONTA large{};
    // A negative height asks for the size of the characters and not of the whole line cell.
    large.lfHeight = -28;
    std::strcpy(large.lfFaceName, "Tahoma");
    const UniqueGdi<HFONT> font(CreateFontIndirectA(&large));
    const int rowBefore = dialog.window->GetRowHeight();
    const int widthBefore = dialog.window->Model().Item(0)->textWidth;
    SendMessageA(dialog.window->m_hWnd, WM_SETFONT, WPARAM(font.Get()), 1);
    CHECK(dialog.window->GetRowHeight() > rowBefore);
    CHECK(dialog.window->Model().Item(0)->textWidth > widthBefore);
    // The font table was made again from it: the bold entry is bold.
    LOGFONTA bold{};
    GetObjectA(dialog.window->GetFontOf(1), sizeof bold, &bold);
    CHECK(bold.lfWeight == FW_BOLD);
    CHECK(bold.lfHeight == -28);
    // The font is destroyed at the end of this scope, before the dialog, so the list first has to
    // stop using it.
    SendMessageA(dialog.window->m_hWnd, WM_SETFONT, 0, 0);
}

TEST_CASE("the label editor sits over the text, a little further out on the older platforms, and grows with it")
{
    const RECT row{0, 32, 200, 48};
    const struct {
        int textStart, itemEnd, platform;
        RECT rect;
    } cases[] = {
        {40, 70, 4, {41, 31, 91, 48}},
        {40, 120, 5, {41, 31, 130, 48}},
        {40, 70, 1, {38, 30, 91, 48}},
        {40, 70, 2, {38, 30, 91, 48}},
    };
    for (const auto& [textStart, itemEnd, platform, rect] : cases) {
        CAPTURE(platform);
        const RECT got = LabelEditorRect(row, textStart, itemEnd, platform);
        CHECK(std::tie(got.left, got.top, got.right, got.bottom) ==
              std::tie(rect.left, rect.top, rect.right, rect.bottom));
    }
    // The width is the text's plus 14, 100 + 14 = 114, but at least 50, as for 10.
    CHECK(LabelEditorWidth(10) == 50);
    CHECK(LabelEditorWidth(100) == 114);
}

TEST_CASE("DumpTreeList writes the items with four blanks a level, and answers why it could not")
{
    TreeDialog dialog;
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "kvtree_dump.txt";
    // A file left from an earlier run would spoil the checks that a refused dump creates none.
    std::remove(path.c_str());
    const HWND tree = dialog.Item(TREE_LIST);

    // The answers are 1 for a window that is no tree list, 3 for an empty list, 4 when the dump
    // should start at the selection and there is none, 2 for a file that cannot be opened, and 0
    // for success.
    CHECK(DumpTreeList(nullptr, path.c_str(), 0) == 1);
    CHECK(DumpTreeList(dialog.Item(TREE_NOTE), path.c_str(), 0) == 1);
    CHECK(DumpTreeList(tree, path.c_str(), 0) == 3);
    CHECK(GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES);
    Fill(dialog.tree);
    CHECK(DumpTreeList(tree, path.c_str(), 1) == 4);
    CHECK(GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES);
    CHECK(DumpTreeList(tree, (std::string(folder) + "no such folder\\dump.txt").c_str(), 0) == 2);

    CHECK(DumpTreeList(tree, path.c_str(), 0) == 0);
    CHECK(Read(path) ==
          "Programs\r\n    Editor\r\n    Viewer\r\nDocuments\r\n    Samples\r\n        Letters\r\nFonts\r\n"
          "Quick start\r\n");
    // In id mode the walk still goes by position, from the first selected item.
    dialog.tree->SetIndexMode(0);
    dialog.tree->SortChildrenByText(-1, 1);
    // The sorted top level is Documents, Fonts, Programs, Quick start, so the second item is
    // Fonts. The dump runs from there to the end of the list and replaces the earlier file
    // contents.
    dialog.tree->SelectItem(dialog.tree->GetNextSibling(dialog.tree->GetNextSibling(-1)), 1, 0);
    CHECK(DumpTreeList(tree, path.c_str(), 1) == 0);
    CHECK(Read(path) == "Fonts\r\nPrograms\r\n    Editor\r\n    Viewer\r\nQuick start\r\n");
    std::remove(path.c_str());
}

TEST_CASE("a tree list with levels, check marks, images, a tooltip and the label editor, as a person sees it")
{
    TreeDialog dialog;
    KVCheckTreeList* list = dialog.tree;
    Fill(list);
    list->SetCheckOptions(0x450);
    list->Expand(0, 0, 0);
    list->Expand(3, 0, 1);
    // Checks Documents with its descendants, while the next call marks Programs as partly checked
    // and leaves its children unchecked, so that the picture shows each state.
    list->SetCheck(3, 1, 0);
    list->SetCheck(0, 2, 1);
    list->SetItemStyle(2, 0x10);
    list->SetItemStyle(6, 0x1);
    // The long child becomes item 8, the last one; its parent must be opened for the row to exist
    // and its text to be cut off.
    list->AddChild(KVString("A guide to every part of the installation"), 7);
    list->Expand(7, 0, 0);
    SetFocus(dialog.Item(TREE_LIST));
    list->SelectItem(4, 1, 1);
    UpdateWindow(dialog.Item(TREE_LIST));
    CHECK(list->GetItemState(3) == 3);
    // No images are set in this list, so no column is kept free for them.
    CHECK(dialog.window->Model().ParentColumn() == 0);

    KVTreeList* other = dialog.second;
    Fill(other);
    other->Expand(0, 0, 0);
    other->EnableLabelEdit(1, 40, 0);
    CHECK(other->EditLabel(1));
    Type(other->TreeWindow()->GetEditor()->m_hWnd, "Text editor");
    // The dialog settles into its place on the screen before the hover, so that the popup stays above it.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    dialog.Send(WM_MOUSEMOVE, dialog.On(8, kHitText));
    CHECK(ShownTooltip() != nullptr);
    CHECK(IsWindowVisible(other->TreeWindow()->GetEditor()->m_hWnd));
    RedrawWindow(dialog.GetWnd()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Checked again because repainting the dialog must not have closed the popup; a missing one
    // would make the next call repaint the desktop.
    REQUIRE(ShownTooltip() != nullptr);
    // Painted after the dialog, since it lies above it.
    RedrawWindow(ShownTooltip(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The checked box and the text of a row are drawn.
    HDC dc = GetDC(dialog.Item(TREE_LIST));
    const POINT check = dialog.On(3, kHitCheck);
    bool dark = false;
    // Looks along eleven pixels through the middle of the box, as one black pixel of the mark is
    // enough and its exact place does not matter.
    for (int dx = -5; dx <= 5; ++dx)
        dark = dark || GetPixel(dc, check.x + dx, check.y) == RGB(0, 0, 0);
    ReleaseDC(dialog.Item(TREE_LIST), dc);
    CHECK(dark);
    // Taken last, when both lists, the open editor and the popup have been painted.
    testing::Screenshot("tree_list");
}
