#include "tests/engine/app/platformfixture.h"

#include "engine/app/platform.h"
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

void PlatformFixture::TearDown() {
    KS50::TPlatform::Destroy();
}

bool PlatformFixture::Send(const platform::Message& message) {
    bool handled = false;
    data->WindowProc(message, handled);
    return handled;
}
