/*
 * Stands between the engine and a Device, noting each call with FramePicture and either making it
 * at once or keeping it in m_held as a closure to make later. State calls go through TakeState,
 * which records the value under a slot in m_state. Draws and clears go through NotePixels, which
 * logs a PixelCall keyed by the call and the whole draw state. A call that is not held first makes
 * everything held, so the device still gets calls in order. At the frame's end the frame layer
 * calls DrawHeld, DropHeld or DrawHeldParts, and OnBeginFrame rolls the frame's pixel calls over
 * for the next comparison.
 */
#include "holdingdevice.h"

#include <cstdint>
#include <cstring>

#include "platform/os/failurereport.h"

namespace platform::gpu {

namespace {

// A held call's bytes when the caller gave none.
constexpr size_t kNothingKept = SIZE_MAX;
// Parts that cover this share of the screen or more are drawn as the whole:
// every draw in a part costs a call again.
constexpr int64_t kPartsShareNumerator = 3, kPartsShareDenominator = 4;

// A rectangle of zero width or height counts as valid; only one whose right is left of its left,
// or whose bottom is above its top, fails.
bool IsValid(const ScissorRect& rect) {
    return rect.right >= rect.left && rect.bottom >= rect.top;
}

} // namespace

// A holder answers a held call as it answered the same call before: its
// first frame, and the first after it goes, are drawn whole.
HoldingDevice::HoldingDevice(Device& device)
    : m_device(device), m_previousHolder(FramePicture::Get().SetHolder(this)) {
    // The holder that SetHolder replaced in the initializer is kept in m_previousHolder and put
    // back by the destructor, so nested holders come back one by one as each goes.
    FramePicture::Get().NoteChanged();
}

HoldingDevice::~HoldingDevice() {
    FramePicture::Get().SetHolder(m_previousHolder);
    FramePicture::Get().NoteChanged();
}

void HoldingDevice::Flush() {
    // With nothing held there is nothing to draw and no change to report, so a flush between
    // frames costs nothing.
    if (m_held.empty()) return;
    DrawHeld();
    // Half a frame has been drawn: the rest must follow, and be shown.
    FramePicture::Get().NoteChanged();
}

Result HoldingDevice::SetRenderState(RenderState state, uint32_t value) {
    HeldCall held;
    // Only the scissor test is tracked among render states: DrawHeldWithin must know whether the
    // engine had it on, to intersect with it and to restore it, so the call is tagged ScissorTest
    // with its value.
    if (state == ScissorTestEnable) {
        m_geometry.scissorOn = value != 0;
        held.role = Role::ScissorTest;
        held.value = value;
    }
    held.make = [=](Device& device) { return device.SetRenderState(state, value); };
    // Every state call is keyed twice: the slot names what is set, and the key adds the value.
    // Setting the same state to the same value repeats a call, while a new value does not.
    return TakeState(CallKey(CallKind::RenderState, state),
                     CallKey(CallKind::RenderState, state, value), std::move(held));
}

Result HoldingDevice::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) {
    HeldCall held;
    held.make = [=](Device& device) { return device.SetTextureStageState(stage, type, value); };
    return TakeState(CallKey(CallKind::TextureStageState, stage, type),
                     CallKey(CallKind::TextureStageState, stage, type, value), std::move(held));
}

Result HoldingDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) {
    HeldCall held;
    held.make = [=](Device& device) { return device.SetSamplerState(sampler, type, value); };
    return TakeState(CallKey(CallKind::SamplerState, sampler, type),
                     CallKey(CallKind::SamplerState, sampler, type, value), std::move(held));
}

Result HoldingDevice::SetTexture(uint32_t stage, TextureHandle texture) {
    // Stages at or beyond kMaxSamplers are passed on but not tracked in m_bound; a held call still
    // carries the handle in held.texture for HeldCallsUse.
    if (stage < kMaxSamplers) m_bound[stage] = texture;
    HeldCall held;
    held.texture = texture;
    held.make = [=](Device& device) { return device.SetTexture(stage, texture); };
    return TakeState(CallKey(CallKind::Texture, stage), CallKey(CallKind::Texture, stage, texture),
                     std::move(held));
}

