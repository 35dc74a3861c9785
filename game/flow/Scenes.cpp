#include "game/flow/Scenes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shape2D.h"
#include "engine/ui/EventSystem.h"
#include "game/arena/ArenaTemplates.h"
#include "game/arena/Ball.h"
#include "game/collection/CollectionScreens.h"
#include "game/core/Layers.h"
#include "game/dog/DigCue.h"
#include "game/dog/DogColour.h"
#include "game/dog/FollowCamera.h"
#include "game/dog/HumanPilot.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerDisplay.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "game/dog/PlayerSound.h"
#include "game/dog/RadarIndicator.h"
#include "game/dog/ScriptedPilot.h"
#include "game/dog/VirtualJoystick.h"
#include "game/flow/AttributionMilestones.h"
#include "game/flow/MenuCanvas.h"
#include "game/flow/MenuController.h"
#include "game/hud/ArenaView.h"
#include "game/hud/HudArt.h"
#include "game/hud/MatchHud.h"
#include "game/match/GameController.h"
#include "game/menus/Consent.h"
#include "game/menus/KeptCopyCard.h"
#include "game/menus/MenuUi.h"
#include "game/menus/MenuViews.h"
#include "game/menus/ResetData.h"
#include "game/menus/Screens.h"
#include "game/minigame/MinigameScene.h"
#include "game/presentation/Art.h"
#include "game/presentation/AudioEmitter.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/BlurSystem.h"
#include "game/presentation/PauseControl.h"
#include "game/presentation/ReducedMotion.h"
#include "game/presentation/SceneSystem.h"
#include "game/presentation/UiArt.h"
#include "game/presentation/VibrationSystem.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/privacy/PersistentData.h"
#include "game/progression/Game.h"
#include "game/rewards/AdSystem.h"
#include "game/treasure/HoleDisplay.h"
#include "game/treasure/TreasureController.h"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Shape2D;

// Template builder for the user's dog and the opponents alike; what sets the user apart is added
// in BuildSceneGame. Collider, body and movement are made in either mode, so a headless match has
// the same parts to move and collide.
GameObject& BuildDog(bool p_presentation) {
    GameObject& dog = GameObject::Create("Dog");
    dog.SetLayer(kLayerDog);
    dog.AddComponent<engine::RigidBody>().m_drag = 8.0f;
    // The box is 1 high with its centre at 0.5, so it stands on the ground, and 1.8 long, so it
    // reaches 0.9 in front of the dog's centre.
    auto& box =
        dog.AddComponent<engine::BoxCollider>(engine::Vec3{1.2f, 1.0f, 1.8f}, engine::Vec3{0, 0.5f, 0});
    dog.AddComponent<Player>();
    dog.AddComponent<PlayerInput>();
    dog.AddComponent<PlayerMove>().m_collider = &box;
    dog.AddComponent<PlayerDetector>();
    if (p_presentation) {
        // The model hangs under its own root, sized to the collision box.
        GameObject& modelRoot = GameObject::Create("model_root");
        modelRoot.transform().SetParent(&dog.transform(), false);
        modelRoot.transform().SetLocalScale({1.4f, 1.4f, 1.4f});
        auto& display = dog.AddComponent<PlayerDisplay>();
        display.m_root = &modelRoot;
        // Prints stay where they fall and fade: dark soft marks just above the ground.
        GameObject& prints = GameObject::Create("footprints");
        prints.transform().SetParent(&dog.transform(), false);
        prints.transform().SetLocalPosition({0, 0.03f, -0.3f});
        auto& trail = prints.AddComponent<engine::ParticleSystem>();
        trail.m_rateOverTime = 0;  // the display prints while the dog runs
        trail.m_startLifetime = {2.2f, 2.6f};
        trail.m_startSpeed = {0, 0};
        trail.m_startSize = {0.32f, 0.36f};
        trail.m_startColor = Color::FromHex(0x3B2A1A, 0.45f);
        trail.m_startColor2 = Color::FromHex(0x2E2014, 0.45f);
        trail.m_gravity = {0, 0, 0};
        trail.m_coneAngle = 0;
        trail.m_shapeRadius = 0.25f;
        trail.m_endSize = 0.9f;
        trail.m_maxParticles = 40;
        display.m_footprintParticles = &trail;
    }
    // The dog's voice: spatial, so an opponent's dig and bark come from where it digs.
    dog.AddComponent<engine::AudioSource>().m_spatial = true;
    dog.AddComponent<PlayerSound>();
    dog.AddComponent<Shape2D>(Shape2D::Kind::Circle, Color::FromHex(0xC98B4F), engine::Vec2{1.6f, 1.6f}, 10);
    // The nose marks the facing in the top-down view.
    GameObject& nose = GameObject::Create("Nose");
    nose.transform().SetParent(&dog.transform(), false);
    nose.transform().SetLocalPosition({0, 0, 0.8f});
    nose.AddComponent<Shape2D>(Shape2D::Kind::Circle, Color::FromHex(0x2B2B2B), engine::Vec2{0.5f, 0.5f}, 11);
    // The nose is more than a mark: the detector is given this object, 0.8 ahead of the centre.
    // That is why it is built without presentation too, and why moving it for looks also moves
    // what the detector works with.
    dog.GetComponent<PlayerDetector>()->m_detector = &nose;
    return dog;
}

