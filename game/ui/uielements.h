/*
 * Declares one record class per element type. Each constructor sets typeCode, and its body runs
 * after the base's initialiser has set Box. The hint, back and task boxes have no constructor and
 * keep Box, and the regenerate video button keeps Button from TUIMyButton. Field initialisers are
 * the values a record holds before its attributes are read. In this header only TUIMyButton,
 * TUIText and TUIImageText override ApplyStyle, so every other record here takes only the base's
 * style rules.
 */
#pragma once
// The element records of the UI description files, one class per "type".
// A record reads its base's attributes first; the style rules of buttons and
// texts apply only with a style of their own kind (otherwise only the common
// part: size, colour, sounds).

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/uibasebox.h"

class TUIMyImage : public TUIBaseBox {
public:
    // Replaces the Box code the base set, so a window makes an image widget of this record.
    TUIMyImage() { typeCode = UIType::Image; }
    void LoadFromXml(const TiXmlElement* element) override;

    std::string image;
    bool handCursor = false;
    std::string cursorOver = "handspot";
    int32_t drawMode = 0; // 1 fits the picture into the rectangle
};

class TUIMyButton : public TUIBaseBox {
public:
    TUIMyButton() { typeCode = UIType::Button; }
    void LoadFromXml(const TiXmlElement* element) override;
    void ApplyStyle(const TUIStyle* source) override;

    std::string image;
    bool disabled = false;
    // Each rectangle is four ints, copied as a unit by ApplyStyle. The third value of a style's
    // normalRect decides whether a style's rectangles are taken at all.
    int32_t normalRect[4] = {0, 0, 0, 0}, overRect[4] = {0, 0, 0, 0};
    int32_t downRect[4] = {0, 0, 0, 0}, disabledRect[4] = {0, 0, 0, 0};
    std::string text;
    std::string font;
    int32_t downTextOff = 2;
    bool checkbox = false;
    bool textAsHint = false;
    int32_t hintX = 0, hintY = 0;
    int32_t captionOffX = 0, captionOffY = 0;
    float minAlpha = 0.0f;
};

class TUIRegenerateButton2Info : public TUIMyButton {
public:
    // Replaces the Button code set by the TUIMyButton constructor, which runs first.
    TUIRegenerateButton2Info() { typeCode = UIType::RegenerateButton; }
    void LoadFromXml(const TiXmlElement* element) override;

    int32_t offX = 0, offY = 0;
    float time1 = 5.0f;
};

// Stays of type code 0, so a window makes an ordinary button of it.
class TRegenerateVideoButton2Info : public TUIMyButton {
public:
    void LoadFromXml(const TiXmlElement* element) override;

    std::string fill, top, back, over2, over;
    int32_t over2X = 0, over2Y = 0, overX = 0, overY = 0;
    int32_t topX = 0, topY = 0, backX = 0, backY = 0;
    float fillAlpha = 1.0f;
};

// Adds nothing to a button but its type code, which lets windows tell it apart.
class TUILockInterfButton : public TUIMyButton {
public:
    TUILockInterfButton() { typeCode = UIType::LockInterfaceButton; }
};

class TUIText : public TUIBaseBox {
public:
    TUIText() { typeCode = UIType::Text; }
    void LoadFromXml(const TiXmlElement* element) override;
    void ApplyStyle(const TUIStyle* source) override;

    std::string font;
    int32_t flags = 0; // 0 centred, 1 right-aligned, else left-aligned
    std::string text;  // text key
    bool handCursor = false;
};

class TUIImageText : public TUIText {
public:
    TUIImageText() { typeCode = UIType::ImageText; }
    void LoadFromXml(const TiXmlElement* element) override;
    void ApplyStyle(const TUIStyle* source) override;

    // Both start as copies of "color" when the record loads, before their own attributes are read.
    bool wrapped = false;
    KS50::TColor overColor, selectedColor;
};

