// PlayerAISteering: the steering toolbox of a computer-driven dog. Each behaviour looks at the
// dog's position, its heading and its current input direction and returns a wanted direction in
// world space on the ground plane (y = 0 unless a behaviour says otherwise); the brain (PlayerAI)
// adds some of them up into the dog's joystick input.
//
// Frames: the heading node is PlayerMove::Facing() (forward +z, right +x); "local" means that
// node's frame with its world scale. The current input direction is PlayerInput::Direction(), the
// current speed PlayerMove::SpeedCurrent(). Normalising gives zero at length <= 0.00001.
//
// Obstacles are round footprints (Obstacle below). The arena's decorations are read from the
// physics: NearbyObstacles turns the solid colliders on kMaskObstacle around a point into such
// circles, leaving out the fence, which AvoidWalls handles. Every list passed in is only read.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"
#include "game/dog/PlayerBase.h"

namespace engine {
class PhysicsWorld;
}

namespace Tarvo {

// A round obstacle on the ground, as the steering sees it.
struct Obstacle {
    engine::Vec3 m_position;                       // world position of its centre
    float m_size = 0;                              // radius, world units; positive
    const engine::GameObject* m_object = nullptr;  // the object it stands for, if any
};

class PlayerAISteering : public PlayerBase {
public:
    float m_size = 2.0f;            // the dog's own radius in obstacle tests, world units
    float m_wanderRadius = 2.0f;    // radius of the wander circle
    float m_wanderDistance = 8.0f;  // the wander circle's centre, this far ahead of the dog
    float m_wanderJitter = 0.5f;    // largest random change per call of each wander-target component
    float m_avoidanceRange = 6.0f;  // look-ahead of obstacle avoidance, world units

    // Desired velocity toward the target minus the current input direction; zero at the target.
    // p_deceleration >= 1 scales the pull by distance / (p_deceleration * 0.3).
    engine::Vec3 Seek(engine::Vec3 p_targetPosition, int p_deceleration);
    // Unit direction away from p_repulsivePosition while its distance is within p_range squared
    // (the square is compared with the plain distance); zero beyond.
    engine::Vec3 Flee(engine::Vec3 p_repulsivePosition, float p_range);
    // Seek / Flee the target's predicted position. Both dogs standing still (a speed sum at or
    // below 0.00001) predict no motion rather than divide by zero.
    engine::Vec3 Pursuit(engine::Vec3 p_targetPosition, engine::Vec3 p_targetDirection, float p_targetSpeed);
    engine::Vec3 Evade(engine::Vec3 p_chaserPosition, engine::Vec3 p_chaserDirection, float p_chaserSpeed,
                       float p_range);
    // From the dog to a point on a circle ahead of it that drifts by random jitter each call.
    engine::Vec3 Wander();
    // Zero inside the circle; outside, a pull toward p_center as long as the overshoot.
    engine::Vec3 StayInArea(engine::Vec3 p_center, float p_radius);
    // Pushes out of every obstacle the dog overlaps, by the overlap.
    engine::Vec3 StayAway(const std::vector<Obstacle>& p_obstacles);
    // A unit vector forward and to the side of the nearest obstacle in the dog's path (the circle of
    // its radius + m_size crossing the heading line), or zero with none. Picks
    // ClosestIntersectedObstacle().
    engine::Vec3 ObstacleAvoidance(const std::vector<Obstacle>& p_obstacles);
    // p_walls: the arena's corners in order, the last joined to the first. Each feeler that meets a
    // wall adds the wall's inward normal plus the feeler reflected about it; x and z only.
    engine::Vec3 AvoidWalls(const std::vector<engine::Vec3>& p_walls);
    // Front feeler 6 long, side feelers 45 degrees right and left, 4 * sqrt(2) long; empty without a
    // PlayerMove.
    void InitFeelers();
    // Seek the nearest hiding spot behind an obstacle, or Evade when there is no obstacle.
    engine::Vec3 Hide(const std::vector<Obstacle>& p_obstacles, engine::Vec3 p_chaserPosition,
                      engine::Vec3 p_chaserDirection, float p_chaserSpeed, float p_range);
    // Two units beyond the obstacle's rim, on the side away from p_targetPosition.
    [[nodiscard]] static engine::Vec3 GetHidingPosition(const Obstacle& p_obstacle,
                                                        engine::Vec3 p_targetPosition);

