// Plays the tutorial match in real time through OpenAL Soft's wave-file output and writes what the
// device heard to a WAV file (32-bit float, so a mix past full scale shows as it is).
//   snout_audio_render OUT.wav all|music|effects   the whole mix, or one group alone (the other muted)
//   snout_audio_render OUT.wav xp                  the level bar's fill ticking, on the menu's canvas
//   snout_audio_render --no-device                 no usable driver: the game must play on silently
// The driver is chosen here, before the first OpenAL call, over whatever the environment says.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/presentation/AudioDB.h"
#include "game/presentation/AudioSystem.h"
#include "game/progression/Game.h"

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    const bool noDevice = first == "--no-device";
    if (!noDevice && argc != 3) {
        std::fprintf(stderr, "usage: snout_audio_render OUT.wav all|music|effects|xp | --no-device\n");
        return 2;
    }
    const std::string stem = noDevice ? "all" : argv[2];
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("snout-render-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(scratch);
    if (noDevice) {
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    } else {
        const std::string conf = scratch + "/alsoft.conf";
        std::ofstream(conf)
            << "[general]\ndrivers=wave\nchannels=stereo\nfrequency=44100\nsample-type=float32\n"
            << "[wave]\nfile=" << first << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }

    engine::Random::InitState(1);
    engine::clock::UseSimulatedTime(1.8e9);
    engine::Input::Reset();
    engine::Device::SetStorageDir(scratch + "/data");
    engine::log::Capture capture;
    // The sound set loads before the device opens, so the file holds the match and not the load.
    if (!noDevice) (void)Tarvo::AudioDB::Databases();
    // The raw mix: the limiter would hide an over.
    const bool opened = engine::Audio::OpenDevice({.limiter = false});
    if (noDevice) {
        std::filesystem::remove_all(scratch);
        bool silent = !opened && !engine::Audio::Audible() && capture.Count("Audio:") == 1 &&
                      capture.Contains("the game plays silently");
        std::printf("%s\n", silent ? "no device: silent, one log line" : "expected one line and no device");
        return silent ? 0 : 1;
    }
    if (!opened) return 1;

    int rc = 0;
    const bool xp = stem == "xp";
    {
        engine::World world;
        Tarvo::SceneOptions scene;
        scene.autoStart = !xp;
        scene.scriptedPilot = true;
        scene.presentation = false;
        Tarvo::RegisterGameContent(world, scene);
        engine::HeadlessBackend backend(world, {.fixedDelta = 1.0f / 60});
        world.LoadSceneNow("SceneBoot");
        // Set before the services' first frame, which applies them.
        Tarvo::Game::User().m_musicMute = stem == "effects" || xp;
        Tarvo::Game::User().m_sfxMute = stem == "music";

        // Frames paced by the wall clock, so what the device mixes lines up with the game.
        auto next = std::chrono::steady_clock::now();
        double overAt = -1;
        for (int frame = 0; frame < 60 * 25; ++frame) {
            backend.Step(1);
            if (xp) {
                // The ranking screen's fill: a tick a step, about fifteen steps a second, for two
                // seconds once the menu is up.
                constexpr int kFirst = 60, kEvery = 4, kTicks = 30;
                if (frame >= kFirst && (frame - kFirst) % kEvery == 0 && (frame - kFirst) / kEvery < kTicks)
                    Tarvo::AudioSystem::PlaySFX("Progress");
                if (frame > kFirst + kEvery * kTicks + 30) break;
            }
            if (overAt < 0 && Tarvo::GameController::IsGameOver()) overAt = engine::Time::Now();
            // The game-over jingle rings out; stop before the next match is set up.
            if (overAt >= 0 && engine::Time::Now() > overAt + 2.2) break;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        if (overAt < 0 && !xp) {
            std::fprintf(stderr, "snout_audio_render: the match did not end\n");
            rc = 1;
        }
        engine::Audio::UseRecorder();  // closes the device: the file is complete
    }
    engine::clock::UseSystemTime();
    std::filesystem::remove_all(scratch);
    return rc;
}
