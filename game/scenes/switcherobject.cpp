/*
 * Shows one of several named frame images at a per-frame position, stepping to the next frame on a
 * timer, a click, a tool, or every DrawTree call when activate is set. Step picks the following
 * frame and either switches at once or starts a cross-fade that Update completes. Update also
 * moves the object to the current frame's position. Until CreateSprite has loaded the frames,
 * Update and DrawSelf fall back to TObject.
 */
#include "switcherobject.h"

#include <cstdio>

#include "game/scenes/gamespace.h"
#include "game/objects/staticimage.h"
#include "game/support/stringhelpers.h"
#include "game/support/xmlhelpers.h"

TSwitcherObject::TSwitcherObject() {
    stepTimer.Set(0.0f);
}

TSwitcherObject::~TSwitcherObject() = default;

void TSwitcherObject::CreateSprite() {
    TObject::CreateSprite();
    // With no space the folder is empty, and LoadFrames uses its default prefix.
    LoadFrames(space ? space->folder : std::string());
}

void TSwitcherObject::FreeSprite() {
    ReleaseResources();
}

void TSwitcherObject::LoadFromXml(TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    GetXmlList(element, "names", frameNames, ';');
    frameCount = static_cast<int32_t>(frameNames.size());
    const int32_t start = GetXmlInt(element, "startcadr", 0);
    // An out-of-range startcadr falls back to 0: with three frames, 5 gives frame 0.
    currentFrame = nextFrame = (start >= 0 && start < frameCount) ? start : 0;
    onClick = GetXmlBool(element, "onclick", false);
    ReadPositions(GetXmlString(element, "poss", std::string()));
    fadeTime = GetXmlFloat(element, "speed", 0.0f);
    stepDelay = GetXmlFloat(element, "delay", 0.0f);
    const std::string animType = GetXmlString(element, "animtype", std::string());
    // A missing animtype means looped and any other value means not looped; runtype works the same
    // way with run.
    looped = animType.empty() || animType == "looped";
    const std::string runType = GetXmlString(element, "runtype", std::string());
    autoRun = runType.empty() || runType == "run";
    activate = GetXmlBool(element, "activate", false);
}

// Frames without an entry stand where the object stands.
void TSwitcherObject::ReadPositions(const std::string& text) {
    std::vector<std::string> entries;
    SplitString(text.c_str(), ';', entries);
    // Sized to at least the frame count and defaulting to the object's position: with three names
    // and "10,20", frame 0 is at (10, 20) and frames 1 and 2 are at (x, y). An unparsable entry
    // keeps the default.
    framePositions.assign(std::max(entries.size(), frameNames.size()), Position{x, y});
    for (size_t i = 0; i < entries.size(); ++i) {
        Position& position = framePositions[i];
        std::sscanf(entries[i].c_str(), "%d,%d", &position.x, &position.y);
    }
}

void TSwitcherObject::LoadFrames(const std::string& folder) {
    frameImages.clear();
    // The folder is joined to the name with no separator added.
    const std::string prefix = folder.empty() ? std::string("textures/") : folder;
    for (size_t i = 0; i < frameNames.size(); ++i) {
        auto image = std::make_unique<StaticImage>();
        image->Load(prefix + frameNames[i]);
        image->SetPosition(framePositions[i].x, framePositions[i].y, false);
        frameImages.push_back(std::move(image));
    }
}

bool TSwitcherObject::HasFrames() const {
    return frameCount > 0 && frameImages.size() >= static_cast<size_t>(frameCount);
}

// With three frames, 0 goes to 1, and 2 goes to 0 when looped, else stays at 2.
int32_t TSwitcherObject::Following(int32_t frame) const {
    const int32_t following = frame + 1;
    if (following < frameCount) return following;
    return looped ? 0 : frameCount - 1;
}

void TSwitcherObject::Step() {
    if (stepDelay != 0.0f && autoRun) stepTimer.Start(0.0f, 1.0f, stepDelay, true);
    if (frameCount == 0) return;
    nextFrame = Following(currentFrame);
    if (fadeTime != 0.0f) {
        // The switch is deferred: Update commits nextFrame when the fade ends.
        crossFade.Start(1.0f, 0.0f, fadeTime, true);
        fading = true;
        return;
    }
    currentFrame = nextFrame;
}

void TSwitcherObject::DrawTree() {
    TObject::DrawTree();
    if (activate) Step();
}

void TSwitcherObject::OnToolApplied(int32_t, int32_t, int32_t) {
    // A non-looped switcher reacts to a tool only once; after that, OnClicked also stops stepping
    // it.
    if (!looped && triggered) return;
    clickFreeze = delayClick;
    triggered = true;
    Step();
}

void TSwitcherObject::OnClicked(int32_t, int32_t, int32_t) {
    if (onClick && (looped || !triggered)) Step();
}

void TSwitcherObject::Update(float seconds) {
    if (!HasFrames()) return TObject::Update(seconds);
    // Step runs only if the timer was unfinished before this Advance, and Step then restarts it.
    const bool timing = !stepTimer.finished;
    if (stepTimer.Advance(seconds) && timing && autoRun) Step();
    if (fading && crossFade.Advance(seconds)) {
        fading = false;
        currentFrame = nextFrame;
    }
    const Position& position = framePositions[static_cast<size_t>(currentFrame)];
    x = position.x;
    y = position.y;
}

void TSwitcherObject::DrawSelf() {
    if (!HasFrames()) return TObject::DrawSelf();
    StaticImage& current = *frameImages[static_cast<size_t>(currentFrame)];
    boundLeft = x;
    boundTop = y;
    boundWidth = current.GetWidth();
    boundHeight = current.GetHeight();
    if (!fading) {
        current.alpha = 1.0f; // it may have been the fading-in frame
        return current.Draw(1.0f);
    }
    StaticImage& next = *frameImages[static_cast<size_t>(nextFrame)];
    // crossFade runs from 1 to 0: at 0.25 the current frame has alpha 0.25 and the next one 0.75.
    current.alpha = crossFade.value;
    current.Draw(1.0f);
    next.alpha = 1.0f - crossFade.value;
    next.Draw(1.0f);
}

void TSwitcherObject::Reset() {
    TObject::Reset();
    currentFrame = nextFrame = 0;
    frameCount = 0;
    fadeTime = stepDelay = 0.0f;
    looped = autoRun = true;
    fading = onClick = triggered = false;
    stepTimer.Set(0.0f);
    activate = false;
}

void TSwitcherObject::ReleaseResources() {
    TObject::ReleaseResources();
    frameImages.clear();
}
