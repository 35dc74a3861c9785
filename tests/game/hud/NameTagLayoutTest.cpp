// The name tags stay readable wherever the dogs run: inside the screen, off each other, never under
// the score board or the clock, and the user's own tag where its dog is unless it has to move.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UI.h"
#include "game/dog/FollowCamera.h"
#include "game/hud/HudArt.h"
#include "game/hud/MatchHud.h"
#include "game/hud/NameTagLayout.h"
#include "game/hud/UIPlayer.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

std::string Show(const TagBox& p_b) {
    return "[" + std::to_string(p_b.x) + ", " + std::to_string(p_b.y) + " " + std::to_string(p_b.w) + "x" +
           std::to_string(p_b.h) + "]";
}

bool Inside(const TagBox& p_box, const TagBox& p_bounds) {
    return p_box.x >= p_bounds.x - 0.01f && p_box.y >= p_bounds.y - 0.01f &&
           p_box.x + p_box.w <= p_bounds.x + p_bounds.w + 0.01f &&
           p_box.y + p_box.h <= p_bounds.y + p_bounds.h + 0.01f;
}

float FootDistance(const TagBox& p_a, const TagBox& p_b) {
    return std::hypot(p_a.FootX() - p_b.FootX(), p_a.FootY() - p_b.FootY());
}

