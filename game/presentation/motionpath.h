#pragma once
// A list of integer points joined by a natural cubic spline, with the length
// of each segment measured along the curve. Arcs of three points are the only
// shape the game builds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MotionPathPoint {
    int32_t x = 0, y = 0;
    // Of the segment that starts at this point; 0 for the last point.
    float length = 0.0f;
};

struct MotionPath {
    std::vector<MotionPathPoint> points;
    int32_t count = 0;
    std::string name;
    // The sum of the segment lengths.
    float length = 0.0f;
};

// The three-point path from (x0, y0) to (x1, y1) through their midpoint moved
// bulge pixels along the unit direction (ux, uy) turned to (−uy, ux). Equal end
// points give a path of length 0.
std::unique_ptr<MotionPath> MakeArcPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                        float bulge);
