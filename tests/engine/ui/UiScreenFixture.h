// A 1080 x 1920 screen, so reference pixels are screen pixels, with a canvas and an event system;
// the UI tests build their controls under `canvas` and step it a frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class UiScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Device::Reset();
        Device::SetScreenSize(1080, 1920);
        world = std::make_unique<World>();
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<UICanvas>();
        GameObject& es = GameObject::Create("EventSystem");
        events = &es.AddComponent<UIEventSystem>();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
        Device::Reset();
    }
    // One frame: input is snapshot, then the event system runs.
    void Frame() {
        Input::BeginFrame();
        world->Step(1.0f / 60);
    }
    void Key(engine::Key p_key) {
        Input::SetKey(p_key, true);
        Frame();
        Input::SetKey(p_key, false);
        Frame();
    }

    std::unique_ptr<World> world;
    GameObject* canvas = nullptr;
    UIEventSystem* events = nullptr;
};

}  // namespace engine
