#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/GridCells.h"

namespace engine {

using collision::Overlap;
using collision::Penetration;
using collision::Shape;

namespace {

// The static grid covers shapes within this distance of the origin along x and z; rounding stays
// well under kQueryMargin there. Farther shapes are candidates of every test.
constexpr float kGridReach = 65536.0f;
// A query's cells reach this much further, so that rounding never leaves out a collider it just
// overlaps.
constexpr float kQueryMargin = 0.01f;

// Destruction requested during a frame takes effect at the frame's destroy point; physics stops
// seeing such an object (and its children) at once.
bool PendingDestroy(const GameObject& p_object) {
    for (const Transform* t = &p_object.transform(); t; t = t->Parent())
        if (t->gameObject().DestroyRequested()) return true;
    return false;
}

bool Usable(const Collider& p_collider) {
    if (!p_collider.IsAlive() || !p_collider.Enabled()) return false;
    // Active in the hierarchy and not waiting to be destroyed, in one walk up the parents.
    for (const Transform* t = &p_collider.transform(); t; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        if (!o.ActiveSelf() || o.DestroyRequested()) return false;
    }
    return true;
}

bool IsDynamic(const RigidBody* p_body) {
    return p_body && !p_body->m_isKinematic;
}

// Pairs are reported in the order of this key, and a ball touched by two dogs in one step is kicked
// by the first: it must not hang on handle slots, which depend on how many objects (menus, HUD,
// art) came and went before.
uint64_t KeyOf(const Collider& p_collider) {
    return p_collider.Serial();
}

void CheckRadius(float p_radius) {
    if (!(p_radius >= 0)) throw std::invalid_argument("OverlapSphere: the radius must be a number >= 0");
}

void StopInto(RigidBody& p_body, Vec3 p_normal) {
    float vn = Vec3::Dot(p_body.m_velocity, p_normal);
    if (vn < 0) p_body.m_velocity -= p_normal * (vn * (1.0f + std::clamp(p_body.m_bounciness, 0.0f, 1.0f)));
}

}  // namespace

bool PhysicsWorld::Counts(const Collider& p_collider) {
    return Usable(p_collider);
}

bool PhysicsWorld::OverlapSphere(Vec3 p_centre, float p_radius, LayerMask p_mask, bool p_includeTriggers) {
    CheckRadius(p_radius);
    if (!World::HasCurrent()) return false;
    auto* physics = World::Current().GetSubsystem<PhysicsWorld>();
    return physics && physics->Overlaps(p_centre, p_radius, p_mask, p_includeTriggers);
}

int PhysicsWorld::OverlapSphereAll(Vec3 p_centre, float p_radius, LayerMask p_mask, bool p_includeTriggers,
                                   std::vector<Collider*>& p_out) {
    CheckRadius(p_radius);
    p_out.clear();
    if (!World::HasCurrent()) return 0;
    auto* physics = World::Current().GetSubsystem<PhysicsWorld>();
    return physics ? physics->OverlapAll(p_centre, p_radius, p_mask, p_includeTriggers, p_out) : 0;
}

bool PhysicsWorld::Overlaps(Vec3 p_centre, float p_radius, LayerMask p_mask, bool p_includeTriggers) {
    CheckRadius(p_radius);
    bool any = false;
    ForEachOverlap(Shape::Sphere(p_centre, p_radius), p_mask, p_includeTriggers, [&](Collider*) {
        any = true;
        return false;
    });
    return any;
}

int PhysicsWorld::OverlapAll(Vec3 p_centre, float p_radius, LayerMask p_mask, bool p_includeTriggers,
                             std::vector<Collider*>& p_out) {
    CheckRadius(p_radius);
    p_out.clear();
    ForEachOverlap(Shape::Sphere(p_centre, p_radius), p_mask, p_includeTriggers, [&](Collider* c) {
        p_out.push_back(c);
        return true;
    });
    return static_cast<int>(p_out.size());
}

template <class F>
void PhysicsWorld::ForEachOverlap(const Shape& p_query, LayerMask p_mask, bool p_includeTriggers, F p_hit) {
    auto test = [&](Collider* c) {
        if (!MaskHasLayer(p_mask, c->gameObject().Layer()) || (c->m_isTrigger && !p_includeTriggers))
            return true;
        return !(Usable(*c) && Overlap(p_query, c->CachedWorldShape())) || p_hit(c);
    };
    if (QueryCandidates(p_query)) {
        for (int i : _candidates)
            if (!test(_entries[static_cast<size_t>(i)].collider)) return;
        return;
    }
    for (Collider* c : _colliders)
        if (!test(c)) return;
}

bool PhysicsWorld::QueryCandidates(const Shape& p_query) {
    if (_stepping) return false;  // the entries are half-way through the step's moves
    float reach = p_query.radius;
    if (!(std::fabs(p_query.center.x) + reach <= kGridReach &&
          std::fabs(p_query.center.z) + reach <= kGridReach))
        return false;
    uint64_t stamp = _world.StructureStamp();
    bool current =
        stamp == _entriesStamp && _entriesColliders == _colliders.size() && _entriesBodies == _bodies.size();
    // A scene being built changes between one query and the next, and rebuilding the entries each
    // time would cost more than the walk: rebuild when a second query meets the same structure.
    if (!current && stamp != _staleStamp) {
        _staleStamp = stamp;
        return false;
    }
    if (!current || _reshaped || _world.WatchedMoves() != _syncedMoves) {
        BuildEntries();
        BuildGrid();
    }
    _candidates.clear();
    GatherFixed(p_query, collision::PlanarBound(p_query), kQueryMargin, _candidates);
    // The shapes with a body are not in the grid: they moved since the step.
    _candidates.insert(_candidates.end(), _withBody.begin(), _withBody.end());
    std::sort(_candidates.begin(), _candidates.end());
    return true;
}

void PhysicsWorld::Register(Collider& p_collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &p_collider) == _colliders.end())
        _colliders.push_back(&p_collider);
}

