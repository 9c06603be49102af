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
    if (!device) ReportSoundError(result);
    return device;
}
} // namespace

TSoundManagerData::TSoundManagerData() : TSoundManagerData(OpenDevice()) {}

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

void WarnNoSoundDevice() {
    // Once, not for every sound played: a machine without sound plays many.
    if (!g_warned.exchange(true))
        WriteLog("Warning: No DirectSound handle found. No sound device on system?");
}

} // namespace KS50