    // Fills p_out (cleared first) with the decorations whose solid colliders on kMaskObstacle lie
    // within p_radius of p_centre. Boxes become their bounding circle; fence pieces (on or beyond
    // the fence line of a running match) and trigger props, which dogs run over, are left out.
    // p_colliders is the caller's scratch, kept between calls so a steady frame does not allocate.
    static void NearbyObstacles(engine::Vec3 p_centre, float p_radius, std::vector<Obstacle>& p_out,
                                std::vector<engine::Collider*>& p_colliders);
    // The same around this dog, with each circle's distance compared (centre distance below
    // p_radius + its radius), read from this dog's copy of every decoration. Decorations stand
    // still, so the copy is taken again only when colliders come or go and every
    // kObstacleRefreshFrames frames; that keeps the physics query out of the dogs' frames.
    void NearbyObstaclesCached(float p_radius, std::vector<Obstacle>& p_out);
    static constexpr uint64_t kObstacleRefreshFrames = 30;

    [[nodiscard]] const Obstacle* ClosestIntersectedObstacle() const {
        return _hasClosest ? &_closestIntersectedObstacle : nullptr;
    }
    [[nodiscard]] const std::vector<engine::Vec3>& Feelers() const { return _feelers; }
    [[nodiscard]] engine::Vec3 WanderTarget() const { return _wanderTarget; }

protected:
    void Start() override;

private:
    [[nodiscard]] engine::Transform& Heading() const;
    [[nodiscard]] engine::Vec3 CurrentInput() const;
    [[nodiscard]] float CurrentSpeed() const;

    // A collider as NearbyObstaclesCached's copy saw it.
    struct CopySource {
        uint64_t handle = 0;  // index and generation: a new collider in a freed slot differs
        int layer = 0;
        bool trigger = false;
        bool counts = false;  // these two only for a collider that may be an obstacle
        uint64_t shapeVersion = 0;
        bool operator==(const CopySource&) const = default;
    };
    [[nodiscard]] static CopySource SourceOf(const engine::Collider& p_collider);
    void TakeCopy(const engine::PhysicsWorld* p_physics);
    void SortCopy();  // _byX and _xs from _allObstacles
    // Whether a copy taken now would be the same as the one held.
    [[nodiscard]] bool CopyHolds(const engine::PhysicsWorld* p_physics) const;

    // A wall's extent on x and z, its ends ordered as Utils::LineIntersection orders them.
    struct WallBounds {
        float xlo = 0, xhi = 0, zlo = 0, zhi = 0;
        static WallBounds Of(engine::Vec3 p_from, engine::Vec3 p_to);
    };

    engine::Vec3 _wanderTarget;               // on the wander circle, relative to its centre
    std::vector<const Obstacle*> _obstacles;  // scratch: obstacles within range of the last avoidance
    Obstacle _closestIntersectedObstacle;
    bool _hasClosest = false;
    std::vector<engine::Vec3> _feelers;         // of the last AvoidWalls
    std::vector<WallBounds> _wallBounds;        // of the walls in _wallCorners
    std::vector<engine::Vec3> _wallCorners;     // the walls AvoidWalls was last given
    std::vector<Obstacle> _allObstacles;        // copy for NearbyObstaclesCached
    std::vector<engine::Collider*> _colliders;  // scratch for NearbyObstacles
    bool _hasCopy = false;
    size_t _copyColliders = 0;  // the physics' collider count when the copy was taken
    uint64_t _copyFrame = 0;
    bool _copyFenced = false;
    float _copyAreaSize = 0;
    std::vector<CopySource> _copySources;  // every registered collider, in order
    std::vector<uint32_t> _near;           // scratch of NearbyObstaclesCached
    // The copy's indices by ascending x, with those x: the obstacles within reach along x are one
    // run of it. Taken with the copy; unused (full pass) when an obstacle's x or size is not a number.
    std::vector<uint32_t> _byX;
    std::vector<float> _xs;
    float _minSize = 0, _maxSize = 0;
    bool _sortable = false;
    size_t _runBegin = 0, _runEnd = 0;  // the last run of _byX within reach
};

}  // namespace Tarvo
