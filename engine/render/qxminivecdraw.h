#pragma once
// The software rasteriser of vector shapes (glyph outlines above all): it
// scan-converts filled outlines and round-capped strokes with 4x4
// sub-sampling into coverage spans, and sends each span to the device as a
// coloured line or blends it into a locked texture. Shapes are cached as span
// lists, so a shape drawn again at the same phase, scale and style is
// replayed without scan conversion.
//
// Shape command stream (16-bit values little-endian, signed; coordinates in
// 1/128 of a shape unit): 1 new group; 2 s, 3 s left and right fill style;
// 4 x y move; 5 x y line; 6 cx cy x y quadratic curve; 7 r g b define the
// next colour slot; 8 end.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/color.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

namespace KS50 {

class TQxMiniVecDraw {
public:
    static constexpr int32_t kLayers = 4;
    static constexpr int32_t kPaletteSize = 32;
    static constexpr int32_t kFullBatch = 256, kSmallBatch = 64;

    // The drawer, made (and calibrated) on first use.
    static TQxMiniVecDraw* Instance();
    // Null when none has been made.
    static TQxMiniVecDraw* Existing();
    // Deletes the drawer; the next Instance makes a new one.
    static void Destroy();

    TQxMiniVecDraw();
    virtual ~TQxMiniVecDraw();
    TQxMiniVecDraw(const TQxMiniVecDraw&) = delete;
    TQxMiniVecDraw& operator=(const TQxMiniVecDraw&) = delete;

    // Sets the origin in pixels. Without a target, spans draw as untextured
    // lines on the current render state; a new target ends the previous one
    // and is locked (cleared first when m_clearTarget is set). Always true.
    bool BeginDraw(float x, float y, const TTextureRef& target);
    // The slot's palette row: entry k is the colour at k+1 of 16 coverage.
    void SetColor(int32_t slot, const TColor& color, float alpha);
    // Draws a command stream of at most `length` bytes at (x, y) quarter
    // pixels from the origin; the walk never reads past `length`.
    void DrawShape(const uint8_t* commands, int32_t length, int32_t x, int32_t y);
    // Sends pending lines; unlocks a target texture and tells the windows.
    void EndDraw();
    // Finds the sub-pixel offsets at which the device's lines light exactly
    // the pixels of a span; falls back to fixed offsets and smaller batches.
    void CalibrateText();

    // Shape transform and blending, set before drawing.
    float m_xScale = 1.0f, m_yScale = 1.0f;
    std::array<float, 2> m_strokeRadius = {0.0f, 0.0f}; // pixels; 0 = no stroke
    bool m_italic = false;
    float m_cos = 1.0f, m_sin = 0.0f;
    bool m_replace = false;         // target pixels take the span's colour and alpha
    bool m_accumulateAlpha = false; // target alpha adds up
    bool m_clearTarget = false;

    int32_t GetBatchSize() const { return m_batchSize; }
    bool IsEnabled() const { return m_enabled; }
    // Start-x, end-x and y offsets added to every span line.
    std::array<float, 3> GetOffsets() const { return {m_startOffset, m_endOffset, m_yOffset}; }
    // How many shapes were scan-converted rather than replayed.
    int64_t GetConversionCount() const { return m_conversions; }

private:
    // An edge from its first sub-scanline to before its last, x at the
    // current one.
    struct Edge {
        float x = 0.0f, slope = 0.0f;
        int32_t firstRow = 0, endRow = 0;
        int32_t next = -1; // next edge of the same bucket
        int8_t direction = 1;
        uint8_t group = 0, fill = 0;
    };
    // Positions relative to the shape's origin; level 255 ends a shape.
    struct Span {
        int16_t x0 = 0, x1 = 0, y = 0;
        uint8_t level = 0, layer = 0;
    };
    // Compared byte for byte: every byte is a field.
    struct CacheKey {
        uint64_t stream = 0;
        uint8_t phaseX = 0, phaseY = 0, italic = 0, reserved = 0;
        float xScale = 0.0f, yScale = 0.0f, radius0 = 0.0f, radius1 = 0.0f;
        float cosine = 0.0f, sine = 0.0f;
        uint32_t reserved2 = 0;
    };
    struct CacheEntry {
        CacheKey key;
        int32_t firstSpan = 0;
    };
    // The stream being drawn and where.
    struct Shape {
        const uint8_t* commands = nullptr;
        int32_t length = 0;
        int32_t pixelX = 0, pixelY = 0; // shape origin in pixels, origin included
    };

