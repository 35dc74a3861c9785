// Every text of every screen reads on what it is drawn on: the screens are built as the game
// builds them (the game scene with its menus, HUD and every screen template, the mini-game, the
// rewarded video's card), and each label is measured against the fill under it, in each colour
// that fill or that text can take (a button pressed, a switch on or off, the user's score row or
// an opponent's, the clock's last-seconds flash). The floor is 4.5:1 by relative luminance; a fill
// that lets the world through is judged over white snow and over black, whichever reads worse.
//
// The fill under a label is the last image drawn before it (draw order is the tree's, children
// over parents) whose rect holds the label's centre and that is more than half opaque: shadows,
// backdrops, focus rings and the see-through parts of a drawing are not what text sits on. Rects are laid out
// here on the reference screen whether their objects are shown yet or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Resources.h"
#include "engine/ui/Layout.h"
#include "game/hud/HudPulse.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/UIPlayer.h"
#include "game/menus/Consent.h"
#include "game/minigame/MinigameScene.h"
#include "game/platform/LocalVideoCard.h"
#include "game/presentation/Mute.h"
#include "game/presentation/Palette.h"
#include "game/progression/Game.h"
#include "tests/game/menus/SceneStartFixture.h"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;

constexpr float kFloor = 4.5f;

struct Box {
    float x = 0, y = 0, w = 1080, h = 1920;
    [[nodiscard]] bool Holds(float p_x, float p_y) const {
        return p_x >= x && p_y >= y && p_x <= x + w && p_y <= y + h;
    }
};

// A rect against its parent's, as the UI lays it out (the scale left aside).
Box Laid(const engine::UIRect& p_rect, const Box& p_parent) {
    const float x0 = p_parent.x + p_rect.m_anchorMin.x * p_parent.w;
    const float y0 = p_parent.y + p_rect.m_anchorMin.y * p_parent.h;
    const float x1 = p_parent.x + p_rect.m_anchorMax.x * p_parent.w;
    const float y1 = p_parent.y + p_rect.m_anchorMax.y * p_parent.h;
    const float w = x1 - x0 + p_rect.m_sizeDelta.x, h = y1 - y0 + p_rect.m_sizeDelta.y;
    const float px = x0 + (x1 - x0) * p_rect.m_pivot.x + p_rect.m_anchoredPosition.x;
    const float py = y0 + (y1 - y0) * p_rect.m_pivot.y + p_rect.m_anchoredPosition.y;
    return {px - p_rect.m_pivot.x * w, py - p_rect.m_pivot.y * h, w, h};
}

std::string Hex(Color p_c) {
    char text[8];
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(p_c.r), byte(p_c.g), byte(p_c.b));
    return text;
}

