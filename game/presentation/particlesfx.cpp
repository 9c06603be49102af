/*
 * A particle emitter whose settings are curves. Some are evaluated at the emitter's progress,
 * others at each particle's age divided by its life. While the duration lasts, Update tops the
 * live list up to a target count. Update also ages every particle, drops those whose life is over,
 * and finishes once the duration has passed and no particle is left, which never happens for
 * neverEnding. Update does not call Move, which steps positions separately. Draw renders each
 * particle from the texture, optionally in reverse order and with an additive glow.
 */
#include "particlesfx.h"

#include <algorithm>
#include <cmath>

#include "engine/base/kstring.h"
#include "engine/base/log.h"
#include "engine/render/blendmodes.h"
#include "engine/render/drawparams.h"
#include "game/support/numbers.h"
#include "game/presentation/drawobject.h"

namespace {

constexpr float kQuarterTurn = 1.5707963705062866f;
constexpr float kGlowScale = 0.4f;

KS50::TMat3 ParticleTransform(const EmitterParticle& particle, float scale) {
    KS50::TMat3 transform;
    // The transform is scaled and rotated, then element 2 takes the particle position with 1 as
    // the translation.
    transform.Scale(scale).Rotate(particle.angle);
    transform[2] = KS50::TVec3(particle.position, 1.0f);
    return transform;
}

} // namespace

void ParticlesFX::Update(float dt) {
    if (finished) return;
    bool expired = duration < elapsed;
    // A never-ending emitter starts its duration over instead of expiring.
    if (expired && settings.neverEnding) {
        elapsed = 0.0f;
        expired = false;
    }
    if (expired && particles.empty()) {
        elapsed = 0.0f;
        finished = true;
        return;
    }
    // After expiry no more particles are emitted, so the live ones age out.
    if (!expired) KeepTargetCount(GetProgress());
    size_t kept = 0;
    for (EmitterParticle& particle : particles)
        if (AgeParticle(particle, dt)) particles[kept++] = particle;
    particles.resize(kept);
    elapsed += dt;
}

void ParticlesFX::KeepTargetCount(float te) {
    const int32_t n = TruncateSaturated(settings.number.Evaluate(te));
    const float v = settings.numberVar.Evaluate(te) / 2.0f;
    // The target k is n × emissionRange plus a random amount within half of numberVar, clamped to
    // 0..n. For example, n = 100, range 0.5 and numberVar 10 give 45 to 55.
    int64_t k = TruncateSaturated(static_cast<float>(n) * settings.emissionRange.Evaluate(te));
    k += TruncateSaturated(RandomFloat(-v, v));
    k = std::clamp<int64_t>(k, 0, std::max(n, 0));
    const auto live = static_cast<int64_t>(particles.size());
    // Surplus particles are erased from the front, the oldest first. For example, 120 live
    // particles with n = 100 lose their first 20, and nothing is emitted this update.
    if (n < live && !settings.neverEnding) {
        particles.erase(particles.begin(), particles.begin() + (live - std::max(n, 0)));
        return;
    }
    if (k <= live) return;
    if (k > kMaxParticles) {
        // The cap is logged once per emitter, and every later request is capped silently.
        if (!m_capLogged)
            KS50::WriteLog(KS50::KString::Printf(
                "Particle emitter of \"%s\" asks for %lld particles; %d are kept at most",
                settings.image.c_str(), static_cast<long long>(k), kMaxParticles));
        m_capLogged = true;
        k = kMaxParticles;
    }
    const float life = settings.life.Evaluate(te);
    const float h = settings.lifeVar.Evaluate(te) / 2.0f;
    for (int64_t i = live; i < k; ++i) {
        EmitterParticle particle = Emit(te);
        // Each new particle lives for the life curve's value plus a random amount within half of
        // lifeVar.
        particle.life = life + RandomFloat(-h, h);
        particles.push_back(particle);
    }
}

