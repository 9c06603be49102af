#include "game/ui/uiinfoholder.h"

#include "game/standincalls.h"

TUIInfoHolder InterfaceInfo;

void TUIInfoHolder::LoadFile(const KS50::KString& path) {
    NoteStandInCall("TUIInfoHolder::LoadFile", path);
}
