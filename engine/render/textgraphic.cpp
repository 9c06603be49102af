#include "textgraphic.h"

namespace KS50 {

std::unique_ptr<TTextGraphic> TTextGraphic::Create(const KString& text, int32_t, int32_t, int32_t,
                                                   const KString&, int32_t, const TColor*) {
    auto graphic = std::make_unique<TTextGraphic>();
    graphic->SetText(text);
    return graphic;
}

void TTextGraphic::Draw(float, float, int32_t, float, float, const TTextureRef&) {}

} // namespace KS50
