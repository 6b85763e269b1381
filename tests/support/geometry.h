// The tests' geometry, one type for each idea: a point or direction in three
// dimensions, a point on screen, and a box of pixels.
#pragma once

#include <cmath>
#include <ostream>

// A scene point or direction in scene units, or a window position with its
// depth (0..1) as z, as gluProject gives it.
struct Vec3 {
    double x, y, z;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3 operator-(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3 operator*(const Vec3& v, double s)
{
    return {v.x * s, v.y * s, v.z * s};
}

inline double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline Vec3 normalise(const Vec3& v)
{
    const double n = std::sqrt(dot(v, v));
    return {v.x / n, v.y / n, v.z / n};
}

inline std::ostream& operator<<(std::ostream& os, const Vec3& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// A window position in pixels, in the window's own coordinates.
struct ScreenPoint {
    double x, y;
};

// The tests' one rectangle: pixels in window coordinates, origin at the top
// left of the window (or of the screen, for a window's place on it), x to the
// right, y down, both ends inclusive, so `top` is always the upper edge. X
// counts this way; GL counts rows from the bottom, and the two places that
// take pixels or positions from GL (gl_readback.h, camera.h) turn them round.
struct Box {
    int left, top, right, bottom;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline int centre_x(const Box& b)
{
    return (b.left + b.right) / 2;
}

inline int centre_y(const Box& b)
{
    return (b.top + b.bottom) / 2;
}

// The box of `width` x `height` pixels whose upper left pixel is (x, y), as X
// gives a window's place.
constexpr Box box_at(int x, int y, int width, int height)
{
    return {x, y, x + width - 1, y + height - 1};
}

inline bool operator==(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Both ways at once: the pixel ranges and X's WIDTHxHEIGHT+X+Y.
inline std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "[" << b.left << ".." << b.right << "] x [" << b.top << ".." << b.bottom << "] ("
              << b.width() << "x" << b.height() << "+" << b.left << "+" << b.top << ")";
}
