// TObject input, counting, actions, tools and hints, and its saved state.
#include "object.h"

#include <algorithm>
#include <iterator>

#include "engine/app/platform.h"
#include "game/support/basebuffer.h"
#include "game/presentation/drawobject.h"
#include "game/scenes/executer.h"
#include "game/scenes/gamespace.h"
#include "game/scenes/objectlistener.h"
#include "game/scenes/roommessage.h"
#include "game/scenes/tool.h"
#include "game/objects/staticimage.h"

namespace {

using RowCall = void (TObjectListener::*)(const ObjectActionRow&, int32_t, int32_t);
using NumberedRowCall = void (TObjectListener::*)(const ObjectActionRow&, int32_t, int32_t,
                                                  int32_t);
using ObjectRowCall = void (TObjectListener::*)(const ObjectActionRow&, TObject*);

// The tables of a click or of a tool use and what the listener hears of
// each, in the order they run.
struct ActionSet {
    // Lock runs before unlock in RunActions, so a row present in both tables ends unlocked if the
    // listener applies them in order.
    ObjectActionTableId lock, unlock;
    RowCall onLock, onUnlock;
    // The listener receives row + 1 with each of these five.
    ObjectActionTableId numbered[5]; // visible, hide, visible-cf, hide-cf, activate
    NumberedRowCall onNumbered[5];
    // Member pointers pick the click or tool name tables, so one RunActions serves both.
    NameTable TObject::*tasks;
    NameTable TObject::*tasksR;
    ObjectActionTableId eff;
    ObjectRowCall onEff;
};

using Id = ObjectActionTableId;
using L = TObjectListener;

const ActionSet kClickActions = {
    Id::LockAfterClick,
    Id::UnlockAfterClick,
    &L::OnLockAfterClick,
    &L::OnUnlockAfterClick,
    {Id::VisibleAfterClick, Id::HideAfterClick, Id::VisibleAfterClickCf, Id::HideAfterClickCf,
     Id::ActivateAfterClick},
    {&L::OnVisibleAfterClick, &L::OnHideAfterClick, &L::OnVisibleAfterClickCf,
     &L::OnHideAfterClickCf, &L::OnActivateAfterClick},
    &TObject::tasks,
    &TObject::tasksR,
    Id::EffAfterClick,
    &L::OnEffAfterClick,
};

const ActionSet kToolActions = {
    Id::LockAfterTool,
    Id::UnlockAfterTool,
    &L::OnLockAfterTool,
    &L::OnUnlockAfterTool,
    {Id::VisibleAfterTool, Id::HideAfterTool, Id::VisibleAfterToolCf, Id::HideAfterToolCf,
     Id::ActivateAfterTool},
    {&L::OnVisibleAfterTool, &L::OnHideAfterTool, &L::OnVisibleAfterToolCf, &L::OnHideAfterToolCf,
     &L::OnActivateAfterTool},
    &TObject::toolTasks,
    &TObject::toolTasksR,
    Id::EffAfterTool,
    &L::OnEffAfterTool,
};

// Negative rows fail here, so a counter still at -1 runs nothing.
template <typename Table> bool HasRow(const Table& table, int32_t row) {
    return row >= 0 && static_cast<size_t>(row) < table.size();
}

// Hands row `row` of each table that has it to the listener. Each step asks
// for the listener again: a call may take it away.
void RunActions(TObject& object, const ActionSet& set, int32_t row, int32_t x, int32_t y) {
    const size_t at = static_cast<size_t>(row);
    // Reads object.listener afresh for every table, so a listener dropped mid-sequence stops the
    // remaining calls.
    const auto ready = [&](const auto& table) { return object.listener && HasRow(table, row); };
    const ObjectActionTable& lock = object.Actions(set.lock);
    if (ready(lock)) (object.listener->*set.onLock)(lock[at], x, y);
    const ObjectActionTable& unlock = object.Actions(set.unlock);
    if (ready(unlock)) (object.listener->*set.onUnlock)(unlock[at], x, y);
    // The order is lock, unlock, the five numbered tables, tasks, tasksR, then eff.
    for (size_t i = 0; i < std::size(set.numbered); ++i) {
        const ObjectActionTable& table = object.Actions(set.numbered[i]);
        // Through a copy: GCC 12's bounds check misreads an indexed member-function pointer.
        const NumberedRowCall call = set.onNumbered[i];
        if (ready(table)) (object.listener->*call)(table[at], row + 1, x, y);
    }
    const NameTable& tasks = object.*set.tasks;
    if (ready(tasks)) object.listener->OnTasks(tasks[at], &object);
    const NameTable& tasksR = object.*set.tasksR;
    if (ready(tasksR)) object.listener->OnTasksR(tasksR[at], &object);
    const ObjectActionTable& eff = object.Actions(set.eff);
    if (ready(eff)) (object.listener->*set.onEff)(eff[at], &object);
}

// The alphaThreshold that Reset restores.
constexpr int32_t kResetAlphaThreshold = 25;

// Moves the point by the tool's hot spot, so that the tool's tip is what hits.
void ApplyHotSpot(int32_t& x, int32_t& y, const TTool* tool) {
    if (!tool) return;
    x += tool->hotSpotX;
    y += tool->hotSpotY;
}

} // namespace

