// Feeds arbitrary bytes to the Ogg data source as a sound file, streamed and
// from memory, and reads what it decodes: in order, then from a few places.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/sound/oggdatasource.h"
#include "tests/support/tempfolder.h"

namespace {

// Enough to decode well past the headers without spending the run on long sounds.
constexpr uint32_t kReadLimit = 1 << 20;

const testsupport::TempFolder& Folder() {
    static const testsupport::TempFolder folder;
    return folder;
}

void Decode(KS50::TOggDataSource& source) {
    std::vector<uint8_t> buffer(4096);
    const uint64_t size = source.GetSize();
    uint32_t position = 0;
    while (position < kReadLimit) {
        const uint32_t got = source.Read(buffer.data(), position, 4096);
        if (got > 4096) std::abort();
        if (got == 0) break;
        position += got;
    }
    for (uint64_t at : {size / 2, size - (size > 8 ? 8 : size), uint64_t{0}, size + 100})
        if (source.Read(buffer.data(), static_cast<uint32_t>(at), 4096) > 4096) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder().Write("fuzz.ogg", std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = Folder() / "fuzz.ogg";
    for (bool streamed : {true, false}) {
        KS50::TOggDataSource source;
        if (source.Open(KS50::KString("::") + path.c_str(), streamed)) Decode(source);
    }
    return 0;
}
