// The physics of one World, installed as its Subsystem (engine::Physics::Get() finds or adds it).
//
// Each frame, in World's AfterUpdate slot (after Update and the delayed calls, before
// LateUpdate), Step runs:
//   1. integrate: dynamic bodies' velocity decays by drag, then moves the body;
//   2. resolve: each dynamic body is swept from where the last step left it to its new place
//      (its own velocity plus whatever game code moved it) in sub-steps no longer than half its
//      thinnest collider, pushed out of static and kinematic solids on the way; then dynamic
//      pairs are pushed apart by mass;
//   3. report: pairs touching now (within kContactOffset) against the last step:
//      OnContactEnter / Stay / Exit for solid pairs in which at least one side is dynamic,
//      OnTriggerEnter / Exit for pairs with a trigger in which at least one side has a body.
//      Each side's enabled components are told, with the other side's object (the body's object
//      when the collider has a body). Static-static pairs never report. Pairs are reported in
//      the order their colliders were created (by the earlier one, then the later one), never by
//      handle slot or address, so what else the scene holds cannot reorder them.
//
// Queries read the registered colliders' current transforms, so an object placed a moment ago
// is seen at once. Colliders register on OnEnable: inside a construction batch that is at the
// batch's end. Between steps a query looks up the grid of static colliders the step built; it
// brings the grid up to date first when a static collider moved (its transforms are watched) or
// was reshaped (the collider's setters say so), and walks every collider when the scene's
// structure changed since (until a second query finds it unchanged) or during a step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class PhysicsWorld : public Subsystem {
public:
    static constexpr float kContactOffset = 0.01f;  // world units: touching within this counts
    static constexpr int kMaxSubSteps = 64;         // per body and step; longer moves take longer sub-steps

    explicit PhysicsWorld(World& p_world) : _world(p_world) {}

    // The physics of World::Current(); false / 0 when it has none (no collider exists there).
    // A negative or NaN radius is a caller's bug: std::invalid_argument.
    [[nodiscard]] static bool OverlapSphere(Vec3 p_centre, float p_radius, LayerMask p_mask,
                                            bool p_includeTriggers);
    // Clears p_out and fills it with every collider that overlaps, in registration order.
    static int OverlapSphereAll(Vec3 p_centre, float p_radius, LayerMask p_mask, bool p_includeTriggers,
                                std::vector<Collider*>& p_out);

    [[nodiscard]] bool Overlaps(Vec3 p_centre, float p_radius, LayerMask p_mask, bool p_includeTriggers);
    int OverlapAll(Vec3 p_centre, float p_radius, LayerMask p_mask, bool p_includeTriggers,
                   std::vector<Collider*>& p_out);

    void Step(float p_deltaTime);
    void AfterUpdate(float p_deltaTime) override { Step(p_deltaTime); }
    void OnComponentDestroyed(Component& p_component) override;

    // Called by the components themselves.
    void Register(Collider& p_collider);
    void Unregister(Collider& p_collider);
    void Register(RigidBody& p_body);
    void Unregister(RigidBody& p_body);
    // A collider's shape fields changed (Collider::ShapeChanged).
    void NoteReshape() { _reshaped = true; }

    [[nodiscard]] size_t ColliderCount() const { return _colliders.size(); }
    // The registered colliders, in registration order (what a query walks).
    [[nodiscard]] const std::vector<Collider*>& Colliders() const { return _colliders; }
    // Whether queries and steps take a registered collider into account now: enabled, active in
    // the hierarchy and not waiting to be destroyed.
    [[nodiscard]] static bool Counts(const Collider& p_collider);

