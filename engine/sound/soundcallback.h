#pragma once
// Receives finished-sound notifications on the main thread. A receiver is
// attached to instances with TSoundInstance::SetCallBack; its destruction
// detaches it everywhere, so no call reaches a destroyed receiver.

#include <cstdint>

#include "engine/sound/soundref.h"

namespace KS50 {

class TSoundCallBack {
public:
    // Kinds of OnSoundEvent.
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kMarker = 1;

    TSoundCallBack() = default;
    virtual ~TSoundCallBack();
    TSoundCallBack(const TSoundCallBack&) = delete;
    TSoundCallBack& operator=(const TSoundCallBack&) = delete;

    virtual void OnSoundEvent(const TSoundInstanceRef& instance, int32_t kind) = 0;
    virtual void OnSoundDone(const TSoundInstanceRef& instance);
    virtual void OnSoundMarker(const TSoundInstanceRef& instance);
};

} // namespace KS50
