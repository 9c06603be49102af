#pragma once
// The base of every clickable thing in a scene, and of the tile layout: its
// data as one XML element describes it, its saved state, and the operations
// its room drives. The object owns its image, its attached effect and its
// children; the listener, space, executer and effector are borrowed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/rect.h"
#include "game/objects/objectrecords.h"

class DrawObject;
class StaticImage;
class TBaseBuffer;
class TEffector;
class TExecuter;
class TGameSpace;
class TObjectListener;
class TTool;
class TiXmlElement;

// The sixteen action tables, in the object's order.
enum class ObjectActionTableId {
    UnlockAfterClick,
    UnlockAfterTool,
    LockAfterClick,
    LockAfterTool,
    ActivateAfterClick,
    ActivateAfterTool,
    VisibleAfterTool,
    VisibleAfterClick,
    HideAfterTool,
    HideAfterClick,
    VisibleAfterToolCf,
    VisibleAfterClickCf,
    HideAfterToolCf,
    HideAfterClickCf,
    EffAfterTool,
    EffAfterClick,
    Count
};

// Where the room goes after a click or a tool use.
struct ObjectTargets {
    std::string room, roomXo, pocket, miniGame, dialog;
};

class TObject {
public:
    static constexpr int32_t kNoLimit = 99999999;
    static constexpr int32_t kAnimNone = 0, kAnimLoop = 1, kAnimOnce = 2;

    TObject();
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // 0 plain, 1 hidden, 2 switcher, 3 tile layout.
    virtual int32_t GetKind() { return 0; }
    virtual bool OnMouseDown(int32_t x, int32_t y, TTool* tool);
    virtual bool OnHover(int32_t x, int32_t y, TTool* tool, bool& hoverTaken);
    virtual bool OnClick(int32_t x, int32_t y, TTool* tool);
    virtual void CreateSprite();
    virtual void FreeSprite();
    virtual void OnSceneSignal(int32_t signal);
    // Reads what SaveState wrote; the object tree must have the same shape.
    virtual void LoadState(TBaseBuffer& buffer);
    // Frees what the object holds, then reads it from the element; the folder
    // goes in front of the image name. Children are attached by the scene.
    virtual void LoadFromXml(TiXmlElement* element, const std::string& folder);
    virtual void OnSceneSignalAlt(int32_t signal);
    // Locked, visible, done, the two counters' low 16 bits, then the children.
    virtual void SaveState(TBaseBuffer& buffer);
    virtual void OnRoomInit();
    virtual void DrawTree();
    virtual void OnRoomLeave();
    virtual void OnToolApplied(int32_t useNumber, int32_t x, int32_t y);
    virtual void OnClicked(int32_t clickNumber, int32_t x, int32_t y);
    virtual void Unlock();
    virtual void Lock();
    virtual void RunToolActions(int32_t x, int32_t y);
    virtual void RunClickActions(int32_t x, int32_t y);
    virtual void Reset();
    virtual void Activate();
    virtual bool HitTestPixel(int32_t x, int32_t y);
    virtual bool HitTest(int32_t x, int32_t y, bool respectLock);
    virtual bool GetLastHit(int32_t x, int32_t y, bool respectLock);
    virtual void DrawSelf();
    virtual void Update(float seconds);
    virtual bool HasTools();
    virtual bool AcceptTool(TTool* tool);
    virtual void MoveBy(int32_t dx, int32_t dy);
    // Deletes the attached effect, the image and every child.
    virtual void ReleaseResources();
    virtual int32_t GetWidth() { return boundWidth; }
    virtual int32_t GetHeight() { return boundHeight; }
    virtual int32_t GetCenterX() { return boundLeft + boundWidth / 2; }
    virtual int32_t GetCenterY() { return boundTop + boundHeight / 2; }
    virtual bool CanHint();
    virtual bool CanBeHinted() { return true; }
    virtual void DrawHint() {}
    virtual std::string GetWrongToolMessage();
    virtual bool IsDone() { return done; }
    virtual std::string GetHintText(int32_t x, int32_t y, int32_t flag);
    // How fast the object's picture moves, in pixels a second: its
    // effector's keys under way, or the fastest of its children.
    virtual float GetPixelsPerSecond() const;
    // Whether Update changes the object's picture only by moving it, and
    // then the rectangle the picture stays in.
    virtual bool GetMovingRect(KS50::TRect& rect) const {
        (void)rect;
        return false;
    }

