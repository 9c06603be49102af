#pragma once
// A small countdown in seconds, advanced by the frame's time, that tells its
// listener when it starts, stops and elapses.

class TTimerListener {
public:
    virtual ~TTimerListener() = default;
    virtual void OnTimerStart() {}
    virtual void OnTimerStop() {}
    virtual void OnTimerElapsed() {}
};

class TTimer {
public:
    // A duration of 0 or less changes nothing. Otherwise elapsed restarts at
    // 0, and with `run` the timer runs and its listener hears of the start.
    void Start(float duration, bool run);
    // Advances a running timer; true once the duration has passed (and always
    // while stopped). On elapsing it stops, then tells the listener.
    bool Update(float dt);

    float duration = 0.0f;
    float elapsed = 0.0f;
    bool running = false;
    TTimerListener* listener = nullptr;
};
