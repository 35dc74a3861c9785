// The skin and cosmetic previews as the player reads them: the stage's shadow as wide as the dog
// it stands for, the ear a hat sits through hidden only while a hat is really worn, and a hat or
// pair of glasses not owned shown in the unknown colour where the screen asks for it.
#include <gtest/gtest.h>

#include <string>

#include "game/collection/Previews.h"
#include "game/rewards/RewardSystem.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class PreviewsTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        LoadMatch(3, {.presentation = false});  // the game's templates: dog models, hats, glasses
    }
    // A skin of the catalogue with the size asked for.
    static SkinSetting Sized(SkinSize p_size) {
        SkinSetting skin = Game::Data().m_skins.front();
        skin.m_size = p_size;
        return skin;
    }
};

TEST_F(PreviewsTest, TheStageShadowIsAsWideAsTheDogOfEachSize) {
    const SkinSetting skins[] = {Sized(SkinSize::Big), Sized(SkinSize::Small), Sized(SkinSize::Normal)};
    auto& display = engine::GameObject::Create("Preview").AddComponent<SkinSettingDisplay>();
    for (const SkinSetting& skin : skins) {  // one display, resized from dog to dog
        SCOPED_TRACE("scale " + std::to_string(skin.Scale()));
        display.SetSetting(&skin);
        engine::GameObject* shadow = display.m_shadow.Get();
        ASSERT_NE(shadow, nullptr);
        auto* blob = shadow->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(blob, nullptr);
        const engine::Vec3 k = shadow->transform().LocalScale();
        // The blob's radius in the dog's own units: 0.6 for a small dog to 1 for a big one.
        EXPECT_NEAR(blob->m_shadowRadius * k.x, skin.Scale(), 1e-5f);
        EXPECT_FLOAT_EQ(k.y, k.x);
        EXPECT_FLOAT_EQ(k.z, k.x);
    }
}

TEST_F(PreviewsTest, AWornHatHidesTheEarItSitsThroughAndOnlyThen) {
    struct Case {
        const char* name;
        int hatId;
        int shownHat;
        bool earShown;
    };
    const Case cases[] = {
        {"no hat", 0, 0, true},
        {"a hat", 1, 1, false},
        {"another hat", 3, 3, false},
        {"a hat from a later version", 999, 0, true},
        {"the hat taken off", 0, 0, true},
    };
    const SkinSetting& skin = *Game::User().SkinSelected();
    auto& display = engine::GameObject::Create("Preview").AddComponent<SkinSettingDisplay>();
    display.SetSetting(&skin);
    ASSERT_NE(display.m_skinDisplayRoot.Get(), nullptr);
    engine::Transform* ear = display.m_skinDisplayRoot->transform().FindDeep("dog_ear");
    ASSERT_NE(ear, nullptr) << "the dog model has an ear to hide";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::User().SelectHat(skin, c.hatId);
        NotificationSystem::Publish(CustomizeEvent(skin.m_id));
        EXPECT_EQ(display.ShownHat(), c.shownHat);
        EXPECT_EQ(ear->gameObject().ActiveSelf(), c.earShown);
    }
}

TEST_F(PreviewsTest, ACosmeticNotOwnedShowsInTheUnknownColourWhereTheScreenAsksForIt) {
    struct Case {
        const char* name;
        bool isHat;
        int id;  // 0: the "none" entry
        bool owned;
        bool unknownState;
        bool unknownTint;  // else white
    };
    const Case cases[] = {
        {"a hat not owned", true, 2, false, true, true},
        {"glasses not owned", false, 1, false, true, true},
        {"a hat owned", true, 2, true, true, false},
        {"a hat not owned on a screen that shows all", true, 2, false, false, false},
        {"none", true, 0, false, true, false},
    };
    const engine::Color unknown = Game::Data().m_colorUnknown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardSystem::ClearGrants();
        Game::User().m_hats.clear();
        Game::User().m_glasses.clear();
        if (c.owned) (c.isHat ? Game::User().m_hats : Game::User().m_glasses).push_back(c.id);
        engine::GameObject& go = engine::GameObject::Create("Item");
        auto& icon = go.AddComponent<engine::UIImage>();
        auto& item = go.AddComponent<CosmeticSettingDisplay>();
        item.m_icon = &icon;
        item.m_noneInk = engine::Color{0.5f, 0.4f, 0.3f, 1};
        item.m_displayUnknownState = c.unknownState;
        const CosmeticSetting* setting = c.id > 0 ? Game::Data().CosmeticAt(c.isHat, c.id) : nullptr;
        ASSERT_EQ(setting == nullptr, c.id == 0);
        item.SetSetting(setting, c.isHat);
        const engine::Color want = c.unknownTint ? unknown : engine::Color::White();
        EXPECT_EQ(item.Tint(), want);
        EXPECT_EQ(icon.m_color, c.id == 0 ? item.m_noneInk : want);
        engine::Destroy(go);
    }
}

}  // namespace
}  // namespace Tarvo
