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

// A rectangle of pixels, both ends inclusive, in the coordinates of the
// window or image it belongs to: for an X window `top` is the upper edge,
// for a GL read-back (origin at the bottom left) it is the lower one.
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

inline std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "[" << b.left << ".." << b.right << "] x [" << b.top << ".." << b.bottom << "]";
}
