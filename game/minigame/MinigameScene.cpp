// "SceneMinigame": the small fenced field of Fetch! with its goal, the ball, the player's dog on the
// joystick, the follow camera, and its interface (goals, clock, best, the end-of-round panel).
#include "game/minigame/MinigameScene.h"

#include <cmath>
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"
#include "engine/render/Shape2D.h"
#include "engine/ui/EventSystem.h"
#include "game/arena/Ball.h"
#include "game/core/Layers.h"
#include "game/dog/DogColour.h"
#include "game/dog/FollowCamera.h"
#include "game/dog/JoystickView.h"
#include "game/dog/Player.h"
#include "game/dog/VirtualJoystick.h"
#include "game/hud/HudArt.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
#include "game/minigame/Minigame.h"
#include "game/presentation/Art.h"
#include "game/presentation/Ground.h"
#include "game/presentation/SafeArea.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace MenuUi;

constexpr float kArea = 8;         // half the field's side
constexpr float kMouth = 2.5f;     // half the goal's width
constexpr float kGoalDeep = 2.2f;  // the goal's depth behind the fence line

// A solid wall piece of the field (fence and goal): on the obstacle layer, like the arena's props.
GameObject& Wall(const char* p_name, Vec3 p_at, Vec3 p_size) {
    GameObject& wall = GameObject::Create(p_name);
    wall.SetLayer(kLayerObstacle);
    wall.transform().SetPosition(p_at);
    wall.AddComponent<engine::BoxCollider>(p_size, Vec3{0, p_size.y / 2, 0});
    wall.AddComponent<engine::Shape2D>(engine::Shape2D::Kind::Box, Color::FromHex(0xC8A165),
                                       Vec2{p_size.x, p_size.z}, 1);
    return wall;
}

std::shared_ptr<engine::Mesh> GoalMesh() {
    const std::string name = "minigame_goal";
    auto& store = engine::Resources::Instance();
    if (auto mesh = store.FindMesh(name)) return mesh;
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshBuilder b(*mesh);
    const Color post = Color::White();
    const Color net = Color::FromHex(0xB8C7D1);
    for (float x : {-kMouth, kMouth}) {
        b.Cylinder(engine::Translate({x, 0, 0}), 0.14f, 0.14f, 1.6f, post, 10);
        b.Box(engine::Translate({x, 0.8f, kGoalDeep / 2}), {0.08f, 1.6f, kGoalDeep}, net);
    }
    b.Box(engine::Translate({0, 1.6f, 0}), {2 * kMouth + 0.28f, 0.2f, 0.2f}, post);
    b.Box(engine::Translate({0, 0.8f, kGoalDeep}), {2 * kMouth, 1.6f, 0.08f}, net);
    // A painted line across the mouth, and the ground inside the goal.
    b.Plane(engine::Translate({0, 0.02f, 0}), {2 * kMouth, 0.18f}, post);
    b.Plane(engine::Translate({0, 0.015f, kGoalDeep / 2}), {2 * kMouth, kGoalDeep}, Color::FromHex(0x6FB45E));
    store.AddMesh(name, mesh);
    return mesh;
}

// The fence ring with a gap for the goal's mouth on the far side, and the goal behind it.
void BuildField(bool p_presentation) {
    engine::World& world = engine::World::Current();
    const engine::Template* fence = world.FindTemplate("Fence");
    // Pieces of 4 along each side, as in a match; the far side leaves out the two in the middle.
    for (float x = 2 - kArea; x <= kArea - 2; x += 4) {
        for (float z : {-kArea, kArea}) {
            if (z > 0 && std::fabs(x) < kMouth + 1) continue;
            if (fence) world.Instantiate(*fence, {x, 0, z}, engine::Quat::Yaw(0));
        }
        for (float side : {-kArea, kArea})
            if (fence) world.Instantiate(*fence, {side, 0, x}, engine::Quat::Yaw(90));
    }
    // Short walls from the goal's posts to the fence on either side, then the goal's box.
    const float stub = kArea - 4 - kMouth;  // from the post out to the first fence piece at |x| = 4
    for (float s : {-1.0f, 1.0f}) {
        Wall("GoalStub", {s * (kMouth + stub / 2), 0, kArea}, {stub, 1.2f, 0.4f});
        Wall("GoalSide", {s * (kMouth + 0.1f), 0, kArea + kGoalDeep / 2}, {0.2f, 1.6f, kGoalDeep});
    }
    Wall("GoalBack", {0, 0, kArea + kGoalDeep + 0.1f}, {2 * kMouth + 0.4f, 1.6f, 0.2f});
    if (!p_presentation) return;
    if (fence) {
        // The stubs look like the fence they continue.
        for (float s : {-1.0f, 1.0f}) {
            GameObject& look = GameObject::Create("GoalStubArt");
            look.transform().SetPosition({s * (kMouth + stub / 2), 0, kArea});
            look.transform().SetLocalScale({stub / 4, 1, 1});
            AttachPropArt(look, "Fence");
        }
    }
    GameObject& goal = GameObject::Create("Goal");
    goal.transform().SetPosition({0, 0, kArea});
    auto& renderer = goal.AddComponent<engine::MeshRenderer>();
    renderer.m_mesh = GoalMesh();
    BuildGround("tex_ground_meadow", kArea);
}

