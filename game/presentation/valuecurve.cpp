/*
 * Parses key strings into piecewise linear curves and evaluates them. Each Parse stores the keys
 * and the widths between neighbouring keys' x. Evaluate walks those widths from 0 with FindSegment
 * and interpolates inside the segment where the walk stops. ValueCurve also keeps rises, the y
 * differences, which Rebuild recomputes after each parse.
 */
#include "valuecurve.h"

#include <cstdint>
#include <cstdio>

#include "game/support/numbers.h"
#include "game/support/stringhelpers.h"

namespace {

// The segment the walk from 0 stops in, and the rest of x within it; -1 when
// x lies at or past the sum of the widths.
int FindSegment(const std::vector<float>& widths, float& a) {
    for (size_t i = 0; i < widths.size(); ++i) {
        // For example, widths 0.5 and 0.5 with `x` 0.7: 0.2 stays non-negative, then -0.3 is
        // negative, so segment 1 is chosen with a rest of 0.2.
        a -= widths[i];
        if (a < 0.0f) {
            a += widths[i];
            return static_cast<int>(i);
        }
    }
    return -1;
}

uint8_t Blend(uint8_t from, uint8_t to, float f) {
    // Only the low byte is kept, as the colour's setters do.
    const int32_t step = TruncateSaturated((static_cast<float>(to) - from) * f);
    // The cast keeps only the low byte; for example, from 200 to 100 at f 0.5 gives a step of -50
    // and a result of 150.
    return static_cast<uint8_t>(from + static_cast<uint32_t>(step));
}

} // namespace

void ValueCurve::Parse(const std::string& text) {
    m_keys.clear();
    std::vector<std::string> parts;
    SplitString(text.c_str(), ';', parts);
    for (const std::string& part : parts) {
        Key key;
        std::sscanf(part.c_str(), "%f,%f", &key.x, &key.y);
        m_keys.push_back(key);
    }
    Rebuild();
}

void ValueCurve::Rebuild() {
    m_widths.clear();
    m_rises.clear();
    // n keys give n - 1 widths and rises, and segment i runs from key i to key i + 1.
    for (size_t i = 1; i < m_keys.size(); ++i) {
        m_widths.push_back(m_keys[i].x - m_keys[i - 1].x);
        m_rises.push_back(m_keys[i].y - m_keys[i - 1].y);
    }
}

float ValueCurve::Evaluate(float x) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys[0].y;
    // Only values above 1 are clamped. A negative `x` lands in segment 0 with a negative rest,
    // which extends the first segment below its start.
    float a = x > 1.0f ? 1.0f : x;
    const int i = FindSegment(m_widths, a);
    if (i < 0) return m_keys[0].y;
    // For example, keys (0,0), (0.5,10) and (1,30) at `x` 0.7 pick segment 1, giving 10 + 20 * 0.2
    // / 0.5 = 18.
    return m_keys[i].y + m_rises[i] * (a / m_widths[i]);
}

void ColorCurve::Parse(const std::string& text) {
    m_keys.clear();
    m_widths.clear();
    std::vector<std::string> parts, fields;
    SplitString(text.c_str(), ';', parts);
    for (const std::string& part : parts) {
        // SplitString returns the number of fields, and a skipped part leaves no key and no width.
        if (SplitString(part.c_str(), ',', fields) < 2) continue;
        Key key;
        int32_t packed = 0;
        StrToFloatStrict(fields[0], key.x);
        StrToInt(fields[1], packed);
        key.color = KS50::TColor32(static_cast<uint32_t>(packed));
        // Each width is measured from the previous accepted key, so `m_widths` stays one shorter
        // than `m_keys`.
        if (!m_keys.empty()) m_widths.push_back(key.x - m_keys.back().x);
        m_keys.push_back(key);
    }
}

KS50::TColor32 ColorCurve::Evaluate(float x) const {
    if (m_keys.empty()) return KS50::TColor32();
    if (m_keys.size() == 1) return m_keys[0].color;
    float a = x;
    const int i = FindSegment(m_widths, a);
    if (i < 0) return m_keys.back().color;
    const float f = a / m_widths[i];
    const KS50::TColor32 from = m_keys[i].color, to = m_keys[i + 1].color;
    KS50::TColor32 result = from;
    result.SetRed(Blend(from.GetRed(), to.GetRed(), f));
    result.SetGreen(Blend(from.GetGreen(), to.GetGreen(), f));
    result.SetBlue(Blend(from.GetBlue(), to.GetBlue(), f));
    return result;
}
