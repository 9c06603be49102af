/*
 * Builds keyframed animations from XML: each "keyframe" child becomes a T2dKeyFrame whose kind
 * comes from its attributes, the key frames are pushed in document order, and Finalize is called
 * once after the last one.
 */
#include "timeline.h"

#include <tinyxml.h>

namespace KS50 {

namespace {

// The attribute's text; empty when it is absent.
KString AttributeText(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? KString(value) : KString();
}

int32_t ReadKeyFrameTime(const KString& text) {
    // A missing time gives kKeyFrameDefault and the word "pause" gives kKeyFramePause; any other
    // text is read as a number.
    if (text.IsEmpty()) return kKeyFrameDefault;
    if (text == KString("pause")) return kKeyFramePause;
    return text.ToInt();
}

// A command attribute that is not empty makes the key frame that command;
// only the first of them counts.
bool ApplyCommand(const TiXmlElement& element, const char* name, TKeyFrameKind kind,
                  T2dKeyFrame& keyFrame) {
    const KString value = AttributeText(element, name);
    // An empty attribute counts as absent, so the next command is tried.
    if (value.IsEmpty()) return false;
    keyFrame.kind = kind;
    keyFrame.argument = value;
    return true;
}

T2dKeyFrame ReadKeyFrame(const TiXmlElement& element) {
    T2dKeyFrame keyFrame;
    const KString frame = AttributeText(element, "frame");
    if (!frame.IsEmpty()) {
        keyFrame.kind = TKeyFrameKind::Frame;
        // File frames count from 1: frame="3" gives index 2.
        keyFrame.frame = frame.ToInt() - 1;
    }
    keyFrame.name = AttributeText(element, "name");
    // Precedence is jumpto, switchtotimeline, lua, comment, and any of them replaces the Frame
    // kind that a frame attribute set; a jump or a timeline switch also resets the frame index to
    // 0.
    if (ApplyCommand(element, "jumpto", TKeyFrameKind::Jump, keyFrame) ||
        ApplyCommand(element, "switchtotimeline", TKeyFrameKind::SwitchTimeline, keyFrame)) {
        keyFrame.frame = 0;
    } else if (!ApplyCommand(element, "lua", TKeyFrameKind::Lua, keyFrame)) {
        ApplyCommand(element, "comment", TKeyFrameKind::Comment, keyFrame);
    }
    keyFrame.time = ReadKeyFrameTime(AttributeText(element, "time"));
    return keyFrame;
}

} // namespace

TKeyFramedAnimationRef ReadTimeline(const TiXmlElement& element) {
    const char* name = element.Attribute("name");
    auto timeline = std::make_shared<TKeyFramedAnimation>(
        name ? KString(name) : KString("main"), AttributeText(element, "frametime").ToInt());
    for (const TiXmlElement* child = element.FirstChildElement("keyframe"); child;
         child = child->NextSiblingElement("keyframe")) {
        timeline->GetKeyFrames().PushBack(ReadKeyFrame(*child));
    }
    timeline->Finalize();
    return timeline;
}

TKeyFramedAnimationRef BuildDefaultTimeline(int32_t frameCount) {
    auto timeline = std::make_shared<TKeyFramedAnimation>("main", kDefaultFrameTime);
    // A count of 0 or less gives a timeline with no key frames.
    for (int32_t i = 0; i < frameCount; ++i) {
        T2dKeyFrame keyFrame;
        keyFrame.frame = i;
        keyFrame.kind = TKeyFrameKind::Frame;
        timeline->GetKeyFrames().PushBack(keyFrame);
    }
    timeline->Finalize();
    return timeline;
}

} // namespace KS50