// A panel with one line of text; returns the label.
engine::UILabel& Badge(GameObject& p_parent, const char* p_name, Vec2 p_anchor, Vec2 p_at, Vec2 p_size,
                       float p_font) {
    GameObject& badge = Node(p_name, p_parent);
    Place(badge, p_anchor, p_anchor, p_at, p_size);
    Image(badge, BoxArt(p_size, p_size.y / 2, false), kPanel);
    GameObject& text = Node("Text", badge);
    Fill(text, 10);
    auto& label = Text(text, "", p_font, kPanelInk);
    label.m_wrap = false;
    return label;
}

// The pad, drawn where the finger went down; under everything else.
void JoystickPad(GameObject& p_canvas) {
    GameObject& pad = Node("JoystickView", p_canvas);
    pad.AddComponent<engine::UIRect>().Stretch();
    GameObject& ring = Node("JoystickRing", pad);
    engine::UIRect& ringRect = Place(ring, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image(ring, Art() ? kHudRing : "", Color{1, 1, 1, 0.55f});
    GameObject& knob = Node("JoystickKnob", pad);
    engine::UIRect& knobRect = Place(knob, {0, 0}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    Image(knob, Art() ? kHudDisc : "", Color{1, 1, 1, 0.8f});
    auto& view = pad.AddComponent<JoystickView>();
    view.m_ring = &ringRect;
    view.m_knob = &knobRect;
}

// A press that reaches the game while it lives.
std::function<void()> Bind(MinigameController& p_game, void (MinigameController::*p_click)()) {
    engine::Ref<MinigameController> self = &p_game;
    return [self, p_click] {
        if (MinigameController* g = self.Get()) (g->*p_click)();
    };
}

// Top: goals on the left, the clock in the middle, the best on the right; home in the corner.
void TopBar(GameObject& p_safe, MinigameController& p_game) {
    p_game.m_scoreText = &Badge(p_safe, "MinigameScore", {0, 0}, {32, 40}, {330, 110}, 52);
    GameObject& clock = Node("MinigameClock", p_safe);
    Place(clock, {0.5f, 0}, {0.5f, 0}, {0, 30}, {220, 150});
    Image(clock, IconArt("dot"), kAccent);
    GameObject& clockText = Node("Text", clock);
    Fill(clockText);
    auto& time = Text(clockText, "", 80, kAccentInk);
    time.m_wrap = false;
    p_game.m_timeText = &time;
    p_game.m_bestText = &Badge(p_safe, "MinigameBest", {1, 0}, {-32, 40}, {330, 110}, 52);
    engine::UIButton& home = CornerButton(p_safe, "MinigameHomeCorner", {1, 0}, {-100, 230}, "close");
    home.m_cancel = true;
    home.m_onClick = Bind(p_game, &MinigameController::Home);
}

// The title and the rule, over the first seconds of a round.
GameObject& Intro(GameObject& p_safe) {
    GameObject& intro = Node("MinigameIntro", p_safe);
    Place(intro, {0.5f, 1}, {0.5f, 1}, {0, -260}, {940, 300});
    Image(intro, BoxArt({940, 300}, 80, false), kPanel);
    GameObject& title = Node("Title", intro);
    Place(title, {0.5f, 0}, {0.5f, 0}, {0, 20}, {880, 120});
    Text(title, Localized(keys::kMinigameTitle), 96, kCalm).m_wrap = false;
    GameObject& hint = Node("Hint", intro);
    Place(hint, {0.5f, 0}, {0.5f, 0}, {0, 140}, {880, 140});
    Text(hint, Localized(keys::kMinigameHint), 46, kPanelInk);
    return intro;
}

// One line of the result, across the panel p_top below its top edge.
engine::UILabel& ResultLine(GameObject& p_panel, const char* p_name, float p_top, float p_height,
                            float p_font) {
    GameObject& line = Node(p_name, p_panel);
    Place(line, {0.5f, 0}, {0.5f, 0}, {0, p_top}, {800, p_height});
    auto& label = Text(line, "", p_font, kPanelInk);
    label.m_wrap = false;
    return label;
}

// The goals, the best and a "new best" mark.
void ResultScores(GameObject& p_panel, MinigameController& p_game) {
    p_game.m_resultScore = &ResultLine(p_panel, "ResultScore", 150, 130, 88);
    p_game.m_resultBest = &ResultLine(p_panel, "ResultBest", 290, 90, 56);
    GameObject& newBest = Node("ResultNewBest", p_panel);
    Place(newBest, {0.5f, 0}, {0.5f, 0}, {0, 400}, {520, 100});
    Image(newBest, BoxArt({520, 100}, 50, false), kAccent);
    GameObject& newBestText = Node("Text", newBest);
    Fill(newBestText, 8);
    Text(newBestText, Localized(keys::kMinigameNewBest), 52, kAccentInk).m_wrap = false;
    p_game.m_newBest = &newBest;
}

// Home, or another round (the main action).
void ResultButtons(GameObject& p_panel, MinigameController& p_game) {
    engine::UIButton& home = Button(p_panel, {.name = "MinigameHome",
                                              .anchor = {0.5f, 1},
                                              .position = {0, -330},
                                              .size = {560, 150},
                                              .color = kCalm,
                                              .ink = kCalmInk,
                                              .label = Localized(keys::kButtonHome),
                                              .fontSize = 60});
    home.m_cancel = true;
    home.m_onClick = Bind(p_game, &MinigameController::Home);
    engine::UIButton& again = Button(p_panel, {.name = "MinigameAgain",
                                               .anchor = {0.5f, 1},
                                               .position = {0, -140},
                                               .size = {600, 180},
                                               .label = Localized(keys::kMinigameAgain),
                                               .fontSize = 72,
                                               .icon = "play"});
    again.m_defaultFocus = true;
    again.m_onClick = Bind(p_game, &MinigameController::Again);
}

// The end of a round, over a dimmed field that takes every touch.
GameObject& Result(GameObject& p_canvas, MinigameController& p_game) {
    GameObject& result = Node("MinigameResult", p_canvas);
    Fill(result);
    Image(result, "", Color{0.05f, 0.1f, 0.18f, 0.35f});
    result.AddComponent<engine::UIRaycastTarget>();
    GameObject& panel = Node("Panel", result);
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 1040});
    Image(panel, BoxArt({880, 1040}, 64, false), kPanel);
    Ribbon(panel, {.titleName = "Header", .text = Localized(keys::kHudTimeUp)});
    ResultScores(panel, p_game);
    ResultButtons(panel, p_game);
    return result;
}