GameObject& BuildTreasure(bool p_presentation) {
    GameObject& t = GameObject::Create("Treasure");
    t.SetLayer(kLayerTreasure);
    t.AddComponent<Shape2D>(Shape2D::Kind::Circle, Color::FromHex(0x8A6A3B, 0.55f), engine::Vec2{1.2f, 1.2f},
                            2);
    if (p_presentation) AttachPropArt(t, "TreasureMound");
    return t;
}

GameObject& BuildHole(bool p_presentation) {
    GameObject& h = GameObject::Create("Hole");
    h.AddComponent<Shape2D>(Shape2D::Kind::Circle, Color::FromHex(0x4A3420), engine::Vec2{1.4f, 1.4f}, 1);
    auto& display = h.AddComponent<HoleDisplay>();
    // The source and the emitter come before the early return, so m_emitter is set in either mode;
    // m_hole, m_objectBone, m_objectGift and m_particleShiny are left unset without presentation.
    auto& voice = h.AddComponent<engine::AudioSource>();
    voice.m_spatial = true;
    auto& emitter = h.AddComponent<AudioEmitter>();
    emitter.m_audioSource = &voice;
    display.m_emitter = &emitter;
    if (!p_presentation) return h;

    GameObject& model = GameObject::Create("hole_model");
    model.transform().SetParent(&h.transform(), false);
    AttachPropArt(model, "Hole");
    // Makes a new child rather than looking one up: 0.15 above the ground, with the prop art
    // p_art.
    auto find = [&](const char* p_name, const char* p_art) -> GameObject& {
        GameObject& c = GameObject::Create(p_name);
        c.transform().SetParent(&h.transform(), false);
        c.transform().SetLocalPosition({0, 0.15f, 0});
        AttachPropArt(c, p_art);
        return c;
    };
    display.m_hole = &model;
    display.m_objectBone = &find("bone", "Bone");
    display.m_objectGift = &find("gift", "GiftBox");

    GameObject& sparkle = GameObject::Create("sparkle");
    sparkle.transform().SetParent(&h.transform(), false);
    sparkle.transform().SetLocalPosition({0, 0.4f, 0});
    auto& shine = sparkle.AddComponent<engine::ParticleSystem>();
    shine.m_rateOverTime = 10;
    shine.m_startLifetime = {0.8f, 1.2f};
    shine.m_startSpeed = {0.4f, 0.9f};
    shine.m_startSize = {0.08f, 0.16f};
    shine.m_startColor = Color::FromHex(0xFFF3A0);
    shine.m_startColor2 = Color::White();
    // Gravity points up here, so the sparkles drift upwards. At 10 a second and about 1 s of life,
    // some ten are alive at a time.
    shine.m_gravity = {0, 0.6f, 0};
    shine.m_coneAngle = 40;
    display.m_particleShiny = &sparkle;

    // The dirt thrown up by the dig, once.
    auto& dirt = model.AddComponent<engine::ParticleSystem>();
    dirt.m_looping = false;
    // One burst of 24 at time 0, and no loop to repeat it. The system sits on the model itself,
    // and the display gets no separate reference to it.
    dirt.m_bursts = {{0.0f, 24}};
    dirt.m_duration = 1.0f;
    dirt.m_startLifetime = {0.5f, 0.9f};
    dirt.m_startSpeed = {3.0f, 5.0f};
    dirt.m_startSize = {0.12f, 0.25f};
    dirt.m_startColor = Color::FromHex(0x7A5230);
    dirt.m_startColor2 = Color::FromHex(0xA57A4A);
    dirt.m_coneAngle = 35;
    return h;
}