Result HoldingDevice::SetTransform(TransformType type, const Matrix& matrix) {
    // m_geometry follows every transform, held or made, because GetTransform and the bounds of
    // later draws read it while the device may not yet have seen held calls.
    m_geometry.transforms[static_cast<uint32_t>(type)] = matrix;
    HeldCall held;
    held.make = [=](Device& device) { return device.SetTransform(type, matrix); };
    return TakeState(CallKey(CallKind::Transform, type), CallKey(CallKind::Transform, type, matrix),
                     std::move(held));
}

Result HoldingDevice::GetTransform(TransformType type, Matrix& matrix) {
    // With nothing held the device has had every call, so it answers itself. Otherwise held
    // SetTransform calls have not reached it, and m_geometry holds the value they leave.
    if (m_held.empty()) return m_device.GetTransform(type, matrix);
    matrix = m_geometry.transforms[static_cast<uint32_t>(type)];
    return kOk;
}

// A light is placed with the view in force when it is set.
Result HoldingDevice::SetLight(uint32_t index, const Light& light) {
    const Matrix& view = m_geometry.transforms[static_cast<uint32_t>(TransformType::View)];
    HeldCall held;
    held.make = [=](Device& device) { return device.SetLight(index, light); };
    // The slot value adds the view matrix to the light's own key, so a light set again under a new
    // view is a new state when pixels are compared. The call itself is compared by its arguments
    // alone, through key.
    const CallKey key(CallKind::Light, index, light);
    NoteState(CallKey(CallKind::Light, index), CallKey(key.Get(), view));
    return Take(key, std::move(held));
}

Result HoldingDevice::LightEnable(uint32_t index, bool enable) {
    HeldCall held;
    held.make = [=](Device& device) { return device.LightEnable(index, enable); };
    return TakeState(CallKey(CallKind::LightEnable, index),
                     CallKey(CallKind::LightEnable, index, enable), std::move(held));
}

Result HoldingDevice::SetMaterial(const Material& material) {
    HeldCall held;
    held.make = [=](Device& device) { return device.SetMaterial(material); };
    return TakeState(CallKey(CallKind::Material), CallKey(CallKind::Material, material),
                     std::move(held));
}

Result HoldingDevice::SetViewport(const Viewport& viewport) {
    m_geometry.viewport = viewport;
    HeldCall held;
    held.make = [=](Device& device) { return device.SetViewport(viewport); };
    return TakeState(CallKey(CallKind::Viewport), CallKey(CallKind::Viewport, viewport),
                     std::move(held));
}

Result HoldingDevice::SetScissorRect(const ScissorRect& rect) {
    // The device keeps its rectangle when it refuses one.
    if (IsValid(rect)) m_geometry.scissor = rect;
    HeldCall held;
    // The rectangle is tagged even when invalid; DrawHeldWithin checks it again before following
    // it.
    held.role = Role::ScissorRect;
    held.rect = rect;
    held.make = [=](Device& device) { return device.SetScissorRect(rect); };
    return TakeState(CallKey(CallKind::Scissor), CallKey(CallKind::Scissor, rect), std::move(held));
}

Result HoldingDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    HeldCall held;
    held.make = [=](Device& device) { return device.Clear(flags, argb, z, stencil); };
    // The bounds come from m_geometry as the calls so far leave it.
    return TakePixels(CallKey(CallKind::Clear, flags, argb, z, stencil), ClearBounds(m_geometry),
                      std::move(held));
}

Result HoldingDevice::DrawPrimitiveUp(Primitive type, uint32_t primitiveCount, uint32_t format,
                                      const void* vertices, uint32_t stride) {
    const uint32_t vertexCount = VertexCount(type, primitiveCount);
    // The size is widened to size_t before multiplying: 6 vertices of stride 24 give 144 bytes,
    // copied into the key and, if held, into m_kept. A null pointer gives no bytes.
    const size_t bytes = vertices ? size_t{vertexCount} * stride : 0;
    // Whether vertices were given is part of the key, so a null pointer and an empty buffer, both
    // zero bytes, are told apart. The vertex bytes make the same draw with other vertices differ.
    CallKey key(CallKind::Draw, type, primitiveCount, format, stride, vertices != nullptr);
    key.AddBytes(vertices, bytes);
    HeldCall held;
    // NotePixels runs before Holds, so the pixel call is logged whether or not it is held, and
    // held gets the role and rect that DrawHeldWithin reads.
    NotePixels(key, DrawBounds(m_geometry, format, vertices, vertexCount, stride), held);
    // Not held: Holds has already made everything held before, so this draw reaches the device in
    // order, and its answer is kept for the next frame.
    if (!Holds(key, held))
        return Answer(m_device.DrawPrimitiveUp(type, primitiveCount, format, vertices, stride));
    // The caller's buffer may change once this returns, so its bytes are copied. The closure
    // stores an offset and resolves it only when made, because later Keep calls may reallocate
    // m_kept.
    const size_t kept = vertices ? Keep(vertices, bytes) : kNothingKept;
    held.make = [=, this](Device& device) {
        return device.DrawPrimitiveUp(type, primitiveCount, format, Kept(kept), stride);
    };
    return Hold(std::move(held));
}

