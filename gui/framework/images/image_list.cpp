#include "gui/framework/images/image.h"

KVImageList::KVImageList(unsigned short strip, unsigned short imageWidth) : KVAbstractImageList(strip, imageWidth) {}
unsigned short KVImageList::GetImageHeight()
{
    return 0;
}
KVImage* KVImageList::MakeImage(unsigned short, int)
{
    return nullptr;
}
