/*
 * Makes the game's 3D look from code: coat textures from noise, and dogs, hats, glasses and props
 * from simple solids. BuildResources registers a maker under a name for each texture and mesh,
 * once per process, and a maker runs when its name is first looked up. RegisterArtTemplates gives
 * a world the recipes that turn those names into objects, so each world needs its own call, while
 * the resources are shared. The Build functions call BuildResources themselves, so they work
 * before any registration. On a dog, DogPose turns the animator's three bools into leg, body and
 * head movement.
 */
#include "game/presentation/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"
#include "engine/render/Texture.h"
#include "game/config/AssetNames.h"

namespace Tarvo {

using engine::Color;
using engine::GameObject;
using engine::Mat4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Place;
using engine::Texture;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color Hex(uint32_t rgb) {
    return Color::FromHex(rgb);
}
// Blends alpha along with the colour channels; t = 0 gives a and t = 1 gives b.
Color Mix(Color a, Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
            engine::Lerp(a.a, b.a, t)};
}

// Noise for textures: tileable value noise over a period of `cells` cells.
float Hash(int x, int y, uint32_t seed) {
    // The casts turn negative coordinates into large unsigned values and let the products wrap,
    // which is well defined for unsigned numbers. The same x, y and seed give the same result on
    // every run, so a coat keeps its look.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits and divides by their largest value, so the result runs from 0 to 1 with both
    // ends possible.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}
// Finds the grid cell that holds the point, hashes its four corners and blends them, first along x
// and then along y. Corner indices wrap at `cells`, which is what makes the noise tile: with cells
// = 4, u = 0.95 gives x = 3.8, so the corners are columns 3 and 4, and column 4 reads column 0.
float ValueNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto h = [&](int i, int j) {
        // The remainder keeps the sign of a negative index, so `cells` is added before a second
        // remainder: with 4 cells, -1 stays -1 at first and then becomes 3.
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Eases the position inside the cell so that the slope is zero at both ends; a straight blend
    // would show the grid as creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return engine::LerpUnclamped(engine::LerpUnclamped(h(x0, y0), h(x0 + 1, y0), sx),
                                 engine::LerpUnclamped(h(x0, y0 + 1), h(x0 + 1, y0 + 1), sx), sy);
}
// Adds three layers, each twice as fine as the one before. The weights add up to 1, so the sum
// stays within 0 to 1, which the thresholds in MakeCoat count on. The finer layers use whole
// multiples of `cells`, so the sum still tiles.
float Fbm(float u, float v, int cells, uint32_t seed) {
    return 0.55f * ValueNoise(u, v, cells, seed) + 0.3f * ValueNoise(u, v, cells * 2, seed + 1) +
           0.15f * ValueNoise(u, v, cells * 4, seed + 2);
}

// Calls colourAt once per texel with the texel's centre, so u and v never reach 0 or 1: at size 64
// they run from about 0.008 to 0.992.
template <class Fn>
std::shared_ptr<Texture> MakeTexture(int size, Fn colourAt) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y,
                        colourAt((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
    return t;
}

// Coats. Textures 01..03 are the stripe patterns any skin can wear; 11..34 are the skins' own coats
// in catalogue order; 101 is the unicorn; the other numbers get a coat from a friendly palette.
enum class Pattern { Plain, Spots, Saddle, Patches, Stripes, Rainbow };

// The pattern decides where `mark` covers `base`; MakeCoat blends between the two.
struct Coat {
    Color base, mark;
    Pattern pattern;
};

// Picks the colours and pattern for a coat number and accepts any number. Fixed coats come first,
// then the skin range, and whatever remains goes to the palette by remainder: 35 % 6 is 5, the
// last palette entry.
Coat CoatFor(int id) {
    static constexpr uint32_t kSkinCoats[] = {0xD9A066, 0xF2F2F2, 0x6B4423, 0xE07A3F, 0x333333, 0x9AA5B1,
                                              0x7A5C3E, 0xC2B280, 0xE8E3D9, 0xB5562B, 0xF4C542, 0xF7B2C4,
                                              0x4A4A58, 0xCFE8F5, 0x8B5E3C, 0xF5F0E6, 0xD1452E, 0x7F8F4E,
                                              0x8CCB5E, 0x5B6C8F, 0xF6A57B, 0x22223B, 0xE6C9A8, 0xE2A33B};
    static constexpr uint32_t kPalette[] = {0xE8B07A, 0xF4E3C8, 0x9C6B45, 0xF0C05A, 0x7C8896, 0xC97B4A};
    switch (id) {
        case 1:
            return {Hex(0xF0A24A), Hex(0x5A3418), Pattern::Stripes};
        case 2:
            return {Hex(0xFAFAF5), Hex(0x26262E), Pattern::Spots};
        case 3:
            return {Hex(0xF6EBDD), Hex(0x8A5530), Pattern::Patches};
        case 101:
            return {Hex(0xF5A3E0), Hex(0xFFFFFF), Pattern::Rainbow};
        default:
            break;
    }
    // The bounds have to match the 24 entries of kSkinCoats, since id - 11 is used as the index
    // without a further check.
    if (id >= 11 && id <= 34) {
        Color base = Hex(kSkinCoats[id - 11]);
        static constexpr Pattern kCycle[] = {Pattern::Plain, Pattern::Saddle, Pattern::Patches,
                                             Pattern::Plain, Pattern::Spots};
        float lum = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
        // The mark has to stand out from its base, so a light base gets a darker mark and a dark
        // one a paler mark. Coat 15 has base 0x333333, 0.2 in each channel and so 0.2 in
        // brightness; mixing 0.55 of the way to white gives a mark of 0.64. Coat 11 has a
        // brightness near 0.67, so its mark is the base scaled by 0.62.
        Color mark = lum > 0.6f ? base.Scaled(0.62f) : Mix(base, Color::White(), 0.55f);
        // Makes the mark opaque whatever the scaling did to alpha.
        mark.a = 1;
        // The patterns repeat every five coats: 15 has index 4 and gets Spots, and 16 starts over
        // with Plain.
        return {base, mark, kCycle[(id - 11) % 5]};
    }
    Color base = Hex(kPalette[static_cast<size_t>(std::abs(id)) % 6]);
    return {base, base.Scaled(0.7f).WithAlpha(1), Pattern::Saddle};
}

// Shades the base with soft noise, works out a cover amount m from the pattern and blends the mark
// over the base by m. The seed depends only on the id, so coats differ from each other but each
// one is repeatable.
std::shared_ptr<Texture> MakeCoat(int id) {
    Coat c = CoatFor(id);
    uint32_t seed = static_cast<uint32_t>(id) * 7919u + 13u;
    return MakeTexture(64, [&](float u, float v) {
        float n = Fbm(u, v, 4, seed);
        // The noise moves the brightness between 0.92 and 1.08 of the base, so even a plain coat
        // is not flat.
        Color col = c.base.Scaled(0.92f + 0.16f * n);
        float m = 0;
        switch (c.pattern) {
            case Pattern::Plain:
                break;
            case Pattern::Spots:
                // A hard threshold on a single noise layer leaves separate blobs with sharp edges;
                // raising 0.72 makes them fewer and smaller.
                m = ValueNoise(u, v, 8, seed + 5) > 0.72f ? 1.0f : 0.0f;
                break;
            case Pattern::Saddle:
                // The mark covers the high-v part of the texture. With n = 0.5 it starts at v =
                // 0.62 and is full at 0.745, an eighth further on; the noise can shift that edge
                // by up to 0.125 either way, so it looks ragged.
                m = engine::Clamp01((v - 0.62f) * 8 + (n - 0.5f) * 2);
                break;
            case Pattern::Patches:
                m = Fbm(u, v, 3, seed + 9) > 0.58f ? 1.0f : 0.0f;
                break;
            case Pattern::Stripes: {
                // Ten whole waves across u keep the stripes matching at the left and right edges,
                // because the noise that bends them tiles too. The threshold of 0.45 leaves
                // roughly a third of each wave dark.
                float s = std::sin((u * 10 + n * 0.8f) * 2 * kPi);
                m = s > 0.45f ? 1.0f : 0.0f;
                break;
            }
            case Pattern::Rainbow: {
                static constexpr uint32_t kBands[] = {0xFFB3BA, 0xFFDFBA, 0xFFFFBA,
                                                      0xBAFFC9, 0xBAE1FF, 0xE0BBFF};
                // v stays below 1, so v * 6 gives bands 0 to 5; the remainder keeps the index
                // inside the table even at v = 1.
                int band = static_cast<int>(v * 6) % 6;
                // Returns here because the bands bring their own colours, so the shared blend with
                // the mark below is skipped.
                return Mix(c.base, Hex(kBands[band]), 0.65f).Scaled(0.95f + 0.1f * n);
            }
        }
        Color out = Mix(col, c.mark, m);
        out.a = 1;
        return out;
    });
}

// Object helpers.
GameObject& Child(GameObject& parent, const std::string& name, Vec3 pos = {}) {
    GameObject& c = GameObject::Create(name);
    c.transform().SetParent(&parent.transform(), false);
    c.transform().SetLocalPosition(pos);
    return c;
}

// Shadows are off unless asked for, so that a model made of several parts does not cast one for
// each of them.
engine::MeshRenderer& Render(GameObject& go, std::shared_ptr<Mesh> mesh, bool shadow = false,
                             float radius = 0.5f) {
    auto& r = go.AddComponent<engine::MeshRenderer>(std::move(mesh));
    r.m_castShadow = shadow;
    r.m_shadowRadius = radius;
    return r;
}

// Alternates outer and inner corners, starting with an outer one at the top. Five points give 10
// corners, 36 degrees apart.
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> s;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 ? inner : outer;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}
std::vector<Vec2> Heart(float size) {
    std::vector<Vec2> s;
    for (int i = 0; i < 24; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / 24;
        // The base is negative for half of the curve; pow accepts that because the exponent is a
        // whole number.
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve is 16 wide on each side, so dividing by 17 keeps it just inside `size`: a size
        // of 0.09 gives a half width of about 0.085. The 3 moves the shape up, because the curve
        // reaches lower than it does high.
        s.push_back({x / 17 * size, (y + 3) / 17 * size});
    }
    return s;
}
// With few corners this is a plain polygon, and the glasses use n = 6 for hexagons. sx and sy
// stretch it into an oval.
std::vector<Vec2> Circle(float r, int n = 14, float sx = 1, float sy = 1) {
    std::vector<Vec2> s;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        s.push_back({r * sx * std::cos(a), r * sy * std::sin(a)});
    }
    return s;
}
// Joins four quarter arcs of radius 0.3 h whose centres lie 0.7 h from the middle, so the sides
// reach exactly h. Each arc has 4 corners, 16 in all, and the straight sides come from joining one
// arc to the next.
std::vector<Vec2> RoundedSquare(float h) {
    std::vector<Vec2> s;
    for (int q = 0; q < 4; ++q) {
        float cx = (q == 0 || q == 3) ? h * 0.7f : -h * 0.7f, cy = q < 2 ? h * 0.7f : -h * 0.7f;
        for (int i = 0; i <= 3; ++i) {
            float a = kPi / 2 * (static_cast<float>(q) + static_cast<float>(i) / 3);
            s.push_back({cx + h * 0.3f * std::cos(a), cy + h * 0.3f * std::sin(a)});
        }
    }
    return s;
}

