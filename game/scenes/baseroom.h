#pragma once
// What every room has: its top-level objects, the actions and rows of its
// "Common" element, its three effect lists and the reactions to its objects,
// to a tile layout placed in it and to the effects it runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/layout/layoutlistener.h"
#include "game/objects/objectrecords.h"
#include "game/presentation/effectbonuschange.h"
#include "game/presentation/effectgo.h"
#include "game/presentation/effectremover.h"
#include "game/presentation/effectsinus.h"
#include "game/scenes/gamespace.h"
#include "game/scenes/itemslist.h"
#include "game/scenes/objectlistener.h"
#include "game/scenes/objectsmanager.h"

class DrawObject;
class TObject;
class TRoomOwner;
class TTool;
struct TileCell;

class TBaseRoom : public TObjectListener,
                  public TGameSpace,
                  public TItemsListListener,
                  public LayoutListener,
                  public EffectRemoverListener,
                  public SwapListener,
                  public BonusChangeListener,
                  public ObjectsManagerListener,
                  public EffectGoListener {
public:
    // The actions of "Common", in the order the room reads them.
    struct CommonActions {
        ObjectActionTable unlock, activate, visible, hide, lock;
    };

    TBaseRoom();
    ~TBaseRoom() override;

    // LoadState on every object, in order.
    virtual void LoadObjectsState(TBaseBuffer& buffer);
    // The "object" children of the element, made by their "type" and read
    // with the scene's folder, go under the parent or, without one, to the
    // room's objects; nested ones become children. Unknown types are skipped
    // with everything nested in them.
    virtual void ReadObjects(TiXmlElement* element, TObject* parent);
    virtual void SaveObjectsState(TBaseBuffer& buffer);
    virtual bool CanOpen() { return true; }
    // Sets the direction flags the row names, then tells the owner.
    virtual void ApplyDirections(const NameRow& row);
    // Once per room: marks the layout done, tells the owner (who also gets
    // the Common actions' first rows) and plays "LevelComplete".
    virtual void OnLevelComplete(Layout_t* layout);

    // The first object whose kind is 3, or null.
    Layout_t* GetLayout() override;

    // Input, offered from the last object (drawn on top) to the first. A
    // press goes only to objects whose clicks are not used up.
    bool OnMouseDown(int32_t x, int32_t y, TTool* tool) override;
    // Only the first object hit is marked hovered.
    bool OnMouseMove(int32_t x, int32_t y, TTool* tool) override;
    bool OnMouseUp(int32_t x, int32_t y, TTool* tool) override;
    TObject* GetHoveredObject() override;
    // The topmost object hit at the cursor, locked ones left out; the first
    // object is never tested.
    TObject* GetObjectUnderCursor() override;
    // The same with locked objects.
    virtual TObject* GetClickTarget();
    // A find-list object, the layout's pair or a "blink" object gets a hint.
    void ShowHint() override;

    // The layout's reports.
    void OnPairRemoved(TileCell* second, Layout_t* layout) override;
    void OnTileSelected(TileCell* tile, Layout_t* layout) override;
    void OnSwapBonus(TileCell* first, TileCell* second, TileCell* bonus, Layout_t* layout) override;
    void OnRemoverBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                        Layout_t* layout) override;
    // Without a layout the room's own is used; without either no effect runs.
    void OnChangeBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                       Layout_t* layout) override;
    void OnBonusTile(int32_t kind, TileCell* bonus) override;
    void OnBonusEnded(int32_t kind, TileCell* bonus) override;
    // Draws the bonus effect when it belongs to that tile.
    void OnLayerDrawn(int32_t tile) override;
    void OnTilesRemoved(const std::vector<int32_t>& tiles, TileCell* tile) override;
    void OnChangeTiles(const std::vector<int32_t>& tiles) override;
    void OnTilesMoved(const std::vector<int32_t>& tiles,
                      const std::vector<int32_t>& others) override;

    // The effects' reports; they always concern the room's own layout.
    void OnRemoverFinished(int32_t id) override;
    void OnRemoverStrike(EffectRemover* effect, int32_t index, int32_t id) override;
    void OnSwapArrived(int32_t id) override;
    void OnBonusChangeDone(int32_t id) override;
    // The removal list ran empty.
    void OnListEmpty() override;

    // Applies the index to the current list: none when it is outside the lists.
    void SelectList(int32_t index);

    int32_t pocketX = 0, pocketY = 0, pocketWidth = 0, pocketHeight = 0;
    std::vector<std::unique_ptr<TObject>> objects; // index 0 is drawn first
    int32_t currentListIndex = 0;
    TItemsList* currentList = nullptr; // the list at the index, or null
    std::vector<std::unique_ptr<TItemsList>> lists;
    bool hasLists = false;
    TObject* clickedObject = nullptr;
    std::string closeFlag;
    int32_t x = 0, y = 0;
    std::string tool;
    TRoomOwner* owner = nullptr;
    CommonActions commonActions;
    NameTable tasksShow, tasks, tasksR, directionRows;
    TTool* toolInHand = nullptr;
    bool duplicatedCursor = false;
    bool hintShown = false;
    ObjectsManager hintEffects, removalEffects, otherEffects;
    bool removalRunning = false;
    bool levelDone = false;
    std::unique_ptr<DrawObject> bonusEffect;
    int32_t bonusTile = -1; // the tile the bonus effect marks
    float matchShowTime = 0.0f;

protected:
    // The cursor's point, moved by the offset of the tool in hand.
    void CursorPoint(int32_t& px, int32_t& py) const;
    TObject* TopmostHit(bool respectLock);
    // The object's cursor over a visible, unlocked object, else the default.
    void UpdateCursor();
    // The room listens to its top-level objects and their direct children.
    void ListenToObjects();
    // The first rows of the Common actions, through the room's own action operations.
    void RunCommonActions();
    // After the removal list or a change bonus: the level ends or no pair is left.
    void CheckLayoutEnd(Layout_t* layout);

private:
    void ReadObjectTree(TiXmlElement* element, TObject* parent);
    void AddFadingCopy(TileCell& tile, float delay, float fadeTime);
    void AddFadingCopies(const std::vector<int32_t>& tiles, float delay, float fadeTime);
    void AddRing(const TileCell& tile);
    void AddMarker(const TileCell& tile);
    // False when the layout cannot give a hint now.
    bool ShowLayoutHint(Layout_t& layout);
};
