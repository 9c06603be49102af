// Scan conversion of one shape: commands to edges, edges to coverage cells
// sub-scanline by sub-scanline, cells to spans once per pixel row.

#include "qxminivecdraw.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace KS50 {

namespace {

// Keeps one cell per pixel column per layer, with column 1600 at the shape's pixel origin, so
// coverage reaches 1600 pixels to its left and 1599 to its right.
constexpr int32_t kCells = 3200, kCellOrigin = 1600;
constexpr int32_t kLowQuarter = -kCellOrigin * 4, kHighQuarter = (kCells - kCellOrigin) * 4 - 1;
// Buckets are quarter-pixel rows, half above the shape origin and half below. At the cap that is
// 65536 sub-rows, or 16384 pixel rows, each way.
constexpr int32_t kInitialBuckets = 4096,
                  kMaxBuckets = 1 << 17; // rows stay within a span's 16 bits
constexpr int32_t kStrokeSlot = 255;     // stroke group g covers slot 255 - g
constexpr float kUnit = 128.0f;
// Operand bytes of commands 0 to 8; 0 is no command.
constexpr int32_t kOperandBytes[9] = {0, 0, 1, 1, 4, 4, 8, 3, 0};
constexpr int32_t kCommandEnd = 8;

float ReadCoordinate(const uint8_t* p) {
    // Reads little-endian signed 16 bits: bytes 0x80, 0xFF give -128, which is -1.0 shape units.
    return static_cast<int16_t>(p[0] | p[1] << 8) / kUnit;
}

int32_t RoundQuarter(float x) {
    return static_cast<int32_t>(std::lround(x));
}

// Half-circle cap points at 90, 45 or 30 degree steps, as cosine and sine
// about the cap's start, for 3, 5 and 7 points.
struct CapTable {
    int32_t count;
    float cosine[7], sine[7];
};

CapTable MakeCap(int32_t count) {
    CapTable table{count, {}, {}};
    for (int32_t k = 0; k < count; ++k) {
        // Points are spaced evenly from 0 to 180 degrees, so three points give 0, 90 and 180.
        const double angle = 3.141592653589793 * k / (count - 1);
        table.cosine[k] = static_cast<float>(std::cos(angle));
        table.sine[k] = static_cast<float>(std::sin(angle));
    }
    return table;
}

const CapTable& CapFor(float radius) {
    static const CapTable small = MakeCap(3), medium = MakeCap(5), large = MakeCap(7);
    return radius <= 2.0f ? small : radius <= 4.0f ? medium : large;
}

} // namespace

void TQxMiniVecDraw::SizeBuckets() {
    const float scale = std::max(std::fabs(m_xScale), std::fabs(m_yScale));
    // The bucket count needed grows with the larger scale: scale 5 needs 6144, and doubling from
    // 4096 gives 8192. The array never shrinks.
    const float needed = std::min((scale + 1.0f) * 1024.0f, static_cast<float>(kMaxBuckets));
    size_t size = std::max(m_buckets.size(), static_cast<size_t>(kInitialBuckets));
    while (static_cast<float>(size) < needed)
        size *= 2;
    if (size != m_buckets.size()) m_buckets.assign(size, -1);
    for (auto& cells : m_cells)
        if (cells.empty()) cells.assign(kCells + 2, 0);
}

void TQxMiniVecDraw::ResetEdges() {
    // Clears only the buckets the previous shape used, not the whole array.
    for (int32_t b = m_lowBucket; b <= m_highBucket; ++b)
        m_buckets[b] = -1;
    m_edgeCount = 0;
    m_edgeOverflow = false;
    m_lowBucket = INT_MAX;
    m_highBucket = -1;
    m_lastRow = INT_MIN;
}

