/*
 * Checks the tree list's data model on its own, without a window, through the indexes, levels,
 * flags, ids and notifications it gives after an operation. The model is a flat sequence in which
 * an item's level and place decide its parent, so the cases build a small tree from level and text
 * pairs, change it and read it back, often as one line of text. The last case applies a seeded
 * random sequence of changes both to the model and to a plain tree of owned nodes, then flattens
 * that tree and compares the two item by item after each step.
 */
#include "gui/controls/tree/tree_list_model.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Goes through the const char* conversion into a std::string, so that the checks compare contents
// and not addresses.
std::string Str(const KVString& text)
{
    return static_cast<const char*>(text);
}

// Builds a tree from lines of "level text" pairs: {0, "a"}, {1, "b"} makes b a child of a.
void Build(KVTreeListModel& model, std::initializer_list<std::pair<int, const char*>> items)
{
    // The insertion index is the current count, so each item lands at the end and its level alone
    // picks the parent. A refused item stops the test at once, since the indexes used later would
    // no longer fit.
    for (const auto& [level, text] : items)
        REQUIRE(model.InsertAt(model.GetCount(), level, KVString(text)) != -1);
}

// The tree written as one text: each item's text, prefixed by one dot per level.
std::string Outline(const KVTreeListModel& model)
{
    std::string outline;
    for (int i = 0; i < model.GetCount(); ++i) {
        // The separator goes in front of every item but the first, so an empty tree gives an empty
        // text. Levels 0, 1, 2 read as "a .a1 ..a11".
        if (i)
            outline += ' ';
        outline += std::string(static_cast<std::size_t>(model.Item(i)->level), '.') + Str(model.Item(i)->text);
    }
    return outline;
}

// Keeps the code and index of the notifications in order of arrival and drops the third argument,
// so that a test can compare a whole sequence with one vector.
struct Recorder : KVTreeListObserver {
    void OnNotify(int code, int index, std::int32_t) override { codes.push_back({code, index}); }
    std::vector<std::pair<int, int>> codes;
};

} // namespace

TEST_CASE("items are inserted after subtrees, as last children and before others, and only where an item exists")
{
    KVTreeListModel model;
    // With -1 there is no parent to add a child to, while AddSibling takes -1 to mean a new last
    // top-level item, which is how an empty tree gets its first one.
    CHECK(model.AddChild(-1, KVString("x")) == -1);
    CHECK(model.InsertBefore(0, KVString("x")) == -1);
    CHECK(model.AddSibling(-1, KVString("a")) == 0);
    CHECK(model.AddChild(0, KVString("a1")) == 1);
    CHECK(model.AddChild(0, KVString("a2")) == 2);
    // The new sibling goes behind a's whole subtree: a is at 0, its children at 1 and 2, so b
    // lands at 3.
    CHECK(model.AddSibling(0, KVString("b")) == 3);
    // An item inserted before another takes its index and its level; a2 moves from 2 to 3.
    CHECK(model.InsertBefore(2, KVString("a15")) == 2);
    CHECK(model.AddSibling(7, KVString("x")) == -1);
    CHECK(Outline(model) == "a .a1 .a15 .a2 b");

    CHECK(model.GetParent(2) == 0);
    CHECK(model.GetParent(3) == 0);
    CHECK(model.GetFirstChild(0) == 1);
    CHECK(model.GetFirstChild(1) == -1);
    CHECK(model.GetNextSibling(1) == 2);
    CHECK(model.GetNextSibling(3) == -1);
    // Here -1 stands for the invisible root, whose first child is the first top-level item. The
    // child counts below use it the same way: 2 direct children, 5 descendants.
    CHECK(model.GetNextSibling(-1) == 0);
    // The walk back from b at 4 passes a's three children and stops at a, the nearest earlier item
    // of the same level.
    CHECK(model.GetPrevSibling(4) == 0);
    CHECK(model.GetChildCount(0, false) == 3);
    CHECK(model.GetChildCount(-1, false) == 2);
    CHECK(model.GetChildCount(-1, true) == 5);
    // Following-sibling flags, which draw the tree lines.
    CHECK(model.Item(0)->Has(kItemHasNextSibling));
    CHECK(model.Item(2)->Has(kItemHasNextSibling));
    CHECK_FALSE(model.Item(3)->Has(kItemHasNextSibling));
    CHECK_FALSE(model.Item(4)->Has(kItemHasNextSibling));
    // Ids count up from 0 in creation order, whatever the position.
    CHECK(model.Item(2)->id == 4);
    CHECK(model.IndexOfId(4) == 2);
}

