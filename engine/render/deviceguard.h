#pragma once
// Serialises texture work on any thread with drawing: holds the renderer's
// frame mutex for its scope (when a renderer exists), and tells a load that
// the loader is aborting for a device change to keep off the device.

#include <optional>

#include "engine/base/mutex.h"

namespace KS50 {

class TDeviceGuard {
public:
    TDeviceGuard();
    TDeviceGuard(const TDeviceGuard&) = delete;
    TDeviceGuard& operator=(const TDeviceGuard&) = delete;

    // False on the loader thread while its current load is being aborted.
    bool CanUseDevice() const;

private:
    std::optional<TMutexLock> m_lock;
};

// The renderer's frame mutex; null while there is no renderer.
TMutex* GetFrameMutex();

} // namespace KS50
