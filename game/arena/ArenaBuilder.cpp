/*
 * Furnishes a square arena centred on the world origin with a fence along its edge and randomly
 * placed decorations inside. Both functions look up templates by name in the current World; bad
 * sizes or missing templates are logged and leave the arena emptier instead of stopping the build.
 * Fence pieces hang under the returned Level object, while decorations get no parent. The scatter
 * tests each spot against the physics before placing anything there.
 */
#include "game/arena/ArenaBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/arena/PoissonDiscSampler.h"

namespace Tarvo {

namespace {

constexpr float kSampleRadius = 4;     // world units between scatter samples
constexpr float kClearRadius = 3;      // world units an attempt must keep clear of obstacles
constexpr int kAttemptsTutorial = 10;  // match 0
constexpr int kAttemptsSecond = 15;    // match 1

}  // namespace

engine::GameObject& BuildFence(const Environment& p_env, int p_areaSize, int p_pieceLength) {
    engine::World& world = engine::World::Current();
    // Created before the checks so that the early exits can still return a valid, childless
    // object.
    engine::GameObject& level = engine::GameObject::Create("Level");
    if (p_pieceLength <= 0) {
        // A piece without length would never step along the edge.
        engine::Log("Arena: fence piece length " + std::to_string(p_pieceLength) +
                    " is not positive; no fence built");
        return level;
    }
    const engine::Template* piece = world.FindTemplate(p_env.m_areaObject);
    if (!piece) {
        engine::Log("Arena: fence template \"" + p_env.m_areaObject + "\" not found; no fence built");
        return level;
    }
    // 64-bit positions: stepping near the int range must not wrap round into an endless loop.
    const long long a = p_areaSize, s = p_pieceLength, h = s / 2;
    engine::Transform* parent = &level.transform();
    const engine::Quat turned = engine::Quat::Yaw(90);
    // Positions are piece centres, half a piece in from the corner: a = 20 and s = 4 give -18, -14
    // up to 18, ten per side. The row fills the side only when 2 * a is a multiple of s.
    for (long long x = h - a; x <= a - h; x += s) {
        float fx = static_cast<float>(x), fa = static_cast<float>(a);
        world.Instantiate(*piece, {fx, 0, fa}, {}, parent);
        world.Instantiate(*piece, {fx, 0, -fa}, {}, parent);
    }
    for (long long z = h - a; z <= a - h; z += s) {
        float fz = static_cast<float>(z), fa = static_cast<float>(a);
        world.Instantiate(*piece, {-fa, 0, fz}, turned, parent);
        world.Instantiate(*piece, {fa, 0, fz}, turned, parent);
    }
    return level;
}

int ScatterDecorations(const Environment& p_env, int p_areaSize, int p_offset, int p_matchCount,
                       engine::LayerMask p_obstacleMask) {
    if (p_env.m_objects.empty()) {
        engine::Log("Arena: environment \"" + p_env.m_name + "\" lists no decorations; none scattered");
        return 0;
    }
    if (p_areaSize <= p_offset) {
        engine::Log("Arena: area size " + std::to_string(p_areaSize) + " leaves no room inside the margin " +
                    std::to_string(p_offset) + "; no decorations scattered");
        return 0;
    }
    // Samples count from a corner, so subtracting inner centres them: with size 40 and margin 5,
    // inner is 35 and a sample of (70, 10) lands at x = 35, z = -25.
    const float inner = static_cast<float>(p_areaSize - p_offset);  // half side of the scatter square
    std::vector<engine::Vec2> samples = PoissonDiscSampler(2 * inner, 2 * inner, kSampleRadius).SampleAll();

    int attempts = engine::Random::Range(35, 70);  // drawn whatever the match, to keep the draw order
    if (p_matchCount == 0)
        attempts = kAttemptsTutorial;
    else if (p_matchCount == 1)
        attempts = kAttemptsSecond;
    // Must precede the loop, which would otherwise index an empty list.
    if (samples.empty()) {
        engine::Log("Arena: no scatter positions for area size " + std::to_string(p_areaSize) +
                    "; no decorations scattered");
        return 0;
    }

    engine::World& world = engine::World::Current();
    const int sampleCount = static_cast<int>(samples.size());
    const int templateCount = static_cast<int>(p_env.m_objects.size());
    std::vector<std::string> reported;  // missing template names, logged once each
    int placed = 0;
    for (int i = 0; i < attempts; ++i) {
        engine::Vec2 sample = samples[static_cast<size_t>(engine::Random::Range(0, sampleCount))];
        engine::Vec3 p{sample.x - inner, 0, sample.y - inner};
        // A blocked spot uses up its attempt and skips the name and yaw draws, so obstacles
        // already standing alter the rest of the random sequence.
        if (engine::PhysicsWorld::OverlapSphere(p, kClearRadius, p_obstacleMask, true)) continue;
        const std::string& name =
            p_env.m_objects[static_cast<size_t>(engine::Random::Range(0, templateCount))];
        float yaw = engine::Random::Range(0.0f, 360.0f);  // drawn even for a missing template: same stream
        const engine::Template* decoration = world.FindTemplate(name);
        if (!decoration) {
            if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
                reported.push_back(name);
                engine::Log("Arena: decoration template \"" + name + "\" not found; skipped");
            }
            continue;
        }
        world.Instantiate(*decoration, p, engine::Quat::Yaw(yaw));
        ++placed;
    }
    // May be well below attempts, since blocked spots and missing templates are not retried.
    return placed;
}

}  // namespace Tarvo
