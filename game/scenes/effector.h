#pragma once
// Moves, turns and fades one scene object through keyframed tracks, one per
// field: "x" and "y" (pixels), "a" (radians) and "o" (alpha 0 to 1). The
// scene space owns it; the linked object's own update drives it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/valuetrack.h"

class TObject;
class TiXmlElement;

struct EffectorChannel {
    // Finishes the track and holds its value where it stands.
    void Stop();

    bool active = false;  // the channel has a key
    bool started = false; // written to the target only once started
    ValueTrack track;
};

class TEffector {
public:
    enum Channel { kX, kY, kAngle, kAlpha, kChannelCount };

    TEffector() = default;
    virtual ~TEffector() = default;
    TEffector(const TEffector&) = delete;
    TEffector& operator=(const TEffector&) = delete;

    // Advances every active channel and writes its value to the target;
    // nothing without a target.
    virtual void Update(float dt);
    // "name", "play", "loop" and the "key" children; starts when "play" is set.
    virtual void LoadFromXml(TiXmlElement* element);
    // Plays the keys of every active channel from the first, once, and then
    // holds the last value: "loop" is passed on as the pass count, 1 or 0,
    // and a track plays once for either.
    virtual void Start();
    virtual void Stop();
    // How fast the keys now running move the target: the steeper of the x
    // and y segments under way, in pixels a second; 0 when neither runs.
    float GetPixelsPerSecond() const;

    std::string name;
    TObject* target = nullptr; // borrowed; null until linked
    bool loop = true;
    std::array<EffectorChannel, kChannelCount> channels;

private:
    void Write(int channel, float value);
};

// Links the top-level object to the first effector named by its "effector"
// attribute, and makes the object that effector's target.
void LinkEffector(TObject& object, const std::vector<std::unique_ptr<TEffector>>& effectors);
