/*
 * Runs a window's Animate as a clock-driven task; destroying the task calls the window's
 * ForgetAnim.
 */
#include "windowanim.h"

#include "engine/script/window.h"

namespace KS50 {

TWindowAnim::TWindowAnim(TWindow* window, std::shared_ptr<TClock> clock)
    : TAnimTask(std::move(clock)), m_window(window) {}

TWindowAnim::~TWindowAnim() {
    if (m_window) m_window->ForgetAnim();
}

bool TWindowAnim::Animate() {
    return m_window && m_window->Animate();
}

} // namespace KS50