private:
    struct Entry {
        Collider* collider;
        RigidBody* body;  // null: static
        GameObject* target;
        collision::Shape shape;
        uint64_t shapeVersion;  // the collider's ShapeVersion when `shape` was taken
        float bound;            // PlanarBound(shape), taken with it (a shift keeps it)
        // Read from the collider: no game code runs between the step's start and its reports.
        [[nodiscard]] bool Trigger() const { return collider->m_isTrigger; }
    };
    struct Contact {
        uint64_t keyA, keyB;  // the colliders' serials (creation order), keyA < keyB
        Ref<GameObject> targetA, targetB;
        bool trigger;
        bool operator<(const Contact& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    };
    enum class Event { ContactEnter, ContactStay, ContactExit, TriggerEnter, TriggerExit };

    void BuildEntries();
    // Fills _candidates with the entries a query sphere may overlap, ascending, after bringing the
    // entries and the grid up to date; false when the query must walk every collider instead.
    bool QueryCandidates(const collision::Shape& p_query);
    // Calls p_hit for each collider overlapping p_query, in registration order, until it returns
    // false.
    template <class F>
    void ForEachOverlap(const collision::Shape& p_query, LayerMask p_mask, bool p_includeTriggers, F p_hit);
    // Broad phase for the entries without a body, which do not move during a step: a uniform grid,
    // rebuilt when one of them changes.
    void BuildGrid();
    // Appends, in ascending entry order and without repeats, the bodiless entries whose cells touch
    // the square of half side p_bound + p_margin around it (in no set order when p_sorted is
    // false); p_bound is PlanarBound(p_shape), which the caller mostly has already.
    void GatherFixed(const collision::Shape& p_shape, float p_bound, float p_margin, std::vector<int>& p_out,
                     bool p_sorted = true);
    void Sweep(RigidBody& p_body, Vec3 p_target);
    void ResolveAgainstFixed(RigidBody& p_body);
    void SeparateDynamicPairs();
    void ShiftBody(RigidBody& p_body, Vec3 p_delta);
    void CollectContacts();
    void Dispatch();
    void Deliver(const Ref<GameObject>& p_target, const Ref<GameObject>& p_other, Event p_event);

    World& _world;
    std::vector<Collider*> _colliders;  // registration order
    std::vector<RigidBody*> _bodies;
    // Per-step scratch, reused so a steady frame does not allocate.
    std::vector<Entry> _entries;
    std::vector<int> _bodyShapes;
    // The body shapes that push without being pushed (solid and kinematic), this step.
    std::vector<int> _solidKinematic;
    std::vector<int> _withBody;  // the entries with a body, ascending
    uint64_t _entriesStamp = 0;  // StructureStamp the entries were built at
    bool _staticChanged = true;  // an entry without a body was added, removed or moved this step
    bool _stepping = false;
    bool _reshaped = false;     // a collider's setter was called since the entries were taken
    uint64_t _syncedMoves = 0;  // World::WatchedMoves when the static shapes were taken
    uint64_t _staleStamp = 0;   // a StructureStamp a query met before the entries had it
    size_t _entriesColliders = 0, _entriesBodies = 0;
    // Dense grid over the cells the static entries cover: entries of cell c are
    // _cellItems[_cellStart[c] .. _cellStart[c + 1]), cells row by row from (_gridX0, _gridZ0).
    int _gridX0 = 0, _gridZ0 = 0, _gridW = 0, _gridH = 0;
    std::vector<int> _cellStart, _cellItems, _cellFill;
    std::vector<int> _large;      // entries too big for the grid: always candidates
    uint64_t _gridSignature = 0;  // of the entries the grid was built from
    std::vector<uint32_t> _seen;
    uint32_t _query = 0;
    // GatherFixed's answers by the span of cells asked for (clamped to the grid): a body asks for
    // the same few spans sub-step after sub-step and frame after frame. Dropped with the grid.
    // Only short answers are kept (most are empty), inline, so a copy is a few plain stores.
    static constexpr size_t kGatheredItems = 6;
    struct Gathered {
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
        bool valid = false;
        uint8_t count = 0;
        std::array<int, kGatheredItems> items{};  // as the walk of _large and the span's rows appends them
    };
    static constexpr size_t kGatheredSlots = 256;
    std::array<Gathered, kGatheredSlots> _gathered;
    std::vector<int> _candidates;
    std::vector<Contact> _contacts;
    std::vector<Contact> _previous;
    std::vector<Component*> _receivers;
};

// Convenience access to the physics of the current world.
struct Physics {
    // Finds the PhysicsWorld of World::Current(), adding one when there is none.
    static PhysicsWorld& Get();
    static PhysicsWorld& Of(World& p_world);
};

}  // namespace engine
