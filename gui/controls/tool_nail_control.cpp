/*
 * Passes a dialog's calls on to the CToolNails window bound to the control. Every call looks the
 * strip up afresh through Strip, so the methods can be called before a strip is bound or after its
 * window is gone; they then do nothing or answer an empty value. Return values follow no single
 * rule: some tell whether a nail was found, while others answer 1 in any case.
 */
#include "gui/controls/tool_nail_control.h"

#include "gui/controls/tool_nails.h"
#include "gui/framework/images/image.h"

#include <vector>

KV_IMPLEMENT_CLASS(KVToolNail, KVControl, KVCreateObject<KVToolNail>)

CToolNails* KVToolNail::Strip() const
{
    // The kind is tested before the cast, so a window of another class counts as no strip.
    CWnd* const window = GetWindow();
    return window && window->m_hWnd && window->IsKindOf(&CToolNails::classCToolNails) ? static_cast<CToolNails*>(window)
                                                                                      : nullptr;
}

int KVToolNail::AddNail(const KVString& text, std::uint32_t data, short image, std::uint32_t helpId)
{
    CToolNails* const strip = Strip();
    // Without a strip the answer is -1, which cannot be taken for the index of a new nail.
    return strip ? strip->AddNail(text, data, image, helpId) : -1;
}

int KVToolNail::InsertNail(const KVString& text, short index, std::uint32_t data, short image, std::uint32_t helpId)
{
    CToolNails* const strip = Strip();
    return strip ? strip->InsertNail(text, index, data, image, helpId) : -1;
}

int KVToolNail::RemoveNails(const KVArraySLong& indexes)
{
    CToolNails* const strip = Strip();
    if (!strip || indexes.GetSize() == 0)
        return 0;
    // The strip wants a plain array of int, so the indexes are copied. Order, duplicates and
    // indexes out of range need no care here, because the strip sorts and filters them itself.
    std::vector<int> list;
    for (int i = 0; i < indexes.GetSize(); ++i)
        list.push_back(static_cast<int>(indexes.GetAt(i)));
    return strip->RemoveNails(static_cast<int>(list.size()), list.data());
}

int KVToolNail::SetNailText(short index, const KVString& text)
{
    CToolNails* const strip = Strip();
    // The strip's own method returns nothing, so the index is tested here to have an answer for
    // the caller.
    if (!strip || !strip->GetNail(index))
        return 0;
    strip->SetNailText(index, text);
    return 1;
}

int KVToolNail::GetNailText(short index, KVString& out)
{
    const CToolNails* const strip = Strip();
    const CNail* const nail = strip ? strip->GetNail(index) : nullptr;
    // The output is emptied when there is no such nail. Only the return value tells that from a
    // nail whose text is empty.
    out = nail ? KVString(nail->m_text.c_str()) : KVString();
    return nail != nullptr;
}

int KVToolNail::SetNailImage(short index, short image)
{
    CToolNails* const strip = Strip();
    if (!strip || !strip->GetNail(index))
        return 0;
    strip->SetNailImage(index, image);
    return 1;
}

int KVToolNail::GetNailImage(short index, short& out)
{
    const CToolNails* const strip = Strip();
    const CNail* const nail = strip ? strip->GetNail(index) : nullptr;
    // A missing nail and a nail without an image both give -1 and an answer of 0.
    out = static_cast<short>(nail ? nail->m_image : -1);
    return out >= 0;
}

int KVToolNail::SetImageList(KVImageList& list)
{
    if (CToolNails* const strip = Strip())
        strip->SetImageList(&list.GetImageList(), true);
    return 1;
}

int KVToolNail::SetNailData(short index, std::uint32_t value)
{
    CToolNails* const strip = Strip();
    CNail* const nail = strip ? strip->GetNail(index) : nullptr;
    if (!nail)
        return 0;
    // No repaint is needed, because the data takes no part in layout or drawing.
    nail->m_data = value;
    return 1;
}

int KVToolNail::GetNailData(short index, std::uint32_t& out)
{
    const CToolNails* const strip = Strip();
    const CNail* const nail = strip ? strip->GetNail(index) : nullptr;
    // The answer is 1 even when the nail is missing, so a 0 in the output may mean either that or
    // a stored 0.
    out = nail ? nail->m_data : 0;
    return 1;
}

int KVToolNail::SetNailHelpId(short index, std::uint32_t id)
{
    CToolNails* const strip = Strip();
    CNail* const nail = strip ? strip->GetNail(index) : nullptr;
    if (!nail)
        return 0;
    nail->m_helpId = id;
    return 1;
}

int KVToolNail::GetNailHelpId(short index, std::uint32_t& out)
{
    const CToolNails* const strip = Strip();
    const CNail* const nail = strip ? strip->GetNail(index) : nullptr;
    out = nail ? nail->m_helpId : 0;
    return 1;
}

int KVToolNail::GetCount()
{
    const CToolNails* const strip = Strip();
    return strip ? strip->GetCount() : 0;
}

int KVToolNail::GetSelCount()
{
    const CToolNails* const strip = Strip();
    return strip ? strip->GetSelCount() : 0;
}

int KVToolNail::SetCurrent(short index)
{
    CToolNails* const strip = Strip();
    // The 1 asks for notifications, so the parent can refuse the change. The answer is also 0 when
    // the nail is current already; an index of -1 leaves no nail current.
    return strip ? strip->SetCurrent(index, 1) : 0;
}

void KVToolNail::DeselectAll()
{
    if (CToolNails* const strip = Strip())
        strip->DeselectAll();
}

int KVToolNail::IsSelected(short index)
{
    const CToolNails* const strip = Strip();
    const CNail* const nail = strip ? strip->GetNail(index) : nullptr;
    return nail && nail->m_selected ? 1 : 0;
}

int KVToolNail::GetCurrent(short& out)
{
    const CToolNails* const strip = Strip();
    out = static_cast<short>(strip ? strip->GetCurrent() : -1);
    return out != -1;
}

int KVToolNail::GetSelectedIndexes(KVArraySLong& out)
{
    const CToolNails* const strip = Strip();
    int found = 0;
    // Testing the strip in the loop condition makes a missing strip count as one without nails.
    for (int index = 0; strip && index < strip->GetCount(); ++index)
        if (strip->GetNail(index)->m_selected) {
            out.Add(index);
            ++found;
        }
    return found != 0;
}

void KVToolNail::SetMultiSelect(int on)
{
    if (CToolNails* const strip = Strip())
        strip->SetMultiSelect(on);
}

int KVToolNail::IsMultiSelect()
{
    const CToolNails* const strip = Strip();
    return strip ? strip->IsMultiSelect() : 0;
}

void KVToolNail::SetDragEnabled(int on)
{
    if (CToolNails* const strip = Strip())
        strip->SetDragEnabled(on);
}

int KVToolNail::IsDragEnabled()
{
    const CToolNails* const strip = Strip();
    return strip ? strip->IsDragEnabled() : 0;
}

void KVToolNail::SetAtBottom(int atBottom)
{
    if (CToolNails* const strip = Strip())
        strip->SetDocking(atBottom ? kNailsAtBottom : kNailsAtTop);
}

int KVToolNail::IsAtBottom()
{
    const CToolNails* const strip = Strip();
    return strip && (strip->GetStyleBits() & kNailsDockMask) == kNailsAtBottom ? 1 : 0;
}