Result HoldingDevice::DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount,
                                             uint32_t primitiveCount, const uint16_t* indices,
                                             uint32_t format, const void* vertices,
                                             uint32_t stride) {
    const size_t vertexBytes = vertices ? size_t{vertexCount} * stride : 0;
    // Indices are 16-bit, two bytes each; their count comes from the primitive type and count, not
    // from vertexCount.
    const size_t indexBytes = indices ? VertexCount(type, primitiveCount) * sizeof *indices : 0;
    CallKey key(CallKind::DrawIndexed, type, vertexCount, primitiveCount, format, stride,
                vertices != nullptr, indices != nullptr);
    key.AddBytes(vertices, vertexBytes);
    key.AddBytes(indices, indexBytes);
    HeldCall held;
    // Every vertex given, whether an index names it or not.
    NotePixels(key,
               indices ? DrawBounds(m_geometry, format, vertices, vertexCount, stride)
                       : ScissorRect{},
               held);
    if (!Holds(key, held))
        return Answer(m_device.DrawIndexedPrimitiveUp(type, vertexCount, primitiveCount, indices,
                                                      format, vertices, stride));
    // Vertices and indices each get their own offset, and both are resolved when the call is made.
    const size_t keptVertices = vertices ? Keep(vertices, vertexBytes) : kNothingKept;
    const size_t keptIndices = indices ? Keep(indices, indexBytes) : kNothingKept;
    held.make = [=, this](Device& device) {
        return device.DrawIndexedPrimitiveUp(type, vertexCount, primitiveCount,
                                             static_cast<const uint16_t*>(Kept(keptIndices)),
                                             format, Kept(keptVertices), stride);
    };
    return Hold(std::move(held));
}

Result HoldingDevice::SetProgram(Program program) {
    // m_geometry notes only whether a program other than None is set.
    m_geometry.program = program != Program::None;
    HeldCall held;
    held.make = [=](Device& device) { return device.SetProgram(program); };
    return TakeState(CallKey(CallKind::Program), CallKey(CallKind::Program, program),
                     std::move(held));
}

Result HoldingDevice::SetShaderConstants(ShaderStage stage, uint32_t start, const float* values,
                                         uint32_t count) {
    // Each register holds four floats, so count 3 gives 3 × 4 × 4 = 48 bytes.
    const size_t bytes = values ? size_t{count} * 4 * sizeof *values : 0;
    CallKey key(CallKind::ShaderConstants, stage, start, count, values != nullptr);
    key.AddBytes(values, bytes);
    HeldCall held;
    const bool holds = Holds(key, held);
    // Each register is a state of its own: a later call may set some of them again.
    for (uint32_t i = 0; values && i < count; ++i) {
        CallKey value(CallKind::ShaderConstants);
        // Register i's four floats start at values + 4·i; with start 10, i 2 notes register 12.
        value.AddBytes(values + size_t{i} * 4, 4 * sizeof *values);
        NoteState(CallKey(CallKind::ShaderConstants, stage, start + i), value);
    }
    if (!holds) return Answer(m_device.SetShaderConstants(stage, start, values, count));
    const size_t kept = values ? Keep(values, bytes) : kNothingKept;
    held.make = [=, this](Device& device) {
        return device.SetShaderConstants(stage, start, static_cast<const float*>(Kept(kept)),
                                         count);
    };
    return Hold(std::move(held));
}

