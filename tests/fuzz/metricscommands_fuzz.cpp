// Plays arbitrary lines "name<TAB>value" as game-state messages to the
// preview-build handler; a line starting with "+" advances the clock by a minute.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/prevuehandler.h"
#include "platform/os/timer.h"
#include "tests/support/tempfolder.h"

namespace {

const testsupport::TempFolder& DataFolder() {
    static const testsupport::TempFolder folder;
    return folder;
}

void Play(KS50::TPrevueHandler& handler, platform::FakeTimer& timer, const std::string& line) {
    if (!line.empty() && line[0] == '+') {
        timer.Advance(60000);
        return;
    }
    const size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    const std::string value = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    if (name.rfind("query ", 0) == 0)
        handler.Query(name.c_str() + 6, value.c_str());
    else
        handler.OnMessage(name.c_str(), value.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::FakeTimer timer(1000);
    {
        auto handler = std::make_unique<KS50::TPrevueHandler>();
        handler->OnMessage("userdatadir", DataFolder().Path().c_str());
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            Play(*handler, timer, text.substr(start, end - start));
            start = end + 1;
        }
        handler->Shutdown();
    }
    // The metrics file grows with every run; start each from nothing.
    std::remove((DataFolder() / "metrics.txt").c_str());
    std::remove((DataFolder() / "time.dat").c_str());
    return 0;
}
