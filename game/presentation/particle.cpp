/*
 * A sprite that advances in fixed steps. Each Update adds ay to vy, moves by vx and vy, lowers
 * alpha by fade, and moves to the next animation frame every framePeriod updates. Draw selects
 * that frame's source rectangle and draws with the tint, blend, scale and position.
 */
#include "particle.h"

#include <algorithm>

Particle::Particle(float vx, float vy, float ay, const std::string& textureName, int32_t sx,
                   int32_t sy, int32_t fw, int32_t fh)
    : vx(vx), vy(vy), ay(ay), sx(sx), sy(sy), fw(fw), fh(fh) {
    image.Load(textureName);
}

bool Particle::Update(float dt) {
    (void)dt;
    // A faded particle no longer moves or animates.
    if (alpha <= 0.0f) return true;
    ++counter;
    vy += ay;
    x += vx;
    y += vy;
    alpha = std::clamp(alpha - fade, 0.0f, 1.0f);
    // A period of 0 or less would divide by zero; such a particle does not animate.
    if (frameCount >= 1 && framePeriod > 0 && counter % framePeriod == 0)
        frame = (frame + 1) % frameCount;
    return IsFinished();
}

void Particle::Draw() {
    if (alpha <= 0.0f) return;
    // Frame f is taken from sx + fw·f in the sheet row at sy.
    if (fw != 0) image.SetSourceRect(sx + fw * frame, sy, sx + fw * frame + fw, sy + fh);
    image.SetAdditive(additive);
    if (scale != 1.0f) image.SetScale(scale);
    const KS50::TColor tint(colour);
    image.draw.red = tint.r;
    image.draw.green = tint.g;
    image.draw.blue = tint.b;
    image.draw.fourth = tint.a;
    image.SetPositionF(x, y, centred);
    image.alpha = alpha;
    image.Draw(1.0f);
}