Result HoldingDevice::SetCubeTexture(uint32_t stage, TextureHandle cube) {
    // Cube textures take the second half of m_bound, so stage 1's cube sits at kMaxSamplers + 1
    // and never overwrites stage 1's plain texture.
    if (stage < kMaxSamplers) m_bound[kMaxSamplers + stage] = cube;
    HeldCall held;
    held.texture = cube;
    held.make = [=](Device& device) { return device.SetCubeTexture(stage, cube); };
    return TakeState(CallKey(CallKind::CubeTexture, stage),
                     CallKey(CallKind::CubeTexture, stage, cube), std::move(held));
}

Result HoldingDevice::CreateTexture(uint32_t width, uint32_t height, Format format, bool mipmaps,
                                    TextureHandle& texture) {
    // The handle is read after the call; a zero handle is not marked fresh.
    const Result result = m_device.CreateTexture(width, height, format, mipmaps, texture);
    if (texture) m_fresh.insert(texture);
    return result;
}

Result HoldingDevice::CreateCubeTexture(uint32_t edge, TextureHandle& texture) {
    // Cube textures are never put in m_fresh, so every upload to one takes the flushing path.
    return m_device.CreateCubeTexture(edge, texture);
}

// A texture's first picture changes no picture drawn before: no call drew
// with it yet, since it is filled before it is first bound.
Result HoldingDevice::UploadTexture(TextureHandle texture, int32_t face, uint32_t width,
                                    uint32_t height, Format format, const void* pixels) {
    // erase returns nonzero only for the first upload since creation; a second upload to the same
    // texture flushes.
    if (m_fresh.erase(texture) != 0)
        return m_device.UploadTexture(texture, face, width, height, format, pixels);
    // Held calls may draw with the old content, so they are made before it changes.
    Flush();
    // The handle stays, what it shows does not.
    FramePicture::Get().NoteRefilled();
    return m_device.UploadTexture(texture, face, width, height, format, pixels);
}

Result HoldingDevice::ReadTexture(TextureHandle texture, uint32_t width, uint32_t height,
                                  Format format, void* pixels) {
    // Held calls must reach the device before it reads, or the read would miss what they draw.
    Flush();
    return m_device.ReadTexture(texture, width, height, format, pixels);
}

// A texture that no held call draws with goes without them.
Result HoldingDevice::ReleaseTexture(TextureHandle texture) {
    // m_fresh keeps no freed handle.
    m_fresh.erase(texture);
    // Held calls made after the release would use a freed handle, so they are made first whenever
    // any may use it.
    if (HeldCallsUse(texture)) Flush();
    return m_device.ReleaseTexture(texture);
}

Result HoldingDevice::SetRenderTarget(TextureHandle texture, uint32_t width, uint32_t height,
                                      bool ownDepth) {
    // Only drawing into a texture flushes and reports a change; a null target goes straight to
    // TakeState and may be held.
    if (texture) {
        Flush();
        FramePicture::Get().NoteChanged();
    }
    HeldCall held;
    held.make = [=](Device& device) {
        return device.SetRenderTarget(texture, width, height, ownDepth);
    };
    return TakeState(CallKey(CallKind::RenderTarget),
                     CallKey(CallKind::RenderTarget, texture, width, height, ownDepth),
                     std::move(held));
}

Result HoldingDevice::ReadTarget(int32_t x, int32_t y, int32_t width, int32_t height,
                                 uint32_t* pixels) {
    Flush();
    return m_device.ReadTarget(x, y, width, height, pixels);
}

// The pixel calls of the frame before are what this frame is compared with.
void HoldingDevice::OnBeginFrame() {
    // After the swap m_lastPixels is the frame just ended, and m_pixelCalls holds the frame before
    // that, which clear discards.
    m_lastPixels.swap(m_pixelCalls);
    m_pixelCalls.clear();
    m_frameScreen = {};
    // The scissor and bindings at the start are kept because held calls replay from here.
    // DrawHeldWithin starts its scissor tracking from them, and HeldCallsUse counts textures bound
    // before the first held call.
    m_frameScissor = m_geometry.scissor;
    m_frameScissorOn = m_geometry.scissorOn;
    m_frameBound = m_bound;
}

