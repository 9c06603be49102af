/*
 * SetUp captures the log in a temporary folder and installs the recording device before the
 * renderer is created; TearDown undoes both in reverse order.
 */
#include "renderfixture.h"

#include "engine/base/log.h"

void RenderFixture::SetUp() {
    KS50::OpenLog(logs.Path().c_str());
    platform::gpu::InstallDevice(&device);
    renderer = KS50::TRenderer::Instance();
    impl = renderer->GetImpl();
}

void RenderFixture::TearDown() {
    KS50::TRenderer::Destroy();
    platform::gpu::InstallDevice(nullptr);
    KS50::OpenLog(nullptr);
}

std::string RenderFixture::Log() const {
    return logs.Read("logfile.txt");
}

int RenderFixture::CountInLog(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
    // Each search resumes one character after the last match, so overlapping matches count: "aa"
    // occurs twice in "aaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}