// Built around its own centre along x, with a shaft from -0.35 to 0.35 and two knobs at each end.
// t is applied to the left of each part's placement, so it moves, turns and scales the bone as a
// whole.
void Bone(MeshBuilder& b, const Mat4& t, Color c) {
    b.Cylinder(t * Place({-0.35f, 0, 0}, {0, 0, -90}), 0.07f, 0.07f, 0.7f, c, 8);
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.08f, 0.08f})
            b.Ellipsoid(t * engine::Translate({x, 0, z}), {0.11f, 0.1f, 0.11f}, c, 8);
}

// Dogs.
enum class Ear { Floppy, Pointy, Round, Long, BigPointy };
// Both enums choose a case in BuildDogMeshes; a new value needs a case there, or the dog is built
// without that part.
enum class Tail { Up, Curl, Stub, Low, Plume };

// kDogs fills these fields by position, so reordering them silently changes the models.
// BuildDogMeshes and BuildDogModel both work from the same numbers, and that keeps meshes and
// joints together.
struct DogShape {
    float bodyLen, bodyWidth, bodyHeight;  // torso: full length, half width, half height
    float legLen, legRad;                  // hip to ground; leg radius
    float headRad, snoutLen, snoutRad;
    Ear ear;
    Tail tail;
    float neck;  // head centre above the torso centre
};

// Distinct silhouettes: a retriever, a terrier, a hound, a long low herder, a stocky bulldog, a big
// eared toy dog, a spaniel, a sled dog.
constexpr DogShape kDogs[kDogModelCount] = {
    {1.00f, 0.27f, 0.25f, 0.38f, 0.075f, 0.27f, 0.22f, 0.12f, Ear::Floppy, Tail::Up, 0.38f},
    {0.80f, 0.24f, 0.23f, 0.30f, 0.07f, 0.27f, 0.14f, 0.11f, Ear::Pointy, Tail::Stub, 0.34f},
    {1.20f, 0.25f, 0.25f, 0.55f, 0.07f, 0.26f, 0.34f, 0.11f, Ear::Long, Tail::Low, 0.42f},
    {1.15f, 0.28f, 0.24f, 0.18f, 0.08f, 0.28f, 0.22f, 0.12f, Ear::BigPointy, Tail::Plume, 0.34f},
    {0.95f, 0.36f, 0.30f, 0.30f, 0.10f, 0.33f, 0.10f, 0.17f, Ear::Round, Tail::Stub, 0.30f},
    {0.70f, 0.20f, 0.19f, 0.34f, 0.05f, 0.30f, 0.10f, 0.09f, Ear::BigPointy, Tail::Curl, 0.36f},
    {0.95f, 0.26f, 0.25f, 0.36f, 0.075f, 0.27f, 0.18f, 0.12f, Ear::Long, Tail::Plume, 0.38f},
    {1.05f, 0.30f, 0.28f, 0.44f, 0.085f, 0.29f, 0.22f, 0.13f, Ear::Pointy, Tail::Curl, 0.40f},
};

constexpr float kCosmeticHeadRadius = 0.3f;  // hats and glasses are authored for this head

// Poses the legs and head from the animator's bools; allocation-free, eased so switches look soft.
class DogPose : public engine::Component {
public:
    // In the order front left, front right, back left, back right. Update relies on it to tell the
    // front legs and to pair the diagonals.
    engine::Transform* legs[4] = {};
    engine::Transform* head = nullptr;
    engine::Transform* body = nullptr;
    // The local positions without movement. Update adds its offsets to these each frame and never
    // to the current position, so nothing drifts.
    Vec3 headRest, bodyRest;

protected:
    void Start() override { _animator = gameObject().GetComponent<engine::Animator>(); }
    void Update() override {
        // Without an animator on the same object, or before BuildDogModel has set the parts, the
        // dog keeps its rest pose.
        if (!_animator || !head || !body) return;
        float dt = engine::Time::DeltaTime();
        bool moving = _animator->GetBool("isMoving"), smelling = _animator->GetBool("isSmelling"),
             digging = _animator->GetBool("isDigging");
        // Each weight closes a share of its remaining gap per frame: at 0.02 seconds a frame,
        // running closes 16 percent, sniffing 12 and digging 20. The weights are independent, so
        // two movements can overlap during a change.
        _run = engine::Lerp(_run, moving ? 1.0f : 0.0f, dt * 8);
        _sniff = engine::Lerp(_sniff, smelling ? 1.0f : 0.0f, dt * 6);
        _dig = engine::Lerp(_dig, digging ? 1.0f : 0.0f, dt * 10);
        // The phase is summed up frame by frame because its speed changes with the weights;
        // computing it from the total time would make the legs jump at each change. It runs at 1.5
        // per second when idle, 12.5 at full run and 23.5 at full dig. At idle the weights are
        // zero, so the moving phase shows nothing.
        _phase += dt * (11 * _run + 22 * _dig + 1.5f);
        float swing = std::sin(_phase) * 32 * _run;
        float paddle = std::sin(_phase * 1.3f) * 45 * _dig;
        for (int i = 0; i < 4; ++i) {
            if (!legs[i]) continue;
            bool front = i < 2;
            float sign = (i == 0 || i == 3) ? 1.0f : -1.0f;  // diagonal pairs move together
            // All legs take the running swing, while paddling belongs to the front pair. At full
            // dig without running, a front leg moves 45 degrees either way around -25, from -70 to
            // 20.
            float a = sign * swing + (front ? sign * paddle - 25 * _dig : 0);
            legs[i]->SetLocalRotation(engine::Quat::AngleAxis(a, Vec3::Right()));
        }
        // The absolute value gives two hops for each full swing of the legs and never pushes the
        // body below its rest height.
        float bob = std::fabs(std::sin(_phase)) * 0.05f * _run;
        body->SetLocalPosition(bodyRest + Vec3{0, bob, 0});
        // Sniffing tilts the head by 22 degrees and digging by 30; the quick wobble of 6 degrees
        // belongs to sniffing alone.
        float nod = 22 * _sniff + 30 * _dig + std::sin(_phase * 2) * 6 * _sniff;
        head->SetLocalPosition(headRest + Vec3{0, bob - 0.08f * (_sniff + _dig), 0});
        head->SetLocalRotation(engine::Quat::AngleAxis(nod, Vec3::Right()));
    }

private:
    // Not owned: it is a component of the same object, looked up once in Start.
    engine::Animator* _animator = nullptr;
    float _run = 0, _sniff = 0, _dig = 0, _phase = 0;
};

