#pragma once

// A point or displacement in design units (y grows upward). The board model has no platform,
// so it carries its own two-float point; the game layer converts it to the platform's vector.
struct BoardPoint {
    float x = 0;
    float y = 0;

    BoardPoint() = default;
    BoardPoint(float px, float py) : x(px), y(py) {}

    BoardPoint operator+(const BoardPoint& o) const { return {x + o.x, y + o.y}; }
    BoardPoint operator-(const BoardPoint& o) const { return {x - o.x, y - o.y}; }
    bool operator==(const BoardPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const BoardPoint& o) const { return !(*this == o); }
};
