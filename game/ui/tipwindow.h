#pragma once
// A tip: a small window with a text from the text table and an arrow that
// points at something on the screen. Pushed as a screen of its own over the
// current one; any of its buttons marks the tip seen and closes it.

#include <cstdint>
#include <string>

#include "engine/base/matrix.h"
#include "game/objects/staticimage.h"
#include "game/ui/classicwindow.h"
#include "game/ui/mywindowlistener.h"

class TMyButton;
class TSimpleTextImage;

class TipWindow : public TClassicWindow, public TMyWindowListener {
public:
    static constexpr int32_t kWindowId = 1024;
    static constexpr int32_t kArrowGap = 80;

    // Loads "ui/tip.xml" and the arrow; arrow, sound and hit test on.
    explicit TipWindow(const std::string& textKey);

    // Shown time counts; closed once a result is set.
    bool Update(float dt) override;
    // The arrow under the window, so that the window covers its root.
    void DrawSelf() override;
    // Only while hit-testable; left and top edges inclusive.
    bool HitTest(int x, int y) override;
    // The children follow the window's hit-testable flag.
    bool AcceptsHit(TMyWindow*, int, int) override { return m_hitTestable; }
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;

    void SetTextKey(const std::string& key);
    // Places the window beside the point (x, y) the tip is about, the arrow
    // pointing at it from the side facing the screen's middle; centred on the
    // point without an arrow. Plays "tipwindow" with the sound flag.
    void PlaceAt(int32_t x, int32_t y);
    // Sets the tip's seen flag in the current progress record; numbers
    // without a flag have none to set.
    void MarkSeen();
    // For a tip without a button: the window becomes as tall as its text with
    // the room the description gives above the text also below it, never
    // taller than its picture, which is then drawn with its middle squeezed
    // so that its corners and rim keep their shape. Place it afterwards.
    void FitToText();

    TSimpleTextImage* m_textLabel = nullptr;
    TMyButton* m_okButton = nullptr;
    int32_t m_tip = 0;
    float m_shownSeconds = 0.0f;
    StaticImage m_arrow;
    // Mirroring writes -1 into it and nothing writes it back.
    KS50::TMat3 m_arrowTransform;
    int32_t m_arrowOffsetX = 0, m_arrowOffsetY = 0;
    int32_t m_arrowGap = kArrowGap;
    bool m_arrowShown = true;
    bool m_sound = true;
    bool m_hitTestable = true;

private:
    // The window's top-left corner and the arrow's offset for the point.
    void PlaceWithArrow(int32_t x, int32_t y, int32_t& left, int32_t& top);
    // The picture at the window's height: its top and bottom bands as they
    // are, the rows between squeezed to fit.
    void DrawPictureSqueezed();
};

// The text key of a tip number; empty for a number without a tip.
std::string GetTipKey(int32_t tip);
