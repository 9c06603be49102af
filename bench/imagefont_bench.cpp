// A page of text in the demo's "default" font (two layers): laid out and
// queued through DrawTextEx with pages that draw nothing, measured with
// GetTextWidth, and, as the floor, a plain sum of advances from an array.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/presentation/imagefont.h"
#include "game/objects/staticimage.h"
#include "tests/support/stubtexture.h"

namespace {

// One page is 40 lines of 60 characters, which is 2,400 characters per iteration.
constexpr int kLines = 40, kColumns = 60;

// A 256 by 256 stub texture, so layout and queuing run without any pixels being drawn.
class SilentPage : public testsupport::StubTexture {
public:
    int32_t GetWidth() const override { return 256; }
    int32_t GetHeight() const override { return 256; }
};

KS50::TTextureRef Page(const KS50::KString&) {
    // Every page name the font asks for gets this one shared texture.
    static const KS50::TTextureRef page = std::make_shared<SilentPage>();
    return page;
}

std::vector<std::u16string> PageOfText() {
    const std::u16string words = u"The quick brown fox jumps over the lazy dog; 0123456789 WAVE! ";
    std::vector<std::u16string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::u16string line;
        for (int c = 0; c < kColumns; ++c)
            line += words[(i * 7 + c) % words.size()];
        lines.push_back(line);
    }
    return lines;
}

ImageFont& DefaultFont() {
    static ImageFont* font = [] {
        TImageTextureMakers makers;
        // The makers must be installed before the font is constructed, so its pages come from
        // Page.
        makers.get = &Page;
        SetImageTextureMakers(makers);
        return new ImageFont("::" QX_SOURCE_DIR "/assets/fonts/default.txt");
    }();
    // Aborts if the font did not load, since no benchmark could measure anything.
    if (!font->data->loaded) std::abort();
    return *font;
}

// Seconds per character, shown with SI prefixes ("12.3n" is 12.3 ns).
void SetCharacterCounter(benchmark::State& state) {
    // The 2,400 characters per iteration, marked as an inverted rate, are shown as time per
    // character.
    state.counters["per_char"] =
        benchmark::Counter(kLines * kColumns, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_DrawTextExPage(benchmark::State& state) {
    ImageFont& font = DefaultFont();
    const auto lines = PageOfText();
    const KS50::TColor32 white = 0xFFFFFFFFu;
    for (auto _ : state)
        for (int i = 0; i < kLines; ++i)
            font.DrawTextEx(20, 20 + i * 18, lines[i], &white, nullptr, nullptr, nullptr);
    SetCharacterCounter(state);
}
BENCHMARK(BM_DrawTextExPage);

void BM_GetTextWidthPage(benchmark::State& state) {
    ImageFont& font = DefaultFont();
    const auto lines = PageOfText();
    for (auto _ : state)
        for (const auto& line : lines)
            benchmark::DoNotOptimize(font.GetTextWidth(line));
    SetCharacterCounter(state);
}
BENCHMARK(BM_GetTextWidthPage);

void BM_SumAdvancesFromArray(benchmark::State& state) {
    std::array<int32_t, 256> advances{};
    for (int i = 0; i < 256; ++i)
        advances[i] = 5 + i % 9;
    const auto lines = PageOfText();
    for (auto _ : state)
        for (const auto& line : lines) {
            int32_t width = 0;
            for (char16_t c : line)
                width += advances[c & 255];
            benchmark::DoNotOptimize(width);
        }
    SetCharacterCounter(state);
}
BENCHMARK(BM_SumAdvancesFromArray);

} // namespace
