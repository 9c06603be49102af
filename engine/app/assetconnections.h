#pragma once
// Connects the asset cache and the loader to the libraries above them: the
// texture, animation, sound, Lua and 3D makers that LoadAsset picks by
// extension, and the renderer's frame mutex and device state.

namespace KS50 {

// Called once at start-up, before the first load.
void ConnectAssetHooks();

} // namespace KS50
