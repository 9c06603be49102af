#pragma once
// A column of windows spread over a rectangle's height and centred across
// its width (the game menu's buttons).

#include <cstdint>
#include <vector>

class TMyWindow;

class TWindowColumn {
public:
    // The first window touches the top, the gaps between them are equal (and
    // negative when the windows are taller than the rectangle).
    void Arrange();

    int32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<TMyWindow*> windows; // not owned
};
