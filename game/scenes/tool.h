#pragma once
// A tool the player applies to scene objects: its images, hot spots, optional
// sub-tools and a power that runs down after each use. Scene files declare
// them; they stay in one process-wide list until exit.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class DrawObject;
class TBaseBuffer;
class TiXmlElement;

// The record of a tool or of one of its sub-tools.
struct TToolInfo {
    std::string id;
    std::string imageName; // "textures/" + "img"
    StaticImage image;
    std::string param1, param2, param3;
    bool available = false; // saved as "a<index>"
};

class TTool {
public:
    using Point = std::pair<int32_t, int32_t>;

    TTool();
    virtual ~TTool();
    TTool(const TTool&) = delete;
    TTool& operator=(const TTool&) = delete;

    // Deletes both effects and drops the power to 0.
    virtual void Release();
    // Replaces the running effect by a new one of the effect name.
    virtual void RestartEffect();
    // The same for the apply effect; an object calls it when this tool is used on it.
    virtual void RestartApplyEffect(int32_t x, int32_t y, int32_t useIndex);
    virtual void Update(float dt);
    virtual void DropEffects();
    // Kept in their places so that the others keep theirs; they would reach
    // the running effects, which no effect kind answers, and nothing calls them.
    virtual void Reserved(int32_t, int32_t, int32_t, int32_t) {}
    virtual void Reserved2(int32_t, int32_t, int32_t, int32_t) {}
    virtual void Reserved3(int32_t, int32_t, int32_t, int32_t) {}
    // The current-is-own flag and the current sub-tool.
    virtual void LoadState(TBaseBuffer& buffer);
    virtual void LoadFromXml(TiXmlElement* element);
    virtual void SaveState(TBaseBuffer& buffer);
    // "c", "i" and each sub-tool's "a<index>"; absent ones keep the current values.
    virtual void LoadXmlState(TiXmlElement* element);
    virtual void SaveXmlState(TiXmlElement* element);
    virtual void LoadImages();
    virtual void UnloadImages();

    // The current sub-tool's id when there are sub-tools and the tool's own is
    // not chosen, else the tool's id.
    std::string GetId() const;
    // Runs the power from p down to 0 (p > 0) or from 0 to p over the power
    // time and restarts the effect; returns the power now.
    float StartPower(float p);

    TToolInfo own;
    std::string id;
    bool currentIsOwn = false; // saved as "c"
    int32_t maxClicks = 1;
    float releaseTime = 0.0f;
    bool hideConnected = false;
    bool alwaysVisibleConnected = false;
    bool scaling = true;
    std::string imageName; // "textures/" + "img", or empty
    std::vector<std::string> inventoryImageNames, flyImageNames;
    std::vector<StaticImage> flyImages, inventoryImages;
    std::vector<Point> hotSpots, handOffsets;
    // The point offset: added to the mouse position by objects and rooms while
    // the tool is in hand, so that its tip is what hits. Not the "hx" hot spots.
    int32_t hotSpotX = 0, hotSpotY = 0;
    StaticImage image;
    int32_t currentSubTool = 0; // saved as "i"
    std::vector<TToolInfo> subTools;
    float powerTime = 0.0f;
    TTween power;
    StaticImage brushProgressImage, hotSpotImage;
    std::string effectName, applyEffectName;
    std::unique_ptr<DrawObject> effect, applyEffect;
    bool fromScene = false;
};

// Every tool of every scene file loaded so far, in file order.
std::vector<std::unique_ptr<TTool>>& Tools();
// A plain tool per "tool" child of the root's "tools" element, appended.
void LoadTools(TiXmlElement* root);
// Images of the tools that came from scene files.
void LoadToolImages();
void UnloadToolImages();