// Every tag that shows is inside, clear of the board and of the tags before it, and stands within
// reach of its dog; a tag with no such spot hides instead of drifting off.
TEST(SpreadTags, EachTagShowsNearItsDogClearOfTheBoardAndTheOthersOrHides) {
    const TagBox bounds{0, 0, 1080, 1920};
    const TagBox board{28, 28, 376, 540};
    const TagRules rules;
    auto at = [](float p_x, float p_y) { return TagBox{p_x, p_y, 360, 64}; };
    const struct Case {
        const char* what;
        std::vector<TagBox> tags;
        std::vector<bool> shown;
    } cases[] = {
        {"three on one spot", {at(360, 900), at(360, 900), at(360, 900)}, {true, true, true}},
        {"the first just below the board", {at(40, 540), at(500, 900)}, {true, true}},
        {"all deep under the board", {at(40, 100), at(60, 120), at(30, 300)}, {false, false, false}},
        {"off every edge",
         {at(-300, 900), at(900, 900), at(360, -100), at(360, 1900)},
         {false, false, true, true}},
        {"a row overlapping by half",
         {at(300, 1000), at(480, 1000), at(660, 1000), at(820, 1000)},
         {true, true, true, true}},
        {"five on one spot in a corner",
         {at(700, 1850), at(700, 1850), at(700, 1850), at(700, 1850), at(700, 1850)},
         {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TagSpot> spots(c.tags.size());
        SpreadTags(c.tags, spots, bounds, std::span<const TagBox>(&board, 1));
        for (size_t i = 0; i < spots.size(); ++i) {
            SCOPED_TRACE(i);
            const TagBox& box = spots[i].box;
            ASSERT_EQ(spots[i].Shown(), c.shown[i]) << Show(box);
            if (!spots[i].Shown()) continue;
            EXPECT_TRUE(Inside(box, bounds)) << Show(box);
            EXPECT_FALSE(box.Overlaps(board)) << Show(box);
            EXPECT_LE(FootDistance(box, c.tags[i]), rules.reach + 0.01f) << Show(box);
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(spots[j].Shown() && box.Overlaps(spots[j].box)) << Show(box) << j;
        }
    }
}

// A tag in the open stays put; one that must move goes the shortest way, keeping the gap off a tag
// and the wider clearance off the board; one with room only for a smaller tag shrinks.
TEST(SpreadTags, ATagMovesOnlyAsFarAsItMust) {
    const TagBox bounds{0, 0, 1080, 1920};
    const TagBox board{28, 28, 376, 540};
    const TagRules rules;
    const struct Case {
        const char* what;
        TagBox first, second;
        TagBox want;  // where the second ends
        float scale;
    } cases[] = {
        {"apart", {100, 1000, 360, 64}, {600, 1000, 360, 64}, {600, 1000, 360, 64}, 1},
        {"just under another", {360, 1000, 360, 64}, {360, 1040, 360, 64}, {360, 1070, 360, 64}, 1},
        {"just over another", {360, 1000, 360, 64}, {360, 960, 360, 64}, {360, 930, 360, 64}, 1},
        {"low on the board's right", {700, 1000, 360, 64}, {300, 540, 360, 64}, {300, 592, 360, 64}, 1},
        {"past the right edge", {100, 1000, 360, 64}, {800, 1500, 360, 64}, {720, 1500, 360, 64}, 1},
        // The first sits right over the second's spot, with the board's clearance just above and
        // the screen's bottom edge just below: only a smaller tag fits beside its dog.
        {"in a slot too thin for it",
         {200, 1856, 360, 64},
         {200, 1800, 360, 64},
         {254, 1805.2f, 252, 44.8f},
         0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<TagBox, 2> tags{c.first, c.second};
        std::array<TagSpot, 2> spots{};
        const TagBox wall{0, 1400, 1080, 381};  // only in the slot case: a wall down to 1805
        const std::array<TagBox, 2> keepOut{board, wall};
        const bool slot = c.scale < 1;
        SpreadTags(tags, spots, bounds, std::span<const TagBox>(keepOut.data(), slot ? 2 : 1), {}, rules);
        EXPECT_FLOAT_EQ(spots[0].box.x, c.first.x) << "the first is in the open";
        EXPECT_FLOAT_EQ(spots[0].box.y, c.first.y);
        EXPECT_FLOAT_EQ(spots[1].scale, c.scale);
        EXPECT_NEAR(spots[1].box.x, c.want.x, 0.01f) << Show(spots[1].box);
        EXPECT_NEAR(spots[1].box.y, c.want.y, 0.01f) << Show(spots[1].box);
        EXPECT_NEAR(spots[1].box.w, c.want.w, 0.01f) << Show(spots[1].box);
    }
}

// Tags placed by an earlier pass (the user's) are kept off by the gap; the pause card, given as a
// keep-out, hides a tag it covers rather than pushing it away from its dog.
TEST(SpreadTags, APlacedTagIsKeptOffAndACoveringCardHidesTags) {
    const TagBox bounds{0, 0, 1080, 1920};
    const TagBox user{360, 1000, 360, 64};
    const TagBox card{100, 700, 880, 700};
    std::array<TagBox, 2> tags{TagBox{360, 1010, 360, 64}, TagBox{360, 1600, 360, 64}};
    std::array<TagSpot, 2> spots{};
    SpreadTags(tags, spots, bounds, {}, std::span<const TagBox>(&user, 1));
    EXPECT_NEAR(spots[0].box.y, 1070, 0.01f) << Show(spots[0].box);
    EXPECT_NEAR(spots[1].box.y, 1600, 0.01f) << Show(spots[1].box);
    SpreadTags(tags, spots, bounds, std::span<const TagBox>(&card, 1), std::span<const TagBox>(&user, 1));
    EXPECT_FALSE(spots[0].Shown()) << Show(spots[0].box);
    EXPECT_TRUE(spots[1].Shown()) << Show(spots[1].box);
}

// In a match: the dogs put at points of the screen, the tags read where the HUD lays them out.
class NameTagPlacementTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        GameData d = BuiltInGameData();
        for (auto& level : d.m_levels) level.m_opponentNumber = 2;
        Game::SetData(d);
        Game::User().m_gameCount = 2;
        Game::m_forceStartGame = true;
        RegisterGameContent(*world);
        RegisterHudArt();
        world->LoadSceneNow("SceneGame");
        BuildMatchHud(*world);
        backend->Step(1);
        Seconds(2.5f);  // the rows show their dogs
        // The camera holds still, so a point of the screen is a point of the ground.
        FollowCamera::Instance()->SetEnabled(false);
    }

    // Puts the dog on the ground under a point of the screen (fractions, y down) of p_w x p_h.
    void PutAt(Player& p_dog, engine::Vec2 p_screen, int p_w = 1080, int p_h = 1920) {
        engine::Camera* camera = engine::Camera::Main(*world);
        ASSERT_NE(camera, nullptr);
        const engine::Ray ray = camera->ScreenPointToRay(
            {p_screen.x * static_cast<float>(p_w), (1 - p_screen.y) * static_cast<float>(p_h)}, p_w, p_h);
        ASSERT_LT(ray.direction.y, 0.0f);
        const float t = -ray.origin.y / ray.direction.y;
        p_dog.transform().SetPosition(ray.origin + ray.direction * t);
    }

    static TagBox Rect(const engine::GameObject& p_go) {
        const engine::UIRectPx& r = p_go.GetComponent<engine::UIRect>()->ScreenRect();
        return {r.x, r.y, r.width, r.height};
    }

    static bool Hidden(const engine::GameObject& p_tag) {
        const auto* group = p_tag.GetComponent<engine::UIGroup>();
        return group && group->m_alpha <= 0;
    }
};

// A table of dog layouts on a portrait phone and a landscape window. Each tag either shows by its
// dog (its foot within the layout's reach of the point over the dog), inside the screen, off the
// board, the clock and the other tags, or hides; a dog off the screen has its tag hidden, a dog in
// the open its tag shown.
TEST_F(NameTagPlacementTest, EachTagShowsByItsDogApartAndOffTheBoardOrHides) {
    enum Want { kShown, kHidden, kEither };
    const struct Case {
        const char* what;
        int w, h;
        std::array<engine::Vec2, 3> dogs;  // the user's, then the two opponents', screen fractions
        std::array<Want, 3> want;
    } cases[] = {
        {"all on one spot",
         1080,
         1920,
         {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
         {kShown, kShown, kShown}},
        {"clustered",
         1080,
         1920,
         {{{0.5f, 0.55f}, {0.55f, 0.56f}, {0.46f, 0.54f}}},
         {kShown, kShown, kShown}},
        {"a rival just below the board",
         1080,
         1920,
         {{{0.5f, 0.6f}, {0.2f, 0.34f}, {0.8f, 0.8f}}},
         {kShown, kShown, kShown}},
        {"the user under the board",
         1080,
         1920,
         {{{0.15f, 0.12f}, {0.2f, 0.14f}, {0.5f, 0.5f}}},
         {kEither, kEither, kShown}},
        {"all under the board",
         1080,
         1920,
         {{{0.1f, 0.1f}, {0.2f, 0.15f}, {0.25f, 0.2f}}},
         {kEither, kEither, kEither}},
        {"under the clock",
         1080,
         1920,
         {{{0.5f, 0.4f}, {0.69f, 0.07f}, {0.7f, 0.08f}}},
         {kShown, kEither, kEither}},
        {"a rival off the right edge",
         1080,
         1920,
         {{{0.5f, 0.5f}, {1.4f, 0.5f}, {0.3f, 0.7f}}},
         {kShown, kHidden, kShown}},
        // Its feet out of sight while the point over it is still on the screen.
        {"a rival just below the bottom edge",
         1080,
         1920,
         {{{0.5f, 0.5f}, {0.5f, 1.03f}, {0.3f, 0.7f}}},
         {kShown, kHidden, kShown}},
        {"one off the left edge",
         1080,
         1920,
         {{{0.5f, 0.6f}, {-0.3f, 0.6f}, {0.02f, 0.62f}}},
         {kShown, kHidden, kEither}},
        {"spread over the field",
         1080,
         1920,
         {{{0.5f, 0.55f}, {0.2f, 0.8f}, {0.8f, 0.35f}}},
         {kShown, kShown, kShown}},
        {"landscape, clustered",
         1688,
         780,
         {{{0.5f, 0.55f}, {0.53f, 0.5f}, {0.47f, 0.6f}}},
         {kShown, kShown, kShown}},
        {"landscape, one by the clock",
         1688,
         780,
         {{{0.5f, 0.6f}, {0.47f, 0.12f}, {0.8f, 0.5f}}},
         {kShown, kEither, kShown}},
        {"landscape, one off screen",
         1688,
         780,
         {{{0.5f, 0.6f}, {0.5f, -0.15f}, {0.1f, 0.8f}}},
         {kShown, kHidden, kShown}},
    };
    const float reach = world->FindComponent<NameTagLayout>()->m_rules.reach;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Device::SetScreenSize(c.w, c.h);
        std::vector<Player*> dogs = {GameController::UserPlayer(), (*GameController::Opponents())[0].Get(),
                                     (*GameController::Opponents())[1].Get()};
        engine::UIDrawList list;
        // Twice: the board's rect the tags keep off is the one laid out the frame before.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < dogs.size(); ++i) PutAt(*dogs[i], c.dogs[i], c.w, c.h);
            backend->Step(1);
            engine::BuildUIDrawList(*world, c.w, c.h, list);
        }
        std::vector<TagBox> keepOut;
        for (const char* name : {"ScoreRow0", "ScoreRow1", "ScoreRow2", "Clock"}) {
            engine::GameObject* go = world->Find(name);
            ASSERT_NE(go, nullptr) << name;
            keepOut.push_back(Rect(*go));
        }
        const float canvasScale =
            world->Find("MatchHud")->GetComponent<engine::UICanvas>()->ScaleFor(c.w, c.h);
        std::vector<TagBox> shown;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            engine::GameObject* go = world->Find("NameTag" + std::to_string(i));
            ASSERT_NE(go, nullptr);
            auto* tag = go->GetComponent<UIPlayer>();
            if (c.want[i] == kHidden) {
                // The arena's fence may have held the dog in view: then the case tests nothing.
                const engine::Vec3 feet = engine::Camera::Main(*world)->WorldToScreenPoint(
                    dogs[static_cast<size_t>(i)]->transform().Position(), c.w, c.h);
                ASSERT_FALSE(feet.x >= 0 && feet.x <= static_cast<float>(c.w) && feet.y >= 0 &&
                             feet.y <= static_cast<float>(c.h))
                    << "the dog is in view at " << feet.x << ", " << feet.y;
            }
            engine::Vec2 wanted;
            const bool pointed = tag->Wanted(wanted);
            if (c.want[i] != kEither)
                EXPECT_EQ(Hidden(*go), c.want[i] == kHidden)
                    << wanted.x << ", " << wanted.y << " " << Show(Rect(*go));
            if (Hidden(*go)) continue;
            ASSERT_TRUE(pointed);
            const engine::UIRect& rect = *go->GetComponent<engine::UIRect>();
            const engine::Vec2 foot = rect.m_anchoredPosition;
            EXPECT_LE(std::hypot(foot.x - wanted.x, foot.y - wanted.y), reach + 0.01f)
                << "the tag strays from its dog";
            TagBox box = Rect(*go);
            if (tag->m_iconCrown->gameObject().ActiveSelf()) {
                const float rise = NameTagLayout::kCrownRise * canvasScale * rect.m_scale;
                box.y -= rise;
                box.h += rise;
            }
            EXPECT_TRUE(Inside(box, {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)})) << Show(box);
            for (const TagBox& k : keepOut) EXPECT_FALSE(box.Overlaps(k)) << Show(box) << " on " << Show(k);
            for (const TagBox& other : shown)
                EXPECT_FALSE(box.Overlaps(other)) << Show(box) << " on " << Show(other);
            shown.push_back(box);
        }
    }
    engine::Device::SetScreenSize(0, 0);
}

