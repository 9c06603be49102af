#include "game/presentation/fonttable.h"

#include "game/standincalls.h"

void TFontTable::Load(const KS50::KString& path) {
    NoteStandInCall("TFontTable::Load", path);
}

void TFontTable::Destroy() {
    NoteStandInCall("TFontTable::Destroy");
}
