// The match view's per-frame helpers that run for every tag and every tall prop: spreading the
// five name tags off each other and the score board, and testing a prop against the line from the
// camera to the player's dog. Both run each frame, so they must stay a small share of a frame
// (well under a microsecond per tag or prop) and allocate nothing.
//
//   BM_SpreadTags/N      N tags (1..5) wanting the same spot, against the board and the clock;
//   BM_SpreadTagsApart   five tags already clear of everything (the usual frame);
//   BM_SightBlocks       one prop against the line of sight, half of them in the way.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/RandomStream.h"
#include "game/hud/NameTagLayout.h"
#include "game/presentation/SightFade.h"

namespace {

using Tarvo::TagBox;

const TagBox kScreen{12, 12, 1056, 1896};
const std::array<TagBox, 2> kKeepOut{TagBox{28, 28, 376, 540}, TagBox{622, 28, 240, 120}};

void BM_SpreadTags(benchmark::State& p_state) {
    const auto count = static_cast<size_t>(p_state.range(0));
    std::array<TagBox, 5> tags{};
    std::array<Tarvo::TagSpot, 5> spots{};
    for (auto _ : p_state) {
        for (size_t i = 0; i < count; ++i) tags[i] = {360, 900, 360, 110};
        Tarvo::SpreadTags(std::span<const TagBox>(tags.data(), count), spots, kScreen, kKeepOut);
        benchmark::DoNotOptimize(spots);
    }
}
BENCHMARK(BM_SpreadTags)->DenseRange(1, 5);

void BM_SpreadTagsApart(benchmark::State& p_state) {
    std::array<TagBox, 5> tags{};
    std::array<Tarvo::TagSpot, 5> spots{};
    for (auto _ : p_state) {
        for (size_t i = 0; i < tags.size(); ++i)
            tags[i] = {100.0f + 180.0f * static_cast<float>(i % 2), 700.0f + 200.0f * static_cast<float>(i),
                       360, 110};
        Tarvo::SpreadTags(tags, spots, kScreen, kKeepOut);
        benchmark::DoNotOptimize(spots);
    }
}
BENCHMARK(BM_SpreadTagsApart);

void BM_SightBlocks(benchmark::State& p_state) {
    engine::RandomStream random(3);
    std::vector<engine::Vec3> props(256);
    for (auto& p : props) p = {random.Range(-4.0f, 4.0f), 0, random.Range(-6.0f, 2.0f)};
    const engine::Vec3 eye{0, 16, -12}, dog{0, 0.5f, 0};
    size_t i = 0;
    for (auto _ : p_state) {
        benchmark::DoNotOptimize(Tarvo::SightFade::Blocks(eye, dog, props[i++ & 255], 1.2f, 3.0f));
    }
}
BENCHMARK(BM_SightBlocks);

}  // namespace

BENCHMARK_MAIN();
