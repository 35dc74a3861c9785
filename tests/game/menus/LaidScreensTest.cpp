// The home screen, the settings and the language picker on the phones, tablets and windows we lay
// out for, in English, German and Japanese: every control and text lies inside the safe area, no
// two overlap, every text's ink stays inside its own box, and the settings' names keep clear of
// their switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/ui/UI.h"
#include "game/localisation/Localize.h"
#include "game/menus/SettingsScreen.h"
#include "tests/game/menus/SceneStartFixture.h"

namespace Tarvo {
namespace {

using engine::UIRectPx;

struct Size {
    int w, h;
    engine::ScreenRect safe;  // from the bottom left; a zero size: the whole screen
};

constexpr float kEps = 1;

bool Inside(const UIRectPx& p_in, const UIRectPx& p_out) {
    return p_in.x >= p_out.x - kEps && p_in.y >= p_out.y - kEps &&
           p_in.x + p_in.width <= p_out.x + p_out.width + kEps &&
           p_in.y + p_in.height <= p_out.y + p_out.height + kEps;
}
bool Overlap(const UIRectPx& p_a, const UIRectPx& p_b) {
    return p_a.x + kEps < p_b.x + p_b.width && p_b.x + kEps < p_a.x + p_a.width &&
           p_a.y + kEps < p_b.y + p_b.height && p_b.y + kEps < p_a.y + p_a.height;
}

// Where a label's laid-out block is drawn in its rect.
UIRectPx Ink(const engine::UILabel& p_label) {
    const UIRectPx r = p_label.gameObject().GetComponent<engine::UIRect>()->ScreenRect();
    const float w = p_label.Layout().width, h = p_label.Layout().height;
    const float x = p_label.m_align == engine::TextAlign::Left     ? r.x
                    : p_label.m_align == engine::TextAlign::Center ? r.x + (r.width - w) / 2
                                                                   : r.x + r.width - w;
    return {x, r.y + (r.height - h) / 2, w, h};
}

class LaidScreensTest : public SceneStartFixture,
                        public ::testing::WithParamInterface<std::tuple<Size, SystemLanguage>> {
protected:
    void TearDown() override {
        engine::Device::Reset();
        SceneStartFixture::TearDown();
    }
    // Lays the screen out at the size, and draws it once so every label has its text laid out.
    void Show() {
        Seconds(1);  // a popup has grown in
        engine::UIDrawList list;
        engine::BuildUIDrawList(*world, size.w, size.h, list);
    }
    UIRectPx Rect(const std::string& p_name) {
        engine::GameObject* go = world->Find(p_name);
        EXPECT_NE(go, nullptr) << p_name;
        return go ? go->GetComponent<engine::UIRect>()->ScreenRect() : UIRectPx{};
    }
    UIRectPx SafeRect() const {
        if (size.safe.width <= 0) return {0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        return {size.safe.x, static_cast<float>(size.h) - size.safe.y - size.safe.height, size.safe.width,
                size.safe.height};
    }
    // Every named control inside the safe area and clear of every other.
    void ExpectApartInside(const std::vector<std::string>& p_names) {
        const UIRectPx safe = SafeRect();
        for (size_t i = 0; i < p_names.size(); ++i) {
            const UIRectPx a = Rect(p_names[i]);
            EXPECT_TRUE(Inside(a, safe)) << p_names[i] << " leaves the safe area";
            for (size_t j = i + 1; j < p_names.size(); ++j)
                EXPECT_FALSE(Overlap(a, Rect(p_names[j]))) << p_names[i] << " overlaps " << p_names[j];
        }
    }
    // Every text under p_root drawn inside its own box and the window.
    void ExpectTextsInside(const engine::GameObject& p_root) {
        std::vector<engine::UILabel*> labels;
        p_root.GetComponentsInChildren(labels);
        const UIRectPx window{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        for (const engine::UILabel* label : labels) {
            if (label->m_text.empty() || !label->gameObject().ActiveInHierarchy()) continue;
            const UIRectPx box = label->gameObject().GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_TRUE(Inside(Ink(*label), box)) << label->m_text << " spills out of its box";
            EXPECT_TRUE(Inside(Ink(*label), window)) << label->m_text << " leaves the window";
        }
    }

    Size size{};
};

TEST_P(LaidScreensTest, HomeSettingsAndLanguagesFitWithoutOverlaps) {
    size = std::get<0>(GetParam());
    engine::Device::SetScreenSize(size.w, size.h);
    if (size.safe.width > 0) engine::Device::SetSafeArea(size.safe);
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    Localize::ChangeLanguage(std::get<1>(GetParam()));
    Show();
    ExpectApartInside({"RankBackSlot", "CurrencySlot", "PrivacyButton", "SettingsButton", "TitleBanner",
                       "CollectionButton", "CustomizeButton", "PlayButton"});
    ExpectTextsInside(*world->Find("HomeLayout"));

    Tap("SettingsButton");
    Show();
    SettingsScreen* settings = world->FindComponent<SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    const std::vector<std::string> controls = {"Switch_Music",  "Switch_SFX",     "Switch_Vibration",
                                               "Switch_Motion", "LanguageButton", "DataPrivacyButton",
                                               "Version",       "SettingsClose",  "Header"};
    ExpectApartInside(controls);
    ExpectTextsInside(settings->gameObject());
    // A setting's name ends before its control begins.
    std::vector<engine::UILabel*> labels;
    world->Find("Rows")->GetComponentsInChildren(labels);
    for (engine::Transform* row : world->Find("Rows")->transform().Children()) {
        engine::Transform* title = row->FindDeep("Title");
        if (!title || row->Children().size() < 2) continue;
        const UIRectPx ink = Ink(*title->gameObject().GetComponent<engine::UILabel>());
        const UIRectPx control =
            row->Children()[1]->gameObject().GetComponent<engine::UIRect>()->ScreenRect();
        EXPECT_LT(ink.x + ink.width, control.x)
            << title->gameObject().GetComponent<engine::UILabel>()->m_text;
    }

    settings->ShowLanguages(true);
    Show();
    std::vector<std::string> choices = {"LanguageBack"};
    for (int i = 0; i < 10; ++i) choices.push_back("Language" + std::to_string(i));
    ExpectApartInside(choices);
    ExpectTextsInside(settings->gameObject());
}

// A notch and a home bar on the tall phone; rounded corners on the sideways one.
const Size kSizes[] = {{360, 640, {}},
                       {390, 844, {0, 34, 390, 844 - 34 - 47}},
                       {1536, 2048, {}},
                       {1688, 780, {60, 20, 1688 - 120, 760}}};
const SystemLanguage kLanguages[] = {SystemLanguage::English, SystemLanguage::German,
                                     SystemLanguage::Japanese};

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, LaidScreensTest,
                         ::testing::Combine(::testing::ValuesIn(kSizes), ::testing::ValuesIn(kLanguages)));

}  // namespace
}  // namespace Tarvo
