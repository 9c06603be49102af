/*
 * Runs the shadow fader as a small state machine. Start raises the picture's alpha over half the
 * fade time. Update reverses the tween at full cover and tells the listener the middle has been
 * reached. It then waits out the pause, if any, before going idle and reporting the end.
 */
#include "game/ui/fader.h"

#include "game/ui/classicwindow.h"

namespace {
constexpr const char* kShadowPicture = "textures/gui/sh1";
} // namespace

TFaderShadow::TFaderShadow() {
    m_tween.Set(0.0f);
    m_image.Load(kShadowPicture);
}

void TFaderShadow::Update(float dt) {
    switch (m_state) {
    case Covering:
        if (!m_tween.Advance(dt)) return;
        m_state = Uncovering;
        // The reverse runs from the cover's end value back to its start over the same duration.
        m_tween.Start(m_tween.end, m_tween.start, m_tween.duration, true);
        if (m_listener) m_listener->OnFaderMiddle(this);
        return;
    case Uncovering:
        if (!m_tween.Advance(dt)) return;
        // A zero pause ends at once, without entering Pausing.
        if (m_pauseTime == 0.0f) return End();
        m_countdown = m_pauseTime;
        m_state = Pausing;
        return;
    case Pausing:
        m_countdown -= dt;
        if (m_countdown > 0.0f) return;
        m_countdown = 0.0f;
        return End();
    default:
        return;
    }
}

// The picture may be smaller than the screen: it is stretched over it.
void TFaderShadow::Draw() {
    m_image.alpha = m_tween.value;
    m_image.StretchTo(TClassicWindow::kScreenWidth, TClassicWindow::kScreenHeight);
    m_image.Draw(1.0f);
}

void TFaderShadow::Start() {
    // With a fade time of 1, each half takes 0.5 s.
    m_tween.StartInt(0, 1, m_fadeTime * 0.5f, true);
    m_countdown = 0.0f;
    m_state = Covering;
    if (m_listener) m_listener->OnFaderStart(this);
}

void TFaderShadow::LoadImage() {
    m_image.Unload();
    m_image.Load(kShadowPicture);
}

void TFaderShadow::End() {
    m_state = Idle;
    if (m_listener) m_listener->OnFaderEnd(this);
}