void PhysicsWorld::Unregister(Collider& p_collider) {
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), &p_collider), _colliders.end());
}

void PhysicsWorld::Register(RigidBody& p_body) {
    if (std::find(_bodies.begin(), _bodies.end(), &p_body) == _bodies.end()) _bodies.push_back(&p_body);
}

void PhysicsWorld::Unregister(RigidBody& p_body) {
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), &p_body), _bodies.end());
}

void PhysicsWorld::OnComponentDestroyed(Component& p_component) {
    if (auto* collider = dynamic_cast<Collider*>(&p_component)) Unregister(*collider);
    if (auto* body = dynamic_cast<RigidBody*>(&p_component)) Unregister(*body);
}

void PhysicsWorld::BuildEntries() {
    // A static shape changes only by a move of a watched transform or by a setter.
    const bool staticMoved = _reshaped || _world.WatchedMoves() != _syncedMoves;
    _reshaped = false;
    // Nothing added, removed, switched or marked for destruction since the last step: the same
    // entries stand, and only their shapes (moved bodies) need refreshing.
    uint64_t stamp = _world.StructureStamp();
    if (stamp == _entriesStamp && _entriesColliders == _colliders.size() &&
        _entriesBodies == _bodies.size()) {
        _staticChanged = false;
        auto refresh = [this](Entry& e) {
            const collision::Shape& now = e.collider->CachedWorldShape();
            uint64_t version = e.collider->ShapeVersion();
            // A body's shape was shifted during the last step: always take it afresh.
            if (!e.body && version == e.shapeVersion) return;
            if (!e.body) _staticChanged = true;
            e.shape = now;
            e.bound = collision::PlanarBound(now);
            e.shapeVersion = version;
        };
        if (staticMoved)
            for (Entry& e : _entries) refresh(e);
        else
            for (int i : _withBody) refresh(_entries[static_cast<size_t>(i)]);
        _syncedMoves = _world.WatchedMoves();
        return;
    }
    _staticChanged = true;
    _entriesStamp = stamp;
    _entriesColliders = _colliders.size();
    _entriesBodies = _bodies.size();
    _entries.clear();
    for (Collider* c : _colliders) {
        if (!Usable(*c)) continue;
        RigidBody* body = c->AttachedBody();
        GameObject* target = body ? &body->gameObject() : &c->gameObject();
        const collision::Shape& shape = c->CachedWorldShape();
        _entries.push_back(Entry{c, body, target, shape, c->ShapeVersion(), collision::PlanarBound(shape)});
    }
    // A move of a static collider, or of anything it hangs from, must reach the queries.
    _world.ClearWatches();
    _withBody.clear();
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].body) {
            _withBody.push_back(static_cast<int>(i));
            continue;
        }
        for (Transform* t = &_entries[i].collider->transform(); t && !t->Watched(); t = t->Parent())
            t->Watch();
    }
    _syncedMoves = _world.WatchedMoves();
    _bodyShapes.clear();
    for (RigidBody* body : _bodies) {
        body->_shapeBegin = static_cast<int>(_bodyShapes.size());
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].body == body) _bodyShapes.push_back(static_cast<int>(i));
        body->_shapeEnd = static_cast<int>(_bodyShapes.size());
    }
}

