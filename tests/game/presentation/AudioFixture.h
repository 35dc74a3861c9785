// A world with the audio and vibration services, the recorder as the output and a fresh profile.
// Tests either keep the shipped sound databases (and the generated sound set) or put their own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "game/config/GameDataDefaults.h"
#include "game/presentation/AudioDB.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/VibrationSystem.h"
#include "game/progression/Game.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        engine::Audio::Reset();
        Game::SetData(BuiltInGameData());
        world = std::make_unique<engine::World>();
        backend =
            std::make_unique<engine::HeadlessBackend>(*world, engine::HeadlessOptions{.fixedDelta = 0.01f});
    }
    void TearDown() override {
        backend.reset();
        world.reset();
        engine::Audio::Reset();
        snout_test::ResetProcessState();
    }
    // The services as the first scene builds them, through their first frame.
    AudioSystem& Services() {
        AudioSystem& audio = AudioSystem::Create();
        VibrationSystem::Create();
        backend->Step(1);
        return audio;
    }
    static std::shared_ptr<const engine::AudioClip> Clip(const char* p_name, float p_seconds) {
        engine::WavData w;
        w.sampleRate = 8000;
        w.channels = 1;
        w.samples.assign(static_cast<size_t>(p_seconds * 8000), 0.25f);
        return engine::MakeClip(p_name, w);
    }
    static AudioDB Db(const char* p_name, std::vector<AudioEntry> p_entries) {
        AudioDB db;
        db.m_name = p_name;
        db.m_entries = std::move(p_entries);
        return db;
    }
    void Seconds(float s) { backend->Step(static_cast<int>(s * 100 + 0.5f)); }
    static engine::AudioRecorder& Rec() { return *engine::Audio::Recorder(); }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessBackend> backend;
};

}  // namespace Tarvo
