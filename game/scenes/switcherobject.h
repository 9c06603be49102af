#pragma once
// A scene object that shows one of a strip of frame pictures, each at its own
// position, and steps to the next one on a click, a tool use, "activate" or
// its step timer, cross-fading when it has a fade time. Without frame names
// it is a plain object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/ui/tween.h"

class StaticImage;

class TSwitcherObject : public TObject {
public:
    struct Position {
        int32_t x = 0, y = 0;
    };

    TSwitcherObject();
    ~TSwitcherObject() override;

    int32_t GetKind() override { return 2; }
    // The object's picture and the frames from the scene's folder.
    void CreateSprite() override;
    void FreeSprite() override;
    void LoadFromXml(TiXmlElement* element, const std::string& folder) override;
    void DrawTree() override;
    void OnToolApplied(int32_t useNumber, int32_t x, int32_t y) override;
    void OnClicked(int32_t clickNumber, int32_t x, int32_t y) override;
    void Reset() override;
    void DrawSelf() override;
    void Update(float seconds) override;
    void ReleaseResources() override;
    // Makes one picture per frame name, from the folder ("textures/" when it
    // is empty), placed at the frame's position.
    virtual void LoadFrames(const std::string& folder);

    std::vector<std::string> frameNames;
    std::vector<Position> framePositions; // one per name
    std::vector<std::unique_ptr<StaticImage>> frameImages;
    int32_t currentFrame = 0;
    int32_t nextFrame = 0;
    int32_t frameCount = 0;
    bool onClick = false;
    float fadeTime = 0.0f;  // "speed"
    float stepDelay = 0.0f; // "delay"
    bool looped = true;
    bool autoRun = true;
    bool activate = false;
    TTween stepTimer;
    TTween crossFade;
    bool fading = false;
    bool triggered = false;

private:
    void ReadPositions(const std::string& text);
    // Starts the next step: at once, or once the cross-fade has run.
    void Step();
    int32_t Following(int32_t frame) const;
    bool HasFrames() const;
};