// Shared by every dog of one model and by the resource store, so changing one of these meshes
// changes all of those dogs.
struct DogMeshes {
    std::shared_ptr<Mesh> body, leg, head, ears;
};

// Builds each part around the joint it turns on, because DogPose rotates the objects that carry
// them. Sizes come from the shape, so the parts fit only when BuildDogModel places them with the
// same shape.
DogMeshes BuildDogMeshes(const DogShape& s) {
    DogMeshes m{std::make_shared<Mesh>(), std::make_shared<Mesh>(), std::make_shared<Mesh>(),
                std::make_shared<Mesh>()};
    // No coat colour is built in: the fur is white, and the ears and paws are a light grey. Only
    // the nose, eyes and tongue have colours of their own.
    const Color coat = Color::White(), darker{0.8f, 0.8f, 0.8f, 1}, black = Hex(0x1E1A1A),
                pink = Hex(0xFF8FA3);
    // Body: torso centred at the origin of the "body" object.
    {
        MeshBuilder b(*m.body);
        b.Ellipsoid(Mat4::Identity(), {s.bodyWidth, s.bodyHeight, s.bodyLen * 0.5f}, coat, 10);
        // A second, slightly wider ellipsoid towards the front forms the chest, so the torso is
        // not a plain egg.
        b.Ellipsoid(engine::Translate({0, s.bodyHeight * 0.15f, s.bodyLen * 0.3f}),
                    {s.bodyWidth * 1.05f, s.bodyHeight * 1.05f, s.bodyLen * 0.28f}, coat, 10);
        // Neck up to the head.
        b.Ellipsoid(Place({0, s.neck * 0.55f, s.bodyLen * 0.42f}, {-30, 0, 0}),
                    {s.bodyWidth * 0.6f, s.neck * 0.6f, s.bodyWidth * 0.6f}, coat, 8);
        // The tail's root lies just inside the back of the torso, which ends at half the body
        // length, so no gap opens between them.
        Vec3 rear{0, s.bodyHeight * 0.35f, -s.bodyLen * 0.46f};
        switch (s.tail) {
            case Tail::Up:
                b.Cylinder(Place(rear, {-40, 0, 0}), 0.06f, 0.03f, 0.42f, coat, 6);
                break;
            case Tail::Low:
                b.Cylinder(Place(rear, {-115, 0, 0}), 0.05f, 0.025f, 0.5f, coat, 6);
                break;
            case Tail::Stub:
                b.Ellipsoid(engine::Translate(rear), {0.07f, 0.07f, 0.08f}, coat, 6);
                break;
            case Tail::Curl:
                b.Torus(Place(rear + Vec3{0, 0.12f, -0.02f}, {0, 0, 90}), 0.1f, 0.045f, coat, 10, 5);
                break;
            case Tail::Plume:
                b.Ellipsoid(Place(rear + Vec3{0, 0.12f, -0.1f}, {-50, 0, 0}), {0.09f, 0.24f, 0.09f}, coat, 8);
                break;
        }
    }
    // One leg, pivoting at the hip (its origin); the paw rests on the ground at y = -hip.
    {
        MeshBuilder b(*m.leg);
        // The leg is longer than legLen because it starts inside the torso. BuildDogModel puts the
        // hip at exactly this height. For the first model that is 0.38 + 0.25 * 0.3 = 0.455, and
        // there the torso centre at 0.5675 less 0.1125 is also 0.455, so the foot ends at ground
        // level.
        float hip = s.legLen + s.bodyHeight * 0.3f;
        b.Cylinder(engine::Translate({0, -hip, 0}), s.legRad, s.legRad * 1.15f, hip, coat, 7);
        b.Ellipsoid(engine::Translate({0, -hip + s.legRad * 0.55f, s.legRad * 0.45f}),
                    {s.legRad * 1.3f, s.legRad * 0.7f, s.legRad * 1.6f}, darker, 8);
    }
    // Head, centred at the origin of the "head" object; facing +z.
    {
        MeshBuilder b(*m.head);
        float r = s.headRad;
        b.Ellipsoid(Mat4::Identity(), {r * 1.05f, r, r * 0.95f}, coat, 10);
        // The snout starts inside the head, at 0.62 of its radius, and a longer snoutLen moves
        // only its front end forward.
        Vec3 snout{0, -r * 0.28f, r * 0.62f + s.snoutLen * 0.5f};
        b.Ellipsoid(engine::Translate(snout),
                    {s.snoutRad * 1.1f, s.snoutRad * 0.85f, s.snoutLen * 0.5f + s.snoutRad * 0.5f}, coat, 8);
        // Lies 0.05 of the snout radius short of the snout's front end, so the nose is set into
        // it. For the first model the snout ends near 0.447 and the nose is centred near 0.441.
        float tip = snout.z + s.snoutLen * 0.5f + s.snoutRad * 0.45f;
        b.Ellipsoid(engine::Translate({0, snout.y + s.snoutRad * 0.45f, tip}),
                    {r * 0.14f, r * 0.1f, r * 0.1f}, black, 8);
        b.Ellipsoid(Place({0, snout.y - s.snoutRad * 0.75f, snout.z + s.snoutLen * 0.2f}, {20, 0, 0}),
                    {r * 0.12f, r * 0.04f, r * 0.16f}, pink, 6);
        for (float side : {-1.0f, 1.0f}) {
            // ROOT_GLASSES in BuildDogModel uses the same height of 0.18 r, and the lens spacing
            // matches 0.42 r. Moving the eyes means moving both of those.
            Vec3 eye{side * r * 0.42f, r * 0.18f, r * 0.82f};
            b.Ellipsoid(engine::Translate(eye), {r * 0.13f, r * 0.15f, r * 0.1f}, black, 8);
            b.Ellipsoid(engine::Translate(eye + Vec3{side * r * 0.03f, r * 0.06f, r * 0.08f}),
                        {r * 0.04f, r * 0.04f, r * 0.03f}, Color::White(), 6);
        }
    }
    // Ears, in head space.
    {
        MeshBuilder b(*m.ears);
        float r = s.headRad;
        // Multiplying both the x offset and the roll by side makes the two ears mirror each other.
        for (float side : {-1.0f, 1.0f}) {
            switch (s.ear) {
                case Ear::Floppy:
                    b.Ellipsoid(Place({side * r * 0.9f, -r * 0.05f, -r * 0.1f}, {0, 0, side * 18}),
                                {0.05f, r * 0.6f, r * 0.38f}, darker, 8);
                    break;
                case Ear::Long:
                    b.Ellipsoid(Place({side * r * 0.92f, -r * 0.35f, -r * 0.05f}, {0, 0, side * 8}),
                                {0.05f, r * 0.95f, r * 0.4f}, darker, 8);
                    break;
                case Ear::Round:
                    b.Ellipsoid(Place({side * r * 0.72f, r * 0.72f, -r * 0.1f}, {0, 0, side * -30}),
                                {r * 0.3f, r * 0.28f, r * 0.1f}, darker, 8);
                    break;
                case Ear::Pointy:
                case Ear::BigPointy: {
                    // The two pointed kinds differ only in scale: at a head radius of 0.28 the
                    // cone is 0.21 tall for Pointy and about 0.30 for BigPointy. The placement
                    // flattens it front to back to 0.45.
                    float k = s.ear == Ear::BigPointy ? 1.45f : 1.0f;
                    b.Cylinder(
                        Place({side * r * 0.5f, r * 0.7f, -r * 0.1f}, {0, 0, side * -20}, {1, 1, 0.45f}),
                        r * 0.3f * k, 0, r * 0.75f * k, darker, 5, true);
                    break;
                }
            }
        }
    }
    return m;
}

