// An owner of a common-controls image list: images of one size, each with an optional mask.
#pragma once

#include "platform/win32/win32.h"

#include <utility>

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList() { DeleteImageList(); }

    bool Create(int width, int height, unsigned flags, int initial, int grow);
    // From a bitmap strip of the resource module; the mask colour makes the masks.
    bool Create(unsigned short bitmap, int width, int grow, COLORREF mask);
    bool Attach(HIMAGELIST list);
    HIMAGELIST Detach() { return std::exchange(m_hImageList, nullptr); }
    bool DeleteImageList();

    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    bool GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
    bool GetIconSize(int& width, int& height) const { return ImageList_GetIconSize(m_hImageList, &width, &height); }

    // The index of the first image added, or -1.
    int Add(HBITMAP images, HBITMAP masks) { return ImageList_Add(m_hImageList, images, masks); }
    int Add(HBITMAP images, COLORREF mask) { return ImageList_AddMasked(m_hImageList, images, mask); }
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    bool Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    bool Draw(HDC dc, int index, POINT at, unsigned style) const
    {
        return ImageList_Draw(m_hImageList, index, dc, at.x, at.y, style);
    }
    COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }

    HIMAGELIST m_hImageList = nullptr;
};
