#pragma once
// The base of the game screens that a room window hosts: the flags and the
// dialog count that the room reads, and the operations it drives. Every
// operation is empty here; the board is the one implementation.

#include <cstdint>

class TGameBase;

// Told by a game screen that its level is over and the next one should start.
class TGameBaseListener {
public:
    virtual void OnNextLevel(TGameBase* game) { (void)game; }
    // The game could not start its level and has said why.
    virtual void OnLevelNotStarted(TGameBase* game) { (void)game; }

protected:
    ~TGameBaseListener() = default;
};

class TGameBase {
public:
    TGameBase() = default;
    TGameBase(const TGameBase&) = delete;
    TGameBase& operator=(const TGameBase&) = delete;

    virtual ~TGameBase() = default;
    // 0 here; the board answers 1.
    virtual int32_t GetKind() { return 0; }
    // Calls the first-show hook on the first call only.
    virtual void OnShow();
    virtual void Restart() {}
    virtual void Stop() {}
    virtual void Reserved1() {}
    virtual void Draw() {}
    virtual void DrawShadow() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void OnMouseMove(int32_t x, int32_t y) { (void)x, (void)y; }
    virtual void OnMouseButton(int32_t x, int32_t y, int32_t button) {
        (void)x, (void)y, (void)button;
    }
    virtual void OnMouseDown(int32_t x, int32_t y, int32_t button) {
        (void)x, (void)y, (void)button;
    }
    virtual void Reserved3(int32_t, int32_t) {}
    virtual void OnKeyDown(int32_t key) { (void)key; }
    virtual void Reserved4(int32_t) {}
    virtual void Reserved5(int32_t) {}
    virtual void StartLevel() {}
    virtual void OnFirstShow() {}
    // Sets the level-done flag.
    virtual void FinishLevel() { levelDone = true; }
    virtual void Reserved6() {}
    virtual void Reserved7() {}

    bool active = false;
    bool levelDone = false;
    int32_t showCount = 0;
    int32_t openDialogs = 0;
    TGameBaseListener* listener = nullptr;
};