namespace {
using grid::CellOf;
constexpr int64_t kMaxCellsPerEntry = 4096;
}  // namespace

void PhysicsWorld::BuildGrid() {
    // The arena's colliders hardly ever change: rebuild only when an entry or a static shape did.
    if (_seen.size() < _entries.size()) _seen.resize(_entries.size(), 0);
    if (!_staticChanged) return;
    uint64_t signature = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { signature = (signature ^ v) * 1099511628211ull; };
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return uint64_t{u};
    };
    for (const Entry& e : _entries) {
        mix(reinterpret_cast<uintptr_t>(e.collider));
        mix(reinterpret_cast<uintptr_t>(e.body));
        if (e.body) continue;
        mix(bits(e.shape.center.x) << 32 | bits(e.shape.center.z));
        mix(bits(collision::PlanarBound(e.shape)));
    }
    if (_seen.size() < _entries.size()) _seen.resize(_entries.size(), 0);
    if (signature == _gridSignature) return;
    _gridSignature = signature;
    for (Gathered& g : _gathered) g.valid = false;
    _large.clear();
    _cellStart.clear();
    _cellItems.clear();
    _gridW = _gridH = 0;
    // Bounds of the cells the static entries cover; entries too big for a grid are always candidates.
    auto span = [](const Entry& e, int& x0, int& x1, int& z0, int& z1) {
        float r = collision::PlanarBound(e.shape);
        if (!(r >= 0 && std::fabs(e.shape.center.x) + r <= kGridReach &&
              std::fabs(e.shape.center.z) + r <= kGridReach))
            return false;
        x0 = CellOf(e.shape.center.x - r), x1 = CellOf(e.shape.center.x + r);
        z0 = CellOf(e.shape.center.z - r), z1 = CellOf(e.shape.center.z + r);
        return int64_t{x1 - x0 + 1} * int64_t{z1 - z0 + 1} <= kMaxCellsPerEntry;
    };
    int gx0 = INT32_MAX, gz0 = INT32_MAX, gx1 = INT32_MIN, gz1 = INT32_MIN;
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        if (e.body) continue;
        int x0, x1, z0, z1;
        if (!span(e, x0, x1, z0, z1)) continue;
        gx0 = std::min(gx0, x0), gx1 = std::max(gx1, x1), gz0 = std::min(gz0, z0), gz1 = std::max(gz1, z1);
    }
    int64_t cells = gx0 <= gx1 ? int64_t{gx1 - gx0 + 1} * int64_t{gz1 - gz0 + 1} : 0;
    bool dense = cells > 0 && cells <= (int64_t{1} << 20);
    if (dense) {
        _gridX0 = gx0, _gridZ0 = gz0, _gridW = gx1 - gx0 + 1, _gridH = gz1 - gz0 + 1;
        _cellStart.assign(static_cast<size_t>(cells) + 1, 0);
    }
    // Two passes: count per cell, then fill, so each cell lists its entries in ascending order.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            const Entry& e = _entries[i];
            if (e.body) continue;
            int x0, x1, z0, z1;
            if (!dense || !span(e, x0, x1, z0, z1)) {
                if (pass == 0) _large.push_back(static_cast<int>(i));
                continue;
            }
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    size_t cell = static_cast<size_t>((z - _gridZ0) * _gridW + (x - _gridX0));
                    if (pass == 0)
                        ++_cellStart[cell + 1];
                    else
                        _cellItems[static_cast<size_t>(_cellFill[cell]++)] = static_cast<int>(i);
                }
        }
        if (pass == 0 && dense) {
            for (size_t c = 1; c < _cellStart.size(); ++c) _cellStart[c] += _cellStart[c - 1];
            _cellItems.assign(static_cast<size_t>(_cellStart.back()), 0);
            _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
        }
    }
}

