// The gift screen on the phones, tablets and windows we lay out for: the box on its rays takes the
// room between the title and the buttons, as large as that room allows but never larger than it
// is drawn, and stays clear of what the player reads and taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/ui/UI.h"
#include "game/menus/GiftController.h"
#include "tests/game/menus/SceneStartFixture.h"

namespace Tarvo {
namespace {

using engine::UIRectPx;

constexpr float kEps = 1;

bool Inside(const UIRectPx& p_in, const UIRectPx& p_out) {
    return p_in.x >= p_out.x - kEps && p_in.y >= p_out.y - kEps &&
           p_in.x + p_in.width <= p_out.x + p_out.width + kEps &&
           p_in.y + p_in.height <= p_out.y + p_out.height + kEps;
}
float Bottom(const UIRectPx& p_r) {
    return p_r.y + p_r.height;
}

struct Case {
    int w, h;
    int level;  // 0: a found present (watch a video, skip); 1 and up: a level's gift (open)
};

class GiftLayoutTest : public SceneStartFixture, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        engine::Device::Reset();
        SceneStartFixture::TearDown();
    }
    UIRectPx Rect(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        EXPECT_NE(go, nullptr) << p_name;
        return go ? go->GetComponent<engine::UIRect>()->ScreenRect() : UIRectPx{};
    }
};

TEST_P(GiftLayoutTest, TheBoxFillsTheRoomBetweenTitleAndButtonsAndNoMore) {
    const Case c = GetParam();
    engine::Device::SetScreenSize(c.w, c.h);
    UserData user;
    user.m_gameCount = 3;
    user.m_askLike = 1000;
    Launch(user);
    GiftController* gift = GiftController::Open(*world, c.level);
    ASSERT_NE(gift, nullptr);
    Seconds(1.5f);
    engine::UIDrawList list;
    engine::BuildUIDrawList(*world, c.w, c.h, list);

    const UIRectPx room = Rect("GiftRoom");
    const UIRectPx picture = Rect("GiftPicture");
    // The gift's own title ribbon: other screens hang ribbons too.
    const UIRectPx title = gift->gameObject()
                               .transform()
                               .FindDeep("Ribbon")
                               ->gameObject()
                               .GetComponent<engine::UIRect>()
                               ->ScreenRect();
    const UIRectPx button = Rect(c.level > 0 ? "ClaimButton" : "WatchButton");
    const UIRectPx window{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
    EXPECT_TRUE(Inside(picture, room)) << "the picture stays in its room";
    EXPECT_TRUE(Inside(picture, window));
    EXPECT_LE(Bottom(title), room.y + kEps) << "the title is above the room";
    EXPECT_LE(Bottom(room), button.y + kEps) << "the button is below it";
    // As large as the room allows (one side touches it) unless that is more than drawn.
    const float k = std::min(c.w, c.h) / 1080.0f;
    const bool touches = picture.width >= room.width - kEps || picture.height >= room.height - kEps;
    EXPECT_TRUE(touches || picture.width >= 1000 * k - kEps) << picture.width << " in " << room.width;
    EXPECT_LE(picture.width, 1000 * k + kEps) << "never larger than drawn";
    if (c.level == 0) EXPECT_LE(Bottom(Rect("SkipButton")), title.y + kEps) << "skip sits above the title";
}

// A tall phone, the smallest, a tablet, and two sideways windows where the room is short.
const Case kCases[] = {{1080, 2400, 2}, {360, 640, 0}, {1536, 2048, 2}, {1688, 780, 0}, {1920, 1080, 2}};

INSTANTIATE_TEST_SUITE_P(Sizes, GiftLayoutTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace Tarvo
