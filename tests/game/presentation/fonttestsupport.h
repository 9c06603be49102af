/*
 * Gives font tests pictures of their own and a FontData that records messages. PictureScope clears
 * the shared name-to-texture map and request log, then installs FindPicture as the image makers.
 * Any image a font loads during the scope is therefore looked up in Pictures(), each requested
 * name is logged, and the destructor installs empty makers again. RecordingFontData parses
 * statement text from memory and keeps each reported message, and Glyph reads one character's data
 * from a layer's glyph pages.
 */
#pragma once
// Font data read from text in memory, with pictures that the tests make: any
// name the font asks for that is in `Pictures()` gets that texture.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/fontdata.h"
#include "game/objects/staticimage.h"
#include "game/support/widetext.h"
#include "tests/support/recordingtexture.h"

namespace fonttest {

inline std::map<std::string, std::shared_ptr<testsupport::RecordingTexture>>& Pictures() {
    static std::map<std::string, std::shared_ptr<testsupport::RecordingTexture>> pictures;
    return pictures;
}

inline std::vector<std::string>& PictureRequests() {
    static std::vector<std::string> requests;
    return requests;
}

// Logs each request, misses included; a name never added gives an empty texture ref, which the
// font tests see as "Failed to Load Image".
inline KS50::TTextureRef FindPicture(const KS50::KString& name) {
    PictureRequests().push_back(name.CStr());
    const auto found = Pictures().find(name.CStr());
    return found == Pictures().end() ? KS50::TTextureRef() : found->second;
}

// The mask name is ignored, so only the colour picture is looked up.
inline KS50::TTextureRef FindMaskedPicture(const KS50::KString& colour, const KS50::KString&) {
    return FindPicture(colour);
}

// Installs the picture makers for the test's lifetime.
class PictureScope {
public:
    PictureScope() {
        Pictures().clear();
        PictureRequests().clear();
        TImageTextureMakers makers;
        makers.get = &FindPicture;
        makers.getWithMask = &FindMaskedPicture;
        SetImageTextureMakers(makers);
    }
    ~PictureScope() {
        SetImageTextureMakers(TImageTextureMakers());
        Pictures().clear();
    }
    std::shared_ptr<testsupport::RecordingTexture> Add(const std::string& name, int32_t width,
                                                       int32_t height) {
        auto picture = std::make_shared<testsupport::RecordingTexture>(width, height);
        Pictures()[name] = picture;
        return picture;
    }
};

// Font data that keeps every message it is given.
class RecordingFontData : public FontData {
public:
    // The path lies under "fonts/", so relative image names resolve to "fonts/...".
    RecordingFontData() { descriptorPath = "fonts/test.txt"; }
    bool ReportError(const std::u16string& message) override {
        messages.push_back(ToNarrow(message));
        return false;
    }
    // Clears the messages first, so each Run's list holds only that run's errors.
    bool Run(const std::string& text) {
        messages.clear();
        return ParseBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // The page is the code's high byte and the slot its low byte: 0x0410 reads page 4, slot 0x10.
    // A missing page gives null.
    const CharData* Glyph(int32_t layer, int32_t code) const {
        const GlyphPage* page = layers.at(layer)->GetGlyphPage(code >> 8);
        return page ? &(*page)[code & 255] : nullptr;
    }
    std::vector<std::string> messages;
};

} // namespace fonttest
