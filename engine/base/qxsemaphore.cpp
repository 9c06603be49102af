/*
 * Forwards both calls to the platform semaphore; a nonzero wait result is logged with its error
 * text and otherwise ignored.
 */
#include "engine/base/qxsemaphore.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "platform/os/errortext.h"

namespace KS50 {

void TQxSemaphore::Release() {
    m_semaphore.Post();
}

void TQxSemaphore::Acquire() {
    const int error = m_semaphore.Wait();
    if (error == 0) return;
    WriteLog(Format("Acquire error # %d: %s", error, platform::ErrorText(error).c_str()));
}

} // namespace KS50
