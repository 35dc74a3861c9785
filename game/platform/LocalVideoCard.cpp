/*
 * Plays a make-believe rewarded video: it draws its own textures from distance functions, builds a
 * canvas of them and moves them by elapsed time. Awake builds the card, Update advances the clock
 * and grants the reward, and Close only raises a flag that LateUpdate acts on. The phase goes from
 * Playing to Closed, either directly or by way of Rewarded, and Closed is final. Listener calls go
 * through the shared link, which also carries the pause flag. A failing card skips the building
 * and ends in its first Update.
 */
#include "game/platform/LocalVideoCard.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Resources.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// --- the card's art: white shapes with soft edges, tinted by the images that show them ---------

using Sdf = std::function<float(float, float)>;  // signed distance in texels, negative inside

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// An approximation: the sign and the outline are right, but distances shrink along the longer
// axis. With radii 70 and 38, a point 7 texels past the long end gives (1.1 - 1) * 38 = 3.8, so
// the soft edge is wider there.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
}
// Measures to a box shrunk by r, then takes r off again, which rounds the corners. The min term
// keeps the inside negative: at the centre of a 56 by 14 half-size box with r = 10, qx = -46 and
// qy = -4, giving -4 - 10 = -14, the distance to the nearest side.
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A line with round ends: t is the nearest point along a to b, clamped so that it stays on the
// segment. The two ends must differ, or the division is 0 / 0.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// Registers a maker under p_name (drawn on first use, so a run nobody watches draws nothing).
std::string Shape(const std::string& p_name, int p_w, int p_h, Sdf p_sdf) {
    // The name is the only key, so it must tell apart whatever changes the drawing; a second shape
    // under a name in use is ignored. The maker runs later, so it captures its data by value.
    engine::Resources& store = engine::Resources::Instance();
    if (store.HasTexture(p_name)) return p_name;
    store.AddTextureMaker(p_name, [p_w, p_h, sdf = std::move(p_sdf)] {
        auto tex = std::make_shared<engine::Texture>(p_w, p_h, Color{1, 1, 1, 0});
        for (int y = 0; y < p_h; ++y)
            for (int x = 0; x < p_w; ++x) {
                // Sampled at the texel's centre. Distance -0.5 gives full cover, 0 gives half and
                // 0.5 gives none, a soft edge one texel wide.
                const float cover = std::clamp(
                    0.5f - sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
                tex->SetPixel(x, y, Color{1, 1, 1, cover});
            }
        tex->m_repeat = false;
        tex->m_mipmaps = false;
        tex->MarkChanged();
        return tex;
    });
    return p_name;
}

// Textures are drawn at half the reference size, as the menus' own boxes are.
std::string Box(Vec2 p_size, float p_radius) {
    const int w = std::max(8, static_cast<int>(p_size.x / 2)),
              h = std::max(8, static_cast<int>(p_size.y / 2));
    const float r = std::min(p_radius / 2, std::min(w, h) / 2.0f);
    return Shape(
        "ad_box_" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(static_cast<int>(r)),
        w, h, [w, h, r](float x, float y) {
            // One texel less on each side leaves room for the soft edge, and the minimum of 8
            // texels above keeps these half sizes positive.
            return RoundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, r);
        });
}
std::string Ring(Vec2 p_size, float p_radius) {
    const int w = static_cast<int>(p_size.x / 2), h = static_cast<int>(p_size.y / 2);
    const float r = std::min(p_radius / 2, std::min(w, h) / 2.0f);
    // The name leaves out the radius, which holds while Button derives the radius from the size;
    // another radius at the same size would get the first ring's texture.
    return Shape("ad_ring_" + std::to_string(w) + "x" + std::to_string(h), w, h, [w, h, r](float x, float y) {
        // The absolute value turns the filled box into its outline, 2.5 texels to either side.
        // With the inset of 4, the ring ends 1.5 texels short of the texture's edge.
        return std::fabs(RoundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 4, h / 2.0f - 4, r)) - 2.5f;
    });
}

