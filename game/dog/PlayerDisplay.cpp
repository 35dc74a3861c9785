#include "game/dog/PlayerDisplay.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/AssetNames.h"
#include "game/core/MatchInfo.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

// Direct children by name first, then each child's subtree in order, depth first.
engine::GameObject* FindAnchor(engine::Transform& p_root, std::string_view p_name) {
    for (engine::Transform* c : p_root.Children())
        if (c->gameObject().Name() == p_name) return &c->gameObject();
    for (engine::Transform* c : p_root.Children())
        if (engine::GameObject* found = FindAnchor(*c, p_name)) return found;
    return nullptr;
}

engine::GameObject& Instantiate(const std::string& p_template, engine::Transform& p_parent) {
    engine::GameObject& obj = p_parent.gameObject().world().Instantiate(p_template, {}, {}, &p_parent);
    // Exactly at the anchor, whatever the parents' placement.
    obj.transform().SetLocalPosition({});
    obj.transform().SetLocalRotation({});
    return obj;
}

}  // namespace

engine::Animator* PlayerDisplay::ModelAnimator() const {
    engine::GameObject* model = _model.Get();
    return model ? model->GetComponentInChildren<engine::Animator>() : nullptr;
}

// Subscribed on creation: a forced start announces the set-up during the scene's very first
// before-first-frame pass, possibly before this component's own Start.
void PlayerDisplay::Awake() {
    NotificationSystem::Subscribe(this);
}

void PlayerDisplay::HandleEvent(const GameStateUpdateEvent&) {
    GameState s = MatchInfo::State();
    // Both Loading and Starting are announced on a forced start: build once.
    if ((s == GameState::Starting || s == GameState::Loading) && !_model) Build();
}

void PlayerDisplay::Refresh() {
    if (!_model) Build();
}

void PlayerDisplay::Rebuild() {
    if (engine::GameObject* old = _model.Get()) {
        // Unhooked at once so the anchors are looked up in the new model, destroyed at the frame's end.
        old->transform().SetParent(nullptr, false);
        engine::Destroy(*old);
    }
    _model.Reset();
    _rootGlasses.Reset();
    _rootHat.Reset();
    _rootHear.Reset();
    Build();
}

void PlayerDisplay::Build() {
    Player* player = m_player();
    if (!player || !player->GetSkinSetting()) return;
    const SkinSetting& skin = *player->GetSkinSetting();
    engine::GameObject* root = m_root.Get();
    engine::GameObject& model =
        Instantiate(AssetNames::DogModelName(skin.m_modelId), root ? root->transform() : transform());
    float s = skin.Scale();
    model.transform().SetLocalScale({s, s, s});
    _model = &model;
    if (engine::ParticleSystem* prints = m_footprintParticles.Get()) {
        prints->transform().SetLocalScale({s, s, s});
        // Particles are sized in world units: a small dog leaves small prints.
        prints->m_startSize = {prints->m_startSize.min * s, prints->m_startSize.max * s};
    }
    Dress();
}

void PlayerDisplay::Dress() {
    Player* player = m_player();
    engine::GameObject* model = _model.Get();
    const SkinSetting& skin = *player->GetSkinSetting();
    int coat = player->Stripping() != 0 ? player->Stripping() : skin.m_textureId;
    _coat = AssetNames::CoatTextureName(coat);
    std::vector<engine::MeshRenderer*> renderers;
    model->GetComponentsInChildren(renderers);
    // Before the cosmetics are hung: they keep their own colours.
    for (engine::MeshRenderer* r : renderers) r->m_material.SetMainTexture(_coat);

    if (!_rootGlasses) _rootGlasses = FindAnchor(transform(), "ROOT_GLASSES");
    if (!_rootHat) _rootHat = FindAnchor(transform(), "ROOT_HAT");
    if (!_rootHear) _rootHear = FindAnchor(transform(), "dog_ear");

    const GameData& data = Game::Data();
    if (engine::GameObject* anchor = _rootGlasses.Get(); anchor && player->Glasses() > 0)
        if (const CosmeticSetting* g = data.CosmeticAt(false, player->Glasses()))
            Instantiate(g->m_model, anchor->transform());
    if (engine::GameObject* anchor = _rootHat.Get(); anchor && player->Hat() > 0)
        if (const CosmeticSetting* h = data.CosmeticAt(true, player->Hat()))
            Instantiate(h->m_model, anchor->transform());
    if (engine::GameObject* ear = _rootHear.Get()) ear->SetActive(player->Hat() == 0);
}

void PlayerDisplay::Update() {
    engine::Animator* animator = ModelAnimator();
    if (!animator) return;
    PlayerInput* input = m_playerInput();
    PlayerDetector* nose = m_playerDetector();
    bool running = MatchInfo::State() == GameState::Started;
    const bool moving = input && input->Direction().Magnitude() > 0 && running;
    animator->SetBool("isMoving", moving);
    if (engine::ParticleSystem* prints = m_footprintParticles.Get()) {
        // The dog's yaw about the vertical axis, in radians; a dog standing still leaves no prints.
        PlayerMove* move = m_playerMove();
        const float yaw = (move ? move->Facing().Rotation() : transform().Rotation()).YawDegrees();
        prints->m_startRotation = yaw * 0.017453292f;
        prints->m_rateOverTime = moving && !(nose && nose->Dig() > 0) ? kPrintsPerSecond : 0;
    }
    animator->SetBool("isSmelling", nose && nose->Near() && !MatchInfo::IsGameOver());
    animator->SetBool("isDigging", nose && nose->Dig() > 1.0f);
}

}  // namespace Tarvo