void PhysicsWorld::GatherFixed(const collision::Shape& p_shape, float p_bound, float p_margin,
                               std::vector<int>& p_out, bool p_sorted) {
    size_t first = p_out.size();
    float r = p_bound + p_margin;
    int cells[4];
    grid::CellsOf({p_shape.center.x - r, p_shape.center.x + r, p_shape.center.z - r, p_shape.center.z + r},
                  cells);
    int x0 = cells[0], x1 = cells[1], z0 = cells[2], z1 = cells[3];
    x0 = std::max(x0, _gridX0), z0 = std::max(z0, _gridZ0);
    x1 = std::min(x1, _gridX0 + _gridW - 1), z1 = std::min(z1, _gridZ0 + _gridH - 1);
    // The answer depends on the span alone: asked again, it is copied out as first gathered.
    uint32_t h = static_cast<uint32_t>(x0) * 0x9E3779B1u ^ static_cast<uint32_t>(z0) * 0x85EBCA77u ^
                 static_cast<uint32_t>(x1) * 0xC2B2AE3Du ^ static_cast<uint32_t>(z1) * 0x27D4EB2Fu;
    Gathered& slot = _gathered[(h ^ (h >> 15)) % kGatheredSlots];
    if (slot.valid && slot.x0 == x0 && slot.x1 == x1 && slot.z0 == z0 && slot.z1 == z1) {
        for (size_t k = 0; k < slot.count; ++k) p_out.push_back(slot.items[k]);
        if (p_sorted) std::sort(p_out.begin() + static_cast<std::ptrdiff_t>(first), p_out.end());
        return;
    }
    if (++_query == 0) {  // wrapped: forget every mark
        std::fill(_seen.begin(), _seen.end(), 0);
        _query = 1;
    }
    auto mark = [&](int index) {
        if (_seen[static_cast<size_t>(index)] == _query) return;
        _seen[static_cast<size_t>(index)] = _query;
        p_out.push_back(index);
    };
    for (int index : _large) mark(index);
    // The cells of a row lie side by side in _cellItems, so the row's run x0..x1 is one span:
    // the same entries in the same order as cell by cell, without a stop at every empty cell.
    for (int z = z0; x0 <= x1 && z <= z1; ++z) {
        size_t row = static_cast<size_t>((z - _gridZ0) * _gridW);
        int end = _cellStart[row + static_cast<size_t>(x1 - _gridX0) + 1];
        for (int k = _cellStart[row + static_cast<size_t>(x0 - _gridX0)]; k < end; ++k)
            mark(_cellItems[static_cast<size_t>(k)]);
    }
    size_t count = p_out.size() - first;
    slot.x0 = x0, slot.x1 = x1, slot.z0 = z0, slot.z1 = z1;
    slot.valid = count <= kGatheredItems;
    if (slot.valid) {
        slot.count = static_cast<uint8_t>(count);
        std::copy(p_out.begin() + static_cast<std::ptrdiff_t>(first), p_out.end(), slot.items.begin());
    }
    if (p_sorted) std::sort(p_out.begin() + static_cast<std::ptrdiff_t>(first), p_out.end());
}

