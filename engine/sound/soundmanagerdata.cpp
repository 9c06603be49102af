#include "engine/sound/soundmanagerdata.h"

#include <atomic>

#include "engine/base/log.h"
#include "engine/sound/sounderror.h"
#include "platform/audio/device.h"

namespace KS50 {

namespace {
std::atomic<platform::audio::Device*> g_device{nullptr};
std::atomic<bool> g_warned{false};

std::unique_ptr<platform::audio::Device> OpenDevice() {
    platform::audio::Result result = platform::audio::kOk;
    std::unique_ptr<platform::audio::Device> device = platform::audio::Device::OpenDefault(&result);
    if (device) return device;
    if (result == platform::audio::kNoDevice)
        ReportNoSoundDevice();
    else
        ReportSoundError(result);
    return nullptr;
}

// One word about a missing device for each holder: a machine without sound
// plays many sounds, and the engine's sound and the game's each find it out.
void WarnOnce(const char* text) {
    if (!g_warned.exchange(true)) WriteLog(text);
}
} // namespace

// The holder without a device first, so that a failure to open is told
// after the previous holder's warnings have been forgotten.
TSoundManagerData::TSoundManagerData() : TSoundManagerData(nullptr) {
    m_device = OpenDevice();
    g_device = m_device.get();
}

TSoundManagerData::TSoundManagerData(std::unique_ptr<platform::audio::Device> device)
    : m_device(std::move(device)) {
    g_warned = false;
    g_device = m_device.get();
}

TSoundManagerData::~TSoundManagerData() {
    if (g_device == m_device.get()) g_device = nullptr;
}

platform::audio::Device* GetDirectSound() {
    return g_device;
}

void ReportNoSoundDevice() {
    WarnOnce("Sound: no sound device; playing silently");
}

void WarnNoSoundDevice() {
    WarnOnce("Warning: No DirectSound handle found. No sound device on system?");
}

} // namespace KS50