// A dog seen from the side, facing right: body, head, snout, a floppy ear, legs and a raised tail.
std::string Dog() {
    return Shape("ad_dog", 256, 192, [](float x, float y) {
        // The smallest of several distances is the distance to their union, so each min adds a
        // part to one silhouette. Rows count from the bottom: the legs sit at 42, the head at 128.
        float d = Ellipse(x, y, 112, 92, 70, 38);
        d = std::min(d, Circle(x, y, 184, 128, 36));
        d = std::min(d, RoundRect(x, y, 222, 116, 26, 17, 14));
        d = std::min(d, Ellipse(x, y, 168, 122, 13, 28));
        for (float legX : {66.0f, 92.0f, 134.0f, 158.0f})
            d = std::min(d, RoundRect(x, y, legX, 42, 9, 34, 8));
        d = std::min(d, Stroke(x, y, 48, 104, 20, 148, 8));
        return d;
    });
}
std::string Bone() {
    return Shape("ad_bone", 192, 96, [](float x, float y) {
        float d = RoundRect(x, y, 96, 48, 56, 14, 10);
        for (float cx : {40.0f, 152.0f})
            for (float cy : {34.0f, 62.0f}) d = std::min(d, Circle(x, y, cx, cy, 20));
        return d;
    });
}
std::string Disc() {
    return Shape("ad_disc", 128, 128, [](float x, float y) { return Circle(x, y, 64, 64, 62); });
}
std::string Cross() {
    return Shape("ad_cross", 128, 128, [](float x, float y) {
        return std::min(Stroke(x, y, 36, 36, 92, 92, 9), Stroke(x, y, 36, 92, 92, 36, 9));
    });
}

// --- layout helpers, reference pixels of the 1080 x 1920 screen -----------------------------------

GameObject& Node(const std::string& p_name, GameObject& p_parent) {
    GameObject& go = GameObject::Create(p_name);
    go.transform().SetParent(&p_parent.transform(), false);
    return go;
}
// Both anchors share one point, so p_size is the rect's whole size. Anchor y is 0 at the top and 1
// at the bottom, and positions grow downwards, unlike texture rows.
engine::UIRect& Place(GameObject& p_go, Vec2 p_anchor, Vec2 p_position, Vec2 p_size,
                      Vec2 p_pivot = {0.5f, 0.5f}) {
    auto& rect = p_go.AddComponent<engine::UIRect>();
    rect.m_anchorMin = rect.m_anchorMax = p_anchor;
    rect.m_pivot = p_pivot;
    rect.m_anchoredPosition = p_position;
    rect.m_sizeDelta = p_size;
    return rect;
}
engine::UIImage& Image(GameObject& p_go, const std::string& p_texture, Color p_color) {
    auto& image = p_go.AddComponent<engine::UIImage>();
    image.m_texture = p_texture;
    image.m_color = p_color;
    return image;
}
engine::UILabel& Text(GameObject& p_go, const std::string& p_text, float p_size, Color p_color) {
    auto& label = p_go.AddComponent<engine::UILabel>();
    label.m_text = p_text;
    label.m_fontSize = p_size;
    label.m_color = p_color;
    label.m_wrap = true;
    return label;
}

const Color kBackdrop = Color::FromHex(0x14283A);
const Color kSky = Color::FromHex(0x8FD3F4);
const Color kGrass = Color::FromHex(0x6DBE5A);
const Color kSun = Color::FromHex(0xFFD45C);
const Color kCoat = Color::FromHex(0x7A4E2D);
const Color kBoneColor = Color::FromHex(0xFFF8EC);
const Color kAccent = Color::FromHex(0xFFB627);
const Color kAccentInk = Color::FromHex(0x4A2800);
const Color kBarBack = Color::FromHex(0x2C4A63);