TEST_CASE("an item under a closed parent is hidden and leaves the rows alone; under an open shown one it shows")
{
    KVTreeListModel model;
    Build(model, {{0, "a"}, {1, "a1"}, {0, "b"}, {0, "c"}});
    // m_top is the index of the top item and m_position the number of shown items before it. For b
    // that is index 2 but position 1, because a1 is hidden under the closed a.
    model.m_top = 2;
    model.m_position = 1;
    CHECK_FALSE(model.Item(1)->Has(kItemShown));
    // The hidden a2 pushes b from index 2 to 3, so the index must follow, but no row appeared
    // above it and the position stays.
    model.AddChild(0, KVString("a2"));
    CHECK(model.m_top == 3);
    CHECK(model.m_position == 1);

    // Opening a brings a1 and a2 into view above b: a, a1 and a2 now come before it, hence 3. A
    // further child of the open a then raises both numbers to 4.
    model.Open(0, false, false);
    CHECK(model.m_position == 3);
    model.AddChild(0, KVString("a3"));
    CHECK(model.Item(3)->Has(kItemShown));
    CHECK(model.m_top == 4);
    CHECK(model.m_position == 4);
}

TEST_CASE("a removed caret goes to the nearest earlier checked item, then shown, then later ones")
{
    const struct {
        const char* name;
        std::vector<int> checked;
        // The expected caret is an index after the removal, when later items have moved up by one:
        // the checked d stands at 3 before a goes and is found at 2 afterwards.
        int removed, caret;
    } cases[] = {
        {"earlier checked before earlier shown", {0}, 2, 0},
        {"earlier shown when nothing is checked", {}, 2, 1},
        {"later checked when nothing comes before", {3}, 0, 2},
        {"later shown last", {}, 0, 0},
    };
    for (const auto& [name, checked, removed, caret] : cases) {
        CAPTURE(name);
        KVTreeListModel model;
        Build(model, {{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}});
        for (const int i : checked)
            model.SetCheck(i, 1, false, false);
        // The caret must stand on the item that is removed; that is what makes the model look for
        // a new place.
        model.SetCaret(removed);
        REQUIRE(model.DeleteItem(removed, true));
        CHECK(model.GetCaret() == caret);
    }
}

TEST_CASE("deleting the last child closes the parent but leaves it a parent; deleting an item alone lifts its children")
{
    KVTreeListModel model;
    Build(model, {{0, "a"}, {1, "a1"}, {2, "a11"}, {1, "a2"}, {0, "b"}});
    model.Open(0, true, false);
    // With false only a1 goes and a11 rises from level 2 to level 1. Its flag must be worked out
    // anew: it had no sibling under a1, but now a2 follows it.
    REQUIRE(model.DeleteItem(1, false));
    CHECK(Outline(model) == "a .a11 .a2 b");
    CHECK(model.Item(1)->Has(kItemHasNextSibling));
    REQUIRE(model.DeleteChildren(0));
    CHECK(Outline(model) == "a b");
    CHECK(model.Item(0)->Has(kItemParent));
    CHECK_FALSE(model.Item(0)->Has(kItemOpen));
    // The state is 1 for an item that is no parent, 2 for a closed parent and 3 for an open one.
    // An emptied parent stays at 2 until SetNoChildren takes the mark away.
    CHECK(model.GetItemState(0) == 2);
    CHECK_FALSE(model.DeleteItem(5, true));
    CHECK(model.SetNoChildren(0));
    CHECK(model.GetItemState(0) == 1);
}

