/*
 * Logs each start-up stage with the process age in milliseconds read from the platform timer.
 */
#include "startupstages.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "platform/os/timer.h"

namespace KS50 {

void LogStartupStage(const char* stage) {
    WriteLog(Format("Start-up: %s after %d ms", stage,
                    static_cast<int>(platform::GetProcessAgeMilliseconds())));
}

} // namespace KS50
