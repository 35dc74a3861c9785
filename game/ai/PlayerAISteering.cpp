#include "game/ai/PlayerAISteering.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Layers.h"
#include "game/core/MatchInfo.h"
#include "game/core/Utils.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"

namespace Tarvo {
namespace {

using engine::Vec3;

constexpr float kSpeedEpsilon = 0.00001f;  // a speed sum at or below this predicts no motion
// Fence pieces stand on the fence line; decorations keep the placement margin inside it.
constexpr float kFenceBand = 1.0f;     // world units inside the fence line still counted as fence
constexpr float kEverywhere = 1.0e6f;  // world units: a query radius that takes in the whole arena

// World point of a point given in p_node's frame (its world scale applied).
Vec3 ToWorldPoint(const engine::Transform& p_node, Vec3 p_local) {
    return p_node.Position() + p_node.Rotation() * Vec3::Scale(p_node.LossyScale(), p_local);
}

// p_world in the frame of a node at p_origin whose inverse rotation is p_toLocal and whose scale
// is p_scale; a zero scale axis reads as 0.
Vec3 ToLocalPoint(Vec3 p_origin, engine::Quat p_toLocal, Vec3 p_scale, Vec3 p_world) {
    Vec3 rel = p_toLocal * (p_world - p_origin);
    return {p_scale.x != 0 ? rel.x / p_scale.x : 0, p_scale.y != 0 ? rel.y / p_scale.y : 0,
            p_scale.z != 0 ? rel.z / p_scale.z : 0};
}

}  // namespace

PlayerAISteering::WallBounds PlayerAISteering::WallBounds::Of(Vec3 p_from, Vec3 p_to) {
    // As Utils::LineIntersection orders a second segment's ends: by the sign of from - to.
    WallBounds b;
    if (p_from.x - p_to.x > 0.0f)
        b.xlo = p_to.x, b.xhi = p_from.x;
    else
        b.xlo = p_from.x, b.xhi = p_to.x;
    if (p_from.z - p_to.z > 0.0f)
        b.zlo = p_to.z, b.zhi = p_from.z;
    else
        b.zlo = p_from.z, b.zhi = p_to.z;
    return b;
}

void PlayerAISteering::Start() {
    _obstacles.reserve(16);
}

engine::Transform& PlayerAISteering::Heading() const {
    if (PlayerMove* move = m_playerMove()) return move->Facing();
    return transform();
}

Vec3 PlayerAISteering::CurrentInput() const {
    PlayerInput* input = m_playerInput();
    return input ? input->Direction() : Vec3{};
}

float PlayerAISteering::CurrentSpeed() const {
    PlayerMove* move = m_playerMove();
    return move ? move->SpeedCurrent() : 0.0f;
}

Vec3 PlayerAISteering::Seek(Vec3 p_targetPosition, int p_deceleration) {
    Vec3 position = transform().Position();
    float d = Vec3::Distance(position, p_targetPosition);
    // At the target there is nowhere to go: not the negated input either.
    if (!(d > 0)) return {};
    Vec3 desired = (p_targetPosition - position).Normalized();
    if (p_deceleration >= 1) desired *= d / (static_cast<float>(p_deceleration) * 0.3f);
    return desired - CurrentInput();
}

Vec3 PlayerAISteering::Flee(Vec3 p_repulsivePosition, float p_range) {
    Vec3 position = transform().Position();
    float d = Vec3::Distance(position, p_repulsivePosition);
    if (d > p_range * p_range) return {};
    return (position - p_repulsivePosition).Normalized();
}

Vec3 PlayerAISteering::Pursuit(Vec3 p_targetPosition, Vec3 p_targetDirection, float p_targetSpeed) {
    float speedSum = p_targetSpeed + CurrentSpeed();
    float lookAhead =
        speedSum > kSpeedEpsilon ? Vec3::Distance(p_targetPosition, transform().Position()) / speedSum : 0.0f;
    return Seek(p_targetPosition + p_targetDirection * lookAhead, 0);
}

Vec3 PlayerAISteering::Evade(Vec3 p_chaserPosition, Vec3 p_chaserDirection, float p_chaserSpeed,
                             float p_range) {
    float speedSum = p_chaserSpeed + CurrentSpeed();
    float lookAhead =
        speedSum > kSpeedEpsilon ? Vec3::Distance(p_chaserPosition, transform().Position()) / speedSum : 0.0f;
    return Flee(p_chaserPosition + p_chaserDirection * lookAhead, p_range);
}

Vec3 PlayerAISteering::Wander() {
    // Two successive draws, x first: the seed fixes the drift.
    _wanderTarget.x += engine::Random::Range(-1.0f, 1.0f) * m_wanderJitter;
    _wanderTarget.z += engine::Random::Range(-1.0f, 1.0f) * m_wanderJitter;
    _wanderTarget = _wanderTarget.Normalized() * m_wanderRadius;
    Vec3 local = _wanderTarget + Vec3{0, 0, m_wanderDistance};
    return ToWorldPoint(Heading(), local) - transform().Position();
}

Vec3 PlayerAISteering::StayInArea(Vec3 p_center, float p_radius) {
    Vec3 position = transform().Position();
    float d = Vec3::Distance(position, p_center);
    if (d <= p_radius) return {};
    return (p_center - position).Normalized() * (d - p_radius);
}

Vec3 PlayerAISteering::StayAway(const std::vector<Obstacle>& p_obstacles) {
    Vec3 position = transform().Position();
    Vec3 sum;
    for (const Obstacle& o : p_obstacles) {
        float reach = o.m_size + m_size;
        float d = Vec3::Distance(o.m_position, position);
        if (d < reach) sum += (position - o.m_position).Normalized() * (reach - d);
    }
    return sum;
}

Vec3 PlayerAISteering::ObstacleAvoidance(const std::vector<Obstacle>& p_obstacles) {
    const Vec3 position = transform().Position();
    const engine::GameObject* self = &gameObject();
    _obstacles.clear();
    for (const Obstacle& o : p_obstacles) {
        if (o.m_object == self) continue;
        if (Vec3::Distance(o.m_position, position) < o.m_size + m_avoidanceRange) _obstacles.push_back(&o);
    }

    _hasClosest = false;
    const Obstacle* closest = nullptr;
    float closestX = 0;
    float closestHit = std::numeric_limits<float>::max();
    const engine::Transform& heading = Heading();
    // The heading's placement, read once here rather than once per obstacle.
    const Vec3 origin = heading.Position();
    const engine::Quat toLocal = heading.Rotation().Inverse();
    const Vec3 scale = heading.LossyScale();
    for (const Obstacle* o : _obstacles) {
        Vec3 local = ToLocalPoint(origin, toLocal, scale, o->m_position);
        if (local.z < -m_size) continue;  // behind the dog
        float r = o->m_size + m_size;
        if (std::fabs(local.x) >= r) continue;  // clear of the heading line
        float s = std::sqrt(r * r - local.x * local.x);
        float hit = local.z - s;
        if (hit <= 0) hit = local.z + s;
        if (hit < closestHit) {  // strictly: ties keep the earlier obstacle
            closest = o;
            closestX = local.x;
            closestHit = hit;
        }
    }
    if (!closest) return {};
    _closestIntersectedObstacle = *closest;
    _hasClosest = true;

    float c = closest->m_size;
    float lateral = closestX > 0 ? closestX - c : closestX + c;
    Vec3 local = Vec3{lateral, 0, m_avoidanceRange}.Normalized();
    return heading.Rotation() * local;
}

void PlayerAISteering::InitFeelers() {
    _feelers.clear();
    PlayerMove* move = m_playerMove();
    if (!move) return;
    const engine::Quat heading = move->Facing().Rotation();  // once for both directions
    Vec3 f = (heading * Vec3::Forward()).Normalized();
    Vec3 r = (heading * Vec3::Right()).Normalized();
    _feelers.push_back(f * 6.0f);
    _feelers.push_back((f + r) * 4.0f);
    _feelers.push_back((f - r) * 4.0f);
}

Vec3 PlayerAISteering::AvoidWalls(const std::vector<Vec3>& p_walls) {
    Vec3 force;
    InitFeelers();
    const Vec3 position = transform().Position();
    const size_t count = p_walls.size();
    // Most feelers are far from most walls. LineIntersection starts with a bounding-box test;
    // made here first, on the same values, it turns those walls away without the call. The walls
    // hardly ever change: their boxes are kept with a copy of the corners they came from.
    if (_wallCorners.size() != count ||
        (count > 0 && std::memcmp(_wallCorners.data(), p_walls.data(), count * sizeof(Vec3)) != 0)) {
        _wallCorners = p_walls;
        _wallBounds.resize(count);
        for (size_t j = 0; j < count; ++j)
            _wallBounds[j] = WallBounds::Of(p_walls[j], p_walls[j + 1 == count ? 0 : j + 1]);
    }
    // The box around every feeler: a wall that box misses, each feeler's own box misses too (it
    // lies inside), so when it misses them all no feeler can touch a wall. Without a number in the
    // position the boxes say nothing: the walls are tried feeler by feeler then.
    float xlo = position.x, xhi = position.x, zlo = position.z, zhi = position.z;
    for (const Vec3& feeler : _feelers) {
        const Vec3 tip = position + feeler;
        xlo = std::min(xlo, tip.x), xhi = std::max(xhi, tip.x);
        zlo = std::min(zlo, tip.z), zhi = std::max(zhi, tip.z);
    }
    bool near = std::isnan(position.x) || std::isnan(position.z);
    for (size_t j = 0; j < count && !near; ++j) {
        const WallBounds& w = _wallBounds[j];
        near = !(xhi < w.xlo || w.xhi < xlo || zhi < w.zlo || w.zhi < zlo);
    }
    if (!near) return {force.x, 0, force.z};
    for (const Vec3& feeler : _feelers) {
        float best = std::numeric_limits<float>::max();
        size_t bestWall = count;  // none
        const Vec3 tip = position + feeler;
        const float fxlo = std::min(position.x, tip.x), fxhi = std::max(position.x, tip.x);
        const float fzlo = std::min(position.z, tip.z), fzhi = std::max(position.z, tip.z);
        for (size_t j = 0; j < count; ++j) {
            const WallBounds& w = _wallBounds[j];
            if (fxhi < w.xlo || w.xhi < fxlo || fzhi < w.zlo || w.zhi < fzlo) continue;
            Vec3 meet = position;
            const size_t next = j + 1 == count ? 0 : j + 1;  // the wall runs to the next corner
            if (!Utils::LineIntersection(position, tip, p_walls[j], p_walls[next], meet)) continue;
            float d = Vec3::Distance(position, meet);
            if (d < best) {
                best = d;
                bestWall = j;
            }
        }
        if (bestWall == count) continue;
        Vec3 a = p_walls[bestWall];
        Vec3 b = p_walls[(bestWall + 1) % count];
        Vec3 n = (-(a + b)).Normalized();
        Vec3 reflected = feeler - n * (2.0f * Vec3::Dot(feeler, n));
        Vec3 push = n + reflected.Normalized();
        force.x += push.x;
        force.z += push.z;
    }
    return {force.x, 0, force.z};
}

Vec3 PlayerAISteering::Hide(const std::vector<Obstacle>& p_obstacles, Vec3 p_chaserPosition,
                            Vec3 p_chaserDirection, float p_chaserSpeed, float p_range) {
    const Vec3 position = transform().Position();
    bool found = false;
    Vec3 bestSpot;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Obstacle& o : p_obstacles) {
        Vec3 spot = GetHidingPosition(o, p_chaserPosition);
        float d = Vec3::Distance(spot, position);
        if (!found || d < bestDistance) {
            found = true;
            bestSpot = spot;
            bestDistance = d;
        }
    }
    if (found) return Seek(bestSpot, 0);
    return Evade(p_chaserPosition, p_chaserDirection, p_chaserSpeed, p_range);
}