void BuildInterface(MinigameController& p_game) {
    GameObject& canvasObject = GameObject::Create("MinigameCanvas");
    canvasObject.AddComponent<engine::UICanvas>().m_sortOrder = 10;
    JoystickPad(canvasObject);
    GameObject& safe = Node("MinigameSafeArea", canvasObject);
    Fill(safe);
    safe.AddComponent<SafeArea>();
    TopBar(safe, p_game);
    p_game.m_intro = &Intro(safe);
    GameObject& result = Result(canvasObject, p_game);
    p_game.m_result = &result;
    result.SetActive(false);
}

void BuildSceneMinigame(const SceneOptions& p_options) {
    engine::World& world = engine::World::Current();
    GameObject& camera = GameObject::Create("Camera");
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.m_fieldOfView = 50;
    lens.m_clearColor = Color::FromHex(0x8FD3F4);
    auto& follow = camera.AddComponent<FollowCamera>();
    // A little closer than a match's camera: the field is small.
    follow.m_offset = {0, 13, -10};
    camera.transform().SetRotation(engine::Quat::Euler(follow.m_angle.x, follow.m_angle.y, follow.m_angle.z));
    engine::Canvas2D::SetColors(Color::FromHex(0x8FD3F4), Color::FromHex(0x7DC36B));
    engine::Canvas2D::SetView({0, 1}, kArea + 3);

    GameObject& ui = GameObject::Create("EventSystem");
    ui.AddComponent<engine::UIEventSystem>();
    GameObject::Create("Joystick").AddComponent<VirtualJoystick>();

    GameObject& controllerObject = GameObject::Create("MinigameController");
    auto& game = controllerObject.AddComponent<MinigameController>();
    game.m_areaSize = kArea;
    game.m_goalHalfWidth = kMouth;

    BuildField(p_options.presentation);
    GameObject& dog = world.Instantiate(*world.FindTemplate("Dog"), {0, 0, -4}, engine::Quat::Yaw(0));
    if (p_options.presentation) dog.AddComponent<DogColour>();
    game.m_player = dog.GetComponent<Player>();
    GameObject& ball = CreateBall({.drag = 0.9f, .bounciness = 0.6f, .kick = 3.0f}, p_options.presentation);
    game.m_ball = ball.GetComponent<engine::RigidBody>();
    BuildInterface(game);
}

}  // namespace

void RegisterMinigameScene(engine::World& p_world, const SceneOptions& p_options) {
    p_world.RegisterScene(kMinigameScene, [p_options] { BuildSceneMinigame(p_options); });
}

}  // namespace Tarvo
