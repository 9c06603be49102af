#pragma once
// One picture, drawn unscaled at the top-left corner or fitted into the
// widget's rectangle keeping its proportions, with a cursor of its own while
// hovered.

#include <cstdint>
#include <string>

#include "game/objects/staticimage.h"
#include "game/ui/mywindow.h"

class TUIMyImage;

class TMyImage : public TMyWindow {
public:
    static constexpr int kDrawFit = 1;

    explicit TMyImage(TMyWindowContainer* parent = nullptr) : TMyWindow(parent) {}
    // An image widget set up from an "image" record; a width or height of 0
    // takes the picture's.
    static TMyImage* Create(const TUIMyImage& record, TMyWindowContainer* parent);

    int GetKind() override { return 7; }
    void DrawSelf() override;
    // With the hand-cursor flag, asks for the hover cursor.
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    StaticImage m_picture;
    int32_t m_drawMode = 0;
    // Where a fitted picture sits in the rectangle; set on every draw.
    int32_t m_fitOffsetX = 0, m_fitOffsetY = 0;
    std::string m_hoverCursor;

private:
    // The scale that fits the picture, with the offsets that centre it.
    float Fit();
};
