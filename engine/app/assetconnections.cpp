/*
 * Fills one TAssetHooks with callbacks and hands it to SetAssetHooks, so the asset layer reaches
 * textures, animations, sounds, scripts and container files only through these functions. Each
 * lambda forwards the name to its class's Get or Load with fixed extra arguments. The three
 * helpers below answer container member lookups, report the renderer's frame mutex and tell
 * whether a device is present.
 */
#include "assetconnections.h"

#include "engine/assets/assethooks.h"
#include "engine/core/containerfile.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/texture.h"
#include "engine/script/scriptcode.h"
#include "engine/sound/sound.h"

namespace KS50 {

namespace {

// An empty reference for a null asset or for one that is not a container, so the cast below only
// ever sees containers.
TAssetRef FindContainerMember(const TAssetRef& asset, const KString& member) {
    if (!asset || !asset->IsA(TContainerFile::ClassId())) return TAssetRef();
    return static_cast<TContainerFile&>(*asset).FindMember(member);
}

// Null before the renderer data exists, in which case there is no frame lock to hand out.
TMutex* FrameMutex() {
    TRendererData* data = TRendererData::Instance();
    return data ? &data->frameMutex : nullptr;
}

// Both a missing renderer and a "gfxnull" option of exactly "1" count as having no device.
bool NoDevice() {
    const TRendererImpl* impl = TRendererImpl::Instance();
    return !impl || impl->GetOption("gfxnull") == KString("1");
}

} // namespace

void ConnectAssetHooks() {
    TAssetHooks hooks;
    hooks.texture = [](const KString& name) { return TTexture::Get(name); };
    hooks.animatedTexture = [](const KString& name) { return TAnimatedTexture::Get(name, false); };
    hooks.sound = [](const KString& name) { return TSound::Get(name, false); };
    hooks.scriptCode = [](const KString& name) {
        return TScriptCode::Load(name, KString(), nullptr);
    };
    hooks.containerFile = [](const KString& name) { return TContainerFile::Load(name, false); };
    hooks.findMember = &FindContainerMember;
    hooks.frameMutex = &FrameMutex;
    hooks.noDevice = &NoDevice;
    SetAssetHooks(std::move(hooks));
}

} // namespace KS50
