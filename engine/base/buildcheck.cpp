// The smallest program of the engine: shows that the build links and runs.

#include <cstdio>

#include "engine/base/format.h"

int main() {
    const KS50::KString line = KS50::Format("engine base %s: %d%% of %1% ready", "built", 100);
    std::printf("%s\n", line.CStr());
    return 0;
}