TEST_CASE("closing a parent over the caret moves the caret to it, and in single selection drops the hidden selection")
{
    for (const bool multiple : {false, true}) {
        CAPTURE(multiple);
        KVTreeListModel model;
        Recorder recorder;
        model.SetObserver(&recorder);
        if (multiple)
            model.m_style |= kTreeMultiSelect;
        Build(model, {{0, "a"}, {1, "a1"}, {0, "b"}});
        model.Open(0, false, false);
        model.SelectItem(1, true, false);
        model.SetCaret(1);
        // Drops what the setup reported, so that the comparison below sees the closing alone.
        recorder.codes.clear();
        model.Close(0, true);
        CHECK(model.GetCaret() == 0);
        // The item is hidden in both modes, but a multiple selection may keep hidden items while a
        // single one may not.
        CHECK(model.Item(1)->Has(kItemSelected) == multiple);
        // Only the closing is reported.
        CHECK(recorder.codes == std::vector<std::pair<int, int>>{{109, 0}});
    }
}

TEST_CASE("selection follows the mode, refuses grey items by the style and holds notifications during a range")
{
    KVTreeListModel model;
    Recorder recorder;
    model.SetObserver(&recorder);
    Build(model, {{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}});
    // Index -1 means the whole list, which a single selection cannot hold; the same call succeeds
    // once multiple selection is on.
    CHECK_FALSE(model.SelectItem(-1, true, false));
    model.SelectItem(1, true, false);
    // In single selection the second call replaces the first, so one item stays selected and the
    // caret goes with it.
    model.SelectItem(2, true, false);
    CHECK(model.GetSelCount() == 1);
    CHECK(model.GetCaret() == 2);

    model.m_style |= kTreeMultiSelect;
    CHECK(model.SelectItem(-1, true, false));
    CHECK(model.GetSelCount() == 4);
    model.DeselectAll();

    model.Item(3)->Set(kItemGrey, true);
    model.m_style |= kTreeGreyUnselectable;
    CHECK_FALSE(model.Select(3, true, true));
    // Swaps one refusing style for the other: the first refuses a grey item silently, the second
    // refuses it and sends a notification.
    model.m_style = (model.m_style & ~kTreeGreyUnselectable) | kTreeGreyUnselectableNotify;
    recorder.codes.clear();
    // The refusal is told also to a call that asks for no notification.
    CHECK_FALSE(model.Select(3, true, true));
    CHECK_FALSE(model.Select(3, true, false));
    CHECK(recorder.codes == std::vector<std::pair<int, int>>{{105, 3}, {105, 3}});
    CHECK_FALSE(model.Item(3)->Has(kItemSelected));

    model.m_style &= ~kTreeGreyUnselectableNotify;
    // Selecting an item exclusively also sets the anchor from which the next range is measured.
    model.SelectExclusive(0, true);
    recorder.codes.clear();
    // The range runs from the anchor 0 to 2 and selects three items, yet sends one notification,
    // for its end. The anchor stays, so a following range would start from 0 again.
    model.SelectRange(2, true);
    CHECK(model.GetSelCount() == 3);
    CHECK(model.m_anchor == 0);
    CHECK(recorder.codes == std::vector<std::pair<int, int>>{{105, 2}});
}