bool TQxMiniVecDraw::Interpret(const Shape& shape) {
    ResetEdges();
    m_groupBase = 0, m_colorCount = 0, m_fillGroup = 2, m_fillLeft = 0, m_fillRight = 0;
    float penX = 0.0f, penY = 0.0f;
    const uint8_t* p = shape.commands;
    const uint8_t* const end = p + shape.length;
    while (p < end && !m_edgeOverflow) {
        const uint8_t command = *p++;
        // An unknown command or one cut short by the stream's end ends the shape.
        if (command < 1 || command >= kCommandEnd || end - p < kOperandBytes[command]) break;
        const uint8_t* o = p;
        p += kOperandBytes[command];
        switch (command) {
        case 1:
            // A new group offsets later style indices by the colours defined so far. Its fills go
            // into group 3, which ranks above group 2.
            m_groupBase = m_colorCount, m_fillGroup = 3, m_fillLeft = 0, m_fillRight = 0;
            break;
        case 2:
            // Style 0 means no fill. Other styles are relative to the group base and capped at
            // 255: base 3 with style 2 gives slot 5.
            m_fillLeft = o[0] ? std::min(o[0] + m_groupBase, 255) : 0;
            break;
        case 3:
            m_fillRight = o[0] ? std::min(o[0] + m_groupBase, 255) : 0;
            break;
        case 4:
            penX = ReadCoordinate(o), penY = ReadCoordinate(o + 2);
            break;
        case 5: {
            const float x = ReadCoordinate(o), y = ReadCoordinate(o + 2);
            AddPiece(shape, penX, penY, x, y);
            penX = x, penY = y;
            break;
        }
        case 6: {
            const float cx = ReadCoordinate(o), cy = ReadCoordinate(o + 2);
            const float ex = ReadCoordinate(o + 4), ey = ReadCoordinate(o + 6);
            // The curve becomes three straight pieces ending at t = 1/3, 2/3 and 1.
            for (int32_t k = 1; k <= 3; ++k) {
                const float t = k / 3.0f, u = 1.0f - t;
                const float x = u * u * penX + 2 * u * t * cx + t * t * ex;
                const float y = u * u * penY + 2 * u * t * cy + t * t * ey;
                AddPiece(shape, penX, penY, x, y);
                penX = x, penY = y;
            }
            break;
        }
        case 7:
            // Slots run from 1 to 253, and further definitions are ignored, which keeps 254 and
            // 255 for the strokes.
            if (m_colorCount < kStrokeSlot - 2) {
                ++m_colorCount;
                SetColor(m_colorCount, TColor(o[0] / 255.0f, o[1] / 255.0f, o[2] / 255.0f, 1.0f),
                         1.0f);
            }
            break;
        }
    }
    return !m_edgeOverflow;
}

void TQxMiniVecDraw::AddPiece(const Shape&, float x0, float y0, float x1, float y1) {
    // Adds stroke 0 and then stroke 1. A zero first radius stops the loop, so the second stroke is
    // drawn only with the first.
    for (int32_t style = 0; style < 2 && m_strokeRadius[style] != 0.0f; ++style)
        AddStroke(x0, y0, x1, y1, style);
    // The left style wins when both are set. The fill edge toggles its group's slot in CoverRow.
    const int32_t fill = m_fillLeft ? m_fillLeft : m_fillRight;
    if (fill) AddEdge(x0, y0, x1, y1, m_fillGroup, fill);
}

// A round-capped band about the piece: a half circle about each end on axes
// of the stroke radius, given in shape units per axis.
void TQxMiniVecDraw::AddStroke(float x0, float y0, float x1, float y1, int32_t style) {
    const float radius = m_strokeRadius[style];
    float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length piece takes the x axis as its direction, so a single point still gets a round
    // band.
    if (length > 0.0f)
        dx /= length, dy /= length;
    else
        dx = 1.0f, dy = 0.0f;
    // Converts the stroke radius from pixels to shape units: four quarter pixels per pixel,
    // divided by the axis scale, so radius 1.5 at scale 2 is 3 units. Italic and rotation are
    // applied later, so the band follows them.
    const float sx = 4.0f * radius / m_xScale, sy = 4.0f * radius / m_yScale;
    const float fx = dx * sx, fy = dy * sy;  // forward axis
    const float px = -dy * sx, py = dx * sy; // across, to the left
    const CapTable& cap = CapFor(radius);
    float points[14][2];
    for (int32_t k = 0; k < cap.count; ++k) {
        // About A from +across through backward to -across; about B the reverse turn.
        const float c = cap.cosine[k], s = cap.sine[k];
        // The start cap runs from +across through -forward to -across, and the end cap from
        // -across through +forward to +across, which makes one closed outline.
        points[k][0] = x0 + px * c - fx * s, points[k][1] = y0 + py * c - fy * s;
        points[cap.count + k][0] = x1 - px * c + fx * s;
        points[cap.count + k][1] = y1 - py * c + fy * s;
    }
    const int32_t count = 2 * cap.count;
    for (int32_t k = 0; k < count; ++k) {
        const float* a = points[k];
        const float* b = points[(k + 1) % count];
        AddEdge(a[0], a[1], b[0], b[1], style, 0);
    }
}

