#pragma once
// Quantities of the particle emitters as curves over normalised time: keys
// "x,y;x,y;..." joined by linear interpolation. Only the distances between
// neighbouring keys place them: the walk always starts at 0.

#include <string>
#include <vector>

#include "engine/base/color.h"

class ValueCurve {
public:
    // Replaces the keys with those of the text; a key missing a number reads 0.
    void Parse(const std::string& text);
    // 0 without keys; the one key's value with one. x is held at 1; past the
    // last segment the first key's value is given, as the walk leaves it.
    float Evaluate(float x) const;
    size_t KeyCount() const { return m_keys.size(); }

private:
    struct Key {
        float x = 0.0f, y = 0.0f;
    };
    void Rebuild();

    std::vector<Key> m_keys;
    std::vector<float> m_widths;
    std::vector<float> m_rises;
};

class ColorCurve {
public:
    // Keys "x,colour" with the colour decimal or after "0x"; a key without ","
    // is skipped.
    void Parse(const std::string& text);
    // Black with alpha 0 without keys; past the last key its colour. Red,
    // green and blue are interpolated, alpha is the earlier key's.
    KS50::TColor32 Evaluate(float x) const;
    size_t KeyCount() const { return m_keys.size(); }

private:
    struct Key {
        float x = 0.0f;
        KS50::TColor32 color;
    };

    std::vector<Key> m_keys;
    std::vector<float> m_widths;
};
