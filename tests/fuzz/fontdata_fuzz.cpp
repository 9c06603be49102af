// Arbitrary bytes as a font descriptor; every picture it names is one fixed
// 64 by 64 texture. What loads is measured and laid out.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/files/fileregistry.h"
#include "game/presentation/imagefont.h"
#include "game/objects/staticimage.h"
#include "tests/support/stubtexture.h"

namespace {

// Every page reports 64 by 64, so each picture the descriptor names is measured against one known
// texture size.
class FixedPage : public testsupport::StubTexture {
public:
    int32_t GetWidth() const override { return 64; }
    int32_t GetHeight() const override { return 64; }
};

// One page is built on the first call and returned for every name.
KS50::TTextureRef Page(const KS50::KString&) {
    static const KS50::TTextureRef page = std::make_shared<FixedPage>();
    return page;
}

// The mask name is ignored, and masked pictures get the same page.
KS50::TTextureRef MaskedPage(const KS50::KString& name, const KS50::KString&) {
    return Page(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static's initializer runs only on the first call, so the makers are installed once,
    // before any font loads.
    static const bool installed = [] {
        TImageTextureMakers makers;
        makers.get = &Page;
        makers.getWithMask = &MaskedPage;
        SetImageTextureMakers(makers);
        return true;
    }();
    (void)installed;
    KS50::RegisterMemoryFile("fuzz/font.txt", data, size);
    FontData font;
    font.Load("fuzz/font.txt");
    // Given the same registered name as the FontData above.
    ImageFont image("fuzz/font.txt");
    // Characters from ASCII, Latin-1, Latin Extended-A and Cyrillic, so lookups span several
    // ranges.
    const std::u16string text = u"Az09 \u00E9\u0100\u0410";
    std::vector<GlyphRect> quads;
    int32_t advance = 0;
    // The same quads vector and advance receive the results of both layout calls.
    image.DrawTextEx(0, 0, text, nullptr, nullptr, &quads, &advance);
    image.DrawTextExA(0, 0, text, nullptr, nullptr, &quads, &advance);
    image.GetTextWidth(text);
    image.GetTextWidthA(text);
    // Unregisters the name so the next run registers fresh bytes.
    KS50::RegisterMemoryFile("fuzz/font.txt", nullptr, 0);
    return 0;
}