// Builds all four parts on the first request for a model and keeps them for the life of the
// process. A map does not move its entries, so the returned reference stays good when other models
// are added. The id must be from 1 to kDogModelCount, as it indexes kDogs unchecked.
const DogMeshes& DogMeshesFor(int modelId) {
    static std::map<int, DogMeshes> s_meshes;
    auto it = s_meshes.find(modelId);
    if (it == s_meshes.end()) {
        it = s_meshes.emplace(modelId, BuildDogMeshes(kDogs[modelId - 1])).first;
        auto& store = engine::Resources::Instance();
        std::string base = AssetNames::DogModelName(modelId);
        // Stores all four parts under their names, so after one part has been built the others
        // need no second build.
        store.AddMesh(base + "_body", it->second.body);
        store.AddMesh(base + "_leg", it->second.leg);
        store.AddMesh(base + "_head", it->second.head);
        store.AddMesh(base + "_ears", it->second.ears);
    }
    return it->second;
}

// Cosmetics, authored for a head of radius kCosmeticHeadRadius: hats stand on y = 0 (the top of
// the head), glasses sit on the z = 0 plane in front of the eyes, eyes at x = +-0.126.
void BuildHatMesh(int id, MeshBuilder& b) {
    using engine::Translate;
    // An unknown id adds nothing and leaves the mesh empty.
    switch (id) {
        case 1: {  // party cone with a pompom
            static constexpr uint32_t kBands[] = {0xFF5E7E, 0xFFD43B, 0x4DABF7};
            for (int i = 0; i < 3; ++i) {
                // Each band starts with the radius at which the one below ends: 0.16, 0.107, 0.053
                // and then 0. Three bands of 0.14 reach 0.42, where the pompom covers the tip.
                float y0 = 0.14f * static_cast<float>(i), r0 = 0.16f * (1 - static_cast<float>(i) / 3.0f),
                      r1 = 0.16f * (1 - static_cast<float>(i + 1) / 3.0f);
                b.Cylinder(Translate({0, y0, 0}), r0, r1, 0.14f, Hex(kBands[i]), 10, true);
            }
            b.Ellipsoid(Translate({0, 0.43f, 0}), {0.05f, 0.05f, 0.05f}, Hex(0xFFFFFF), 8);
            break;
        }
        case 2:  // cap with a forward brim
            b.Ellipsoid(Translate({0, 0, 0}), {0.22f, 0.13f, 0.22f}, Hex(0x3B82F6), 10);
            b.Cylinder(Place({0, 0.0f, 0.2f}, {0, 0, 0}, {1, 1, 0.9f}), 0.15f, 0.15f, 0.025f, Hex(0x1E3A8A),
                       10);
            b.Ellipsoid(Translate({0, 0.13f, 0}), {0.03f, 0.02f, 0.03f}, Hex(0xFFFFFF), 6);
            break;
        case 3:  // crown
            b.Cylinder(Translate({0, 0, 0}), 0.16f, 0.17f, 0.1f, Hex(0xFFC93C), 10, true);
            for (int i = 0; i < 5; ++i) {
                // Spreads the five spikes evenly around the rim; each starts at the top of the
                // band, 0.1 up, and carries a ball at its tip.
                float a = 2 * kPi * static_cast<float>(i) / 5;
                Vec3 p{0.15f * std::cos(a), 0.1f, 0.15f * std::sin(a)};
                b.Cylinder(Translate(p), 0.04f, 0, 0.1f, Hex(0xFFC93C), 4, true);
                b.Ellipsoid(Translate(p + Vec3{0, 0.12f, 0}), {0.025f, 0.025f, 0.025f}, Hex(0xFF4D6D), 6);
            }
            b.Ellipsoid(Translate({0, 0.05f, 0.17f}), {0.035f, 0.035f, 0.02f}, Hex(0x4DABF7), 6);
            break;
        case 4:  // beanie
            b.Ellipsoid(Translate({0, 0, 0}), {0.21f, 0.17f, 0.21f}, Hex(0x40C057), 10);
            b.Torus(Translate({0, 0.01f, 0}), 0.2f, 0.04f, Hex(0x2B8A3E), 12, 6);
            b.Ellipsoid(Translate({0, 0.19f, 0}), {0.06f, 0.06f, 0.06f}, Hex(0xFFE066), 8);
            break;
        case 5:  // top hat
            b.Cylinder(Translate({0, 0, 0}), 0.24f, 0.24f, 0.025f, Hex(0x222233), 12);
            b.Cylinder(Translate({0, 0.02f, 0}), 0.14f, 0.15f, 0.26f, Hex(0x2B2B3A), 12);
            // The ribbon's radius of 0.152 is a little more than the widest part of the hat's
            // body, 0.15, so it shows all the way round.
            b.Cylinder(Translate({0, 0.04f, 0}), 0.152f, 0.152f, 0.05f, Hex(0xE03131), 12);
            break;
        case 6:  // flower crown
            for (int i = 0; i < 7; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / 7;
                Vec3 p{0.17f * std::cos(a), 0.02f, 0.17f * std::sin(a)};
                static constexpr uint32_t kPetals[] = {0xFF8FAB, 0xFFD43B, 0xB197FC, 0x74C0FC};
                // Four colours over seven flowers leave no two neighbours alike, even where the
                // ring closes: the last flower has colour 2 and the first colour 0.
                b.Ellipsoid(Translate(p), {0.06f, 0.035f, 0.06f}, Hex(kPetals[i % 4]), 8);
                b.Ellipsoid(Translate(p + Vec3{0, 0.03f, 0}), {0.025f, 0.02f, 0.025f}, Hex(0xFFF3BF), 6);
            }
            b.Torus(Translate({0, 0, 0}), 0.17f, 0.02f, Hex(0x51CF66), 14, 5);
            break;
        case 7:  // cowboy hat
            b.Ellipsoid(Translate({0, 0.01f, 0}), {0.34f, 0.03f, 0.3f}, Hex(0xB07A45), 12);
            b.Ellipsoid(Translate({0, 0.07f, 0}), {0.16f, 0.13f, 0.15f}, Hex(0xC08A55), 10);
            b.Torus(Translate({0, 0.04f, 0}), 0.15f, 0.02f, Hex(0x5C3D1E), 12, 5);
            break;
        case 8:  // chef's toque
            b.Cylinder(Translate({0, 0, 0}), 0.15f, 0.15f, 0.12f, Hex(0xFFFFFF), 10);
            for (int i = 0; i < 5; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / 5;
                // The five puffs are wider than the distance between them, so they merge into one
                // soft top.
                b.Ellipsoid(Translate({0.08f * std::cos(a), 0.2f, 0.08f * std::sin(a)}), {0.11f, 0.1f, 0.11f},
                            Hex(0xF8F9FA), 8);
            }
            break;
        case 9:  // horned helmet
            b.Ellipsoid(Translate({0, 0, 0}), {0.22f, 0.18f, 0.22f}, Hex(0xADB5BD), 10);
            b.Torus(Translate({0, 0.01f, 0}), 0.21f, 0.03f, Hex(0xE8A33D), 12, 5);
            for (float side : {-1.0f, 1.0f})
                b.Cylinder(Place({side * 0.18f, 0.08f, 0}, {0, 0, side * -55}), 0.045f, 0, 0.22f,
                           Hex(0xFFF4E6), 6);
            break;
        case 10:  // big bow
            b.Ellipsoid(Translate({0, 0.05f, 0}), {0.05f, 0.05f, 0.05f}, Hex(0xFF4D8D), 8);
            for (float side : {-1.0f, 1.0f})
                b.Cylinder(Place({side * 0.02f, 0.05f, 0}, {0, 0, side * -90}, {1, 1, 0.5f}), 0.02f, 0.1f,
                           0.14f, Hex(0xFF6FA5), 6, true);
            break;
        case 11:  // propeller cap
            b.Ellipsoid(Translate({0, 0, 0}), {0.2f, 0.13f, 0.2f}, Hex(0xFFD43B), 10);
            for (int i = 0; i < 4; ++i)
                b.Ellipsoid(Place({0, 0.11f, 0}, {0, 90.0f * static_cast<float>(i), 0}),
                            {0.02f, 0.01f, 0.01f}, Hex(0xE03131), 4);
            b.Cylinder(Translate({0, 0.1f, 0}), 0.012f, 0.012f, 0.06f, Hex(0x495057), 6);
            b.Box(Place({0, 0.165f, 0}, {0, 30, 0}), {0.36f, 0.012f, 0.05f}, Hex(0xE03131));
            // The second blade stands at a right angle to the first and 0.001 higher, so their top
            // faces do not flicker where they cross.
            b.Box(Place({0, 0.166f, 0}, {0, 120, 0}), {0.36f, 0.012f, 0.05f}, Hex(0x4DABF7));
            break;
        case 12:  // witch hat
            b.Cylinder(Translate({0, 0, 0}), 0.3f, 0.3f, 0.02f, Hex(0x5F3DC4), 12);
            // The cone leans back by 8 degrees, while the brim and the band stay level.
            b.Cylinder(Place({0, 0.02f, 0}, {-8, 0, 0}), 0.15f, 0.01f, 0.38f, Hex(0x7048E8), 10, true);
            b.Cylinder(Translate({0, 0.02f, 0}), 0.155f, 0.14f, 0.04f, Hex(0xFFD43B), 10);
            break;
        default:
            break;
    }
}

