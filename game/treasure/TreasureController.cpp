/*
 * Keeps the field stocked with treasures: Start places the first batch, Update tops it up while
 * the match runs, and Find swaps a treasure for a hole. Spawn and Find change _objectSpawned and
 * _counter together, and Update compares that count with _number. The static calls work on the
 * instance Awake registers; the detector and dig getters need it to exist, while List, SetNumber
 * and Find also cope without one.
 */
#include "game/treasure/TreasureController.h"

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Events.h"
#include "game/core/MatchInfo.h"
#include "game/presentation/AudioSystem.h"
#include "game/progression/Game.h"
#include "game/treasure/HoleDisplay.h"

namespace Tarvo {
namespace {
// List returns a reference, so its empty answer has to outlive the call.
const std::vector<engine::Ref<engine::GameObject>> kNoTreasures;
TreasureController& Live() {
    return *TreasureController::Instance();
}

bool ObstacleNear(engine::Vec3 p_pos, float p_radius, uint32_t p_mask) {
    return engine::PhysicsWorld::OverlapSphere(p_pos, p_radius, p_mask, true);
}
}  // namespace

const std::vector<engine::Ref<engine::GameObject>>& TreasureController::List() {
    return Instance() ? Live()._objectSpawned : kNoTreasures;
}
float TreasureController::DetectorMaxDistance() {
    return Live().m_detectorMaxDistance;
}
float TreasureController::DetectorMidDistance() {
    return Live().m_detectorMidDistance;
}
float TreasureController::DetectorMinDistance() {
    return Live().m_detectorMinDistance;
}
float TreasureController::DigDistance() {
    return Live().m_digDistance;
}
float TreasureController::DetectorMaxAngle() {
    return Live().m_detectorMaxAngle;
}
float TreasureController::DetectorMidAngle() {
    return Live().m_detectorMidAngle;
}
float TreasureController::DetectorMinAngle() {
    return Live().m_detectorMinAngle;
}
const engine::Curve& TreasureController::DetectorFrequency() {
    return Live().m_detectorFrequency;
}

void TreasureController::SetNumber(int p_number) {
    if (Instance()) Live()._number = p_number;
}

void TreasureController::Awake() {
    s_instance = this;
    const RadarTuning& radar = Game::Data().m_radar;
    m_detectorMaxDistance = radar.m_detectorMaxDistance;
    m_detectorMidDistance = radar.m_detectorMidDistance;
    m_detectorMinDistance = radar.m_detectorMinDistance;
    m_digDistance = radar.m_digDistance;
    m_detectorMaxAngle = radar.m_detectorMaxAngle;
    m_detectorMidAngle = radar.m_detectorMidAngle;
    m_detectorMinAngle = radar.m_detectorMinAngle;
    m_detectorFrequency = radar.m_detectorFrequency;
    _objectSpawned.clear();
}

void TreasureController::Start() {
    // A Spawn that finds no spot places nothing, so fewer than _number may stand here until Update
    // makes up the rest.
    for (int i = 0; i < _number; ++i) Spawn();
    NotificationSystem::Publish(TreasureInitEvent{});
}

void TreasureController::Update() {
    // Adds at most one treasure per update, which also replaces those Find removes.
    if (MatchInfo::IsGameStarted() && _counter < _number) Spawn();
}

bool TreasureController::ChooseSpot(engine::Vec3& p_out) {
    float half = MatchInfo::AreaSize() - MatchInfo::Offset();
    // The cap keeps a crowded field from stalling the step; when it runs out, p_out is left
    // untouched. Replays restore the random state, so changing the order or number of draws would
    // move the treasures.
    for (int attempt = 0; attempt < 20; ++attempt) {
        float x = engine::Random::Range(-half, half);
        float z = engine::Random::Range(-half, half);
        _pos = {x, 0, z};
        if (!ObstacleNear(_pos, 4.0f, layerMaskObstacle)) {
            p_out = _pos;
            return true;
        }
    }
    return false;
}

void TreasureController::Spawn() {
    engine::Vec3 spot;
    // _counter stays as it was, so a later Update tries again.
    if (!ChooseSpot(spot)) return;
    _objectSpawned.emplace_back(gameObject().world().Instantiate(m_treasure, spot));
    ++_counter;
}

void TreasureController::Find(int p_index, engine::Vec3 p_position, TreasureType p_type) {
    TreasureController* self = Instance();
    // p_index is a position in List() at this moment: finding 1 of four moves 2 and 3 down to 1
    // and 2, so an index kept from before is stale.
    if (!self || p_index < 0 || p_index >= static_cast<int>(self->_objectSpawned.size())) return;
    engine::GameObject& hole = self->gameObject().world().Instantiate(self->m_hole, p_position);
    HoleDisplay* display = hole.GetComponent<HoleDisplay>();
    if (!display) display = &hole.AddComponent<HoleDisplay>();
    display->SetTreasureType(p_type);

    // The object may already be gone; its entry and its count are dropped all the same.
    if (engine::GameObject* treasure = self->_objectSpawned[p_index].Get()) engine::Destroy(*treasure);
    self->_objectSpawned.erase(self->_objectSpawned.begin() + p_index);
    --self->_counter;
}

}  // namespace Tarvo