void HoldingDevice::DrawHeld() {
    // Each held call answers now what it answered when it was held: the
    // same call on the same device state.
    for (const HeldCall& held : m_held)
        Make(held);
    // Each closure has resolved its Kept offsets while being made, so the kept bytes can go with
    // the calls.
    DropHeld();
}

void HoldingDevice::DropHeld() {
    m_held.clear();
    m_kept.clear();
}

bool HoldingDevice::DrawHeldParts(std::vector<FramePart>& parts) {
    // ChangedParts compares the last frame's pixel calls with this frame's within m_frameScreen,
    // the union of the viewports the frame drew under.
    const std::vector<ScissorRect> changed =
        ChangedParts(m_lastPixels, m_pixelCalls, m_frameScreen);
    int64_t area = 0;
    for (const ScissorRect& part : changed)
        area += Area(part);
    // Cross-multiplying keeps the 3/4 test in integers. On 800×600 (480000 pixels), parts of
    // 360000 give 1440000 ≥ 1440000, so false comes back and nothing is drawn here; 359999 would
    // be drawn in parts.
    if (area * kPartsShareDenominator >= Area(m_frameScreen) * kPartsShareNumerator) return false;
    DrawHeldWithin(changed);
    for (const ScissorRect& part : changed)
        parts.push_back({part.left, part.top, part.right, part.bottom});
    return true;
}

bool HoldingDevice::Holds(const CallKey& key, HeldCall& held) {
    FramePicture& picture = FramePicture::Get();
    // NoteCall tells whether this call matches the last frame's call at the same place; only then
    // is its answer known.
    held.answered = picture.NoteCall(key);
    // A call is held when it repeats, or when the screen may show parts. In that case even a
    // differing call is held and answers kOk until made.
    if (held.answered || picture.MayDrawParts()) {
        held.place = picture.GetCallIndex();
        return true;
    }
    // A differing call when parts are not possible ends holding. What was held is made first, so
    // the device sees calls in the frame's order.
    DrawHeld();
    return false;
}

Result HoldingDevice::Hold(HeldCall held) {
    // The answer is found before the move, from m_answers at the call's place.
    const Result answer = HeldAnswer(held);
    m_held.push_back(std::move(held));
    return answer;
}

Result HoldingDevice::Take(const CallKey& key, HeldCall held) {
    // The closure runs once, directly on the device, and its answer is kept at the current call
    // index.
    if (!Holds(key, held)) return Answer(held.make(m_device));
    return Hold(std::move(held));
}

Result HoldingDevice::TakeState(const CallKey& slot, const CallKey& key, HeldCall held) {
    // Noted first so the state is current when a later pixel call reads it.
    NoteState(slot, key);
    return Take(key, std::move(held));
}

Result HoldingDevice::TakePixels(const CallKey& key, const ScissorRect& bounds, HeldCall held) {
    NotePixels(key, bounds, held);
    return Take(key, std::move(held));
}

void HoldingDevice::NoteState(const CallKey& slot, const CallKey& value) {
    // The state is reset first if the device's context changed, so values set on the old one are
    // not taken as still in force.
    FollowGeneration();
    m_state.Set(slot, value);
}

void HoldingDevice::NotePixels(const CallKey& key, const ScissorRect& bounds, HeldCall& held) {
    // Role and rect are set before the open check, so held carries them whatever the frame's
    // state.
    held.role = Role::Pixels;
    held.rect = bounds;
    if (!FramePicture::Get().IsOpen()) return;
    FollowGeneration();
    // The key joins the call with the whole draw state in force, so the same draw under different
    // state compares as different.
    m_pixelCalls.push_back({CallKey(key.Get(), m_state.Get()).Get(), bounds});
    m_frameScreen = Union(m_frameScreen, ViewportBounds(m_geometry.viewport));
}

// A new context starts from the device's defaults.
void HoldingDevice::FollowGeneration() {
    const uint32_t generation = m_device.GetGeneration();
    // The same generation means the same context, so m_state stays.
    if (generation == m_generation) return;
    m_generation = generation;
    m_state.Reset();
}

Result HoldingDevice::HeldAnswer(const HeldCall& held) const {
    // An unanswered call differs from the last frame, so it reports kOk though not yet made; a
    // place past the end of m_answers also gives kOk.
    if (!held.answered) return kOk;
    return held.place < m_answers.size() ? m_answers[held.place] : kOk;
}

