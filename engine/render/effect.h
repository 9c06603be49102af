#pragma once
// Effects: the device state of one drawing pass. For now the fields and the
// change flag the renderer's 2D set-up uses; applying them comes with effects.

#include <cstdint>
#include <memory>

#include "engine/render/blendmodes.h"
#include "engine/render/devicestate.h"

namespace KS50 {

class TEffect {
public:
    virtual ~TEffect() = default;

    void SetBlendMode(int32_t mode) { Assign(m_blendMode, mode); }
    int32_t GetBlendMode() const { return m_blendMode; }
    // True once after any value changed.
    bool CheckChanged();

    // Sets a field, marking the effect changed only when the value differs.
    template <class T, class U> void Assign(T& field, U value) {
        if (field == static_cast<T>(value)) return;
        field = static_cast<T>(value);
        m_changed = true;
    }

    int32_t m_blendMode = kBlendNormal;
    int32_t m_cullMode = kCullNone;
    uint8_t m_colorWrite = 1;
    uint8_t m_alphaWrite = 1;
    uint8_t m_depthTest = 0;
    uint8_t m_depthWrite = 0;
    uint8_t m_alphaRef = 1;

protected:
    bool m_changed = false;
};

class TBasicEffect : public TEffect {
public:
    int32_t m_filter = 1;
    int32_t m_addressU = 0;
    int32_t m_addressV = 0;
};

class T2dEffect : public TBasicEffect {
public:
    static std::shared_ptr<T2dEffect> Create();
};

using TEffectRef = std::shared_ptr<TEffect>;
using T2dEffectRef = std::shared_ptr<T2dEffect>;

} // namespace KS50
