#pragma once
// A horizontal bar over a frame picture: a left cap, a middle cut to the
// fill and a right cap that moves with the fill. The owner sets the value and
// the maximum directly; the value is not clamped.

#include <cstdint>
#include <string>

#include "game/objects/staticimage.h"
#include "game/ui/mywindow.h"

class TProgressBar : public TMyWindow {
public:
    explicit TProgressBar(TMyWindowContainer* parent = nullptr) : TMyWindow(parent) {}

    // Every part at alpha 1: the widget's alpha is not applied.
    void DrawSelf() override;

    void SetBarImage(const std::string& name) { m_bar.Load(name); }
    void SetFrameImage(const std::string& name) { m_frame.Load(name); }
    // Cuts the bar picture into two equal caps round a middle of the width,
    // and keeps the frame's offset from the bar.
    void Setup(int middleWidth, int frameOffsetX, int frameOffsetY);

    struct Part {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };

    Part m_leftCap, m_rightCap, m_middle;
    float m_value = 0.0f;
    float m_maximum = 1.0f;
    StaticImage m_bar, m_frame;
    int32_t m_frameOffsetX = 0, m_frameOffsetY = 0;

private:
    void DrawPart(const Part& part, int x, int y, int width);
};
