#pragma once
// A scene read from one XML file: objects over cloud layers, with pockets,
// sounds, music and effectors. It forwards what its objects ask for beyond
// the scene to its owner, when it has one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/baseroom.h"

class TClouds;
class TPocket;
class TShadow;
struct ObjectTargets;

class TRoom : public TBaseRoom {
public:
    // Where every pocket sits on the screen.
    static constexpr int32_t kPocketX = 279, kPocketY = 209;

    TRoom();
    ~TRoom() override;

    int32_t GetKind() override { return 1; }
    // Deletes (with `release`) the objects the room owns and empties the list.
    void Reset(bool release) override;
    void LoadXmlState(TiXmlElement* element) override;
    void LoadBufferState(TBaseBuffer& buffer) override;
    // Reads the scene file; a file that cannot be read or parsed changes
    // nothing. It, or a scene without objects, is named in one log line.
    void LoadFromFile(const std::string& path) override;
    void Enter() override;
    void Leave() override;
    // With an owner, and once the current list is complete, the first rows of
    // the Common actions and directions.
    void RunEntryActions() override;
    void InitOnce() override;
    void Draw() override;
    void Update(float dt) override;
    // The update in parts that can run apart: each cloud layer, each object,
    // then the rest of the room (its clock and owner, lists, pocket and
    // effects, in that order).
    size_t GetUpdatePartCount() const { return clouds.size() + objects.size() + 1; }
    void UpdatePart(size_t part, float dt);
    // How far a part's picture moves in one update of `dt` seconds, in
    // pixels; 0 for the rest of the room.
    float GetPartPixelsPerUpdate(size_t part, float dt) const;
    // Whether a part's update changes its picture only by moving it (each
    // cloud layer, and the objects that say so), and then the rectangle the
    // picture stays in.
    bool GetPartMovingRect(size_t part, KS50::TRect& rect) const;
    // Replaces the element's children with "o" per object (its id and its
    // short state) and the pockets' states; "enc" and "li" as attributes.
    void SaveXmlState(TiXmlElement* element) override;
    void SaveBufferState(TBaseBuffer& buffer) override;
    // Makes the images and measures the objects.
    void AfterLoad() override;
    void ReleaseImages() override;
    void NotifyOwner(int32_t value) override;
    // Moves the room's objects, and every pocket's objects by that pocket's
    // own position, again on every call (even for 0, 0).
    void MoveBy(int32_t dx, int32_t dy) override;
    void ClearEffects() override;
    // With a pocket open the pocket decides inside its rectangle; a press
    // outside it asks for the pocket to close. The hint text follows the
    // click target.
    bool OnMouseDown(int32_t x, int32_t y, TTool* tool) override;
    bool OnMouseMove(int32_t x, int32_t y, TTool* tool) override;
    bool OnMouseUp(int32_t x, int32_t y, TTool* tool) override;
    TObject* GetHoveredObject() override;
    TObject* GetObjectUnderCursor() override;
    TObject* GetClickTarget() override;

    // A click: the object's pocket, room, XO room, mini-game or dialog.
    void OnObjectUsed(TObject* object) override;
    // A tool use: the owner releases the tool, then the after-tool targets.
    void OnToolUseDone(TObject* object, bool done) override;
    // Posts the room message.
    void QueueRoomMessage(const std::string& name, int32_t delay) override;
    void OnUnlockAfterClick(const ObjectActionRow& row, int32_t x, int32_t y) override;
    void OnUnlockAfterTool(const ObjectActionRow& row, int32_t x, int32_t y) override;
    void OnLockAfterClick(const ObjectActionRow& row, int32_t x, int32_t y) override;
    void OnLockAfterTool(const ObjectActionRow& row, int32_t x, int32_t y) override;
    void OnActivateAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                              int32_t y) override;
    void OnActivateAfterTool(const ObjectActionRow& row, int32_t number, int32_t x,
                             int32_t y) override;
    void OnVisibleAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                             int32_t y) override;
    void OnVisibleAfterTool(const ObjectActionRow& row, int32_t number, int32_t x,
                            int32_t y) override;
    void OnHideAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                          int32_t y) override;
    void OnHideAfterTool(const ObjectActionRow& row, int32_t number, int32_t x, int32_t y) override;
    void OnVisibleAfterClickCf(const ObjectActionRow& row, int32_t number, int32_t x,
                               int32_t y) override;
    void OnVisibleAfterToolCf(const ObjectActionRow& row, int32_t number, int32_t x,
                              int32_t y) override;
    void OnHideAfterClickCf(const ObjectActionRow& row, int32_t number, int32_t x,
                            int32_t y) override;
    void OnHideAfterToolCf(const ObjectActionRow& row, int32_t number, int32_t x,
                           int32_t y) override;
    void OnSignal() override;
    void OnTasks(const NameRow& row, TObject* object) override;
    void OnTasksR(const NameRow& row, TObject* object) override;

    // Called with the root element right after the room has been moved.
    virtual void PlaceExtras(TiXmlElement* root) { (void)root; }
    // Called last by LoadFromFile.
    virtual void LoadFinished() {}
    virtual void ForwardTwo(int32_t first, int32_t second);
    virtual void ForwardOne(int32_t value);
    // The owner of the room and of every pocket.
    virtual void SetOwner(TRoomOwner* newOwner);
    virtual TPocket* CreatePocket(const std::string& pocketName);

    // Opens the pocket of that name unless it was opened before; false when
    // the room has none of that name.
    bool OpenPocket(const std::string& pocketName);
    TPocket* FindPocket(const std::string& pocketName);

    std::vector<std::unique_ptr<TPocket>> pockets;
    TPocket* openPocket = nullptr;
    std::unique_ptr<TShadow> shadow;
    std::vector<std::unique_ptr<TClouds>> clouds; // drawn beneath the objects

private:
    // The room's update after its layers and objects: lists, bonus, shadow,
    // pocket and effects.
    void UpdateRest(float dt);
    void ReadCommon(TiXmlElement* common);
    void ReadPockets(TiXmlElement* root);
    // The "list" elements of "lists", the first current; the "Clouds" elements.
    void ReadLists(TiXmlElement* root);
    void ReadClouds(TiXmlElement* root);
    // Binds the lists to the objects; listed objects with a limit take one click.
    void BindLists();
    void CompleteActionTargets();
    void CompleteTargets(TObject& object);
    // The first that applies of a pocket, a room, an XO room, a mini-game and a dialog.
    void GoToTarget(const ObjectTargets& targets);
    void LoadRoot(TiXmlElement* root);
    void TakeHintText(int32_t x, int32_t y, TTool* tool);
};