void BuildGlassesMesh(int id, MeshBuilder& b) {
    using engine::Translate;
    // Builds a pair from one lens outline. The frame is the same outline enlarged by rim and
    // filled, and the lens stands in front of it, so only a border of the frame shows. A circle of
    // 0.075 with rim 1.18 gives a frame of 0.0885 and a border of 0.0135.
    auto pair = [&](const std::vector<Vec2>& outline, Color frame, Color lens, float rim = 1.18f) {
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vec2> big;
            for (Vec2 p : outline) big.push_back(p * rim);
            b.Extrude(Translate({side * 0.126f, 0, -0.005f}), big, 0.02f, frame);
            b.Extrude(Translate({side * 0.126f, 0, 0.008f}), outline, 0.01f, lens);
        }
        // The bridge is 0.09 wide and reaches into both frames: with the round frame above, the
        // gap between them is 0.075.
        b.Box(Translate({0, 0.03f, 0}), {0.09f, 0.018f, 0.02f}, frame);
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
        case 7: {   // 3-D glasses
            // Written out by hand because pair gives both lenses the same colour.
            for (float side : {-1.0f, 1.0f})
                b.Extrude(Translate({side * 0.126f, 0, 0.008f}), RoundedSquare(0.065f), 0.01f,
                          side < 0 ? Hex(0xFF4040) : Hex(0x3FA7FF));
            b.Extrude(Translate({0, 0, -0.004f}), RoundedSquare(0.08f), 0.018f, Hex(0xFFFFFF));
            b.Box(Translate({0, 0, -0.004f}), {0.34f, 0.12f, 0.018f}, Hex(0xFFFFFF));
            break;
        }
        case 8:  // ski goggles
            b.Box(Translate({0, 0, 0}), {0.36f, 0.12f, 0.03f}, Hex(0xFF922B));
            // Each layer's front lies further out than the last, at 0.015, 0.018 and 0.0225, so
            // the lens and its shine are not hidden by the frame.
            b.Box(Translate({0, 0, 0.012f}), {0.32f, 0.09f, 0.012f}, Hex(0x845EF7));
            b.Box(Translate({0, 0.01f, 0.02f}), {0.2f, 0.02f, 0.005f}, glint);
            break;
        case 9:
            // The larger rim factor makes the border 0.0245 wide, against 0.0135 on the first
            // pair.
            pair(Circle(0.07f, 12), Hex(0x8B5A2B), glint, 1.35f);
            break;  // thick rims
        case 10:
            pair(Circle(0.08f, 6), Hex(0x12B886), Hex(0xC3FAE8));
            break;  // hexagons
        default:
            break;
    }
}

// Props: origin on the ground at the prop's centre; sizes in world units.
struct PropDef {
    const char* name;
    float shadow;  // blob radius, 0 for none
    void (*build)(MeshBuilder&);
};

