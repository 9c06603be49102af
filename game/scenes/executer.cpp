/*
 * Keeps one shared executer per name in a registry built on the first lookup, and gives the base
 * class its default answers. By default tool use and presses are accepted, while clicks, tool
 * uses, hovers and releases are declined, so a subclass overrides only the events it handles. The
 * three tool executers call the object's GiveTool with its click or tool counter, and some of them
 * hide the object afterwards. The message handler picks the hint text from the object's flags.
 */
#include "executer.h"

#include <map>
#include <memory>

#include "game/objects/object.h"
#include "game/scenes/xoexecuter.h"

namespace {

using Registry = std::map<std::string, std::unique_ptr<TExecuter>>;

Registry MakeRegistry() {
    Registry registry;
    // Each name maps to one instance shared by all objects, so any per-object state has to live on
    // the object.
    registry["xo"] = std::make_unique<TXOExecuter>();
    registry["tool"] = std::make_unique<TGiveTool>();
    registry["toolaftertool"] = std::make_unique<TGiveToolAfterTool>();
    registry["tooltool"] = std::make_unique<TToolToolExecuter>();
    return registry;
}

} // namespace

bool TExecuter::CanUseTool(TObject*, const std::string&) {
    return true;
}

bool TExecuter::OnObjectMouseDown(TObject*, int32_t, int32_t, TTool*) {
    return true;
}

bool TExecuter::OnObjectClicked(TObject*, int32_t, int32_t, int32_t) {
    return false;
}

bool TExecuter::OnObjectToolUsed(TObject*, int32_t, int32_t, TTool*) {
    return false;
}

bool TExecuter::Reserved() {
    return false;
}

bool TExecuter::OnObjectHover(TObject*, int32_t, int32_t, TTool*) {
    return false;
}

bool TExecuter::OnObjectMouseUp(TObject*, int32_t, int32_t, TTool*) {
    return false;
}

void TExecuter::OnObjectUpdate(TObject*, float) {}

std::string TExecuter::OnObjectMessage(TObject* object, int32_t, int32_t, int32_t) {
    // The order sets precedence. A locked object with no locked hint but with a tool hint shows
    // the tool hint until a tool is used, and only then shows nothing.
    if (object->wrongTool) return object->GetWrongToolMessage();
    if (object->locked && !object->hintLocked.empty()) return object->hintLocked;
    if (!object->acceptedTools.empty() && !object->hintTool.empty() && !object->toolUsed)
        return object->hintTool;
    if (object->locked) return std::string();
    return object->hint;
}

bool TGiveTool::OnObjectClicked(TObject* object, int32_t, int32_t, int32_t) {
    // The object hides only when GiveTool succeeds and its clicks are used up; the click is
    // reported as taken either way.
    if (object->GiveTool(object->clickCounter) && object->ClicksExhausted())
        object->visible = false;
    return true;
}

bool TGiveToolAfterTool::OnObjectToolUsed(TObject* object, int32_t, int32_t, TTool*) {
    // The object hides whatever GiveTool returns.
    object->GiveTool(object->toolCounter);
    object->visible = false;
    return true;
}

bool TToolToolExecuter::OnObjectClicked(TObject* object, int32_t, int32_t, int32_t) {
    // Unlike TGiveTool, this passes on GiveTool's result, so a failed hand-out returns false.
    return object->GiveTool(object->clickCounter);
}

bool TToolToolExecuter::OnObjectToolUsed(TObject* object, int32_t, int32_t, TTool*) {
    return object->GiveTool(object->toolCounter);
}

TExecuter* FindExecuter(const std::string& name) {
    // Built on the first call and shared by all later ones.
    static const Registry registry = MakeRegistry();
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second.get();
}
