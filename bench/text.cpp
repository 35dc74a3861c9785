// The glyph atlas's two costs: baking a glyph's distance field the first time a label shows it
// (a screen in a new language bakes a few hundred at once), and laying a label out again at a new
// size, which bakes nothing once its glyphs are in (a pulse or a fitted title does it every frame).
// The text is the home screen's privacy notice in English and in Japanese, in the game's fonts.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ui/Font.h"

namespace {

using engine::FontSet;
using engine::GlyphAtlas;
using engine::GlyphQuad;
using engine::LayoutText;
using engine::TextAlign;

const char* const kTexts[] = {
    "Snoutfield shows ads and counts anonymous game statistics to get better. You can change your "
    "choice at any time in the settings.",
    "Snoutfield は広告を表示し、改善のために匿名のゲーム統計をとります。選択はいつでも設定で変えられます。",
};

// A fresh atlas each time: every glyph of the text is baked. Counted per glyph baked.
void BM_BakeEveryGlyph(benchmark::State& p_state) {
    FontSet& fonts = FontSet::Default();
    const char* text = kTexts[p_state.range(0)];
    std::vector<GlyphQuad> quads;
    size_t baked = 0;
    for (auto _ : p_state) {
        GlyphAtlas atlas;
        LayoutText(text, 28, 900, TextAlign::Center, fonts, atlas, quads);
        baked += atlas.Bakes();
        benchmark::DoNotOptimize(quads.data());
    }
    p_state.counters["glyphs"] = benchmark::Counter(
        static_cast<double>(baked), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BakeEveryGlyph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every glyph baked already; each pass lays the text out at the next size of a pulse.
void BM_LayOutAtANewSize(benchmark::State& p_state) {
    FontSet& fonts = FontSet::Default();
    const char* text = kTexts[p_state.range(0)];
    GlyphAtlas atlas;
    std::vector<GlyphQuad> quads;
    float size = 20;
    for (auto _ : p_state) {
        size = size >= 80 ? 20 : size + 1;
        LayoutText(text, size, 900, TextAlign::Center, fonts, atlas, quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_LayOutAtANewSize)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
