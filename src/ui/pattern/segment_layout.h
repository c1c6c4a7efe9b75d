// Where the pattern editor draws the segments of its four digits, and which
// segment a point of the window lies on. No widgets here.
//
// Every segment has a rectangle in window pixels. A bar is an elongated
// hexagon filling its rectangle, both ends pointed with 45-degree edges; the
// decimal point is a circle filling its square. The rectangles of
// neighbouring bars overlap at their corners, where the pointed ends of the
// two hexagons meet along a shared edge.
#pragma once

#include <algorithm>
#include <array>
#include <optional>

enum class SegmentShape { HorizontalBar, VerticalBar, Point };

struct SegmentRect {
    int left, top, width, height;
};

struct SegmentPlace {
    int n; // digit, 1 (leftmost) to 4
    int k; // segment, 0 to 7 (bit of the digit's byte)
    friend bool operator==(const SegmentPlace &, const SegmentPlace &) = default;
};

inline constexpr int segment_digit_step = 152; // pixels from one digit to the next

constexpr SegmentShape segment_shape(int k)
{
    switch (k) {
    case 0: case 3: case 6: return SegmentShape::HorizontalBar;
    case 7: return SegmentShape::Point;
    default: return SegmentShape::VerticalBar;
    }
}

// Rectangle of segment k of digit n in the editor window.
constexpr SegmentRect segment_rect(int n, int k)
{
    constexpr std::array<SegmentRect, 8> digit1 = {{
        {32, 40, 88, 16},   // 0 top
        {112, 48, 16, 88},  // 1 upper right
        {112, 136, 16, 88}, // 2 lower right
        {32, 216, 88, 16},  // 3 bottom
        {24, 136, 16, 88},  // 4 lower left
        {24, 48, 16, 88},   // 5 upper left
        {32, 128, 88, 16},  // 6 middle
        {136, 216, 20, 20}, // 7 decimal point
    }};
    SegmentRect r = digit1[static_cast<std::size_t>(k)];
    r.left += segment_digit_step * (n - 1);
    return r;
}

// Whether the point (x, y), relative to the top left corner of a shape's
// rectangle of size w x h, lies on the drawn shape (its edge included).
constexpr bool shape_contains(SegmentShape shape, double w, double h, double x, double y)
{
    if (x < 0 || y < 0 || x > w || y > h)
        return false;
    auto abs = [](double v) { return v < 0 ? -v : v; };
    switch (shape) {
    case SegmentShape::HorizontalBar:
        // At distance d from either end the bar spreads d to each side of its
        // centre line, at most half its thickness.
        return abs(y - h / 2) <= std::min({x, w - x, h / 2});
    case SegmentShape::VerticalBar:
        return abs(x - w / 2) <= std::min({y, h - y, w / 2});
    case SegmentShape::Point: {
        const double dx = x - w / 2, dy = y - h / 2, r = w / 2;
        return dx * dx + dy * dy <= r * r;
    }
    }
    return false;
}

// The segment whose drawn shape holds the window point (x, y), if any. On the
// edge shared by two bars the first of them in digit and bit order wins.
constexpr std::optional<SegmentPlace> segment_at(double x, double y)
{
    for (int n = 1; n <= 4; ++n)
        for (int k = 0; k < 8; ++k) {
            const SegmentRect r = segment_rect(n, k);
            if (shape_contains(segment_shape(k), r.width, r.height, x - r.left, y - r.top))
                return SegmentPlace{n, k};
        }
    return std::nullopt;
}
