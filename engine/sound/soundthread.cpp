#include "engine/sound/soundthread.h"

#include <chrono>
#include <thread>

#include "engine/sound/soundmanager.h"

namespace KS50 {

namespace {
// Well inside the time one half of a voice's buffer plays (about 1.5 s).
constexpr std::chrono::milliseconds kPassInterval{30};
} // namespace

TSoundThread::~TSoundThread() {
    Stop();
}

void TSoundThread::Run(const std::atomic<bool>* stopFlag) {
    while (!stopFlag->load()) {
        std::this_thread::sleep_for(kPassInterval);
        if (stopFlag->load()) break;
        m_manager->Update();
    }
}

} // namespace KS50