Vec3 PlayerAISteering::GetHidingPosition(const Obstacle& p_obstacle, Vec3 p_targetPosition) {
    return p_obstacle.m_position +
           (p_obstacle.m_position - p_targetPosition).Normalized() * (p_obstacle.m_size + 2.0f);
}

void PlayerAISteering::NearbyObstacles(Vec3 p_centre, float p_radius, std::vector<Obstacle>& p_out,
                                       std::vector<engine::Collider*>& p_colliders) {
    p_out.clear();
    engine::PhysicsWorld::OverlapSphereAll(p_centre, p_radius, kMaskObstacle, false, p_colliders);
    const bool fenced = MatchInfo::Exists();
    const float fenceLine = fenced ? MatchInfo::AreaSize() - kFenceBand : 0.0f;
    for (engine::Collider* collider : p_colliders) {
        const engine::collision::Shape& shape = collider->CachedWorldShape();
        if (fenced && (std::fabs(shape.center.x) >= fenceLine || std::fabs(shape.center.z) >= fenceLine))
            continue;  // the walls' business
        float size = shape.kind == engine::collision::Shape::Kind::Sphere
                         ? shape.radius
                         : std::sqrt(shape.half.x * shape.half.x + shape.half.z * shape.half.z);
        if (!(size > 0)) continue;
        const engine::GameObject& object = collider->gameObject();
        Vec3 centre{shape.center.x, object.transform().Position().y, shape.center.z};
        p_out.push_back({centre, size, &object});
    }
}

