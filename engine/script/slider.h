#pragma once
// A horizontal or vertical slider, made by the "Slider" window type: a rail
// drawn from three images (two caps and a stretched middle) and a draggable
// thumb image, with a value from 0 to 1 reported to the dialog through
// messages.

#include <cstdint>

#include "engine/render/texture.h"
#include "engine/script/window.h"

namespace KS50 {

class TImage;

class TSlider : public TWindow {
public:
    // The thumb is made here and becomes a child once it has its images.
    TSlider();
    ~TSlider() override;

    // The creator of the "Slider" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TSlider"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TSlider::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // The window's keys first, then, once, the slider's own.
    void Init(TWindowStyle& style) override;
    // The rail pieces; the thumb draws itself as a child.
    void Draw() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    // Clamped to 0..1; unless silent, a value-changed message goes from the
    // parent up to the dialog script.
    void SetValue(float value, bool silent);
    float GetValue() const { return m_value; }
    bool IsHorizontal() const { return m_horizontal; }
    TImage* GetThumb() const { return m_thumb; }
    void SetRail(const TTextureRef& top, const TTextureRef& middle, const TTextureRef& bottom);
    void SetThumbImages(const TTextureRef& normal, const TTextureRef& rollover);
    // The thickness across the rail from the rail images and the thumb; the
    // length stays.
    void ComputeSize();
    void UpdateThumbPosition();

private:
    bool IsOnThumb(const TPoint& point) const;
    bool IsOnSlider(const TPoint& point) const;
    void ShowThumb(const TTextureRef& image);
    void AdoptThumb();
    // Dispatched from the parent up, as the window manager dispatches.
    void Deliver(int32_t type);
    // One rail piece along the rail from `offset`; answers its length.
    int32_t DrawPiece(const TTextureRef& image, int32_t offset, int32_t length);

    bool m_dragging = false;
    bool m_initialised = false;
    TImage* m_thumb;
    TTextureRef m_thumbNormal, m_thumbRollover;
    TTextureRef m_railTop, m_railMiddle, m_railBottom;
    float m_value = 0.0f;
    float m_scale = 1.0f;
    float m_railAlpha = 1.0f;
    int32_t m_thumbOffset = 0;
    int32_t m_thickness = 0;
    TPoint m_grab;
    bool m_horizontal = false;
};

} // namespace KS50
