#pragma once
// One emitter of a particle system: it keeps its live particles near a target
// count over a cycle of "Time" seconds, ages them in seconds, moves them once
// per system update (distances are per call, not per second) and draws them
// as rotated, scaled, tinted sprites of one texture.

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/texture.h"
#include "game/presentation/emittersettings.h"

class IniSection;
class LineBase;

struct EmitterParticle {
    KS50::TVec2 position;
    KS50::TVec2 direction; // unit length
    float age = 0.0f;
    float life = 0.0f;
    float size = 1.0f;
    float angle = 0.0f;
    KS50::TColor32 color;
};

class ParticlesFX {
public:
    // Live particles of one emitter are held below this, whatever a file asks.
    static constexpr int32_t kMaxParticles = 10000;
    // Emission shapes of "Shape".
    static constexpr int32_t kShapeRect = 0, kShapeImage = 1, kShapeOutline = 2, kShapeEllipse = 3;

    void Read(const IniSection& section) { settings.Read(section); }
    // Emission, deaths and the per-particle values of one frame of dt seconds.
    void Update(float dt);
    // The motion step of one frame.
    void Move();
    // Every particle, oldest first (newest first with "DrawReverse"); nothing
    // without a texture.
    void Draw() const;
    // A new cycle at (x, y): no particles, nothing elapsed, not finished.
    void Restart(float x, float y);
    // With `moveParticles` the live particles shift with the emitter.
    void SetPosition(float x, float y, bool moveParticles);
    float GetProgress() const { return elapsed / duration; }
    bool IsFinished() const { return finished; }

    EmitterSettings settings;
    KS50::TTextureRef texture;
    KS50::TTextureRef shapeImage;
    std::vector<EmitterParticle> particles; // oldest first
    float elapsed = 0.0f;
    float duration = 1.0f;
    KS50::TVec2 position;
    bool finished = false;
    int32_t sideCounter = 0;
    float angleStep = 0.0f;
    LineBase* shape = nullptr; // owned by the system
    bool moveParticles = false;

private:
    void KeepTargetCount(float te);
    EmitterParticle Emit(float te);
    KS50::TVec2 StartPosition(float te);
    KS50::TVec2 StartDirection(float te);
    // The particle's values at its progress; false when its life is over.
    bool AgeParticle(EmitterParticle& particle, float dt) const;
    void DrawParticle(const EmitterParticle& particle) const;

    bool m_capLogged = false;
};
