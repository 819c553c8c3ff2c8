// Pictures of the engine: a bitmap resource of the resource module by number, a device bitmap, or a .bmp file read
// at run time. An image owns its bitmap and its file's DIB block; the palette it may carry stays its giver's.
#pragma once

#include "foundation/core/first.h"
#include "platform/windowing/gdi.h"
#include "platform/windowing/image_list.h"

class KVAbstractImage : public KVFirst {
    KV_DECLARE_CLASS(KVAbstractImage)
public:
    KVAbstractImage() : KVFirst(KVTrue) {}

    virtual unsigned short GetHeight() = 0;
    virtual unsigned short GetWidth() = 0;
};

class KVImage : public KVAbstractImage {
    KV_DECLARE_CLASS(KVImage)
public:
    KVImage() = default;
    KVImage(unsigned short bitmapNumber, int hasMask);
    // Takes the bitmap.
    KVImage(CBitmap* bitmap, int hasMask);
    ~KVImage() override;
    KVImage(const KVImage&) = delete;
    KVImage& operator=(const KVImage&) = delete;

    unsigned short GetHeight() override;
    unsigned short GetWidth() override;
    // 1 when the file was read; a previous file is let go first.
    virtual int LoadFile(const char* path);
    // Paints a loaded file; a null source means all of it. 0 without a file.
    virtual int Draw(CDC* dc, const RECT* dest, const RECT* source);

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;

    int HasMask() const { return m_hasMask; }
    unsigned short GetBitmapNumber() const { return m_bitmapNumber; }
    HGLOBAL GetDIB() const { return m_dib; }
    CBitmap* GetBitmap() const { return m_bitmap; }
    void SetPalette(CPalette* palette) { m_palette = palette; }

    // The image's own bitmap, else its resource bitmap loaded into holder for the moment; null when there is none.
    HBITMAP BitmapFor(CBitmap& holder) const;

private:
    void FreeDIB();

    unsigned short m_bitmapNumber = 0;
    int m_hasMask = 0;
    CBitmap* m_bitmap = nullptr;
    CPalette* m_palette = nullptr;
    HGLOBAL m_dib = nullptr;
};

class KVAbstractImageList : public KVFirst {
    KV_DECLARE_CLASS(KVAbstractImageList)
public:
    KVAbstractImageList(unsigned short strip = 0, unsigned short imageWidth = 0)
        : KVFirst(KVTrue), m_strip(strip), m_imageWidth(imageWidth)
    {
    }

    virtual unsigned short GetImageHeight() = 0;
    virtual KVImage* MakeImage(unsigned short index, int withMask) = 0;

protected:
    unsigned short m_strip;
    unsigned short m_imageWidth;
};

// The images of a bitmap strip that holds n images followed by their n masks.
class KVImageList : public KVAbstractImageList {
    KV_DECLARE_CLASS(KVImageList)
public:
    KVImageList(unsigned short strip, unsigned short imageWidth);

    unsigned short GetImageHeight() override;
    // A new image of the caller's, or null for an index beyond the list.
    KVImage* MakeImage(unsigned short index, int withMask) override;

    CImageList& GetImageList() { return m_list; }

private:
    CImageList m_list;
};

// Display modes of DrawImage and of the image control.
enum KVImageMode : int { ImageNatural = 0, ImageCropped = 1, ImageStretched = 2, ImageSized = 3, ImageCentred = 4 };
// Looks of DrawImage.
enum KVImageFlag : unsigned {
    ImageMasked = 0x1,
    ImagePressed = 0x4,
    ImageDisabled = 0x10,
    ImageButtonFace = 0x20,
};

void DrawImage(CDC* dc, const RECT* rect, KVImage* image, int mode, unsigned flags);
