#pragma once
// Effects: the device state of one drawing pass (blend mode, alpha test,
// culling, depth, colour and alpha writes, and for textured effects the
// texture with its filter and address modes). An effect may name a next pass;
// the renderer draws every primitive through the whole chain. Effects are
// saved into and read from the effect messages of the 3D asset format.

#include <cstdint>
#include <memory>

#include "engine/base/classid.h"
#include "engine/base/kstring.h"
#include "engine/render/blendmodes.h"
#include "engine/render/devicestate.h"
#include "engine/render/texture.h"
#include "engine/render/vertexarray.h"

namespace KsProtoBuf {
class Effect;
}

namespace KS50 {

class TEffect;
class T2dEffect;
class TRendererImpl;
struct TRendererData;

using TEffectRef = std::shared_ptr<TEffect>;
using T2dEffectRef = std::shared_ptr<T2dEffect>;

class TEffect : public std::enable_shared_from_this<TEffect> {
public:
    static TClassId ClassId();
    // The effect an effect message describes, chosen by the parts the message
    // holds and loaded from it; empty when no effect can be made.
    static TEffectRef CreateFromMessage(const KString& path, const KsProtoBuf::Effect& message);

    TEffect() = default;
    virtual const char* GetClassName() const { return "TEffect"; }
    // Whether the effect's class is the given one or derives from it.
    virtual bool IsA(TClassId id) const;
    virtual bool IsKindOf(TClassId id) const { return IsA(id); }
    virtual ~TEffect() = default;
    // A copy of the same class; the next pass and the texture are shared.
    virtual TEffectRef Clone() const;
    // Hands the pass's state to the desired device state; false when the pass
    // draws by itself in PostDraw instead of going into the batch.
    virtual bool Apply(TRendererImpl& impl, TRendererData& data);
    // `indices` is null and `count` 0 for unindexed draws.
    virtual void PostDraw(TRendererData& data, int32_t type, const TVertexArray& array,
                          const uint16_t* indices, int32_t count);
    // True once after a value of this pass or of a later pass changed.
    virtual bool CheckChanged();
    // Culls counter-clockwise faces and turns depth test and write on.
    virtual void Set3dDefaults();
    virtual TTextureRef GetTexture() const { return TTextureRef(); }
    // Writes the effect and its later passes into the message.
    virtual void Save(KsProtoBuf::Effect& message) const;
    // Reads the effect from a message found in the file at `path`; absent
    // parts read as their defaults.
    virtual void Load(const KString& path, const KsProtoBuf::Effect& message);

    // Also corrects the alpha-test reference: 0 for modes 1 and 5, else 1.
    void SetBlendMode(int32_t mode);
    void SetNextPass(const TEffectRef& next) { Assign(m_nextPass, next); }
    void SetCullMode(int32_t mode) { Assign(m_cullMode, mode); }
    void SetColorWrite(bool on) { Assign(m_colorWrite, on); }
    void SetAlphaWrite(bool on) { Assign(m_alphaWrite, on); }
    void SetDepthTest(bool on) { Assign(m_depthTest, on); }
    void SetDepthWrite(bool on) { Assign(m_depthWrite, on); }

    const TEffectRef& GetNextPass() const { return m_nextPass; }
    int32_t GetBlendMode() const { return m_blendMode; }
    int32_t GetCullMode() const { return m_cullMode; }
    bool GetColorWrite() const { return m_colorWrite != 0; }
    bool GetAlphaWrite() const { return m_alphaWrite != 0; }
    bool GetDepthTest() const { return m_depthTest != 0; }
    bool GetDepthWrite() const { return m_depthWrite != 0; }
    uint8_t GetAlphaRef() const { return m_alphaRef; }

protected:
    TEffect(const TEffect&) = default;
    TEffect& operator=(const TEffect&) = delete;

    // Sets a field, marking the effect changed only when the value differs.
    template <class T, class U> void Assign(T& field, const U& value) {
        if (field == static_cast<T>(value)) return;
        field = static_cast<T>(value);
        m_changed = true;
    }

private:
    TEffectRef m_nextPass;
    int32_t m_blendMode = kBlendNormal;
    int32_t m_cullMode = kCullNone;
    uint8_t m_colorWrite = 1;
    uint8_t m_alphaWrite = 1;
    uint8_t m_depthTest = 0;
    uint8_t m_depthWrite = 0;
    uint8_t m_alphaRef = 1; // 0 turns the alpha test off
    // A new effect counts as changed, so that its first draw flushes the batch.
    uint8_t m_changed = 1;
};

// An effect with a texture, its filter and its address modes.
class TBasicEffect : public TEffect {
public:
    static TClassId ClassId();

    const char* GetClassName() const override { return "TBasicEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    bool Apply(TRendererImpl& impl, TRendererData& data) override;
    // Also wraps the texture in both directions.
    void Set3dDefaults() override;
    TTextureRef GetTexture() const override { return m_texture; }
    void Save(KsProtoBuf::Effect& message) const override;
    void Load(const KString& path, const KsProtoBuf::Effect& message) override;

    // The renderer notices texture changes by itself: no change is marked.
    void SetTexture(const TTextureRef& texture) { m_texture = texture; }
    void SetFilter(int32_t filter) { Assign(m_filter, filter); }
    void SetAddressU(int32_t mode) { Assign(m_addressU, mode); }
    void SetAddressV(int32_t mode) { Assign(m_addressV, mode); }
    int32_t GetFilter() const { return m_filter; }
    int32_t GetAddressU() const { return m_addressU; }
    int32_t GetAddressV() const { return m_addressV; }

protected:
    TBasicEffect() = default;
    TBasicEffect(const TBasicEffect&) = default;

private:
    TTextureRef m_texture;
    int32_t m_filter = 1;   // 0 point, 1 linear
    int32_t m_addressU = 0; // 0 clamp, 1 wrap, 2 mirror
    int32_t m_addressV = 0;
};

// The effect of all 2D drawing.
class T2dEffect : public TBasicEffect {
public:
    static TClassId ClassId();
    static T2dEffectRef Create();

    T2dEffect() = default;
    const char* GetClassName() const override { return "T2dEffect"; }
    bool IsA(TClassId id) const override;
    TEffectRef Clone() const override;
    void Save(KsProtoBuf::Effect& message) const override;

protected:
    T2dEffect(const T2dEffect&) = default;
};

} // namespace KS50
