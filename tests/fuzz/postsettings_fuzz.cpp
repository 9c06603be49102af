// Feeds arbitrary bytes to the post-settings rule as "user:postsettings.xml".

#include <cstdint>
#include <string>

#include "engine/app/postmetrics.h"
#include "engine/files/fileregistry.h"
#include "tests/support/tempfolder.h"

namespace {

// One temporary folder per process, created on the first call and shared by every run.
const testsupport::TempFolder& UserFolder() {
    static const testsupport::TempFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const testsupport::TempFolder& folder = UserFolder();
    const char* path = folder.Path().c_str();
    // All three user folders point at it, so "user:postsettings.xml" resolves to the file written
    // next.
    KS50::SetUserFolders(path, path, path);
    folder.Write("postsettings.xml", std::string(reinterpret_cast<const char*>(data), size));
    // The result is discarded; the run only exercises reading the written file.
    KS50::IsPostMetricsDisabled();
    return 0;
}
