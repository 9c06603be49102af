#pragma once
// The engine's text window: marked-up text laid out in the window's box.
// Links in the text press the buttons of the same dialog that they name.

#include <memory>

#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "engine/script/window.h"

namespace KS50 {

class TTextGraphic;

class TText : public TWindow {
public:
    // With `flag4` the window carries flag 4.
    explicit TText(bool flag4);

    // The creator of the "Text" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TText"; }
    bool IsA(TWindowCreator id) const override { return id == &TText::ClassId || TWindow::IsA(id); }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    ~TText() override;
    // Font, label, flags and rotation from the description; a window of
    // width or height 0 gets no text and logs why.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    // Scrolls so that the last lines show, scaled by x.
    void SetScale(float x, float y) override;
    // True when the press went down on a link.
    bool OnMouseDown(const TPoint& point) override;
    // Releasing over the pressed link presses the dialog's button of that name.
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    // Nothing without a text graphic.
    virtual void SetLabel(const KString& label);
    // The text's markup; empty without a text graphic.
    virtual KString GetLabel();

    void SetRotation(float degrees, int32_t x, int32_t y);

protected:
    TTextGraphic* GetGraphic() const { return m_graphic.get(); }
    const KString& GetFontName() const { return m_fontName; }

private:
    struct TTextSettings;
    void CreateGraphic(const TTextSettings& settings);

    std::unique_ptr<TTextGraphic> m_graphic;
    float m_textScale = 1.0f;
    float m_drawFactor = 1.0f;
    float m_scrollBias = 0.5f;
    KString m_pressedLink;
    KString m_fontName;
};

} // namespace KS50
