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
// Logs "Sound: no sound device; playing silently" where a device of the
// engine's or the game's sound finds none to open; once for each holder, so
// that the game's sound does not say it again.
void ReportNoSoundDevice();
// Logs "Warning: No DirectSound handle found. No sound device on system?"
// once for each holder without a device, unless the missing device has
// been reported already.
void WarnNoSoundDevice();

} // namespace KS50
