#include "gui/controls/list_view_requests.h"

#include <cstring>

namespace {

// The text itself, or a copy of it in the owner.
char* TextFor(const char* text, bool copy, std::unique_ptr<char[]>& owner)
{
    if (!copy || !text) {
        owner.reset();
        return const_cast<char*>(text);
    }
    const std::size_t length = std::strlen(text);
    auto made = std::make_unique<char[]>(length + 1);
    std::memcpy(made.get(), text, length + 1);
    owner = std::move(made);
    return owner.get();
}

} // namespace

KVListItemRequest::KVListItemRequest(int row, int column)
{
    m_item.iItem = row;
    m_item.iSubItem = column;
}

void KVListItemRequest::SetText(const char* text, bool copy)
{
    m_item.pszText = TextFor(text, copy, m_ownedText);
    m_item.mask |= LVIF_TEXT;
}

void KVListItemRequest::SetTextOnDemand()
{
    m_ownedText.reset();
    m_item.pszText = LPSTR_TEXTCALLBACKA;
    m_item.mask |= LVIF_TEXT;
}

void KVListItemRequest::SetTextBuffer(char* buffer, int length)
{
    m_ownedText.reset();
    m_item.pszText = buffer;
    m_item.cchTextMax = length;
    m_item.mask |= LVIF_TEXT;
}

void KVListItemRequest::SetImage(int image)
{
    m_item.iImage = image;
    m_item.mask |= LVIF_IMAGE;
}

void KVListItemRequest::SetData(std::intptr_t data)
{
    m_item.lParam = static_cast<LPARAM>(data);
    m_item.mask |= LVIF_PARAM;
}

void KVListItemRequest::SetState(unsigned state, unsigned mask)
{
    m_item.state = state;
    m_item.stateMask = mask;
    m_item.mask |= LVIF_STATE;
}

void KVListColumnRequest::SetText(const char* text, bool copy)
{
    m_column.pszText = TextFor(text, copy, m_ownedText);
    m_column.mask |= LVCF_TEXT;
}

void KVListColumnRequest::SetTextBuffer(char* buffer, int length)
{
    m_ownedText.reset();
    m_column.pszText = buffer;
    m_column.cchTextMax = length;
    m_column.mask |= LVCF_TEXT;
}

void KVListColumnRequest::SetWidth(int width)
{
    m_column.cx = width;
    m_column.mask |= LVCF_WIDTH;
}

void KVListColumnRequest::SetFormat(int format)
{
    m_column.fmt = format;
    m_column.mask |= LVCF_FMT;
}

void KVListColumnRequest::SetColumnIndex(int index)
{
    m_column.iSubItem = index;
    m_column.mask |= LVCF_SUBITEM;
}
