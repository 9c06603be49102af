#pragma once
// A float that moves linearly from a start value to an end value over a
// duration, advanced by the frame's elapsed seconds. Owners keep it by value
// and read `value` and `finished` directly.

class TTween {
public:
    TTween() = default;

    // start = value = from, end = to, duration = |time|, elapsed 0. Equal end
    // points with finish-when-equal finish at once; otherwise `run` starts the
    // tween, and without it the flags stay as they were.
    void Start(float from, float to, float time, bool run);
    void StartInt(int from, int to, float time, bool run);
    // Jumps to v and stops; the duration is kept.
    void Set(float v);
    // One frame: returns the finished flag. A paused or finished tween is left alone.
    bool Advance(float dt);
    // Clamps elapsed to the duration and recomputes the value.
    void Recalc();

    float start = 0.0f;
    float elapsed = 0.0f;
    float value = 0.0f;
    float end = 0.0f;
    float duration = 0.0f;
    bool finished = true;
    bool running = false;
    bool paused = false;
    bool finishWhenEqual = true;
};
