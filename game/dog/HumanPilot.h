// A pilot that plays the user's dog as a person would, for tests and simulations: it knows only what
// the screen shows (the radar rings' level around the dog and the dig cue's arrow), reacts to it a
// moment late, and its finger is unsteady. Without a scent it roams the arena in long arcs, turning
// away from the fence; with one it swings its nose to and fro and turns back whenever the rings
// weaken or vanish, which brings it round to face the treasure; when the dig cue shows it turns the
// way the arrow points. It draws from its own random stream, seeded from the run's seed and the
// scene, so it never moves the draws the match itself makes.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Vec.h"
#include "game/dog/PlayerBase.h"
#include "game/presentation/SceneOptions.h"

namespace Tarvo {

class HumanPilot : public PlayerBase {
public:
    struct Style {
        float reaction;     // seconds between what the screen shows and the finger's answer
        float aimNoise;     // degrees, the spread of the finger's drift off the wanted heading
        float scanRate;     // degrees per second of the nose's swing while it follows a scent
        float lostSeconds;  // how long a lost scent is swung back for before roaming again
    };
    static Style StyleOf(PilotSkill p_skill);

    PilotSkill m_skill = PilotSkill::Casual;
    uint32_t m_seed = 1;

    [[nodiscard]] engine::Vec2 Heading() const;

protected:
    void Start() override;
    void Update() override;

private:
    // What the player saw in one frame.
    struct Seen {
        float time = -1;
        int level = 0;        // rings: 0 none, 1..3
        bool away = false;    // the dig cue's arrow
        float awayAngle = 0;  // radians, where the arrow points
    };
    [[nodiscard]] const Seen& Delayed(float p_now) const;
    float Uniform();  // [0, 1)
    float Normal();   // mean 0, spread 1
    void Roam(float p_dt, engine::Vec3 p_pos);
    void TurnTowards(float p_angle, float p_maxStep);

    Style _style{};
    uint64_t _random = 0;
    float _now = 0;
    std::array<Seen, 64> _seen{};  // ring of the last frames, enough for a second at 60 fps
    int _next = 0;

    float _angle = 0;  // radians of the wanted heading in the ground plane, from +x towards +z
    float _scanSign = 1;
    int _best = 0;             // strongest level since the last turn back
    float _sinceReverse = 10;  // seconds
    float _lostFor = 10;       // seconds since the scent vanished
    bool _tracking = false;
    float _roamTurn = 0.6f;  // radians per second while roaming
    float _roamTimer = 0;
    float _noise = 0, _noiseTarget = 0, _noiseTimer = 0;  // radians, the finger's drift
    // Pressed against something while it wants to move: a sidestep, as the expert does.
    engine::Vec3 _watchFrom;
    float _watch = 0;
    float _sidestep = 0;
    float _side = 1;
};

}  // namespace Tarvo
