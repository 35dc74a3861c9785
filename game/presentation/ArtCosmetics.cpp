// Art cosmetics: the twelve hats (kHats), the glasses (BuildGlassesMesh), BuildHatModel, BuildGlassesModel.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/config/AssetNames.h"
#include "game/presentation/Art.h"
#include "game/presentation/ArtInternal.h"

namespace Tarvo {
namespace ArtInternal {
namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Place;
using engine::Translate;
using engine::Vec2;
using engine::Vec3;

// The lenses' outlines (Star, which the starfish shares, is in Art.cpp).
std::vector<Vec2> Heart(float size) {
    std::vector<Vec2> s;
    for (int i = 0; i < 24; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / 24;
        // The exponent is a whole number, so pow keeps the sign of a negative sine and the second
        // half of the loop draws the left lobe.
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // Dividing by 17 scales the curve to fit within size, and the + 3 centres it vertically,
        // since the raw y runs from -17 at the tip to about 12. The tip lands at -14 / 17 of size,
        // about -0.074 for size 0.09.
        s.push_back({x / 17 * size, (y + 3) / 17 * size});
    }
    return s;
}
// The first point is not repeated at the end. A small n gives a visible polygon (6 makes a
// hexagon), and sx and sy stretch the circle into an ellipse.
std::vector<Vec2> Circle(float r, int n = 14, float sx = 1, float sy = 1) {
    std::vector<Vec2> s;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        s.push_back({r * sx * std::cos(a), r * sy * std::sin(a)});
    }
    return s;
}
// Four quarter arcs of radius 0.3 h around centres at 0.7 h, so the sides lie exactly h from the
// middle: for h = 0.072, 0.0504 + 0.0216. The straight sides come from joining the end of one arc
// to the start of the next.
std::vector<Vec2> RoundedSquare(float h) {
    std::vector<Vec2> s;
    for (int q = 0; q < 4; ++q) {
        float cx = (q == 0 || q == 3) ? h * 0.7f : -h * 0.7f, cy = q < 2 ? h * 0.7f : -h * 0.7f;
        for (int i = 0; i <= 3; ++i) {
            // Corner q sweeps from q to q + 1 quarter turns, which must match the signs of cx and
            // cy above, or the corners would turn inwards.
            float a = kPi / 2 * (static_cast<float>(q) + static_cast<float>(i) / 3);
            s.push_back({cx + h * 0.3f * std::cos(a), cy + h * 0.3f * std::sin(a)});
        }
    }
    return s;
}

// Cosmetics, authored for a head of radius kCosmeticHeadRadius: hats stand on y = 0 (the top of
// the head), glasses sit on the z = 0 plane in front of the eyes, eyes at x = +-0.126.
void PartyCone(MeshBuilder& b) {
    static constexpr uint32_t kBands[] = {0xFF5E7E, 0xFFD43B, 0x4DABF7};
    for (int i = 0; i < 3; ++i) {
        // Each band starts at the radius where the one below ends (0.16, 0.107, 0.053, then 0), so
        // the three colours form one unbroken cone.
        float y0 = 0.14f * static_cast<float>(i), r0 = 0.16f * (1 - static_cast<float>(i) / 3.0f),
              r1 = 0.16f * (1 - static_cast<float>(i + 1) / 3.0f);
        b.Cylinder(Translate({0, y0, 0}), r0, r1, 0.14f, Hex(kBands[i]), 10, true);
    }
    b.Ellipsoid(Translate({0, 0.43f, 0}), {0.05f, 0.05f, 0.05f}, Hex(0xFFFFFF), 8);
}

void Cap(MeshBuilder& b) {
    b.Ellipsoid(Translate({0, 0, 0}), {0.22f, 0.13f, 0.22f}, Hex(0x3B82F6), 10);
    // The peak is a whole disc pushed towards +z, the way the dog faces; the dome hides its back
    // part.
    b.Cylinder(Place({0, 0.0f, 0.2f}, {0, 0, 0}, {1, 1, 0.9f}), 0.15f, 0.15f, 0.025f, Hex(0x1E3A8A), 10);
    b.Ellipsoid(Translate({0, 0.13f, 0}), {0.03f, 0.02f, 0.03f}, Hex(0xFFFFFF), 6);
}

void Crown(MeshBuilder& b) {
    b.Cylinder(Translate({0, 0, 0}), 0.16f, 0.17f, 0.1f, Hex(0xFFC93C), 10, true);
    for (int i = 0; i < 5; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 5;
        Vec3 p{0.15f * std::cos(a), 0.1f, 0.15f * std::sin(a)};
        b.Cylinder(Translate(p), 0.04f, 0, 0.1f, Hex(0xFFC93C), 4, true);
        // The jewel sits 0.12 above the foot of a spike 0.1 high, and its radius of 0.025 is
        // enough to cover the point.
        b.Ellipsoid(Translate(p + Vec3{0, 0.12f, 0}), {0.025f, 0.025f, 0.025f}, Hex(0xFF4D6D), 6);
    }
    b.Ellipsoid(Translate({0, 0.05f, 0.17f}), {0.035f, 0.035f, 0.02f}, Hex(0x4DABF7), 6);
}

void Beanie(MeshBuilder& b) {
    b.Ellipsoid(Translate({0, 0, 0}), {0.21f, 0.17f, 0.21f}, Hex(0x40C057), 10);
    b.Torus(Translate({0, 0.01f, 0}), 0.2f, 0.04f, Hex(0x2B8A3E), 12, 6);
    b.Ellipsoid(Translate({0, 0.19f, 0}), {0.06f, 0.06f, 0.06f}, Hex(0xFFE066), 8);
}

void TopHat(MeshBuilder& b) {
    b.Cylinder(Translate({0, 0, 0}), 0.24f, 0.24f, 0.025f, Hex(0x222233), 12);
    b.Cylinder(Translate({0, 0.02f, 0}), 0.14f, 0.15f, 0.26f, Hex(0x2B2B3A), 12);
    // The band is 0.002 wider than the widest part of the tube, so it shows all the way round
    // instead of sinking into it.
    b.Cylinder(Translate({0, 0.04f, 0}), 0.152f, 0.152f, 0.05f, Hex(0xE03131), 12);
}

void FlowerCrown(MeshBuilder& b) {
    for (int i = 0; i < 7; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 7;
        Vec3 p{0.17f * std::cos(a), 0.02f, 0.17f * std::sin(a)};
        static constexpr uint32_t kPetals[] = {0xFF8FAB, 0xFFD43B, 0xB197FC, 0x74C0FC};
        // Seven flowers take colours 0 1 2 3 0 1 2, so neighbours differ even where the ring
        // closes. With five or nine flowers, the last would match the first.
        b.Ellipsoid(Translate(p), {0.06f, 0.035f, 0.06f}, Hex(kPetals[i % 4]), 8);
        b.Ellipsoid(Translate(p + Vec3{0, 0.03f, 0}), {0.025f, 0.02f, 0.025f}, Hex(0xFFF3BF), 6);
    }
    b.Torus(Translate({0, 0, 0}), 0.17f, 0.02f, Hex(0x51CF66), 14, 5);
}

void CowboyHat(MeshBuilder& b) {
    b.Ellipsoid(Translate({0, 0.01f, 0}), {0.34f, 0.03f, 0.3f}, Hex(0xB07A45), 12);
    b.Ellipsoid(Translate({0, 0.07f, 0}), {0.16f, 0.13f, 0.15f}, Hex(0xC08A55), 10);
    b.Torus(Translate({0, 0.04f, 0}), 0.15f, 0.02f, Hex(0x5C3D1E), 12, 5);
}

void ChefToque(MeshBuilder& b) {
    b.Cylinder(Translate({0, 0, 0}), 0.15f, 0.15f, 0.12f, Hex(0xFFFFFF), 10);
    // The puffs are 0.11 wide in radius but stand only 0.08 from the axis, so they overlap each
    // other and close the middle into one billowing top.
    for (int i = 0; i < 5; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 5;
        b.Ellipsoid(Translate({0.08f * std::cos(a), 0.2f, 0.08f * std::sin(a)}), {0.11f, 0.1f, 0.11f},
                    Hex(0xF8F9FA), 8);
    }
}

void HornedHelmet(MeshBuilder& b) {
    b.Ellipsoid(Translate({0, 0, 0}), {0.22f, 0.18f, 0.22f}, Hex(0xADB5BD), 10);
    b.Torus(Translate({0, 0.01f, 0}), 0.21f, 0.03f, Hex(0xE8A33D), 12, 5);
    // The side factor flips both the offset and the tilt, which makes the horns mirror images.
    for (float side : {-1.0f, 1.0f})
        b.Cylinder(Place({side * 0.18f, 0.08f, 0}, {0, 0, side * -55}), 0.045f, 0, 0.22f, Hex(0xFFF4E6), 6);
}

void BigBow(MeshBuilder& b) {
    b.Ellipsoid(Translate({0, 0.05f, 0}), {0.05f, 0.05f, 0.05f}, Hex(0xFF4D8D), 8);
    // Each loop is a cone laid on its side: narrow (0.02) at the knot, wide (0.1) at the outer
    // end, and flattened to half its depth.
    for (float side : {-1.0f, 1.0f})
        b.Cylinder(Place({side * 0.02f, 0.05f, 0}, {0, 0, side * -90}, {1, 1, 0.5f}), 0.02f, 0.1f, 0.14f,
                   Hex(0xFF6FA5), 6, true);
}

void PropellerCap(MeshBuilder& b) {
    b.Ellipsoid(Translate({0, 0, 0}), {0.2f, 0.13f, 0.2f}, Hex(0xFFD43B), 10);
    for (int i = 0; i < 4; ++i)
        b.Ellipsoid(Place({0, 0.11f, 0}, {0, 90.0f * static_cast<float>(i), 0}), {0.02f, 0.01f, 0.01f},
                    Hex(0xE03131), 4);
    b.Cylinder(Translate({0, 0.1f, 0}), 0.012f, 0.012f, 0.06f, Hex(0x495057), 6);
    b.Box(Place({0, 0.165f, 0}, {0, 30, 0}), {0.36f, 0.012f, 0.05f}, Hex(0xE03131));
    // The blades cross at a right angle. The extra 0.001 in height keeps their faces from lying in
    // the same plane, where the two colours would flicker.
    b.Box(Place({0, 0.166f, 0}, {0, 120, 0}), {0.36f, 0.012f, 0.05f}, Hex(0x4DABF7));
}

void WitchHat(MeshBuilder& b) {
    b.Cylinder(Translate({0, 0, 0}), 0.3f, 0.3f, 0.02f, Hex(0x5F3DC4), 12);
    b.Cylinder(Place({0, 0.02f, 0}, {-8, 0, 0}), 0.15f, 0.01f, 0.38f, Hex(0x7048E8), 10, true);
    // The band follows the cone's taper: before the tilt, the cone has shrunk from 0.15 to about
    // 0.135 at the band's top, where the band is still 0.14.
    b.Cylinder(Translate({0, 0.02f, 0}), 0.155f, 0.14f, 0.04f, Hex(0xFFD43B), 10);
}

// Hat k is kHats[k - 1].
constexpr void (*kHats[kHatModelCount])(MeshBuilder&) = {PartyCone,    Cap,         Crown,        Beanie,
                                                         TopHat,       FlowerCrown, CowboyHat,    ChefToque,
                                                         HornedHelmet, BigBow,      PropellerCap, WitchHat};

// Ids count from 1, and any other id leaves the mesh empty. The table's size is fixed by
// kHatModelCount: raising the count without adding a function leaves a null entry that would be
// called here.
void BuildHatMesh(int id, MeshBuilder& b) {
    if (id >= 1 && id <= kHatModelCount) kHats[id - 1](b);
}

void BuildGlassesMesh(int id, MeshBuilder& b) {
    using engine::Translate;
    // Builds a full pair from one lens outline. The frame is a solid plate, the outline enlarged
    // by rim, and the lens lies in front of it so that only the plate's edge shows. Scaling works
    // from the outline's origin, so the rim is wider where the outline reaches further: on the
    // star about 0.014 at the points but 0.007 in the notches.
    auto pair = [&](const std::vector<Vec2>& outline, Color frame, Color lens, float rim = 1.18f) {
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vec2> big;
            for (Vec2 p : outline) big.push_back(p * rim);
            b.Extrude(Translate({side * 0.126f, 0, -0.005f}), big, 0.02f, frame);
            b.Extrude(Translate({side * 0.126f, 0, 0.008f}), outline, 0.01f, lens);
        }
        // The bridge has to span the gap between the frames: round ones reach 0.075 * 1.18 =
        // 0.0885 from centres 0.252 apart, leaving 0.075 at the widest point for a bar 0.09 wide.
        b.Box(Translate({0, 0.03f, 0}), {0.09f, 0.018f, 0.02f}, frame);
        // The arms run backwards along the head, at about the outer edge of a round frame (0.126 +
        // 0.0885).
        for (float side : {-1.0f, 1.0f})
            b.Box(Translate({side * 0.215f, 0.02f, -0.1f}), {0.015f, 0.018f, 0.2f}, frame);
    };
    const Color glint = Hex(0xBFE3FF);
    switch (id) {
        case 1:
            pair(Circle(0.075f), Hex(0x343A40), glint);
            break;
        case 2:
            pair(RoundedSquare(0.072f), Hex(0x1C7ED6), glint);
            break;
        case 3:
            pair(Star(5, 0.095f, 0.045f), Hex(0xFFD43B), Hex(0xFF8787), 1.15f);
            break;
        case 4:
            pair(Heart(0.09f), Hex(0xF06595), Hex(0xFFC9E3), 1.15f);
            break;
        case 5:
            pair(Circle(0.075f, 14, 1.05f, 0.85f), Hex(0xC9A227), Hex(0x5C7080));
            break;  // aviators
        case 6:
            pair(RoundedSquare(0.07f), Hex(0x111111), Hex(0x1A1A2E));
            break;  // shades
        // Built without pair, because the two lenses differ in colour and one white card replaces
        // the frames, bridge and arms.
        case 7: {   // 3-D glasses
            for (float side : {-1.0f, 1.0f})
                b.Extrude(Translate({side * 0.126f, 0, 0.008f}), RoundedSquare(0.065f), 0.01f,
                          side < 0 ? Hex(0xFF4040) : Hex(0x3FA7FF));
            b.Extrude(Translate({0, 0, -0.004f}), RoundedSquare(0.08f), 0.018f, Hex(0xFFFFFF));
            b.Box(Translate({0, 0, -0.004f}), {0.34f, 0.12f, 0.018f}, Hex(0xFFFFFF));
            break;
        }
        case 8:  // ski goggles
            // Three layers, each smaller and further forward than the last, so the lens and its
            // highlight stand out from the body.
            b.Box(Translate({0, 0, 0}), {0.36f, 0.12f, 0.03f}, Hex(0xFF922B));
            b.Box(Translate({0, 0, 0.012f}), {0.32f, 0.09f, 0.012f}, Hex(0x845EF7));
            b.Box(Translate({0, 0.01f, 0.02f}), {0.2f, 0.02f, 0.005f}, glint);
            break;
        case 9:
            // The lens is a little smaller to leave room for the rim: 0.07 * 1.35 = 0.0945. The
            // two frames would touch if that product reached 0.126.
            pair(Circle(0.07f, 12), Hex(0x8B5A2B), glint, 1.35f);
            break;  // thick rims
        case 10:
            pair(Circle(0.08f, 6), Hex(0x12B886), Hex(0xC3FAE8));
            break;  // hexagons
        default:
            break;
    }
}

}  // namespace