void PhysicsWorld::ShiftBody(RigidBody& p_body, Vec3 p_delta) {
    p_body._work += p_delta;
    for (int k = p_body._shapeBegin; k < p_body._shapeEnd; ++k)
        _entries[_bodyShapes[k]].shape.center += p_delta;
}

void PhysicsWorld::ResolveAgainstFixed(RigidBody& p_body) {
    // A few passes settle a body wedged in a corner between two solids.
    for (int pass = 0; pass < 4; ++pass) {
        bool pushed = false;
        for (int k = p_body._shapeBegin; k < p_body._shapeEnd; ++k) {
            const Entry& mine = _entries[_bodyShapes[k]];
            if (mine.Trigger()) continue;
            // Candidates in entry order, as a scan of every entry would meet them: the static ones
            // near the shape (with room for the pushes of this pass) and the solid kinematic
            // bodies (dynamic bodies and triggers never push here).
            _candidates.clear();
            GatherFixed(mine.shape, mine.bound, mine.bound + 1.0f, _candidates, false);
            for (int j : _solidKinematic)
                if (_entries[static_cast<size_t>(j)].body != &p_body) _candidates.push_back(j);
            // Mostly nothing touches: then the order does not matter and the sort can be skipped.
            bool touching = false;
            for (int j : _candidates) {
                const Entry& other = _entries[static_cast<size_t>(j)];
                if (other.Trigger() || other.body == &p_body || IsDynamic(other.body)) continue;
                if (Overlap(mine.shape, mine.bound, other.shape, other.bound)) {
                    touching = true;
                    break;
                }
            }
            if (!touching) continue;
            std::sort(_candidates.begin(), _candidates.end());
            for (int j : _candidates) {
                const Entry& other = _entries[static_cast<size_t>(j)];
                if (other.Trigger() || other.body == &p_body || IsDynamic(other.body)) continue;
                Penetration pen;
                if (!Overlap(mine.shape, mine.bound, other.shape, other.bound, &pen)) continue;
                ShiftBody(p_body, pen.normal * pen.depth);
                StopInto(p_body, pen.normal);
                pushed = true;
            }
        }
        if (!pushed) break;
    }
}

void PhysicsWorld::Sweep(RigidBody& p_body, Vec3 p_target) {
    Vec3 move = p_target - p_body._work;
    float thinnest = INFINITY;
    for (int k = p_body._shapeBegin; k < p_body._shapeEnd; ++k) {
        const Entry& e = _entries[_bodyShapes[k]];
        if (!e.Trigger()) thinnest = std::min(thinnest, e.shape.PlanarThickness());
    }
    if (thinnest == INFINITY) {  // nothing solid to stop it
        ShiftBody(p_body, move);
        return;
    }
    // Sub-steps of at most half the body's thinnest part: the body overlaps every solid it
    // crosses, and never by more than half its thickness, so it is pushed back the way it came.
    float maxStep = std::max(0.5f * thinnest, 0.001f);
    float length = move.Magnitude();
    int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, kMaxSubSteps);
    Vec3 step = move / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        ShiftBody(p_body, step);
        ResolveAgainstFixed(p_body);
    }
}

