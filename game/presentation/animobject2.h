#pragma once
// The state of a frame-sequence animation: frame numbers with a delay each (in
// ticks of StepFrame), per-frame scales, angles and colours, and what happens
// after the last frame (stay, loop or finish). It draws nothing itself: its
// owner reads the current frame and draws it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "game/presentation/drawobject.h"
#include "game/objects/staticimage.h"

class IniFile_t;

class AnimObject2 : public DrawObject {
public:
    // Stopped and finished, with no frames.
    AnimObject2();
    ~AnimObject2() override = default;

    void Draw() override {}
    void DrawOver() override {}

    // There is no description format to read: these change nothing.
    virtual void Load(const std::string& fileName);
    virtual void LoadFromIni(const IniFile_t& sections);
    virtual bool IsStopped() { return stopped; }
    virtual bool IsRunning() { return !IsFinished() && !IsStopped(); }
    virtual void SetPositionInt(int32_t newX, int32_t newY);
    virtual void SetPosition(float newX, float newY);
    virtual void OnPositionChanged() {}
    // Kept in its place so that later operations keep theirs; nothing uses it.
    virtual void Reserved3(int32_t value) { (void)value; }
    // Runs from the start frame again.
    virtual void Reset();
    virtual void Finish() { finished = true; }
    // No description format is settled: copies nothing.
    virtual void CopyFrom(const AnimObject2& other);

    // One tick of the frame clock; nothing while stopped, finished or frameless.
    void StepFrame();

    float x = 0.0f, y = 0.0f;
    float startAngle = 0.0f;
    std::vector<int32_t> frames;
    // Ticks each frame shows; a frame without an entry shows for one tick.
    std::vector<int32_t> frameDelays;
    std::vector<float> scales, angles;
    std::vector<KS50::TColor32> colours;
    KS50::TColor32 startColour, endColour, colour;
    int32_t colourDelay = 0;
    int32_t startFrame = 0;
    // An index into `frames`.
    int32_t currentFrame = 0;
    int32_t frameTicks = 0, totalTicks = 0;
    // Finished once this many ticks have passed; 0 for no limit.
    float tickLimit = 0.0f;
    bool stayOnLast = false, heldOnLast = false;
    bool loop = true;
    bool additive = false;
    bool stopped = true;
    StaticImage image;

private:
    int32_t CurrentDelay() const;
    void PassLastFrame();
};