// The rails are 4 long and the posts stand at -1 and 1, so panels placed 4 apart join up and keep
// their posts 2 apart.
void FenceMesh(MeshBuilder& b) {
    using engine::Translate;
    const Color post = Hex(0xFFF4DE), rail = Hex(0xF2D4A6);
    for (float x : {-1.0f, 1.0f}) {
        b.Box(Translate({x, 0.5f, 0}), {0.2f, 1.0f, 0.2f}, post);
        // A four-sided cone makes the pointed cap, and the turn of 45 degrees lines its edges up
        // with the square post.
        b.Cylinder(Place({x, 1.0f, 0}, {0, 45, 0}), 0.15f, 0, 0.16f, post, 4, true);
    }
    b.Box(Translate({0, 0.42f, 0.12f}), {4.0f, 0.14f, 0.06f}, rail);
    b.Box(Translate({0, 0.76f, 0.12f}), {4.0f, 0.14f, 0.06f}, rail);
}
void TreeMesh(MeshBuilder& b) {
    using engine::Translate;
    // The trunk is 1.5 tall and the main crown starts at 1.15, so the trunk's top is hidden inside
    // the leaves.
    b.Cylinder(Mat4::Identity(), 0.2f, 0.14f, 1.5f, Hex(0x9A6A3C), 7, true);
    b.Ellipsoid(Translate({0, 2.1f, 0}), {1.05f, 0.95f, 1.05f}, Hex(0x5CC24A), 9);
    b.Ellipsoid(Translate({0.45f, 2.65f, 0.2f}), {0.65f, 0.6f, 0.65f}, Hex(0x72D45A), 8);
    b.Ellipsoid(Translate({-0.5f, 1.8f, -0.25f}), {0.6f, 0.55f, 0.6f}, Hex(0x4AAE3F), 8);
    b.Ellipsoid(Translate({0.6f, 2.0f, 0.75f}), {0.09f, 0.09f, 0.09f}, Hex(0xFF5A5A), 6);
    b.Ellipsoid(Translate({-0.7f, 2.4f, 0.5f}), {0.09f, 0.09f, 0.09f}, Hex(0xFF5A5A), 6);
}
void PineMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Cylinder(Mat4::Identity(), 0.18f, 0.14f, 0.7f, Hex(0x8A5A32), 6, true);
    const uint32_t greens[] = {0x2F9E5A, 0x37B066, 0x45C275};
    // Each tier starts below the tip of the one under it: they span 0.55 to 1.85, 1.25 to 2.35 and
    // 1.95 to 2.85.
    for (int i = 0; i < 3; ++i)
        b.Cylinder(Translate({0, 0.55f + 0.7f * static_cast<float>(i), 0}),
                   1.1f - 0.28f * static_cast<float>(i), 0, 1.3f - 0.2f * static_cast<float>(i),
                   Hex(greens[i]), 8, true);
}
void PalmMesh(MeshBuilder& b) {
    using engine::Translate;
    // p walks up the trunk, and after the loop it marks the crown, where the leaves and nuts are
    // attached.
    Vec3 p{0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        float tilt = 6.0f * static_cast<float>(i);
        // Each piece leans 6 degrees more than the last and starts with the radius at which that
        // one ended. Pieces are 0.62 long but p advances by only 0.6, so the bent joints overlap
        // instead of gaping.
        b.Cylinder(Place(p, {0, 0, -tilt}), 0.2f - 0.02f * static_cast<float>(i),
                   0.18f - 0.02f * static_cast<float>(i), 0.62f, Hex(i % 2 ? 0xC89B5E : 0xB5874F), 7, true);
        float a = tilt * engine::kDegToRad;
        // Must use the same tilt as the piece just drawn, or the next one would not start at its
        // end. The crown ends up near x = 0.62, y = 2.9.
        p += Vec3{std::sin(a) * 0.6f, std::cos(a) * 0.6f, 0};
    }
    for (int i = 0; i < 6; ++i) {
        float yaw = 60.0f * static_cast<float>(i);
        // A leaf is centred 0.7 from the crown and reaches 0.8 either way, so its inner end passes
        // the middle and the leaves join there.
        b.Ellipsoid(Place(p + engine::Quat::Yaw(yaw) * Vec3{0, 0, 0.7f} + Vec3{0, -0.1f, 0}, {25, yaw, 0}),
                    {0.22f, 0.05f, 0.8f}, Hex(i % 2 ? 0x49B84A : 0x5FCB52), 8);
    }
    for (int i = 0; i < 3; ++i) {
        // The offset of 30 degrees puts each nut midway between two leaves.
        float yaw = 120.0f * static_cast<float>(i) + 30;
        b.Ellipsoid(Translate(p + engine::Quat::Yaw(yaw) * Vec3{0, -0.15f, 0.16f}), {0.12f, 0.12f, 0.12f},
                    Hex(0x7A4B25), 7);
    }
}
// Two overlapping ellipsoids with few sides give a faceted look; both reach below the ground, so
// no gap shows under them.
void RockMesh(MeshBuilder& b) {
    b.Ellipsoid(Place({0, 0.25f, 0}, {0, 20, 8}), {0.8f, 0.5f, 0.6f}, Hex(0xA3ADB8), 6);
    b.Ellipsoid(Place({0.6f, 0.15f, 0.35f}, {0, 50, -10}), {0.38f, 0.28f, 0.32f}, Hex(0x8C96A3), 5);
}
void BushMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Ellipsoid(Translate({0, 0.4f, 0}), {0.7f, 0.5f, 0.65f}, Hex(0x58C04D), 8);
    b.Ellipsoid(Translate({0.45f, 0.3f, 0.2f}), {0.45f, 0.38f, 0.45f}, Hex(0x4BAE43), 8);
    b.Ellipsoid(Translate({-0.4f, 0.32f, -0.15f}), {0.45f, 0.4f, 0.45f}, Hex(0x6ACB57), 8);
    const Vec3 berries[] = {
        {0.3f, 0.75f, 0.3f}, {-0.2f, 0.8f, 0.35f}, {0.6f, 0.5f, 0.5f}, {-0.55f, 0.55f, 0.3f}};
    for (Vec3 p : berries) b.Ellipsoid(Translate(p), {0.07f, 0.07f, 0.07f}, Hex(0xFF4D6D), 6);
}
void FlowerMesh(MeshBuilder& b) {
    using engine::Translate;
    const Vec3 spots[] = {{0, 0, 0}, {0.3f, 0, 0.2f}, {-0.25f, 0, 0.25f}};
    const uint32_t petals[] = {0xFF7EB6, 0xFFD43B, 0xB197FC};
    for (int k = 0; k < 3; ++k) {
        Vec3 s = spots[k];
        // Stems grow by 0.08 from one flower to the next, 0.35, 0.43 and 0.51, so the heads do not
        // line up.
        float h = 0.35f + 0.08f * static_cast<float>(k);
        b.Cylinder(Translate(s), 0.025f, 0.02f, h, Hex(0x40A944), 5);
        for (int i = 0; i < 5; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / 5;
            b.Ellipsoid(Translate(s + Vec3{0.08f * std::cos(a), h, 0.08f * std::sin(a)}),
                        {0.07f, 0.025f, 0.07f}, Hex(petals[k]), 6);
        }
        b.Ellipsoid(Translate(s + Vec3{0, h + 0.02f, 0}), {0.045f, 0.035f, 0.045f}, Hex(0xFFF3BF), 6);
        b.Ellipsoid(Place(s + Vec3{0.05f, 0.12f, 0}, {0, 0, -40}), {0.06f, 0.015f, 0.03f}, Hex(0x51CF66), 5);
    }
}
void LogMesh(MeshBuilder& b) {
    // The cylinder starts at x = -0.8 and is turned to run along x, ending at 0.8.
    b.Cylinder(Place({-0.8f, 0.28f, 0}, {0, 0, -90}), 0.28f, 0.28f, 1.6f, Hex(0x8B5A2B), 8, true);
    // Each cut face is 0.02 thick and straddles an end of the log by 0.01, so it shows outside the
    // bark. Both values are the left side of a disc, which is why they are not symmetrical.
    for (float x : {-0.81f, 0.79f})
        b.Cylinder(Place({x, 0.28f, 0}, {0, 0, -90}), 0.22f, 0.22f, 0.02f, Hex(0xE0B98A), 8);
    b.Cylinder(Place({0.2f, 0.45f, 0.1f}, {-30, 0, 0}), 0.06f, 0.03f, 0.3f, Hex(0x7A4B25), 5);
}
void ShellMesh(MeshBuilder& b) {
    for (int i = 0; i < 5; ++i) {
        float yaw = -40 + 20.0f * static_cast<float>(i);
        // The shift comes after the turn in the product, so each rib first moves out and then
        // swings around the shared hinge. The five ribs fan out from -40 to 40 degrees.
        b.Ellipsoid(Place({0, 0.06f, 0}, {-8, yaw, 0}, {1, 1, 1}) * engine::Translate({0, 0, 0.12f}),
                    {0.06f, 0.06f, 0.16f}, Hex(i % 2 ? 0xFFD6E0 : 0xFFC2D1), 6);
    }
    b.Ellipsoid(engine::Translate({0, 0.04f, -0.05f}), {0.07f, 0.05f, 0.05f}, Hex(0xF7A8B8), 6);
}
void StarfishMesh(MeshBuilder& b) {
    // The star is drawn upright and laid flat by the turn, which makes its thickness point up and
    // its upper arm point to -z.
    b.Extrude(Place({0, 0.04f, 0}, {-90, 0, 0}), Star(5, 0.32f, 0.13f), 0.07f, Hex(0xFF8A3D));
    for (int i = 0; i < 5; ++i) {
        float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
        // The minus on z follows from laying the star flat; without it the dots would miss the
        // arms.
        b.Ellipsoid(engine::Translate({0.15f * std::cos(a), 0.08f, -0.15f * std::sin(a)}),
                    {0.025f, 0.02f, 0.025f}, Hex(0xFFD8A8), 5);
    }
}
void SnowmanMesh(MeshBuilder& b) {
    using engine::Translate;
    const Color snow = Hex(0xF8FBFF);
    // The three balls overlap, spanning 0 to 0.9, 0.76 to 1.44 and 1.35 to 1.85, so the figure has
    // no gaps.
    b.Ellipsoid(Translate({0, 0.45f, 0}), {0.5f, 0.45f, 0.5f}, snow, 10);
    b.Ellipsoid(Translate({0, 1.1f, 0}), {0.36f, 0.34f, 0.36f}, snow, 10);
    b.Ellipsoid(Translate({0, 1.6f, 0}), {0.26f, 0.25f, 0.26f}, snow, 10);
    b.Torus(Translate({0, 1.38f, 0}), 0.22f, 0.06f, Hex(0xE03131), 12, 5);
    b.Cylinder(Place({0, 1.6f, 0.22f}, {90, 0, 0}), 0.05f, 0, 0.22f, Hex(0xFF922B), 6);
    for (float side : {-1.0f, 1.0f})
        b.Ellipsoid(Translate({side * 0.09f, 1.68f, 0.22f}), {0.03f, 0.03f, 0.03f}, Hex(0x212529), 5);
    for (float y : {0.95f, 1.12f, 1.28f})
        b.Ellipsoid(Translate({0, y, 0.33f}), {0.035f, 0.035f, 0.03f}, Hex(0x212529), 5);
    b.Cylinder(Translate({0, 1.8f, 0}), 0.24f, 0.24f, 0.03f, Hex(0x343A40), 10);
    b.Cylinder(Translate({0, 1.82f, 0}), 0.15f, 0.15f, 0.24f, Hex(0x343A40), 10);
}
void IceRockMesh(MeshBuilder& b) {
    b.Ellipsoid(Place({0, 0.25f, 0}, {0, 15, 5}), {0.75f, 0.45f, 0.6f}, Hex(0xBFE6FF), 5);
    // The two crystals start inside the rock and lean to opposite sides.
    b.Cylinder(Place({0.3f, 0.3f, 0.1f}, {0, 0, -15}), 0.18f, 0, 0.8f, Hex(0xD8F1FF), 5, true);
    b.Cylinder(Place({-0.25f, 0.3f, -0.1f}, {10, 0, 20}), 0.14f, 0, 0.6f, Hex(0xA5D8FF), 5, true);
}
void StumpMesh(MeshBuilder& b) {
    b.Cylinder(Mat4::Identity(), 0.5f, 0.42f, 0.5f, Hex(0x8B5A2B), 9, true);
    // The pale disc is 0.04 narrower than the top of the stump, which leaves a ring of bark around
    // it.
    b.Cylinder(engine::Translate({0, 0.5f, 0}), 0.38f, 0.38f, 0.02f, Hex(0xE0B98A), 9);
    for (int i = 0; i < 4; ++i) {
        float yaw = 90.0f * static_cast<float>(i) + 20;
        // Each root is centred on the stump's foot radius of 0.5 and turned outwards, so part of
        // it stays inside the wood and part sticks out.
        b.Box(Place(engine::Quat::Yaw(yaw) * Vec3{0, 0.06f, 0.5f}, {0, yaw, 0}), {0.14f, 0.12f, 0.3f},
              Hex(0x7A4B25));
    }
}
void MushroomMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Cylinder(Mat4::Identity(), 0.14f, 0.11f, 0.4f, Hex(0xFFF4E0), 8);
    // The cap's centre is just above the stalk's top at 0.4, so the stalk ends inside the cap.
    b.Ellipsoid(Translate({0, 0.42f, 0}), {0.38f, 0.22f, 0.38f}, Hex(0xFF4D4D), 10);
    const Vec3 dots[] = {
        {0.15f, 0.58f, 0.1f}, {-0.12f, 0.6f, -0.08f}, {0.02f, 0.55f, 0.27f}, {-0.25f, 0.5f, 0.15f}};
    for (Vec3 p : dots) b.Ellipsoid(Translate(p), {0.05f, 0.03f, 0.05f}, Hex(0xFFFFFF), 6);
}
void BoneMesh(MeshBuilder& b) {
    // The knobs are 0.1 in half height, so lifting the bone by 0.1 lets it rest on the ground.
    Bone(b, engine::Translate({0, 0.1f, 0}), Hex(0xFFF6E6));
}
void GoldenBoneMesh(MeshBuilder& b) {
    Bone(b, engine::Translate({0, 0.1f, 0}), Hex(0xFFC93C));
}
void GiftMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Box(Translate({0, 0.25f, 0}), {0.5f, 0.5f, 0.5f}, Hex(0xFF4D6D));
    // The ribbons are 0.02 larger than the box, so they stand out by 0.01 on each face and do not
    // flicker against it.
    b.Box(Translate({0, 0.25f, 0}), {0.52f, 0.52f, 0.12f}, Hex(0xFFE066));
    b.Box(Translate({0, 0.25f, 0}), {0.12f, 0.52f, 0.52f}, Hex(0xFFE066));
    for (float side : {-1.0f, 1.0f})
        b.Torus(Place({side * 0.08f, 0.55f, 0}, {0, 0, 90 + side * 25}), 0.08f, 0.03f, Hex(0xFFD43B), 10, 5);
}
void MoundMesh(MeshBuilder& b) {
    // Centred at ground level, so only the upper half shows as a heap; the bone sticks out of it
    // at a slant.
    b.Ellipsoid(Mat4::Identity(), {0.55f, 0.22f, 0.5f}, Hex(0xA8774A), 8);
    b.Ellipsoid(engine::Translate({0.2f, 0.05f, -0.2f}), {0.25f, 0.14f, 0.22f}, Hex(0x9A6A3C), 6);
    Bone(b, Place({0.05f, 0.2f, 0.05f}, {0, 30, 25}, {0.7f, 0.7f, 0.7f}), Hex(0xFFF6E6));
}
void HoleMesh(MeshBuilder& b) {
    // Nothing is cut into the ground: a thin dark disc lies on it, and the flattened ring covers
    // the disc's edge because it reaches in to 0.45.
    b.Cylinder(Mat4::Identity(), 0.5f, 0.5f, 0.015f, Hex(0x4A2E1A), 12);
    b.Torus(Place({0, 0.02f, 0}, {}, {1, 0.5f, 1}), 0.55f, 0.1f, Hex(0x9B6B43), 12, 5);
}
void BallMesh(MeshBuilder& b) {
    b.Ellipsoid(engine::Translate({0, 0.35f, 0}), {0.35f, 0.35f, 0.35f}, Hex(0xFF6B6B), 12, false);
    b.Torus(Place({0, 0.35f, 0}, {90, 0, 0}), 0.35f, 0.04f, Hex(0xFFFFFF), 16, 5);
}
// A limit marker: a white pole with a red-and-white pennant, tall enough to show over the fence.
void FlagMesh(MeshBuilder& b) {
    b.Cylinder(Mat4::Identity(), 0.07f, 0.05f, 2.4f, Hex(0xF4F1EA), 8, true);
    b.Box(Place({0.42f, 2.1f, 0}, {}), {0.8f, 0.5f, 0.05f}, Hex(0xE8483B));
    // The white band is a little taller and thicker than the red cloth, so it shows on both sides.
    b.Box(Place({0.42f, 2.1f, 0}, {}), {0.3f, 0.52f, 0.07f}, Hex(0xFFFFFF));
    b.Ellipsoid(engine::Translate({0, 2.45f, 0}), {0.1f, 0.1f, 0.1f}, Hex(0xFFC83D), 8, false);
}