TEST_CASE("check marks propagate by the options and never past grey items that keep their state")
{
    KVTreeListModel model;
    Build(model, {{0, "a"}, {1, "a1"}, {2, "a11"}, {1, "a2"}, {0, "b"}});
    // Writes one digit per item in index order: 0 unchecked, 1 checked, 2 partly checked. The five
    // places stand for a, a1, a11, a2 and b.
    auto states = [&] {
        std::string s;
        for (int i = 0; i < model.GetCount(); ++i)
            s += static_cast<char>('0' + model.Item(i)->GetCheck());
        return s;
    };
    // With this option a check stays on the item itself.
    model.m_checkOptions = 16;
    model.SetCheck(0, 1, true, false);
    CHECK(states() == "10000");
    model.SetCheck(0, 0, true, false);

    // With this value a state goes down the whole subtree, for checking as well as unchecking, but
    // not upwards: unchecking a1 clears a11 and leaves a checked.
    model.m_checkOptions = 0x450;
    model.SetCheck(0, 1, true, false);
    CHECK(states() == "11110");
    model.SetCheck(1, 0, true, false);
    CHECK(states() == "10010");
    model.ToggleCheck(0);
    CHECK(states() == "00000");
    model.SetCheck(1, 2, true, false);
    // Toggling a partly checked item checks it, and that state goes on to a11.
    model.ToggleCheck(1);
    CHECK(states() == "01100");

    model.Item(3)->Set(kItemGrey, true);
    model.m_style |= kTreeGreyCheckFixed;
    // a2 is grey and its check is fixed by the style, so it keeps 0 while a becomes checked and
    // the rest of the subtree stays so.
    model.SetCheck(0, 1, true, false);
    CHECK(states() == "11100");

    // Children only, and upwards once every child agrees.
    KVTreeListModel upwards;
    Build(upwards, {{0, "a"}, {1, "a1"}, {2, "a11"}, {1, "a2"}});
    // Checking a reaches a1 but not a11, one level further down. Unchecking a1 leaves a checked as
    // long as a2 differs; once a2 is unchecked too, the children agree and a follows.
    upwards.m_checkOptions = 0x820;
    upwards.SetCheck(0, 1, true, false);
    CHECK(upwards.Item(1)->GetCheck() == 1);
    CHECK(upwards.Item(2)->GetCheck() == 0);
    upwards.SetCheck(1, 0, true, false);
    CHECK(upwards.Item(0)->GetCheck() == 1);
    upwards.SetCheck(3, 0, true, false);
    CHECK(upwards.Item(0)->GetCheck() == 0);
}

TEST_CASE("a transfer copies or moves with check marks and parent flags, and never into the source's own subtree")
{
    KVTreeListModel model;
    Build(model, {{0, "a"}, {1, "a1"}, {2, "a11"}, {0, "b"}, {0, "c"}});
    model.SetCheck(1, 1, false, false);
    model.SetHasChildren(4);

    // The target lies outside a1's subtree, but the call asks to move a1, which has a child, with
    // the third argument false. The childless c is moved that way further down.
    CHECK_FALSE(model.TransferItem(1, 3, false, true, false));
    // The last two arguments choose move or copy, and child or sibling. A place inside the
    // source's own subtree is refused for each, as are an item as its own child and a target that
    // does not exist.
    CHECK_FALSE(model.TransferItem(0, 2, true, true, true));
    CHECK_FALSE(model.TransferItem(0, 2, true, false, false));
    CHECK_FALSE(model.TransferItem(3, 3, false, false, true));
    CHECK_FALSE(model.TransferItem(0, 9, true, false, false));
    CHECK(Outline(model) == "a .a1 ..a11 b c");

    const std::int32_t idOfA1 = model.Item(1)->id;
    // A copy gets ids of its own, so references to the source stay unambiguous; check marks and
    // the parent mark come along.
    REQUIRE(model.TransferItem(1, 3, true, false, true));
    CHECK(Outline(model) == "a .a1 ..a11 b .a1 ..a11 c");
    CHECK(model.Item(1)->id == idOfA1);
    CHECK(model.Item(4)->id != idOfA1);
    CHECK(model.Item(4)->GetCheck() == 1);
    CHECK(model.Item(4)->Has(kItemParent));

    const std::int32_t idOfC = model.Item(6)->id;
    // A moved item, unlike a copied one, keeps its id. As a sibling of a it goes behind a's
    // subtree, to index 3.
    REQUIRE(model.TransferItem(6, 0, false, true, false));
    CHECK(Outline(model) == "a .a1 ..a11 c b .a1 ..a11");
    CHECK(model.Item(3)->id == idOfC);
    // A parent without children stays one.
    CHECK(model.GetItemState(3) == 2);

    // As a child the subtree becomes a's first one, ahead of a1, and each of its levels rises by
    // one.
    REQUIRE(model.TransferItem(4, 0, true, true, true));
    CHECK(Outline(model) == "a .b ..a1 ...a11 .a1 ..a11 c");
}