// The start call and the pause card stay at their usual place while the user's tag is elsewhere,
// and go above or below the tag once it would be under them. Cases run in order through one
// showing of each sign.
TEST_F(NameTagPlacementTest, TheStartCallAndThePauseCardKeepOffTheUsersTag) {
    const struct Case {
        const char* sign;  // the sign's rect
        float dog;         // the user's dog, fraction of the screen down
        bool usualPlace;   // the sign is where it goes when nothing is in its way
    } cases[] = {
        {"StartCall", 0.85f, true},
        {"StartCall", 0.62f, false},
        {"PausePanel", 0.4f, true},
        {"PausePanel", 0.9f, false},
    };
    bool paused = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sign) + " over a dog at " + std::to_string(c.dog));
        const bool pause = std::string(c.sign) == "PausePanel";
        if (pause && !paused) {
            Seconds(2);
            ASSERT_EQ(GameController::State(), GameState::Started);
        } else if (!pause) {
            ASSERT_EQ(GameController::State(), GameState::Starting);
        }
        engine::UIDrawList list;
        for (int pass = 0; pass < 3; ++pass) {
            PutAt(*GameController::UserPlayer(), {0.5f, c.dog});
            if (pause && !paused) {
                engine::Input::SetKey(engine::Key::Escape, true);
                backend->Step(1);
                engine::Input::SetKey(engine::Key::Escape, false);
                paused = true;
            }
            backend->Step(1);
            engine::BuildUIDrawList(*world, 1080, 1920, list);
        }
        engine::GameObject* sign = world->Find(c.sign);
        ASSERT_NE(sign, nullptr);
        ASSERT_TRUE(sign->ActiveInHierarchy());
        TagBox tag = Rect(*world->Find("NameTag0"));
        tag.y -= NameTagLayout::kCrownRise;
        tag.h += NameTagLayout::kCrownRise;
        const TagBox shown = Rect(*sign);
        EXPECT_FALSE(shown.Overlaps(tag)) << Show(shown) << " over " << Show(tag);
        EXPECT_TRUE(Inside(shown, {0, 0, 1080, 1920})) << Show(shown);
        // The start call is placed by its rect's anchors, the laid-out card by its box's anchor.
        const auto* box = sign->GetComponent<engine::UILayout>();
        const float at = box ? box->m_anchor.y : sign->GetComponent<engine::UIRect>()->m_anchorMin.y;
        const float usual = pause ? 1.0f : 0.42f;
        EXPECT_EQ(at == usual, c.usualPlace) << at << Show(shown) << Show(tag);
    }
}

// Where nothing is in its way the user's tag is exactly over its dog.
TEST_F(NameTagPlacementTest, TheUsersTagInTheOpenSitsOverItsDog) {
    Player* user = GameController::UserPlayer();
    PutAt(*user, {0.5f, 0.6f});
    PutAt(*(*GameController::Opponents())[0].Get(), {0.2f, 0.85f});
    PutAt(*(*GameController::Opponents())[1].Get(), {0.8f, 0.85f});
    backend->Step(1);
    UIPlayer* tag = world->Find("NameTag0")->GetComponent<UIPlayer>();
    engine::Vec2 wanted;
    ASSERT_TRUE(tag->Wanted(wanted));
    const engine::Vec2 at = tag->GetComponent<engine::UIRect>()->m_anchoredPosition;
    EXPECT_NEAR(at.x, wanted.x, 0.01f);
    EXPECT_NEAR(at.y, wanted.y, 0.01f);
}

}  // namespace
}  // namespace Tarvo
