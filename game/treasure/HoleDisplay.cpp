/*
 * Dresses an opened hole for the kind of find and plays its sounds. TreasureController::Find sets
 * the type right after building the hole, and Start reads it to choose the first sound. A type set
 * after Start still changes the look and the label, but not the sound already played.
 */
#include "game/treasure/HoleDisplay.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/AudioSystem.h"

namespace Tarvo {

void HoleDisplay::SetTreasureType(TreasureType p_type) {
    _treasureType = p_type;
    bool gold = p_type == TreasureType::GoldBone;
    if (engine::GameObject* bone = m_objectBone.Get()) {
        bone->SetActive(p_type != TreasureType::Gift);
        std::vector<engine::MeshRenderer*> renderers;
        bone->GetComponentsInChildren(renderers);
        // White is written for the other kinds too, so a hole switched away from gold loses its
        // tint.
        for (engine::MeshRenderer* r : renderers)
            r->m_material.m_color = gold ? m_goldColor : engine::Color::White();
    }
    if (engine::GameObject* gift = m_objectGift.Get()) gift->SetActive(p_type == TreasureType::Gift);
    if (engine::GameObject* shiny = m_particleShiny.Get()) shiny->SetActive(p_type != TreasureType::Bone);
    // Only gold differs here: a gift keeps the same small "+1" as a plain bone.
    _label = gold ? "+3" : "+1";
    _labelSize = gold ? 20 : 12;
}

void HoleDisplay::Awake() {
    _dugAt = engine::Time::Now();
}

double HoleDisplay::Age() const {
    return engine::Time::Now() - _dugAt;
}

void HoleDisplay::Start() {
    // Without a hole model the whole object is turned instead.
    engine::GameObject* hole = m_hole.Get();
    (hole ? hole->transform() : transform())
        .SetRotation(engine::Quat::Yaw(engine::Random::Range(0.0f, 360.0f)));
    Trigger(FindSound(_treasureType));
    Invoke(2.0f, [this] { Trigger("Currency"); });
}

const char* HoleDisplay::FindSound(TreasureType p_type) {
    switch (p_type) {
        case TreasureType::GoldBone:
            return "FindGoldBone";
        case TreasureType::Gift:
            return "FindGift";
        default:
            return "FindBone";
    }
}

void HoleDisplay::Trigger(const char* p_key) {
    if (AudioEmitter* emitter = m_emitter.Get())
        emitter->TriggerSFX(p_key);
    else
        AudioSystem::PlaySFX(p_key);
}

}  // namespace Tarvo