// Confetti in front of the camera, off until the match switches it on.
GameObject& Confetti(GameObject& p_camera, const char* p_name, engine::Vec3 p_local) {
    GameObject& fx = GameObject::Create(p_name);
    fx.transform().SetParent(&p_camera.transform(), false);
    fx.transform().SetLocalPosition(p_local);
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.m_looping = false;
    // The two bursts add up to 100 pieces, within the cap of 160. The later one starts at 0.4 s
    // and its pieces live up to 2 s, so the last of them are gone at about 2.4 s.
    ps.m_bursts = {{0.0f, 60}, {0.4f, 40}};
    ps.m_duration = 1.5f;
    ps.m_startLifetime = {1.2f, 2.0f};
    ps.m_startSpeed = {4.0f, 7.0f};
    ps.m_startSize = {0.12f, 0.22f};
    ps.m_startColor = Color::FromHex(0xFF5FA2);
    ps.m_startColor2 = Color::FromHex(0x4FD1FF);
    ps.m_randomRotation = true;
    ps.m_gravity = {0, -4.0f, 0};
    ps.m_coneAngle = 50;
    ps.m_maxParticles = 160;
    fx.AddComponent<CalmParticles>().m_particles = &ps;
    fx.SetActive(false);
    return fx;
}

// The match's camera: it follows the user's dog, pauses the app and blurs the arena under popups.
GameObject& MatchCamera() {
    GameObject& camera = GameObject::Create("Camera");
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.m_fieldOfView = 50;
    lens.m_clearColor = Color::FromHex(0x8FD3F4);
    auto& follow = camera.AddComponent<FollowCamera>();
    camera.transform().SetRotation(engine::Quat::Euler(follow.m_angle.x, follow.m_angle.y, follow.m_angle.z));
    camera.AddComponent<ArenaView>();
    camera.AddComponent<PauseControl>();
    // Popups freeze and blur the arena behind them.
    auto& blur = camera.AddComponent<engine::BlurEffect>();
    blur.m_downsample = 2;
    blur.m_blurSize = 2.5f;
    blur.m_blurIterations = 3;
    blur.SetEnabled(false);
    return camera;
}

// The menus' controller, with the pilots that play it without a player when asked; null when the
// scene runs matches without the menus.
MenuController* MenuFlow(const SceneOptions& p_options) {
    if (!p_options.matchFlow) return nullptr;
    GameObject& flow = GameObject::Create("MenuController");
    MenuController& menu = flow.AddComponent<MenuController>();
    if (p_options.autoStart) {
        auto& pilot = flow.AddComponent<MenuAutoPilot>();
        pilot.m_usePointer = p_options.autoPointer;
        if (p_options.videoPilot) flow.AddComponent<VideoPilot>();
    }
    return &menu;
}