    // Applies the compact state form ("v", "l", "f", "fwt") to the object and
    // each child, the current values being the defaults.
    void ReadShortAttributes(TiXmlElement* element);
    // Hands out the given tool at that index: its id joins GivenToolNames, a
    // notifying tool goes to the listener, then the object counts as used.
    // False when there is no such tool.
    bool GiveTool(int32_t index);
    // Whether the counted clicks (tool uses, for an object that takes tools)
    // have reached their limit; ExhaustClicks jumps to it.
    bool ClicksExhausted() const;
    void ExhaustClicks();
    // Queues the row's named messages that were not shown yet with the object's
    // listener; nothing for a row the table does not have.
    static void RunActionRow(const RoomMessageTable& table, TObject* object, int32_t row);
    ObjectActionTable& Actions(ObjectActionTableId id) {
        return actionTables[static_cast<size_t>(id)];
    }
    // The last space of the chain from the object's space; null without one.
    static TGameSpace* GetRootSpace(const TObject* object);

protected:
    // The start of every press: clears the wrong-tool flag, moves the point by
    // the tool's hot spot, then hit-tests it and asks the executer; false when
    // the press is not taken or clicks are frozen.
    bool TakePress(int32_t& x, int32_t& y, TTool* tool);
    // False when the object takes no tools or refuses this one; a refused tool
    // sets the wrong-tool flag.
    bool CheckTool(TTool* tool);
    // One more counted tool use, unless the limit is reached.
    bool CountToolUse();
    // What a counted click or tool use runs.
    void RunClickSequence(int32_t x, int32_t y);
    void RunToolUse(int32_t x, int32_t y, TTool* tool);
    // Brings the image in line with the object: position, bounds, pivot,
    // blend, alpha, angle and frame. Nothing for a dummy or without an image.
    void SyncImage();
    // The frame the animation shows; null without animation or frames.
    const KS50::TRect* CurrentFrame() const;
    // One step of the frame animation: at most one frame further.
    void AdvanceFrame(float seconds);
    // Plays one of the object's sounds on its root space.
    void PlayOwnSound(const std::string& soundId) const;

private:
    // The hint rules of an object without executer.
    std::string OwnHintText(int32_t flag);
    // The rotated pixel test: the point's pixel rendered and read back.
    bool HitTestRotated(int32_t x, int32_t y);
    // The steps of LoadFromXml.
    void ReadLimits(TiXmlElement* element);
    void ReadLook(TiXmlElement* element);
    void ReadTables(TiXmlElement* element);
    void ReadExecuter(TiXmlElement* element);
    // Only when "texrects" gives four integers; invalid frame data give no
    // frames and no animation, with one log line.
    void ReadFrames(TiXmlElement* element);

public:
    TObjectListener* listener = nullptr;
    int32_t x = 0, y = 0;
    int32_t startX = 0, startY = 0;
    std::string cursor;
    int32_t boundLeft = 0, boundTop = 0, boundWidth = 0, boundHeight = 0;
    std::string id;
    std::string type; // the element's "type", set by the scene's reader
    bool locked = false;
    bool visible = true;
    bool dummy = false; // the object's own image is never drawn
    // -1 before the first counted one; also the action row of the current one.
    int32_t clickCounter = -1;
    int32_t toolCounter = -1;
    int32_t freezeClicks = kNoLimit;
    int32_t maxClicks = kNoLimit;
    int32_t maxClicksTool = kNoLimit;
    // 0 centres the image on its position; other values place its corner there.
    int32_t drawType = 1;
    int32_t alphaThreshold = 0; // 0: the bounds alone are hit-tested
    std::vector<std::string> acceptedTools;
    bool done = false;
    bool checkOnlyBounds = false;
    bool toolUsed = false;
    float alpha = 1.0f;
    float angle = 0.0f; // radians
    int32_t releaseToolAfterUse = 1;
    int32_t blendMode = 0;
    TGameSpace* space = nullptr;
    bool hovered = false;
    std::array<ObjectActionTable, static_cast<size_t>(ObjectActionTableId::Count)> actionTables;
    std::string imageName;
    std::string hint, hintLocked, hintTool;
    std::vector<TObjectTool> givenTools;
    std::vector<std::unique_ptr<TObject>> children;
    ObjectTargets clickTargets;
    NameTable tasks, tasksR;
    ObjectTargets toolTargets;
    NameTable toolTasks, toolTasksR;
    std::vector<std::string> pocketTools;
    bool hideOnClick = false;
    RoomMessageTable toolMessages, clickMessages;
    std::unique_ptr<StaticImage> image;
    float blink = 0.0f; // non-zero: a candidate for the room's hint
    std::unique_ptr<DrawObject> effect;
    bool lastHit = false;
    std::string executerName;
    TExecuter* executer = nullptr;
    float toolPower = -1.0f; // from 0 up, a counted tool use starts the tool's power
    bool wrongTool = false;
    std::string messageText; // a notice for the room from the last click, such as "needcollhere"
    std::string clickSound, toolSound, toolAppliedSound;
    std::string effectorName;
    TEffector* effector = nullptr;
    float delayClick = 0.0f;
    float clickFreeze = 0.0f; // mouse-downs are refused while above 0
    bool owned = true;
    float pivotX = 0.0f, pivotY = 0.0f;
    std::vector<KS50::TRect> frames;
    float frameDelay = 0.0f;
    int32_t currentFrame = 0;
    float frameTimer = 0.0f;
    int32_t animMode = kAnimNone;
};

// The id of every tool handed out so far, in order.
std::vector<std::string>& GivenToolNames();
