/*
 * Implements a room's life cycle and its part as listener of its objects: most action callbacks go
 * straight to the owner when one is set, while clicks and tool uses become navigation through
 * GoToTarget. Update runs the cloud layers, then the clock and owner hook, then the objects, then
 * UpdateRest; UpdatePart does the same work split by index, with the clock and owner hook moved to
 * the last part after the objects. Opening a pocket makes it openPocket and fades in a shadow
 * drawn beneath it.
 */
#include "room.h"

#include <algorithm>

#include "game/objects/object.h"
#include "game/presentation/shadow.h"
#include "game/scenes/clouds.h"
#include "game/scenes/commonactions.h"
#include "game/scenes/itemslist.h"
#include "game/scenes/pocket.h"
#include "game/scenes/roommessage.h"
#include "game/scenes/roomowner.h"
#include "game/scenes/tool.h"
#include "game/ui/gamecursors.h"

namespace {

constexpr float kShadowAlpha = 0.4f, kShadowFadeTime = 0.2f;
// Delays given to the room messages posted for a mini-game, a dialog and closing the pocket.
constexpr int32_t kMiniGameDelay = 700, kDialogDelay = 1000, kClosePocketDelay = 500;

// The target name travels as the message's first parameter; closepocket sends an empty one.
void Post(const char* messageName, int32_t delay, const std::string& parameter) {
    RoomMessage message(messageName, delay);
    message.params[0] = parameter;
    PostRoomMessage(message);
}

} // namespace

TRoom::TRoom() = default;

// Each pocket is reset with release so it deletes or lets go of its objects before the pocket
// itself is destroyed.
TRoom::~TRoom() {
    for (const auto& pocket : pockets)
        pocket->Reset(true);
}

void TRoom::Reset(bool release) {
    TGameSpace::Reset(release);
    // Resources are freed for every object even when the objects are kept.
    for (const auto& object : objects)
        object->ReleaseResources();
    if (!release) return;
    // An object that is not the room's to delete is only let go.
    for (auto& object : objects)
        if (!object->owned) (void)object.release();
    objects.clear();
}

void TRoom::Enter() {
    // The task row shown is picked by the visit count: with two rows, visits 0 and 1 show rows 0
    // and 1 and later visits show none.
    if (owner && static_cast<size_t>(visits) < tasksShow.size())
        owner->OnTasks(tasksShow[static_cast<size_t>(visits)], nullptr);
    TGameSpace::Enter();
    toolInHand = nullptr;
    TGameCursors::Instance()->SetDefault();
    for (const auto& object : objects)
        object->DrawTree();
    if (owner) owner->OnRoomEntered();
    removalRunning = false;
}

void TRoom::Leave() {
    for (const auto& object : objects)
        object->OnRoomLeave();
    if (owner) owner->OnRoomLeft(this);
    hintEffects.Clear();
}

void TRoom::RunEntryActions() {
    // A room with lists waits for its current one.
    const bool listDone = currentList && currentList->IsComplete();
    if (owner) {
        // Cases: with an owner and an unfinished list nothing runs; with an owner and no lists
        // only the Common rows and first direction run; with a finished list the list's rows
        // follow; without an owner only a finished list's rows run.
        if (hasLists && !listDone) return;
        RunCommonActions();
        if (!directionRows.empty()) ApplyDirections(directionRows[0]);
    }
    if (!hasLists || !listDone) return;
    // Passing the room as the listener sends these rows through its own overrides, which forward
    // them to the owner.
    RunFirstRows(currentList->actions, *static_cast<TObjectListener*>(this));
    if (!currentList->directions.empty()) ApplyDirections(currentList->directions[0]);
}

void TRoom::InitOnce() {
    for (const auto& object : objects)
        object->OnRoomInit();
}

void TRoom::Draw() {
    for (const auto& layer : clouds)
        layer->Draw();
    for (const auto& object : objects)
        object->DrawSelf();
    // The shadow dims the room's objects and the open pocket is drawn over it; the effects come
    // last, above everything.
    if (shadow) shadow->Draw();
    if (openPocket) openPocket->Draw();
    hintEffects.Draw();
    removalEffects.Draw();
    otherEffects.Draw();
}

void TRoom::Update(float dt) {
    for (const auto& layer : clouds)
        layer->Update(dt);
    AddTime(dt);
    if (owner) owner->OnRoomUpdate(this);
    for (const auto& object : objects)
        object->Update(dt);
    UpdateRest(dt);
}

