/*
 * Reads one emitter section through tables of member pointers for flags, integers and curves, each
 * pairing a key with its target field and default. Read walks each table in turn after the string
 * keys.
 */
#include "emittersettings.h"

#include "game/support/inifile.h"
#include "game/support/numbers.h"

namespace {

struct CurveKey {
    const char* name;
    ValueCurve EmitterSettings::*curve;
};

const CurveKey kCurveKeys[] = {
    {"NUMBER", &EmitterSettings::number},
    {"NUMBER_VAR", &EmitterSettings::numberVar},
    {"EMISSION_RANGE", &EmitterSettings::emissionRange},
    {"LIFE", &EmitterSettings::life},
    {"LIFE_VAR", &EmitterSettings::lifeVar},
    {"WIDTH", &EmitterSettings::width},
    {"HEIGHT", &EmitterSettings::height},
    {"START_DIRECTION", &EmitterSettings::startDirection},
    {"START_SPREAD", &EmitterSettings::startSpread},
    {"TRAJECTORY_SPEED", &EmitterSettings::trajectorySpeed},
    {"SIZE", &EmitterSettings::size},
    {"SIZE_VAR", &EmitterSettings::sizeVar},
    {"SPIN", &EmitterSettings::spin},
    {"SPIN_VAR", &EmitterSettings::spinVar},
    {"VELOCITY", &EmitterSettings::velocity},
    {"WEIGHT", &EmitterSettings::weight},
    {"WEIGHT_VAR", &EmitterSettings::weightVar},
    {"TANGENT_ACCEL", &EmitterSettings::tangentAccel},
    {"MOTION_RAND", &EmitterSettings::motionRand},
    {"ALPHA", &EmitterSettings::alpha},
    {"VELOCITY_VAR", &EmitterSettings::velocityVar},
    {"MOTION_RAND_VAR", &EmitterSettings::motionRandVar},
};

struct FlagKey {
    const char* name;
    bool EmitterSettings::*flag;
    // Used when the key is missing; the flag becomes true only if the stored or default integer is
    // 1.
    int32_t defaultValue;
};

const FlagKey kFlagKeys[] = {
    {"Intense", &EmitterSettings::intense, 1},
    {"UseDeltaAngle", &EmitterSettings::useDeltaAngle, 0},
    {"DrawReverse", &EmitterSettings::drawReverse, 0},
    {"DrawAdditive", &EmitterSettings::drawAdditive, 0},
    {"FixSize", &EmitterSettings::fixSize, 1},
    {"NeverEnding", &EmitterSettings::neverEnding, 0},
    {"FlipX", &EmitterSettings::flipX, 0},
    {"FlipY", &EmitterSettings::flipY, 0},
    {"StartAll", &EmitterSettings::startAll, 0},
    {"RandomFrame", &EmitterSettings::randomFrame, 0},
};

struct IntKey {
    const char* name;
    int32_t EmitterSettings::*value;
    int32_t defaultValue;
};

const IntKey kIntKeys[] = {
    {"Shape", &EmitterSettings::shape, 0},
    {"AngleType", &EmitterSettings::angleType, 0},
    {"PivotX", &EmitterSettings::pivotX, 0},
    {"PivotY", &EmitterSettings::pivotY, 0},
    {"StartFrame", &EmitterSettings::startFrame, 0},
    {"FrameDelay", &EmitterSettings::frameDelay, 0},
    {"FramesCount", &EmitterSettings::framesCount, 1},
};

// A missing key gives an empty value.
std::string StringKey(const IniSection& section, const char* key) {
    std::string value;
    section.GetString(key, "", value);
    return value;
}

} // namespace

void EmitterSettings::Read(const IniSection& section) {
    image = StringKey(section, "Image");
    shapeName = StringKey(section, "ShapeName");
    ParseTextRect(StringKey(section, "TextRect"), textRect);
    angle = IniGetFloat(section, "Angle", 0.0f);
    for (const FlagKey& key : kFlagKeys)
        this->*key.flag = section.GetInt(key.name, key.defaultValue) == 1;
    for (const IntKey& key : kIntKeys)
        this->*key.value = section.GetInt(key.name, key.defaultValue);
    for (const CurveKey& key : kCurveKeys)
        (this->*key.curve).Parse(StringKey(section, key.name));
    color.Parse(StringKey(section, "COLOR"));
}

void ParseTextRect(const std::string& text, int32_t rect[4]) {
    // Cleared first, so entries the text does not reach end up as 0.
    for (int i = 0; i < 4; ++i)
        rect[i] = 0;
    const char* p = text.c_str();
    // At most four numbers are read; any text after the fourth is ignored.
    for (int i = 0; i < 4; ++i) {
        const char* end = nullptr;
        const int32_t value = ReadIntPrefix(p, &end);
        // No digits at p stops the parse and leaves this entry and the later ones 0: "10,20,x"
        // gives 10, 20, 0, 0.
        if (end == p) return;
        rect[i] = value;
        // Any character other than a comma after a number stops there, so "10 20" keeps only 10.
        if (*end != ',') return;
        p = end + 1;
    }
}
