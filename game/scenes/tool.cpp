/*
 * Reads tools from scene XML into a process-wide list and runs each tool's images, effects, power
 * tween and saved state. LoadTools builds one plain TTool per "tool" child and marks it as from a
 * scene; LoadToolImages and UnloadToolImages then walk only those marked tools. LoadFromXml
 * appends a hot spot, a hand offset and any inventory and fly image names, first for the tool
 * itself and then for each sub-tool in order. The saved state is only the current-is-own flag and
 * the sub-tool index, written either to the binary buffer or as XML attributes.
 */
#include "tool.h"

#include <tinyxml.h>

#include "game/support/basebuffer.h"
#include "game/support/formatstring.h"
#include "game/presentation/drawobject.h"
#include "game/presentation/tooleffects.h"
#include "game/support/xmlhelpers.h"

namespace {

constexpr const char* kTextures = "textures/";

// "textures/" + the attribute, or empty when the attribute is.
std::string TextureName(const TiXmlElement* element, const char* attribute) {
    const std::string name = GetXmlString(element, attribute, "");
    // An attribute "a" gives "textures/a"; an absent or empty attribute gives the empty string
    // rather than a bare "textures/".
    return name.empty() ? name : kTextures + name;
}

void AppendTextureName(const TiXmlElement* element, const char* attribute,
                       std::vector<std::string>& names) {
    const std::string name = TextureName(element, attribute);
    // Empty names are skipped, so the image-name lists hold no blanks and their indexes need not
    // match sub-tool indexes.
    if (!name.empty()) names.push_back(name);
}

// The hot spot and the hand offset of a tool or sub-tool element.
void AppendPoints(const TiXmlElement* element, TTool& tool) {
    // Always appends, using 0 for absent attributes, so hotSpots and handOffsets hold one entry
    // for the tool followed by one per sub-tool.
    tool.hotSpots.emplace_back(GetXmlInt(element, "hx", 0), GetXmlInt(element, "hy", 0));
    tool.handOffsets.emplace_back(GetXmlInt(element, "handx", 0), GetXmlInt(element, "handy", 0));
}

void ReadParams(const TiXmlElement* element, TToolInfo& info) {
    info.param1 = GetXmlString(element, "param1", "");
    info.param2 = GetXmlString(element, "param2", "");
    info.param3 = GetXmlString(element, "param3", "");
}

// A new started effect of the registry's name, or null.
std::unique_ptr<DrawObject> MakeEffect(const std::string& name) {
    std::unique_ptr<DrawObject> effect(FindToolEffect(name));
    // Only a found effect is started; a null result is returned as it is, and Advance skips it.
    if (effect) effect->Start();
    return effect;
}

// Updates the effect and deletes it once it has finished.
void Advance(std::unique_ptr<DrawObject>& effect, float dt) {
    if (!effect) return;
    effect->Update(dt);
    // The effect is destroyed on the update where it first reports finished, so later updates
    // never touch it.
    if (effect->IsFinished()) effect.reset();
}

std::string AvailableKey(size_t index) {
    // Index 2 gives the key "a2"; LoadXmlState and SaveXmlState both build their keys here, so the
    // two stay matched.
    return FormatString("a%d", static_cast<int>(index));
}

} // namespace

TTool::TTool() = default;

TTool::~TTool() = default;

void TTool::Release() {
    DropEffects();
    power.Set(0.0f);
}

void TTool::RestartEffect() {
    // Assigning to the pointer destroys any running effect first; an empty or unknown name leaves
    // no effect at all.
    effect = MakeEffect(effectName);
}

void TTool::RestartApplyEffect(int32_t, int32_t, int32_t) {
    applyEffect = MakeEffect(applyEffectName);
}

void TTool::Update(float dt) {
    // The flag is read before Advance so that the single update on which the power run ends can be
    // detected.
    const bool wasFinished = power.finished;
    power.Advance(dt);
    // With a power time set, the running effect is dropped on that one update; with a zero power
    // time it runs until it finishes by itself.
    if (powerTime != 0.0f && power.finished && !wasFinished) effect.reset();
    Advance(effect, dt);
    Advance(applyEffect, dt);
}

void TTool::DropEffects() {
    effect.reset();
    applyEffect.reset();
}

void TTool::LoadState(TBaseBuffer& buffer) {
    // Reads in the order SaveState writes: a flag byte, then a four-byte index. The index is not
    // range-checked here; GetId checks it before use.
    currentIsOwn = buffer.ReadBool();
    currentSubTool = buffer.ReadInt();
}