    // Scanning (qxminivecscan.cpp).
    bool Interpret(const Shape& shape);
    void AddPiece(const Shape& shape, float x0, float y0, float x1, float y1);
    void AddStroke(float x0, float y0, float x1, float y1, int32_t style);
    bool AddEdge(float x0, float y0, float x1, float y1, int32_t group, int32_t fill);
    void ScanConvert(const Shape& shape);
    void AdvanceActiveEdges(int32_t row);
    void CoverRow(int32_t row);
    void AddRun(int32_t layer, int32_t a, int32_t b);
    void EmitCells(const Shape& shape, int32_t row);
    void OutputSpan(const Shape& shape, const Span& span);
    void ResetEdges();
    void SizeBuckets();

    // Output (qxminivecdraw.cpp).
    CacheEntry* FindCached(const CacheKey& key);
    void ReplaySpans(int32_t first, int32_t pixelX, int32_t pixelY);
    void RecordSpan(const Span& span);
    void EmitSpan(int32_t x0, int32_t x1, int32_t y, TColor32 color);
    void AddLine(float x0, float x1, float y, TColor32 color);
    void WriteTargetSpan(int32_t x0, int32_t x1, int32_t y, TColor32 color);
    void Flush();

    // Calibration (qxminiveccalibrate.cpp).
    void DrawCalibrationPattern(const TTextureRef& target);
    void DrawCalibrationSpan(int32_t first, int32_t last, int32_t row);
    int32_t ReadCalibration(const TTextureRef& target, bool debug);

    // Vertex batch.
    std::vector<TScreenVertex> m_vertices;
    int32_t m_batchSize = kFullBatch;
    int32_t m_pending = 0;

    // Palettes: a row per layer, and the row of each colour slot.
    std::array<std::array<TColor32, kPaletteSize>, kLayers> m_palette{};
    std::array<uint8_t, 256> m_slotRow{};
    std::array<std::array<TColor32, 4>, 256> m_endColors{};

    // Edge store and buckets of edges by first sub-scanline.
    std::vector<Edge> m_edges;
    int32_t m_edgeCount = 0;
    bool m_edgeOverflow = false;
    std::vector<int32_t> m_buckets;
    int32_t m_lowBucket = 0, m_highBucket = -1, m_lastRow = 0;
    std::vector<int32_t> m_active;

    // Coverage cells: one per pixel around the shape's origin, per layer.
    std::array<std::vector<int8_t>, kLayers> m_cells;
    std::array<int32_t, kLayers> m_lowCell{}, m_highCell{};
    std::array<bool, kLayers> m_layerChanged{};
    int32_t m_shapePhaseX = 0, m_shapePhaseY = 0;
    int32_t m_groupBase = 0, m_colorCount = 0, m_fillGroup = 2;
    int32_t m_fillLeft = 0, m_fillRight = 0;

    // Origin and its quarter-pixel phases.
    int32_t m_originX = 0, m_originY = 0, m_phaseX = 0, m_phaseY = 0;
    float m_startOffset = 0.25f, m_endOffset = 0.25f, m_yOffset = 0.25f;

    // Span cache.
    std::vector<std::unique_ptr<Span[]>> m_spanBlocks;
    int32_t m_spanEnd = 0;
    bool m_recording = false;
    std::vector<std::vector<CacheEntry>> m_cacheBuckets;
    int64_t m_conversions = 0;

    // Target texture.
    TTextureRef m_target;
    TColor32* m_pixels = nullptr;
    int32_t m_pitch = 0;
    bool m_enabled = false;
};

} // namespace KS50
