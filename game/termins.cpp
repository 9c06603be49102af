/*
 * Loading and destroying only report their call through NoteStandInCall, and each lookup returns a
 * lower-cased copy of its key, so "Menu_Title" reads as "menu_title".
 */
#include "game/termins.h"

#include "game/standincalls.h"

void TTermins::Load(const KS50::KString& path) {
    NoteStandInCall("TTermins::Load", path);
}

KS50::KString TTermins::Get(const KS50::KString& key) {
    KS50::KString lower(key);
    lower.ToLower();
    return lower;
}

void TTermins::Destroy() {
    NoteStandInCall("TTermins::Destroy");
}
