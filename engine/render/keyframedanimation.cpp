/*
 * Computes timing for key-framed 2D animations and turns jump labels into indices. Special time
 * values resolve to a pause of 0, an override, or the timeline's frame time. The length in seconds
 * sums only frame and none key frames. Finalize must run after loading, and SetFrameTime
 * recomputes the length because default-time frames depend on it.
 */
#include "keyframedanimation.h"

#include "engine/base/format.h"
#include "engine/base/kstring.h"
#include "engine/base/log.h"

namespace KS50 {

TClassId T2dAnimation::ClassId() {
    static const char token = 0;
    return &token;
}

int32_t T2dAnimation::ResolveTime(int32_t time, int32_t override) const {
    if (time == kKeyFramePause) return 0;
    if (time != kKeyFrameDefault) return time;
    // For example, a default time with a default override and a frame time of 100 resolves to 100.
    return override != kKeyFrameDefault ? override : GetFrameTime();
}

int32_t T2dAnimation::GetKeyFrameDuration(const T2dKeyFrame& keyFrame, int32_t override) const {
    switch (keyFrame.kind) {
    case TKeyFrameKind::Jump:
    case TKeyFrameKind::SwitchTimeline:
    case TKeyFrameKind::Lua:
        return 0;
    default:
        return ResolveTime(keyFrame.time, override);
    }
}

TClassId TKeyFramedAnimation::ClassId() {
    static const char token = 0;
    return &token;
}

int32_t TKeyFramedAnimation::FindKeyFrame(const KString& name) const {
    for (int32_t i = 0; i < m_keyFrames.GetSize(); ++i)
        if (m_keyFrames[i].name == name) return i;
    return -1;
}

void TKeyFramedAnimation::SetFrameTime(int32_t milliseconds) {
    m_frameTime = milliseconds;
    ComputeLength();
}

void TKeyFramedAnimation::ComputeLength() {
    float length = 0.0f;
    for (int32_t i = 0; i < m_keyFrames.GetSize(); ++i) {
        const T2dKeyFrame& keyFrame = m_keyFrames[i];
        // Comment key frames are left out; for example, a 100 ms frame and a default-time none
        // frame at a 50 ms frame time give 0.15.
        if (keyFrame.kind == TKeyFrameKind::Frame || keyFrame.kind == TKeyFrameKind::None)
            length += static_cast<float>(GetKeyFrameDuration(keyFrame, kKeyFrameDefault)) / 1000.0f;
    }
    m_length = length;
}

void TKeyFramedAnimation::Finalize() {
    for (int32_t i = 0; i < m_keyFrames.GetSize(); ++i) {
        T2dKeyFrame& keyFrame = m_keyFrames[i];
        // A target that begins with a digit is an index already.
        if (keyFrame.kind != TKeyFrameKind::Jump || IsDigitAscii(keyFrame.argument.At(0))) continue;
        int32_t index = FindKeyFrame(keyFrame.argument);
        if (index == -1) {
            WriteLog(Format("Frame name not found: %s", keyFrame.argument));
            // An unknown label is logged and falls back to key frame 0.
            index = 0;
        }
        // For example, label "loop" at index 3 becomes "3;loop". That starts with a digit, so a
        // later Finalize leaves it unchanged.
        keyFrame.argument = Format("%d;%s", index, keyFrame.argument);
    }
    ComputeLength();
}

} // namespace KS50
