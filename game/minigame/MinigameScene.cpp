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
#include "game/localisation/Localize.h"
#include "game/menus/MenuUi.h"
#include "game/minigame/Minigame.h"
#include "game/presentation/Art.h"
#include "game/presentation/Ground.h"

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

// A pill with one line of text, as wide as the text asks and at least p_size; returns the label.
engine::UILabel& Badge(GameObject& p_parent, const char* p_name, Vec2 p_size, float p_font,
                       Color p_color = kPanel, Color p_ink = kPanelInk) {
    UILayout& badge = Box(p_parent, p_name, {kFit, p_size.y});
    badge.m_minSize = p_size;
    badge.m_flow = LayoutFlow::Row;
    badge.m_justify = LayoutAlign::Center;
    badge.m_padding = {20, 0, 20, 0};
    badge.m_roundEnds = true;
    Image(badge.gameObject(), BoxArt(p_size, p_size.y / 2, false), p_color);
    UILayout& text = Box(badge.gameObject(), "Text");
    return Text(text.gameObject(), "", p_font, p_ink);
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

// Along the top, in the corners so the goal between them stays in sight: goals over the clock on
// the left, home over the best on the right.
void TopBar(GameObject& p_screen, MinigameController& p_game) {
    UILayout& bar = Stack(p_screen, "TopBar", LayoutFlow::Row, 24, {kFill, kFit});
    bar.m_justify = LayoutAlign::Between;
    bar.m_align = LayoutAlign::Start;
    UILayout& left = Stack(bar.gameObject(), "Left", LayoutFlow::Column, 20);
    left.m_align = LayoutAlign::Start;
    p_game.m_scoreText = &Badge(left.gameObject(), "MinigameScore", {300, 110}, 52);
    p_game.m_timeText = &Badge(left.gameObject(), "MinigameClock", {220, 130}, 80, kAccent, kAccentInk);
    UILayout& right = Stack(bar.gameObject(), "Right", LayoutFlow::Column, 20);
    right.m_align = LayoutAlign::End;
    engine::UIButton& home = CornerButton(right.gameObject(), "MinigameHomeCorner", {}, {}, "close");
    home.m_cancel = true;
    home.m_onClick = Bind(p_game, &MinigameController::Home);
    p_game.m_bestText = &Badge(right.gameObject(), "MinigameBest", {300, 110}, 52);
}

// The title and the rule, low on the field over the first seconds of a round.
GameObject& Intro(GameObject& p_screen) {
    UILayout& intro = Stack(p_screen, "MinigameIntro", LayoutFlow::Column, 12, {940, kFit});
    intro.m_padding = {40, 24, 40, 32};
    Image(intro.gameObject(), BoxArt({940, 300}, 80, false), kPanel);
    BoxText(intro.gameObject(), "Title", keys::kMinigameTitle, 96, kCalm, {kFill, kFit});
    BoxText(intro.gameObject(), "Hint", keys::kMinigameHint, 46, kPanelInk, {kFill, kFit});
    return intro.gameObject();
}

// A line of the result across the panel.
engine::UILabel& ResultLine(GameObject& p_body, const char* p_name, float p_font) {
    UILayout& line = Box(p_body, p_name, {kFill, kFit});
    return Text(line.gameObject(), "", p_font, kPanelInk);
}

// The goals, the best, a "new best" mark, then home or another round (the main action, last).
void ResultRows(GameObject& p_body, MinigameController& p_game) {
    p_game.m_resultScore = &ResultLine(p_body, "ResultScore", 88);
    p_game.m_resultBest = &ResultLine(p_body, "ResultBest", 56);
    engine::UILabel& newBest = Badge(p_body, "ResultNewBest", {520, 100}, 52, kAccent, kAccentInk);
    Localize::Attach(newBest, keys::kMinigameNewBest);
    p_game.m_newBest = &newBest.transform().Parent()->gameObject();
    engine::UIButton& home = Button(p_body, {.name = "MinigameHome",
                                             .size = {560, 150},
                                             .color = kCalm,
                                             .ink = kCalmInk,
                                             .labelKey = keys::kButtonHome,
                                             .fontSize = 60});
    home.m_cancel = true;
    home.m_onClick = Bind(p_game, &MinigameController::Home);
    engine::UIButton& again = Button(p_body, {.name = "MinigameAgain",
                                              .size = {600, 180},
                                              .labelKey = keys::kMinigameAgain,
                                              .fontSize = 72,
                                              .icon = "play"});
    again.m_defaultFocus = true;
    again.m_onClick = Bind(p_game, &MinigameController::Again);
}

// The end of a round: a popup of its own over the dimmed field, hidden until then.
GameObject& Result(MinigameController& p_game) {
    GameObject& result = GameObject::Create("MinigameResult");
    GameObject* panel = nullptr;
    GameObject& body = LaidPopup(result, 880, &panel);
    Ribbon(*panel, {.titleName = "Header", .text = Localized(keys::kHudTimeUp)});
    ResultRows(body, p_game);
    return result;
}

// The pad under everything; the top bar and the rule over the field's safe area.
void BuildInterface(MinigameController& p_game) {
    GameObject& canvasObject = GameObject::Create("MinigameCanvas");
    canvasObject.AddComponent<engine::UICanvas>().m_sortOrder = 10;
    JoystickPad(canvasObject);
    UILayout& screen = LaidScreen(canvasObject, "MinigameSafeArea");
    screen.m_flow = LayoutFlow::Column;
    screen.m_padding = {32, 30, 32, 40};
    TopBar(screen.gameObject(), p_game);
    Box(screen.gameObject(), "Field", {kFit, kFill});
    p_game.m_intro = &Intro(screen.gameObject());
    GameObject& result = Result(p_game);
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
    // A little closer than a match's camera: the field is small. Tipped up a little from a match's
    // view, so the goal sits below the pills along the top even on an upright phone.
    follow.m_offset = {0, 13, -10};
    follow.m_angle = {40, 0, 0};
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