bool TQxMiniVecDraw::AddEdge(float x0, float y0, float x1, float y1, int32_t group, int32_t fill) {
    auto place = [this](float& x, float& y) {
        // Applies shear, then scale, then rotation, then the phase, so points end in quarter
        // pixels from the shape's pixel origin.
        if (m_italic) x -= y / 3.0f;
        x *= m_xScale, y *= m_yScale;
        if (m_sin != 0.0f) {
            const float rx = x * m_cos - y * m_sin;
            y = x * m_sin + y * m_cos, x = rx;
        }
        x += static_cast<float>(m_shapePhaseX), y += static_cast<float>(m_shapePhaseY);
    };
    place(x0, y0);
    place(x1, y1);
    int8_t direction = 1;
    if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1), direction = -1;
    const int32_t middle = static_cast<int32_t>(m_buckets.size() / 2);
    int32_t first = static_cast<int32_t>(std::floor(y0));
    int32_t last = std::min(static_cast<int32_t>(std::floor(y1)), middle);
    // Covers sub-rows from floor(y0) up to before floor(y1): y0 = 2.3 and y1 = 5.9 give rows 2 to
    // 4. Horizontal edges and edges wholly above the range are dropped.
    if (first >= last || last <= -middle) return true;
    const float slope = (x1 - x0) / (y1 - y0);
    float x = x0 + (static_cast<float>(first) + 0.5f - y0) * slope;
    // Rows above the bucket range are skipped by stepping x along the slope.
    if (first < -middle) x += static_cast<float>(-middle - first) * slope, first = -middle;
    // When the store is full it doubles, and the overflow flag makes Interpret stop and DrawShape
    // run the pass again.
    if (m_edgeCount == static_cast<int32_t>(m_edges.size())) {
        m_edges.resize(m_edges.size() * 2);
        m_edgeOverflow = true;
        return false;
    }
    const int32_t bucket = first + middle;
    Edge& edge = m_edges[m_edgeCount];
    edge = Edge{x,
                slope,
                first,
                last,
                m_buckets[bucket],
                direction,
                static_cast<uint8_t>(group),
                static_cast<uint8_t>(fill)};
    // Pushes the edge onto the front of its bucket's list; next holds the old head.
    m_buckets[bucket] = m_edgeCount++;
    m_lowBucket = std::min(m_lowBucket, bucket);
    m_highBucket = std::max(m_highBucket, bucket);
    m_lastRow = std::max(m_lastRow, last);
    return true;
}

void TQxMiniVecDraw::ScanConvert(const Shape& shape) {
    m_active.clear();
    if (m_highBucket < m_lowBucket) return;
    const int32_t middle = static_cast<int32_t>(m_buckets.size() / 2);
    for (int32_t row = m_lowBucket - middle; row < m_lastRow; ++row) {
        AdvanceActiveEdges(row);
        CoverRow(row);
        // Every fourth sub-row closes a pixel row: sub-rows 4 to 7 give row 1, and -4 to -1 give
        // row -1.
        if ((row & 3) == 3) EmitCells(shape, row >> 2);
    }
    // Emits the last partial pixel row. If that row was already emitted, no layer is marked and
    // nothing is output.
    EmitCells(shape, (m_lastRow - 1) >> 2);
}

void TQxMiniVecDraw::AdvanceActiveEdges(int32_t row) {
    size_t kept = 0;
    for (const int32_t index : m_active) {
        Edge& edge = m_edges[index];
        // An edge stays active for rows first to endRow - 1, and x steps one slope per row after
        // the row it was added in.
        if (edge.endRow <= row) continue;
        edge.x += edge.slope;
        m_active[kept++] = index;
    }
    m_active.resize(kept);
    auto byX = [this](int32_t a, int32_t b) { return m_edges[a].x < m_edges[b].x; };
    // Edges cross rarely, so the list is nearly sorted: an insertion pass.
    for (size_t i = 1; i < m_active.size(); ++i)
        for (size_t j = i; j > 0 && byX(m_active[j], m_active[j - 1]); --j)
            std::swap(m_active[j], m_active[j - 1]);
    const int32_t middle = static_cast<int32_t>(m_buckets.size() / 2);
    for (int32_t i = m_buckets[row + middle]; i >= 0; i = m_edges[i].next)
        m_active.insert(std::upper_bound(m_active.begin(), m_active.end(), i, byX), i);
}