namespace {
// Whether NearbyObstacles can take this collider: its shape matters only then.
bool MayBeObstacle(const engine::Collider& p_collider, int p_layer) {
    return engine::MaskHasLayer(kMaskObstacle, p_layer) && !p_collider.m_isTrigger;
}
}  // namespace

void PlayerAISteering::TakeCopy(const engine::PhysicsWorld* p_physics) {
    NearbyObstacles({}, kEverywhere, _allObstacles, _colliders);
    _hasCopy = true;
    _copyColliders = p_physics ? p_physics->ColliderCount() : 0;
    _copyFrame = gameObject().world().Time().frameCount;
    SortCopy();
    // What the copy was made from: the fence, the registered colliders in order and per collider
    // its layer and trigger flag, and for one that may be an obstacle whether the physics counts it
    // and its shape (a move, a turn or a reshape gives the shape a new version).
    _copyFenced = MatchInfo::Exists();
    _copyAreaSize = _copyFenced ? MatchInfo::AreaSize() : 0.0f;
    _copySources.clear();
    if (!p_physics) return;
    for (const engine::Collider* c : p_physics->Colliders()) _copySources.push_back(SourceOf(*c));
}

PlayerAISteering::CopySource PlayerAISteering::SourceOf(const engine::Collider& p_collider) {
    CopySource source{(uint64_t{p_collider.HandleIndex()} << 32) | p_collider.HandleGeneration(),
                      p_collider.gameObject().Layer(), p_collider.m_isTrigger};
    if (MayBeObstacle(p_collider, source.layer)) {
        source.counts = engine::PhysicsWorld::Counts(p_collider);
        (void)p_collider.CachedWorldShape();  // brings the version up to date with the placement
        source.shapeVersion = p_collider.ShapeVersion();
    }
    return source;
}

