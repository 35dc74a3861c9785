// On the hole template: shows what was found, with a sound for each kind of find at once and the
// score's "Currency" two seconds later.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/presentation/AudioEmitter.h"
#include "game/treasure/TreasureController.h"

namespace Tarvo {

class HoleDisplay : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_hole;           // the hole model, turned at random
    engine::Ref<engine::GameObject> m_objectBone;     // shown unless the find is a gift box
    engine::Ref<engine::GameObject> m_objectGift;     // shown only for a gift box
    engine::Ref<engine::GameObject> m_particleShiny;  // sparkle, unless a plain bone
    engine::Color m_goldColor = engine::Color::FromHex(0xFFC83D);
    engine::Ref<AudioEmitter> m_emitter;  // the find's sounds; the shared effects source without one

    void SetTreasureType(TreasureType p_type);
    [[nodiscard]] TreasureType GetTreasureType() const { return _treasureType; }
    // "+3" for a golden bone, "+1" otherwise.
    [[nodiscard]] const std::string& Label() const { return _label; }
    [[nodiscard]] int LabelSize() const { return _labelSize; }
    // "FindBone", "FindGoldBone" or "FindGift".
    [[nodiscard]] static const char* FindSound(TreasureType p_type);
    // Seconds since the hole was dug (scene time).
    [[nodiscard]] double Age() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void Trigger(const char* p_key);
    TreasureType _treasureType = TreasureType::Bone;
    std::string _label = "+1";
    int _labelSize = 12;
    double _dugAt = 0;
};

}  // namespace Tarvo
