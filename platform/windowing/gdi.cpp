#include "platform/windowing/gdi.h"

#include "platform/windowing/application.h"

#include <utility>

bool CGdiObject::Attach(HGDIOBJ object)
{
    DeleteObject();
    m_hObject = object;
    return object != nullptr;
}

bool CGdiObject::DeleteObject()
{
    const HGDIOBJ object = Detach();
    return object && ::DeleteObject(object);
}

bool CBitmap::LoadBitmap(unsigned short number)
{
    return Attach(::LoadBitmapA(GetResourceModule(), MAKEINTRESOURCEA(number)));
}

CSize CBitmap::GetSize() const
{
    BITMAP bitmap{};
    return GetBitmap(bitmap) ? CSize(bitmap.bmWidth, bitmap.bmHeight) : CSize();
}

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    return GetObject(sizeof count, &count) ? count : 0;
}

CDC::~CDC()
{
    DeleteDC();
}

bool CDC::Attach(HDC lent)
{
    DeleteDC();
    m_hDC = lent;
    return lent != nullptr;
}

bool CDC::CreateCompatibleDC(HDC other)
{
    if (!Attach(::CreateCompatibleDC(other)))
        return false;
    m_owned = true;
    return true;
}

bool CDC::DeleteDC()
{
    const HDC dc = Detach();
    const bool owned = std::exchange(m_owned, false);
    return dc && owned && ::DeleteDC(dc);
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF colour)
{
    const COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    FillSolidRect(CRect(rect.left, rect.top, rect.right - 1, rect.top + 1), topLeft);
    FillSolidRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom - 1), topLeft);
    FillSolidRect(CRect(rect.left + width - 1, rect.top, rect.right, rect.bottom), bottomRight);
    FillSolidRect(CRect(rect.left, rect.top + height - 1, rect.right, rect.bottom), bottomRight);
}

CSize CDC::GetTextExtent(const char* text, int length) const
{
    SIZE size{};
    ::GetTextExtentPoint32A(m_hDC, text, length, &size);
    return size;
}

CPaintDC::CPaintDC(HWND window) : m_hWnd(window)
{
    m_hDC = ::BeginPaint(window, &m_ps);
}

CPaintDC::~CPaintDC()
{
    static_cast<void>(Detach());
    ::EndPaint(m_hWnd, &m_ps);
}