void PlayerAISteering::SortCopy() {
    _byX.resize(_allObstacles.size());
    _xs.resize(_allObstacles.size());
    _sortable = true;
    _minSize = _maxSize = 0;
    for (size_t i = 0; i < _allObstacles.size(); ++i) {
        const Obstacle& o = _allObstacles[i];
        _byX[i] = static_cast<uint32_t>(i);
        if (std::isnan(o.m_position.x) || std::isnan(o.m_size)) _sortable = false;
        _minSize = i == 0 ? o.m_size : std::min(_minSize, o.m_size);
        _maxSize = i == 0 ? o.m_size : std::max(_maxSize, o.m_size);
    }
    if (!_sortable) return;
    std::stable_sort(_byX.begin(), _byX.end(), [this](uint32_t a, uint32_t b) {
        return _allObstacles[a].m_position.x < _allObstacles[b].m_position.x;
    });
    for (size_t k = 0; k < _byX.size(); ++k) _xs[k] = _allObstacles[_byX[k]].m_position.x;
}

bool PlayerAISteering::CopyHolds(const engine::PhysicsWorld* p_physics) const {
    if (!p_physics || MatchInfo::Exists() != _copyFenced ||
        (_copyFenced && MatchInfo::AreaSize() != _copyAreaSize))
        return false;
    const auto& colliders = p_physics->Colliders();
    if (colliders.size() != _copySources.size()) return false;
    for (size_t i = 0; i < colliders.size(); ++i)
        if (SourceOf(*colliders[i]) != _copySources[i]) return false;
    return true;
}

