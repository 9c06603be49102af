#pragma once
// The common part of every element record of a UI description file: its
// place, id, colour, style name, sounds and whether a window makes a widget
// of it.

#include <cstdint>
#include <string>

#include "engine/base/color.h"

class TiXmlElement;
class TUIStyle;

// Type codes by which windows turn records into widgets.
namespace UIType {
constexpr int32_t Button = 0;
constexpr int32_t ListBox = 4;
constexpr int32_t ToolHolder = 5;
constexpr int32_t RegenerateButton = 6;
constexpr int32_t Text = 8;
constexpr int32_t ImageText = 9;
constexpr int32_t TutorialWindow = 10;
constexpr int32_t Tutorial = 11;
constexpr int32_t ClassicWindow = 12;
constexpr int32_t FlyWindow = 13;
constexpr int32_t Slider = 14;
constexpr int32_t Edit = 15;
constexpr int32_t Image = 16;
constexpr int32_t Box = 17;
constexpr int32_t LockInterfaceButton = 18;
} // namespace UIType

class TUIBaseBox {
public:
    virtual ~TUIBaseBox() = default;
    // Reads the attributes; a derived record reads its base's first.
    virtual void LoadFromXml(const TiXmlElement* element);
    // Size only where the record has none; colour when the style has one;
    // each sound the style names.
    virtual void ApplyStyle(const TUIStyle* source);

    int32_t typeCode = UIType::Box;
    std::string name;
    std::string param;
    float floatParam = 0.0f;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t id = 0;
    KS50::TColor color;
    std::string style;
    std::string enterSound, leaveSound, downSound;
    bool create = true;
};