EmitterParticle ParticlesFX::Emit(float te) {
    EmitterParticle particle;
    particle.position = StartPosition(te);
    particle.direction = StartDirection(te);
    // A non-zero angleType gives a random angle from 0 to 6.28 radians.
    particle.angle = settings.angleType != 0 ? RandomFloat(0.0f, 6.28f) : settings.angle;
    return particle;
}

KS50::TVec2 ParticlesFX::StartPosition(float te) {
    const int32_t w = TruncateSaturated(settings.width.Evaluate(te)) / 2;
    const int32_t h = TruncateSaturated(settings.height.Evaluate(te)) / 2;
    int32_t x = 0, y = 0;
    switch (settings.shape) {
    case kShapeRect:
        x = RandomInt(-w, w);
        y = RandomInt(-h, h);
        break;
    case kShapeOutline: {
        const int32_t side = sideCounter;
        // Successive particles go round the sides in turn: 0 on the top edge (−h), 1 on the right
        // (w), 2 on the bottom (h), and 3 on the left (−w).
        x = side == 1 ? w : side == 3 ? -w : RandomInt(-w, w);
        y = side == 0 ? -h : side == 2 ? h : RandomInt(-h, h);
        sideCounter = (sideCounter + 1) % 4;
        break;
    }
    case kShapeEllipse:
        // An ellipse with a half-axis of 0 emits at the emitter position itself.
        if (w == 0 || h == 0) return position;
        x = RandomInt(-w, w);
        {
            const float ratio = static_cast<float>(x) * x / (static_cast<float>(w) * w);
            const float h2 = static_cast<float>(h) * h;
            // y = √((1 − x²/w²)·h²). For example, w = 10, h = 5 and x = 6 give √16 = 4.
            y = TruncateSaturated(
                std::sqrt(static_cast<float>(TruncateSaturated((1.0f - ratio) * h2))));
        }
        // Alternate particles take the upper or the lower half of the ellipse.
        if (sideCounter == 1) y = -y;
        sideCounter = (sideCounter + 1) % 2;
        break;
    default:
        // Shape images are never attached to a name, so these start at (0, 0).
        return {};
    }
    return {position.x + static_cast<float>(x), position.y + static_cast<float>(y)};
}

KS50::TVec2 ParticlesFX::StartDirection(float te) {
    float a;
    if (settings.useDeltaAngle) {
        if (angleStep == 0.0f)
            angleStep = settings.startDirection.Evaluate(te) / settings.number.Evaluate(te);
        a = static_cast<float>(particles.size()) * angleStep;
    } else {
        const float spread = settings.startSpread.Evaluate(te);
        // Subtracting a quarter turn makes direction 0 point along −y, and the angle varies
        // uniformly across spread, centred on that direction.
        a = settings.startDirection.Evaluate(te) - kQuarterTurn + RandomFloat(0.0f, spread) -
            spread / 2.0f;
    }
    return KS50::TVec2(std::cos(a), std::sin(a)).Normalized();
}

bool ParticlesFX::AgeParticle(EmitterParticle& particle, float dt) const {
    // A life that is no number counts as over, so such a particle cannot
    // keep its emitter from finishing.
    if (!(particle.age < particle.life)) return false;
    const float tp = particle.age / particle.life;
    const float s = settings.sizeVar.Evaluate(tp);
    // The random size variation grows with age, and the size never drops below 0.
    particle.size = std::max(settings.size.Evaluate(tp) + RandomFloat(-s, s) * tp, 0.0f);
    particle.angle += settings.spin.Evaluate(tp);
    // SpinVar goes through sin, so it adds between −1 and 1 radian each update.
    particle.angle += std::sin(settings.spinVar.Evaluate(tp));
    particle.color = settings.color.Evaluate(tp);
    particle.color.SetAlpha(static_cast<uint8_t>(TruncateSaturated(settings.alpha.Evaluate(tp))));
    particle.age += dt;
    return true;
}

