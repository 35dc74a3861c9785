// The arena scatter's Poisson-disc sampler against brute-force dart throwing.
//
// Domain: the square the arena builder samples, side 2 (A - O) with O = 2, radius 4, for arena
// half-sizes A = 20, 50, 200 and 1000. Items processed are points produced, so items_per_second is
// points per second and "per_point" is the time one point costs; the sampler's should stay flat as the
// area grows (the background grid looks at 25 cells per candidate), the dart thrower's grows with n.
//
// Dart throwing, the fair version: uniform darts over the same domain, each checked against every
// point kept so far (O(n) per dart, O(n^2) per set). It stops once it holds as many points as the
// sampler produced for the same domain and seed (the same density, so the same output is bought),
// or after kMaxMisses consecutive rejections, so it always ends; "reached" reports the fraction of
// that target it got to. The sampler's density (about 0.62 points per r^2) lies below the random
// sequential packing limit (about 0.70), so the target is reachable.
//
// No Debian package offers a Poisson-disc sampler for C++, so there is no library to set beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Vec.h"
#include "game/arena/PoissonDiscSampler.h"

namespace {

constexpr float kRadius = 4.0f;
constexpr int kOffset = 2;
constexpr int32_t kSeed = 12345;
constexpr int64_t kMaxMisses = 1'000'000;

float SideFor(int64_t p_areaSize) {
    return 2.0f * static_cast<float>(p_areaSize - kOffset);
}

std::size_t SamplerCount(float p_side) {
    static std::map<float, std::size_t> cache;
    auto it = cache.find(p_side);
    if (it != cache.end()) return it->second;
    engine::Random::InitState(kSeed);
    std::size_t n = Tarvo::PoissonDiscSampler(p_side, p_side, kRadius).SampleAll().size();
    cache[p_side] = n;
    return n;
}

std::vector<engine::Vec2> DartThrowing(float p_side, std::size_t p_target) {
    const float r2 = kRadius * kRadius;
    const float below = std::nextafter(p_side, 0.0f);
    std::vector<engine::Vec2> points;
    points.reserve(p_target);
    int64_t misses = 0;
    while (points.size() < p_target && misses < kMaxMisses) {
        engine::Vec2 c{std::fmin(engine::Random::Value() * p_side, below),
                       std::fmin(engine::Random::Value() * p_side, below)};
        bool clear = true;
        for (const engine::Vec2& p : points) {
            if ((p - c).SqrMagnitude() < r2) {
                clear = false;
                break;
            }
        }
        if (clear) {
            points.push_back(c);
            misses = 0;
        } else {
            ++misses;
        }
    }
    return points;
}

void SetPointCounters(benchmark::State& p_state, std::size_t p_points, double p_side) {
    int64_t total = static_cast<int64_t>(p_points) * p_state.iterations();
    p_state.SetItemsProcessed(total);
    p_state.counters["points"] = static_cast<double>(p_points);
    p_state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    p_state.counters["side"] = p_side;
}

void BM_Sampler(benchmark::State& p_state) {
    const float side = SideFor(p_state.range(0));
    std::size_t points = 0;
    for (auto _ : p_state) {
        engine::Random::InitState(kSeed);
        std::vector<engine::Vec2> samples = Tarvo::PoissonDiscSampler(side, side, kRadius).SampleAll();
        points = samples.size();
        benchmark::DoNotOptimize(samples.data());
    }
    SetPointCounters(p_state, points, side);
}

void BM_DartThrowing(benchmark::State& p_state) {
    const float side = SideFor(p_state.range(0));
    const std::size_t target = SamplerCount(side);
    std::size_t points = 0;
    for (auto _ : p_state) {
        engine::Random::InitState(kSeed);
        std::vector<engine::Vec2> samples = DartThrowing(side, target);
        points = samples.size();
        benchmark::DoNotOptimize(samples.data());
    }
    SetPointCounters(p_state, points, side);
    p_state.counters["reached"] = static_cast<double>(points) / static_cast<double>(target);
}

BENCHMARK(BM_Sampler)->Arg(20)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DartThrowing)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Prints, after the usual table, the time per point of dart throwing over the sampler's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& p_runs) override {
        for (const Run& run : p_runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto it = run.counters.find("per_point");
            if (it == run.counters.end()) continue;
            std::string name = run.run_name.function_name;
            int64_t area = std::stoll(run.run_name.args);
            (name == "BM_Sampler" ? _sampler : _darts)[area] = it->second.value;
        }
        ConsoleReporter::ReportRuns(p_runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nA      side   sampler ns/pt   darts ns/pt   darts / sampler\n");
        for (const auto& [area, sampler] : _sampler) {
            auto d = _darts.find(area);
            if (d == _darts.end()) continue;
            std::printf("%-6lld %-6.0f %-15.1f %-13.1f %.1fx\n", static_cast<long long>(area), SideFor(area),
                        sampler * 1e9, d->second * 1e9, d->second / sampler);
        }
    }

private:
    std::map<int64_t, double> _sampler;  // seconds per point
    std::map<int64_t, double> _darts;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Dart throwing at the largest arena takes minutes (a single pass of about 4 minutes here), so it
    // runs only when asked for with SNOUT_BENCH_SLOW=1.
    const char* slow = std::getenv("SNOUT_BENCH_SLOW");
    if (slow != nullptr && std::string(slow) == "1") {
        benchmark::RegisterBenchmark("BM_DartThrowing", BM_DartThrowing)
            ->Arg(1000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
