/*
 * Gives the base, textured and 2D effects their class identity, copying and device state. Each
 * class's id is the address of its own token, and IsA checks that id before asking its base class,
 * so T2dEffect answers true for all three ids. Apply pushes the pass's fields into the renderer's
 * desired state. CheckChanged reads and clears the change flags along the next-pass chain.
 */
#include "effect.h"

#include "engine/render/rendererimpl.h"

namespace KS50 {

namespace {

constexpr int32_t kWrap = 1; // address mode

// One per class: its address is the class's identity.
constexpr char kEffectToken = 0, kBasicEffectToken = 0, k2dEffectToken = 0;

} // namespace

// ---- TEffect

TClassId TEffect::ClassId() {
    return &kEffectToken;
}

bool TEffect::IsA(TClassId id) const {
    // Only the exact id matches here: TEffect has no base effect class to ask.
    return id == ClassId();
}

TEffectRef TEffect::Clone() const {
    return TEffectRef(new TEffect(*this));
}

// Returning true puts the pass into the batch.
bool TEffect::Apply(TRendererImpl& impl, TRendererData&) {
    impl.SetBlendMode(m_blendMode);
    impl.SetColorWrite(m_colorWrite != 0);
    impl.SetAlphaWrite(m_alphaWrite != 0);
    impl.SetAlphaTestRef(m_alphaRef);
    impl.SetCullMode(m_cullMode);
    impl.SetDepthTest(m_depthTest != 0);
    impl.SetDepthWrite(m_depthWrite != 0);
    return true;
}

void TEffect::PostDraw(TRendererData&, int32_t, const TVertexArray&, const uint16_t*, int32_t) {}

// Stops at the first pass whose flag is set, so later flags survive. With passes A and B both
// changed: true (A cleared), true (B cleared), then false.
bool TEffect::CheckChanged() {
    if (m_changed) {
        m_changed = 0;
        return true;
    }
    return m_nextPass && m_nextPass->CheckChanged();
}

void TEffect::Set3dDefaults() {
    m_cullMode = kCullCounterClockwise;
    m_depthTest = 1;
    m_depthWrite = 1;
}

void TEffect::SetBlendMode(int32_t mode) {
    Assign(m_blendMode, mode);
    // Opaque and copy get reference 0, which turns the alpha test off; every other mode gets 1.
    Assign(m_alphaRef, mode == kBlendOpaque || mode == kBlendCopy ? 0 : 1);
}

// ---- TBasicEffect

TClassId TBasicEffect::ClassId() {
    return &kBasicEffectToken;
}

bool TBasicEffect::IsA(TClassId id) const {
    return id == ClassId() || TEffect::IsA(id);
}

TEffectRef TBasicEffect::Clone() const {
    return TEffectRef(new TBasicEffect(*this));
}

bool TBasicEffect::Apply(TRendererImpl& impl, TRendererData& data) {
    impl.SetFilter(m_filter);
    // The third address mode is always set to 0.
    impl.SetAddressModes(m_addressU, m_addressV, 0);
    // Sampler state goes first; the base pass state follows and gives the batching answer.
    return TEffect::Apply(impl, data);
}

void TBasicEffect::Set3dDefaults() {
    // The base call then adds culling and depth.
    m_addressU = kWrap;
    m_addressV = kWrap;
    TEffect::Set3dDefaults();
}

// ---- T2dEffect

TClassId T2dEffect::ClassId() {
    return &k2dEffectToken;
}

T2dEffectRef T2dEffect::Create() {
    return std::make_shared<T2dEffect>();
}

bool T2dEffect::IsA(TClassId id) const {
    return id == ClassId() || TBasicEffect::IsA(id);
}

TEffectRef T2dEffect::Clone() const {
    return TEffectRef(new T2dEffect(*this));
}

} // namespace KS50
