#include "engine/base/timer.h"

#include "platform/os/timer.h"

namespace KS50 {

uint32_t GetTimer() {
    return platform::GetMilliseconds();
}

} // namespace KS50