void ParticlesFX::Move() {
    for (EmitterParticle& particle : particles) {
        const float tp = particle.age / particle.life;
        const float v = settings.velocity.Evaluate(tp);
        const float g = settings.weightVar.Evaluate(tp) / 2.0f;
        KS50::TVec2 step(particle.direction.x * v, particle.direction.y * v +
                                                       settings.weight.Evaluate(tp) +
                                                       RandomFloat(-g, g));
        const float a = settings.tangentAccel.Evaluate(tp);
        if (a != 0.0f) {
            // The tangential acceleration acts at right angles to the line from the emitter origin
            // to the particle.
            const KS50::TVec2 n = particle.position.Sub(position).Normalized();
            step += KS50::TVec2(-n.y * a, n.x * a);
        }
        particle.position += step;
        const float m = settings.motionRand.Evaluate(tp);
        if (m != 0.0f) particle.position += KS50::TVec2(m * m, m * m).Normalized();
    }
}

void ParticlesFX::Draw() const {
    // Without a texture nothing is drawn.
    if (!texture) return;
    if (settings.drawReverse) {
        for (auto it = particles.rbegin(); it != particles.rend(); ++it)
            DrawParticle(*it);
    } else {
        for (const EmitterParticle& particle : particles)
            DrawParticle(particle);
    }
}

void ParticlesFX::DrawParticle(const EmitterParticle& particle) const {
    KS50::TDrawParams params(KS50::TVec2(), 1.0f, 1.0f, 0);
    params.transform = ParticleTransform(particle, particle.size);
    if (settings.pivotX != 0 || settings.pivotY != 0) {
        const float c = std::cos(particle.angle), s = std::sin(particle.angle);
        const float px = static_cast<float>(settings.pivotX);
        const float py = static_cast<float>(settings.pivotY);
        // The pivot turns with the particle's angle, and with fixSize it also scales with the
        // particle's size.
        KS50::TVec2 offset(px * c + py * s, -px * s + py * c);
        if (settings.fixSize) offset.Scale(particle.size);
        params.pivot = offset;
        params.flags |= KS50::TDrawParams::kPivotOffset;
    }
    const KS50::TColor color(particle.color);
    params.red = color.r;
    params.green = color.g;
    params.blue = color.b;
    params.fourth = color.a;
    params.blendMode = settings.drawAdditive ? KS50::kBlendAdditive : KS50::kBlendNormal;
    params.source.Set(settings.textRect[0], settings.textRect[1], settings.textRect[2],
                      settings.textRect[3]);
    params.flags |= KS50::TDrawParams::kSourceRect;
    texture->Draw(params);
    if (!settings.intense) return;
    // An intense particle gets a second, additive white pass at 0.4 of its size with its own
    // alpha.
    params.transform = ParticleTransform(particle, kGlowScale * particle.size);
    const KS50::TColor glow = KS50::TColor().SetBytes(255, 255, 255, particle.color.GetAlpha());
    params.red = glow.r;
    params.green = glow.g;
    params.blue = glow.b;
    params.fourth = glow.a;
    params.blendMode = KS50::kBlendAdditive;
    texture->Draw(params);
}

void ParticlesFX::Restart(float x, float y) {
    sideCounter = 0;
    position = KS50::TVec2(x, y);
    elapsed = 0.0f;
    finished = false;
    // AngleStep and the cap-logged flag keep their values across a restart.
    particles.clear();
}

void ParticlesFX::SetPosition(float x, float y, bool moveParticles) {
    // With moveParticles, live particles shift with the origin and keep their place relative to
    // it. Otherwise they stay where they are, and only new particles use the new origin.
    if (moveParticles) {
        const KS50::TVec2 shift(x - position.x, y - position.y);
        for (EmitterParticle& particle : particles)
            particle.position += shift;
    }
    position = KS50::TVec2(x, y);
}