// Box() with a darker lip along its bottom (about 8 % of the height), so a button reads as
// pressable as the menus' pills do.
std::string LipBox(Vec2 p_size, float p_radius) {
    const int w = std::max(8, static_cast<int>(p_size.x / 2)),
              h = std::max(8, static_cast<int>(p_size.y / 2));
    const float r = std::min(p_radius / 2, std::min(w, h) / 2.0f);
    const std::string name = "ad_lipbox_" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                             std::to_string(static_cast<int>(r));
    engine::Resources& store = engine::Resources::Instance();
    if (store.HasTexture(name)) return name;
    store.AddTextureMaker(name, [w, h, r] {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        // For the 620 x 190 button the texture is 310 x 95 and the lip round(7.6) = 8 texels. The
        // outer box then spans rows 1 to 94 and the face rows 9 to 94, so they share a top edge
        // and the lip shows only below.
        const float lip = std::max(2.0f, std::round(fh * 0.08f));
        auto tex = std::make_shared<engine::Texture>(w, h, Color{1, 1, 1, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float cover = std::clamp(
                    0.5f - RoundRect(px, py, fw / 2, fh / 2, fw / 2 - 1, fh / 2 - 1, r), 0.0f, 1.0f);
                // Rows go bottom up: the face is the box raised by the lip.
                const float face = std::clamp(
                    0.5f - RoundRect(px, py, fw / 2, fh / 2 + lip / 2, fw / 2 - 1, fh / 2 - 1 - lip / 2, r),
                    0.0f, 1.0f);
                // The lip is 0.68 grey and the face white, so the image's tint colours both and
                // only darkens the lip. Cover comes from the outer box alone.
                const float shade = 0.68f + 0.32f * face;
                tex->SetPixel(x, y, Color{shade, shade, shade, cover});
            }
        tex->m_repeat = false;
        tex->m_mipmaps = false;
        tex->MarkChanged();
        return tex;
    });
    return name;
}

// A round-cornered button with a focus ring; the card's own small version of the menus' pills.
engine::UIButton& Button(GameObject& p_parent, const std::string& p_name, Vec2 p_anchor, Vec2 p_position,
                         Vec2 p_size, Color p_color) {
    GameObject& root = Node(p_name, p_parent);
    Place(root, p_anchor, p_position, p_size);
    const float radius = std::min(p_size.x, p_size.y) / 2;
    GameObject& face = Node("Face", root);
    face.AddComponent<engine::UIRect>().Stretch();
    auto& faceImage = Image(face, LipBox(p_size, radius), p_color);
    GameObject& focus = Node("Focus", root);
    Place(focus, {0.5f, 0.5f}, {0, 0}, p_size + Vec2{36, 36});
    // The ring's rect is 36 larger, 18 on each side, so its radius grows by 18 to stay concentric
    // with the button.
    Image(focus, Ring(p_size + Vec2{36, 36}, radius + 18), Color::White());
    focus.SetActive(false);
    auto& button = root.AddComponent<engine::UIButton>();
    button.m_face = &faceImage;
    button.m_focusMark = &focus;
    button.m_color = p_color;
    return button;
}

constexpr float kStageWidth = 920, kStageHeight = 820;

}  // namespace

// A negative length becomes 0, and a length of 0 earns the reward in the first Update that is not
// paused.
LocalVideoCard::LocalVideoCard(std::shared_ptr<LocalVideoLink> p_link, bool p_fail, float p_seconds)
    : _link(std::move(p_link)), _fail(p_fail), _seconds(std::max(0.0f, p_seconds)) {}

int LocalVideoCard::SecondsLeft() const {
    // The small offset stops rounding error from adding a second: 4.00005 left shows 4, where a
    // plain ceil would show 5. The max holds it at 0 while the clock runs on after the end.
    return std::max(0, static_cast<int>(std::ceil(_seconds - _elapsed - 1e-4f)));
}

// Repeated calls before LateUpdate merge into one request, and calls after the end do nothing.
void LocalVideoCard::Close() {
    if (_phase != Phase::Closed) _closeAsked = true;
}

void LocalVideoCard::Awake() {
    // Update compares against this count to notice a scene change. A failing card builds no
    // widgets, so its references stay empty.
    _scene = gameObject().world().SceneLoadCount();
    if (!_fail) Build();
}