// Shared by every object and only ever appended to in this file.
std::vector<std::string>& GivenToolNames() {
    static std::vector<std::string> names;
    return names;
}

TObject::TObject() = default;

TObject::~TObject() {
    TObject::ReleaseResources();
}

bool TObject::OnMouseDown(int32_t x, int32_t y, TTool* tool) {
    if (!TakePress(x, y, tool)) return false;
    if (!tool) {
        // With maxClicks 3 the counter takes 0, 1, 2, then counting stops while presses are still
        // taken.
        if (clickCounter < maxClicks - 1) {
            ++clickCounter;
            RunClickSequence(x, y);
        }
        return true;
    }
    if (!CheckTool(tool)) return true;
    // Pocket-tool objects report use without counting or running tool actions.
    if (!pocketTools.empty()) {
        if (listener) listener->OnObjectUsed(this);
        return true;
    }
    if (CountToolUse()) RunToolUse(x, y, tool);
    return true;
}

bool TObject::TakePress(int32_t& x, int32_t& y, TTool* tool) {
    wrongTool = false;
    ApplyHotSpot(x, y, tool);
    if (!HitTest(x, y, true)) return false;
    if (executer && !executer->OnObjectMouseDown(this, x, y, tool)) return false;
    return clickFreeze <= 0.0f;
}

bool TObject::CheckTool(TTool* tool) {
    if (!HasTools()) return false;
    if (AcceptTool(tool)) return true;
    wrongTool = true;
    return false;
}

bool TObject::CountToolUse() {
    if (toolCounter >= maxClicksTool - 1) return false;
    ++toolCounter;
    return true;
}

void TObject::RunClickSequence(int32_t x, int32_t y) {
    // From freeze-clicks on, every further click replays the last row.
    clickCounter = std::min(clickCounter, freezeClicks - 1);
    // The order is messages, OnClicked with the 1-based click number, executer, action tables,
    // listener, hide, then sound.
    RunActionRow(clickMessages, this, clickCounter);
    OnClicked(clickCounter + 1, x, y);
    if (executer) executer->OnObjectClicked(this, x, y, 0);
    RunClickActions(x, y);
    if (listener) listener->OnObjectUsed(this);
    // Hiding comes after the listener has heard of the use.
    if (hideOnClick) {
        visible = false;
        effect.reset();
    }
    PlayOwnSound(clickSound);
}

