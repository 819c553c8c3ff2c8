#include "platform/windowing/image_list.h"

#include "platform/windowing/application.h"

bool CImageList::Create(int width, int height, unsigned flags, int initial, int grow)
{
    EnsureCommonControls();
    return Attach(ImageList_Create(width, height, flags, initial, grow));
}

bool CImageList::Create(unsigned short bitmap, int width, int grow, COLORREF mask)
{
    EnsureCommonControls();
    return Attach(ImageList_LoadImageA(GetResourceModule(), MAKEINTRESOURCEA(bitmap), width, grow, mask, IMAGE_BITMAP,
                                       LR_CREATEDIBSECTION));
}

bool CImageList::Attach(HIMAGELIST list)
{
    DeleteImageList();
    m_hImageList = list;
    return list != nullptr;
}

bool CImageList::DeleteImageList()
{
    const HIMAGELIST list = Detach();
    return list && ImageList_Destroy(list);
}
