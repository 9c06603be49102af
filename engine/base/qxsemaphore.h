#pragma once
// A counting semaphore for pending work: one Release per queued item, one
// Acquire per item taken.

#include "platform/os/semaphore.h"

namespace KS50 {

class TQxSemaphore {
public:
    TQxSemaphore() = default;
    virtual ~TQxSemaphore() = default;
    TQxSemaphore(const TQxSemaphore&) = delete;
    TQxSemaphore& operator=(const TQxSemaphore&) = delete;

    // Adds one to the count.
    void Release();
    // Waits without time-out and takes one. A failed wait is logged and the
    // caller carries on as if it had been woken.
    void Acquire();

private:
    platform::Semaphore m_semaphore;
};

} // namespace KS50
