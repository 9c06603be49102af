// The font descriptor's commands: each checks its parameter count, reads its
// parameters in order and changes the font data.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/support/numbers.h"
#include "game/support/pathhelpers.h"
#include "game/presentation/fontdata.h"
#include "game/objects/staticimage.h"
#include "game/support/widetext.h"

namespace {

constexpr char16_t kInvalidType[] = u"Invalid Paramater Type";
constexpr char16_t kSizeMismatch[] = u"List Size Mismatch";

// The cast does not check, so callers must pass a word element.
const std::u16string& WordText(const DataElement& word) {
    return static_cast<const SingleDataElementW&>(word).text;
}

// A char entry: a word of exactly one 16-bit character.
bool OneChar(const std::u16string& word, int32_t& code) {
    // Rejects empty words and longer ones, so a character stored as a surrogate pair is never
    // accepted.
    if (word.size() != 1) return false;
    code = word.front();
    return true;
}

// Reads the statement's parameters by kind; a parameter that cannot be read
// gives "Invalid Paramater Type" after any message of its reader.
class Reader {
public:
    // Holds a reference to the statement's items, so the reader must not outlive the statement.
    Reader(FontData& data, const ListDataElement& statement)
        : font(data), m_items(statement.items) {}

    // Parameter 0 is item 1, because item 0 is the command word. ExecuteCommand has already
    // checked the count, so every index a command below uses is in range.
    const DataElement& At(size_t index) const { return *m_items[index + 1]; }
    // Always false, because ReportError is; this lets a command end with return r.Fail().
    bool Fail() { return font.ReportError(kInvalidType); }

    // Names are upper-cased, so layer and define names match whatever their case in the file.
    bool Name(size_t index, std::u16string& name) {
        if (At(index).isList) return Fail();
        name = WUpper(WordText(At(index)));
        return true;
    }
    // GetLayer may already have reported "Undefined Layer"; Fail then replaces it as the last
    // error.
    bool Layer(size_t index, FontLayer*& layer) {
        return font.GetLayer(At(index), layer) || Fail();
    }
    bool Int(size_t index, int32_t& value) {
        // A list fails, and so does any word that WStrToInt rejects.
        if (At(index).isList || !WStrToInt(WordText(At(index)), value)) return Fail();
        return true;
    }
    bool String(size_t index, std::u16string& text) {
        return font.GetString(At(index), text) || Fail();
    }
    bool List(size_t index, std::vector<std::u16string>& words) {
        return font.GetWords(At(index), words) || Fail();
    }
    bool List(size_t index, std::vector<int32_t>& numbers) {
        return font.GetIntList(At(index), numbers) || Fail();
    }
    bool List(size_t index, std::vector<float>& numbers) {
        return font.GetFloatList(At(index), numbers) || Fail();
    }
    bool List(size_t index, ListDataElement& items) {
        return font.ResolveList(At(index), items) || Fail();
    }
    // A list that must hold exactly `count` entries.
    template <typename Number>
    bool Exactly(size_t index, size_t count, std::vector<Number>& numbers) {
        // The count is checked only after the list reads, so a list of the wrong length also
        // reports the type error.
        return List(index, numbers) && (numbers.size() == count || Fail());
    }