void LocalVideoCard::Build() {
    GameObject& root = gameObject();
    auto& canvas = root.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 95;  // over every menu and popup, under the scene fade

    GameObject& backdrop = Node("VideoBackdrop", root);
    backdrop.AddComponent<engine::UIRect>().Stretch();
    Image(backdrop, "", kBackdrop);
    backdrop.AddComponent<engine::UIRaycastTarget>();

    GameObject& title = Node("VideoTitle", root);
    Place(title, {0.5f, 0}, {0, 250}, {900, 120});
    Text(title, LanguageManager::GetStringForKey(keys::kAdTitle), 76, Color::White());

    // The stage: sky, sun, a strip of grass, a bone at the far end and the dog running for it.
    GameObject& stage = Node("VideoStage", root);
    Place(stage, {0.5f, 0.5f}, {0, -60}, {kStageWidth, kStageHeight});
    _sky = &Image(stage, Box({kStageWidth, kStageHeight}, 72), kSky);
    GameObject& sun = Node("Sun", stage);
    _sun = &Place(sun, {1, 0}, {-170, 170}, {170, 170});
    Image(sun, Disc(), kSun);
    GameObject& grass = Node("Grass", stage);
    Place(grass, {0.5f, 1}, {0, -110}, {kStageWidth, 220});
    Image(grass, Box({kStageWidth, 220}, 72), kGrass);
    GameObject& shadow = Node("DogShadow", stage);
    _dogShadow = &Place(shadow, {0.5f, 1}, {0, -200}, {230, 44});
    Image(shadow, Disc(), Color{0, 0, 0, 0.22f});
    GameObject& bone = Node("Bone", stage);
    _bone = &Place(bone, {0.5f, 1}, {300, -228}, {150, 75});
    Image(bone, Bone(), kBoneColor);
    GameObject& dog = Node("Dog", stage);
    // The pivot is at the bottom centre, so the squash in Animate changes the dog's size without
    // lifting its feet.
    _dog = &Place(dog, {0.5f, 1}, {0, -200}, {300, 225}, {0.5f, 1});
    Image(dog, Dog(), kCoat);
    GameObject& eye = Node("Eye", dog);
    // Turns texel (192, 138), counted from the bottom of the 256 x 192 dog texture, into an anchor
    // counted from the top: (0.75, 0.28). The eye thus stays on the head while the dog is
    // squashed.
    Place(eye, {192.0f / 256, 1 - 138.0f / 192}, {0, 0}, {20, 20});
    Image(eye, Disc(), Color::FromHex(0x2A1A10));

    // The bar fills as the seconds go; the countdown says how many are left.
    GameObject& bar = Node("VideoProgress", root);
    Place(bar, {0.5f, 0.5f}, {0, 420}, {kStageWidth, 44});
    Image(bar, Box({kStageWidth, 44}, 22), kBarBack);
    GameObject& fill = Node("Fill", bar);
    auto& fillRect = fill.AddComponent<engine::UIRect>();
    // An inset of 6 on each side leaves 44 - 12 = 32 in height, as its texture expects. The right
    // anchor starts at 0, and Animate moves it to the progress.
    fillRect.Stretch(6);
    fillRect.m_anchorMax = {0, 1};
    _fill = &fillRect;
    Image(fill, Box({kStageWidth, 32}, 16), kAccent);

    GameObject& countdown = Node("VideoCountdown", root);
    Place(countdown, {0.5f, 0.5f}, {0, 530}, {kStageWidth, 110});
    m_countdown = &Text(countdown, "", 60, Color::White());

    // The click handlers hold a checked reference rather than a bare pointer, so a click that
    // comes after the card is gone finds null and does nothing.
    engine::Ref<LocalVideoCard> self = this;
    engine::UIButton& corner =
        Button(root, "VideoCloseCorner", {1, 0}, {-110, 160}, {130, 130}, Color{0, 0, 0, 0.45f});
    GameObject& cross = Node("Cross", corner.gameObject());
    Place(cross, {0.5f, 0.5f}, {0, 0}, {96, 96});
    Image(cross, Cross(), Color::White());
    corner.m_cancel = true;
    corner.m_onClick = [self] {
        if (LocalVideoCard* card = self.Get()) card->Close();
    };
    m_closeCorner = &corner;

    engine::UIButton& main = Button(root, "VideoCloseButton", {0.5f, 1}, {0, -230}, {620, 190}, kAccent);
    GameObject& label = Node("Label", main.gameObject());
    label.AddComponent<engine::UIRect>().Stretch(20);
    auto& text = Text(label, LanguageManager::GetStringForKey(keys::kButtonClose), 72, kAccentInk);
    text.m_wrap = false;
    text.m_shadow = false;
    main.m_defaultFocus = true;
    main.m_cancel = true;
    main.m_onClick = [self] {
        if (LocalVideoCard* card = self.Get()) card->Close();
    };
    // Hidden until Update grants the reward; until then the corner button is the one way to close
    // by hand.
    main.gameObject().SetActive(false);
    m_closeMain = &main;
    // Sets the first positions and the countdown text before any time passes; _shownSeconds starts
    // at -1, which no real count equals, so the text is filled in.
    Animate();
}

