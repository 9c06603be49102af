#pragma once
// The background loader. For now only its running flag, its two mutexes and
// the pause and resume the renderer uses while there is no device; the queue
// and the loader thread come later.

#include "engine/base/mutex.h"

namespace KS50 {

class TLoader {
public:
    TLoader();
    ~TLoader();
    TLoader(const TLoader&) = delete;
    TLoader& operator=(const TLoader&) = delete;

    // The loader, or null while none exists.
    static TLoader* Instance();

    // Stops the loader before its next load: clears the running flag and keeps
    // the work mutex until Resume.
    void Pause();
    void Resume();
    bool IsRunning() const { return m_running; }

private:
    bool m_running = true;
    TMutex m_queueMutex;
    TMutex m_workMutex;
};

} // namespace KS50
