/*
 * Defines the runtime classes of the drag objects, KVTreeListDragObject deriving from
 * KVDragObject.
 */
#include "gui/framework/drag_drop.h"

KV_IMPLEMENT_CLASS(KVDragObject, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVTreeListDragObject, KVDragObject, nullptr)
