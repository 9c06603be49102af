#pragma once
// Marked-up text laid out in a box. For now it keeps its text and draws nothing.

#include <cstdint>
#include <memory>

#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "engine/render/texture.h"

namespace KS50 {

class TTextGraphic {
public:
    virtual ~TTextGraphic() = default;

    static std::unique_ptr<TTextGraphic> Create(const KString& text, int32_t boxWidth,
                                                int32_t boxHeight, int32_t flags,
                                                const KString& fontName, int32_t size,
                                                const TColor* color);
    void SetText(const KString& text) { m_text = text; }
    const KString& GetText() const { return m_text; }
    virtual void Draw(float x, float y, int32_t clipHeight, float scale, float alpha,
                      const TTextureRef& target);

private:
    KString m_text;
};

} // namespace KS50
