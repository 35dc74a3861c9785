// The menus' pill buttons on the layout layer, against the real fonts: a button's label keeps clear
// of the round ends and above the lip however long the text and whatever the screen, growing or of
// a fixed size, and the button's shadow and focus ring follow the size it is laid out at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Layout.h"
#include "game/menus/MenuUi.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::UIRectPx;

constexpr float kEps = 0.75f;

UIRectPx RectOf(engine::GameObject& p_go) {
    return p_go.GetComponent<engine::UIRect>()->ScreenRect();
}

TEST(LaidButtonTest, AButtonsLabelStaysClearOfTheRoundEndsAndAboveTheLip) {
    struct Case {
        const char* label;
        const char* icon;
        int w, h;
        bool fixed = false;
    } cases[] = {
        {"Jetzt bewerten", "check", 1080, 1920},
        {"Jetzt bewerten", "check", 390, 844},
        {"Jetzt bewerten", "check", 1688, 780},
        {"Datenschutzerklärung lesen und verstehen", "", 720, 1280},
        {"今すぐ評価する", "check", 1536, 2048},
        {"OK", "check", 1080, 2400},
        {"Jetzt bewerten", "check", 390, 844, true},
        {"Datenschutzerklärung lesen und verstehen", "", 720, 1280, true},
        {"今すぐ評価する", "check", 1688, 780, true},
    };
    for (const Case& c : cases) {
        engine::Device::Reset();
        engine::Device::SetScreenSize(c.w, c.h);
        auto world = std::make_unique<engine::World>();
        LaidUi::SetArt(false);
        engine::GameObject& root = engine::GameObject::Create("Card");
        engine::GameObject& panel = MenuUi::Window(root, {.width = 920});
        engine::UIButton& button = MenuUi::Button(panel, {.name = "Yes",
                                                          .size = {640, 190},
                                                          .label = c.label,
                                                          .fontSize = 72,
                                                          .icon = c.icon,
                                                          .fixed = c.fixed});
        // Grown and faded in, laid out by the frames themselves.
        for (int frame = 0; frame < 30; ++frame) world->Step(1.0f / 60);
        // The ring as a focused button shows it.
        button.gameObject().transform().FindDeep("Focus")->gameObject().SetActive(true);
        engine::UIDrawList list;
        engine::BuildUIDrawList(*world, c.w, c.h, list);

        const std::string at = std::string(c.label) + (c.fixed ? " (fixed)" : "") + " at " +
                               std::to_string(c.w) + "x" + std::to_string(c.h);
        const UIRectPx face = RectOf(button.gameObject());
        const UIRectPx ink = MenuUi::ButtonLabel(button)->InkRect();
        ASSERT_GT(ink.width, 0) << at;
        const float end = engine::RoundEndInset(face.height, ink.height);
        EXPECT_GE(ink.x, face.x + end - kEps) << at << ": the label runs into the left round end";
        EXPECT_LE(ink.x + ink.width, face.x + face.width - end + kEps) << at << ": into the right round end";
        EXPECT_LE(ink.y + ink.height, face.y + face.height * 0.92f + kEps) << at << ": onto the lip";
        if (engine::Transform* icon = button.gameObject().transform().FindDeep("Icon")) {
            const UIRectPx i = RectOf(icon->gameObject());
            EXPECT_LE(i.x + i.width, ink.x + kEps) << at << ": the icon and the label meet";
            EXPECT_GE(i.x, face.x + engine::RoundEndInset(face.height, i.height) - kEps) << at;
        }
        for (const char* part : {"Shadow", "Focus"}) {
            const UIRectPx r = RectOf(button.gameObject().transform().FindDeep(part)->gameObject());
            EXPECT_LE(r.x, face.x + kEps) << at << ": " << part << " does not follow the button";
            EXPECT_GE(r.x + r.width, face.x + face.width - kEps) << at << ": " << part;
            EXPECT_LT(r.width, face.width * 1.2f) << at << ": " << part;
        }
        world.reset();
    }
    engine::Device::Reset();
    LaidUi::SetArt(true);
}

}  // namespace
}  // namespace Tarvo