void TObject::RunToolUse(int32_t x, int32_t y, TTool* tool) {
    // The default toolPower of -1 skips starting the tool's power.
    if (toolPower >= 0.0f) tool->StartPower(toolPower);
    tool->RestartApplyEffect(x, y, toolCounter);
    PlayOwnSound(toolSound);
    --releaseToolAfterUse;
    toolUsed = true;
    // CountToolUse has already advanced toolCounter, so this is the row for the current use.
    RunActionRow(toolMessages, this, toolCounter);
    OnToolApplied(toolCounter + 1, x, y);
    RunToolActions(x, y);
    if (executer) executer->OnObjectToolUsed(this, x, y, tool);
    if (listener) listener->OnToolUseDone(this, true);
}

void TObject::PlayOwnSound(const std::string& soundId) const {
    TGameSpace* root = GetRootSpace(this);
    if (root && !soundId.empty()) root->PlaySound(soundId);
}

// hoverTaken is shared across one hover pass: only the first hit object becomes hovered, but the
// executer hears every hit, and each call first clears hovered.
bool TObject::OnHover(int32_t x, int32_t y, TTool* tool, bool& hoverTaken) {
    ApplyHotSpot(x, y, tool);
    const bool hit = HitTest(x, y, true);
    if (hit && executer) executer->OnObjectHover(this, x, y, tool);
    hovered = false;
    if (hit && !hoverTaken) {
        hovered = true;
        hoverTaken = true;
    }
    return hit;
}

bool TObject::OnClick(int32_t x, int32_t y, TTool* tool) {
    ApplyHotSpot(x, y, tool);
    const bool hit = HitTest(x, y, true);
    if (hit && executer) executer->OnObjectMouseUp(this, x, y, tool);
    return hit;
}

void TObject::OnSceneSignal(int32_t signal) {
    for (const auto& child : children)
        child->OnSceneSignal(signal);
}

// The field order must match SaveState exactly.
void TObject::LoadState(TBaseBuffer& buffer) {
    locked = buffer.ReadBool();
    visible = buffer.ReadBool();
    done = buffer.ReadBool();
    clickCounter = buffer.ReadShort();
    toolCounter = buffer.ReadShort();
    for (const auto& child : children)
        child->LoadState(buffer);
}

void TObject::OnSceneSignalAlt(int32_t signal) {
    for (const auto& child : children)
        child->OnSceneSignalAlt(signal);
}

void TObject::SaveState(TBaseBuffer& buffer) {
    buffer.WriteBool(locked);
    buffer.WriteBool(visible);
    buffer.WriteBool(done);
    // Only 16 bits are written, so a counter of 40000 reads back as -25536.
    buffer.WriteShort(static_cast<int16_t>(clickCounter));
    buffer.WriteShort(static_cast<int16_t>(toolCounter));
    for (const auto& child : children)
        child->SaveState(buffer);
}

void TObject::OnRoomInit() {
    for (const auto& child : children)
        child->OnRoomInit();
}

void TObject::OnRoomLeave() {
    for (const auto& child : children)
        child->OnRoomLeave();
}

void TObject::OnToolApplied(int32_t, int32_t, int32_t) {
    PlayOwnSound(toolAppliedSound);
}

void TObject::OnClicked(int32_t, int32_t, int32_t) {}

void TObject::Unlock() {
    locked = false;
}

void TObject::Lock() {
    effect.reset();
    locked = true;
}

void TObject::RunToolActions(int32_t x, int32_t y) {
    RunActions(*this, kToolActions, toolCounter, x, y);
}

void TObject::RunClickActions(int32_t x, int32_t y) {
    RunActions(*this, kClickActions, clickCounter, x, y);
}

// Skips empty and already-shown names; OnMessagesQueued fires once, and only if something was
// queued.
void TObject::RunActionRow(const RoomMessageTable& table, TObject* object, int32_t row) {
    if (!HasRow(table, row)) return;
    bool posted = false;
    for (const RoomMessageEntry& entry : table[static_cast<size_t>(row)]) {
        if (entry.name.empty() || IsMessageShown(entry.name)) continue;
        posted = true;
        if (object->listener) object->listener->QueueRoomMessage(entry.name, entry.delay);
    }
    if (posted && object->listener) object->listener->OnMessagesQueued();
}

