/*
 * Takes the frame mutex only while renderer data exists. CanUseDevice allows device work unless a
 * loader exists and reports that it should abort.
 */
#include "deviceguard.h"

#include "engine/assets/loader.h"
#include "engine/render/rendererdata.h"

namespace KS50 {

TDeviceGuard::TDeviceGuard() {
    if (TMutex* mutex = GetFrameMutex()) m_lock.emplace(mutex);
}

bool TDeviceGuard::CanUseDevice() const {
    const TLoader* loader = TLoader::Instance();
    return !loader || !loader->ShouldAbort();
}

TMutex* GetFrameMutex() {
    TRendererData* data = TRendererData::Instance();
    return data ? &data->frameMutex : nullptr;
}

} // namespace KS50
