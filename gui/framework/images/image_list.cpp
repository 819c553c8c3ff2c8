/*
 * Serves single images out of a bitmap strip. The constructor fills an image list, which supplies
 * the count and height; MakeImage loads the strip again and copies one image, with its mask if
 * asked, into a bitmap that the new KVImage owns.
 */
#include "gui/framework/images/image.h"

#include "gui/framework/window_services.h"
#include "platform/win32/handles.h"

KVImageList::KVImageList(unsigned short strip, unsigned short imageWidth) : KVAbstractImageList(strip, imageWidth)
{
    MakeImageListFromBitmap(m_list, strip, imageWidth);
}

unsigned short KVImageList::GetImageHeight()
{
    IMAGEINFO info{};
    if (m_list.GetImageCount() == 0 || !m_list.GetImageInfo(0, &info))
        return 0;
    return static_cast<unsigned short>(info.rcImage.bottom - info.rcImage.top);
}

KVImage* KVImageList::MakeImage(unsigned short index, int withMask)
{
    const int count = m_list.GetImageCount();
    // This also turns away an empty list, so the division by count below never meets zero.
    if (index >= count)
        return nullptr;
    CBitmap strip;
    BITMAP description{};
    if (!strip.LoadBitmap(m_strip) || !strip.GetBitmap(description))
        return nullptr;
    // A strip 160 wide with 5 images gives width 16: image 2 starts at 32 and its mask at (2 + 5)
    // * 16 = 112.
    const int width = description.bmWidth / 2 / count, height = description.bmHeight;
    auto* bitmap = new CBitmap;
    if (!bitmap->CreateBitmap(withMask == 1 ? width * 2 : width, height, description.bmPlanes, description.bmBitsPixel,
                              nullptr)) {
        delete bitmap;
        return nullptr;
    }
    const UniqueDc from(CreateCompatibleDC(nullptr)), to(CreateCompatibleDC(nullptr));
    const HGDIOBJ oldFrom = SelectObject(from.Get(), strip), oldTo = SelectObject(to.Get(), *bitmap);
    BitBlt(to.Get(), 0, 0, width, height, from.Get(), index * width, 0, SRCCOPY);
    if (withMask == 1)
        BitBlt(to.Get(), width, 0, width, height, from.Get(), (index + count) * width, 0, SRCCOPY);
    // GDI allows a bitmap in only one device context at a time, so the new one must be out before
    // its image is drawn.
    SelectObject(from.Get(), oldFrom);
    SelectObject(to.Get(), oldTo);
    return new KVImage(bitmap, withMask);
}