constexpr PropDef kProps[] = {
    {"Fence", 0, FenceMesh},        {"Tree", 1.3f, TreeMesh},
    {"PineTree", 1.1f, PineMesh},   {"Palm", 1.0f, PalmMesh},
    {"Rock", 0.9f, RockMesh},       {"Bush", 0.9f, BushMesh},
    {"Flower", 0.35f, FlowerMesh},  {"Log", 0.9f, LogMesh},
    {"Shell", 0.25f, ShellMesh},    {"Starfish", 0, StarfishMesh},
    {"Snowman", 0.6f, SnowmanMesh}, {"IceRock", 0.8f, IceRockMesh},
    {"Stump", 0.6f, StumpMesh},     {"Mushroom", 0.45f, MushroomMesh},
    {"Bone", 0.4f, BoneMesh},       {"GoldenBone", 0.4f, GoldenBoneMesh},
    {"GiftBox", 0.45f, GiftMesh},   {"TreasureMound", 0.5f, MoundMesh},
    {"Hole", 0, HoleMesh},          {"Ball", 0.35f, BallMesh},
    {"Flag", 0.3f, FlagMesh},
};

// Matches the exact name, case included. The result points into the constant table, so it stays
// valid; an unknown name gives null.
const PropDef* FindProp(const std::string& name) {
    for (const PropDef& p : kProps)
        if (name == p.name) return &p;
    return nullptr;
}

// Never reset, so the makers are registered once for the process, however many worlds come and go.
bool g_built = false;

