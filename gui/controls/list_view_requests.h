// The records that the multi-column list builds its list-view requests in: one for an item or cell, one for a
// column. Each setter fills a field and marks it in the mask. A text is either pointed at, and must then outlive the
// request, or copied, and the request owns and frees the copy.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>
#include <memory>

class KVListItemRequest {
public:
    KVListItemRequest(int row, int column);
    KVListItemRequest(const KVListItemRequest&) = delete;
    KVListItemRequest& operator=(const KVListItemRequest&) = delete;

    void SetText(const char* text, bool copy);
    // Leaves the cell's text to be asked for whenever the list view needs it.
    void SetTextOnDemand();
    // Room for a text that the list view fills in, the terminator included.
    void SetTextBuffer(char* buffer, int length);
    void SetImage(int image);
    void SetData(std::intptr_t data);
    void SetState(unsigned state, unsigned mask);

    const char* GetText() const { return m_item.pszText; }
    bool OwnsText() const { return bool(m_ownedText); }
    int GetImage() const { return m_item.iImage; }
    std::intptr_t GetData() const { return static_cast<std::intptr_t>(m_item.lParam); }
    LVITEMA& Item() { return m_item; }
    const LVITEMA& Item() const { return m_item; }

private:
    LVITEMA m_item{};
    std::unique_ptr<char[]> m_ownedText;
};

class KVListColumnRequest {
public:
    enum Alignment : int { kAlignedRight = 1, kAlignedLeft = 2 };

    KVListColumnRequest() = default;
    KVListColumnRequest(const KVListColumnRequest&) = delete;
    KVListColumnRequest& operator=(const KVListColumnRequest&) = delete;

    void SetText(const char* text, bool copy);
    void SetTextBuffer(char* buffer, int length);
    void SetWidth(int width);
    void SetFormat(int format);
    void SetColumnIndex(int index);

    const char* GetText() const { return m_column.pszText; }
    bool OwnsText() const { return bool(m_ownedText); }
    int GetWidth() const { return m_column.cx; }
    // Right-aligned or not; a centred column counts as left.
    Alignment GetFormat() const { return (m_column.fmt & LVCFMT_RIGHT) ? kAlignedRight : kAlignedLeft; }
    LVCOLUMNA& Column() { return m_column; }
    const LVCOLUMNA& Column() const { return m_column; }

private:
    LVCOLUMNA m_column{};
    std::unique_ptr<char[]> m_ownedText;
};