void PlayerAISteering::NearbyObstaclesCached(float p_radius, std::vector<Obstacle>& p_out) {
    const engine::World& world = gameObject().world();
    const auto* physics = world.GetSubsystem<engine::PhysicsWorld>();
    const size_t colliders = physics ? physics->ColliderCount() : 0;
    const uint64_t frame = world.Time().frameCount;
    if (!_hasCopy || colliders != _copyColliders || frame < _copyFrame) {
        TakeCopy(physics);
    } else if (frame - _copyFrame >= kObstacleRefreshFrames) {
        // Due again; but when nothing the copy was made from has changed, it would come out the same.
        if (CopyHolds(physics))
            _copyFrame = frame;
        else
            TakeCopy(physics);
    }
    p_out.clear();
    const Vec3 position = transform().Position();
    // Most of the arena is farther than reach along x or z, and then so is the distance (a float's
    // square root of its square is itself): no square root for those. Which ones pass that test is
    // hard to foresee, so the pass goes without a branch, writing every index and keeping the ones
    // that pass; the distance then decides on those few, in the copy's order.
    auto far = [&](const Obstacle& o) {
        const float reach = p_radius + o.m_size;
        return (reach > 1e-6f) & ((std::fabs(o.m_position.x - position.x) >= reach) |
                                  (std::fabs(o.m_position.z - position.z) >= reach));
    };
    _near.resize(_allObstacles.size());
    size_t kept = 0;
    const float window = p_radius + _maxSize;  // no obstacle's reach is longer
    if (_sortable && p_radius + _minSize > 1e-6f) {
        // Every reach is above 1e-6 then, and one not far has its x difference below the window.
        // That difference only grows with x, so those obstacles are one run of _byX: the rest
        // would fail the test below anyway. The run's survivors go back into the copy's order.
        const auto below = [&](float x) { return x - position.x <= -window; };
        const auto within = [&](float x) { return x - position.x < window; };
        // Each end of the run is where its test turns from true to false along _xs; a dog moves
        // little between frames, so the walk starts from where the last frame's run ended.
        const size_t n = _xs.size();
        auto boundary = [&](auto p_test, size_t p_from, size_t p_start) {
            size_t k = std::clamp(p_start, p_from, n);
            while (k > p_from && !p_test(_xs[k - 1])) --k;
            while (k < n && p_test(_xs[k])) ++k;
            return k;
        };
        const size_t begin = boundary(below, 0, _runBegin);
        const size_t end = boundary(within, begin, _runEnd);
        _runBegin = begin, _runEnd = end;
        for (size_t k = begin; k < end; ++k) {
            const uint32_t i = _byX[k];
            _near[kept] = i;
            kept += far(_allObstacles[i]) ? 0 : 1;
        }
        std::sort(_near.begin(), _near.begin() + static_cast<std::ptrdiff_t>(kept));
    } else {
        for (size_t i = 0; i < _allObstacles.size(); ++i) {
            _near[kept] = static_cast<uint32_t>(i);
            kept += far(_allObstacles[i]) ? 0 : 1;
        }
    }
    for (size_t k = 0; k < kept; ++k) {
        const Obstacle& o = _allObstacles[_near[k]];
        if (Vec3::Distance(o.m_position, position) < p_radius + o.m_size) p_out.push_back(o);
    }
}

}  // namespace Tarvo
