/*
 * Default dispatch for sound notifications: the done and marker hooks forward to OnSoundEvent with
 * their kind, and destruction unregisters the receiver from the sound manager.
 */
#include "engine/sound/soundcallback.h"

#include "engine/sound/soundmanager.h"

namespace KS50 {

TSoundCallBack::~TSoundCallBack() {
    if (TSoundManager* manager = TSoundManager::Instance()) manager->RemoveCallBack(this);
}

void TSoundCallBack::OnSoundDone(const TSoundInstanceRef& instance) {
    OnSoundEvent(instance, kDone);
}

void TSoundCallBack::OnSoundMarker(const TSoundInstanceRef& instance) {
    OnSoundEvent(instance, kMarker);
}

} // namespace KS50