TEST_CASE("sorting children gives them new ids in the new order and keeps their data, checks and subtrees")
{
    KVTreeListModel model;
    Build(model, {{0, "p"}, {1, "c"}, {2, "c1"}, {1, "B"}, {1, "a"}, {0, "q"}});
    model.Item(1)->data = 30;
    model.SetCheck(3, 1, false, false);
    const std::int32_t oldId = model.Item(1)->id;
    // The comparison gets two indexes and reads the items from the model itself. Upper case sorts
    // first by character code, hence B, a, c; c1 travels with c.
    REQUIRE(model.SortChildren(0, [&](int a, int b) { return model.Item(a)->text.Compare(model.Item(b)->text); }));
    CHECK(Outline(model) == "p .B .a .c ..c1 q");
    CHECK(model.Item(1)->GetCheck() == 1);
    CHECK(model.FindData(30) == 3);
    // Ids do not survive a sort: an id noted before it finds nothing afterwards, so data is the
    // way to find an item again, as with 30 here.
    CHECK(model.Item(3)->id != oldId);
    CHECK(model.IndexOfId(oldId) == -1);
    CHECK_FALSE(model.Item(3)->Has(kItemHasNextSibling));
    // The parent -1 sorts the top level. A comparison that answers 1 for any pair puts q ahead of
    // p, and p's subtree moves with it.
    CHECK(model.SortChildren(-1, [](int, int) { return 1; }));
    CHECK(Outline(model) == "q p .B .a .c ..c1");
    CHECK_FALSE(model.SortChildren(9, [](int, int) { return 0; }));
    CHECK_FALSE(model.SortChildren(0, nullptr));
}

TEST_CASE("the anchor, the pending item and the hover item follow insertions and removals")
{
    KVTreeListModel model;
    Build(model, {{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}});
    model.m_anchor = 2;
    model.m_pending = 3;
    model.m_hover = 1;
    model.InsertBefore(0, KVString("z"));
    CHECK(model.m_anchor == 3);
    CHECK(model.m_pending == 4);
    CHECK(model.m_hover == 2);
    // Index 2 is now b, the hover item, so the hover is cleared, while the pending d moves from 4
    // to 3. Removing d in turn clears the pending item.
    model.DeleteItem(2, true);
    CHECK(model.m_hover == -1);
    CHECK(model.m_pending == 3);
    model.DeleteItem(3, true);
    CHECK(model.m_pending == -1);
}

TEST_CASE("images open and close their category's column")
{
    KVTreeListModel model;
    model.SetImageWidth(16);
    Build(model, {{0, "a"}, {1, "a1"}});
    CHECK_FALSE(model.SetImages(4, 0, 1, -1));
    CHECK_FALSE(model.SetImages(1, 5, 1, -1));
    REQUIRE(model.SetImages(kImageLeaf, 1, 2, -1));
    // The column is the image width plus 3: 16 + 3 = 19. It opens with the first image of its
    // category and leaves the other category at 0.
    CHECK(model.LeafColumn() == 19);
    CHECK(model.ParentColumn() == 0);
    // Image 0 is a real image and -1 means none, so this call opens the parent column. The item -1
    // is accepted in place of an index, and GetImages reads it back the same way.
    REQUIRE(model.SetImages(kImageClosedParent, -1, 0, -1));
    CHECK(model.ParentColumn() == 19);
    std::int16_t image = 0, overlay = 0;
    REQUIRE(model.GetImages(kImageClosedParent, -1, image, overlay));
    CHECK(image == 0);
    CHECK(overlay == -1);
    // Taking away the only leaf image closes the leaf column again.
    model.SetImages(kImageLeaf, 1, -1, -1);
    CHECK(model.LeafColumn() == 0);
    model.ResetImages();
    CHECK(model.ParentColumn() == 0);
}

