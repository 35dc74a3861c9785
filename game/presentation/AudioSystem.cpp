#include "game/presentation/AudioSystem.h"

#include "game/progression/Game.h"

namespace Tarvo {
namespace {
struct AudioState {
    std::string music;
    std::vector<std::string> effects;
    engine::Vec3 position;
    std::map<const void*, std::string> loops;
    std::map<const void*, std::string> lastOnSource;
};
AudioState& State() {
    static AudioState s;
    return s;
}
}  // namespace

void AudioSystem::PlayMusic(const std::string& p_name) {
    if (Game::User().m_musicMute) return;
    State().music = p_name;
}
void AudioSystem::StopMusic() {
    State().music.clear();
}
void AudioSystem::PlaySFX(const std::string& p_name) {
    if (Game::User().m_sfxMute) return;
    // Keep a bounded history: it is read by tests and the developer panel, never grows without end.
    auto& fx = State().effects;
    if (fx.size() >= 256) fx.erase(fx.begin(), fx.begin() + 128);
    fx.push_back(p_name);
}
void AudioSystem::PlaySFX(const std::string& p_name, const void* p_source) {
    if (Game::User().m_sfxMute) return;
    PlaySFX(p_name);
    auto& last = State().lastOnSource;
    if (last.size() >= 256) last.clear();  // bounded, like the history
    last[p_source] = p_name;
}

std::string AudioSystem::LastOnSource(const void* p_source) {
    auto it = State().lastOnSource.find(p_source);
    return it == State().lastOnSource.end() ? std::string() : it->second;
}

void AudioSystem::PlaySFXLoop(const std::string& p_name, const void* p_source) {
    if (Game::User().m_sfxMute) return;
    State().loops[p_source] = p_name;
}

void AudioSystem::StopSource(const void* p_source) {
    State().loops.erase(p_source);
}

std::string AudioSystem::SourceLoop(const void* p_source) {
    auto it = State().loops.find(p_source);
    return it == State().loops.end() ? std::string() : it->second;
}

void AudioSystem::SetPosition(engine::Vec3 p_position) {
    State().position = p_position;
}
const std::string& AudioSystem::CurrentMusic() {
    return State().music;
}
const std::vector<std::string>& AudioSystem::PlayedEffects() {
    return State().effects;
}
engine::Vec3 AudioSystem::ListenerPosition() {
    return State().position;
}
void AudioSystem::ClearHistory() {
    State() = AudioState{};
}

}  // namespace Tarvo
