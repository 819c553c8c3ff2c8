// The control kind of a strip of nails in a dialog. It forwards to the strip's window; the strip's notifications
// reach the dialog as codes 1100 to 1105.
#pragma once

#include "foundation/core/containers/array.h"
#include "gui/controls/control.h"

class CToolNails;
class KVImageList;

class KVToolNail : public KVControl {
    KV_DECLARE_CLASS(KVToolNail)
public:
    virtual int AddNail(const KVString& text, std::uint32_t data, short image, std::uint32_t helpId);
    // A negative index appends.
    virtual int InsertNail(const KVString& text, short index, std::uint32_t data, short image, std::uint32_t helpId);
    virtual int RemoveNails(const KVArraySLong& indexes);
    virtual int SetNailText(short index, const KVString& text);
    virtual int GetNailText(short index, KVString& out);
    virtual int SetNailImage(short index, short image);
    virtual int GetNailImage(short index, short& out);
    // The strip uses the list's images; the list stays their only owner.
    virtual int SetImageList(KVImageList& list);
    virtual int SetNailData(short index, std::uint32_t value);
    virtual int GetNailData(short index, std::uint32_t& out);
    virtual int SetNailHelpId(short index, std::uint32_t id);
    virtual int GetNailHelpId(short index, std::uint32_t& out);
    virtual int GetCount();
    virtual int GetSelCount();
    virtual int SetCurrent(short index);
    virtual void DeselectAll();
    virtual int IsSelected(short index);
    virtual int GetCurrent(short& out);
    // Appends; false when none is selected.
    virtual int GetSelectedIndexes(KVArraySLong& out);
    virtual void SetMultiSelect(int on);
    virtual int IsMultiSelect();
    virtual void SetDragEnabled(int on);
    virtual int IsDragEnabled();
    virtual void SetAtBottom(int atBottom);
    virtual int IsAtBottom();

private:
    CToolNails* Strip() const;
};