namespace {

// The reference: a plain tree of nodes, each holding its children.
struct Node {
    std::string text;
    int check = 0;
    bool open = false;
    std::vector<std::unique_ptr<Node>> children;
};

// One row of the flattened reference, at the same index as the item in the model. The pointers
// refer to nodes owned by the tree and must not be followed once a step has erased their node.
struct Flat {
    Node* node;
    Node* parent;
    int level;
    bool shown;
};

void Flatten(Node& node, int level, bool shown, std::vector<Flat>& out)
{
    for (auto& child : node.children) {
        out.push_back({child.get(), &node, level, shown});
        // Children follow their parent directly, which is the model's own order. An item shows
        // only if each ancestor is open, so one closed node hides its whole subtree.
        Flatten(*child, level + 1, shown && child->open, out);
    }
}

std::vector<Flat> Flattened(Node& root)
{
    std::vector<Flat> out;
    Flatten(root, 0, true, out);
    return out;
}

std::size_t PlaceIn(Node& parent, const Node* child)
{
    // Callers pass a child together with its own parent, so the search finds it; the 0 after the
    // loop is no sign of failure.
    for (std::size_t i = 0; i < parent.children.size(); ++i)
        if (parent.children[i].get() == child)
            return i;
    return 0;
}

std::unique_ptr<Node> Copy(const Node& node)
{
    auto copy = std::make_unique<Node>();
    copy->text = node.text;
    copy->check = node.check;
    copy->open = node.open;
    for (const auto& child : node.children)
        copy->children.push_back(Copy(*child));
    return copy;
}

void CheckSubtree(Node& node, int state)
{
    // Overwrites the descendants whatever their state, but not the node itself, which the caller
    // sets first.
    for (auto& child : node.children) {
        child->check = state;
        CheckSubtree(*child, state);
    }
}

} // namespace

