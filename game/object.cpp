/*
 * Gives TObject its press path and its tree-wide state. OnMouseDown sends a press through
 * TakePress, then either counts a plain click or checks a tool with CheckTool and counts its use
 * with CountToolUse. Scene signals, room init and leave, and SaveState/LoadState recurse into
 * children in vector order, so the saved bytes follow the tree's shape. Sounds play on the root
 * space, found by climbing parent links. Because HitTest here always answers false, a press is
 * taken only when a derived class overrides it.
 */
#include "object.h"

#include <algorithm>

#include "game/basebuffer.h"
#include "game/presentation/drawobject.h"
#include "game/scenes/executer.h"
#include "game/scenes/gamespace.h"
#include "game/scenes/objectlistener.h"
#include "game/scenes/tool.h"
#include "game/staticimage.h"

TObject::TObject() = default;

TObject::~TObject() {
    // The qualified call makes explicit that this class's version runs; derived overrides are not
    // reached from a destructor.
    TObject::ReleaseResources();
}

bool TObject::OnMouseDown(int32_t x, int32_t y, TTool* tool) {
    if (!TakePress(x, y, tool)) return false;
    if (!tool) {
        // The counter starts at -1, so with maxClicks 3 it goes 0, 1, 2 and then stops: three
        // counted clicks. Later presses are still taken.
        if (clickCounter < maxClicks - 1) {
            ++clickCounter;
            RunClickSequence(x, y);
        }
        return true;
    }
    // A refused tool or an object without tools still consumes the press, returning true.
    if (!CheckTool(tool)) return true;
    // An object that has any pocket tools only reports itself used, and its tool counter is not
    // advanced.
    if (!pocketTools.empty()) {
        if (listener) listener->OnObjectUsed(this);
        return true;
    }
    if (CountToolUse()) RunToolUse(x, y, tool);
    return true;
}

// x and y are taken by reference, so the hot-spot shift carries back to OnMouseDown.
bool TObject::TakePress(int32_t& x, int32_t& y, TTool* tool) {
    wrongTool = false;
    if (tool) {
        x += tool->hotSpotX;
        y += tool->hotSpotY;
    }
    if (!HitTest(x, y, true)) return false;
    // The executer hears the press before the freeze check, even when the freeze then refuses it.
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
    // Uses the same limit rule as clicks: maxClicksTool 2 allows tool counters 0 and 1.
    if (toolCounter >= maxClicksTool - 1) return false;
    ++toolCounter;
    return true;
}

// The click and tool-use sequences, hover, release, hit tests, drawing and
// update below answer false and do nothing until the objects' run-time
// behaviour is built.

void TObject::RunClickSequence(int32_t, int32_t) {}

void TObject::RunToolUse(int32_t, int32_t, TTool*) {}

bool TObject::OnHover(int32_t, int32_t, TTool*, bool&) {
    return false;
}

bool TObject::OnClick(int32_t, int32_t, TTool*) {
    return false;
}

void TObject::CreateSprite() {}

void TObject::FreeSprite() {}

void TObject::OnSceneSignal(int32_t signal) {
    for (const auto& child : children)
        child->OnSceneSignal(signal);
}

void TObject::LoadState(TBaseBuffer& buffer) {
    locked = buffer.ReadBool();
    visible = buffer.ReadBool();
    done = buffer.ReadBool();
    clickCounter = buffer.ReadShort();
    toolCounter = buffer.ReadShort();
    // Children must be read in the same order SaveState wrote them.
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
    buffer.WriteShort(static_cast<int16_t>(clickCounter));
    buffer.WriteShort(static_cast<int16_t>(toolCounter));
    for (const auto& child : children)
        child->SaveState(buffer);
}

void TObject::OnRoomInit() {
    for (const auto& child : children)
        child->OnRoomInit();
}

void TObject::DrawTree() {}

void TObject::OnRoomLeave() {
    for (const auto& child : children)
        child->OnRoomLeave();
}

void TObject::OnToolApplied(int32_t, int32_t, int32_t) {
    TGameSpace* root = GetRootSpace(this);
    if (root && !toolAppliedSound.empty()) root->PlaySound(toolAppliedSound);
}

void TObject::OnClicked(int32_t, int32_t, int32_t) {}

void TObject::Unlock() {
    locked = false;
}

void TObject::Lock() {
    // Locking discards any attached effect.
    effect.reset();
    locked = true;
}

void TObject::RunToolActions(int32_t, int32_t) {}

void TObject::RunClickActions(int32_t, int32_t) {}

void TObject::Reset() {}

void TObject::Activate() {}

bool TObject::HitTestPixel(int32_t, int32_t) {
    return false;
}

bool TObject::HitTest(int32_t, int32_t, bool) {
    lastHit = false;
    return false;
}

bool TObject::GetLastHit(int32_t, int32_t, bool) {
    return false;
}

void TObject::DrawSelf() {}

void TObject::Update(float) {}

bool TObject::HasTools() {
    return !acceptedTools.empty() || !pocketTools.empty();
}

bool TObject::AcceptTool(TTool* tool) {
    const std::string& toolId = tool->GetId();
    // The executer can veto a tool before either list is consulted.
    if (executer && !executer->CanUseTool(this, toolId)) return false;
    const auto listed = [&toolId](const std::vector<std::string>& ids) {
        return std::find(ids.begin(), ids.end(), toolId) != ids.end();
    };
    // A tool id in either acceptedTools or pocketTools is accepted.
    return listed(acceptedTools) || listed(pocketTools);
}

void TObject::MoveBy(int32_t, int32_t) {}

void TObject::ReleaseResources() {
    effect.reset();
    image.reset();
    children.clear();
}

bool TObject::CanHint() {
    return false;
}

std::string TObject::GetWrongToolMessage() {
    return std::string();
}

std::string TObject::GetHintText(int32_t, int32_t, int32_t) {
    return std::string();
}

TGameSpace* TObject::GetRootSpace(const TObject* object) {
    // A null object or one without a space gives null; otherwise this is the last space with no
    // parent.
    TGameSpace* root = object ? object->space : nullptr;
    while (root && root->parent)
        root = root->parent;
    return root;
}
