// Calibration: which sub-pixel offsets make this device's lines light
// exactly the pixels of a span. Drivers differ in where a line starts and
// ends, so the drawer tries 128 offset combinations in a render target and
// reads back which ones drew two one-pixel spans where they belong.

#include "qxminivecdraw.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/render/platformscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"

namespace KS50 {

namespace {

constexpr int32_t kTargetWidth = 800, kTargetHeight = 512;
constexpr int32_t kCombinations = 128;
// More blank combinations than this mean the device drew hardly any line.
constexpr int32_t kMostBlank = 75;
constexpr float kFallbackStart = -0.75f, kFallbackEnd = -0.75f, kFallbackY = 0.25f;
// The offsets come in quarter pixels and may lie exactly on the edge of a
// pixel's diamond, where the device's rounding decides (Mesa lights the
// pixel before a span on one target size and not on another): found
// offsets move this far into the span.
constexpr float kInward = 1.0f / 64.0f;

float StartOffset(int32_t h) {
    return static_cast<float>((h >> 3) & 3) * 0.25f - 1.0f;
}
float EndOffset(int32_t h) {
    return static_cast<float>(h & 7) * 0.25f - 1.0f;
}
float YOffset(int32_t h) {
    return static_cast<float>(h / 32) * 0.25f;
}

bool IsLit(TColor32 pixel) {
    return (pixel.argb & 0xFFFFFFu) != 0;
}

} // namespace

void TQxMiniVecDraw::CalibrateText() {
    m_enabled = true;
    const TTextureRef target = TTexture::Create(kTargetWidth, kTargetHeight, true, 1);
    if (!target) {
        m_enabled = false;
        return;
    }
    DrawCalibrationPattern(target);
    const bool debug = GetSettingBool("debugtextcalibration");
    if (debug) WriteLog("TEXT CALIBRATION pass 1");
    const int32_t blank = ReadCalibration(target, debug);
    if (blank > kMostBlank && m_batchSize != kSmallBatch) {
        m_enabled = false;
        m_batchSize = kSmallBatch;
        CalibrateText();
        return;
    }
    TRenderer* renderer = TRenderer::Existing();
    TPlatformScreen* screen = TRendererImpl::GetPlatformScreen();
    if (renderer && screen)
        renderer->FillRect(screen->GetRootWindowRect(), TColor(0.0f, 0.0f, 0.0f, 0.0f),
                           TTextureRef());
}

void TQxMiniVecDraw::DrawCalibrationPattern(const TTextureRef& target) {
    TRenderer* renderer = TRenderer::Instance();
    if (!renderer->BeginRenderTarget(target)) return;
    renderer->FillRect(TRect{0, 0, kTargetWidth, 4}, TColor(0.0f, 0.0f, 0.0f, 1.0f), TTextureRef());
    const bool began = renderer->Begin2d();
    renderer->GetDefault2dEffect()->SetTexture(TTextureRef());
    SetColor(0, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    for (int32_t h = 0; h < kCombinations; ++h) {
        m_startOffset = StartOffset(h), m_endOffset = EndOffset(h), m_yOffset = YOffset(h);
        DrawCalibrationSpan(4 + 16 * h, 7 + 16 * h, 1);
        DrawCalibrationSpan(8 + 16 * h, 11 + 16 * h, 2);
    }
    Flush();
    if (began) renderer->End2d();
    renderer->EndRenderTarget();
}

// Quarter pixels first to last of a row, end pixels shaded by how much of
// them the span covers.
void TQxMiniVecDraw::DrawCalibrationSpan(int32_t first, int32_t last, int32_t row) {
    if (!m_enabled) return;
    const int32_t left = first >> 2, right = last >> 2;
    const float y = static_cast<float>(row) + m_yOffset;
    auto pixels = [&](int32_t from, int32_t to, TColor32 color) {
        AddLine(static_cast<float>(from) + m_startOffset, static_cast<float>(to) + m_endOffset, y,
                color);
    };
    if (left == right) {
        pixels(left, left + 1, m_endColors[0][last - first]);
        return;
    }
    pixels(left, left + 1, m_endColors[0][3 - (first & 3)]);
    if (right > left + 1) pixels(left + 1, right, m_palette[m_slotRow[0]][15]);
    pixels(right, right + 1, m_endColors[0][last & 3]);
}

// Keeps the best successful offsets, or the fallback ones; answers how many
// combinations drew nothing at all.
int32_t TQxMiniVecDraw::ReadCalibration(const TTextureRef& target, bool debug) {
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    m_startOffset = kFallbackStart, m_endOffset = kFallbackEnd, m_yOffset = kFallbackY;
    if (!target->LockRead(pixels, pitch)) return kCombinations;
    auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * pitch + x]; };
    int32_t blank = 0;
    uint64_t best = 0;
    bool found = false;
    for (int32_t h = 0; h < kCombinations; ++h) {
        const int32_t x = 1 + 4 * h;
        const TColor32 probe[8] = {at(x - 1, 1), at(x, 1),     at(x + 1, 1), at(x, 0),
                                   at(x, 2),     at(x + 1, 2), at(x + 2, 2), at(x + 1, 3)};
        if (debug)
            WriteLog(KString::Printf(
                "TEXT CALIBRATION PIXELS x1: %f x2: %f y: %f: %08x %08x %08x %08x %08x %08x %08x "
                "%08x",
                StartOffset(h), EndOffset(h), YOffset(h), probe[0].argb, probe[1].argb,
                probe[2].argb, probe[3].argb, probe[4].argb, probe[5].argb, probe[6].argb,
                probe[7].argb));
        int32_t lit = 0;
        for (const TColor32 pixel : probe)
            lit += IsLit(pixel);
        if (lit == 0) ++blank;
        if (lit != 2 || !IsLit(probe[1]) || !IsLit(probe[5])) continue;
        if (debug)
            WriteLog(KString::Printf("TEXT CALIBRATION SUCCESS: %f %f %f", StartOffset(h),
                                     EndOffset(h), YOffset(h)));
        const uint64_t sum = static_cast<uint64_t>(probe[1].argb) + probe[5].argb;
        if (found && sum <= best) continue;
        found = true, best = sum;
        m_startOffset = StartOffset(h) + kInward, m_endOffset = EndOffset(h) - kInward;
        m_yOffset = YOffset(h);
    }
    target->Unlock();
    return blank;
}

} // namespace KS50