Player& PlaceDog(engine::Vec3 p_at, float p_yaw, bool p_presentation) {
    engine::World& world = engine::World::Current();
    GameObject& dog = world.Instantiate(*world.FindTemplate("Dog"), p_at, engine::Quat::Yaw(p_yaw));
    if (p_presentation) dog.AddComponent<DogColour>();
    return *dog.GetComponent<Player>();
}

// The player's dog at the start, with its radar and, when asked, a scripted pilot.
Player& UserDog(const SceneOptions& p_options) {
    Player& user = PlaceDog({0, 0, -4}, 0, p_options.presentation);
    if (p_options.presentation) {
        user.m_playerDetector()->m_radarIndicator = &RadarIndicator::Attach(user.gameObject());
        DigCue::Attach(user.gameObject(), *user.m_playerDetector());
    }
    if (p_options.scriptedPilot && p_options.pilot == PilotSkill::Expert) {
        user.gameObject().AddComponent<ScriptedPilot>();
    } else if (p_options.scriptedPilot) {
        auto& pilot = user.gameObject().AddComponent<HumanPilot>();
        pilot.m_skill = p_options.pilot;
        pilot.m_seed = p_options.pilotSeed;
    }
    return user;
}

// The match: the user, the opponents facing it, and the confetti for its end and the tutorial's.
GameController& Match(GameObject& p_camera, Player& p_user, bool p_presentation) {
    const engine::Vec3 slots[kOpponentSlots] = {{-6, 0, 2}, {6, 0, 2}, {-3, 0, 7}, {3, 0, 7}};
    GameObject& controllerObject = GameObject::Create("GameController");
    auto& controller = controllerObject.AddComponent<GameController>();
    controller.m_layerObstacle = kMaskObstacle;
    controller.m_player = &p_user;
    controller.m_fxEnd = {&Confetti(p_camera, "fx_end_left", {-3, -1, 9}),
                          &Confetti(p_camera, "fx_end_right", {3, -1, 9})};
    controller.m_tutoEnd = &Confetti(p_camera, "tutorial_end", {0, -2, 8});
    for (int i = 0; i < kOpponentSlots; ++i)
        controller.m_opponents.emplace_back(&PlaceDog(slots[i], 180, p_presentation));
    return controller;
}

// The four limit markers, which the controller stands at the middle of each side.
void LimitMarkers(GameController& p_controller) {
    for (int i = 0; i < 4; ++i) {
        GameObject& marker = GameObject::Create("limit_" + std::to_string(i));
        AttachPropArt(marker, "Flag");
        p_controller.m_limit.emplace_back(&marker);
    }
}

void BuildSceneGame(const SceneOptions& p_options) {
    GameObject& camera = MatchCamera();
    engine::World& world = engine::World::Current();
    GameObject& ui = GameObject::Create("EventSystem");
    ui.AddComponent<engine::UIEventSystem>();
    ui.AddComponent<BlurSystem>();
    // Built before the treasure field: its start (the gift check) runs first, and it has
    // subscribed before the field announces itself.
    MenuController* menu = MenuFlow(p_options);
    GameObject::Create("Joystick").AddComponent<VirtualJoystick>();
    GameObject::Create("TreasureField").AddComponent<TreasureController>().layerMaskObstacle = kMaskObstacle;

    Player& user = UserDog(p_options);
    GameController& controller = Match(camera, user, p_options.presentation);
    // A ball to knock about, beside the start: part of the match in every mode, since the dogs run
    // into it. It is on the default layer, so the decoration scatter does not place around it.
    CreateBall({.position = {5, 0, -9}, .drag = 1.2f, .kick = 2.5f}, p_options.presentation);
    if (p_options.presentation) LimitMarkers(controller);

    if (p_options.presentation) BuildMatchHud(world);
    if (menu) BuildMenuCanvas(world, *menu);
    if (menu) ShowKeptCopyCardIfNeeded();
    if (p_options.admin)
        if (ResetData* admin = world.FindComponent<ResetData>()) admin->m_reveal = true;
}

