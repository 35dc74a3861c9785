// The name tags stay readable wherever the dogs run: inside the screen, off each other, never under
// the score board or the clock, and the user's own tag where its dog is unless it has to move.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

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

TEST(SpreadTags, EachTagEndsInsideClearOfTheBoardAndOfTheTagsBeforeIt) {
    const TagBox bounds{0, 0, 1080, 1920};
    const TagBox board{28, 28, 376, 540};
    const TagBox tag{0, 0, 360, 64};
    auto at = [&](float p_x, float p_y) { return TagBox{p_x, p_y, tag.w, tag.h}; };
    const struct Case {
        const char* what;
        std::vector<TagBox> tags;
    } cases[] = {
        {"three on one spot", {at(360, 900), at(360, 900), at(360, 900)}},
        {"the first under the board", {at(40, 200), at(500, 900)}},
        {"all under the board", {at(40, 100), at(60, 120), at(30, 300), at(10, 500)}},
        {"off every edge", {at(-300, 900), at(900, 900), at(360, -100), at(360, 1900)}},
        {"a row overlapping by half", {at(300, 1000), at(480, 1000), at(660, 1000), at(840, 1000)}},
        {"five in a corner", {at(900, 1900), at(900, 1900), at(900, 1900), at(900, 1900), at(900, 1900)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TagBox> placed = c.tags;
        SpreadTags(placed, bounds, std::span<const TagBox>(&board, 1));
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Inside(placed[i], bounds)) << Show(placed[i]);
            EXPECT_FALSE(placed[i].Overlaps(board)) << Show(placed[i]);
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(placed[i].Overlaps(placed[j])) << Show(placed[i]) << j;
        }
    }
}

// A tag in the open stays put; one that must move goes the shortest way.
TEST(SpreadTags, ATagMovesOnlyAsFarAsItMust) {
    const TagBox bounds{0, 0, 1080, 1920};
    const TagBox board{28, 28, 376, 540};
    const struct Case {
        const char* what;
        TagBox first, second;
        TagBox want;  // where the second ends
    } cases[] = {
        {"apart", {100, 1000, 360, 64}, {600, 1000, 360, 64}, {600, 1000, 360, 64}},
        {"just under another", {360, 1000, 360, 64}, {360, 1040, 360, 64}, {360, 1070, 360, 64}},
        {"just over another", {360, 1000, 360, 64}, {360, 960, 360, 64}, {360, 930, 360, 64}},
        {"low on the board's right", {700, 1000, 360, 64}, {300, 500, 360, 64}, {300, 574, 360, 64}},
        {"past the right edge", {100, 1000, 360, 64}, {900, 1500, 360, 64}, {720, 1500, 360, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<TagBox, 2> tags{c.first, c.second};
        SpreadTags(tags, bounds, std::span<const TagBox>(&board, 1), 6);
        EXPECT_FLOAT_EQ(tags[0].x, c.first.x) << "the first is in the open";
        EXPECT_FLOAT_EQ(tags[0].y, c.first.y);
        EXPECT_FLOAT_EQ(tags[1].x, c.want.x) << Show(tags[1]);
        EXPECT_FLOAT_EQ(tags[1].y, c.want.y) << Show(tags[1]);
    }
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

    // Puts the dog on the ground under a point of the screen (fractions, y down).
    void PutAt(Player& p_dog, engine::Vec2 p_screen) {
        engine::Camera* camera = engine::Camera::Main(*world);
        ASSERT_NE(camera, nullptr);
        const engine::Ray ray =
            camera->ScreenPointToRay({p_screen.x * 1080, (1 - p_screen.y) * 1920}, 1080, 1920);
        ASSERT_LT(ray.direction.y, 0.0f);
        const float t = -ray.origin.y / ray.direction.y;
        p_dog.transform().SetPosition(ray.origin + ray.direction * t);
    }

    static TagBox Rect(const engine::GameObject& p_go) {
        const engine::UIRectPx& r = p_go.GetComponent<engine::UIRect>()->ScreenRect();
        return {r.x, r.y, r.width, r.height};
    }
};

TEST_F(NameTagPlacementTest, TagsStayOnScreenApartAndOffTheBoardWhereverTheDogsAre) {
    const struct Case {
        const char* what;
        std::array<engine::Vec2, 3> dogs;  // the user's, then the two opponents', screen fractions
    } cases[] = {
        {"all on one spot", {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}}},
        {"the user under the board", {{{0.15f, 0.12f}, {0.2f, 0.14f}, {0.5f, 0.5f}}}},
        {"all under the board", {{{0.1f, 0.1f}, {0.2f, 0.15f}, {0.25f, 0.2f}}}},
        {"under the clock", {{{0.5f, 0.4f}, {0.69f, 0.07f}, {0.7f, 0.08f}}}},
        {"rivals off the edges", {{{0.5f, 0.5f}, {1.4f, 0.5f}, {0.5f, 1.3f}}}},
        {"the user off the left edge", {{{-0.3f, 0.6f}, {0.05f, 0.6f}, {0.02f, 0.62f}}}},
        {"spread over the field", {{{0.5f, 0.55f}, {0.2f, 0.8f}, {0.8f, 0.35f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Player*> dogs = {GameController::UserPlayer(), (*GameController::Opponents())[0].Get(),
                                     (*GameController::Opponents())[1].Get()};
        engine::UIDrawList list;
        // Twice: the board's rect the tags keep off is the one laid out the frame before.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < dogs.size(); ++i) PutAt(*dogs[i], c.dogs[i]);
            backend->Step(1);
            engine::BuildUIDrawList(*world, 1080, 1920, list);
        }
        std::vector<TagBox> keepOut;
        for (const char* name : {"ScoreRow0", "ScoreRow1", "ScoreRow2", "Clock"}) {
            engine::GameObject* go = world->Find(name);
            ASSERT_NE(go, nullptr) << name;
            keepOut.push_back(Rect(*go));
        }
        std::vector<TagBox> tags;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* go = world->Find("NameTag" + std::to_string(i));
            ASSERT_NE(go, nullptr);
            TagBox box = Rect(*go);
            if (go->GetComponent<UIPlayer>()->m_iconCrown->gameObject().ActiveSelf()) {
                box.y -= NameTagLayout::kCrownRise;
                box.h += NameTagLayout::kCrownRise;
            }
            tags.push_back(box);
        }
        for (size_t i = 0; i < tags.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Inside(tags[i], {0, 0, 1080, 1920})) << Show(tags[i]);
            for (const TagBox& k : keepOut)
                EXPECT_FALSE(tags[i].Overlaps(k)) << Show(tags[i]) << " on " << Show(k);
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(tags[i].Overlaps(tags[j])) << Show(tags[i]) << " on " << j;
        }
    }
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
