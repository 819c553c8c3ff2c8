/*
 * Pins down the fixed answers of the drag and drop classes, which take part in no real drag: calls
 * are accepted, but no data, items or drop come out of them.
 */
#include "gui/framework/drag_drop.h"

#include <doctest/doctest.h>

TEST_CASE("a drag carries nothing: its object reports no source and no point, and nothing is dropped")
{
    int source = 0;
    KVTreeListDragObject fromSource(&source);
    KVTreeListDragObject fromReference(nullptr, 42);
    CHECK(fromSource.GetSource() == nullptr);
    // The point starts with values of its own because the call reports 1 yet must leave them as
    // they are.
    KVPoint point(7, 9);
    CHECK(fromSource.GetCurrentPoint(point) == 1);
    CHECK(point.x == 7);
    CHECK(point.y == 9);

    const char data[] = "text";
    CHECK(fromSource.SetData(1, sizeof data, data) == 1);
    CHECK(fromSource.HasFormat(1, 0) == -1);
    // SetData returned 1 for this format, but nothing is kept: GetData gives 0 and the buffer
    // stays empty.
    char out[8] = "";
    CHECK(fromSource.GetData(1, out) == 0);
    CHECK(out[0] == '\0');
    CHECK(fromSource.GetItems().GetSize() == 0);
    CHECK(fromSource.GetItemCount(0) == 0);

    // The constructor used decides the origin, even though GetSource gives null for an object made
    // from a source.
    CHECK(fromSource.IsFromSource() == 1);
    CHECK(fromSource.IsFromReference() == 0);
    CHECK(fromReference.IsFromSource() == 0);
    CHECK(fromReference.IsFromReference() == 1);
    CHECK(fromReference.IsInternal() == 1);
    CHECK(fromReference.IsTreeListObject() == 1);
    CHECK(fromReference.GetTreeItem() == -1);
    CHECK(fromReference.IsKindOf(&KVDragObject::classKVDragObject));

    KVTreeListDragSource dragger;
    KVTreeListDropTarget target;
    CHECK(dragger.GetOwner() == nullptr);
    CHECK(dragger.QueryContinue(0, 0, 0, 0) == -1);
    CHECK(dragger.GiveFeedback(0, 0) == 1);
    CHECK(dragger.DoDrag(&dragger, &dragger, &fromSource) == 0);
    CHECK(target.OnDragEnter(&fromSource, 0, 0) == 0);
    CHECK(target.OnDragOver(&fromSource, 0) == 0);
    CHECK(target.OnDrop(&fromSource, 0, 0) == 0);
    CHECK(target.CanDrop(&fromSource) == 0);
}
