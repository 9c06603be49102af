// The inking pass: the mesh itself is not drawn; its silhouette is, as
// triangles in viewport pixels.
#include "engine/render/effect3d.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/silhouette.h"

namespace KS50 {

namespace {

constexpr char kInkingEffectToken = 0;
constexpr int32_t kTriangleList = 4;

// The three transforms of the renderer, kept and set back.
struct TTransforms {
    TMat4 world, view, projection;

    void Read(const TRenderer& renderer) {
        renderer.GetWorldMatrix(world);
        renderer.GetViewMatrix(view);
        renderer.GetProjectionMatrix(projection);
    }
    void Set(TRenderer& renderer) const {
        renderer.SetWorldMatrix(world);
        renderer.SetViewMatrix(view);
        renderer.SetProjectionMatrix(projection);
    }
};

// Identity world and view, and a projection in which one unit is one pixel
// of the viewport, with y growing downwards.
TTransforms PixelTransforms(const TRenderer& renderer) {
    const TRect viewport = renderer.GetViewport();
    TTransforms pixels;
    pixels.projection.SetOrthoOffCenter(0.0f, static_cast<float>(viewport.Width()),
                                        static_cast<float>(viewport.Height()), 0.0f, 0.0f, 1.0f);
    return pixels;
}

} // namespace

TClassId TInkingEffect::ClassId() {
    return &kInkingEffectToken;
}

TEffectRef TInkingEffect::Create() {
    return std::make_shared<TInkingEffect>();
}

bool TInkingEffect::IsA(TClassId id) const {
    return id == ClassId() || T3dEffect::IsA(id);
}

TEffectRef TInkingEffect::Clone() const {
    return TEffectRef(new TInkingEffect(*this));
}

bool TInkingEffect::Apply(TRendererImpl& impl, TRendererData& data) {
    SetMaterial(TMaterial{m_inkColor, m_inkColor, m_inkColor, m_inkColor, 0.0f});
    SetAmbientColor(m_inkColor);
    SetUseAmbientColor(true);
    T3dEffect::Apply(impl, data);
    impl.SetShadeMode(kShadeFlat);
    impl.SetCullMode(kCullNone);
    return false;
}

void TInkingEffect::PostDraw(TRendererData& data, int32_t, const TVertexArray& array,
                             const uint16_t* indices, int32_t count) {
    if (array.GetKind() != TVertexArray::kNormal) return;
    TSilhouette silhouette(m_inkWidth, m_inkColor);
    int32_t strokeCount = 0;
    T2dVertex* strokes = silhouette.FindEdges(static_cast<const TNormalVertex*>(array.GetData()),
                                              array.GetCount(), indices, count, strokeCount);
    if (!strokes || strokeCount == 0) return;
    TRenderer& renderer = *TRenderer::Instance();
    TTransforms kept;
    kept.Read(renderer);
    PixelTransforms(renderer).Set(renderer);
    data.drawCache->Add(kTriangleList, TVertexArray(strokes, strokeCount));
    // Setting the first matrix back sends the outline while the pixel
    // transforms are still in force.
    kept.Set(renderer);
}

} // namespace KS50