class TUIEdit : public TUIText {
public:
    TUIEdit() { typeCode = UIType::Edit; }
    void LoadFromXml(const TiXmlElement* element) override;

    // textColor is copied from "color" at load; the other four come from their own attributes.
    KS50::TColor backColor, outlineColor, textColor, hiliteColor, hiliteTextColor;
    bool drawOutline = true;
};

class TUIBaseSlider : public TUIBaseBox {
public:
    TUIBaseSlider() { typeCode = UIType::Slider; }
    void LoadFromXml(const TiXmlElement* element) override;

    std::string image, thumb;
    int32_t yOffset = 0, xOffset = 0;
    float value = 0.0f;
    int32_t yThumbOffset = 0;
};

class TUIClassicWindow : public TUIBaseBox {
public:
    TUIClassicWindow() { typeCode = UIType::ClassicWindow; }
    void LoadFromXml(const TiXmlElement* element) override;

    bool fade = false;
    std::string image;
    float alphaTime = 0.0f;
};

class TUIFlyWindow : public TUIClassicWindow {
public:
    TUIFlyWindow() { typeCode = UIType::FlyWindow; }
    void LoadFromXml(const TiXmlElement* element) override;

    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t restX = -1, restY = -1; // -1: the screen's centre
    float time = 0.0f;
    float stay = 0.0f; // -1 stays until closed
};

// No constructor, so the record keeps the base's Box type code.
class TUIHintBox : public TUIBaseBox {
public:
    void LoadFromXml(const TiXmlElement* element) override;

    int32_t tx = 0, ty = 0;
    std::string font;
};

class TUIBackBox : public TUIBaseBox {
public:
    void LoadFromXml(const TiXmlElement* element) override;

    std::string image;
};

class TUITaskBox : public TUIBaseBox {
public:
    void LoadFromXml(const TiXmlElement* element) override;

    std::string font;
};

class TUIListBox : public TUIBaseBox {
public:
    TUIListBox() { typeCode = UIType::ListBox; }
    void LoadFromXml(const TiXmlElement* element) override;

    int32_t rows = 0, cols = 0, tx = 0, ty = 0;
    float time = 1.0f;
    std::string font;
};

class TUIToolHolder : public TUIBaseBox {
public:
    TUIToolHolder() { typeCode = UIType::ToolHolder; }
    void LoadFromXml(const TiXmlElement* element) override;

    int32_t slotCount = 0, offY = 0, cellW = 0, cellH = 0, maxY = 0;
    int32_t activeBox[4] = {0, 0, 0, 0};
    float upTime = 0.25f, hideTime = 1.5f;
    std::string font;
};

class TUITutorialWindow : public TUIBaseBox {
public:
    TUITutorialWindow() { typeCode = UIType::TutorialWindow; }
    void LoadFromXml(const TiXmlElement* element) override;

    int32_t x1 = 0, y1 = 0, w2 = 0, h2 = 0, x2 = 0, y2 = 0;
    std::string font;
    int32_t fs1 = 0, fs2 = 0;
};

// One "arrow" child of a "tutorial" element.
struct TUITutorialArrow {
    // Not virtual, because an arrow is no TUIBaseBox: it has no type code, style or name of its
    // own.
    void LoadFromXml(const TiXmlElement* element);

    int32_t x = 0, y = 0, cx = 0, cy = 0, a = 0;
    float scale = 1.0f, scaleMin = -1.0f, scaleMax = -1.0f, scaleTime = 0.2f;
    float alphaMin = -1.0f, alphaMax = -1.0f, alphaTime = 0.2f;
    std::string image;
};

class TUITutorial : public TUIBaseBox {
public:
    TUITutorial() { typeCode = UIType::Tutorial; }
    void LoadFromXml(const TiXmlElement* element) override;

    std::string stateStr, text1, text2;
    bool clickToContinue = true, showSkipButton = true, finalize = false, hideFast = false;
    // Filled from the "arrow" children in document order and held by value.
    std::vector<TUITutorialArrow> arrows;
};
