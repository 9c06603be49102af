#pragma once
// A window's animation: a timed task on its dialog's clock and task list that
// calls the window's Animate. The window only points at it.

#include <memory>

#include "engine/script/animtask.h"

namespace KS50 {

class TWindow;

class TWindowAnim : public TAnimTask {
public:
    TWindowAnim(TWindow* window, std::shared_ptr<TClock> clock);
    // Clears the window's pointer to it.
    ~TWindowAnim() override;

    // The window's Animate; false once the window is gone.
    bool Animate() override;
    // Called by the window's destructor.
    void ForgetWindow() { m_window = nullptr; }

private:
    TWindow* m_window;
};

} // namespace KS50
