#pragma once
// A horizontal slider: a track picture and a thumb picture, with a value from
// 0 to 1 along the track between two margins. A press on the thumb grabs it,
// a press elsewhere moves it there; dragging from any press moves it and
// tells the listener of each change.

#include <cstdint>

#include "game/objects/staticimage.h"
#include "game/ui/mywindow.h"

class TBaseSliderListener;
class TUIBaseSlider;

class TBaseSlider : public TMyWindow {
public:
    explicit TBaseSlider(TMyWindowContainer* parent = nullptr) : TMyWindow(parent) {}
    // A slider set up from a "slider" record; its size is the track picture's.
    static TBaseSlider* Create(const TUIBaseSlider& record, TMyWindowContainer* parent);

    void DrawSelf() override;
    // None of the mouse handlers runs the widget defaults (sounds, listener).
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseDrag(int x, int y, int buttons) override;
    // Tells the value, then the release.
    void OnMouseUp(int x, int y, int button) override;
    // Shows "drag" over the thumb.
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;

    // Clamped to 0..1; the listener is not told.
    virtual void SetValue(float v);

    void SetSliderListener(TBaseSliderListener* listener) { m_sliderListener = listener; }
    // Whether a point (local x) lies on the thumb picture.
    bool IsOnThumb(int lx);

    TBaseSliderListener* m_sliderListener = nullptr;
    float m_value = 0.0f;
    int32_t m_trackYOffset = 0, m_margin = 0, m_thumbYOffset = 0;
    StaticImage m_track, m_thumb;
    bool m_dragging = false;

private:
    // The thumb's centre along the track, from the margin.
    int ThumbCentre();
    // The value at a local x, unclamped; the current value when the track
    // leaves no room between the margins.
    float ValueAt(int lx);
};
