// The sound thread's work: 16 looping voices streaming Ogg files, refilled by
// the manager's passes. A loopback device stands in for the sound card, so
// that one second of sound plays as fast as it is mixed. The counter
// "core_share" is the CPU time of the manager's passes per second of sound,
// as a share of one core; the mixing itself (OpenAL's work) is left out.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assetmanager.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"
#include "platform/audio/device.h"
#include "tests/support/oggwriter.h"
#include "tests/support/tempfolder.h"

namespace {

constexpr int kVoices = 16;
constexpr int kRate = 44100;
constexpr int kPassMilliseconds = 30;
constexpr int kPassFrames = kRate * kPassMilliseconds / 1000;
constexpr int kPassesPerSecond = 1000 / kPassMilliseconds;

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void BM_SoundThread16StreamingVoices(benchmark::State& state) {
    const testsupport::TempFolder folder;
    KS50::RegisterOggDataSource();
    KS50::TAssetManager assets;
    platform::audio::Result result = platform::audio::kOk;
    auto device = platform::audio::Device::OpenLoopback(kRate, &result);
    if (!device) {
        state.SkipWithError("no loopback device");
        return;
    }
    platform::audio::Device* loopback = device.get();
    KS50::TSoundManager manager(std::move(device));

    std::vector<KS50::TSoundInstanceRef> voices;
    for (int i = 0; i < kVoices; ++i) {
        const std::string name = "voice" + std::to_string(i) + ".ogg";
        folder.Write(name, testsupport::EncodeOgg(
                               testsupport::MakeTone(220.0 + 40 * i, 8.0, 2, kRate), 2, kRate));
        const KS50::TSoundRef sound = KS50::TSound::Get(("::" + (folder / name)).c_str(), true);
        voices.push_back(sound->Play(true, 0.0f));
        voices.back()->SetVolume(0.05f);
    }

    std::vector<float> mix(kPassFrames * 2);
    double soundSeconds = 0.0;
    double renderCpu = 0.0;
    const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        for (int pass = 0; pass < kPassesPerSecond; ++pass) {
            const double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            loopback->Render(mix.data(), kPassFrames);
            renderCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
            manager.Update();
        }
        soundSeconds += kPassesPerSecond * kPassMilliseconds / 1000.0;
    }
    // Every pass, by this thread or the manager's own, less the mixing.
    const double passCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - renderCpu;
    state.counters["core_share"] = passCpu / soundSeconds;
    for (const KS50::TSoundInstanceRef& voice : voices)
        voice->Stop(0.0f);
}
BENCHMARK(BM_SoundThread16StreamingVoices)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