    FontData& font;

private:
    const std::vector<std::unique_ptr<DataElement>>& m_items;
};

// These overloads let ReadPairs compare lengths whether the values are plain integers or nested
// items.
size_t EntryCount(const std::vector<int32_t>& list) {
    return list.size();
}
size_t EntryCount(const ListDataElement& list) {
    return list.items.size();
}

// The layer, then two lists paired entry by entry: the first of characters.
template <typename Values>
bool ReadPairs(Reader& r, FontLayer*& layer, std::vector<std::u16string>& chars, Values& values) {
    if (!r.Layer(0, layer) || !r.List(1, chars) || !r.List(2, values)) return false;
    // A length mismatch stops the command before any entry is applied.
    return chars.size() == EntryCount(values) || r.font.ReportError(kSizeMismatch);
}

// After a loop that skipped unreadable entries.
bool Finish(Reader& r, bool skipped) {
    // Entries already applied stay applied; the command still reports failure.
    return !skipped || r.Fail();
}

std::u16string FormatInt(int32_t value) {
    return ToWide(std::to_string(value));
}

int32_t WrappingAdd(int32_t a, int32_t b) {
    // Adding as unsigned makes an overflow wrap modulo 2^32 instead of being undefined; for
    // example, INT32_MAX plus 1 gives INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A colour component times 255, cut toward zero, modulo 256.
int32_t ColourByte(float component) {
    // Examples: 1.0 gives 255, 0.5 gives 127 (127.5 cut), 2.0 gives 510 mod 256 = 254, and -0.5
    // gives -127, whose low byte is 129.
    const double scaled = std::trunc(static_cast<double>(component) * 255.0);
    // NaN or infinite components give 0.
    if (!std::isfinite(scaled)) return 0;
    return static_cast<int32_t>(std::fmod(scaled, 256.0)) & 0xFF;
}

bool Define(Reader& r) {
    std::u16string name;
    if (!r.Name(0, name)) return false;
    // A name the parser treats as a literal cannot be defined.
    if (DescParserW::IsLiteral(name)) return r.Fail();
    FontData& font = r.font;
    // The old value is dropped before the new one is resolved, so a list that fails to resolve
    // leaves the name undefined.
    font.defines.erase(name);
    const DataElement& value = r.At(1);
    std::unique_ptr<DataElement> stored;
    if (value.isList) {
        auto list = std::make_unique<ListDataElement>();
        // A list value is resolved into a new list at the time it is defined.
        if (!font.ResolveListElements(static_cast<const ListDataElement&>(value), *list))
            return r.Fail();
        stored = std::move(list);
    } else if (const DataElement* named = font.Lookup(WordText(value))) {
        stored = named->Clone();
    } else {
        stored = value.Clone();
    }
    font.defines[name] = std::move(stored);
    return true;
}

bool CreateHorzSpanRectList(Reader& r) {
    std::u16string name;
    std::vector<int32_t> rect, spans;
    if (!r.Name(0, name) || !r.Exactly(1, 4, rect) || !r.List(2, spans)) return false;
    auto list = std::make_unique<ListDataElement>();
    // Each span becomes a rectangle at the running x, with the rect's y and height and the span as
    // its width: rect (10,20,99,30) with spans (5,7) gives (10,20,5,30) and (15,20,7,30).
    int32_t x = rect[0];
    for (int32_t span : spans) {
        auto item = std::make_unique<ListDataElement>();
        for (int32_t number : {x, rect[1], span, rect[3]})
            item->items.push_back(std::make_unique<SingleDataElementW>(FormatInt(number)));
        list->items.push_back(std::move(item));
        x = WrappingAdd(x, span);
    }
    // Replaces any define of the same name.
    r.font.defines[name] = std::move(list);
    return true;
}

bool SetDefaultPointSize(Reader& r) {
    return r.Int(0, r.font.defaultPointSize);
}

bool SetCharMap(Reader& r) {
    std::vector<std::u16string> from, to;
    if (!r.List(0, from) || !r.List(1, to)) return false;
    if (from.size() != to.size()) return r.font.ReportError(kSizeMismatch);
    bool skipped = false;
    for (size_t i = 0; i < from.size(); ++i) {
        int32_t source = 0, target = 0;
        // Entries that are not single characters are skipped, and the rest still apply.
        if (!OneChar(from[i], source) || !OneChar(to[i], target)) {
            skipped = true;
            continue;
        }
        // Only low bytes count: a source code of 0x141 writes entry 0x41, and a later entry for
        // the same byte wins.
        r.font.charMap[source & 255] = static_cast<uint8_t>(target & 255);
    }
    return Finish(r, skipped);
}

// A taken name leaves the new layer in the list without a name.
bool AddLayer(FontData& font, const std::u16string& name, std::unique_ptr<FontLayer> layer) {
    FontLayer* added = layer.get();
    font.layers.push_back(std::move(layer));
    // emplace leaves an existing name pointing at its first layer. The message is recorded, but
    // true is still returned, so the command counts as a success.
    if (!font.layerNames.emplace(name, added).second) font.ReportError(u"Layer Already Exists");
    return true;
}

bool CreateLayer(Reader& r) {
    std::u16string name;
    if (!r.Name(0, name)) return false;
    // The new layer points back at this font.
    return AddLayer(r.font, name, std::make_unique<FontLayer>(&r.font));
}

bool CreateLayerFrom(Reader& r) {
    std::u16string name;
    FontLayer* source = nullptr;
    if (!r.Name(0, name) || !r.Layer(1, source)) return false;
    // The copy shares the source's image but holds its own glyph pages, so later glyph changes to
    // either layer leave the other alone.
    return AddLayer(r.font, name, std::make_unique<FontLayer>(*source));
}

bool AppendTags(Reader& r, std::vector<std::u16string> FontLayer::*tags) {
    FontLayer* layer = nullptr;
    std::vector<std::u16string> words;
    if (!r.Layer(0, layer) || !r.List(1, words)) return false;
    // Tags are upper-cased and appended, so repeating the command adds to the list, duplicates
    // included.
    for (const std::u16string& word : words)
        (layer->*tags).push_back(WUpper(word));
    return true;
}

// field is a pointer to member, so this one function serves every integer layer setting in the
// table.
bool SetLayerInt(Reader& r, int32_t FontLayer::*field) {
    FontLayer* layer = nullptr;
    int32_t value = 0;
    if (!r.Layer(0, layer) || !r.Int(1, value)) return false;
    layer->*field = value;
    return true;
}

bool LayerPointRange(Reader& r) {
    FontLayer* layer = nullptr;
    int32_t low = 0, high = 0;
    if (!r.Layer(0, layer) || !r.Int(1, low) || !r.Int(2, high)) return false;
    layer->minPointSize = low;
    layer->maxPointSize = high;
    return true;
}

bool LayerSetImage(Reader& r) {
    FontLayer* layer = nullptr;
    std::u16string path;
    if (!r.Layer(0, layer) || !r.String(1, path)) return false;
    FontData& font = r.font;
    // The path from the file is resolved against the descriptor's own path. The result is also the
    // cache key, so layers naming the same file share one texture.
    const std::string joined =
        CombinePath(ToNarrow(path), ExtractFilePath(font.descriptorPath, false));
    if (const auto cached = font.textureCache.find(joined); cached != font.textureCache.end()) {
        layer->image = cached->second;
        return true;
    }
    KS50::TTextureRef texture = TextureByAssetName(joined);
    // A failed load is not cached, so a later command tries the file again.
    if (!texture) return font.ReportError(u"Failed to Load Image");
    layer->image = texture;
    font.textureCache[joined] = texture;
    return true;
}

bool LayerSetDrawMode(Reader& r) {
    FontLayer* layer = nullptr;
    int32_t mode = 0;
    if (!r.Layer(0, layer) || !r.Int(1, mode)) return false;
    // Only modes 0 and 1 are accepted; a layer never given a mode keeps -1.
    if (mode != 0 && mode != 1) return r.Fail();
    layer->drawMode = mode;
    return true;
}

bool SetLayerColour(Reader& r, KS50::TColor32 FontLayer::*field) {
    FontLayer* layer = nullptr;
    std::vector<float> colour;
    if (!r.Layer(0, layer) || !r.Exactly(1, 4, colour)) return false;
    // The components go to TColor32 in the order they are listed.
    layer->*field = KS50::TColor32(ColourByte(colour[0]), ColourByte(colour[1]),
                                   ColourByte(colour[2]), ColourByte(colour[3]));
    return true;
}

bool LayerSetOffset(Reader& r) {
    FontLayer* layer = nullptr;
    std::vector<int32_t> offset;
    if (!r.Layer(0, layer) || !r.Exactly(1, 2, offset)) return false;
    layer->offsetX = offset[0];
    layer->offsetY = offset[1];
    return true;
}

bool SetCharInts(Reader& r, int32_t CharData::*field) {
    FontLayer* layer = nullptr;
    std::vector<std::u16string> chars;
    std::vector<int32_t> values;
    if (!ReadPairs(r, layer, chars, values)) return false;
    bool skipped = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        int32_t code = 0;
        if (OneChar(chars[i], code))
            layer->MakeGlyph(code).*field = values[i];
        else
            skipped = true;
    }
    return Finish(r, skipped);
}

// An item holding exactly `count` integers.
bool ItemInts(FontData& font, const DataElement& item, size_t count,
              std::vector<int32_t>& numbers) {
    // numbers is overwritten on each call, and either a failed read or a wrong count gives false.
    return font.GetIntList(item, numbers) && numbers.size() == count;
}

int32_t LargestExtent(const FontLayer& layer) {
    // Worked in 64 bits, starting at 0: a glyph 20 high drawn at offset -3 gives 17, untouched
    // glyphs give 0, and the result is capped at INT32_MAX.
    int64_t extent = 0;
    for (const auto& page : layer.glyphPages) {
        if (!page) continue;
        for (const CharData& glyph : *page)
            extent = std::max(extent, int64_t{glyph.srcHeight} + glyph.drawOffsetY);
    }
    return static_cast<int32_t>(std::min<int64_t>(extent, INT32_MAX));
}

// Calls apply(glyph code, numbers) for each entry whose char and item (exactly
// `count` integers) read, noting skipped ones; false from apply stops at once.
template <typename Apply>
bool ForEachCharItem(Reader& r, const std::vector<std::u16string>& chars,
                     const ListDataElement& items, size_t count, bool& skipped, Apply&& apply) {
    std::vector<int32_t> numbers;
    for (size_t i = 0; i < chars.size(); ++i) {
        int32_t code = 0;
        // items.items[i] is in range because ReadPairs has already matched the two lengths.
        if (!OneChar(chars[i], code) || !ItemInts(r.font, *items.items[i], count, numbers))
            skipped = true;
        else if (!apply(code, numbers))
            return false;
    }
    return true;
}

bool LayerSetImageMap(Reader& r) {
    FontLayer* layer = nullptr;
    std::vector<std::u16string> chars;
    ListDataElement rects;
    if (!ReadPairs(r, layer, chars, rects)) return false;
    // LAYERSETIMAGE must come before this command, since rectangles are checked against the image
    // size.
    if (!layer->image) return r.font.ReportError(u"Layer image not set");
    const int64_t width = layer->image->GetWidth(), height = layer->image->GetHeight();
    bool skipped = false;
    const bool inside = ForEachCharItem(
        r, chars, rects, 4, skipped, [&](int32_t code, const std::vector<int32_t>& rect) {
            const int64_t x = rect[0], y = rect[1], w = rect[2], h = rect[3];
            // Checked in 64 bits so that x + w cannot overflow. A rectangle out of bounds stops
            // the command: glyphs set before it stay, and glyphExtent is not updated.
            if (x < 0 || y < 0 || x + w > width || y + h > height)
                return r.font.ReportError(u"Image rectangle out of bounds");
            CharData& glyph = layer->MakeGlyph(code);
            glyph.srcX = rect[0];
            glyph.srcY = rect[1];
            glyph.srcWidth = rect[2];
            glyph.srcHeight = rect[3];
            return true;
        });
    if (!inside) return false;
    // glyphExtent is recomputed only here, from the draw offsets set so far, so offsets set
    // afterwards do not change it.
    layer->glyphExtent = LargestExtent(*layer);
    return Finish(r, skipped);
}

bool LayerSetCharOffsets(Reader& r) {
    FontLayer* layer = nullptr;
    std::vector<std::u16string> chars;
    ListDataElement offsets;
    if (!ReadPairs(r, layer, chars, offsets)) return false;
    bool skipped = false;
    // The result is ignored because this apply never stops the loop.
    ForEachCharItem(r, chars, offsets, 2, skipped,
                    [&](int32_t code, const std::vector<int32_t>& offset) {
                        CharData& glyph = layer->MakeGlyph(code);
                        glyph.drawOffsetX = offset[0];
                        glyph.drawOffsetY = offset[1];
                        return true;
                    });
    return Finish(r, skipped);
}

// A pair whose first character's block has no glyphs ends the command there,
// successfully.
bool LayerSetKerningPairs(Reader& r) {
    FontLayer* layer = nullptr;
    std::vector<std::u16string> pairs;
    std::vector<int32_t> values;
    if (!ReadPairs(r, layer, pairs, values)) return false;
    bool skipped = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Each entry must be exactly two 16-bit characters.
        if (pairs[i].size() != 2) {
            skipped = true;
            continue;
        }
        const int32_t first = pairs[i][0], second = pairs[i][1];
        // Pairs after this one, and any skipped before it, go unreported.
        if (!layer->GetGlyphPage(first >> 8)) return true;
        CharData& glyph = layer->MakeGlyph(first);
        // The value keeps only its low byte, read as signed: -3 stays -3, but 200 becomes -56 and
        // 300 becomes 44.
        glyph.MakeKerningPage(second >> 8)[second & 255] = static_cast<int8_t>(values[i] & 0xFF);
    }
    return Finish(r, skipped);
}