void TQxMiniVecDraw::CoverRow(int32_t) {
    // Stroke groups count winding. Fill groups toggle: an edge sets its group's slot when the slot
    // is clear, and clears it otherwise.
    int32_t winding[2] = {0, 0};
    int32_t fills[2] = {0, 0};
    for (size_t k = 0; k < m_active.size(); ++k) {
        const Edge& edge = m_edges[m_active[k]];
        if (edge.group < 2)
            winding[edge.group] += edge.direction;
        else
            fills[edge.group - 2] = fills[edge.group - 2] ? 0 : edge.fill;
        if (k + 1 == m_active.size()) break;
        // The highest group that has a colour wins.
        const int32_t slot = fills[1]     ? fills[1]
                             : fills[0]   ? fills[0]
                             : winding[1] ? kStrokeSlot - 1
                             : winding[0] ? kStrokeSlot
                                          : -1;
        if (slot < 0) continue;
        // The run goes from this edge to the next, with the right end excluded: x = 5.4 and 13.6
        // give quarters 5 to 13.
        AddRun(m_slotRow[slot], RoundQuarter(edge.x), RoundQuarter(m_edges[m_active[k + 1]].x) - 1);
    }
}

// Adds quarter pixels a to b as differences: the running sum over the cells
// gives each pixel's covered quarters.
void TQxMiniVecDraw::AddRun(int32_t layer, int32_t a, int32_t b) {
    a = std::max(a, kLowQuarter);
    b = std::min(b, kHighQuarter);
    if (b < a) return;
    int8_t* cells = m_cells[layer].data();
    // Quarters 5 to 13 add +3 and +1 at pixels 1 and 2, then -2 and -2 at pixels 3 and 4. The
    // running sum gives 3, 4, 2 and 0 quarters, and four sub-rows reach 16.
    const int32_t first = (a - kLowQuarter) >> 2;
    cells[first] = static_cast<int8_t>(cells[first] + 4 - (a & 3));
    cells[first + 1] = static_cast<int8_t>(cells[first + 1] + (a & 3));
    const int32_t c = b + 1;
    const int32_t last = (c - kLowQuarter) >> 2;
    cells[last] = static_cast<int8_t>(cells[last] - (4 - (c & 3)));
    cells[last + 1] = static_cast<int8_t>(cells[last + 1] - (c & 3));
    if (!m_layerChanged[layer]) m_lowCell[layer] = INT_MAX, m_highCell[layer] = INT_MIN;
    m_lowCell[layer] = std::min(m_lowCell[layer], first);
    m_highCell[layer] = std::max(m_highCell[layer], last + 1);
    m_layerChanged[layer] = true;
}

void TQxMiniVecDraw::EmitCells(const Shape& shape, int32_t row) {
    for (int32_t layer = 0; layer < kLayers; ++layer) {
        if (!m_layerChanged[layer]) continue;
        int8_t* cells = m_cells[layer].data();
        int32_t sum = 0, level = -1, start = m_lowCell[layer];
        for (int32_t i = m_lowCell[layer]; i <= m_highCell[layer]; ++i) {
            sum += cells[i];
            cells[i] = 0;
            // Level is the covered sixteenths minus one, or -1 for none, matching palette entry k
            // = k+1 of 16. Overlapping runs clamp at 16.
            const int32_t now = std::clamp(sum, 0, 16) - 1;
            if (now == level) continue;
            // Uncovered stretches give no span. At the high cell every run has closed and the sum
            // is 0, so the last span is output inside the loop.
            if (level >= 0)
                OutputSpan(shape,
                           Span{static_cast<int16_t>(start - kCellOrigin),
                                static_cast<int16_t>(i - kCellOrigin), static_cast<int16_t>(row),
                                static_cast<uint8_t>(level), static_cast<uint8_t>(layer)});
            level = now, start = i;
        }
        m_layerChanged[layer] = false;
    }
}

} // namespace KS50
