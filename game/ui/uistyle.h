#pragma once
// Named styles of the UI description files: values an element record takes
// where it has none of its own (size) or whenever the style gives them
// (colour, sounds, fonts, pictures).

#include <cstdint>
#include <string>

#include "engine/base/color.h"

class TiXmlElement;

class TUIStyle {
public:
    virtual ~TUIStyle() = default;
    virtual void LoadFromXml(const TiXmlElement* element);

    int32_t width = 0, height = 0;
    KS50::TColor color;
    std::string font;
    int32_t flags = 0;
    bool handCursor = false;
    std::string enterSound, leaveSound, downSound;
};

class TUITextStyle : public TUIStyle {
public:
    void LoadFromXml(const TiXmlElement* element) override;

    bool wrapped = false;
    KS50::TColor overColor;
    KS50::TColor selectedColor;
};

class TUIButtonStyle : public TUIStyle {
public:
    void LoadFromXml(const TiXmlElement* element) override;

    std::string image;
    int32_t normalRect[4] = {0, 0, 0, 0}, overRect[4] = {0, 0, 0, 0};
    int32_t downRect[4] = {0, 0, 0, 0}, disabledRect[4] = {0, 0, 0, 0};
    int32_t captionOffX = 0, captionOffY = 0;
    float minAlpha = 0.0f;
};
