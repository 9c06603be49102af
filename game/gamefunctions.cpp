#include "gamefunctions.h"

#include "engine/render/renderer.h"

void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color) {
    if (y < 1) return;
    KS50::TRenderer::Instance()->FillRect(KS50::TRect{x, y, x + width, y + height}, color,
                                          KS50::TTextureRef());
}

void DrawRectFrame(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color) {
    FillRect(x, y, width, 1, color);
    FillRect(x, y + height - 1, width, 1, color);
    FillRect(x, y, 1, height, color);
    FillRect(x + width - 1, y, 1, height, color);
}

int32_t VariantColumn(int32_t gameType) {
    switch (gameType) {
    case 4:
        return 1;
    case 19:
        return 2;
    case 20:
        return 3;
    case 22:
        return 4;
    case 23:
        return 5;
    case 21:
        return 6;
    default:
        return 0;
    }
}
