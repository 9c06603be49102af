#include "game/ui/gamecursors.h"

#include <memory>

#include "game/standincalls.h"

namespace {
std::unique_ptr<TGameCursors> g_instance;
} // namespace

TGameCursors* TGameCursors::Instance() {
    if (!g_instance) g_instance = std::make_unique<TGameCursors>();
    return g_instance.get();
}

void TGameCursors::FreeInstance() {
    g_instance.reset();
}

void LoadGameCursors(const KS50::KString& path) {
    NoteStandInCall("LoadGameCursors", path);
}