void PhysicsWorld::SeparateDynamicPairs() {
    bool any = false;
    // Only body shapes can be dynamic: pair them among themselves.
    for (size_t ia = 0; ia < _bodyShapes.size(); ++ia) {
        const Entry& a = _entries[static_cast<size_t>(_bodyShapes[ia])];
        if (a.Trigger() || !IsDynamic(a.body)) continue;
        for (size_t ib = ia + 1; ib < _bodyShapes.size(); ++ib) {
            const Entry& b = _entries[static_cast<size_t>(_bodyShapes[ib])];
            if (b.Trigger() || !IsDynamic(b.body) || b.body == a.body) continue;
            Penetration pen;
            if (!Overlap(a.shape, a.bound, b.shape, b.bound, &pen)) continue;
            RigidBody& ba = *a.body;
            RigidBody& bb = *b.body;
            float ima = 1.0f / ba.Mass(), imb = 1.0f / bb.Mass(), sum = ima + imb;
            ShiftBody(ba, pen.normal * (pen.depth * ima / sum));
            ShiftBody(bb, pen.normal * (-pen.depth * imb / sum));
            float vn = Vec3::Dot(ba.m_velocity - bb.m_velocity, pen.normal);
            if (vn < 0) {
                float e = std::clamp(std::min(ba.m_bounciness, bb.m_bounciness), 0.0f, 1.0f);
                float impulse = -(1.0f + e) * vn / sum;
                ba.m_velocity += pen.normal * (impulse * ima);
                bb.m_velocity -= pen.normal * (impulse * imb);
            }
            any = true;
        }
    }
    if (!any) return;
    for (RigidBody* body : _bodies)
        if (IsDynamic(body) && !PendingDestroy(body->gameObject())) ResolveAgainstFixed(*body);
}

void PhysicsWorld::Step(float p_deltaTime) {
    float dt = p_deltaTime >= 0 ? p_deltaTime : 0.0f;  // also catches NaN
    _stepping = true;
    BuildEntries();
    BuildGrid();
    _solidKinematic.clear();
    for (int j : _bodyShapes) {
        const Entry& e = _entries[static_cast<size_t>(j)];
        if (!e.Trigger() && !IsDynamic(e.body)) _solidKinematic.push_back(j);
    }

    for (RigidBody* body : _bodies) {
        if (PendingDestroy(body->gameObject())) continue;
        Vec3 pos = body->transform().Position();
        if (!body->_hasLastPosition) {
            body->_lastPosition = pos;
            body->_hasLastPosition = true;
        }
        body->_work = pos;
        if (body->m_isKinematic) continue;
        body->m_velocity.y = 0;
        if (body->m_drag > 0) body->m_velocity *= 1.0f / (1.0f + body->m_drag * dt);
        Vec3 target = pos + body->m_velocity * dt;
        // Sweep from where the last step left the body, so a direct move by game code is swept too.
        Vec3 start{body->_lastPosition.x, pos.y, body->_lastPosition.z};
        ShiftBody(*body, start - pos);
        Sweep(*body, target);
    }
    SeparateDynamicPairs();
    for (RigidBody* body : _bodies) {
        if (PendingDestroy(body->gameObject())) continue;
        if (!body->m_isKinematic) body->transform().SetPosition(body->_work);
        body->_lastPosition = body->transform().Position();
    }

    CollectContacts();
    _stepping = false;
    Dispatch();
}

