// Texture names with options, the image files they resolve to, and the load
// of an image and its mask into texture data.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "engine/render/jpeg2000codec.h"
#include "engine/render/jpegcodec.h"
#include "engine/render/pngcodec.h"
#include "engine/render/surfacetexture.h"
#include "engine/render/texturedata.h"

namespace KS50 {

namespace {

// Tried in this order when a name has no extension, so a ".pvr" beside a ".png" of the same base
// wins; a name that already exists must end in one of these.
constexpr const char* kImageExtensions[] = {".pvr", ".jpg", ".png", ".jp2"};

// An empty path is false without asking the file registry.
bool Exists(const std::string& path) {
    return !path.empty() && !ResolvePath(KString(path.c_str()), true).IsEmpty();
}

bool Has(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// One decoded image, given back to its codec when it goes.
struct TDecoded {
    TDecoded() = default;
    // Copying is deleted because each copy's destructor would release the same pixels.
    TDecoded(const TDecoded&) = delete;
    TDecoded& operator=(const TDecoded&) = delete;
    // FreeDecodedPixels does nothing on null, so after Take or a failed decode nothing is
    // released.
    ~TDecoded() { FreeDecodedPixels(Pixels(), KString(file.c_str())); }
    TColor32* Pixels() const { return reinterpret_cast<TColor32*>(bytes); }
    TColor32* Take() {
        TColor32* pixels = Pixels();
        bytes = nullptr;
        return pixels;
    }

    std::string file;
    uint8_t* bytes = nullptr;
    int32_t width = 0, height = 0;
    bool hasAlpha = false;
};

enum class TCodec { None, Png, Jpeg, Jpeg2000 };

// The codec a file name picks: ".png" before ".jpg" before ".jp2".
TCodec CodecOf(std::string_view file) {
    if (Has(file, ".png")) return TCodec::Png;
    if (Has(file, ".jpg")) return TCodec::Jpeg;
    if (Has(file, ".jp2")) return TCodec::Jpeg2000;
    return TCodec::None;
}

bool Decode(const std::string& file, TCodec codec, TDecoded& image) {
    // The file is stored first so the destructor picks the release function of this codec.
    image.file = file;
    const KString name(file.c_str());
    switch (codec) {
    case TCodec::Png:
        return LoadPngPixels(name, image.bytes, image.width, image.height, image.hasAlpha);
    case TCodec::Jpeg:
        // JPEG reports no alpha, so hasAlpha stays false.
        return LoadJpegPixels(name, image.bytes, image.width, image.height);
    case TCodec::Jpeg2000:
        return LoadJpeg2000Pixels(name, image.bytes, image.width, image.height, image.hasAlpha);
    default:
        return false;
    }
}

// Alpha of the colour from the mask's red byte, over the part both cover.
void MergeMask(TDecoded& color, const TDecoded& mask) {
    // The smaller sizes keep both reads inside their images when the sizes differ; each row is
    // strided by its own image's width at 4 bytes a pixel, and byte 3 of each colour pixel is
    // replaced.
    const int32_t width = std::min(color.width, mask.width);
    const int32_t height = std::min(color.height, mask.height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* pixel = color.bytes + (static_cast<size_t>(y) * color.width + x) * 4;
            pixel[3] = mask.bytes[(static_cast<size_t>(y) * mask.width + x) * 4 + 2];
        }
}

// The options of a name, applied to the data's flags in their order; a
// "mask=" option names the mask file.
void ApplyOptions(std::string_view options, TTextureData& data, std::string& mask) {
    // Each option is found as a substring anywhere in the option text, not as a whole word.
    if (Has(options, "slow") || Has(options, "simple")) data.flags |= TTextureData::kSlow;
    if (Has(options, "norotate")) data.stateFlags |= TTextureData::kNoRotate;
    constexpr uint8_t kAlphaFlags = TTextureData::kAlpha | TTextureData::kAlphaFromImage;
    // "noalpha" is tested first because it contains "alpha"; it clears both alpha flags, while
    // "alpha" forces kAlpha and stops the image deciding.
    if (Has(options, "noalpha")) {
        data.flags &= static_cast<uint8_t>(~kAlphaFlags);
    } else if (Has(options, "alpha")) {
        data.flags = static_cast<uint8_t>((data.flags | TTextureData::kAlpha) &
                                          ~TTextureData::kAlphaFromImage);
    }
    if (Has(options, "mipmap")) data.flags |= TTextureData::kMipmap;
    // Checked last, so a mask forces kAlpha even with "noalpha": "?noalpha,mask=m" ends with
    // kAlpha set.
    if (const size_t at = options.find("mask="); at != std::string_view::npos) {
        const std::string_view rest = options.substr(at + 5);
        // The mask name runs to the next comma or to the end: "mask=shadow,mipmap" gives "shadow".
        mask = std::string(rest.substr(0, rest.find(',')));
        data.flags = static_cast<uint8_t>((data.flags | TTextureData::kAlpha) &
                                          ~TTextureData::kAlphaFromImage);
    }
}

} // namespace

KString ResolveTextureFileName(const KString& name) {
    const std::string whole = name.CStr();
    const size_t question = whole.find('?');
    // Without '?', find gives npos, base is the whole name and options stay empty.
    const std::string base = whole.substr(0, question);
    const std::string options = question == std::string::npos ? "" : whole.substr(question);
    if (Exists(base)) {
        const std::string_view tail =
            std::string_view(base).substr(base.size() - std::min<size_t>(4, base.size()));
        for (const char* extension : kImageExtensions)
            if (tail == extension) return name;
        return KString();
    }
    // Options are put back after the extension found: "ui/ship?alpha" with only "ui/ship.png"
    // present gives "ui/ship.png?alpha".
    for (const char* extension : kImageExtensions)
        if (Exists(base + extension)) return KString((base + extension + options).c_str());
    return KString();
}

void FreeDecodedPixels(TColor32* pixels, const KString& fileName) {
    if (!pixels) return;
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    const std::string_view file = fileName.CStr();
    // The same substring order as CodecOf; any name without ".png" or ".jpg" goes to the JPEG 2000
    // release.
    if (Has(file, ".png"))
        ReleasePngPixels(bytes);
    else if (Has(file, ".jpg"))
        ReleaseJpegPixels(bytes);
    else
        ReleaseJpeg2000Pixels(bytes);
}

namespace {

// The ".mask.png" beside a JPEG image, when it exists.
std::string FindCompanionMask(const std::string& colorFile) {
    // Without ".jpg", rfind gives npos and the whole name gets the suffix.
    const std::string companion = colorFile.substr(0, colorFile.rfind(".jpg")) + ".mask.png";
    return Exists(companion) ? companion : std::string();
}

} // namespace

bool TTextureData::LoadFromFile(const KString& givenName, const KString& givenMask) {
    const std::string whole = givenName.CStr();
    // Clamping npos to the size gives empty options and the whole text as the base when there is
    // no '?'.
    const size_t question = std::min(whole.find('?'), whole.size());
    const std::string_view options = std::string_view(whole).substr(question);
    std::string mask = givenMask.CStr();
    // Applied before resolving, so a "mask=" option replaces the given mask name.
    ApplyOptions(options, *this, mask);
    const std::string colorFile =
        ResolveTextureFileName(KString(whole.substr(0, question).c_str())).CStr();
    std::string maskFile = mask.empty() ? "" : ResolveTextureFileName(KString(mask.c_str())).CStr();
    // A named mask that resolves to nothing fails the whole load, like a missing colour file.
    if (colorFile.empty() || (!mask.empty() && maskFile.empty())) return false;
    // PVR files skip decoding; the names are stored and LoadPvr decides.
    if (Has(colorFile, ".pvr")) {
        name = givenName;
        maskName = KString(maskFile.c_str());
        return LoadPvr(KString(colorFile.c_str()), maskName);
    }
    const TCodec codec = CodecOf(colorFile);
    // Only a JPEG with no mask looks for a companion; finding one turns kAlpha on unless "noalpha"
    // was given.
    if (codec == TCodec::Jpeg && maskFile.empty()) {
        maskFile = FindCompanionMask(colorFile);
        if (!maskFile.empty() && !Has(options, "noalpha")) flags |= kAlpha;
    }
    TDecoded color;
    if (!Decode(colorFile, codec, color)) return false;
    // For PNG and JPEG 2000 the decoder's hasAlpha sets or clears kAlpha; a JPEG keeps the flags
    // set so far.
    if ((flags & kAlphaFromImage) && codec != TCodec::Jpeg)
        flags = static_cast<uint8_t>(color.hasAlpha ? flags | kAlpha : flags & ~kAlpha);
    // JPEG 2000 pixels are kept whatever the options say.
    if (codec == TCodec::Jpeg2000) flags |= kKeepPixels;
    if (!maskFile.empty()) {
        // Only PNG and JPEG masks: a colour image is never merged with pixels not decoded.
        const TCodec maskCodec = CodecOf(maskFile);
        TDecoded maskImage;
        // A JPEG 2000 mask fails the load, and so does a ".pvr" mask, for which Decode has no
        // codec.
        if (maskCodec == TCodec::Jpeg2000 || !Decode(maskFile, maskCodec, maskImage)) return false;
        // Differing sizes are only logged; MergeMask then sets alpha over the overlap and leaves
        // the rest as decoded.
        if (color.width != maskImage.width || color.height != maskImage.height)
            WriteLog(KString::Printf("ERROR: Attempting to merge two textures that don't have "
                                     "identical dimensions! [%s][%s]",
                                     givenName.CStr(), givenMask.CStr()));
        MergeMask(color, maskImage);
    }
    const int32_t maxSide = GetMaxTextureSize();
    // Slow textures may exceed the device limit; otherwise "autoslow" turns an oversized image
    // into a slow one instead of failing.
    if ((color.width > maxSide || color.height > maxSide) && !(flags & kSlow)) {
        if (!GetSettingBool("autoslow")) {
            WriteLog(Format("Cannot load %s: %d pixels a side is more than a texture holds",
                            KString(colorFile.c_str()), std::max(color.width, color.height)));
            return false;
        }
        flags |= kSlow;
    }
    name = givenName;
    maskName = KString(maskFile.c_str());
    // Pixels are uploaded only when the device texture is made; the load still returns true when
    // Create fails.
    if (Create(color.width, color.height, false))
        SetPixels(color.width, color.height, color.Pixels());
    if (flags & kKeepPixels) {
        FreeDecodedPixels(keptPixels, KString(colorFile.c_str()));
        // Take empties color so its destructor leaves the kept pixels alone.
        keptPixels = color.Take();
    }
    return true;
}

} // namespace KS50