void TTool::LoadFromXml(TiXmlElement* element) {
    id = GetXmlString(element, "id", "");
    // The own record shares the tool's id and gets only its params below, so its image name stays
    // empty.
    own.id = id;
    // Absent attributes give one click, scaling on, power 1, no power time and no effects.
    maxClicks = GetXmlInt(element, "maxclicks", 1);
    alwaysVisibleConnected = GetXmlBool(element, "alwaysvisibleconnected", false);
    hideConnected = GetXmlBool(element, "hideconnected", false);
    scaling = GetXmlBool(element, "scaling", true);
    power.Set(GetXmlFloat(element, "power", 1.0f));
    powerTime = GetXmlFloat(element, "powertime", 0.0f);
    effectName = GetXmlString(element, "effect", "");
    applyEffectName = GetXmlString(element, "effectapply", "");
    releaseTime = GetXmlFloat(element, "releasetime", 0.0f);
    ReadParams(element, own);
    imageName = TextureName(element, "img");
    AppendTextureName(element, "imginv", inventoryImageNames);
    AppendTextureName(element, "imgfly", flyImageNames);
    // The tool's own points come first, at index 0.
    AppendPoints(element, *this);
    std::vector<TiXmlElement*> children;
    XmlChildren(element, "tool", children);
    for (TiXmlElement* child : children) {
        // Each sub-tool gets one record, while its inventory and fly names go into the tool's
        // shared lists after the tool's own names.
        TToolInfo& info = subTools.emplace_back();
        info.id = GetXmlString(child, "id", "");
        ReadParams(child, info);
        info.imageName = TextureName(child, "img");
        AppendTextureName(child, "imginv", inventoryImageNames);
        AppendTextureName(child, "imgfly", flyImageNames);
        AppendPoints(child, *this);
    }
    // One image slot per name, so LoadImages can pair slots and names by index; nothing is loaded
    // here.
    flyImages.resize(flyImageNames.size());
    inventoryImages.resize(inventoryImageNames.size());
    // Loading starts at the first sub-tool, while currentIsOwn keeps its value.
    currentSubTool = 0;
}

void TTool::SaveState(TBaseBuffer& buffer) {
    buffer.WriteBool(currentIsOwn);
    buffer.WriteInt(currentSubTool);
}

void TTool::LoadXmlState(TiXmlElement* element) {
    // Each attribute falls back to the current value, so an element without "i" keeps the current
    // index.
    currentIsOwn = GetXmlBool(element, "c", currentIsOwn);
    currentSubTool = GetXmlInt(element, "i", currentSubTool);
    for (size_t index = 0; index < subTools.size(); ++index)
        subTools[index].available =
            GetXmlBool(element, AvailableKey(index), subTools[index].available);
}

void TTool::SaveXmlState(TiXmlElement* element) {
    // Booleans are written as the words "true" and "false".
    const auto text = [](bool value) { return value ? "true" : "false"; };
    element->SetAttribute("c", text(currentIsOwn));
    element->SetAttribute("i", currentSubTool);
    for (size_t index = 0; index < subTools.size(); ++index)
        element->SetAttribute(AvailableKey(index), text(subTools[index].available));
}

void TTool::LoadImages() {
    // The gui images are loaded for every scene tool, whatever images the tool has itself.
    brushProgressImage.Load("textures/gui/brushprogress");
    hotSpotImage.Load("textures/gui/hotspot");
    for (size_t i = 0; i < flyImages.size(); ++i)
        flyImages[i].Load(flyImageNames[i]);
    for (size_t i = 0; i < inventoryImages.size(); ++i)
        inventoryImages[i].Load(inventoryImageNames[i]);
    // Empty names are skipped here and for sub-tools; the fly and inventory lists never hold empty
    // names.
    if (!imageName.empty()) image.Load(imageName);
    for (TToolInfo& info : subTools)
        if (!info.imageName.empty()) info.image.Load(info.imageName);
}

// The brush-progress and hot-spot images are not unloaded here.
void TTool::UnloadImages() {
    for (StaticImage& fly : flyImages)
        fly.Unload();
    for (StaticImage& inventory : inventoryImages)
        inventory.Unload();
    image.Unload();
    for (TToolInfo& info : subTools)
        info.image.Unload();
}

std::string TTool::GetId() const {
    // A sub-tool index from a saved state is checked before it is used.
    const bool subTool = !subTools.empty() && !currentIsOwn && currentSubTool >= 0 &&
                         static_cast<size_t>(currentSubTool) < subTools.size();
    // With three sub-tools, currentIsOwn false and a saved index of 5, the check fails and the
    // tool's own id is returned.
    return subTool ? subTools[static_cast<size_t>(currentSubTool)].id : id;
}

float TTool::StartPower(float p) {
    // A p of 2 runs the power from 2 to 0, a p of -2 runs it from 0 to -2, and a p of 0 takes the
    // second branch, from 0 to 0.
    if (p > 0.0f)
        power.Start(p, 0.0f, powerTime, true);
    else
        power.Start(0.0f, p, powerTime, true);
    // An empty effect name leaves any existing effect in place.
    if (!effectName.empty()) effect = MakeEffect(effectName);
    // The value is read right after Start, before any Update.
    return power.value;
}

std::vector<std::unique_ptr<TTool>>& Tools() {
    // A function-local static is built on first call and kept until exit; holding each tool by
    // unique_ptr keeps its address fixed as the list grows.
    static std::vector<std::unique_ptr<TTool>> tools;
    return tools;
}

void LoadTools(TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    XmlChildren(XmlFirstChild(root, "tools"), "tool", elements);
    for (TiXmlElement* element : elements) {
        // "type" names no kind of tool: every one is a plain tool.
        auto tool = std::make_unique<TTool>();
        tool->LoadFromXml(element);
        // Only tools marked here are handled by LoadToolImages and UnloadToolImages.
        tool->fromScene = true;
        // Tools are only ever appended, so loading two scenes with the same tool id keeps both.
        Tools().push_back(std::move(tool));
    }
}

void LoadToolImages() {
    for (const auto& tool : Tools())
        if (tool->fromScene) tool->LoadImages();
}

void UnloadToolImages() {
    for (const auto& tool : Tools())
        if (tool->fromScene) tool->UnloadImages();
}
