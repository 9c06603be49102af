#pragma once
// 2D animations made of key frames. Each timeline of an animated texture is a
// TKeyFramedAnimation: its key frames in file order, the default frame time,
// the length that follows from them, and a weak reference to the texture.

#include <cstdint>
#include <memory>

#include "engine/assets/animation.h"
#include "engine/base/kstring.h"
#include "engine/base/qxvectorlist.h"

namespace KS50 {

// What a key frame does; the numbers are the system's.
enum class TKeyFrameKind : int32_t {
    Frame = 0,          // shows a frame for its time
    Jump = 1,           // to the key frame its argument names
    SwitchTimeline = 2, // to the timeline its argument names
    Lua = 3,            // runs its argument
    None = 4,           // shows no new frame for its time
    Comment = 5,        // takes its time, but the length leaves it out
};

// Key frame times in milliseconds, or one of these.
constexpr int32_t kKeyFramePause = -1;
constexpr int32_t kKeyFrameDefault = -2; // the timeline's frame time

struct T2dKeyFrame {
    int32_t time = kKeyFrameDefault;
    int32_t frame = 0; // from 0
    TKeyFrameKind kind = TKeyFrameKind::None;
    KString name;     // the key frame's label
    KString argument; // jump target, timeline name, Lua text or comment
};

using TKeyFrameList = TQxVectorList<T2dKeyFrame>;

class T2dAnimation : public TAnimation {
public:
    using TAnimation::TAnimation;

    static TClassId ClassId();
    const char* GetClassName() const override { return "T2dAnimation"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAnimation::IsA(id); }
    bool IsKindOf(TClassId id) const override { return IsA(id); }

    virtual TKeyFrameList& GetKeyFrames() = 0;
    // The index of the first key frame with that label (case-sensitive), or -1.
    virtual int32_t FindKeyFrame(const KString& name) const = 0;
    virtual int32_t GetFrameTime() const = 0;
    virtual void SetFrameTime(int32_t milliseconds) = 0;
    // The animated texture while it lives, else empty.
    virtual TAssetRef GetTexture() const = 0;

    // A key frame time in milliseconds: a pause is 0; the default is the
    // override unless that is the default too, then the frame time.
    int32_t ResolveTime(int32_t time, int32_t override) const;
    // Jumps, switches and Lua take no time; the other kinds their resolved time.
    int32_t GetKeyFrameDuration(const T2dKeyFrame& keyFrame, int32_t override) const;
};

class TKeyFramedAnimation : public T2dAnimation {
public:
    TKeyFramedAnimation(const KString& name, int32_t frameTime)
        : T2dAnimation(name), m_frameTime(frameTime) {}

    static TClassId ClassId();
    const char* GetClassName() const override { return "TKeyFramedAnimation"; }
    bool IsA(TClassId id) const override { return id == ClassId() || T2dAnimation::IsA(id); }
    bool IsKindOf(TClassId id) const override { return IsA(id); }
    float GetLength() const override { return m_length; }

    TKeyFrameList& GetKeyFrames() override { return m_keyFrames; }
    int32_t FindKeyFrame(const KString& name) const override;
    int32_t GetFrameTime() const override { return m_frameTime; }
    void SetFrameTime(int32_t milliseconds) override;
    TAssetRef GetTexture() const override { return m_texture.lock(); }

    void SetTexture(const TAssetRef& texture) { m_texture = texture; }
    // Sums the durations of the frame and none key frames, in seconds.
    void ComputeLength();
    // Rewrites jump labels as "index;label" and computes the length; run once
    // after the key frames are read.
    void Finalize();

private:
    TKeyFrameList m_keyFrames;
    float m_length = 0.0f;
    int32_t m_frameTime;
    std::weak_ptr<TAsset> m_texture;
};

using TKeyFramedAnimationRef = std::shared_ptr<TKeyFramedAnimation>;

} // namespace KS50