TEST_CASE("a long seeded run of changes keeps the tree list equal to a plain tree")
{
    // The seed is fixed and numbers are drawn with a plain remainder instead of a library
    // distribution, whose results may differ between implementations, so a failing step can be
    // repeated. pick needs n above 0.
    std::mt19937 random(20240613);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    KVTreeListModel model;
    model.m_checkOptions = 0x450;
    Node root;
    root.open = true;
    int made = 0;

    for (int step = 0; step < 3000; ++step) {
        CAPTURE(step);
        std::vector<Flat> flat = Flattened(root);
        const int count = static_cast<int>(flat.size());
        REQUIRE(model.GetCount() == count);
        const int at = count ? pick(count) : -1;
        // Below three items only the two adding kinds are drawn, so the tree grows again and the
        // other kinds have an item to work on.
        const int kind = count < 3 ? pick(2) : pick(11);
        // The running number makes each new text unique; just copies made by a transfer share one.
        const std::string text = std::string(1, static_cast<char>('a' + pick(26))) + std::to_string(made++);
        switch (kind) {
        case 0: { // a new last top-level item
            REQUIRE(model.AddSibling(-1, KVString(text.c_str())) == count);
            root.children.push_back(std::make_unique<Node>());
            root.children.back()->text = text;
            break;
        }
        case 1: { // a last child
            if (!count)
                break;
            REQUIRE(model.AddChild(at, KVString(text.c_str())) != -1);
            flat[at].node->children.push_back(std::make_unique<Node>());
            flat[at].node->children.back()->text = text;
            break;
        }
        case 2: { // before an item
            REQUIRE(model.InsertBefore(at, KVString(text.c_str())) == at);
            Node& parent = *flat[at].parent;
            auto node = std::make_unique<Node>();
            node->text = text;
            parent.children.insert(parent.children.begin() + PlaceIn(parent, flat[at].node), std::move(node));
            break;
        }
        case 3: { // away with its subtree
            REQUIRE(model.DeleteItem(at, true));
            Node& parent = *flat[at].parent;
            parent.children.erase(parent.children.begin() + PlaceIn(parent, flat[at].node));
            // A parent that loses its last child closes, as in the model. The root is no item and
            // stays open.
            if (parent.children.empty() && &parent != &root)
                parent.open = false;
            break;
        }
        case 4: { // away alone, its children taking its place
            REQUIRE(model.DeleteItem(at, false));
            Node& parent = *flat[at].parent;
            const std::size_t place = PlaceIn(parent, flat[at].node);
            // The children are taken out before the erase, which would destroy them with their
            // node. Inserting at place + i keeps their order.
            std::vector<std::unique_ptr<Node>> lifted = std::move(flat[at].node->children);
            parent.children.erase(parent.children.begin() + place);
            for (std::size_t i = 0; i < lifted.size(); ++i)
                parent.children.insert(parent.children.begin() + place + i, std::move(lifted[i]));
            if (parent.children.empty() && &parent != &root)
                parent.open = false;
            break;
        }
        case 5: { // open or close
            Node& node = *flat[at].node;
            // The parent mark outlives the last child, so the mark alone does not show that there
            // is something to open.
            if (model.Item(at)->Has(kItemParent) && !node.children.empty()) {
                if (node.open)
                    model.Close(at, false);
                else
                    model.Open(at, false, false);
                node.open = !node.open;
            }
            break;
        }
        case 6: { // a check mark with its subtree
            // An item already in the state passes nothing on.
            const int state = pick(2);
            model.SetCheck(at, state, true, false);
            if (flat[at].node->check != state) {
                flat[at].node->check = state;
                CheckSubtree(*flat[at].node, state);
            }
            break;
        }
        case 7: { // sort the children of an item by text
            const int parent = pick(2) ? at : -1;
            Node& node = parent == -1 ? root : *flat[parent].node;
            REQUIRE(model.SortChildren(parent,
                                       [&](int a, int b) { return model.Item(a)->text.Compare(model.Item(b)->text); }));
            // The sort must be stable because copies have equal texts but may differ in checks,
            // open state and children. The model has to keep their order as well.
            std::stable_sort(node.children.begin(), node.children.end(),
                             [](const auto& a, const auto& b) { return a->text < b->text; });
            break;
        }
        case 8:
        case 9:
        case 10: { // copy or move a subtree after another item or into it
            const int target = pick(count);
            const bool move = kind != 8, asChild = pick(2) == 1;
            Node* source = flat[at].node;
            // An item may be placed after itself but not into itself. For another target the loop
            // climbs from the target to the root and looks for the source on the way.
            bool inside = target == at && asChild;
            for (Node* n = flat[target].node; !inside && n;) {
                inside = target != at && n == source;
                // Nodes do not know their parent, so it is looked up in the flat rows. The root
                // has no row, which ends the climb.
                auto up = std::find_if(flat.begin(), flat.end(), [&](const Flat& f) { return f.node == n; });
                n = up == flat.end() ? nullptr : up->parent;
            }
            const bool done = model.TransferItem(at, target, true, move, asChild);
            REQUIRE(done == !inside);
            if (!done)
                break;
            // The copy goes in first: moving an only child into its own parent must not close the parent.
            Node* targetNode = flat[target].node;
            if (asChild) {
                targetNode->children.insert(targetNode->children.begin(), Copy(*source));
            } else {
                Node& parent = *flat[target].parent;
                parent.children.insert(parent.children.begin() + PlaceIn(parent, targetNode) + 1, Copy(*source));
            }
            if (move) {
                // The pointers from before the copy still hold: inserting into a vector of
                // unique_ptr moves the pointers and not the nodes. The source's place is looked up
                // again, since the copy may have shifted it.
                Node& from = *flat[at].parent;
                from.children.erase(from.children.begin() + PlaceIn(from, source));
                if (from.children.empty() && &from != &root)
                    from.open = false;
            }
            break;
        }
        default:
            break;
        }

        // The rows are built anew because the step may have freed nodes that the old ones point
        // to.
        flat = Flattened(root);
        REQUIRE(model.GetCount() == static_cast<int>(flat.size()));
        for (int i = 0; i < model.GetCount(); ++i) {
            CAPTURE(i);
            const KVTreeItem* item = model.Item(i);
            REQUIRE(Str(item->text) == flat[i].node->text);
            REQUIRE(item->level == flat[i].level);
            REQUIRE(item->GetCheck() == flat[i].node->check);
            REQUIRE(item->Has(kItemShown) == flat[i].shown);
            REQUIRE(item->Has(kItemOpen) == flat[i].node->open);
            // Here the model is checked against itself: the stored flag must agree with a walk to
            // the next sibling, and each id must lead back to its own index.
            REQUIRE(item->Has(kItemHasNextSibling) == (model.GetNextSibling(i) != -1));
            REQUIRE(model.IndexOfId(item->id) == i);
        }
    }
}
