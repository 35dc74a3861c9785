// TreasureController keeps a fixed number of treasures buried at random free spots of the arena
// once the match has started, at most one new burial per frame, and replaces each dug treasure
// with an open hole. It also holds the radar tuning that every dog's detector reads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"

namespace Tarvo {

enum class TreasureType : int { Bone = 0, GoldBone = 1, Gift = 2 };

class TreasureController : public engine::Component {
public:
    static TreasureController* Instance() { return s_instance.Get(); }

    // Radar tuning (world units and degrees), taken from the configuration on creation.
    float m_detectorMaxDistance = 14.0f;
    float m_detectorMidDistance = 9.0f;
    float m_detectorMinDistance = 5.0f;
    float m_digDistance = 1.6f;
    float m_detectorMaxAngle = 60.0f;
    float m_detectorMidAngle = 35.0f;
    float m_detectorMinAngle = 20.0f;
    // Seconds between two haptic pulses by relative distance (0 at the nose, 1 at the edge).
    engine::Curve m_detectorFrequency = engine::Curve::Linear({{0.0f, 0.15f}, {1.0f, 1.0f}});
    std::string m_treasure = "Treasure";  // template of a buried treasure
    std::string m_hole = "Hole";          // template of an opened hole (carries a HoleDisplay)
    uint32_t layerMaskObstacle = 0;

    static const std::vector<engine::Ref<engine::GameObject>>& List();
    static float DetectorMaxDistance();
    static float DetectorMidDistance();
    static float DetectorMinDistance();
    static float DigDistance();
    static float DetectorMaxAngle();
    static float DetectorMidAngle();
    static float DetectorMinAngle();
    static const engine::Curve& DetectorFrequency();

    static void SetNumber(int p_number);
    // The treasure at index p_index of List() was dug up at p_position.
    static void Find(int p_index, engine::Vec3 p_position, TreasureType p_type);

    [[nodiscard]] int Number() const { return _number; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Spawn();
    bool ChooseSpot(engine::Vec3& p_out);

    static inline engine::Ref<TreasureController> s_instance;
    int _number = 0;
    std::vector<engine::Ref<engine::GameObject>> _objectSpawned;
    int _counter = 0;
    engine::Vec3 _pos;
};

}  // namespace Tarvo
