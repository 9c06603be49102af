#pragma once
// The sound manager's hold on the process's one sound device. Without a device
// the engine plays silently; that is no error.

#include <memory>

namespace platform::audio {
class Device;
}

namespace KS50 {

class TSoundManagerData {
public:
    // Opens the default device; a failure is logged once and leaves none.
    TSoundManagerData();
    // Takes the given device (a loopback device in tests), or none for null.
    explicit TSoundManagerData(std::unique_ptr<platform::audio::Device> device);
    ~TSoundManagerData();
    TSoundManagerData(const TSoundManagerData&) = delete;
    TSoundManagerData& operator=(const TSoundManagerData&) = delete;

private:
    std::unique_ptr<platform::audio::Device> m_device;
};

// The device while a holder has one, else null.
platform::audio::Device* GetDirectSound();
// Logs "Warning: No DirectSound handle found. No sound device on system?"
// once for each holder without a device.
void WarnNoSoundDevice();

} // namespace KS50
