#include "game/arena/ArenaTemplates.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/Shape2D.h"
#include "game/core/Layers.h"
#include "game/presentation/Art.h"

namespace Tarvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Shape2D;
using engine::Vec2;
using engine::Vec3;

constexpr int kOrderGround = 1;  // decorations draw above the ground, below dogs
constexpr int kOrderTall = 2;    // canopies over smaller props

// A round prop: a sphere collider centred on the ground, so its footprint at ground height is
// exactly the drawn disc.
struct RoundProp {
    const char* name;
    float radius;  // world units
    uint32_t color;
    bool trigger;
    int order;
};

// Sizes are footprints in world units; dogs are about one unit across.
constexpr RoundProp kRoundProps[] = {
    {"Tree", 1.0f, 0x3E8E41, false, kOrderTall},      {"PineTree", 0.9f, 0x1F6B3A, false, kOrderTall},
    {"Palm", 0.7f, 0x7CB342, false, kOrderTall},      {"Rock", 1.1f, 0x8D8D8D, false, kOrderGround},
    {"Bush", 0.9f, 0x5FA83B, false, kOrderGround},    {"Flower", 0.4f, 0xF06292, true, kOrderGround},
    {"Shell", 0.35f, 0xFFE0C2, true, kOrderGround},   {"Snowman", 0.8f, 0xF5F7FA, false, kOrderTall},
    {"IceRock", 1.0f, 0xA7D8F0, false, kOrderGround}, {"Stump", 0.6f, 0x7B4F2C, false, kOrderGround},
    {"Starfish", 0.4f, 0xFF8A50, true, kOrderGround}, {"Mushroom", 0.45f, 0xD84343, true, kOrderGround},
};

// A long prop: a box lying along its local x.
struct BoxProp {
    const char* name;
    Vec3 size;  // world units
    uint32_t color;
    int order;
};

constexpr BoxProp kBoxProps[] = {
    {"Fence", {4.0f, 1.2f, 0.4f}, 0xC8A165, kOrderGround},  // one piece: 4 units along x
    {"Log", {2.4f, 0.6f, 0.6f}, 0x8D5A2B, kOrderGround},
};

GameObject& BuildRound(const RoundProp& p_prop) {
    GameObject& o = GameObject::Create(p_prop.name);
    o.SetLayer(kLayerObstacle);
    o.AddComponent<engine::SphereCollider>(p_prop.radius, Vec3{}, p_prop.trigger);
    float d = 2 * p_prop.radius;
    o.AddComponent<Shape2D>(Shape2D::Kind::Circle, Color::FromHex(p_prop.color), Vec2{d, d}, p_prop.order);
    AttachPropArt(o, p_prop.name, true);  // the arena's scenery stays where it is put
    return o;
}

GameObject& BuildBox(const BoxProp& p_prop) {
    GameObject& o = GameObject::Create(p_prop.name);
    o.SetLayer(kLayerObstacle);
    o.AddComponent<engine::BoxCollider>(p_prop.size, Vec3{0, p_prop.size.y / 2, 0});
    o.AddComponent<Shape2D>(Shape2D::Kind::Box, Color::FromHex(p_prop.color),
                            Vec2{p_prop.size.x, p_prop.size.z}, p_prop.order);
    AttachPropArt(o, p_prop.name, true);  // the arena's scenery stays where it is put
    return o;
}

}  // namespace

void RegisterArenaTemplates(engine::World& p_world) {
    for (const RoundProp& prop : kRoundProps)
        p_world.RegisterTemplate({prop.name, [&prop]() -> GameObject& { return BuildRound(prop); }});
    for (const BoxProp& prop : kBoxProps)
        p_world.RegisterTemplate({prop.name, [&prop]() -> GameObject& { return BuildBox(prop); }});
}

}  // namespace Tarvo
