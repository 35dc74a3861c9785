/*
 * Decides what a gift holds and carries out grants on the player's profile. Claim only draws: it
 * returns a kind and an id and moves the counter, and nothing is owned until an Add method is
 * given the result. The id overloads look the setting up in the game data and hand it to the
 * pointer overloads, which check ownership, update and save the profile, log the grant, publish
 * the events and open the unlock screen.
 */
#include "game/rewards/RewardSystem.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/presentation/AudioSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

// Built on first use and shared by the whole process. It is the one list behind Grants and
// ClearGrants, so a reference taken from Grants shows later grants and goes empty after a clear.
std::vector<Grant>& GrantLog() {
    static std::vector<Grant> grants;
    return grants;
}

bool Contains(const std::vector<int>& p_list, int p_id) {
    return std::find(p_list.begin(), p_list.end(), p_id) != p_list.end();
}

// Needs a non-empty list, since an empty one has no index to draw; Claim checks for that before
// each call.
template <class T>
const T* Pick(const std::vector<const T*>& p_candidates) {
    return p_candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(p_candidates.size())))];
}

// Returns null when the name is empty, no world is current, the template is unknown or the built
// screen carries no UnlockDisplay. Callers then skip the display and the grant stands, as it was
// saved earlier.
UnlockDisplay* OpenUnlockScreen(const std::string& p_template) {
    if (p_template.empty() || !engine::World::HasCurrent()) return nullptr;
    engine::World& world = engine::World::Current();
    if (!world.FindTemplate(p_template)) return nullptr;
    engine::GameObject& screen = world.Instantiate(p_template);
    return screen.GetComponentInChildren<UnlockDisplay>();
}

}  // namespace

const char* RewardKindName(RewardType p_type) {
    switch (p_type) {
        case RewardType::CosmeticHat:
            return "hat";
        case RewardType::CosmeticGlasses:
            return "glasses";
        default:
            return "skin";
    }
}

RewardType RewardSystem::Claim(int& p_rewardId) {
    p_rewardId = -1;
    UserData& user = Game::User();
    const GameData& data = Game::Data();
    std::vector<const CosmeticSetting*> hats, glasses;
    for (const CosmeticSetting& h : data.m_hats)
        if (!Contains(user.m_hats, h.m_id)) hats.push_back(&h);
    for (const CosmeticSetting& g : data.m_glasses)
        if (!Contains(user.m_glasses, g.m_id)) glasses.push_back(&g);

    // The second remainder keeps the index within 0 to 23 even for a negative counter: 25 gives 1,
    // while -1 gives -1, then 23.
    const int step = ((user.m_rewardCounter % 24) + 24) % 24;
    // Once all hats and glasses are owned, a cosmetic step tries for a skin too.
    bool skinTurn = Rewards[static_cast<size_t>(step)] == 1 || (hats.empty() && glasses.empty());
    if (skinTurn) {
        std::vector<const SkinSetting*> skins;
        // Only skins with the Gift unlock mode can be drawn. With none left, a skin step falls
        // through to the cosmetics below.
        for (const SkinSetting& s : data.m_skins)
            if (!Contains(user.m_skins, s.m_id) && s.m_unlockMode == UnlockMode::Gift) skins.push_back(&s);
        if (!skins.empty()) {
            p_rewardId = Pick(skins)->m_id;
            ++user.m_rewardCounter;
            return RewardType::Skin;
        }
    }
    // The draw matters only while both kinds have something left: without glasses it is skipped,
    // and without hats the glasses branch below is reached either way.
    bool glassesStep = !glasses.empty() && engine::Random::Range(0, 2) == 1;
    if (!glassesStep && !hats.empty()) {
        p_rewardId = Pick(hats)->m_id;
        ++user.m_rewardCounter;
        return RewardType::CosmeticHat;
    }
    if (!glasses.empty()) {
        p_rewardId = Pick(glasses)->m_id;
        ++user.m_rewardCounter;
        return RewardType::CosmeticGlasses;
    }
    // Nothing was left to give: the id is still -1 and the counter has not moved, so the next call
    // tries the same step.
    return RewardType::Skin;
}

bool RewardSystem::HasSkin(int p_skinId) {
    return Contains(Game::User().m_skins, p_skinId);
}

bool RewardSystem::HasCosmetic(int p_cosmeticId, bool p_isHat) {
    const UserData& user = Game::User();
    return Contains(p_isHat ? user.m_hats : user.m_glasses, p_cosmeticId);
}

void RewardSystem::RewardSound() {
    AudioSystem::PlaySFX("Reward");
}

void RewardSystem::AddSkin(int p_skinId, const std::string& p_from) {
    const GameData& data = Game::Data();
    auto it = std::find_if(data.m_skins.begin(), data.m_skins.end(),
                           [&](const SkinSetting& s) { return s.m_id == p_skinId; });
    if (it != data.m_skins.end()) AddSkin(&*it, p_from);
}

void RewardSystem::AddSkin(const SkinSetting* p_setting, const std::string& p_from) {
    Game* root = Game::Instance();
    // Checked before anything changes, so a repeated grant neither adds a second copy of the id
    // nor plays the sound.
    if (!root || !p_setting || HasSkin(p_setting->m_id)) return;
    root->Invoke(0.8f, [] { RewardSound(); });
    UserData& user = Game::User();
    user.m_skins.push_back(p_setting->m_id);
    Game::SaveUser();
    // After the save: the selection reaches the file with the next one.
    user.m_skinSelected = p_setting->m_id;
    GrantLog().push_back({RewardType::Skin, p_setting->m_id, p_from});
    NotificationSystem::Publish(SkinSelectionEvent{p_setting});
    NotificationSystem::Publish(NewSkinEvent{p_setting->m_id});
    if (UnlockDisplay* display = OpenUnlockScreen(Game::Data().m_unlockSkin)) display->ShowSkin(*p_setting);
}

void RewardSystem::AddCosmetic(int p_cosmeticId, bool p_isHat, const std::string& p_from) {
    const GameData& data = Game::Data();
    const auto& list = p_isHat ? data.m_hats : data.m_glasses;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const CosmeticSetting& c) { return c.m_id == p_cosmeticId; });
    if (it != list.end()) AddCosmetic(&*it, p_isHat, p_from);
}

void RewardSystem::AddCosmetic(const CosmeticSetting* p_setting, bool p_isHat, const std::string& p_from) {
    Game* root = Game::Instance();
    if (!root || !p_setting || HasCosmetic(p_setting->m_id, p_isHat)) return;
    root->Invoke(0.8f, [] { RewardSound(); });
    UserData& user = Game::User();
    (p_isHat ? user.m_hats : user.m_glasses).push_back(p_setting->m_id);
    // Set before the save so that the flag is written together with the new id.
    user.m_newCosmetic = true;
    Game::SaveUser();
    GrantLog().push_back(
        {p_isHat ? RewardType::CosmeticHat : RewardType::CosmeticGlasses, p_setting->m_id, p_from});
    NotificationSystem::Publish(NewCosmeticEvent{p_setting->m_id});
    if (UnlockDisplay* display = OpenUnlockScreen(Game::Data().m_unlockCosmetic))
        display->ShowCosmetic(*p_setting, p_isHat);
}

const std::vector<Grant>& RewardSystem::Grants() {
    return GrantLog();
}

void RewardSystem::ClearGrants() {
    GrantLog().clear();
}

}  // namespace Tarvo
