/*
 * Holds a picture from one of three sources and measures, paints and archives it. Measuring and
 * archiving look first at the file's DIB, then at the image's own bitmap, then at the numbered
 * resource; Draw handles the DIB alone. An archive carries the number, the mask flag and a byte
 * count, followed by the DIB bytes when the count is not zero.
 */
#include "gui/framework/images/image.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/archive.h"
#include "gui/framework/images/dib.h"
#include "platform/win32/handles.h"

#include <algorithm>

// KVImage, which can be built without arguments, is the one class here given a creation function.
KV_IMPLEMENT_CLASS(KVAbstractImage, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVImage, KVAbstractImage, KVCreateObject<KVImage>)
KV_IMPLEMENT_CLASS(KVAbstractImageList, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVImageList, KVAbstractImageList, nullptr)

KVImage::KVImage(unsigned short bitmapNumber, int hasMask) : m_bitmapNumber(bitmapNumber), m_hasMask(hasMask) {}

KVImage::KVImage(CBitmap* bitmap, int hasMask) : m_hasMask(hasMask), m_bitmap(bitmap) {}

KVImage::~KVImage()
{
    delete m_bitmap;
    FreeDIB();
}

// Clearing the handle lets this be called again, and sends the size methods back to the bitmap
// sources.
void KVImage::FreeDIB()
{
    if (m_dib)
        GlobalFree(m_dib);
    m_dib = nullptr;
}

HBITMAP KVImage::BitmapFor(CBitmap& holder) const
{
    if (m_bitmap && m_bitmap->GetSafeHandle())
        return *m_bitmap;
    if (m_bitmapNumber && holder.LoadBitmap(m_bitmapNumber))
        return holder;
    return nullptr;
}

// A masked bitmap holds picture and mask side by side, so 32 pixels report as 16. A DIB is never
// halved, and without any bitmap the result is 0.
unsigned short KVImage::GetWidth()
{
    RECT rect{};
    if (m_dib) {
        GetDIBRect(m_dib, &rect);
        return static_cast<unsigned short>(rect.right);
    }
    CBitmap holder;
    BITMAP description{};
    if (!GetObjectA(BitmapFor(holder), sizeof description, &description))
        return 0;
    return static_cast<unsigned short>(m_hasMask ? description.bmWidth / 2 : description.bmWidth);
}

unsigned short KVImage::GetHeight()
{
    RECT rect{};
    if (m_dib) {
        GetDIBRect(m_dib, &rect);
        return static_cast<unsigned short>(rect.bottom);
    }
    CBitmap holder;
    BITMAP description{};
    if (!GetObjectA(BitmapFor(holder), sizeof description, &description))
        return 0;
    return static_cast<unsigned short>(description.bmHeight);
}

// The old block goes before the new file is read, so a failed load leaves no DIB at all.
int KVImage::LoadFile(const char* path)
{
    FreeDIB();
    m_dib = ReadDIBFile(path);
    return m_dib != nullptr;
}

int KVImage::Draw(CDC* dc, const RECT* dest, const RECT* source)
{
    if (!m_dib || !dc)
        return 0;
    return PaintDIB(*dc, m_dib, dest, source) != 0;
}

void KVImage::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    HGLOBAL dib = nullptr;
    bool ownDIB = false;
    if (m_dib) {
        // A picture read from a file is carried as the file's bitmap itself.
        dib = m_dib;
    } else {
        CBitmap holder;
        if (const HBITMAP bitmap = BitmapFor(holder)) {
            const UniqueDc memory(CreateCompatibleDC(nullptr));
            HPALETTE previous = nullptr;
            // The palette has to be selected and realized before the conversion, and is taken out
            // again before the context is deleted.
            if (m_palette && memory) {
                previous = SelectPalette(memory.Get(), *m_palette, false);
                RealizePalette(memory.Get());
            }
            unsigned long size = 0;
            dib = memory ? DIBFromBitmap(memory.Get(), bitmap, &size) : nullptr;
            if (m_palette && memory)
                SelectPalette(memory.Get(), previous, false);
            // A block made here must be freed below, whereas m_dib stays with the image.
            ownDIB = true;
        }
    }
    // A block that fails the header check counts as 0 bytes, and then no byte block follows the
    // count; SerializeIn stops at a zero count in the same way.
    const std::uint32_t size = dib ? DIBByteCount(dib) : 0;
    archive << static_cast<unsigned short>(m_bitmapNumber) << static_cast<unsigned short>(m_hasMask ? 1 : 0)
            << static_cast<unsigned long>(size);
    if (size) {
        KVMemory bytes;
        if (void* locked = GlobalLock(dib)) {
            if (!bytes.CopyIn(locked, size))
                archive.SetState(KVVirtualStream::Failed);
            GlobalUnlock(dib);
        }
        archive << bytes;
    }
    if (ownDIB && dib)
        GlobalFree(dib);
}

void KVImage::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    unsigned short number = 0, mask = 0;
    unsigned long size = 0;
    archive >> number >> mask >> size;
    m_bitmapNumber = number;
    m_hasMask = mask != 0;
    if (size == 0)
        return;
    KVMemory bytes;
    archive >> bytes;
    if (bytes.GetSize() != size) {
        // The count before the bytes and the bytes disagree: the archive is damaged.
        archive.SetState(KVVirtualStream::Failed);
        return;
    }
    // The number is enough to load the picture again. The bytes had to be read first all the same,
    // to bring the archive past them.
    if (m_bitmapNumber != 0)
        return;
    const UniqueGlobal dib(DIBFromBytes(bytes.GetBuffer(), bytes.GetSize()));
    if (!dib)
        return;
    const HDC screen = GetDC(nullptr);
    const HBITMAP made = ConvertDIBToBitmap(screen, dib.Get());
    ReleaseDC(nullptr, screen);
    if (!made)
        return;
    // The old bitmap is replaced only once the new one exists, so the failures above leave it in
    // place.
    auto* bitmap = new CBitmap;
    bitmap->Attach(made);
    delete m_bitmap;
    m_bitmap = bitmap;
    m_palette = nullptr;
}