std::string PathOf(const GameObject& p_go) {
    std::string path = p_go.Name();
    for (const engine::Transform* t = p_go.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

class ContrastTest : public SceneStartFixture {
protected:
    struct Drawn {
        const engine::UIImage* image;
        Box box;
    };
    struct Pair {
        Color ink, fill;
    };

    // Every screen the game builds, in this world.
    void BuildEveryScreen() {
        std::vector<std::string> names;
        world->TemplateNames(names);
        for (const std::string& name : names) {
            GameObject& go = world->Instantiate(name);
            // Only what has a face to read is kept: models and props go again.
            if (!go.GetComponent<engine::UIRect>() && !go.GetComponent<engine::UICanvas>())
                engine::Destroy(go);
        }
        GameObject& card = GameObject::Create("RewardedVideo");
        card.AddComponent<LocalVideoCard>(std::make_shared<LocalVideoLink>(), false, 5.0f);
        backend->Step(1);
        // A screen laid out by rules places its rects when it first shows; the hidden ones are
        // laid out here, on the reference screen the walk measures on.
        for (const auto& object : world->Objects())
            if (auto* root = object->GetComponent<engine::UILayoutRoot>()) root->Apply(1080, 1920);
    }

    // Checks every label of every canvas in the world.
    void CheckEveryLabel(const std::string& p_where) {
        std::vector<engine::UIButton*> buttons;
        world->FindComponents<engine::UIButton>(buttons);
        for (const auto& object : world->Objects())
            if (auto* button = object->GetComponent<engine::UIButton>())
                if (const GameObject* mark = button->m_focusMark.Get()) _focusMarks.insert(mark);
        for (const auto& object : world->Objects())
            if (!object->transform().Parent()) {
                std::vector<Drawn> drawn;
                Walk(*object, Box{}, drawn, p_where);
            }
    }

    void Walk(const GameObject& p_go, Box p_parent, std::vector<Drawn>& p_drawn, const std::string& p_where) {
        // A hidden page of a laid-out window takes its place only when it shows: its rects are
        // not laid out yet, so it is measured when it is shown (ShowPage).
        if (!p_go.ActiveSelf() && p_go.GetComponent<engine::UILayout>() &&
            !p_go.GetComponent<engine::UILayoutRoot>())
            return;
        // A canvas is a screen of its own: laid out on the whole screen, drawn over the world.
        if (p_go.GetComponent<engine::UICanvas>() && !p_drawn.empty()) {
            std::vector<Drawn> own;
            Walk(p_go, Box{}, own, p_where);
            return;
        }
        if (p_go.GetComponent<engine::UICanvas>()) p_parent = Box{};
        const auto* rect = p_go.GetComponent<engine::UIRect>();
        const Box box = rect ? Laid(*rect, p_parent) : p_parent;
        if (const auto* image = p_go.GetComponent<engine::UIImage>()) p_drawn.push_back({image, box});
        if (const auto* label = p_go.GetComponent<engine::UILabel>()) Check(*label, box, p_drawn, p_where);
        for (const engine::Transform* child : p_go.transform().Children())
            Walk(child->gameObject(), box, p_drawn, p_where);
    }

    // Shows the page p_page of a laid-out window in place of the one shown, lays the window out
    // again and measures every label.
    void ShowPage(const std::string& p_page, const std::string& p_hidden, const std::string& p_where) {
        GameObject* page = world->Find(p_page);
        GameObject* hidden = world->Find(p_hidden);
        ASSERT_TRUE(page && hidden) << p_page << ", " << p_hidden;
        page->SetActive(true);
        hidden->SetActive(false);
        for (const engine::Transform* t = &page->transform(); t; t = t->Parent())
            if (auto* root = t->gameObject().GetComponent<engine::UILayoutRoot>()) root->Apply(1080, 1920);
        CheckEveryLabel(p_where);
        page->SetActive(false);
        hidden->SetActive(true);
    }

    // Whether p_image shows whenever p_label does: every hidden object over the image is one the
    // label is under too (the layers a screen switches between are never up together).
    static bool ShownWith(const engine::UIImage& p_image, const engine::UILabel& p_label) {
        for (const engine::Transform* t = &p_image.transform(); t; t = t->Parent()) {
            if (t->gameObject().ActiveSelf()) continue;
            bool shared = false;
            for (const engine::Transform* u = &p_label.transform(); u && !shared; u = u->Parent())
                shared = u == t;
            if (!shared) return false;
        }
        return true;
    }

    // How opaque an image is at a point of its rect: its colour's alpha times its texture's there
    // (a sliced texture's stretched middle column stands for all of its middle).
    static float OpacityAt(const engine::UIImage& p_image, const Box& p_box, float p_x, float p_y) {
        float alpha = p_image.m_color.a;
        if (p_image.m_texture.empty()) return alpha;
        const std::shared_ptr<engine::Texture> texture =
            engine::Resources::Instance().FindTexture(p_image.m_texture);
        if (!texture || !texture->HoldsPixels() || p_box.w <= 0 || p_box.h <= 0) return alpha;
        const float u = std::clamp((p_x - p_box.x) / p_box.w, 0.0f, 1.0f);
        const float v = std::clamp((p_y - p_box.y) / p_box.h, 0.0f, 1.0f);
        const bool sliced = texture->m_sliceLeft > 0 || texture->m_sliceRight > 0;
        const int x =
            sliced ? texture->m_sliceLeft : static_cast<int>(u * static_cast<float>(texture->Width() - 1));
        // Rows go bottom up.
        const int y = static_cast<int>((1 - v) * static_cast<float>(texture->Height() - 1));
        return alpha * texture->GetPixel(x, y).a;
    }

    const engine::UIImage* FillUnder(const engine::UILabel& p_label, const Box& p_box,
                                     const std::vector<Drawn>& p_drawn) const {
        const float cx = p_box.x + p_box.w * 0.5f, cy = p_box.y + p_box.h * 0.5f;
        for (auto it = p_drawn.rbegin(); it != p_drawn.rend(); ++it) {
            if (_focusMarks.count(&it->image->gameObject()) || !it->box.Holds(cx, cy)) continue;
            if (OpacityAt(*it->image, it->box, cx, cy) > 0.5f && ShownWith(*it->image, p_label))
                return it->image;
        }
        return nullptr;
    }

    // Each colour the fill can take while the label is on it.
    std::vector<Color> FillColours(const engine::UIImage& p_fill) const {
        std::vector<Color> colours{p_fill.m_color};
        for (const auto& object : world->Objects()) {
            const auto* button = object->GetComponent<engine::UIButton>();
            if (!button || button->m_face.Get() != &p_fill) continue;
            // The face's colour at rest is what it was built with (the button reads it on waking).
            const Color rest = p_fill.m_color;
            colours.push_back({rest.r * 0.85f, rest.g * 0.85f, rest.b * 0.85f, rest.a});  // pressed
            if (const auto* mute = object->GetComponent<Mute>()) {
                colours.push_back(mute->m_on.color);
                colours.push_back(mute->m_off.color);
            }
            if (const auto* motion = object->GetComponent<MotionSwitch>()) {
                colours.push_back(motion->m_on.color);
                colours.push_back(motion->m_off.color);
            }
            if (const auto* consent = object->GetComponent<SlideSwitch>()) {
                colours.push_back(consent->m_onColor);
                colours.push_back(consent->m_offColor);
            }
        }
        return colours;
    }

    std::vector<Pair> Pairs(const engine::UILabel& p_label, const engine::UIImage& p_fill) const {
        std::vector<Pair> pairs;
        // A name tag is painted by its dog's colour, ink and plate together: every skin's, and
        // colours a skin's data could give (the greys and mid tones that read worst).
        for (const engine::Transform* t = &p_label.transform(); t; t = t->Parent())
            if (const auto* tag = t->gameObject().GetComponent<UIPlayer>()) {
                if (tag->m_name.Get() != &p_label || tag->m_plate.Get() != &p_fill) break;
                std::vector<Color> dogs{Color::FromHex(0x767676),
                                        Color::FromHex(0x9AA5B1),
                                        Color::FromHex(0x5B6C8F),
                                        Color::FromHex(0xFF0000),
                                        Color::FromHex(0x0000FF),
                                        Color{0, 0, 0, 1},
                                        Color::White()};
                for (const SkinSetting& skin : Game::Data().m_skins) dogs.push_back(skin.m_color);
                for (Color dog : dogs) {
                    const UIPlayer::TagColours colours = UIPlayer::ColoursFor(dog);
                    pairs.push_back({colours.ink, colours.plate});
                }
                return pairs;
            }
        // A score row is painted as a whole, by whose dog it shows.
        for (const auto& object : world->Objects())
            if (const auto* row = object->GetComponent<ScoreDisplay>();
                row && (row->m_name.Get() == &p_label || row->m_score.Get() == &p_label))
                return {{ScoreDisplay::kUserText, ScoreDisplay::kUserBackground},
                        {ScoreDisplay::kOpponentText, ScoreDisplay::kOpponentBackground}};
        std::vector<Color> inks{p_label.m_color};
        for (const auto& object : world->Objects())
            if (const auto* pulse = object->GetComponent<HudPulse>();
                pulse && pulse->m_label.Get() == &p_label && pulse->m_flash)
                inks.push_back(pulse->m_flashColor);
        for (Color fill : FillColours(p_fill))
            for (Color ink : inks) pairs.push_back({ink, fill});
        return pairs;
    }

    void Check(const engine::UILabel& p_label, const Box& p_box, const std::vector<Drawn>& p_drawn,
               const std::string& p_where) {
        const GameObject& go = p_label.gameObject();
        const engine::UIImage* fill = FillUnder(p_label, p_box, p_drawn);
        if (!fill) {
            // Text straight on the world keeps a shadow dark enough for white on snow.
            if (!p_label.m_shadow || p_label.m_shadowColor.a < 0.3f)
                failures.push_back(p_where + " " + PathOf(go) + ": on the world without a shadow");
            return;
        }
        measured.insert(PathOf(go));
        for (const Pair& pair : Pairs(p_label, *fill)) {
            for (Color world : {Color::White(), Color{0, 0, 0, 1}}) {
                const Color fillSeen = Palette::Over(pair.fill, world);
                const Color inkSeen = Palette::Over(pair.ink, fillSeen);
                const float ratio = Palette::Contrast(inkSeen, fillSeen);
                if (ratio < kFloor) {
                    failures.push_back(p_where + " " + PathOf(go) + ": " + Hex(inkSeen) + " on " +
                                       Hex(fillSeen) + " (" + PathOf(fill->gameObject()) + ") is " +
                                       std::to_string(ratio));
                    break;
                }
            }
        }
        const std::string& name = go.Name();
        if (go.transform().Parent() &&
            go.transform().Parent()->gameObject().GetComponent<engine::UIButton>() && name.size() >= 5 &&
            name.compare(name.size() - 5, 5, "Label") == 0)
            buttonLabels.push_back({PathOf(go), fill->gameObject().Name(), PathOf(fill->gameObject())});
    }

    std::set<const GameObject*> _focusMarks;
    std::vector<std::string> failures;
    struct ButtonLabel {
        std::string label, fillName, fillPath;
    };
    std::vector<ButtonLabel> buttonLabels;
    std::set<std::string> measured;  // the labels measured on a fill, by path
};

TEST(ContrastRatio, MeasuresAsRelativeLuminanceDoes) {
    const struct {
        Color a, b;
        float ratio;
    } cases[] = {
        {Color::White(), {0, 0, 0, 1}, 21.0f},
        {Color::White(), Color::White(), 1.0f},
        {Color::FromHex(0x767676), Color::White(), 4.54f},  // the darkest grey that passes on white
        {Color::FromHex(0x777777), Color::White(), 4.48f},  // one step lighter does not
        {Color::FromHex(0x3FA45B), Color::White(), 3.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.a) + " on " + Hex(c.b));
        EXPECT_NEAR(Palette::Contrast(c.a, c.b), c.ratio, 0.01f);
        EXPECT_NEAR(Palette::Contrast(c.b, c.a), c.ratio, 0.01f);
    }
    EXPECT_EQ(Palette::Over({1, 1, 1, 0.5f}, {0, 0, 0, 1}).r, 0.5f);
}

TEST_F(ContrastTest, EveryLabelReadsOnItsFillOnEveryScreen) {
    UserData user;
    user.m_gameCount = 4;
    Launch(user, {});
    BuildEveryScreen();
    CheckEveryLabel(world->ActiveSceneName());
    ShowPage("ReviewRate", "ReviewLike", world->ActiveSceneName());
    ShowPage("ClaimButton", "WatchButton", world->ActiveSceneName());

    const int loads = world->SceneLoadCount();
    SceneSystem::Load(kMinigameScene);
    AwaitReload(loads);
    ASSERT_EQ(world->ActiveSceneName(), kMinigameScene);
    CheckEveryLabel(kMinigameScene);

    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    // The walk reached every kind of screen, each on its own fill: a label of each, by its path.
    const char* reached[] = {
        "Settings/PopupFrame/Panel/Body/Rows/Row/Switch_Music/Label",
        "ConsentFlow/ConsentIntro/PanelFrame/Panel/ConsentPlayButton/Label",
        "ConsentFlow/ConsentSettings/PanelFrame/Panel/ConsentAdsRow/Label",
        "MatchHud/HudPlayers/BoardLayout/ScoreBoard/ScoreRow0/Pill/Name",
        "MatchHud/HudGame/ClockLayout/ClockBar/ClockRoom/Clock/Pill/ClockTime",
        "MatchHud/HudPlayers/NameTags/NameTag0/Name",
        "PauseCanvas/PauseOverlay/PauseLayout/PausePanel/PauseTitle",
        "Menu/Home/HomeMenu/HomeSafeArea/AdminPanel/AdminButtons/AdminRow1/AdminReset/Label",
        "Menu/Versus/VersusTitle",
        "RewardedVideo/VideoCloseButton/Label",
        "GameOver/PopupFrame/Panel/Body/LevelLine/Gained",
        "Gift/Panel/GiftLayout/ClaimWrap/ClaimButton/Label",
        "Review/PanelFrame/Panel/ReviewRate/Body",
        "MinigameCanvas/MinigameSafeArea/TopBar/Left/MinigameClock/Text",
    };
    for (const char* path : reached) EXPECT_EQ(measured.count(path), 1u) << path;
    // A button's words always sit on its own face, never on what lies behind the button.
    for (const ButtonLabel& b : buttonLabels)
        EXPECT_EQ(b.fillName, "Face") << b.label << " sits on " << b.fillPath;
}

}  // namespace
}  // namespace Tarvo