struct Command {
    const char16_t* name; // upper-cased
    // Counts only the parameters after the command word.
    size_t parameters;
    bool (*run)(Reader&);
};

// ExecuteCommand searches this table in order; the lambdas capture nothing, so they convert to the
// function pointer.
const Command kCommands[] = {
    {u"DEFINE", 2, &Define},
    {u"CREATEHORZSPANRECTLIST", 3, &CreateHorzSpanRectList},
    {u"SETDEFAULTPOINTSIZE", 1, &SetDefaultPointSize},
    {u"SETCHARMAP", 2, &SetCharMap},
    {u"CREATELAYER", 1, &CreateLayer},
    {u"CREATELAYERFROM", 2, &CreateLayerFrom},
    {u"LAYERREQUIRETAGS", 2, [](Reader& r) { return AppendTags(r, &FontLayer::requiredTags); }},
    {u"LAYEREXCLUDETAGS", 2, [](Reader& r) { return AppendTags(r, &FontLayer::excludedTags); }},
    {u"LAYERPOINTRANGE", 3, &LayerPointRange},
    {u"LAYERSETPOINTSIZE", 2, [](Reader& r) { return SetLayerInt(r, &FontLayer::pointSize); }},
    {u"LAYERSETIMAGE", 2, &LayerSetImage},
    {u"LAYERSETDRAWMODE", 2, &LayerSetDrawMode},
    {u"LAYERSETCOLORMULT", 2, [](Reader& r) { return SetLayerColour(r, &FontLayer::colourMult); }},
    {u"LAYERSETCOLORADD", 2, [](Reader& r) { return SetLayerColour(r, &FontLayer::colourAdd); }},
    {u"LAYERSETASCENT", 2, [](Reader& r) { return SetLayerInt(r, &FontLayer::ascent); }},
    {u"LAYERSETASCENTPADDING", 2,
     [](Reader& r) { return SetLayerInt(r, &FontLayer::ascentPadding); }},
    {u"LAYERSETLINESPACINGOFFSET", 2,
     [](Reader& r) { return SetLayerInt(r, &FontLayer::lineSpacingOffset); }},
    {u"LAYERSETOFFSET", 2, &LayerSetOffset},
    {u"LAYERSETCHARWIDTHS", 3, [](Reader& r) { return SetCharInts(r, &CharData::advance); }},
    {u"LAYERSETSPACING", 2, [](Reader& r) { return SetLayerInt(r, &FontLayer::spacing); }},
    {u"LAYERSETIMAGEMAP", 3, &LayerSetImageMap},
    {u"LAYERSETCHAROFFSETS", 3, &LayerSetCharOffsets},
    {u"LAYERSETKERNINGPAIRS", 3, &LayerSetKerningPairs},
    {u"LAYERSETBASEORDER", 2, [](Reader& r) { return SetLayerInt(r, &FontLayer::baseOrder); }},
    {u"LAYERSETCHARORDERS", 3, [](Reader& r) { return SetCharInts(r, &CharData::order); }},
};

} // namespace

bool FontData::ExecuteCommand(ListDataElement& statement) {
    // The first item is read as a word and upper-cased, so command names match in any case.
    const std::u16string name = WUpper(WordText(*statement.items.front()));
    for (const Command& command : kCommands) {
        if (name != command.name) continue;
        // A wrong count is rejected before any parameter is read.
        if (statement.items.size() != command.parameters + 1)
            return ReportError(u"Invalid Number of Parameters");
        Reader reader(*this, statement);
        return command.run(reader);
    }
    return ReportError(u"Unknown Command");
}