// The id is recorded even without a listener; only a tool with notify 1 is announced.
bool TObject::GiveTool(int32_t index) {
    if (!HasRow(givenTools, index)) return false;
    const TObjectTool& tool = givenTools[static_cast<size_t>(index)];
    GivenToolNames().push_back(tool.id);
    if (tool.notify == 1 && listener) listener->OnToolsGiven({tool.id}, this);
    if (listener) listener->OnObjectUsed(this);
    return true;
}

bool TObject::ClicksExhausted() const {
    // An object with accepted tools is judged by its tool counter; with maxClicksTool 3 it is
    // exhausted at 2.
    if (!acceptedTools.empty()) return toolCounter >= maxClicksTool - 1;
    return clickCounter >= maxClicks - 1;
}

void TObject::ExhaustClicks() {
    // Sets the counter to the limit itself, past the max - 1 threshold, so ClicksExhausted answers
    // true and OnMouseDown stops counting.
    if (!acceptedTools.empty())
        toolCounter = maxClicksTool;
    else
        clickCounter = maxClicks;
}

void TObject::Reset() {
    alpha = 1.0f;
    // Counters back to -1 so the next counted click or use runs row 0.
    clickCounter = toolCounter = -1;
    blink = 0.0f;
    done = locked = dummy = false;
    maxClicks = maxClicksTool = kNoLimit;
    alphaThreshold = kResetAlphaThreshold;
    visible = true;
    hovered = hideOnClick = toolUsed = false;
    blendMode = 0;
    image.reset();
    effect.reset();
}

// Restarts counting and shows the object; the limits and the lock stay as they are.
void TObject::Activate() {
    visible = true;
    clickCounter = toolCounter = -1;
}

bool TObject::HasTools() {
    return !acceptedTools.empty() || !pocketTools.empty();
}

bool TObject::AcceptTool(TTool* tool) {
    const std::string toolId = tool->GetId();
    if (executer && !executer->CanUseTool(this, toolId)) return false;
    const auto listed = [&toolId](const std::vector<std::string>& ids) {
        return std::find(ids.begin(), ids.end(), toolId) != ids.end();
    };
    return listed(acceptedTools) || listed(pocketTools);
}

void TObject::ReleaseResources() {
    effect.reset();
    image.reset();
    children.clear();
}

bool TObject::CanHint() {
    // Needs a non-empty roomXo target and no attached effect, besides being visible and unlocked.
    return CanBeHinted() && visible && !locked && !clickTargets.roomXo.empty() && !effect;
}

std::string TObject::GetWrongToolMessage() {
    wrongTool = false;
    // Clears the flag so the next hint falls back to the ordinary rules.
    return KS50::RandRange(0, 1) == 0 ? "WrongTool1" : "WrongTool2";
}

std::string TObject::GetHintText(int32_t x, int32_t y, int32_t flag) {
    // With an executer, the executer alone decides the text.
    if (executer) return executer->OnObjectMessage(this, x, y, flag);
    return OwnHintText(flag);
}

std::string TObject::OwnHintText(int32_t flag) {
    // Precedence: wrong tool, then the locked hint, then the tool hint until a tool is used, then
    // the plain hint only when unlocked and flag is 0.
    if (wrongTool) return GetWrongToolMessage();
    if (locked && !hintLocked.empty()) return hintLocked;
    if (!hintTool.empty() && !toolUsed) return hintTool;
    if (!locked && flag == 0) return hint;
    return std::string();
}

TGameSpace* TObject::GetRootSpace(const TObject* object) {
    TGameSpace* root = object ? object->space : nullptr;
    while (root && root->parent)
        root = root->parent;
    return root;
}