void AddCosmeticMakers(engine::Resources& p_store) {
    auto cosmetic = [&](const std::string& name, int id, void (*build)(int, MeshBuilder&)) {
        // The maker runs at the first lookup of the name, long after this loop has ended, so it
        // must hold id and build by value. The name has to be the one BuildHatModel and
        // BuildGlassesModel look up.
        p_store.AddMeshMaker(name, [id, build] {
            auto m = std::make_shared<Mesh>();
            MeshBuilder b(*m);
            build(id, b);
            return m;
        });
    };
    for (int id = 1; id <= kHatModelCount; ++id) cosmetic(AssetNames::HatModelName(id), id, BuildHatMesh);
    for (int id = 1; id <= kGlassesModelCount; ++id)
        cosmetic(AssetNames::GlassesModelName(id), id, BuildGlassesMesh);
}

// Must run for every world, while the mesh makers are added just once. A template holds only its
// id and builds a fresh object when it is called, so registering it builds no mesh.
void RegisterCosmeticTemplates(engine::World& p_world) {
    for (int id = 1; id <= kHatModelCount; ++id)
        p_world.RegisterTemplate(
            {AssetNames::HatModelName(id), [id]() -> engine::GameObject& { return BuildHatModel(id); }});
    for (int id = 1; id <= kGlassesModelCount; ++id)
        p_world.RegisterTemplate({AssetNames::GlassesModelName(id),
                                  [id]() -> engine::GameObject& { return BuildGlassesModel(id); }});
}

}  // namespace ArtInternal

using ArtInternal::Render;
using engine::GameObject;

GameObject& BuildHatModel(int p_hatId) {
    // Lets this be called before RegisterArt: the makers must exist before the lookup below, and
    // repeated calls return at once.
    ArtInternal::BuildResources();
    GameObject& root = GameObject::Create(AssetNames::HatModelName(p_hatId));
    // An unknown id still returns a named object, only without a renderer, and never asks the
    // store for a mesh that has no maker.
    if (p_hatId >= 1 && p_hatId <= kHatModelCount)
        Render(root, engine::Resources::Instance().FindMesh(AssetNames::HatModelName(p_hatId)));
    return root;
}

GameObject& BuildGlassesModel(int p_glassesId) {
    ArtInternal::BuildResources();
    GameObject& root = GameObject::Create(AssetNames::GlassesModelName(p_glassesId));
    // The same range as the loop in AddCosmeticMakers, so each name looked up here has a maker;
    // objects of one model find their mesh under one shared name.
    if (p_glassesId >= 1 && p_glassesId <= kGlassesModelCount)
        Render(root, engine::Resources::Instance().FindMesh(AssetNames::GlassesModelName(p_glassesId)));
    return root;
}

}  // namespace Tarvo
