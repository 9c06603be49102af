/*
 * A model that owns its mesh entries and its transform. Each public accessor loads the model first
 * while its state is still not loaded. Draw swaps the renderer's world matrix and draws each mesh
 * with its entry's effect or a shared default. SaveToMessage writes the name, the transform and
 * the entries into a Model message.
 */
#include "modelimpl.h"

#include "engine/core/messageconversions.h"
#include "engine/core/model.pb.h"
#include "engine/render/effect3d.h"
#include "engine/render/renderer.h"

namespace KS50 {

TModelImpl::TModelImpl(const KString& name, const TQxList<TModelMeshData>& entries,
                       const TMat4& transform)
    : TModel(name), m_transform(transform) {
    m_entries.Append(entries);
}

TClassId TModelImpl::ClassId() {
    static const char token = 0;
    return &token;
}

TMat4 TModelImpl::GetTransform() {
    LoadIfNotLoaded();
    return m_transform;
}

void TModelImpl::Draw(TQxList<TModelMeshData>& entries, TQxList<TAnimationTrackRef>&,
                      const TMat4& world) {
    LoadIfNotLoaded();
    TRenderer* renderer = TRenderer::Instance();
    // The caller's world matrix is saved and put back at the end, so drawing a model leaves the
    // renderer as it found it; the tracks are not read here.
    TMat4 saved;
    renderer->GetWorldMatrix(saved);
    renderer->SetWorldMatrix(world);
    for (auto it = entries.Begin(); it != entries.End(); ++it) {
        // The effect is set before each mesh because entries can differ; EffectFor never returns
        // an empty effect.
        renderer->SetEffect(EffectFor(*it));
        it->mesh->Draw();
    }
    renderer->SetWorldMatrix(saved);
}

TQxList<TModelMeshData>& TModelImpl::GetMeshData() {
    LoadIfNotLoaded();
    return m_entries;
}

TModelMeshData* TModelImpl::FindMeshData(const KString& name) {
    LoadIfNotLoaded();
    for (auto it = m_entries.Begin(); it != m_entries.End(); ++it)
        if (it->mesh->GetName() == name) return &*it;
    return nullptr;
}

void TModelImpl::SaveToMessage(KsProtoBuf::Model& message) const {
    message.set_name(GetName().CStr());
    ToMessage(m_transform, *message.mutable_transform());
    for (auto it = m_entries.Begin(); it != m_entries.End(); ++it) {
        const TModelMeshData& entry = *it;
        KsProtoBuf::Model::MeshData* data = message.add_meshes();
        // Only the mesh's name is written, not its data; the attachment is stored in the label
        // field.
        data->set_mesh(entry.mesh->GetName().CStr());
        data->set_flag(entry.flag);
        data->set_label(entry.attachment.CStr());
        // An entry without an effect writes no effect field, so the shared default is never saved.
        if (entry.effect) entry.effect->Save(*data->mutable_effect());
    }
}

void TModelImpl::LoadIfNotLoaded() {
    // Loads only from the not-loaded state; loaded and failed models are left as they are.
    if (GetLoadState() == kAssetNotLoaded) LoadNow();
}

namespace {

// A white material, so that a mesh without an effect shows the scene's lights.
TEffectRef MakeDefaultEffect() {
    const auto effect = std::make_shared<T3dEffect>();
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    effect->SetMaterial(TMaterial{white, white, TColor(), TColor(), 0.0f});
    return effect;
}

} // namespace

TEffectRef TModelImpl::EffectFor(const TModelMeshData& entry) {
    // The static is built on first use and then shared by every model and entry that has no effect
    // of its own.
    static const TEffectRef shared = MakeDefaultEffect();
    return entry.effect ? entry.effect : shared;
}

} // namespace KS50
