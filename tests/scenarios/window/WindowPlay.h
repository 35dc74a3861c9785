// What the window tests share to play the game as a player: the game's world with the renderers the
// program uses, taps on the buttons as drawn, and where and at what size pictures are kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/backend/sdl/GlContext.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/Scenes.h"
#include "game/presentation/SceneSystem.h"

namespace Tarvo::windowplay {

// The game's content in a world drawn as the program draws it, started at its boot scene.
inline std::unique_ptr<engine::World> GameWorld(const SceneOptions& p_scene) {
    auto world = std::make_unique<engine::World>();
    engine::SetGlContextGenerationSource(&engine::GlContextGeneration);
    world->AddSubsystem(std::make_unique<engine::SceneRenderer>(*world));
    world->AddSubsystem(std::make_unique<engine::BlurPass>(*world));
    world->AddSubsystem(std::make_unique<engine::UIRenderer>(*world));
    RegisterGameContent(*world, p_scene);
    world->LoadSceneNow("SceneBoot");
    return world;
}

// The pictures a walk takes, in p_dir: the next one for DesktopOptions::captureFrame, and every
// one asked for by name.
struct ShotRoll {
    explicit ShotRoll(std::string p_dir) : dir(std::move(p_dir)) {}

    std::string dir;
    std::string next;
    std::map<std::string, std::string> taken;  // name -> path

    void Take(const std::string& p_name) {
        next = dir + "/" + p_name + ".png";
        taken[p_name] = next;
    }
    // The path to write this frame, once.
    std::string Capture() {
        std::string path;
        path.swap(next);
        return path;
    }
    // Every picture asked for was written with something in it; p_names were asked for.
    void ExpectWritten(std::initializer_list<const char*> p_names = {}) const {
        for (const char* name : p_names) EXPECT_TRUE(taken.count(name)) << name;
        for (const auto& [name, path] : taken) {
            std::error_code ec;
            EXPECT_GT(std::filesystem::file_size(path, ec), 1000u) << name;
        }
    }
};

// Where the player's taps go: the middle of a button as drawn in the last frame.
struct Tapper {
    engine::Ref<engine::UIButton> target;
    int downAt = -1;
    // Usable: on top and interactable.
    static engine::UIButton* Find(const std::string& p_name) {
        auto* events = engine::UIEventSystem::Current();
        if (!events) return nullptr;
        std::vector<engine::UIButton*> usable;
        events->UsableButtons(usable);
        for (engine::UIButton* b : usable)
            if (b->gameObject().Name() == p_name) return b;
        return nullptr;
    }
    static engine::Vec2 Middle(const engine::UIButton& p_button) {
        const engine::UIRectPx& r = p_button.GetComponent<engine::UIRect>()->ScreenRect();
        return {r.x + r.width / 2, static_cast<float>(engine::Device::ScreenHeight()) - (r.y + r.height / 2)};
    }
    void Press(engine::UIButton& p_button, int p_frame) {
        engine::Input::SetPointer(true, Middle(p_button));
        target = &p_button;
        downAt = p_frame;
    }
    // Lifts the finger two frames after the press.
    void Update(int p_frame) {
        if (downAt >= 0 && p_frame >= downAt + 2) {
            engine::Input::SetPointer(false, engine::Input::PointerPosition());
            downAt = -1;
        }
    }
};

// Whether a button has settled: usable for half a second, with no fade under way (pop-ins done).
// A null button (not usable this frame) starts the wait again.
struct Settler {
    int since = -1;  // the first frame of the current wait; -1 for none
    bool operator()(engine::UIButton* p_button, int p_frame) {
        if (!p_button) {
            since = -1;
            return false;
        }
        if (since < 0) since = p_frame;
        return p_frame - since >= 30 && !SceneSystem::Instance()->Fading();
    }
};

// $SNOUT_SHOTS_DIR (scripts/screenshots sets it), or empty for a temporary folder of the test's.
inline std::string ShotsDir() {
    const char* dir = std::getenv("SNOUT_SHOTS_DIR");
    return dir && *dir ? dir : "";
}

// $SNOUT_SHOTS_SIZE as WxH, 270x480 by default.
inline void ShotsSize(int& p_w, int& p_h) {
    p_w = 270, p_h = 480;
    if (const char* size = std::getenv("SNOUT_SHOTS_SIZE"); size && *size)
        std::sscanf(size, "%dx%d", &p_w, &p_h);
}

}  // namespace Tarvo::windowplay
