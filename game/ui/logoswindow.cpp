/*
 * Lists the numbered splash pictures at construction, then runs a per-picture state machine from
 * Update once the window has drawn: NotStarted, FadingIn, Showing, FadingOut, then Gap. Next
 * either loads the following picture or, past the last one, unloads it and replaces the screen
 * with the main menu. AdvanceState, Next and OnMouseDown share m_index and m_state. A press sets
 * m_index to the list size, so the following Next goes straight to the menu. With no splash files
 * at all, the first Next opens the menu at once.
 */
#include "game/ui/logoswindow.h"

#include "engine/app/platform.h"
#include "engine/app/startupstages.h"
#include "engine/base/format.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mywindowmanager.h"

namespace {

constexpr int kShadowFader = 1;
constexpr float kShowTime = 2.0f;
constexpr float kFadeTime = 1.0f;
constexpr float kGapTime = 0.5f;
constexpr float kSkipFadePerAlpha = 0.5f;
constexpr int32_t kCentreX = 512, kCentreY = 384;

// "branding/splash<n>.jpg", else ".png"; empty when neither exists.
std::string SplashName(int n) {
    for (const char* pattern : {"branding/splash%d.jpg", "branding/splash%d.png"}) {
        const KS50::KString name = KS50::Format(pattern, n);
        if (KS50::FileExists(name)) return name.CStr();
    }
    return std::string();
}

} // namespace

TLogosWindow::TLogosWindow() : TClassicWindow(std::string(), false) {
    SetGeometry(0, 0, kScreenWidth, kScreenHeight);
    for (int n = 1;; ++n) {
        std::string name = SplashName(n);
        if (name.empty()) break;
        m_splashes.push_back({std::move(name), kShowTime});
    }
}

bool TLogosWindow::Update(float dt) {
    TClassicWindow::Update(dt);
    if (m_started) AdvanceState(dt);
    return false;
}

void TLogosWindow::AdvanceState(float dt) {
    if (m_state == NotStarted) Next();
    // A true return from the picture's Update during a fade is taken as that fade having ended,
    // and the wait timer restarts.
    if (m_picture.Update(dt) && (m_state == FadingIn || m_state == FadingOut)) {
        m_state = m_state == FadingIn ? Showing : Gap;
        m_elapsed = 0.0f;
    }
    if (m_state == Showing) {
        m_elapsed += dt;
        // Every splash gets kShowTime from the constructor, so each one stays 2 s after fading in.
        if (m_splashes[size_t(m_index)].showTime <= m_elapsed) {
            m_picture.Fade(1.0f, 0.0f, kFadeTime);
            m_state = FadingOut;
        }
    } else if (m_state == Gap) {
        m_elapsed += dt;
        const bool last = m_index == int32_t(m_splashes.size()) - 1;
        // The last picture skips the gap: Next runs on the frame it enters Gap and opens the menu.
        if (m_elapsed >= kGapTime || last) Next();
    }
}

void TLogosWindow::DrawSelf() {
    // Nothing advances before this first draw, because Update checks m_started.
    m_started = true;
    m_picture.Draw(1.0f);
    if (!m_pictureShown && m_picture.alpha > 0.0f && m_picture.GetWidth() > 0) {
        m_pictureShown = true;
        KS50::LogStartupStage("first splash picture drawn");
    }
}

void TLogosWindow::OnMouseDown(int x, int y, int button) {
    TClassicWindow::OnMouseDown(x, y, button);
    if (m_state != FadingIn && m_state != Showing) return;
    const float a = m_picture.alpha;
    // The fade-out takes time in proportion to the current alpha: at alpha 1 it lasts 0.5 s, at
    // alpha 0.4 it lasts 0.2 s.
    m_picture.Fade(a, 0.0f, a * kSkipFadePerAlpha);
    m_state = FadingOut;
    // Past the last index, so the Next after this fade and gap passes the list end and requests
    // the menu.
    m_index = int32_t(m_splashes.size());
}

void TLogosWindow::Next() {
    // Once the menu has been requested, later calls do nothing, so only one TMainMenu is created.
    if (m_index == kMenuRequested) return;
    ++m_index;
    if (m_index < int32_t(m_splashes.size())) {
        m_picture.Load(m_splashes[size_t(m_index)].texture);
        m_picture.SetPosition(kCentreX, kCentreY, true);
        m_picture.Fade(0.0f, 1.0f, kFadeTime);
        m_state = FadingIn;
        return;
    }
    m_index = kMenuRequested;
    m_picture.Unload();
    TMyWindowManager::Instance()->ShowScreen(new TMainMenu(), true, kShadowFader);
}

bool HasSplashScreens() {
    return KS50::FileExists("branding/splash1.jpg") || KS50::FileExists("branding/splash1.png");
}