void PhysicsWorld::CollectContacts() {
    _contacts.clear();
    // Every reported pair has a body on at least one side, so only body shapes need an outer loop;
    // a pair of two body shapes is taken once, from its lower index.
    for (int i : _bodyShapes) {
        const Entry& a = _entries[static_cast<size_t>(i)];
        const collision::Shape touching = a.shape.Inflated(kContactOffset);
        const float touchingBound = collision::PlanarBound(touching);
        _candidates.clear();
        GatherFixed(touching, touchingBound, 0.0f, _candidates, false);  // the contacts are sorted at the end
        for (int j : _bodyShapes)
            if (j > i) _candidates.push_back(j);
        for (int jj : _candidates) {
            const Entry& b = _entries[static_cast<size_t>(jj)];
            if (a.target == b.target || a.body == b.body) continue;
            bool trigger = a.Trigger() || b.Trigger();
            if (!trigger && !IsDynamic(a.body) && !IsDynamic(b.body)) continue;
            if (!Overlap(touching, touchingBound, b.shape, b.bound)) continue;
            uint64_t ka = KeyOf(*a.collider), kb = KeyOf(*b.collider);
            if (ka < kb)
                _contacts.push_back(
                    Contact{ka, kb, Ref<GameObject>(a.target), Ref<GameObject>(b.target), trigger});
            else
                _contacts.push_back(
                    Contact{kb, ka, Ref<GameObject>(b.target), Ref<GameObject>(a.target), trigger});
        }
    }
    std::sort(_contacts.begin(), _contacts.end());
}

void PhysicsWorld::Dispatch() {
    auto enter = [this](const Contact& c) {
        Event e = c.trigger ? Event::TriggerEnter : Event::ContactEnter;
        Deliver(c.targetA, c.targetB, e);
        Deliver(c.targetB, c.targetA, e);
    };
    auto exit = [this](const Contact& c) {
        Event e = c.trigger ? Event::TriggerExit : Event::ContactExit;
        Deliver(c.targetA, c.targetB, e);
        Deliver(c.targetB, c.targetA, e);
    };
    size_t i = 0, j = 0;
    while (i < _contacts.size() || j < _previous.size()) {
        if (j == _previous.size() || (i < _contacts.size() && _contacts[i] < _previous[j])) {
            enter(_contacts[i++]);
        } else if (i == _contacts.size() || _previous[j] < _contacts[i]) {
            exit(_previous[j++]);
        } else {
            const Contact& now = _contacts[i++];
            const Contact& before = _previous[j++];
            if (now.trigger != before.trigger) {  // a collider switched between solid and trigger
                exit(before);
                enter(now);
            } else if (!now.trigger) {
                Deliver(now.targetA, now.targetB, Event::ContactStay);
                Deliver(now.targetB, now.targetA, Event::ContactStay);
            }
        }
    }
    std::swap(_contacts, _previous);
}

void PhysicsWorld::Deliver(const Ref<GameObject>& p_target, const Ref<GameObject>& p_other, Event p_event) {
    GameObject* target = p_target.Get();
    GameObject* other = p_other.Get();
    // No report to or about an object that is gone: there is nothing left to name.
    if (!target || !other || target->DestroyRequested()) return;
    _receivers.clear();
    for (auto& c : target->Components())
        if (c->IsAlive()) _receivers.push_back(c.get());
    for (Component* c : _receivers) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled() || !p_other.Get()) continue;
        try {
            switch (p_event) {
                case Event::ContactEnter:
                    c->OnContactEnter(*other);
                    break;
                case Event::ContactStay:
                    c->OnContactStay(*other);
                    break;
                case Event::ContactExit:
                    c->OnContactExit(*other);
                    break;
                case Event::TriggerEnter:
                    c->OnTriggerEnter(*other);
                    break;
                case Event::TriggerExit:
                    c->OnTriggerExit(*other);
                    break;
            }
        } catch (const std::exception& e) {
            Log("Physics: contact callback on \"" + target->Name() + "\" failed: " + e.what());
        }
    }
}

PhysicsWorld& Physics::Of(World& p_world) {
    if (auto* physics = p_world.GetSubsystem<PhysicsWorld>()) return *physics;
    return p_world.AddSubsystem(std::make_unique<PhysicsWorld>(p_world));
}

PhysicsWorld& Physics::Get() {
    return Of(World::Current());
}

}  // namespace engine