void TRoom::UpdatePart(size_t part, float dt) {
    if (part < clouds.size()) {
        clouds[part]->Update(dt);
        return;
    }
    part -= clouds.size();
    if (part < objects.size()) return objects[part]->Update(dt);
    AddTime(dt);
    if (owner) owner->OnRoomUpdate(this);
    UpdateRest(dt);
}

float TRoom::GetPartPixelsPerUpdate(size_t part, float dt) const {
    if (part < clouds.size()) return clouds[part]->GetPixelsPerUpdate();
    part -= clouds.size();
    // Clouds report pixels per update; objects report pixels per second, so 120 per second with dt
    // 0.016 gives 1.92.
    return part < objects.size() ? objects[part]->GetPixelsPerSecond() * dt : 0.0f;
}

bool TRoom::GetPartMovingRect(size_t part, KS50::TRect& rect) const {
    if (part < clouds.size()) {
        rect = clouds[part]->layers.GetRect();
        return true;
    }
    part -= clouds.size();
    // The rest of the room is never a moving part, so its index returns false.
    return part < objects.size() && objects[part]->GetMovingRect(rect);
}

void TRoom::UpdateRest(float dt) {
    SelectList(currentListIndex);
    if (currentList && !currentList->items.empty()) currentList->Check();
    if (bonusEffect) {
        bonusEffect->Update(dt);
        // The bonus effect is dropped in the same update in which it finishes.
        if (bonusEffect->IsFinished()) bonusEffect.reset();
    }
    if (matchShowTime > 0.0f) matchShowTime -= dt;
    if (shadow) shadow->Update(dt);
    if (openPocket) {
        openPocket->Update(dt);
        // Posted on each update while the pocket still reports that it should close.
        if (openPocket->ShouldClose()) Post("closepocket", kClosePocketDelay, std::string());
    }
    hintEffects.Update(dt);
    removalEffects.Update(dt);
    otherEffects.Update(dt);
}

void TRoom::AfterLoad() {
    pocketX = x;
    pocketY = y;
    // The pocket rectangle starts at the room's position and takes the largest object width and
    // height, not their union: objects of 100 by 40 and 60 by 80 give 100 by 80.
    pocketWidth = pocketHeight = 0;
    for (const auto& object : objects) {
        object->CreateSprite();
        pocketWidth = std::max(pocketWidth, object->GetWidth());
        pocketHeight = std::max(pocketHeight, object->GetHeight());
    }
    measured = true;
    for (const auto& pocket : pockets)
        pocket->AfterLoad();
    for (const auto& layer : clouds)
        layer->LoadImages();
    LoadToolImages();
}

void TRoom::ReleaseImages() {
    for (const auto& object : objects)
        object->FreeSprite();
    for (const auto& pocket : pockets)
        pocket->ReleaseImages();
    for (const auto& layer : clouds)
        layer->UnloadImages();
    UnloadToolImages();
    measured = false;
}

void TRoom::NotifyOwner(int32_t value) {
    if (owner) owner->OnNotify(value);
}

void TRoom::MoveBy(int32_t dx, int32_t dy) {
    if (dx != 0 || dy != 0)
        for (const auto& object : objects)
            object->MoveBy(dx, dy);
    // Each pocket's objects move by that pocket's own x and y, which are 279 and 209 for a new
    // pocket, never by dx and dy.
    for (const auto& pocket : pockets)
        pocket->MoveBy(pocket->x, pocket->y);
}

void TRoom::ClearEffects() {
    hintEffects.Clear();
}

// ---- the objects' requests

void TRoom::GoToTarget(const ObjectTargets& targets) {
    // Room changes go through the owner and do nothing without one; the mini-game and the dialog
    // are posted with a delay instead of starting here.
    if (!targets.pocket.empty()) {
        OpenPocket(targets.pocket);
    } else if (!targets.room.empty()) {
        if (owner) owner->GoToRoom(targets.room, this, 1);
    } else if (!targets.roomXo.empty()) {
        if (owner) owner->GoToXoRoom(targets.roomXo, this);
    } else if (!targets.miniGame.empty()) {
        Post("runminigame", kMiniGameDelay, targets.miniGame);
    } else if (!targets.dialog.empty()) {
        Post("dialog", kDialogDelay, targets.dialog);
    }
}

