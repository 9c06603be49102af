#include "tests/engine/app/platformfixture.h"

#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "platform/frame/framelayer.h"
#include "platform/frame/message.h"
#include "tests/support/gldriver.h"

std::vector<KS50::TPlatformEvent> PlatformFixture::events;
bool PlatformFixture::answer = true;

bool PlatformFixture::Record(KS50::TPlatformEvent* event) {
    events.push_back(*event);
    return answer;
}

void PlatformFixture::SetUp() {
    testsupport::KeepGlDriverLoaded();
    events.clear();
    answer = true;
    KS50::RecordStartupPaths();
    data = new KS50::TPlatformData("", 0, true);
    data->m_event = &Record;
    new KS50::TPlatform(data);
}

// The device goes with the engine's own callbacks in place, as in the program,
// so that no renderer state of this device reaches the next test of the process.
void PlatformFixture::TearDown() {
    platform::FrameLayer::Get().SetCallbacks(KS50::FrameCallbacksFor(*data));
    KS50::TPlatform::Destroy();
    platform::FrameLayer::Get().SetCallbacks({});
}

bool PlatformFixture::Send(const platform::Message& message) {
    bool handled = false;
    data->WindowProc(message, handled);
    return handled;
}
