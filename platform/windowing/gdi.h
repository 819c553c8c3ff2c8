// Owners of GDI objects and device contexts. Each object deletes its handle with itself unless it was detached; a
// device context given by a message handler is only lent and stays the sender's.
#pragma once

#include "platform/win32/win32.h"
#include "platform/windowing/geometry.h"

#include <utility>

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() { DeleteObject(); }

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    bool Attach(HGDIOBJ object);
    HGDIOBJ Detach() { return std::exchange(m_hObject, nullptr); }
    bool DeleteObject();
    int GetObject(int size, void* buffer) const { return ::GetObjectA(m_hObject, size, buffer); }

    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    bool CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }

    bool CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    bool CreatePatternBrush(HBITMAP pattern) { return Attach(::CreatePatternBrush(pattern)); }
    // Lets the next selection take the brush origin of the device context again.
    bool UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    bool CreateFontIndirect(const LOGFONTA& font) { return Attach(::CreateFontIndirectA(&font)); }
    bool GetLogFont(LOGFONTA& font) const { return GetObject(sizeof font, &font) == sizeof font; }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    // A bitmap resource of the layer's resource module.
    bool LoadBitmap(unsigned short number);
    bool LoadOEMBitmap(unsigned short number) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(number))); }
    bool CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    bool CreateCompatibleBitmap(HDC dc, int width, int height)
    {
        return Attach(::CreateCompatibleBitmap(dc, width, height));
    }
    bool GetBitmap(BITMAP& bitmap) const { return GetObject(sizeof bitmap, &bitmap) == sizeof bitmap; }
    CSize GetSize() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CPalette : public CGdiObject {
public:
    bool CreatePalette(const LOGPALETTE& palette) { return Attach(::CreatePalette(&palette)); }
    int GetEntryCount() const;
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    bool CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

// A device context. One made by CreateCompatibleDC is deleted with the object; one attached is only lent.
class CDC {
public:
    CDC() = default;
    explicit CDC(HDC lent) : m_hDC(lent) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    bool Attach(HDC lent);
    HDC Detach() { return std::exchange(m_hDC, nullptr); }
    bool CreateCompatibleDC(HDC other);
    bool DeleteDC();

    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    HGDIOBJ SelectObject(const CGdiObject& object) { return ::SelectObject(m_hDC, object.m_hObject); }
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }
    HPALETTE SelectPalette(HPALETTE palette, bool background) { return ::SelectPalette(m_hDC, palette, background); }
    unsigned RealizePalette() { return ::RealizePalette(m_hDC); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    bool RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    CPoint SetBrushOrg(int x, int y);
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int IntersectClipRect(const RECT& rect)
    {
        return ::IntersectClipRect(m_hDC, rect.left, rect.top, rect.right, rect.bottom);
    }
    int SelectClipRgn(HRGN region) { return ::SelectClipRgn(m_hDC, region); }

    void FillRect(const RECT& rect, HBRUSH brush) { ::FillRect(m_hDC, &rect, brush); }
    void FillSolidRect(const RECT& rect, COLORREF colour);
    void Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
    bool DrawEdge(RECT& rect, unsigned edge, unsigned flags) { return ::DrawEdge(m_hDC, &rect, edge, flags); }
    bool DrawFocusRect(const RECT& rect) { return ::DrawFocusRect(m_hDC, &rect); }
    bool DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    bool Rectangle(const RECT& rect) { return ::Rectangle(m_hDC, rect.left, rect.top, rect.right, rect.bottom); }
    bool MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    bool LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

    bool BitBlt(int x, int y, int width, int height, HDC source, int sx, int sy, DWORD operation)
    {
        return ::BitBlt(m_hDC, x, y, width, height, source, sx, sy, operation);
    }
    bool StretchBlt(int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD operation)
    {
        return ::StretchBlt(m_hDC, x, y, width, height, source, sx, sy, sw, sh, operation);
    }
    bool PatBlt(int x, int y, int width, int height, DWORD operation)
    {
        return ::PatBlt(m_hDC, x, y, width, height, operation);
    }

    bool TextOut(int x, int y, const char* text, int length) { return ::TextOutA(m_hDC, x, y, text, length); }
    int DrawText(const char* text, int length, RECT& rect, unsigned format)
    {
        return ::DrawTextA(m_hDC, text, length, &rect, format);
    }
    CSize GetTextExtent(const char* text, int length) const;
    bool GetTextMetrics(TEXTMETRICA& metrics) const { return ::GetTextMetricsA(m_hDC, &metrics); }

    HDC m_hDC = nullptr;

protected:
    bool m_owned = false;
};

// The device context of a WM_PAINT, between BeginPaint and EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// The client area's device context, released with the object.
class CClientDC : public CDC {
public:
    explicit CClientDC(HWND window) : CDC(::GetDC(window)), m_hWnd(window) {}
    ~CClientDC() override { ::ReleaseDC(m_hWnd, Detach()); }

private:
    HWND m_hWnd;
};

// The whole window's device context, caption and frame included.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(HWND window) : CDC(::GetWindowDC(window)), m_hWnd(window) {}
    ~CWindowDC() override { ::ReleaseDC(m_hWnd, Detach()); }

private:
    HWND m_hWnd;
};