Result HoldingDevice::Answer(Result result) {
    const FramePicture& picture = FramePicture::Get();
    if (!picture.IsOpen()) return result;
    // Resizing to the call index plus one puts this answer at its place and drops any answers kept
    // beyond it.
    m_answers.resize(picture.GetCallIndex() + 1);
    m_answers.back() = result;
    return result;
}

void HoldingDevice::Make(const HeldCall& held) {
    const Result result = held.make(m_device);
    // Unlike Answer, this only grows m_answers, so later places keep their answers.
    if (m_answers.size() <= held.place) m_answers.resize(held.place + 1);
    m_answers[held.place] = result;
    // Only an unanswered call told the engine a kOk it never got, so only then is a failure
    // reported; an answered call already returned last frame's answer.
    if (!held.answered && result != kOk)
        ReportFailure("A device call held to draw a frame in parts failed when made: call %zu of "
                      "the frame, error %d",
                      held.place, static_cast<int>(result));
}

size_t HoldingDevice::Keep(const void* bytes, size_t size) {
    // Bytes are appended: with 96 bytes kept, keeping 48 returns offset 96 and grows m_kept to
    // 144.
    const size_t offset = m_kept.size();
    m_kept.resize(offset + size);
    if (size) std::memcpy(m_kept.data() + offset, bytes, size);
    return offset;
}

const void* HoldingDevice::Kept(size_t offset) const {
    // kNothingKept gives back the null the caller passed; any other offset points into m_kept as
    // it is now.
    return offset == kNothingKept ? nullptr : m_kept.data() + offset;
}

// Bound as the frame began, or by a held call.
bool HoldingDevice::HeldCallsUse(TextureHandle texture) const {
    // With nothing held no call is pending, so freeing a texture needs no flush.
    if (m_held.empty()) return false;
    for (const TextureHandle bound : m_frameBound)
        if (bound == texture) return true;
    for (const HeldCall& held : m_held)
        if (held.texture == texture) return true;
    return false;
}

void HoldingDevice::DrawHeldWithin(const std::vector<ScissorRect>& parts) {
    // engineOn and engineRect follow the scissor the engine asked for as each held call is
    // replayed, starting from the frame's start.
    bool engineOn = m_frameScissorOn;
    ScissorRect engineRect = m_frameScissor;
    const ScissorRect* narrowedTo = nullptr; // the part the device's scissor now keeps to
    for (const HeldCall& held : m_held) {
        if (held.role != Role::Pixels) {
            if (held.role == Role::ScissorTest) engineOn = held.value != 0;
            if (held.role == Role::ScissorRect && IsValid(held.rect)) engineRect = held.rect;
            // A call that sets the scissor overwrites any narrowing, so the next pixel call
            // narrows again; plain state calls leave it.
            if (held.role != Role::State) narrowedTo = nullptr;
            Make(held);
            continue;
        }
        for (const ScissorRect& part : parts) {
            // A pixel call is made once per part it touches. A draw over two changed parts is made
            // twice, each time clipped to one of them; a call touching none is skipped.
            if (!Intersect(held.rect, part)) continue;
            // Parts are compared by address, so consecutive pixel calls in the same part narrow
            // only once.
            if (narrowedTo != &part) NarrowScissor(part, engineOn, engineRect);
            narrowedTo = &part;
            Make(held);
        }
    }
    // After any narrowing, the device's scissor is put back to what the engine last set, so later
    // direct calls see the engine's state.
    if (narrowedTo) {
        m_device.SetRenderState(ScissorTestEnable, engineOn ? 1 : 0);
        m_device.SetScissorRect(engineRect);
    }
    DropHeld();
}

void HoldingDevice::NarrowScissor(const ScissorRect& part, bool engineOn,
                                  const ScissorRect& engineRect) {
    // The test is forced on so the part clips even when the engine had it off. With the engine's
    // test on, its rectangle clips too: engine 0,0–400,300 and part 200,200–600,500 give
    // 200,200–400,300.
    m_device.SetRenderState(ScissorTestEnable, 1);
    m_device.SetScissorRect(engineOn ? Intersection(engineRect, part) : part);
}

} // namespace platform::gpu
