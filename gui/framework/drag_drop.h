// The shapes through which controls take part in dragging and dropping: the dragged data, the side that drags and
// the side that takes a drop, each with a form for the tree list. No drag loop runs in this system: every operation
// answers its fixed default, so nothing is carried over and nothing is dropped. A drag object is made for one drag
// by the control that starts it and deleted right after; the sources and targets live as long as their control.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/first.h"
#include "gui/framework/geometry.h"

#include <cstdint>

class KVControl;
class KVTreeList;

class KVDragObject : public KVFirst {
    KV_DECLARE_CLASS(KVDragObject)
public:
    explicit KVDragObject(void* source = nullptr) : KVFirst(KVTrue), m_source(source) {}

    virtual int Begin(void*) { return 0; }
    virtual int AddItem(void*, int) { return 0; }
    // Data of a format is accepted and not kept.
    virtual int SetData(std::uint32_t, std::uint32_t, const void*) { return 1; }
    // Copies the data of a format; 0 when there is none.
    virtual int GetData(std::uint32_t, void*) { return 0; }
    virtual int CopyData(std::uint32_t, void*, std::uint32_t) { return 0; }
    // The byte count of the data of a format; -1: no data of the format is here.
    virtual int HasFormat(std::uint32_t, int) { return -1; }
    virtual int FindFormat(std::uint32_t, int, int, int) { return -1; }
    virtual void Reset() = 0;
    virtual int IsFromSource() = 0;
    virtual int IsFromReference() = 0;
    virtual int IsInternal() = 0;
    virtual void SetStartPoint(long, long) {}
    virtual int Enter(void*, int) { return 1; }
    virtual void SetHotSpot(long, long) {}
    // The cursor in screen coordinates, filled when the object keeps one; this one keeps none.
    virtual int GetCurrentPoint(KVPoint&) { return 1; }
    virtual void MoveTo(long, long) {}
    virtual int Drop(void*, int) { return 1; }
    // No drag has a source that could be asked.
    virtual void* GetSource() { return nullptr; }
    virtual void SetItems(void*, int) {}
    virtual int GetItemCount(int) { return 0; }
    virtual int IsTreeListObject() = 0;
    virtual int GetTreeItem() = 0;

    KVArrayLPVoid& GetItems() { return m_items; }

protected:
    std::int32_t m_value = 0;
    void* m_source;
    KVPoint m_start, m_current, m_hotSpot;
    KVArrayLPVoid m_items;
    std::int32_t m_extra = 0;
};

class KVTreeListDragObject : public KVDragObject {
    KV_DECLARE_CLASS(KVTreeListDragObject)
public:
    // A drag from a source.
    explicit KVTreeListDragObject(void* source = nullptr) : KVDragObject(source), m_fromSource(1) {}
    // A drag of a reference and its value.
    KVTreeListDragObject(KVTreeList* reference, std::int32_t value)
        : KVDragObject(nullptr), m_fromReference(1), m_treeList(reference), m_referenceValue(value)
    {
    }

    void Reset() override {}
    int IsFromSource() override { return m_fromSource; }
    int IsFromReference() override { return m_fromReference; }
    int IsInternal() override { return m_fromReference; }
    int IsTreeListObject() override { return 1; }
    int GetTreeItem() override { return -1; }

    KVTreeList* GetTreeList() const { return m_treeList; }

private:
    std::int32_t m_fromSource = 0;
    std::int32_t m_fromReference = 0;
    std::int32_t m_reserved[2] = {0, 0};
    KVTreeList* m_treeList = nullptr;
    std::int32_t m_referenceValue = 0;
};

class KVDragSource {
public:
    explicit KVDragSource(KVControl* owner = nullptr) : m_owner(owner) {}
    KVDragSource(const KVDragSource&) = delete;
    KVDragSource& operator=(const KVDragSource&) = delete;
    virtual ~KVDragSource() = default;

    virtual int QueryContinue(int, int, int, int) { return -1; }
    virtual int GiveFeedback(int, int) = 0;
    // Runs the drag of the object; the answer is the drop's effect.
    virtual int DoDrag(void* source, void* again, KVDragObject* object) = 0;
    virtual void OnDragEnd(int, int) = 0;
    virtual void OnDragCancel(int, int) = 0;

    KVControl* GetOwner() const { return m_owner; }
    void SetOwner(KVControl* owner) { m_owner = owner; }

private:
    std::int32_t m_value = 0;
    KVControl* m_owner;
};

class KVTreeListDragSource : public KVDragSource {
public:
    using KVDragSource::KVDragSource;

    int GiveFeedback(int, int) override { return 1; }
    int DoDrag(void*, void*, KVDragObject*) override { return 0; }
    void OnDragEnd(int, int) override {}
    void OnDragCancel(int, int) override {}
};

class KVDropTarget {
public:
    explicit KVDropTarget(KVControl* owner = nullptr) : m_owner(owner) {}
    KVDropTarget(const KVDropTarget&) = delete;
    KVDropTarget& operator=(const KVDropTarget&) = delete;
    virtual ~KVDropTarget() = default;

    virtual int OnDragEnter(KVDragObject* object, int, int) = 0;
    virtual int OnDragScroll(int, int) { return 0; }
    // The object moves over the target; the answer is the drop's effect, 0 refused.
    virtual int OnDragOver(KVDragObject*, int) { return 0; }
    virtual void OnDragLeave(KVDragObject*, int) {}
    virtual void OnDropFeedback(KVDragObject* object, int, int) = 0;
    // The object is dropped; the answer is the drop's effect, 0 refused.
    virtual int OnDrop(KVDragObject*, int, int) { return 0; }
    virtual int CanDrop(KVDragObject* object) = 0;

    KVControl* GetOwner() const { return m_owner; }
    void SetOwner(KVControl* owner) { m_owner = owner; }

private:
    std::int32_t m_value = 0;
    KVControl* m_owner;
};

class KVTreeListDropTarget : public KVDropTarget {
public:
    using KVDropTarget::KVDropTarget;

    int OnDragEnter(KVDragObject*, int, int) override { return 0; }
    void OnDropFeedback(KVDragObject*, int, int) override {}
    int CanDrop(KVDragObject*) override { return 0; }
};
