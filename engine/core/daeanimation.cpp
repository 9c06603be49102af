// The animation pass: every channel that animates a node's whole matrix
// becomes a channel of keys split into translation, scale and rotation; the
// channels of one "library_animations" form one animation.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/daeimporter.h"
#include "engine/core/daexml.h"
#include "engine/core/quaternion.h"
#include "engine/core/skeletalanimation.h"

namespace KS50 {

namespace {

// A whole-matrix output element holds a 4x4 matrix, which is sixteen floats.
constexpr int32_t kMatrixValues = 16;

// The node a whole-transform target animates; empty for any other target.
std::string TargetNode(const std::string& target) {
    // A target with "(" addresses single elements and is skipped: "Hip/transform" and "Hip/matrix"
    // give "Hip", while "Hip/transform(0)(3)" and "Hip/translate" give nothing.
    if (target.find('(') != std::string::npos) return std::string();
    size_t at = target.find("/transform");
    if (at == std::string::npos) at = target.find("/matrix");
    return at == std::string::npos ? std::string() : target.substr(0, at);
}

const TiXmlElement* SamplerOf(const TiXmlElement& animation, const std::string& id) {
    // Returns the first sampler child whose id matches, found by a linear scan.
    for (const TiXmlElement* sampler = DaeChild(&animation, "sampler"); sampler;
         sampler = DaeNext(sampler))
        if (DaeAttribute(sampler, "id") == id) return sampler;
    return nullptr;
}

float& Entry(TMat4& m, int row, int column) {
    TVec4& r = m[row];
    // Covers the upper 3x3 only; AddKey reaches the fourth column through .w directly.
    return column == 0 ? r.x : column == 1 ? r.y : r.z;
}

// Translation out of the fourth column, column lengths as scale (a zero column
// stays zero), the normalised rotation of what is left.
void AddKey(TMat4 m, TAnimationChannel& channel) {
    // Rows are indexed first, and the translation sits in w of the first three rows.
    channel.translations.emplace_back(m[0].w, m[1].w, m[2].w);
    // Cleared so that only the 3x3 part is left for the scale and rotation steps.
    m[0].w = m[1].w = m[2].w = 0.0f;
    float scale[3];
    for (int c = 0; c < 3; ++c) {
        const float x = Entry(m, 0, c), y = Entry(m, 1, c), z = Entry(m, 2, c);
        // A column of (0, 2, 0) gives scale 2 and becomes (0, 1, 0).
        scale[c] = std::sqrt(x * x + y * y + z * z);
        if (scale[c] != 0.0f)
            for (int r = 0; r < 3; ++r)
                Entry(m, r, c) /= scale[c];
    }
    channel.scales.emplace_back(scale[0], scale[1], scale[2]);
    TVec4 rotation = QuatFromMatrix(m);
    // Normalised so each stored rotation has unit length, whatever QuatFromMatrix returns.
    rotation.Normalize();
    channel.rotations.push_back(rotation);
}

} // namespace

bool TDaeImporter::ReadAnimations() {
    // Each library element yields at most one animation, and every one is named "animation".
    for (const TiXmlElement* library = DaeChild(m_root, "library_animations"); library;
         library = DaeNext(library)) {
        std::vector<TAnimationChannel> channels;
        // Grows to the largest last time stamp over the library's channels.
        float length = 0.0f;
        for (const TiXmlElement* animation = DaeChild(library, "animation"); animation;
             animation = DaeNext(animation))
            ReadAnimation(*animation, channels, length);
        if (!channels.empty())
            animations.PushBack(
                std::make_shared<TSkeletalAnimation>("animation", channels, length));
    }
    // Returns true whatever was skipped; problems only reach the log.
    return true;
}

// Channels the importer cannot read are skipped, those whose samples do not
// add up with one log line; nested animations are not read, each skipped one
// is logged.
void TDaeImporter::ReadAnimation(const TiXmlElement& animation,
                                 std::vector<TAnimationChannel>& channels, float& length) {
    // The animation's sources are read first so the sampler inputs below can resolve them.
    for (const TiXmlElement* source = DaeChild(&animation, "source"); source;
         source = DaeNext(source))
        m_sources.ReadSource(*source);
    for (const TiXmlElement* nested = DaeChild(&animation, "animation"); nested;
         nested = DaeNext(nested))
        WriteLog(KString::Printf("Collada %s: animation %s: skipped the animation %s nested in it",
                                 m_baseName.CStr(), DaeAttribute(&animation, "id").c_str(),
                                 DaeAttribute(nested, "id").c_str()));
    for (const TiXmlElement* channel = DaeChild(&animation, "channel"); channel;
         channel = DaeNext(channel)) {
        const std::string target = DaeAttribute(channel, "target");
        const std::string node = TargetNode(target);
        const TiXmlElement* sampler = SamplerOf(animation, DaeReference(channel, "source"));
        // Targets that are not whole matrices, and channels whose sampler is missing, are dropped
        // without a log line.
        if (node.empty() || !sampler) continue;
        const TDaeFloatAccessor *times = nullptr, *values = nullptr;
        for (const TiXmlElement* input = DaeChild(sampler, "input"); input;
             input = DaeNext(input)) {
            const std::string semantic = DaeAttribute(input, "semantic");
            // When a sampler repeats a semantic, the last input wins.
            if (semantic == "INPUT") times = m_sources.FloatAccessorOf(*input);
            if (semantic == "OUTPUT") values = m_sources.FloatAccessorOf(*input);
        }
        if (!times || !values) continue;
        std::vector<TMat4> matrices;
        if (values->GetValueCount() == kMatrixValues) ReadMatrices(*values, m_unitScale, matrices);
        const int32_t keys = times->count;
        // Extra matrices are ignored, but fewer matrices than times are refused: 10 times with 8
        // matrices logs the channel and skips it.
        if (keys <= 0 || values->GetValueCount() != kMatrixValues ||
            static_cast<int64_t>(matrices.size()) < keys) {
            WriteLog(KString::Printf("ERROR: Collada channel %s: %d times for %d matrices of %d "
                                     "values",
                                     target.c_str(), keys, static_cast<int>(matrices.size()),
                                     values->GetValueCount()));
            continue;
        }
        // The time of the last key, not a maximum over all the keys, is what extends the length.
        length = std::max(length, times->Get(keys - 1, 0));
        TAnimationChannel read;
        // The channel is named by the node part of the target.
        read.name = node.c_str();
        for (int32_t k = 0; k < keys; ++k)
            AddKey(matrices[static_cast<size_t>(k)], read);
        channels.push_back(std::move(read));
    }
}

} // namespace KS50