void TRoom::OnObjectUsed(TObject* object) {
    if (object) GoToTarget(object->clickTargets);
}

void TRoom::OnToolUseDone(TObject* object, bool) {
    if (!object) return;
    // The `done` flag is not used; the tool is released before the targets are followed.
    if (owner) owner->ReleaseTool(object->releaseToolAfterUse, object->releaseToolAfterUse);
    GoToTarget(object->toolTargets);
}

void TRoom::QueueRoomMessage(const std::string& messageName, int32_t delay) {
    PostRoomMessage(RoomMessage(messageName, delay));
}

// This and each action callback below forward unchanged to the owner and drop the event when there
// is none.
void TRoom::OnUnlockAfterClick(const ObjectActionRow& row, int32_t px, int32_t py) {
    if (owner) owner->OnUnlockAfterClick(row, px, py);
}
void TRoom::OnUnlockAfterTool(const ObjectActionRow& row, int32_t px, int32_t py) {
    if (owner) owner->OnUnlockAfterTool(row, px, py);
}
void TRoom::OnLockAfterClick(const ObjectActionRow& row, int32_t px, int32_t py) {
    if (owner) owner->OnLockAfterClick(row, px, py);
}
void TRoom::OnLockAfterTool(const ObjectActionRow& row, int32_t px, int32_t py) {
    if (owner) owner->OnLockAfterTool(row, px, py);
}
void TRoom::OnActivateAfterClick(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnActivateAfterClick(row, n, px, py);
}
void TRoom::OnActivateAfterTool(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnActivateAfterTool(row, n, px, py);
}
void TRoom::OnVisibleAfterClick(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnVisibleAfterClick(row, n, px, py);
}
void TRoom::OnVisibleAfterTool(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnVisibleAfterTool(row, n, px, py);
}
void TRoom::OnHideAfterClick(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnHideAfterClick(row, n, px, py);
}
void TRoom::OnHideAfterTool(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnHideAfterTool(row, n, px, py);
}
void TRoom::OnVisibleAfterClickCf(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnVisibleAfterClickCf(row, n, px, py);
}
void TRoom::OnVisibleAfterToolCf(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnVisibleAfterToolCf(row, n, px, py);
}
void TRoom::OnHideAfterClickCf(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnHideAfterClickCf(row, n, px, py);
}
void TRoom::OnHideAfterToolCf(const ObjectActionRow& row, int32_t n, int32_t px, int32_t py) {
    if (owner) owner->OnHideAfterToolCf(row, n, px, py);
}

// A signal reaches the owner as a room entry.
void TRoom::OnSignal() {
    if (owner) owner->OnRoomEntered();
}

void TRoom::OnTasks(const NameRow& row, TObject* object) {
    if (owner) owner->OnTasks(row, object);
}

void TRoom::OnTasksR(const NameRow& row, TObject* object) {
    if (owner) owner->OnTasksR(row, object);
}

void TRoom::ForwardTwo(int32_t first, int32_t second) {
    if (owner) owner->OnForwardTwo(first, second);
}

void TRoom::ForwardOne(int32_t value) {
    if (owner) owner->OnForwardOne(value);
}

void TRoom::SetOwner(TRoomOwner* newOwner) {
    owner = newOwner;
    // Pockets added later are not updated here, and CreatePocket gives a new pocket no owner.
    for (const auto& pocket : pockets)
        pocket->owner = newOwner;
}

TPocket* TRoom::CreatePocket(const std::string& pocketName) {
    return new TPocket(pocketName);
}

// ---- pockets

TPocket* TRoom::FindPocket(const std::string& pocketName) {
    for (const auto& pocket : pockets)
        if (pocket->name == pocketName) return pocket.get();
    return nullptr;
}

bool TRoom::OpenPocket(const std::string& pocketName) {
    TPocket* pocket = FindPocket(pocketName);
    if (!pocket) return false;
    // A pocket opened before, or one that refuses, still returns true, since true only means the
    // room has it.
    if (pocket->onceOpened || !pocket->CanOpen()) return true;
    openPocket = pocket;
    pocket->onceOpened = true;
    pocket->Enter();
    // A fresh shadow replaces any earlier one and fades from transparent up to 0.4 alpha.
    shadow = std::make_unique<TShadow>();
    shadow->alpha = 0.0f;
    shadow->fadeTime = kShadowFadeTime;
    shadow->FadeIn(kShadowAlpha);
    return true;
}
