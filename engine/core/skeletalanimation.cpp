/*
 * Keyframed bone animation. Each channel holds per-key rotation, translation and scale for one
 * bone name. Evaluate clamps a time to the animation length and turns it into a fractional key
 * position, using one key rate for all channels. It then blends the two neighbouring keys.
 * CreateFromMessage keeps only channels with at least one rotation and at least as many
 * translations and scales, and logs each channel it drops. It registers the result with the asset
 * manager under the base name followed by the animation name in angle brackets. SaveToMessage
 * writes the same fields back.
 */
#include "skeletalanimation.h"

#include <cmath>

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/core/messageconversions.h"
#include "engine/core/quaternion.h"
#include "engine/core/skeletalanimation.pb.h"

namespace KS50 {

namespace {

using TChannelMessage = KsProtoBuf::SkeletalAnimation::AnimationChannel;

TVec3 Lerp(const TVec3& a, const TVec3& b, float f) {
    // f = 0 gives a, f = 1 gives b, and values in between weight the two linearly.
    return (1.0f - f) * a + f * b;
}

// Copies key k without blending; callers pass only k below the channel's key count.
void OutputKey(const TAnimationChannel& channel, size_t k, TVec4& rotation, TVec3& translation,
               TVec3& scale) {
    rotation = channel.rotations[k];
    translation = channel.translations[k];
    scale = channel.scales[k];
}

// Keys past the rotation count are not read, so they are not kept either.
TAnimationChannel ChannelFromMessage(const TChannelMessage& message) {
    TAnimationChannel channel;
    channel.name = message.bone().c_str();
    const int keys = message.rotations_size();
    // All three arrays are sized to the rotation count, so a key index is valid in each of them.
    // IsWholeChannel has already ensured the message holds at least that many translations and
    // scales.
    channel.rotations.resize(keys);
    channel.translations.resize(keys);
    channel.scales.resize(keys);
    for (int k = 0; k < keys; ++k) {
        FromMessage(message.rotations(k).xyzw(), channel.rotations[k]);
        FromMessage(message.translations(k), channel.translations[k]);
        FromMessage(message.scales(k), channel.scales[k]);
    }
    return channel;
}

bool IsWholeChannel(const TChannelMessage& message) {
    const int keys = message.rotations_size();
    // Requiring at least one rotation means every kept channel has a key for Evaluate to return.
    return keys > 0 && message.translations_size() >= keys && message.scales_size() >= keys;
}

void ChannelToMessage(const TAnimationChannel& channel, TChannelMessage& message) {
    message.set_bone(channel.name.CStr());
    for (size_t k = 0; k < channel.rotations.size(); ++k) {
        ToMessage(channel.rotations[k], *message.add_rotations()->mutable_xyzw());
        ToMessage(channel.translations[k], *message.add_translations());
        ToMessage(channel.scales[k], *message.add_scales());
    }
}

} // namespace

TSkeletalAnimation::TSkeletalAnimation(const KString& name,
                                       const std::vector<TAnimationChannel>& channels, float length)
    : T3dAnimation(name), m_channels(channels), m_length(length) {
    SetLoadState(kAssetLoaded);
}

TClassId TSkeletalAnimation::ClassId() {
    static const char token = 0;
    return &token;
}

void TSkeletalAnimation::SaveToMessage(KsProtoBuf::SkeletalAnimation& message) const {
    message.set_name(GetName().CStr());
    message.set_length(GetLength());
    for (size_t i = 0; i < m_channels.size(); ++i) {
        // The message's i-th channel is reused when it already exists; otherwise a new channel is
        // appended.
        const bool reused = static_cast<int>(i) < message.channels_size();
        ChannelToMessage(m_channels[i], reused ? *message.mutable_channels(static_cast<int>(i))
                                               : *message.add_channels());
    }
}

bool TSkeletalAnimation::Evaluate(const KString& name, float time, TVec4& rotation,
                                  TVec3& translation, TVec3& scale) const {
    float t = time;
    // Both tests are negated comparisons, so a NaN time becomes the length. Example: with length
    // 2, a time of -1 passes the first test and is then raised to 0.
    if (!(t < m_length)) t = m_length;
    if (!(t > 0.0f)) t = 0.0f;
    const TAnimationChannel* channel = FindChannel(name);
    if (!channel) return false;
    const size_t n = channel->rotations.size();
    // A single key is returned for any time, without using the key rate.
    if (n == 1) {
        OutputKey(*channel, 0, rotation, translation, scale);
        return true;
    }
    // Example: a rate of 5 and t = 1.3 give p = 6.5, so k0 = 6, k1 = 7 and f = 0.5.
    const float p = GetKeyRate() * t;
    const float last = static_cast<float>(n - 1);
    // A position at or beyond the last key selects the last key. For example, with 4 keys and p =
    // 6.5, k0 = k1 = 3 and the last key is output.
    const size_t k0 = p >= last ? n - 1 : static_cast<size_t>(p);
    const size_t k1 = k0 + 1 < n ? k0 + 1 : n - 1;
    if (k0 == k1) {
        OutputKey(*channel, k0, rotation, translation, scale);
        return true;
    }
    // f lies in [0, 1) because k0 is the integer part of p here.
    const float f = p - static_cast<float>(k0);
    rotation = QuatSlerp(channel->rotations[k0], channel->rotations[k1], f);
    translation = Lerp(channel->translations[k0], channel->translations[k1], f);
    scale = Lerp(channel->scales[k0], channel->scales[k1], f);
    return true;
}

float TSkeletalAnimation::GetKeyRate() const {
    // The key count comes from the first channel with at least two keys. Every channel is then
    // stepped at that one rate, whatever its own key count.
    size_t keys = 0;
    for (const TAnimationChannel& channel : m_channels) {
        if (channel.rotations.size() >= 2) {
            keys = channel.rotations.size();
            break;
        }
    }
    // A zero, negative or non-finite length would give key positions that
    // are not numbers; key 0 holds instead.
    const float rate = static_cast<float>(keys) / m_length;
    // When no channel has two keys, keys is 0 and the rate is 0, so p stays at key 0.
    return std::isfinite(rate) && m_length > 0.0f ? rate : 0.0f;
}

TSkeletalAnimationRef
TSkeletalAnimation::CreateFromMessage(const KString& baseName,
                                      const KsProtoBuf::SkeletalAnimation& message) {
    const KString name = message.name().c_str();
    std::vector<TAnimationChannel> channels;
    for (const TChannelMessage& channelMessage : message.channels()) {
        if (IsWholeChannel(channelMessage)) {
            channels.push_back(ChannelFromMessage(channelMessage));
            continue;
        }
        WriteLog(KString::Printf("TSkeletalAnimation: channel %s of %s has %d rotations, %d "
                                 "translations and %d scales; dropped",
                                 channelMessage.bone().c_str(), name.CStr(),
                                 channelMessage.rotations_size(),
                                 channelMessage.translations_size(), channelMessage.scales_size()));
    }
    // The animation is created even when every channel was dropped; the constructor marks it
    // loaded.
    auto animation = std::make_shared<TSkeletalAnimation>(name, channels, message.length());
    // Registration happens only when an asset manager instance exists; the animation is returned
    // either way.
    if (TAssetManager* manager = TAssetManager::Instance())
        manager->Add(baseName + "<" + name + ">", animation, false);
    return animation;
}

const TAnimationChannel* TSkeletalAnimation::FindChannel(const KString& name) const {
    for (const TAnimationChannel& channel : m_channels)
        if (channel.name.Compare(name) == 0) return &channel;
    return nullptr;
}

} // namespace KS50
