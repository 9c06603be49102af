#pragma once
// The game's sound layer on a loopback device in a folder of its own: fixture
// Oggs written under "assets/", frames rendered by hand in fixed steps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/presentation/alsoundmanager.h"
#include "platform/audio/alcontext.h"
#include "platform/audio/output.h"
#include "platform/os/currentfolder.h"
#include "tests/support/oggwriter.h"
#include "tests/support/tempfolder.h"

namespace soundtest {

constexpr int kRate = 44100;

// The decoded samples of an Ogg file, interleaved; empty when it does not open.
std::vector<int16_t> Decode(const std::string& path, int* channels = nullptr);

// Root mean square of one channel of interleaved stereo output.
double Rms(const std::vector<float>& stereo, size_t fromFrame, size_t frames);

class SoundFixture : public testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::GetCurrentFolder();
        platform::SetCurrentFolder(m_folder.Path());
        TAlSoundManager::FreeInstance(); // one that an earlier test made on the real device
        platform::audio::RequestLoopback(kRate);
        KS50::OpenLog(m_folder.Path().c_str());
        ASSERT_NE(TAlSoundManager::Instance()->Context(), nullptr);
    }
    void TearDown() override {
        TAlSoundManager::FreeInstance();
        platform::audio::RequestLoopback(0);
        KS50::OpenLog(nullptr);
        platform::SetCurrentFolder(m_previous);
    }

    // A tone of the length under "assets/<name>.ogg".
    void WriteTone(const std::string& name, double seconds, int channels = 1) {
        m_folder.Write(
            "assets/" + name + ".ogg",
            testsupport::EncodeOgg(testsupport::MakeTone(440.0, seconds, channels, kRate), channels,
                                   kRate));
    }
    std::string AssetPath(const std::string& name) const {
        return m_folder / ("assets/" + name + ".ogg");
    }
    // The next seconds of output, stereo.
    std::vector<float> Render(double seconds) {
        std::vector<float> out(static_cast<size_t>(std::lround(seconds * kRate)) * 2);
        EXPECT_TRUE(TAlSoundManager::Instance()->Context()->Render(
            out.data(), static_cast<int32_t>(out.size() / 2)));
        return out;
    }
    // Steps of dt: the step's update, then the step's sound appended to `out`.
    template <typename Update>
    void Run(int steps, double dt, Update update, std::vector<float>& out) {
        for (int n = 0; n < steps; ++n) {
            update(static_cast<float>(dt));
            const std::vector<float> part = Render(dt);
            out.insert(out.end(), part.begin(), part.end());
        }
    }
    std::string Log() const { return m_folder.Read("logfile.txt"); }

    testsupport::TempFolder m_folder;
    std::string m_previous;
};

// Windows of 10 ms whose level is above a whisper.
int LoudWindows(const std::vector<float>& stereo);

} // namespace soundtest
