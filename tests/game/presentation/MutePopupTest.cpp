// The sound-and-touch popup: its switches reach the services, a click on a laid-out switch flips
// it, Esc or the close button shuts it, and closing keeps the choices in the save file.
#include <filesystem>

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/presentation/Mute.h"
#include "game/presentation/MutePopup.h"
#include "tests/game/presentation/AudioFixture.h"

namespace Tarvo {
namespace {

class MutePopupTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("snout-popup-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Device::SetStorageDir(dir.string());
        engine::Device::SetScreenSize(1080, 1920);
    }
    void TearDown() override {
        AudioFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    engine::GameObject& Find(const char* p_name) {
        engine::GameObject* popup = world->Find("MutePopup");
        EXPECT_NE(popup, nullptr);
        return popup->transform().FindDeep(p_name)->gameObject();
    }
    // Lays the popup out as the renderer does, then clicks the middle of an object.
    void Click(const char* p_name) {
        engine::UIDrawList list;
        engine::BuildUIDrawList(*world, 1080, 1920, list);
        const engine::UIRectPx& r = Find(p_name).GetComponent<engine::UIRect>()->ScreenRect();
        engine::Vec2 at{r.x + r.width / 2, 1920 - (r.y + r.height / 2)};  // input has y up
        engine::Input::SetPointer(true, at);
        backend->Step(1);
        engine::Input::SetPointer(false, at);
        backend->Step(1);
    }
    std::filesystem::path dir;
};

TEST_F(MutePopupTest, ClickedSwitchesFlipTheirSettingAndClosingSavesThem) {
    Services();
    MutePopup::Open();
    EXPECT_EQ(&MutePopup::Open(), MutePopup::Current()) << "one popup at a time";
    backend->Step(1);
    Click("Switch_Music");
    Click("Switch_SFX");
    Click("Switch_Vibration");
    Click("Switch_Motion");
    const UserData& u = Game::User();
    EXPECT_TRUE(u.m_musicMute && u.m_sfxMute && u.m_vibrationMute && u.m_reducedMotion);
    EXPECT_EQ(Find("Switch_Music").GetComponent<Mute>()->m_label->m_text, "Off");
    // The clicks themselves sounded until effects went off: the music switch's, then the effects switch's.
    EXPECT_EQ(Rec().PlayedTags(), (std::vector<std::string>{"UIOk", "UIOk"}));

    Click("MutePopup_Close");
    backend->Step(1);
    EXPECT_EQ(MutePopup::Current(), nullptr);
    EXPECT_EQ(world->Find("MutePopup"), nullptr);
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_TRUE(u.m_musicMute && u.m_sfxMute && u.m_vibrationMute && u.m_reducedMotion) << "kept in the file";
}

TEST_F(MutePopupTest, EscClosesIt) {
    Services();
    MutePopup::Open();
    backend->Step(1);
    engine::Input::SetKey(engine::Key::Escape, true);
    backend->Step(1);
    engine::Input::SetKey(engine::Key::Escape, false);
    backend->Step(1);
    EXPECT_EQ(MutePopup::Current(), nullptr);
}

}  // namespace
}  // namespace Tarvo