// Every mesh and texture is registered with a maker and built on its first lookup: a match shows
// a handful of coats and models, so start-up builds only those.
void BuildResources() {
    if (g_built) return;
    g_built = true;
    auto& store = engine::Resources::Instance();
    auto coat = [&](int id) {
        // The inner lambda copies id because it runs long after this call has returned.
        store.AddTextureMaker(AssetNames::CoatTextureName(id), [id] { return MakeCoat(id); });
    };
    // The range takes in numbers without an entry of their own in CoatFor, 4 to 10 and 35 to 40;
    // those get palette coats.
    for (int id = 1; id <= 40; ++id) coat(id);
    coat(101);
    for (const PropDef& p : kProps) {
        void (*build)(MeshBuilder&) = p.build;
        store.AddMeshMaker(p.name, [build] {
            auto m = std::make_shared<Mesh>();
            MeshBuilder b(*m);
            build(b);
            return m;
        });
    }
    for (int id = 1; id <= kDogModelCount; ++id) {
        const std::string base = AssetNames::DogModelName(id);
        // Whichever part is looked up first builds the model's whole set through DogMeshesFor.
        store.AddMeshMaker(base + "_body", [id] { return DogMeshesFor(id).body; });
        store.AddMeshMaker(base + "_leg", [id] { return DogMeshesFor(id).leg; });
        store.AddMeshMaker(base + "_head", [id] { return DogMeshesFor(id).head; });
        store.AddMeshMaker(base + "_ears", [id] { return DogMeshesFor(id).ears; });
    }
    // Hats and glasses share this helper: their builders have the same signature and choose the
    // shape by id.
    auto cosmetic = [&](const std::string& name, int id, void (*build)(int, MeshBuilder&)) {
        store.AddMeshMaker(name, [id, build] {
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

}  // namespace

// May run before any world exists; then only the resources are registered, and the world needs
// RegisterArtTemplates once it has been made.
void RegisterArt() {
    BuildResources();
    if (engine::World::HasCurrent()) RegisterArtTemplates(engine::World::Current());
}

void RegisterArtTemplates(engine::World& p_world) {
    BuildResources();
    for (int id = 1; id <= kDogModelCount; ++id)
        p_world.RegisterTemplate(
            {AssetNames::DogModelName(id), [id]() -> GameObject& { return BuildDogModel(id); }});
    for (int id = 1; id <= kHatModelCount; ++id)
        p_world.RegisterTemplate(
            {AssetNames::HatModelName(id), [id]() -> GameObject& { return BuildHatModel(id); }});
    for (int id = 1; id <= kGlassesModelCount; ++id)
        p_world.RegisterTemplate(
            {AssetNames::GlassesModelName(id), [id]() -> GameObject& { return BuildGlassesModel(id); }});
    // Props get a look-only template unless the arena code registered its own (with colliders).
    for (const PropDef& p : kProps) {
        std::string name = p.name;
        // Only a template that is already there is respected, so code that brings its own version
        // of a prop has to register it before this call.
        if (p_world.FindTemplate(name)) continue;
        p_world.RegisterTemplate({name, [name]() -> GameObject& {
                                      GameObject& go = GameObject::Create(name);
                                      AttachPropArt(go, name);
                                      return go;
                                  }});
    }
}

// Builds the tree root, body, then legs and head, with ears and the two cosmetic mounts under the
// head. Since everything hangs on the body, moving the body carries the rest along. An id out of
// range gives model 1, so the caller always gets a dog.
GameObject& BuildDogModel(int p_modelId) {
    BuildResources();
    if (p_modelId < 1 || p_modelId > kDogModelCount) p_modelId = 1;
    const DogShape& s = kDogs[p_modelId - 1];
    const DogMeshes& m = DogMeshesFor(p_modelId);
    GameObject& root = GameObject::Create(AssetNames::DogModelName(p_modelId));
    auto& animator = root.AddComponent<engine::Animator>();
    // Sets all three bools that DogPose reads, so a new dog starts in its rest pose.
    for (const char* b : {"isMoving", "isSmelling", "isDigging"}) animator.SetBool(b, false);
    auto& pose = root.AddComponent<DogPose>();

    // This height and hipY below have to agree with the leg length in BuildDogMeshes: 0.75 less
    // 0.45 leaves the 0.3 of bodyHeight added there. Changing one alone lifts the paws or sinks
    // them.
    float torsoY = s.legLen + s.bodyHeight * 0.75f;
    GameObject& body = Child(root, "body", {0, torsoY, 0});
    // Only the body casts a shadow, one for the whole dog. Its radius follows the larger measure:
    // the first model gets 0.6 from its length, the wide fifth one 0.576 from its width.
    Render(body, m.body, true, std::max(s.bodyWidth * 1.6f, s.bodyLen * 0.6f));
    float hipY = -s.bodyHeight * 0.45f;
    const Vec3 legs[4] = {{-s.bodyWidth * 0.55f, hipY, s.bodyLen * 0.3f},
                          {s.bodyWidth * 0.55f, hipY, s.bodyLen * 0.3f},
                          {-s.bodyWidth * 0.55f, hipY, -s.bodyLen * 0.32f},
                          {s.bodyWidth * 0.55f, hipY, -s.bodyLen * 0.32f}};
    static const char* kLegNames[4] = {"leg_fl", "leg_fr", "leg_bl", "leg_br"};
    for (int i = 0; i < 4; ++i) {
        GameObject& leg = Child(body, kLegNames[i], legs[i]);
        Render(leg, m.leg);
        pose.legs[i] = &leg.transform();
    }
    GameObject& head = Child(body, "head", {0, s.neck, s.bodyLen * 0.5f + s.headRad * 0.45f});
    Render(head, m.head);
    // The ears need no offset because their mesh is already built in head space.
    GameObject& ears = Child(head, "dog_ear");
    Render(ears, m.ears);
    // Scales cosmetics from the head they were made for to this one. For the first model k is 0.27
    // / 0.3 = 0.9, so a lens centre at 0.126 moves to 0.1134, exactly the eye at 0.42 * 0.27.
    float k = s.headRad / kCosmeticHeadRadius;
    // Slightly below the top of the head, so a hat sits on it without a gap.
    GameObject& hat = Child(head, "ROOT_HAT", {0, s.headRad * 0.88f, -s.headRad * 0.05f});
    hat.transform().SetLocalScale({k, k, k});
    // The eyes reach forward to 0.92 of the head radius, so a mount at 0.98 keeps the glasses in
    // front of them.
    GameObject& glasses = Child(head, "ROOT_GLASSES", {0, s.headRad * 0.18f, s.headRad * 0.98f});
    glasses.transform().SetLocalScale({k, k, k});
    pose.body = &body.transform();
    pose.head = &head.transform();
    // Taken after the parts have been placed; moving the body or head later without updating these
    // would be undone by the next Update.
    pose.bodyRest = body.transform().LocalPosition();
    pose.headRest = head.transform().LocalPosition();
    return root;
}

GameObject& BuildHatModel(int p_hatId) {
    BuildResources();
    GameObject& root = GameObject::Create(AssetNames::HatModelName(p_hatId));
    // An unknown id still returns a named object, only without a mesh, so the caller needs no
    // special case. The lookup builds the mesh on first use.
    if (p_hatId >= 1 && p_hatId <= kHatModelCount)
        Render(root, engine::Resources::Instance().FindMesh(AssetNames::HatModelName(p_hatId)));
    return root;
}

GameObject& BuildGlassesModel(int p_glassesId) {
    BuildResources();
    GameObject& root = GameObject::Create(AssetNames::GlassesModelName(p_glassesId));
    // Same rule as for hats: an id out of range gives an empty object.
    if (p_glassesId >= 1 && p_glassesId <= kGlassesModelCount)
        Render(root, engine::Resources::Instance().FindMesh(AssetNames::GlassesModelName(p_glassesId)));
    return root;
}

// Adds the look as a child named "art", so the object itself can keep its own components. An
// unknown name is logged and leaves the object unchanged; calling this twice adds a second child.
void AttachPropArt(GameObject& p_object, const std::string& p_propName) {
    BuildResources();
    const PropDef* def = FindProp(p_propName);
    if (!def) {
        engine::Log("Art: no prop art named '" + p_propName + "'");
        return;
    }
    GameObject& art = Child(p_object, "art");
    // Puts the art on the same layer as its owner, which a newly created object would not share by
    // itself.
    art.SetLayer(p_object.Layer());
    // A radius of 0 in the table means no shadow at all, as for flat props such as the hole.
    Render(art, engine::Resources::Instance().FindMesh(def->name), def->shadow > 0, def->shadow);
}

const std::vector<std::string>& PropNames() {
    // Filled on the first call in table order and kept for the life of the process, so callers may
    // hold on to the reference.
    static const std::vector<std::string> s_names = [] {
        std::vector<std::string> n;
        for (const PropDef& p : kProps) n.emplace_back(p.name);
        return n;
    }();
    return s_names;
}

}  // namespace Tarvo
