// Points, sizes and rectangles as the window layer passes them around, apart from the platform's own types, with
// their stream forms. A rectangle's right and bottom edges lie outside it.
#pragma once

class KVVirtualInputStream;
class KVVirtualOutputStream;

class KVSize {
public:
    KVSize(long cx = 0, long cy = 0) : cx(cx), cy(cy) {}

    long cx, cy;
};

class KVPoint {
public:
    KVPoint(long x = 0, long y = 0) : x(x), y(y) {}

    long x, y;
};

KVPoint operator+(const KVPoint& point, const KVSize& size);
KVPoint operator+(const KVPoint& point, const KVPoint& other);
KVPoint operator-(const KVPoint& point, const KVSize& size);
KVSize operator-(const KVPoint& point, const KVPoint& other);
KVSize operator+(const KVSize& size, const KVSize& other);
KVSize operator-(const KVSize& size, const KVSize& other);
KVSize operator+(const KVSize& size, const KVPoint& point);
KVSize operator-(const KVSize& size, const KVPoint& point);
KVSize operator-(const KVSize& size);

class KVRect {
public:
    KVRect(long left = 0, long top = 0, long right = 0, long bottom = 0)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    KVRect(const KVPoint& topLeft, const KVPoint& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
    {
    }

    void Set(long l, long t, long r, long b);
    void Set(const KVPoint& topLeft, const KVPoint& bottomRight);
    void SetEmpty() { Set(0, 0, 0, 0); }
    // Empty when it has no width or no height; a rectangle turned inside out is not.
    bool IsEmpty() const { return left == right || top == bottom; }
    bool operator==(const KVRect& other) const;

    void Offset(long dx, long dy);
    void Offset(const KVPoint& by) { Offset(by.x, by.y); }
    // Left and top move in, right and bottom too.
    void Deflate(long dx, long dy);

    bool Contains(const KVPoint& point) const;
    // The other rectangle lies inside this one or on its edges.
    bool Contains(const KVRect& other) const;
    // Both share some area; an empty rectangle overlaps nothing.
    bool Overlaps(const KVRect& other) const;

    void Union(const KVRect& a, const KVRect& b);
    void UnionWith(const KVRect& other);
    // This rectangle becomes the common part of a and b; 0, and empty, when they have none.
    int Intersect(const KVRect& a, const KVRect& b);
    int IntersectWith(const KVRect& other);

    KVPoint TopLeft() const { return {left, top}; }
    KVPoint TopRight() const { return {right, top}; }
    KVPoint BottomLeft() const { return {left, bottom}; }
    KVPoint BottomRight() const { return {right, bottom}; }

    long left, top, right, bottom;
};

KVRect operator+(const KVRect& rect, const KVPoint& by);

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVPoint& point);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVPoint& point);
KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRect& rect);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRect& rect);