// Positions and scales follow from _elapsed alone, not from the previous frame, so an extra call
// at the same time changes nothing.
void LocalVideoCard::Animate() {
    const float t = _elapsed;
    // A zero length counts as finished, which also avoids dividing by zero.
    const float progress = _seconds > 0 ? std::clamp(t / _seconds, 0.0f, 1.0f) : 1.0f;
    if (engine::UIRect* fill = _fill.Get()) fill->m_anchorMax = {progress, 1};
    // The dog hops across to the bone and, once there, keeps hopping on the spot for joy.
    const float hop = std::fabs(std::sin(t * 5.5f));
    // Runs from -320 to 100. There the dog's right edge, 100 + 150 = 250, just passes the bone's
    // left edge at 300 - 75 = 225.
    const float x = -320 + 420 * progress;
    if (engine::UIRect* dog = _dog.Get()) {
        // With hop 0 the dog is on the ground at 324 x 207; with hop 1 it is 150 higher at its
        // plain 300 x 225.
        dog->m_anchoredPosition = {x, -200 - 150 * hop};
        // A little squash at the bottom of each hop.
        dog->m_sizeDelta = {300 * (1.0f + 0.08f * (1 - hop)), 225 * (1.0f - 0.08f * (1 - hop))};
    }
    if (engine::UIRect* shadow = _dogShadow.Get()) {
        shadow->m_anchoredPosition = {x, -200};
        // The shadow keeps to the ground and shrinks to 0.65 at the top of a hop.
        shadow->m_scale = 1.0f - 0.35f * hop;
    }
    // The bone lies on the grass, wobbling to catch the eye.
    if (engine::UIRect* bone = _bone.Get())
        bone->m_anchoredPosition = {300, -228 - 8 * std::fabs(std::sin(t * 2.5f))};
    if (engine::UIRect* sun = _sun.Get()) sun->m_scale = 1.0f + 0.06f * std::sin(t * 3.0f);
    if (engine::UILabel* label = m_countdown.Get()) {
        // The text is looked up again only when the whole second changes, not on each frame.
        if (_phase == Phase::Playing && SecondsLeft() != _shownSeconds) {
            _shownSeconds = SecondsLeft();
            label->m_text =
                LanguageManager::GetStringForKey(keys::kAdCountdown, std::to_string(_shownSeconds));
        } else if (_phase == Phase::Rewarded) {
            label->m_text = LanguageManager::GetStringForKey(keys::kAdRewarded);
        }
    }
}

void LocalVideoCard::Update() {
    if (_phase == Phase::Closed) return;
    if (_fail) {
        // Finishing first means the listener is called with the card already Closed, and the phase
        // check above keeps the failure from being reported twice.
        Finish();
        if (RewardedVideoListener* listener = _link->listener)
            listener->RewardedVideoAdShowFailedEvent("the local network is set to fail");
        return;
    }
    // The scene went (and the requester with it): close as an early close, before the new scene draws.
    if (gameObject().world().SceneLoadCount() != _scene) {
        // Only asks for the close, which this frame's LateUpdate carries out. Standing ahead of
        // the pause check, it works for a paused card too.
        _closeAsked = true;
        return;
    }
    // A pause freezes the clock and the animation, but LateUpdate does not look at it, so the
    // player can still close.
    if (_link->paused) return;
    // Unscaled time keeps the video running at its own pace when the game's time scale is changed.
    // The clock goes on after the reward, which keeps the dog hopping.
    _elapsed += engine::Time::UnscaledDeltaTime();
    if (_phase == Phase::Playing && _elapsed >= _seconds) {
        // Set before Animate, which then shows the reward text in this same frame, and before the
        // reports, so the reward is granted once.
        _phase = Phase::Rewarded;
        if (engine::UIButton* main = m_closeMain.Get()) main->gameObject().SetActive(true);
        Animate();
        if (RewardedVideoListener* listener = _link->listener) listener->RewardedVideoAdEndedEvent();
        // The listener is read from the link again because the call before may have changed or
        // cleared it.
        if (RewardedVideoListener* listener = _link->listener)
            listener->RewardedVideoAdRewardedEvent("DefaultRewardedVideo");
        return;
    }
    Animate();
}

// Runs after Update, so if the video reaches its end in the frame of a close request, the reward
// is reported before the close. The closed event is the same for early and rewarded closes; only
// an earlier reward event tells them apart.
void LocalVideoCard::LateUpdate() {
    if (!_closeAsked || _phase == Phase::Closed) return;
    Finish();
    if (RewardedVideoListener* listener = _link->listener) listener->RewardedVideoAdClosedEvent();
}

void LocalVideoCard::Finish() {
    // Closed turns later Update, LateUpdate and Close calls into no-ops. The callers still read
    // _link after this method, so the component has to outlive the Destroy call until they return.
    _phase = Phase::Closed;
    gameObject().SetActive(false);
    engine::Destroy(gameObject());
}

}  // namespace Tarvo