// The fade overlay (and the flash over it), on a canvas over everything, kept across loads.
void BuildSceneSystem() {
    using namespace MenuUi;
    GameObject& root = GameObject::Create("SceneSystem");
    auto& canvas = root.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 100;
    GameObject& fade = Node("Fade", root);
    Fill(fade);
    Image(fade, "", Color::FromHex(0x1D3B53));
    // Takes every touch while the screen is covered.
    fade.AddComponent<engine::UIRaycastTarget>();
    auto& fadeGroup = fade.AddComponent<engine::UIGroup>();
    GameObject& flash = Node("Flash", root);
    Fill(flash);
    Image(flash, "", Color::White());
    auto& flashGroup = flash.AddComponent<engine::UIGroup>();
    // Transparent and inactive at first: FlashEffect only switches the object on and leaves the
    // opacity to the next Update, so a leftover alpha would show for a moment.
    flashGroup.m_alpha = 0;
    flash.SetActive(false);
    auto& scenes = root.AddComponent<SceneSystem>();
    // The fade node is a child of the object that carries SceneSystem, so switching it off after a
    // fade-in leaves SceneSystem itself active. The references must be set before StartCovered,
    // which uses the root and the fade group at once and silently skips them when unset.
    scenes.m_root = &fade;
    scenes.m_fadeGroup = &fadeGroup;
    scenes.m_rootFlash = &flash;
    scenes.m_flashGroup = &flashGroup;
    scenes.StartCovered();
}

void BuildSceneBoot(const SceneOptions& p_options) {
    GameObject& root = GameObject::Create("Game");
    root.AddComponent<Game>();
    root.AddComponent<PersistentData>();
    root.AddComponent<AnalyticsSystem>();
    root.AddComponent<AttributionMilestones>();
    root.AddComponent<AdSystem>();
    AudioSystem::Create();
    VibrationSystem::Create();
    BuildSceneSystem();
    // The privacy windows on a first launch; they move on to the game scene once answered (at
    // once when answered before).
    Consent& consent = BuildConsentFlow();
    // On the flow's own object, so it is kept across loads with it.
    auto& next = consent.gameObject().AddComponent<LoadScene>();
    next.m_sceneName = "SceneGame";
    consent.m_loadScene = &next;
    // Attract mode plays on without asking, and stores nothing for the player.
    if (p_options.autoStart) consent.SkipWindows();
    // Under the windows the sky of the game (every frame is cleared); the game scene brings its
    // own camera, and its own event system for the taps.
    GameObject::Create("BootCamera").AddComponent<engine::Camera>();
    GameObject::Create("BootEventSystem").AddComponent<engine::UIEventSystem>();
}

}  // namespace

void RegisterGameContent(engine::World& p_world, const SceneOptions& p_options) {
    RegisterArenaTemplates(p_world);
    RegisterArt();
    RegisterArtTemplates(p_world);
    RegisterHudArt();
    LaidUi::SetArt(p_options.presentation);
    if (p_options.presentation) UiArt::RegisterAll();
    RegisterScreenTemplates(p_world);
    // Every press says so: a click for the main actions, a softer one for "back".
    engine::UIButton::SetClickFeedback([](const engine::UIButton& p_button) {
        AudioSystem::PlaySFX(p_button.m_cancel ? "UIBack" : "UIOk");
    });
    bool presentation = p_options.presentation;
    p_world.RegisterTemplate({"Dog", [presentation]() -> GameObject& { return BuildDog(presentation); }});
    p_world.RegisterTemplate(
        {"Treasure", [presentation]() -> GameObject& { return BuildTreasure(presentation); }});
    p_world.RegisterTemplate({"Hole", [presentation]() -> GameObject& { return BuildHole(presentation); }});
    p_world.RegisterScene("SceneBoot", [p_options] { BuildSceneBoot(p_options); });
    p_world.RegisterScene("SceneGame", [p_options] { BuildSceneGame(p_options); });
    RegisterMinigameScene(p_world, p_options);
}

}  // namespace Tarvo
