#pragma once
// The base of every short-lived or animated visual of the game: effects,
// floating texts, particle systems, movers, animations. An ObjectsManager
// advances, draws and deletes them, or an owner drives one directly.

#include <cstdint>

class DrawObject {
public:
    // The manager draws pass 0 with Draw and pass 1 with DrawOver.
    static constexpr int32_t kPassNormal = 0, kPassOver = 1;

    DrawObject() = default;
    virtual ~DrawObject() = default;

    virtual void Draw() {}
    virtual void DrawOver() {}
    // One frame; subclasses set `finished` here when done and return it.
    virtual bool Update(float dt) {
        (void)dt;
        return false;
    }
    virtual bool IsFinished() { return finished; }
    // Kept in its place so that subclasses' operations keep theirs; nothing uses it.
    virtual void Reserved(int32_t value) { (void)value; }
    virtual void Start() {}
    virtual bool IsVisible() { return visible; }
    virtual void SetVisible(bool on) { visible = on; }
    // Kept in its place as the one above; nothing uses it.
    virtual void Reserved2() {}

    bool finished = false;
    int32_t drawPass = kPassNormal;
    bool visible = true;
};

// a to b, both ends included, from the platform's generator.
int32_t RandomInt(int32_t a, int32_t b);
// a + r × (b − a) with r in 0 to 1, 1 excluded.
float RandomFloat(float a, float b);
