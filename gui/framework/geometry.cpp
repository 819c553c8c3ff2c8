/*
 * Does the arithmetic of points, sizes and rectangles on plain long coordinates, without clamping
 * or overflow checks. Moving, deflating and combining rectangles all end in Set or a whole
 * assignment, and no step puts swapped edges back in order. Overlap and intersection share one
 * strict edge test, and each deals with empty rectangles on top of it. The stream operators write
 * and read the fields in the same order, so each pair must change together.
 */
#include "gui/framework/geometry.h"

#include "foundation/core/streams/stream.h"

#include <algorithm>

KVPoint operator+(const KVPoint& point, const KVSize& size)
{
    return {point.x + size.cx, point.y + size.cy};
}

KVPoint operator+(const KVPoint& point, const KVPoint& other)
{
    return {point.x + other.x, point.y + other.y};
}

KVPoint operator-(const KVPoint& point, const KVSize& size)
{
    return {point.x - size.cx, point.y - size.cy};
}

KVSize operator-(const KVPoint& point, const KVPoint& other)
{
    return {point.x - other.x, point.y - other.y};
}

KVSize operator+(const KVSize& size, const KVSize& other)
{
    return {size.cx + other.cx, size.cy + other.cy};
}

KVSize operator-(const KVSize& size, const KVSize& other)
{
    return {size.cx - other.cx, size.cy - other.cy};
}

KVSize operator+(const KVSize& size, const KVPoint& point)
{
    return {size.cx + point.x, size.cy + point.y};
}

KVSize operator-(const KVSize& size, const KVPoint& point)
{
    return {size.cx - point.x, size.cy - point.y};
}

KVSize operator-(const KVSize& size)
{
    return {-size.cx, -size.cy};
}

void KVRect::Set(long l, long t, long r, long b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void KVRect::Set(const KVPoint& topLeft, const KVPoint& bottomRight)
{
    Set(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

bool KVRect::operator==(const KVRect& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

void KVRect::Offset(long dx, long dy)
{
    Set(left + dx, top + dy, right + dx, bottom + dy);
}

// Negative amounts enlarge the rectangle. Too large ones turn it inside out: 0 to 10 deflated by 6
// gives left 6 and right 4, which IsEmpty does not report as empty.
void KVRect::Deflate(long dx, long dy)
{
    Set(left + dx, top + dy, right - dx, bottom - dy);
}

// With left 0 and right 10, x from 0 to 9 is inside and 10 is not, so adjoining rectangles do not
// share a point.
bool KVRect::Contains(const KVPoint& point) const
{
    return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

bool KVRect::Contains(const KVRect& other) const
{
    return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
}

namespace {

// Strict comparisons keep rectangles that only touch from crossing. An empty one can still pass: 5
// to 5 lies within 0 to 10, since 5 < 10 and 0 < 5, which is why the callers test for emptiness
// too.
bool Cross(const KVRect& a, const KVRect& b)
{
    return b.left < a.right && a.left < b.right && b.top < a.bottom && a.top < b.bottom;
}

} // namespace

bool KVRect::Overlaps(const KVRect& other) const
{
    return Cross(*this, other) && !IsEmpty() && !other.IsEmpty();
}

// An empty operand is left out wherever it lies, so it does not stretch the result towards its
// position; when both are empty the result is b.
void KVRect::Union(const KVRect& a, const KVRect& b)
{
    if (a.IsEmpty())
        *this = b;
    else if (b.IsEmpty())
        *this = a;
    else
        Set(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

void KVRect::UnionWith(const KVRect& other)
{
    const KVRect self = *this;
    Union(self, other);
}

int KVRect::Intersect(const KVRect& a, const KVRect& b)
{
    if (!Cross(a, b)) {
        SetEmpty();
        return 0;
    }
    Set(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    // An operand without width or height can get this far; the result is then 0, but the rectangle
    // keeps its position instead of becoming all zeros.
    return IsEmpty() ? 0 : 1;
}

int KVRect::IntersectWith(const KVRect& other)
{
    const KVRect self = *this;
    return Intersect(self, other);
}

KVRect operator+(const KVRect& rect, const KVPoint& by)
{
    KVRect moved = rect;
    moved.Offset(by);
    return moved;
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVPoint& point)
{
    return stream << point.x << point.y;
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVPoint& point)
{
    return stream >> point.x >> point.y;
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRect& rect)
{
    return stream << rect.left << rect.top << rect.right << rect.bottom;
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRect& rect)
{
    return stream >> rect.left >> rect.top >> rect.right >> rect.bottom;
}
